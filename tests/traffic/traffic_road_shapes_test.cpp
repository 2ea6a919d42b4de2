// The traffic keeps to the shapes of the shipped streets: round the industrial roundabout only
// anticlockwise seen from above (keeping right), and along downtown's one-way avenues only their
// way. Sampled from the level's own cars while the bus stands parked out of their way.
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/InProcessGame.h"
#include "traffic/CreateAIplayers.h"
#include "traffic/MovingAICar.h"

namespace {

class TrafficShapes : public kbtest::InProcessGame {
protected:
    TrafficShapes() : InProcessGame(KB_TEST_DATA_DIR, "kb_traffic_shapes") {}

    // Runs a level for `seconds` with the bus parked at its first stop, handing every moving car's
    // position and velocity (x, z) to `sample`.
    void drive(int level, const char* scene, float seconds,
               const std::function<void(const kb::Vec3&, const kb::Vec3&)>& sample) {
        run("set UIcontrol.Selectedlevelnumber " + std::to_string(level) + "\nload " + scene +
            "\nframes 2\nset UIcontrol.Obj.IsTimerStopped true\nset UIcontrol.Obj.IsLevelcomplete true\n"
            "teleport CheckTrigger.Obj #L" + std::to_string(level) + "Busstop1\ninput handbrake 1\n");
        CreateAIplayers* spawner = CreateAIplayers::Obj.get();
        ASSERT_NE(spawner, nullptr);
        constexpr float kFrame = 1.0f / 60.0f;
        for (int f = 0; f < static_cast<int>(seconds / kFrame); ++f) {
            kb::Engine::get().frame(kFrame);
            for (const auto& ref : spawner->Allmovingvehilces) {
                MovingAICar* car = ref.get();
                auto* body = car ? car->gameObject()->getComponent<kb::Rigidbody>() : nullptr;
                if (!body || body->isKinematic || kb::length(body->velocity()) < 1.5f) continue;
                sample(car->transform().position(), body->velocity());
            }
        }
    }
};

TEST_F(TrafficShapes, CarsGoRoundTheRoundaboutAnticlockwiseOnly) {
    // Level 15's loop runs through the roundabout at (350, 500), its circulating lane 20 m out.
    int round = 0, wrongWay = 0;
    drive(15, "LEVEL3_R", 150, [&](const kb::Vec3& p, const kb::Vec3& v) {
        const float rx = p.x - 350, rz = p.z - 500;
        const float r = std::sqrt(rx * rx + rz * rz);
        if (r < 14 || r > 26) return;
        // The turn rate about the centre, positive anticlockwise from +x towards +z.
        const float turn = (rx * v.z - rz * v.x) / (r * r);
        if (turn > 0.02f) ++round;
        else if (turn < -0.02f) ++wrongWay;
    });
    EXPECT_GT(round, 600) << "few cars went round the roundabout";
    EXPECT_EQ(wrongWay, 0);
}

TEST_F(TrafficShapes, CarsDriveTheOneWayAvenuesTheirWayOnly) {
    // Level 5's loop uses the avenues x = 0 (one way north) and x = 390 (one way south).
    int north = 0, south = 0, against = 0;
    drive(5, "LEVEL1_R", 150, [&](const kb::Vec3& p, const kb::Vec3& v) {
        if (p.z < 20 || p.z > 370 || std::fabs(v.z) < 1) return;
        if (std::fabs(p.x) < 6.5f) (v.z > 0 ? north : against)++;
        if (std::fabs(p.x - 390) < 6.5f) (v.z < 0 ? south : against)++;
    });
    EXPECT_GT(north, 600);
    EXPECT_GT(south, 600);
    EXPECT_EQ(against, 0);
}

}  // namespace
