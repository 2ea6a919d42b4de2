// The fixture bus on the fixture road, driven by the same inputs twice, ends on the same bits;
// its controller reads the player input and holds when told to.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "vehicle/BusController.h"
#include "tests/vehicle/ContentWorldTest.h"

using namespace kb;

namespace {

class BusFixtureTest : public ContentWorldTest {
protected:
    static BusController* load() {
        clean();
        EXPECT_TRUE(Engine::get().loadSceneFile(std::string(KB_CONTENT_DIR) + "/scenes/fixtures/bus_road.json"));
        GameObject* bus = GameObject::find("Bus");
        return bus ? bus->getComponent<BusController>() : nullptr;
    }
    static void run(float seconds) {
        for (int k = 0; k < static_cast<int>(seconds * 60); ++k) Engine::get().frame(1.0f / 60);
    }
    // A drive with throttle, steering both ways and a stop.
    static uint64_t drive(Vec3& endPos) {
        BusController* bus = load();
        if (!bus) return 0;
        DriveInput& in = Input::drive();
        run(0.5f);
        in.throttle = 1;
        run(3);
        in.steer = 0.6f;
        run(2);
        in.steer = -1;
        in.throttle = 0.5f;
        run(2);
        in = DriveInput{};
        in.brake = 1;
        run(3);
        endPos = bus->transform().position();
        return PhysicsWorld::get().stateHash();
    }
};

}  // namespace

TEST_F(BusFixtureTest, SameInputsSameBits) {
    Vec3 a, b;
    const uint64_t first = drive(a);
    const uint64_t second = drive(b);
    EXPECT_NE(first, 0u);
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    EXPECT_GT(distance(a, Vec3{0, 0, -250}), 20);  // it did go somewhere
}

TEST_F(BusFixtureTest, HeldBusStaysPutUnderThrottle) {
    BusController* bus = load();
    ASSERT_NE(bus, nullptr);
    run(0.5f);
    ASSERT_NE(bus->frontLeftWheel(), nullptr);
    EXPECT_EQ(bus->frontLeftWheel()->gameObject()->name, "WheelFL");
    bus->setHeld(true);
    Input::drive().throttle = 1;
    Input::drive().steer = 1;
    run(3);
    EXPECT_NEAR(bus->speedKmh(), 0, 0.2);
    EXPECT_NEAR(bus->transform().position().z, -250, 0.05);
    // The steer input still reaches the front wheels (the driver's hands follow it).
    EXPECT_FLOAT_EQ(bus->steerInput(), 1);
    EXPECT_GT(bus->frontLeftSteerAngle(), 30);
    bus->setHeld(false);
    run(2);
    EXPECT_GT(bus->speedKmh(), 10);
}

TEST_F(BusFixtureTest, ControllerIgnoresPlayerInputWhenNotPlayerControlled) {
    BusController* bus = load();
    ASSERT_NE(bus, nullptr);
    bus->playerControlled = false;
    run(0.5f);
    Input::drive().throttle = 1;
    run(2);
    EXPECT_NEAR(bus->speedKmh(), 0, 0.2);
    bus->setInputs(1, 0, 0, false);
    run(2);
    EXPECT_GT(bus->speedKmh(), 10);
}

// A wheel's ray follows the layer switches of the wheel's own layer (AI wheels on layer 14 pass
// over what layer 14 ignores).
TEST_F(BusFixtureTest, WheelRaysHonourTheWheelsLayer) {
    BusController* bus = load();
    ASSERT_NE(bus, nullptr);
    run(0.5f);
    ASSERT_EQ(bus->wheels().size(), 4u);
    for (WheelCollider* w : bus->wheels()) EXPECT_TRUE(w->grounded);
    Physics::ignoreLayerCollision(14, 15);  // the road is on 15
    bus->wheels()[0]->gameObject()->layer = 14;
    run(0.2f);
    EXPECT_FALSE(bus->wheels()[0]->grounded);
    for (size_t k = 1; k < 4; ++k) EXPECT_TRUE(bus->wheels()[k]->grounded);
}
