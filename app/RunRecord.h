// A recorded run: what `kerbside replay` needs to play it again frame for frame, and what it
// checks at the end.
//
// The file is UTF-8 text, one item a line, words split by single spaces:
//
//   kerbside-run 1                       format version (this build reads only version 1)
//   build <id>                           the build that recorded it (a mismatch is a warning)
//   scene <name>                         the scene loaded first; "-" for build index 0
//   level <n>                            UIcontrol.Selectedlevelnumber
//   bus <n>                              UIcontrol.Selectedbus
//   autopilot <0|1>
//   seed traffic <n>                     the traffic's random stream
//   touch <n>                            touch screens the window found (the HUD hides its
//                                        on-screen controls without one); absent: not known
//   traffic <n>                          the cars `play --traffic N` spread along the routes
//                                        (absent: the level's own traffic)
//   frame <hex float>                    seconds of every frame (the run's fixed frame step)
//   pref i <key> <int>                   the profile as the run started; key and string
//   pref s <key> <string>                  values percent-encoded (%20 for a space)
//   rewind <frame>                       the run was taken back to that frame (the rewind key),
//                                        one line a rewind, in frame order; none for most runs
//   input <frame> <throttle> <brake> <steer> <handbrake> <switches> <held> <down>
//                                        the input layer's state from that frame on (written when
//                                        it changes); floats as hex floats, masks in hex
//   press <frame> <path>                 a UI button the player pressed before that frame
//   scroll <frame> <path> <hex float>    a scroll bar the player dragged to that value
//   hash <frame> <16 hex digits>         the world hash after that many frames (one a game second)
//   outcome <frames> <screen> <stops> <passengers> <stars> <time taken> <cash>
//   end <16 hex digits>                  FNV-1a 64 of every byte before this line
//
// Frames count from 0; "press 12" runs before the 13th frame. A path names an object from its
// root by names joined with "/", each name percent-encoded and followed by "[k]" when it is the
// k-th (k > 0) of its siblings with that name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"
#include "engine/prefs/PlayerPrefs.h"

namespace kb {
class GameObject;
}

namespace kb::app {

inline constexpr int kRunRecordVersion = 1;

// What a run can produce, and so all a record may claim: a replay is refused beyond these
// rather than left to run for hours or fill memory on a forged figure.
inline constexpr double kMaxRecordedSeconds = 4 * 3600.0;  // four hours of frames
inline constexpr int kMaxCameraSwitches = 64;               // presses waiting for the camera
inline constexpr int kMaxEventsPerFrame = 64;               // UI presses and drags in one frame
inline constexpr int kMaxTouchScreens = 64;                 // touch devices a window can report
inline constexpr int kMaxTrafficCars = 3000;                // play --traffic N
// Frames of kMaxRecordedSeconds at that frame length.
int64_t maxRecordedFrames(float frameSeconds);

struct RecordedInput {
    int64_t frame = 0;
    InputState state;
};

struct RecordedEvent {
    enum class Kind { Press, Scroll };
    int64_t frame = 0;
    Kind kind = Kind::Press;
    std::string path;
    float value = 0;  // Scroll
};

struct RecordedHash {
    int64_t frame = 0;
    uint64_t hash = 0;
};

// What the run ended with, as the player saw it.
struct RunOutcome {
    std::string screen = "none";
    int stops = 0, passengers = 0, stars = 0, timeTaken = 0, cash = 0;
    bool operator==(const RunOutcome&) const = default;
};

struct RunRecord {
    std::string build;
    std::string scene;  // empty: build index 0
    int level = 1, bus = 1;
    bool autopilot = false;
    uint32_t trafficSeed = 0;
    int touchScreens = -1;  // -1: not known (a headless run)
    int traffic = -1;  // play --traffic N; -1 the level's own traffic
    float frameSeconds = 1.0f / 60.0f;
    std::vector<PlayerPrefs::Entry> prefs;
    std::vector<RecordedInput> inputs;  // changes only, in frame order
    std::vector<RecordedEvent> events;  // in the order they happened
    std::vector<RecordedHash> hashes;   // in frame order
    std::vector<int64_t> rewinds;       // frames the run was taken back to, in order
    int64_t frames = 0;
    RunOutcome outcome;
};

// This executable's build: its version string (app/Version.h, as --version prints it), then
// the executable's hash, compiler, build type and the physics and C library versions.
std::string buildId();

std::string formatRunRecord(const RunRecord& r);
// False with a message naming the line (or what is missing) when the text is not a whole,
// unchanged record of this format version.
bool parseRunRecord(std::string_view text, RunRecord& out, std::string& error);

// At most `max` bytes of `text` for a message, marked when cut.
std::string clipForMessage(std::string_view text, size_t max = 200);

bool writeRunRecord(const RunRecord& r, const std::filesystem::path& file, std::string& error);
bool readRunRecord(const std::filesystem::path& file, RunRecord& out, std::string& error);

// A hash of the simulated world: every live object's activation, local transform and body
// velocity, the game clock, the level's counters and the traffic's random stream.
uint64_t worldHash();

std::string objectPath(const GameObject& g);
// The live object a path names, or null.
GameObject* findObjectByPath(std::string_view path);

}  // namespace kb::app
