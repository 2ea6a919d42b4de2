// A wet road: the bus stops from 50 km/h in a longer distance than on a dry one, and a road's
// wetness takes the share of grip and bite it should; the wipers' stroke.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/view/Weather.h"
#include "tests/vehicle/ContentWorldTest.h"
#include "vehicle/BusController.h"
#include "vehicle/GroundSurface.h"
#include "vehicle/Wipers.h"

using namespace kb;

namespace {

class WetRoadTest : public ContentWorldTest {
protected:
    void TearDown() override {
        Weather::reset();
        ContentWorldTest::TearDown();
    }
    static void step(float seconds) {
        for (int k = 0; k < static_cast<int>(seconds * 50 + 0.5f); ++k) Engine::get().frame(0.02f);
    }
    // Metres bus 1 takes to stop from 50 km/h under full brake on the fixture road.
    static float stopFrom50(float wetness) {
        clean();
        Weather::reset();
        Weather::setWetness(wetness);
        EXPECT_TRUE(Engine::get().loadSceneFile(std::string(KB_CONTENT_DIR) + "/scenes/fixtures/bus_road.json"));
        if (GameObject* fixture = GameObject::find("Bus")) fixture->setActive(false);
        GameObject* bus = Engine::get().instantiate("TRUCK_1");
        if (!bus) return 0;
        if (auto* body = bus->getComponent<Rigidbody>()) body->teleport(Vec3{0, 0, -450}, Quat{});
        auto* drive = bus->getComponent<BusController>();
        drive->playerControlled = false;
        step(1.0f);
        drive->setInputs(1, 0, 0, false);
        for (float t = 0; drive->speedKmh() < 50 && t < 30; t += 0.02f) step(0.02f);
        const Vec3 from = bus->transform().position();
        drive->setInputs(0, 1, 0, false);
        for (float t = 0; drive->speedKmh() > 0.3f && t < 20; t += 0.02f) step(0.02f);
        return distance(bus->transform().position(), from);
    }
};

}  // namespace

TEST_F(WetRoadTest, TheBusStopsLongerOnAWetRoad) {
    const float dry = stopFrom50(0), wet = stopFrom50(1);
    ASSERT_GT(dry, 5.0f);
    EXPECT_GT(wet, dry * 1.2f);
    // Yet it still stops within a city block.
    EXPECT_LT(wet, dry * 2.0f);
}

TEST(WetShare, DryKeepsAllAndSoakedTheStatedShare) {
    struct Case {
        float soaked, wetness, want;
    } cases[] = {{0.8f, 0, 1}, {0.8f, 1, 0.8f}, {0.8f, 0.5f, 0.9f}, {0.7f, 2, 0.7f}, {0.7f, -1, 1}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(wetShare(c.soaked, c.wetness), c.want) << c.soaked << " " << c.wetness;
}

TEST(WiperAngle, LiesStillAtEachEndOfTheStrokeAndSweepsFullyHalfway) {
    EXPECT_FLOAT_EQ(wiperAngle(0, 90), 0);
    EXPECT_NEAR(wiperAngle(0.5f, 90), 90, 1e-4f);
    EXPECT_NEAR(wiperAngle(1, 90), 0, 1e-4f);
    EXPECT_NEAR(wiperAngle(0.25f, -100), -50, 1e-3f);
}
