// A bus running into a car moves it by their masses: the car takes the speed the bus loses,
// in the ratio of the bus's mass to the car's.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "traffic/MovingAICar.h"
#include "vehicle/BusController.h"
#include "tests/vehicle/ContentWorldTest.h"

using namespace kb;

namespace {

class BusCollisionTest : public ContentWorldTest {
protected:
    static void step(float seconds) {
        for (int k = 0; k < static_cast<int>(seconds * 50 + 0.5f); ++k) Engine::get().frame(0.02f);
    }
};

}  // namespace

TEST_F(BusCollisionTest, BusAndCarShareTheBlowByTheirMasses) {
    ASSERT_TRUE(Engine::get().loadSceneFile(std::string(KB_CONTENT_DIR) + "/scenes/fixtures/bus_road.json"));
    if (GameObject* fixture = GameObject::find("Bus")) fixture->setActive(false);
    GameObject* bus = Engine::get().instantiate("TRUCK_1");
    GameObject* car = Engine::get().instantiate("Prefabs/AI_Moving_Vehicle1");
    ASSERT_NE(bus, nullptr);
    ASSERT_NE(car, nullptr);
    auto* busBody = bus->getComponent<Rigidbody>();
    Rigidbody* carBody = nullptr;
    for (GameObject* g : Engine::get().objects())
        if (g && g->activeInHierarchy() && g->transform().isChildOf(&car->transform()) && g->getComponent<Rigidbody>())
            carBody = g->getComponent<Rigidbody>();
    ASSERT_NE(carBody, nullptr);
    // The car stands: its driver off, its wheels free.
    for (GameObject* g : Engine::get().objects())
        if (g && g->transform().isChildOf(&car->transform()))
            g->forEachComponent([](Component& c) {
                if (auto* ai = dynamic_cast<MovingAICar*>(&c)) ai->setEnabled(false);
                if (auto* w = dynamic_cast<WheelCollider*>(&c)) w->motorTorque = w->brakeTorque = 0;
            });
    busBody->teleport(Vec3{0, 0, -450}, Quat{});
    carBody->teleport(Vec3{0, 0, -400}, Quat{});
    auto* drive = bus->getComponent<BusController>();
    drive->playerControlled = false;
    step(0.5f);
    busBody->setVelocity(Vec3{0, 0, 65 / 3.6f});
    float before = 0;
    for (int k = 0; k < 200 && carBody->velocity().z < 1; ++k) {
        before = drive->speedKmh();
        step(0.02f);
    }
    step(0.2f);
    const float busAfter = drive->speedKmh(), carAfter = carBody->velocity().z * 3.6f;
    // Momentum shared: the bus keeps its mass's share, the car takes the rest and runs on at
    // nearly the bus's speed (the contact is soft, and both roll on).
    const float common = before * busBody->mass / (busBody->mass + carBody->mass);
    EXPECT_GT(before, 40);
    EXPECT_NEAR(carAfter, common, 0.2f * common);
    EXPECT_NEAR(busAfter, common, 0.2f * common);
    EXPECT_NEAR((before - busAfter) * busBody->mass, carAfter * carBody->mass, 0.3f * carAfter * carBody->mass);
}
