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

// The lane's middle, from the bay's centre line: the generator's layout (lane 3 m right of the
// road's middle, the bay's centre line 7.8 m).
constexpr float kLaneFromBay = -4.8f;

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
            for (kb::Transform* c : slot->Finishpointanim->transform().children()) {
                const kb::Vec3 at = c->localPosition(), size = c->localScale();
                x0 = std::min(x0, at.x - size.x / 2), x1 = std::max(x1, at.x + size.x / 2);
                z0 = std::min(z0, at.z - size.z / 2), z1 = std::max(z1, at.z + size.z / 2);
            }
            EXPECT_NEAR(x1 - x0, slot->Baysize.x, 0.01f);
            EXPECT_NEAR(z1 - z0, slot->Baysize.z, 0.01f);
            EXPECT_NEAR((x0 + x1) / 2, slot->Baycenter.x, 0.01f);
            EXPECT_NEAR((z0 + z1) / 2, slot->Baycenter.z, 0.01f);

            putBus(*zone, kLaneFromBay, doorZ);
            EXPECT_TRUE(bus->IsParking);
            EXPECT_EQ(bus->Stopfit, Bayfit::Lane);
            EXPECT_EQ(bus->Fillcount, 0);
            putBus(*zone, 0, doorZ);
            EXPECT_EQ(bus->Stopfit, Bayfit::Inbay);
            EXPECT_GT(bus->Fillcount, 0.1f);
        }
    }
}

}  // namespace
