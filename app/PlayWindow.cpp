// kerbside play with a display: the game in a window. With --level the level starts as the
// level list would start it (the selection statics set, then the level scene); otherwise the
// game starts at build index 0. Game classes are reached by name through the registry.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Commands.h"

#ifdef KB_HAVE_WINDOW
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/GameWindow.h"
#include "profile/GameSettings.h"
#endif

namespace kb::app {

#ifdef KB_HAVE_WINDOW
namespace {

bool setStatic(const char* cls, const char* name, const Value& v) {
    const ClassInfo* c = TypeRegistry::get().find(cls);
    const StaticInfo* s = c ? c->findStatic(name) : nullptr;
    if (!s || !s->set(v)) {
        log::warn("play: cannot set {}.{}", cls, name);
        return false;
    }
    return true;
}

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

std::string levelScene(int level) {
    // Three levels a theme; themes without a scene of their own play in the first.
    std::string name = "LEVEL" + std::to_string((level - 1) / 3 + 1) + "_R";
    for (const SceneEntry& e : Engine::get().buildList())
        if (e.name == name) return name;
    return "LEVEL1_R";
}

void printVec(const char* what, const Vec3& p) { std::printf("%s (%.3f, %.3f, %.3f)", what, p.x, p.y, p.z); }

}  // namespace

int runPlayWindow(const PlayOptions& o) {
    // Tests ask for no window; the run summary and forced fails belong to the headless run.
    if (platform::headlessRequested()) return -1;
    if (o.json || !o.fail.empty()) return -1;
    Vec3 busStart{};
    bool haveStart = false;
    render::GameWindowOptions w;
    w.fullscreen = o.fullscreen;
    w.mute = o.mute;
    w.screenshot = o.screenshot;
    w.after = o.after;
    w.start = [&o]() {
        if (o.prefsPath) PlayerPrefs::open(*o.prefsPath);
        else PlayerPrefs::openDefault();
        applyLaunchSettings();
        Input::reset();
        Engine& e = Engine::get();
        if (o.scene) {
            if (o.autopilot) setStatic("Autopilot", "Engaged", Value::ofBool(true));
            if (e.loadScene(*o.scene)) return true;
            std::fprintf(stderr, "play: no scene \"%s\" in the build list\n", o.scene->c_str());
            return false;
        }
        if (!o.level && !o.autopilot) return e.loadScene(0);
        int level = o.level.value_or(1);
        setStatic("UIcontrol", "Selectedlevelnumber", Value::ofInt(level));
        setStatic("UIcontrol", "Selectedbus", Value::ofInt(o.bus.value_or(1)));
        if (o.autopilot) setStatic("Autopilot", "Engaged", Value::ofBool(true));
        if (!e.loadScene(levelScene(level))) {
            std::fprintf(stderr, "play: the level scene could not be loaded\n");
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
    int rc = render::runGameWindow(w);
    if (rc >= 0) PlayerPrefs::close();
    return rc;
}
#else
int runPlayWindow(const PlayOptions&) { return -1; }
#endif

}  // namespace kb::app
