// kerbside play with a display: the game in a window (the window module, app/WindowLoader.h).
// With --level the level starts as the level list would start it, under the profile's rules
// (DirectEntrance.h); otherwise the game starts at build index 0.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/BestRuns.h"
#include "app/Commands.h"
#include "app/DirectEntrance.h"
#include "app/RunWatch.h"

#ifdef KB_HAVE_WINDOW
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Reflect.h"
#include "app/WindowLoader.h"
#include "engine/render/GameWindow.h"
#include "level/Autopilot.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"
#include "profile/GameSettings.h"
#endif

namespace kb::app {

#ifdef KB_HAVE_WINDOW
namespace {

// The player's bus, through the bus component's published slot.
GameObject* playerBus() {
    const ClassInfo* c = TypeRegistry::get().find("CheckTrigger");
    const StaticInfo* s = c ? c->findStatic("Obj") : nullptr;
    if (!s) return nullptr;
    Value v = s->get();
    if (v.kind == Kind::Component && v.component) return v.component->gameObject();
    if (v.kind == Kind::Object) return v.object;
    return nullptr;
}

void printVec(const char* what, const Vec3& p) { std::printf("%s (%.3f, %.3f, %.3f)", what, p.x, p.y, p.z); }

}  // namespace

int runPlayWindow(const PlayOptions& o) {
    // Tests ask for no window; the run summary and forced fails belong to the headless run.
    if (platform::headlessRequested()) return -1;
    if (o.json || !o.fail.empty()) return -1;
    Vec3 busStart{};
    bool haveStart = false;
    // The player's terminal gets warnings and errors; the game's own diagnostics are debug
    // lines, for --verbose (the capture keeps every line whatever is printed).
    log::setMinimumLevel(o.verbose ? log::Level::Debug : log::Level::Warn);
    render::GameWindowOptions w;
    w.fullscreen = o.fullscreen;
    w.width = o.width;
    w.height = o.height;
    w.mute = o.mute;
    w.screenshot = o.screenshot;
    w.after = o.after;
    RunWatch watch(o.record, o.map);
    // The player's runs are recorded in memory so that a level's best run can be kept as its
    // ghost; a testing run on a throwaway profile keeps nothing.
    const bool throwaway = !o.prefsPath && (o.autopilot || o.json);
    if (!throwaway) watch.keepInMemory();
    BestRunKeeper keeper(watch, true);
    GhostTrackSource ghosts(true);
    if (watch.active()) {
        // A recorded run steps in whole 1/60 s frames so the replay can step the same.
        w.fixedFrames = watch.recording();
        w.beforeFrame = [&watch] {
            watch.beforeFrame();
            return true;
        };
        w.afterFrame = [&watch, &keeper] {
            watch.afterFrame();
            keeper.afterFrame();
            return true;
        };
        w.onButtonPress = [&watch](Button& b) { watch.pressed(*b.gameObject()); };
        w.onScrollbarDrag = [&watch](Scrollbar& bar, float v) { watch.dragged(*bar.gameObject(), v); };
    }
    std::optional<RunProfile> profile;
    // A refusal (a locked level, a scene not in the build) exits as the headless run does.
    int refused = 0;
    w.start = [&o, &profile, &watch, &refused, throwaway]() {
        profile.emplace(o);
        // Records dropped into the records folder are played through in the background before
        // any of them is listed or raced.
        if (const auto folder = profileRecordsFolder(); !throwaway && !folder.empty() && !droppedRecords(folder).empty())
            startImportScan(PlayerPrefs::path().string());
        applyLaunchSettings();
        Input::reset();
        Engine& e = Engine::get();
        if (o.scene) {
            Autopilot::Engaged = o.autopilot;
            if (e.loadScene(*o.scene)) return true;
            std::fprintf(stderr, "play: no scene \"%s\" in the build list\n", o.scene->c_str());
            refused = 2;
            return false;
        }
        if (!o.level && !o.autopilot) {
            if (watch.active()) watch.begin(std::string(), o.level.value_or(1), o.bus.value_or(1), o.autopilot);
            return e.loadScene(0);
        }
        const std::string scene = enterLevel(o, *profile);
        if (scene.empty()) {
            refused = 2;
            return false;
        }
        if (watch.active()) watch.begin(scene, o.level.value_or(1), o.bus.value_or(1), o.autopilot);
        if (!e.loadScene(scene)) {
            std::fprintf(stderr, "play: the level scene %s could not be loaded\n", scene.c_str());
            return false;
        }
        return true;
    };
    w.afterFirstFrame = [&]() {
        if (GameObject* bus = playerBus()) {
            busStart = bus->transform().position();
            haveStart = true;
        }
    };
    w.beforeExit = [&]() {
        GameObject* bus = playerBus();
        if (!bus || !haveStart) return;
        Vec3 end = bus->transform().position();
        printVec("bus: start", busStart);
        printVec(" end", end);
        std::printf(" moved %.3f\n", distance(busStart, end));
        std::fflush(stdout);
    };
    int rc = runWindow(w);
    if (rc >= 0 && refused) rc = refused;
    // The record takes the wallet as the run left it, so it is written before the store closes.
    if (rc >= 0 && !watch.finish() && rc == 0) rc = 1;
    if (rc >= 0) {
        if (profile && profile->throwaway()) profile.reset();
        else PlayerPrefs::close();
    }
    return rc;
}
#else
int runPlayWindow(const PlayOptions&) { return -1; }
#endif

}  // namespace kb::app
