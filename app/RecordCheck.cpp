/*
 * Plays a recorded run again frame by frame and measures whether it reaches the same world hashes
 * and the same outcome. loadRecordForCheck reads a record and turns away one from another build,
 * simulateRecord replays it into a RecordCheck, and the two print functions report the result or
 * what falls short. The same replay collects the bus's poses as a ghost track, which is stored in
 * a text file beside the record. The track's stamp ties it to the record's exact text and to this
 * build. The replay drives the process-wide engine, input and log, so replays cannot overlap.
 */
#include "app/RecordCheck.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "app/Replayer.h"
#include "app/RunWatch.h"
#include "engine/core/Engine.h"
#include "engine/core/FileWrite.h"
#include "engine/core/Input.h"
#include "engine/core/TextFile.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"
#include "level/Autopilot.h"
#include "level/CheckTrigger.h"
#include "level/Ghostbus.h"
#include "level/Levelsettings.h"
#include "level/UIcontrol.h"
#include "profile/Runrecords.h"
#include "traffic/CreateAIplayers.h"
#include "traffic/TrafficRandom.h"

namespace kb::app {
namespace {

constexpr int kPoseEvery = 2;  // frames between a track's poses (30 a second; drawn interpolated)
// 32 MiB, passed to readTextFile as the limit for a track file.
constexpr size_t kMaxTrackBytes = size_t{32} << 20;

// Each byte is XORed in before the multiplication, which wraps at 64 bits. The unsigned char keeps
// bytes above 127 from being sign-extended. Stamps and end lines on disk depend on both constants,
// so changing one makes the stored tracks unreadable.
uint64_t fnv(std::string_view t) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : t) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Pads to exactly 16 digits, so 255 becomes 00000000000000ff; readGhostTrack relies on that width.
// The 17th byte is the terminator.
std::string hex64(uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// Repeats one recorded press or drag on the object at its path. A miss does not stop the replay:
// it is noted in problem, and only the first one is kept, since later misses often follow from it.
void apply(const RecordedEvent& e, std::string& problem) {
    GameObject* g = findObjectByPath(e.path);
    bool found = false;
    if (e.kind == RecordedEvent::Kind::Press) {
        Button* b = g ? g->getComponent<Button>() : nullptr;
        // A button that is there but does not accept the press counts as not found.
        found = b && b->press();
    } else if (Scrollbar* bar = g ? g->getComponent<Scrollbar>() : nullptr) {
        bar->value = e.value;
        found = true;
    }
    if (!found && problem.empty())
        problem = "the recorded " + std::string(e.kind == RecordedEvent::Kind::Press ? "press" : "drag") + " of " +
                  clipForMessage(e.path) + " before frame " + std::to_string(e.frame) + " found nothing to act on";
}

// Follows the bus through the level being played: a new level (its ghost clock restarted)
// starts the track afresh, so the track is the run's last level.
class TrackFollower {
public:
    void afterFrame(RecordCheck& c) {
        GhostTrack& track = c.track;
        Ghostbus* clock = Ghostbus::Obj.get();
        CheckTrigger* bus = CheckTrigger::Obj.get();
        UIcontrol* ui = UIcontrol::Obj.get();
        // Nothing is tracked until the level's clock has started and the bus and UI exist.
        if (!clock || !clock->Levelstarted() || !bus || !ui) return;
        // clock_ is only compared, never followed, so it may outlive the level it came from.
        if (clock != clock_) {
            clock_ = clock;
            track = GhostTrack{};
            // Replaces the level and bus copied from the record with those really being played,
            // which the certificate then shows.
            c.levelScene = Engine::get().sceneName();
            c.level = UIcontrol::Selectedlevelnumber;
            c.bus = UIcontrol::Selectedbus;
            frames_ = 0;
            finished_ = false;
        }
        const double t = clock->Leveltime();
        // Takes frames 0, 2, 4 and so on of the level: 61 frames give 31 poses. Each pose carries
        // its own time.
        if (frames_++ % kPoseEvery == 0)
            track.poses.push_back({t, bus->transform().position(), bus->transform().rotation()});
        if (track.stopTimes.size() != clock->Stopsseen().size()) track.stopTimes = clock->Stopsseen();
        // Finishseen is negative until the finish. The extra pose ends the track there even on a
        // skipped frame; on a kept frame it repeats the time of the pose just added.
        if (!finished_ && clock->Finishseen() >= 0) {
            finished_ = true;
            track.finishTime = clock->Finishseen();
            track.poses.push_back({t, bus->transform().position(), bus->transform().rotation()});
        }
    }

private:
    const Ghostbus* clock_ = nullptr;
    int64_t frames_ = 0;
    bool finished_ = false;
};

// Accepts a word only if all of it is one finite hex number, without a 0x prefix: "1.8p+1" is 3,
// while "1.8p+1z", "inf" and an empty word are refused.
bool parseDouble(std::string_view w, double& out) {
    auto r = std::from_chars(w.data(), w.data() + w.size(), out, std::chars_format::hex);
    return !w.empty() && r.ec == std::errc{} && r.ptr == w.data() + w.size() && std::isfinite(out);
}

bool parseFloat(std::string_view w, float& out) {
    auto r = std::from_chars(w.data(), w.data() + w.size(), out, std::chars_format::hex);
    return !w.empty() && r.ec == std::errc{} && r.ptr == w.data() + w.size() && std::isfinite(out);
}

// Hex digits bring back the identical value when read, which rounded decimals might not: 0.5 is
// written as 1p-1.
template <class T>
std::string hexNumber(T v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::hex);
    return std::string(buf, r.ptr);
}

}  // namespace

// An empty result means the record may be replayed. The build text comes from the record, so it is
// clipped before it goes into a message.
std::string buildRefusal(const RunRecord& r) {
    if (r.build == buildId()) return {};
    return "the run was recorded by another build (" + clipForMessage(r.build, 120) + "; this is " + buildId() +
           "), and a run repeats exactly only on the build that recorded it";
}

// If the set-up fails, the result comes back with simulated still false and the reason in problem.
// Program starts stay refused and the log stays silent after the return.
RecordCheck simulateRecord(const RunRecord& r) {
    RecordCheck c;
    c.level = r.level;
    c.bus = r.bus;
    c.hashesRecorded = r.hashes.size();
    // A record's presses are the player's, but playing it back never opens a link or a program.
    platform::refuseProgramStarts();
    log::setSink(log::Sink::None);
    // Taken before setUpRun, so game time that passes in the set-up counts towards the first hash
    // second.
    const double startedAt = Time::time();
    if (!setUpRun(r, c.problem)) return c;
    c.simulated = true;
    Engine& e = Engine::get();
    TrackFollower follow;
    size_t ii = 0, ei = 0, hi = 0, ri = 0;
    double nextHashAt = startedAt + 1;
    // Rewinds, presses and the input state must all be in place before e.frame, because they
    // belong to the frame about to run.
    for (int64_t frame = 0; frame < r.frames; ++frame) {
        // Taken back there with the rewind key: the run counts as rewound from then on.
        for (; ri < r.rewinds.size() && r.rewinds[ri] <= frame; ++ri)
            if (r.rewinds[ri] == frame) Levelsettings::Markrewound();
        while (ei < r.events.size() && r.events[ei].frame == frame) apply(r.events[ei++], c.problem);
        while (ii + 1 < r.inputs.size() && r.inputs[ii + 1].frame <= frame) ++ii;
        // A recorded state holds until the next one: with entries at frames 0 and 10, frames 0 to
        // 9 use the first and frame 10 onwards the second.
        if (ii < r.inputs.size() && r.inputs[ii].frame <= frame) Input::setState(r.inputs[ii].state);
        e.frame(r.frameSeconds);
        Input::endFrame();
        // Hashes are numbered by frames completed, so the state after the first frame is frame 1.
        const int64_t done = frame + 1;
        // The recorder hashes once the clock passes each game second: exactly those frames
        // must carry a hash, so a record stripped of its hashes proves nothing and fails.
        const bool due = Time::time() >= nextHashAt;
        // A frame that crosses several seconds owes one hash: with nextHashAt at 5 and the clock
        // at 7.2, it moves on to 8.
        if (due) {
            ++c.hashesDue;
            while (nextHashAt <= Time::time()) nextHashAt += 1;
        }
        const bool recorded = hi < r.hashes.size() && r.hashes[hi].frame == done;
        // A hash is compared only where the record has one and the clock calls for one. One
        // without the other is misplaced. Of each kind of error only the first frame is kept.
        if (recorded && due) {
            if (worldHash() == r.hashes[hi].hash) ++c.hashesMatched;
            else if (c.firstBadFrame < 0) c.firstBadFrame = done;
        } else if ((recorded || due) && c.firstMisplacedFrame < 0) {
            c.firstMisplacedFrame = done;
        }
        if (recorded) ++hi;
        follow.afterFrame(c);
        c.frames = done;
    }
    c.outcome = readRunOutcome();
    c.outcomeMatches = c.outcome == r.outcome;
    return c;
}

// Appends to the whole name instead of replacing the extension: run.txt becomes run.txt.ghost.
std::filesystem::path ghostTrackFile(const std::filesystem::path& record) {
    std::filesystem::path t = record;
    t += ".ghost";
    return t;
}

std::string ghostTrackStamp(const std::string& recordText) { return hex64(fnv(recordText)) + "-" + hex64(fnv(buildId())); }

// Writes a header, the stamp, the poses, the stops and the finish, one per line. The end line
// hashes everything before it, so a cut or altered file is noticed on reading.
bool writeGhostTrack(const GhostTrack& t, const std::string& stamp, const std::filesystem::path& file, std::string& error) {
    std::ostringstream o;
    o << "kerbside-ghost 1\nstamp " << stamp << "\n";
    for (const GhostPose& p : t.poses)
        o << "pose " << hexNumber(p.t) << " " << hexNumber(p.position.x) << " " << hexNumber(p.position.y) << " "
          << hexNumber(p.position.z) << " " << hexNumber(p.rotation.x) << " " << hexNumber(p.rotation.y) << " "
          << hexNumber(p.rotation.z) << " " << hexNumber(p.rotation.w) << "\n";
    for (double s : t.stopTimes) o << "stop " << hexNumber(s) << "\n";
    // A run that never reached the finish gets no such line.
    if (t.finishTime >= 0) o << "finish " << hexNumber(t.finishTime) << "\n";
    std::string body = o.str();
    return writeWholeFile(file, body + "end " + hex64(fnv(body)) + "\n", error);
}

// Returns true only for a complete track with the expected stamp. After false, out may hold part
// of a track and must not be used.
bool readGhostTrack(const std::filesystem::path& file, const std::string& stamp, GhostTrack& out) {
    out = GhostTrack{};
    std::string text, why;
    if (!readTextFile(file, text, why, kMaxTrackBytes)) return false;
    const size_t endAt = text.rfind("\nend ");
    if (endAt == std::string::npos || text.back() != '\n') return false;
    const std::string_view body(text.data(), endAt + 1);
    // The end mark takes 5 characters, the hash 16 and the newline 1. A body of 100 bytes has
    // endAt at 99 and a file of 121 bytes; text after the hash fails the size test.
    if (text.substr(endAt + 5, 16) != hex64(fnv(body)) || text.size() != endAt + 5 + 16 + 1) return false;
    std::istringstream in{std::string(body)};
    std::string line;
    if (!std::getline(in, line) || line != "kerbside-ghost 1") return false;
    if (!std::getline(in, line) || line != "stamp " + stamp) return false;
    while (std::getline(in, line)) {
        std::vector<std::string_view> w;
        std::string_view rest(line);
        // Splits at single spaces, so a doubled space yields an empty word and the line fails its
        // word count. The words point into line and are valid only until the next getline.
        while (!rest.empty()) {
            const size_t sp = rest.find(' ');
            w.push_back(rest.substr(0, sp));
            rest = sp == std::string_view::npos ? std::string_view{} : rest.substr(sp + 1);
        }
        if (w.empty()) return false;
        if (w[0] == "pose" && w.size() == 9) {
            GhostPose p;
            if (!parseDouble(w[1], p.t) || !parseFloat(w[2], p.position.x) || !parseFloat(w[3], p.position.y) ||
                !parseFloat(w[4], p.position.z) || !parseFloat(w[5], p.rotation.x) || !parseFloat(w[6], p.rotation.y) ||
                !parseFloat(w[7], p.rotation.z) || !parseFloat(w[8], p.rotation.w))
                return false;
            // Times may repeat but not go back; the pose added at the finish can share its time
            // with the one before.
            if (!out.poses.empty() && p.t < out.poses.back().t) return false;
            out.poses.push_back(p);
        } else if (w[0] == "stop" && w.size() == 2) {
            double s = 0;
            if (!parseDouble(w[1], s)) return false;
            out.stopTimes.push_back(s);
        } else if (w[0] == "finish" && w.size() == 2) {
            if (!parseDouble(w[1], out.finishTime)) return false;
        } else {
            return false;
        }
    }
    return !out.poses.empty();
}

// Shows what the replay produced, not what the record claims; only the build text and the frame
// length come from the record.
void printCertificate(const RunRecord& r, const RecordCheck& c) {
    const RunOutcome& o = c.outcome;
    std::printf("kerbside run certificate\n");
    std::printf("  level       %d (%s)\n", c.level, c.levelScene.empty() ? "-" : c.levelScene.c_str());
    std::printf("  bus         %d\n", c.bus);
    std::printf("  outcome     %s\n", o.screen.c_str());
    std::printf("  time        %s (%d s)\n", clockText(o.timeTaken).c_str(), o.timeTaken);
    std::printf("  stars       %d\n", o.stars);
    std::printf("  stops       %d\n", o.stops);
    std::printf("  passengers  %d\n", o.passengers);
    std::printf("  build       %s\n", clipForMessage(r.build).c_str());
    std::printf("  frames      %lld (%.1f s)\n", static_cast<long long>(c.frames),
                static_cast<double>(c.frames) * static_cast<double>(r.frameSeconds));
    std::printf("  hashes      %zu of %zu matched (%zu due)\n", c.hashesMatched, c.hashesRecorded, c.hashesDue);
}

// Says why a simulated record is not proven; nothing when it is.
void printShortfall(const RunRecord& r, const RecordCheck& c) {
    if (!c.problem.empty()) std::fprintf(stderr, "verify: %s\n", c.problem.c_str());
    // Hashes come once a game second, so the worlds may have parted up to about a second before
    // this frame.
    if (c.firstBadFrame >= 0)
        std::fprintf(stderr, "verify: the world differs from the record by frame %lld (%.2f s into the run)\n",
                     static_cast<long long>(c.firstBadFrame), static_cast<double>(c.firstBadFrame) * r.frameSeconds);
    // Hashes filed beyond the last frame show up only in the counts, and the frame then prints as
    // -1.
    if (c.firstMisplacedFrame >= 0 || c.hashesRecorded != c.hashesDue)
        std::fprintf(stderr,
                     "verify: the record holds %zu world hashes where the run makes %zu (one a game second; the "
                     "first out of place at frame %lld)\n",
                     c.hashesRecorded, c.hashesDue, static_cast<long long>(c.firstMisplacedFrame));
    if (!c.outcomeMatches)
        std::fprintf(stderr,
                     "verify: the run ends %s with %d stops, %d passengers, %d stars, %d s, cash %d; the record "
                     "says %s with %d stops, %d passengers, %d stars, %d s, cash %d\n",
                     c.outcome.screen.c_str(), c.outcome.stops, c.outcome.passengers, c.outcome.stars,
                     c.outcome.timeTaken, c.outcome.cash, clipForMessage(r.outcome.screen, 40).c_str(), r.outcome.stops,
                     r.outcome.passengers, r.outcome.stars, r.outcome.timeTaken, r.outcome.cash);
}

// Reads, parses, then compares builds, and stops at the first failure with one line on stderr that
// starts with the command's name. The raw text is handed back too, as ghostTrackStamp hashes it.
bool loadRecordForCheck(const std::string& file, const char* command, std::string& text, RunRecord& r,
                        size_t maxBytes) {
    std::string why;
    if (!readTextFile(file, text, why, maxBytes)) {
        std::fprintf(stderr, "%s: cannot read %s: %s\n", command, file.c_str(), why.c_str());
        return false;
    }
    if (!parseRunRecord(text, r, why)) {
        std::fprintf(stderr, "%s: %s: %s\n", command, file.c_str(), why.c_str());
        return false;
    }
    if (const std::string refusal = buildRefusal(r); !refusal.empty()) {
        std::fprintf(stderr, "%s: %s: refused: %s\n", command, file.c_str(), refusal.c_str());
        return false;
    }
    return true;
}

}  // namespace kb::app
