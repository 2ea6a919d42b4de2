// Every stop of the level table, in its shipped scene: the painted bay is the bay the stop's rule
// measures, a bus standing in the lane beside the stop is in its zone and told to pull in, and a
// bus pulled in with its door at the shelter is served.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "level/CheckTrigger.h"
#include "level/Parkingslot.h"
#include "tests/support/InProcessGame.h"

namespace fs = std::filesystem;

namespace {

// The lane's middle, from the stop's point: the generator's layout (the lane 3 m right of the
// road's middle, the stop's point 7 m, in the bay that reaches from 6 to 9.6 m).
constexpr float kLaneFromStop = -4.0f;

class StopBays : public kbtest::InProcessGame {
protected:
    StopBays() : InProcessGame(fs::path(__FILE__).parent_path() / "data", "kb_stop_bays") {}

    void putBus(const kb::GameObject& zone, float x, float doorZ) {
        const kb::Vec3 p = zone.transform().transformPoint({x, 0, -doorZ});
        char line[160];
        std::snprintf(line, sizeof line, "teleport CheckTrigger.Obj %.3f %.3f %.3f %.3f\nstep 0.5\n", p.x, p.y, p.z,
                      zone.transform().eulerAngles().y);
        run(line);
    }
};

TEST_F(StopBays, EveryStopIsMarkedWhereItIsServedAndSaysPullInFromTheLane) {
    std::ifstream in(fs::path(KB_CONTENT_DIR) / "levels.json");
    const nlohmann::json table = nlohmann::json::parse(in);
    ASSERT_FALSE(table["levels"].empty());
    for (const auto& level : table["levels"]) {
        const int n = level["number"];
        run("set UIcontrol.Selectedlevelnumber " + std::to_string(n) + "\nload LEVEL" +
            std::to_string(level["theme"].get<int>()) + "_R\nstep 0.5\n");
        CheckTrigger* bus = CheckTrigger::Obj.get();
        ASSERT_TRUE(bus && bus->Doorpoint.get());
        const float doorZ = bus->Doorpoint->transform().localPosition().z;
        for (size_t k = 1; k <= level["stops"].size(); ++k) {
            const std::string name = "L" + std::to_string(n) + "Busstop" + std::to_string(k);
            SCOPED_TRACE(name);
            kb::GameObject* zone = kb::GameObject::find(name);
            ASSERT_TRUE(zone);
            auto* slot = zone->getComponent<Parkingslot>();
            ASSERT_TRUE(slot && slot->Finishpointanim.get());
            // The paint's outer edges are the bay's.
            float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
            const kb::Transform& paint = slot->Finishpointanim->transform();
            for (kb::Transform* c : paint.children()) {
                const kb::Vec3 at = paint.localPosition() + c->localPosition(), size = c->localScale();
                x0 = std::min(x0, at.x - size.x / 2), x1 = std::max(x1, at.x + size.x / 2);
                z0 = std::min(z0, at.z - size.z / 2), z1 = std::max(z1, at.z + size.z / 2);
            }
            EXPECT_NEAR(x1 - x0, slot->Baysize.x, 0.01f);
            EXPECT_NEAR(z1 - z0, slot->Baysize.z, 0.01f);
            EXPECT_NEAR((x0 + x1) / 2, slot->Baycenter.x, 0.01f);
            EXPECT_NEAR((z0 + z1) / 2, slot->Baycenter.z, 0.01f);

            putBus(*zone, kLaneFromStop, doorZ);
            EXPECT_TRUE(bus->IsParking);
            EXPECT_EQ(bus->Stopfit, Bayfit::Lane);
            EXPECT_EQ(bus->Fillcount, 0);
            // Door at the shelter, and where the autopilot stands (its middle at the stop's point).
            putBus(*zone, 0, doorZ);
            EXPECT_EQ(bus->Stopfit, Bayfit::Inbay);
            EXPECT_GT(bus->Fillcount, 0.1f);
            putBus(*zone, 0, 0);
            EXPECT_EQ(bus->Stopfit, Bayfit::Inbay);
            EXPECT_GT(bus->Fillcount, 0.1f);
        }
    }
}

}  // namespace
