// The articulated bus on the fixture road: its engine pulls the front half only (the rear half
// follows on its own axle), every wheel brakes, the front axle alone steers, and the two halves
// come back from a drive with the same bits every time; the AI drivers see both halves.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "traffic/BusGap.h"
#include "traffic/SeenBus.h"
#include "vehicle/BusController.h"
#include "tests/vehicle/ContentWorldTest.h"

using namespace kb;

namespace {

class ArticulatedBusTest : public ContentWorldTest {
protected:
    static BusController* busOnRoad() {
        clean();
        EXPECT_TRUE(Engine::get().loadSceneFile(std::string(KB_CONTENT_DIR) + "/scenes/fixtures/bus_road.json"));
        if (GameObject* fixture = GameObject::find("Bus")) fixture->setActive(false);
        GameObject* bus = Engine::get().instantiate("TRUCK_7");
        if (!bus) return nullptr;
        if (auto* body = bus->getComponent<Rigidbody>()) body->teleport(Vec3{0, 0, -450}, Quat{});
        auto* drive = bus->getComponent<BusController>();
        drive->playerControlled = false;
        step(1.0f);
        return drive;
    }
    static void step(float seconds) {
        for (int k = 0; k < static_cast<int>(seconds * 50 + 0.5f); ++k) Engine::get().frame(0.02f);
    }
    static bool onRear(const WheelCollider* w, const Rigidbody* rear) { return w->attachedRigidbody() == rear; }
};

}  // namespace

TEST_F(ArticulatedBusTest, TheFrontHalfPullsTheRearFollowsEveryWheelBrakes) {
    BusController* bus = busOnRoad();
    ASSERT_NE(bus, nullptr);
    ASSERT_EQ(bus->sections().size(), 1u);
    Rigidbody* rear = bus->sections()[0];
    ASSERT_EQ(bus->wheels().size(), 6u);
    bus->setInputs(1, 0, 0.5f, false);
    step(0.5f);
    int pulling = 0, steering = 0;
    for (const WheelCollider* w : bus->wheels()) {
        EXPECT_TRUE(w->grounded);
        if (onRear(w, rear)) {
            EXPECT_EQ(w->motorTorque, 0) << w->gameObject()->name;
            EXPECT_EQ(w->steerAngle, 0) << w->gameObject()->name;
        }
        pulling += w->motorTorque > 0 ? 1 : 0;
        steering += w->steerAngle != 0 ? 1 : 0;
    }
    EXPECT_EQ(pulling, 2);   // the front half's second axle
    EXPECT_EQ(steering, 2);  // its first
    bus->setInputs(0, 1, 0, false);
    step(0.1f);
    for (const WheelCollider* w : bus->wheels()) EXPECT_GT(w->brakeTorque, 0) << w->gameObject()->name;
    // The brakes stop the whole bus's mass.
    const float wheels = 6, mass = bus->gameObject()->getComponent<Rigidbody>()->mass + rear->mass;
    EXPECT_NEAR(bus->fullBrakeDecel(), wheels * bus->maxBrakeTorque / 0.5f / mass, 1e-3f);
}

TEST_F(ArticulatedBusTest, SameDriveSameBits) {
    auto drive = [](Vec3& rearAt) -> uint64_t {
        BusController* bus = busOnRoad();
        if (!bus || bus->sections().empty()) return 0;
        bus->setInputs(1, 0, 0, false);
        step(3);
        bus->setInputs(0.5f, 0, 1, false);
        step(2);
        bus->setInputs(0, 1, -1, false);
        step(2);
        rearAt = bus->sections()[0]->gameObject()->transform().position();
        return PhysicsWorld::get().stateHash();
    };
    Vec3 a, b;
    const uint64_t first = drive(a), second = drive(b);
    EXPECT_NE(first, 0u);
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

// The AI drivers' sense of the bus sees its rear half too: a car coming up behind the bus is held
// back short of the rear half's tail, not of the front half's.
TEST_F(ArticulatedBusTest, TheTrafficSeesTheRearHalf) {
    BusController* bus = busOnRoad();
    ASSERT_NE(bus, nullptr);
    Engine::get().frame(0.02f);
    const SeenBus& seen = SeenBus::now();
    ASSERT_TRUE(seen.present);
    ASSERT_TRUE(seen.hasRear);
    EXPECT_EQ(seen.rearObject(), bus->sections()[0]->gameObject());
    // The halves' boxes meet at the joint: the front's ends ahead of it, the rear's behind it.
    const Vec3 joint = bus->sections()[0]->gameObject()->transform().position();
    EXPECT_GT(dot(seen.box.centre - seen.box.forward * seen.box.halfLength - joint, seen.box.forward), 0);
    EXPECT_LT(dot(seen.rear.centre + seen.rear.forward * seen.rear.halfLength - joint, seen.rear.forward), 0);
    // A car 6 m behind the tail, driving up at 10 m/s: the rear half limits it, the front would not.
    traffic::Footprint car;
    car.forward = seen.box.forward;
    car.halfLength = 2.2f;
    car.halfWidth = 0.9f;
    car.centre = seen.rear.centre - seen.rear.forward * (seen.rear.halfLength + 6 + car.halfLength);
    car.velocity = car.forward * 10.0f;
    EXPECT_LT(traffic::gapSpeed(car, seen.rear), 10);
    EXPECT_GT(traffic::gapSpeed(car, seen.box), traffic::gapSpeed(car, seen.rear));
}
