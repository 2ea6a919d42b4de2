// kerbside replay FILE: plays a recorded run again, frame for frame with the recorded input, on
// an in-memory copy of the recorded profile (the player's own is never opened), then checks the
// world hashes and the outcome against the record.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Commands.h"
#include "app/RunWatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"
#include "level/Autopilot.h"
#include "level/UIcontrol.h"
#include "traffic/CreateAIplayers.h"
#include "traffic/TrafficRandom.h"

#ifdef KB_HAVE_WINDOW
#include "app/WindowLoader.h"
#include "engine/render/GameWindow.h"
#endif

namespace kb::app {
namespace {

bool setUpRun(const RunRecord& r) {
    PlayerPrefs::close();
    for (const PlayerPrefs::Entry& e : r.prefs) {
        if (e.isInt) PlayerPrefs::setInt(e.key, e.intValue);
        else PlayerPrefs::setString(e.key, e.stringValue);
    }
    UIcontrol::Selectedlevelnumber = r.level;
    UIcontrol::Selectedbus = r.bus;
    Autopilot::Engaged = r.autopilot;
    Input::reset();
    traffic::reseed(r.trafficSeed);
    CreateAIplayers::TrafficOverride = r.traffic;
    Engine& e = Engine::get();
    bool loaded = r.scene.empty() ? e.loadScene(0) : e.loadScene(r.scene);
    if (!loaded) std::fprintf(stderr, "replay: the scene \"%s\" could not be loaded\n", clipForMessage(r.scene).c_str());
    return loaded;
}

class Replayer {
public:
    Replayer(const RunRecord& r, RunWatch& map) : r_(r), map_(map) {}

    int64_t frame() const { return frame_; }
    bool done() const { return frame_ >= r_.frames; }

    // False once every recorded frame has run.
    bool beforeFrame() {
        if (done()) return false;
        while (ei_ < r_.events.size() && r_.events[ei_].frame == frame_) apply(r_.events[ei_++]);
        while (ii_ + 1 < r_.inputs.size() && r_.inputs[ii_ + 1].frame <= frame_) ++ii_;
        // The recorded state is put back every frame: the game's own changes to it (a camera
        // switch taken) were part of what was recorded.
        if (ii_ < r_.inputs.size() && r_.inputs[ii_].frame <= frame_) Input::setState(r_.inputs[ii_].state);
        return true;
    }

    bool afterFrame() {
        ++frame_;
        if (hi_ < r_.hashes.size() && r_.hashes[hi_].frame == frame_) {
            if (worldHash() == r_.hashes[hi_].hash) {
                ++matched_;
                if (firstBad_ < 0) lastGood_ = frame_;
            } else if (firstBad_ < 0) {
                firstBad_ = frame_;
            }
            ++hi_;
        }
        map_.afterFrame();
        return true;
    }

    // Prints the verdict; the exit code.
    int verdict() const {
        const double step = r_.frameSeconds;
        bool ok = true;
        if (!problem_.empty()) {
            std::fprintf(stderr, "replay: %s\n", problem_.c_str());
            ok = false;
        }
        if (!done()) {
            std::fprintf(stderr, "replay: stopped at frame %lld of %lld\n", static_cast<long long>(frame_),
                         static_cast<long long>(r_.frames));
            return 1;
        }
        if (firstBad_ >= 0) {
            std::fprintf(stderr,
                         "replay: the world diverged by frame %lld (%.2f s into the run); the hashes last matched at "
                         "frame %lld\n",
                         static_cast<long long>(firstBad_), static_cast<double>(firstBad_) * step,
                         static_cast<long long>(lastGood_));
            ok = false;
        }
        const RunOutcome now = readRunOutcome();
        const RunOutcome& want = r_.outcome;
        auto field = [&](const char* name, const std::string& got, const std::string& expected) {
            if (got == expected) return;
            std::fprintf(stderr, "replay: %s is %s, the record says %s\n", name, got.c_str(), clipForMessage(expected).c_str());
            ok = false;
        };
        auto num = [](int v) { return std::to_string(v); };
        field("screen", now.screen, want.screen);
        field("stops", num(now.stops), num(want.stops));
        field("passengers", num(now.passengers), num(want.passengers));
        field("stars", num(now.stars), num(want.stars));
        field("time taken", num(now.timeTaken), num(want.timeTaken));
        field("cash", num(now.cash), num(want.cash));
        std::printf("replay: %lld frames, %zu of %zu hashes matched; screen %s, stops %d, passengers %d, stars %d, "
                    "time taken %d s, cash %d: %s\n",
                    static_cast<long long>(frame_), matched_, r_.hashes.size(), now.screen.c_str(), now.stops,
                    now.passengers, now.stars, now.timeTaken, now.cash, ok ? "same as recorded" : "DIFFERENT");
        return ok ? 0 : 1;
    }

private:
    void apply(const RecordedEvent& e) {
        GameObject* g = findObjectByPath(e.path);
        if (e.kind == RecordedEvent::Kind::Press) {
            Button* b = g ? g->getComponent<Button>() : nullptr;
            if (!b || !b->press()) note("the recorded press of " + clipForMessage(e.path) + " before frame " + std::to_string(e.frame) + " found no pressable button");
        } else {
            Scrollbar* bar = g ? g->getComponent<Scrollbar>() : nullptr;
            if (bar) bar->value = e.value;
            else note("the recorded drag of " + clipForMessage(e.path) + " before frame " + std::to_string(e.frame) + " found no scroll bar");
        }
    }
    void note(const std::string& what) {
        if (problem_.empty()) problem_ = what;
    }

    const RunRecord& r_;
    RunWatch& map_;
    size_t ii_ = 0, ei_ = 0, hi_ = 0, matched_ = 0;
    int64_t frame_ = 0, firstBad_ = -1, lastGood_ = 0;
    std::string problem_;
};

#ifdef KB_HAVE_WINDOW
int replayInWindow(const RunRecord& r, const ReplayOptions& o, Replayer& play, bool& opened) {
    render::GameWindowOptions w;
    w.fixedFrames = true;
    w.speed = o.speed;
    w.playerInput = false;
    bool refused = false;
    w.start = [&r, &refused] {
        // A scene the record names but the build lacks is a refusal, as in a headless replay.
        refused = !setUpRun(r);
        return !refused;
    };
    w.beforeFrame = [&play] { return play.beforeFrame(); };
    w.afterFrame = [&play] { return play.afterFrame(); };
    int rc = runWindow(w);
    opened = rc >= 0;
    return opened && refused ? 2 : rc;
}
#endif

}  // namespace

int runReplay(const ReplayOptions& o) {
    RunRecord r;
    std::string error;
    if (!readRunRecord(o.file, r, error)) {
        std::fprintf(stderr, "replay: %s: %s\n", o.file.c_str(), error.c_str());
        return 2;
    }
    if (r.build != buildId())
        std::fprintf(stderr, "replay: warning: recorded by build %s, this is %s; the run may not repeat exactly\n",
                     clipForMessage(r.build).c_str(), buildId().c_str());

    // The record's presses are replayed as the player made them, but a replay opens no link
    // and starts no program (a record pressing RATE 300 times would start 300 browsers).
    platform::refuseProgramStarts();
    RunWatch map("", o.map);
    Replayer play(r, map);
    bool windowed = false;
#ifdef KB_HAVE_WINDOW
    const char* h = std::getenv("KERBSIDE_HEADLESS");
    if (!o.headless && !(h && *h && std::string(h) != "0")) {
        int rc = replayInWindow(r, o, play, windowed);
        if (windowed && rc != 0) return rc;
        if (!windowed) std::fprintf(stderr, "no display: replaying headless\n");
    }
#endif
    if (!windowed) {
        log::setSink(log::Sink::None);
        if (!setUpRun(r)) return 2;
        Engine& e = Engine::get();
        while (play.beforeFrame()) {
            e.frame(r.frameSeconds);
            Input::endFrame();
            play.afterFrame();
        }
    }
    if (const platform::RefusedStarts& asked = platform::refusedStarts(); asked.count > 0) {
        std::fprintf(stderr, "replay: the run asked %ld time%s to start a program, which a replay never does:", asked.count,
                     asked.count == 1 ? "" : "s");
        for (const std::string& what : asked.first) std::fprintf(stderr, " [%s]", clipForMessage(what).c_str());
        std::fprintf(stderr, "%s\n", asked.count > static_cast<long>(asked.first.size()) ? " ..." : "");
    }
    int rc = play.verdict();
    if (!map.finish() && rc == 0) rc = 1;
    return rc;
}

}  // namespace kb::app
