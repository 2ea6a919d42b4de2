// Traffic never locks up: with the bus parked at each stop of a level in turn, no AI car stands
// for more than a minute while no red light (nor a queue at one) holds it. A sample: by default
// the busiest level of each theme for 40 s per stop; KERBSIDE_TRAFFIC_SOAK_SECONDS=N sets the
// time per stop and KERBSIDE_TRAFFIC_SOAK_LEVELS=all runs every level (an hour in all:
// KERBSIDE_TRAFFIC_SOAK_SECONDS=720 KERBSIDE_TRAFFIC_SOAK_LEVELS=all).
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"
#include "level/UIcontrol.h"
#include "tests/support/InProcessGame.h"
#include "traffic/CreateAIplayers.h"
#include "traffic/MovingAICar.h"

namespace {

class TrafficSoak : public kbtest::InProcessGame {
protected:
    TrafficSoak() : InProcessGame(KB_TEST_DATA_DIR, "kb_traffic_soak") {}
};

struct Level {
    int number;
    const char* scene;
    int stops;
};

float envSeconds() {
    const char* s = std::getenv("KERBSIDE_TRAFFIC_SOAK_SECONDS");
    return s ? std::strtof(s, nullptr) : 40.0f;
}

std::vector<Level> levels() {
    static const std::vector<Level> all = {
        {1, "LEVEL1_R", 2},  {2, "LEVEL1_R", 3},  {3, "LEVEL1_R", 4},  {4, "LEVEL1_R", 5},  {5, "LEVEL1_R", 6},
        {6, "LEVEL2_R", 2},  {7, "LEVEL2_R", 3},  {8, "LEVEL2_R", 4},  {9, "LEVEL2_R", 5},  {10, "LEVEL2_R", 6},
        {11, "LEVEL3_R", 2}, {12, "LEVEL3_R", 3}, {13, "LEVEL3_R", 4}, {14, "LEVEL3_R", 5}, {15, "LEVEL3_R", 6}};
    const char* which = std::getenv("KERBSIDE_TRAFFIC_SOAK_LEVELS");
    if (which && std::string(which) == "all") return all;
    return {all[4], all[9], all[14]};
}

TEST_F(TrafficSoak, NoCarStandsAMinuteWithoutARedLightWhileTheBusWaitsAtEachStop) {
    constexpr float kFrame = 1.0f / 60.0f;
    constexpr float kStuckLimit = 60.0f;
    const float perStop = envSeconds();
    for (const Level& lv : levels()) {
        SCOPED_TRACE("level " + std::to_string(lv.number));
        run("set UIcontrol.Selectedlevelnumber " + std::to_string(lv.number) + "\nload " + lv.scene +
            "\nframes 2\nset UIcontrol.Obj.IsTimerStopped true\n"
            // Bumps must not wreck the parked bus and end the run.
            "set UIcontrol.Obj.IsLevelcomplete true\n");
        CreateAIplayers* spawner = CreateAIplayers::Obj.get();
        ASSERT_NE(spawner, nullptr);
        std::vector<float> stuck(spawner->Allmovingvehilces.size(), 0.0f);
        float worst = 0;
        for (int stop = 1; stop <= lv.stops; ++stop) {
            run("teleport CheckTrigger.Obj #L" + std::to_string(lv.number) + "Busstop" + std::to_string(stop) +
                "\ninput handbrake 1\n");
            for (int f = 0; f < static_cast<int>(perStop / kFrame); ++f) {
                kb::Engine::get().frame(kFrame);
                for (size_t i = 0; i < stuck.size(); ++i) {
                    MovingAICar* car = spawner->Allmovingvehilces[i].get();
                    if (!car) continue;
                    auto* body = car->gameObject()->getComponent<kb::Rigidbody>();
                    const float speed = body && !body->isKinematic ? kb::length(body->velocity()) : 0.0f;
                    stuck[i] = speed < 0.3f && !car->IsRedSignal ? stuck[i] + kFrame : 0.0f;
                    worst = std::max(worst, stuck[i]);
                    ASSERT_LT(stuck[i], kStuckLimit) << "car " << i << " stands at " << car->transform().position().x
                                                     << ", " << car->transform().position().z << " by stop " << stop;
                }
            }
        }
        RecordProperty("worstStandSeconds" + std::to_string(lv.number), std::to_string(worst));
    }
}

}  // namespace
