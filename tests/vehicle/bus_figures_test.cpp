// Every garage bus, on a flat road, drives to the figures the garage shows for it (its 0-50 km/h
// time and its stopping distance from 50 km/h), through the gearbox and the brakes.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "vehicle/BusController.h"
#include "tests/vehicle/ContentWorldTest.h"

using namespace kb;

namespace {

struct GarageFigures {
    std::vector<float> zeroTo50, stopFrom50;
};

GarageFigures garageFigures() {
    std::ifstream f(std::string(KB_CONTENT_DIR) + "/scenes/Menupage.json");
    const nlohmann::json menu = nlohmann::json::parse(f);
    GarageFigures g;
    for (const auto& o : menu["objects"])
        for (const auto& c : o.value("components", nlohmann::json::array()))
            if (c["type"] == "Busstats") {
                g.zeroTo50 = c["Zeroto50s"].get<std::vector<float>>();
                g.stopFrom50 = c["Stopdistances"].get<std::vector<float>>();
            }
    return g;
}

class BusFiguresTest : public ContentWorldTest {
protected:
    // Bus n of the garage on the fixture road, standing, driven by the test (not the player).
    static BusController* busOnRoad(int n) {
        clean();
        EXPECT_TRUE(Engine::get().loadSceneFile(std::string(KB_CONTENT_DIR) + "/scenes/fixtures/bus_road.json"));
        if (GameObject* fixture = GameObject::find("Bus")) fixture->setActive(false);
        GameObject* bus = Engine::get().instantiate("TRUCK_" + std::to_string(n));
        if (!bus) return nullptr;
        // At the road's far end, facing its length.
        if (auto* body = bus->getComponent<Rigidbody>()) body->teleport(Vec3{0, 0, -450}, Quat{});
        auto* drive = bus->getComponent<BusController>();
        drive->playerControlled = false;
        step(1.0f);
        return drive;
    }
    static void step(float seconds) {
        for (int k = 0; k < static_cast<int>(seconds * 50 + 0.5f); ++k) Engine::get().frame(0.02f);
    }
};

}  // namespace

TEST_F(BusFiguresTest, EveryBusDrivesToItsGarageFigures) {
    const GarageFigures garage = garageFigures();
    ASSERT_FALSE(garage.zeroTo50.empty());
    for (size_t k = 0; k < garage.zeroTo50.size(); ++k) {
        const int n = static_cast<int>(k) + 1;
        SCOPED_TRACE("bus " + std::to_string(n));
        BusController* bus = busOnRoad(n);
        ASSERT_NE(bus, nullptr);
        // 0-50: full throttle from a stand, through the gears.
        float t = 0;
        bus->setInputs(1, 0, 0, false);
        while (bus->speedKmh() < 50 && t < 30) {
            step(0.02f);
            t += 0.02f;
        }
        EXPECT_GE(bus->gear, 3);
        // Stop from 50: full brake from the moment it is at 50.
        const Vec3 from = bus->transform().position();
        bus->setInputs(0, 1, 0, false);
        float s = 0;
        while (bus->speedKmh() > 0.3f && s < 20) {
            step(0.02f);
            s += 0.02f;
        }
        const float metres = distance(bus->transform().position(), from);
        EXPECT_NEAR(t, garage.zeroTo50[k], garage.zeroTo50[k] * 0.06f);
        EXPECT_NEAR(metres, garage.stopFrom50[k], garage.stopFrom50[k] * 0.08f);
    }
}
