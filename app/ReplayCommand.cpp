// kerbside replay FILE: plays a recorded run again, frame for frame with the recorded input, on
// an in-memory copy of the recorded profile (the player's own is never opened), then checks the
// world hashes and the outcome against the record.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Commands.h"
#include "app/Replayer.h"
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
#include "traffic/TrafficRandom.h"

#ifdef KB_HAVE_WINDOW
#include "app/WindowLoader.h"
#include "engine/render/GameWindow.h"
#endif

namespace kb::app {
namespace {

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
    Replayer play(r, &map);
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
