// The player's bus as keys drive it (bus 1 of the garage on the fixture road): the brake key
// ramps, the wheel turns less with speed, the box changes gear, the engine brakes; grass drags
// and grips less, and a kerb taken hard is a knock.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "vehicle/BusController.h"
#include "vehicle/GroundSurface.h"
#include "tests/vehicle/ContentWorldTest.h"

using namespace kb;

namespace {

class KnockCounter : public Component {
public:
    int knocks = 0;
    std::string last;
    void OnCollisionEnter(Collision& c) override {
        ++knocks;
        last = c.gameObject ? c.gameObject->name : "";
    }
    static void reflect(ClassBuilder<KnockCounter>&) {}
};

class BusFeelTest : public ContentWorldTest {
protected:
    // Bus 1 at the fixture road's far end, facing along it (+z); grass from x = 8 on, beyond a
    // kerb, when asked for.
    static BusController* bus1(bool grass = false) {
        clean();
        EXPECT_TRUE(Engine::get().loadSceneFile(std::string(KB_CONTENT_DIR) + "/scenes/fixtures/bus_road.json"));
        if (GameObject* fixture = GameObject::find("Bus")) fixture->setActive(false);
        if (grass) {
            GameObject* g = GameObject::create("Grass");
            g->layer = 15;
            g->transform().setPosition({208, -0.48f, 0});
            auto* box = g->addComponent<BoxCollider>();
            box->size = {400, 1, 1000};
            box->setEnabled(false);
            box->setEnabled(true);
            auto* s = g->addComponent<GroundSurface>();
            s->grip = 0.45f;
            s->rollingDrag = 0.6f;
            s->speedDrag = 0.05f;
            s->kerbHeight = 0.15f;
        }
        GameObject* bus = Engine::get().instantiate("TRUCK_1");
        if (!bus) return nullptr;
        if (auto* body = bus->getComponent<Rigidbody>()) body->teleport(Vec3{0, 0, -450}, Quat{});
        step(1.0f);
        return bus->getComponent<BusController>();
    }
    static void step(float seconds) {
        for (int k = 0; k < static_cast<int>(seconds * 50 + 0.5f); ++k) Engine::get().frame(0.02f);
    }
    // Full throttle to this speed, then off it.
    static void speedUpTo(BusController& bus, float kmh) {
        Input::drive() = DriveInput{};
        Input::drive().throttle = 1;
        for (int k = 0; k < 3000 && bus.speedKmh() < kmh; ++k) step(0.02f);
        Input::drive().throttle = 0;
    }
    // Mean deceleration, m/s^2, over the coming seconds.
    static float decelOver(BusController& bus, float seconds) {
        const float v0 = bus.speedKmh();
        step(seconds);
        return (v0 - bus.speedKmh()) / 3.6f / seconds;
    }
    static float heading(const BusController& bus) { return bus.transform().eulerAngles().y; }
};

}  // namespace

KB_COMPONENT_NAMED(KnockCounter, VehicleKnockCounter);

// A tap of the brake key bites gently; held, it reaches full braking within half a second.
// Pressed afresh at a standstill it still backs the bus up.
TEST_F(BusFeelTest, BrakeKeyRampsFromAGentleBiteToFull) {
    BusController* bus = bus1();
    ASSERT_NE(bus, nullptr);
    const float full = bus->fullBrakeDecel();
    EXPECT_NEAR(full, 6.0f, 0.05f);
    speedUpTo(*bus, 60);
    Input::drive().brake = 1;
    const float tap = decelOver(*bus, 0.12f);
    EXPECT_GT(tap, 1.8f);
    EXPECT_LT(tap, 3.2f);
    step(0.38f);
    const float held = decelOver(*bus, 0.3f);
    EXPECT_GT(held, 5.5f);
    EXPECT_LT(held, 7.0f);
    // Off the key and on again later: the ramp starts over.
    Input::drive().brake = 0;
    step(0.1f);
    Input::drive().brake = 1;
    EXPECT_LT(decelOver(*bus, 0.1f), 3.2f);
    // Held on to a stand, the bus stays; a fresh press there reverses.
    step(4);
    EXPECT_NEAR(bus->speedKmh(), 0, 1);
    EXPECT_FALSE(bus->reversing);
    Input::drive().brake = 0;
    step(0.2f);
    Input::drive().brake = 1;
    step(2);
    EXPECT_TRUE(bus->reversing);
    EXPECT_LT(bus->speedKmh(), -3);
    EXPECT_STREQ(bus->gearLabel(), "R");
}

// Full throttle goes up through the gears, each change dropping the revs, and the read-out says
// which; off the throttle the engine holds the bus back more than rolling alone would.
TEST_F(BusFeelTest, GearboxShiftsUpAndTheEngineBrakes) {
    BusController* bus = bus1();
    ASSERT_NE(bus, nullptr);
    EXPECT_STREQ(bus->gearLabel(), "N");
    Input::drive().throttle = 1;
    int gear = 1;
    float revsBefore = 0;
    for (int k = 0; k < 500 && bus->speedKmh() < 55; ++k) {
        revsBefore = bus->revs;
        step(0.02f);
        if (bus->gear != gear) {
            SCOPED_TRACE("into gear " + std::to_string(bus->gear));
            EXPECT_EQ(bus->gear, gear + 1);
            EXPECT_LT(bus->revs, revsBefore - 0.2f);
            gear = bus->gear;
        }
    }
    EXPECT_EQ(gear, 4);
    EXPECT_EQ(bus->shifts, 3);
    EXPECT_STREQ(bus->gearLabel(), "D4");
    Input::drive().throttle = 0;
    const float offThrottle = decelOver(*bus, 1);
    EXPECT_GT(offThrottle, 0.8f);
    EXPECT_LT(offThrottle, 2.0f);
    // Slowing, the box comes back down.
    for (int k = 0; k < 1000 && bus->speedKmh() > 14; ++k) step(0.02f);
    EXPECT_LE(bus->gear, 2);
}

// A tap of a steering key at town speed nudges the bus; at walking pace the wheels go to full
// lock; the player's steering speed scales how fast.
TEST_F(BusFeelTest, SteeringKeyTurnsLessWithSpeed) {
    BusController* bus = bus1();
    ASSERT_NE(bus, nullptr);
    Input::drive().steer = -1;
    step(0.6f);
    EXPECT_NEAR(bus->frontLeftSteerAngle(), -bus->maxSteerAngle, 0.5f);
    Input::drive().steer = 0;
    step(1);
    EXPECT_NEAR(bus->frontLeftSteerAngle(), 0, 0.01f);

    speedUpTo(*bus, 30);
    const float before = heading(*bus);
    Input::drive().steer = -1;
    step(0.4f);
    const float wheelAt30 = std::fabs(bus->frontLeftSteerAngle());
    Input::drive().steer = 0;
    Input::drive().throttle = 0.5f;
    step(5);
    const float turned = std::fabs(std::remainder(heading(*bus) - before, 360.0f));
    EXPECT_GT(turned, 1.5f);
    EXPECT_LT(turned, 6.0f);
    EXPECT_LT(wheelAt30, 0.35f * bus->maxSteerAngle);

    // Twice the steering speed: the same tap turns the wheel further.
    BusController* quick = bus1();
    quick->steerSpeed *= 2;
    speedUpTo(*quick, 30);
    Input::drive().steer = -1;
    step(0.2f);
    const float quickAngle = std::fabs(quick->frontLeftSteerAngle());
    BusController* slow = bus1();
    speedUpTo(*slow, 30);
    Input::drive().steer = -1;
    step(0.2f);
    EXPECT_GT(quickAngle, 1.5f * std::fabs(slow->frontLeftSteerAngle()));
}

// On grass a bus pulls away slower and coasts down sooner than on the road.
TEST_F(BusFeelTest, GrassDragsMoreThanTarmac) {
    float pulled[2], coasted[2];
    for (int onGrass = 0; onGrass < 2; ++onGrass) {
        BusController* bus = bus1(true);
        ASSERT_NE(bus, nullptr);
        if (onGrass) bus->gameObject()->getComponent<Rigidbody>()->teleport(Vec3{60, 0, -450}, Quat{});
        step(0.5f);
        Input::drive().throttle = 1;
        step(3);
        pulled[onGrass] = bus->speedKmh();
        speedUpTo(*bus, 30);
        coasted[onGrass] = decelOver(*bus, 2);
        EXPECT_EQ(bus->kerbStrikes, 0);
    }
    EXPECT_LT(pulled[1], pulled[0] - 5);
    EXPECT_GT(coasted[1], coasted[0] + 0.5f);
}

// Driving off the road over the kerb bumps the bus; taken hard it is one knock to the bus's
// components (the ground it hit), gently none.
TEST_F(BusFeelTest, KerbMountedHardIsAKnock) {
    struct Case {
        float kmh;
        int knocks;
    };
    for (Case c : {Case{8, 0}, Case{25, 1}}) {
        SCOPED_TRACE(std::to_string(c.kmh) + " km/h");
        BusController* bus = bus1(true);
        ASSERT_NE(bus, nullptr);
        auto* counter = bus->gameObject()->addComponent<KnockCounter>();
        auto* body = bus->gameObject()->getComponent<Rigidbody>();
        // Square to the kerb at x = 8, 20 m before it.
        body->teleport(Vec3{-20, 0, -300}, fromEuler(Vec3{0, 90, 0}));
        step(0.5f);
        Input::drive() = DriveInput{};
        speedUpTo(*bus, c.kmh);
        const float yBefore = bus->transform().position().y;
        float highest = yBefore;
        for (int k = 0; k < 1000 && bus->transform().position().x < 20; ++k) {
            Input::drive().throttle = bus->speedKmh() < c.kmh ? 0.6f : 0;
            step(0.02f);
            highest = std::max(highest, bus->transform().position().y);
        }
        EXPECT_GT(bus->transform().position().x, 20);
        EXPECT_GT(highest, yBefore + 0.01f);
        EXPECT_EQ(counter->knocks > 0 ? 1 : 0, c.knocks);
        EXPECT_EQ(bus->kerbStrikes > 0 ? 1 : 0, c.knocks);
        if (c.knocks) {
            EXPECT_EQ(counter->last, "Grass");
        }
    }
}
