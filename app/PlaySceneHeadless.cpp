// kerbside play --headless --scene NAME: any scene of the build list at fixed 1/60 s frames. With
// --autopilot the run lasts until the scene's autopilot has finished its route (and a few seconds
// for what follows), then prints a summary; the template layer's HUD is reported when present.
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Commands.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "level/Autopilot.h"
#include "template/StaticVAriables.h"
#include "template/UI_handlerScript.h"
#include "engine/ui/Text.h"

namespace kb::app {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kRunCapSeconds = 300.0;
constexpr double kAfterFinishSeconds = 3.0;

bool shown(const Ref<GameObject>& r) {
    GameObject* g = r.get();
    return g && g->activeInHierarchy();
}

// Counts how often an indicator lamp came on.
struct Lamp {
    bool was = false;
    int times = 0;
    void see(bool now) {
        if (now && !was) ++times;
        was = now;
    }
};

}  // namespace

int runPlaySceneHeadless(const PlayOptions& o) {
    log::setSink(log::Sink::None);
    Autopilot::Engaged = o.autopilot;
    Input::reset();
    Engine& e = Engine::get();
    if (!e.loadScene(*o.scene)) {
        std::fprintf(stderr, "play: no scene \"%s\" in the build list\n", o.scene->c_str());
        return 2;  // a refusal, as for a level the table lacks
    }
    const double start = Time::time();
    const double cap = o.autopilot ? kRunCapSeconds : o.seconds;
    double finishedAt = -1;
    Lamp red, green;
    while (Time::time() - start < cap) {
        e.frame(kFrame);
        if (UI_handlerScript* hud = UI_handlerScript::Instance.get()) {
            red.see(shown(hud->RedSignal));
            green.see(shown(hud->Greensignal));
        }
        if (!o.autopilot) continue;
        Autopilot* pilot = findObjectOfType<Autopilot>();
        if (finishedAt < 0 && pilot && pilot->finished) finishedAt = Time::time();
        if (finishedAt >= 0 && Time::time() - finishedAt >= kAfterFinishSeconds) break;
    }

    Autopilot* pilot = findObjectOfType<Autopilot>();
    nlohmann::json j = {{"scene", e.sceneName()},
                        {"outcome", !o.autopilot ? "ran" : finishedAt >= 0 ? "finished" : "timeout"},
                        {"gameSeconds", Time::time() - start},
                        {"waypoints", pilot ? pilot->waypointIndex : 0},
                        {"waypointsTotal", pilot ? pilot->waypointCount : 0}};
    if (UI_handlerScript* hud = UI_handlerScript::Instance.get()) {
        const char* state = EnumTraits<eGAME_STATE>::info().nameOf(static_cast<int>(StaticVAriables::mGameState));
        j["gameState"] = state ? state : "?";
        j["redSignalShown"] = red.times;
        j["greenSignalShown"] = green.times;
        j["levelCompleted"] = shown(hud->go_Levelcompleted);
        j["score"] = hud->mtMyscore.get() ? hud->mtMyscore.get()->text : "";
    }
    if (o.json) {
        std::printf("%s\n", j.dump(2).c_str());
    } else {
        for (auto it = j.begin(); it != j.end(); ++it) std::printf("  %-16s %s\n", it.key().c_str(), it.value().dump().c_str());
    }
    return o.autopilot && finishedAt < 0 ? 3 : 0;
}

}  // namespace kb::app
