// The kerbside subcommands. main.cpp parses the command line; each subcommand lives in its own file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kb::app {

// Sets up what every subcommand needs: the content folder, the log.
void initContent(const std::filesystem::path& contentDir);

// kerbside script FILE [--prefs PATH]  (app/harness)
int runScript(const std::string& file, const std::optional<std::string>& prefsPath);

// kerbside validate [FILES...]  (every scene and template of content/ when none is given)
int runValidate(const std::vector<std::string>& files);

struct PlayOptions {
    bool headless = false;        // --headless: never open a window
    std::optional<int> level;     // --level N (1-based)
    std::optional<std::string> scene;  // --scene NAME: a scene of the build list by name
    std::optional<int> bus;       // --bus B (1-based)
    bool autopilot = false;       // --autopilot
    bool json = false;            // --json summary
    std::string fail;             // --fail time|wreck|crash
    std::optional<int> traffic;   // --traffic N: testing aid, N AI cars along the level's routes
    std::string screenshot;       // --screenshot FILE
    float after = 3.0f;           // --after SECONDS (with --screenshot)
    float seconds = 10.0f;        // --seconds: how long the headless demo runs
    bool fullscreen = false;
    int width = 1280, height = 720;  // --size WxH: the window's size
    bool mute = false;
    bool verbose = false;         // --verbose: every log line on the terminal, debug lines too
    std::optional<std::string> prefsPath;  // --prefs PATH
    std::string record;           // --record FILE: the run, for `kerbside replay`
    std::string map;              // --map FILE.png: the run's map when it ends
    std::string inputs;           // --inputs FILE: testing aid, a timeline of player input (headless)
};

// The headless run: the demo (build index 0 for a while) or, with --level/--autopilot, a level.
int runPlayHeadless(const PlayOptions& options);
// The headless run of --scene NAME (prefs already open): the scene for --seconds, or with
// --autopilot until the autopilot has finished its route.
int runPlaySceneHeadless(const PlayOptions& options);
// The window; returns -1 when no display can be opened (the caller then runs headless).
int runPlayWindow(const PlayOptions& options);

struct ReplayOptions {
    std::string file;
    bool headless = false;
    float speed = 1;   // in a window: times real time
    std::string map;   // --map FILE.png
};

// kerbside replay FILE: 0 when the run repeated as recorded, 1 when it did not, 2 for a record
// that cannot be read.
int runReplay(const ReplayOptions& options);

// kerbside verify FILE [--track OUT] [--quiet]: 0 when the record repeats exactly (every hash
// and the outcome), 1 when it does not, 2 for a record that cannot be read or comes from
// another build. --track writes the run's ghost track (only for a record that repeats).
struct VerifyOptions {
    std::string file;
    std::string track;
    bool quiet = false;
};
int runVerify(const VerifyOptions& options);

// kerbside import FILE [--prefs PATH] [--ghost]: verifies a record and copies it into the
// profile's records folder under a name of our own, listed among the level's imported runs (and
// chosen as its ghost with --ghost). 0 imported, 1 not verified or not a completed level, 2
// refused before playing it (not a regular file, too large, damaged, another build).
// kerbside import --scan [--prefs PATH]: the same for each record dropped into that folder (a
// name of its own; the game's best-, import- and run- files are left alone), each in a process
// of its own: imported, it is removed; refused, it is renamed NAME.refused.
struct ImportOptions {
    std::string file;
    std::optional<std::string> prefsPath;
    bool ghost = false;
    bool scan = false;     // --scan: every record dropped into the profile's records folder
    std::string dropped;   // --dropped FILE: one of them (what --scan runs for each)
};
int runImport(const ImportOptions& options);

// kerbside map --level N [--ghost RECORD] FILE.png: with --ghost, the path of that record's run
// (verified by playing it again) drawn on the level.
int runMapCommand(int level, const std::string& file, const std::string& ghostRecord = {});

}  // namespace kb::app
