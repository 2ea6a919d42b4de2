// The bus running into an AI car moves both by their masses whatever the car's driver is doing:
// rolling free, braking hard for the bus, queueing behind a held car or held at a red light. The
// bus loses the car's share of its speed, the car takes the bus's share, and a car that was held
// comes back to rest and to its hold. The bump costs the bus one hit.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "level/UIcontrol.h"
#include "tests/support/InProcessGame.h"
#include "traffic/MovingAICar.h"

namespace fs = std::filesystem;

namespace {

const fs::path kData = fs::path(KB_TESTS_DIR) / "traffic" / "data";
// Between the middles of the bus and the car when they touch nose to tail (half lengths 5.25 and
// 2.1), with a little to spare.
constexpr float kTouching = 7.6f;

struct Shove {
    const char* car;  // the fixture's car
    float kmh;        // the bus's speed as it meets it
    bool held;        // held at a light (directly or through its queue) before and after
    bool brakes;      // the driver brakes it (a car rolling free rolls on)
};

class BusShove : public kbtest::InProcessGame, public ::testing::WithParamInterface<Shove> {
protected:
    BusShove() : InProcessGame(kData, "kb_bus_shove") {}
    static kb::Rigidbody* bodyOf(const char* car) {
        kb::Transform* t = kb::GameObject::find(car)->transform().find("Vehicle");
        return t ? t->gameObject()->getComponent<kb::Rigidbody>() : nullptr;
    }
};

}  // namespace

TEST_P(BusShove, BothMoveByTheirMassesAndAHeldCarSettlesBackIntoItsHold) {
    const Shove s = GetParam();
    SCOPED_TRACE(std::string(s.car) + " at " + std::to_string(static_cast<int>(s.kmh)) + " km/h");
    // The drivers start 2 s in; the lights stay red for the first 20 s.
    UIcontrol::Selectedlevelnumber = 1;
    UIcontrol::Selectedbus = 1;
    run("load-file bus_shoves_cars.json\nframes 2\nset UIcontrol.Obj.IsTimerStopped true\nstep 2.5\n");
    kb::Rigidbody* car = bodyOf(s.car);
    ASSERT_NE(car, nullptr);
    auto* driver = car->gameObject()->getComponent<MovingAICar>();
    kb::GameObject* busObject = kb::GameObject::findWithTag("Player");
    ASSERT_NE(busObject, nullptr);
    auto* bus = busObject->getComponent<kb::Rigidbody>();
    ASSERT_EQ(driver->IsRedSignal, s.held);
    ASSERT_EQ(car->isKinematic, s.held);

    // The bus comes up from the south in the car's lane, 25 m back.
    const kb::Vec3 at = car->transform().position();
    run("teleport @Player " + std::to_string(at.x) + " 0 " + std::to_string(at.z - 25) + " 0\n");
    const float speed = s.kmh / 3.6f;
    const kb::Vec3 north{0, 0, 1};
    float busBefore = 0;
    int frames = 0;
    for (; frames < 600; ++frames) {
        const float gap = car->transform().position().z - bus->transform().position().z;
        // Held at speed until just short of the car, riding on its springs.
        if (gap > 8) bus->setVelocity(north * speed + kb::Vec3{0, bus->velocity().y, 0});
        if (gap < kTouching) break;
        busBefore = kb::dot(bus->velocity(), north);
        kb::Engine::get().frame(1 / 60.0f);
    }
    ASSERT_LT(frames, 600) << "the bus never reached the car";
    if (s.car == std::string("Braking")) {
        EXPECT_GT(car->drag, 100) << "braking hard for the bus as it hit";
    }
    float carAfter = 0, busAfter = 0;
    for (int k = 0; k < 8; ++k) {
        kb::Engine::get().frame(1 / 60.0f);
        carAfter = kb::dot(car->velocity(), north);
        busAfter = kb::dot(bus->velocity(), north);
    }
    const float share = bus->mass / (bus->mass + car->mass);
    const float busLost = (busBefore - busAfter) * 3.6f, carGained = carAfter * 3.6f;
    // Taken 0.13 s after the touch, as the two roll on together: the bus has coasted a little
    // and pushed the braking car a little, so its loss may exceed the car's mass share somewhat.
    const float carShare = busBefore * 3.6f * share, busShare = busBefore * 3.6f - carShare;
    EXPECT_NEAR(carGained, carShare, 0.15f * carShare) << "the bus lost " << busLost << " km/h";
    EXPECT_NEAR(busLost, busShare, 0.5f * busShare + 0.5f) << "the car gained " << carGained << " km/h";

    // The bus brakes to a stand against the car; the car comes to rest, held again if it was.
    run("input brake 1\nstep 4\ninput brake 0\nstep 1\n");
    if (s.brakes) {
        kb::Vec3 v = car->velocity();
        v.y = 0;  // a car stopped for good by the car it was shoved into sits on its hull
        EXPECT_LT(kb::length(v), 0.2f);
    }
    EXPECT_EQ(driver->IsRedSignal, s.held);
    EXPECT_EQ(car->isKinematic, s.held);
    EXPECT_FALSE(car->suspendDrag);
    // One bump, one hit, however the two rocked against each other afterwards.
    EXPECT_EQ(UIcontrol::Obj->Damagecount, 9);
}

INSTANTIATE_TEST_SUITE_P(States, BusShove,
                         ::testing::Values(Shove{"Rolling", 20, false, false}, Shove{"Rolling", 45, false, false},
                                           Shove{"Braking", 20, false, true}, Shove{"Braking", 45, false, true},
                                           Shove{"Queueing", 20, true, true}, Shove{"Queueing", 45, true, true},
                                           Shove{"Held", 20, true, true}, Shove{"Held", 45, true, true}),
                         [](const ::testing::TestParamInfo<Shove>& i) {
                             return std::string(i.param.car) + std::to_string(static_cast<int>(i.param.kmh));
                         });
