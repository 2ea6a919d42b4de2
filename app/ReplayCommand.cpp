// kerbside replay FILE: plays a recorded run again, frame for frame with the recorded input, on
// an in-memory copy of the recorded profile (the player's own is never opened), then checks the
// world hashes and the outcome against the record.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Commands.h"
#include "app/ReplayControls.h"
#include "app/Replayer.h"
#include "app/RunRewind.h"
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

#ifdef KB_HAVE_WINDOW
int replayInWindow(const RunRecord& r, const ReplayOptions& o, Replayer& play, RunWatch& map, bool& opened) {
    FirstSceneStart first;
    ReplayControls controls(play, first.start(), o.speed);
    render::GameWindowOptions w;
    w.fixedFrames = true;
    w.speed = o.speed;
    w.playerInput = false;
    bool refused = false;
    int verdict = 1;
    w.start = [&] {
        // A scene the record names but the build lacks is a refusal, as in a headless replay.
        refused = !setUpRun(r);
        if (!refused) verdict = controls.scan(&map);
        return !refused;
    };
    w.beforeFrame = [&controls] { return controls.beforeFrame(); };
    w.afterFrame = [&controls] { return controls.afterFrame(); };
    w.betweenFrames = [&controls] { return controls.betweenFrames(); };
    w.speedNow = [&controls] { return controls.speed(); };
    w.onKey = [&controls](std::string_view key, bool down) { controls.key(key, down); };
    w.onPointer = [&controls](const render::PointerEvent& p) { controls.pointer(p); };
    w.overlay = &controls.overlay();
    w.freeView = &controls.view();
    w.notice = &controls.notice();
    int rc = runWindow(w);
    opened = rc >= 0;
    if (!opened) return rc;
    return refused ? 2 : rc != 0 ? rc : verdict;
}
#endif

// Testing aid (--seek AT:TO): the replay seeks as the window's controls do, here headless.
bool seekHeadless(ReplayControls& controls, const std::vector<ReplaySeek>& seeks, size_t& next, double frameSeconds) {
    while (next < seeks.size() && static_cast<double>(controls.frame()) * frameSeconds + 1e-9 >= seeks[next].at) {
        const auto to = static_cast<int64_t>(std::llround(seeks[next].to / frameSeconds));
        const auto t0 = std::chrono::steady_clock::now();
        const int64_t from = controls.frame();
        if (!controls.seek(to)) return false;
        std::printf("replay: seek from frame %lld to %lld: %.3f s\n", static_cast<long long>(from), static_cast<long long>(to),
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        ++next;
    }
    return true;
}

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
    Replayer play(r, &map);
    bool windowed = false;
    int windowVerdict = 0;
#ifdef KB_HAVE_WINDOW
    const char* h = std::getenv("KERBSIDE_HEADLESS");
    if (!o.headless && o.seeks.empty() && !(h && *h && std::string(h) != "0")) {
        int rc = replayInWindow(r, o, play, map, windowed);
        if (windowed && rc == 2) return rc;
        windowVerdict = rc;
        if (!windowed) std::fprintf(stderr, "no display: replaying headless\n");
    }
#endif
    if (!windowed) {
        log::setSink(log::Sink::None);
        FirstSceneStart first;
        ReplayControls controls(play, first.start(), o.speed);
        if (!setUpRun(r)) return 2;
        Engine& e = Engine::get();
        size_t nextSeek = 0;
        while (play.beforeFrame()) {
            e.frame(r.frameSeconds);
            Input::endFrame();
            play.afterFrame();
            if (!seekHeadless(controls, o.seeks, nextSeek, r.frameSeconds)) {
                std::fprintf(stderr, "replay: the seek could not build the run's first scene again\n");
                return 1;
            }
        }
    }
    if (const platform::RefusedStarts& asked = platform::refusedStarts(); asked.count > 0) {
        std::fprintf(stderr, "replay: the run asked %ld time%s to start a program, which a replay never does:", asked.count,
                     asked.count == 1 ? "" : "s");
        for (const std::string& what : asked.first) std::fprintf(stderr, " [%s]", clipForMessage(what).c_str());
        std::fprintf(stderr, "%s\n", asked.count > static_cast<long>(asked.first.size()) ? " ..." : "");
    }
    // The window's replay gave its verdict when it opened (it simulated the run once then).
    int rc = windowed ? windowVerdict : play.verdict();
    if (!map.finish() && rc == 0) rc = 1;
    return rc;
}

}  // namespace kb::app
