// The stress switch (`play --traffic N`): N AI cars spread along the level's routes, every
// template used, and the traffic keeps flowing: no car stands still for long while nothing holds
// it (no red light or held car ahead, nothing close ahead, its wheels driving), and the cars of
// every file stop at the route's red lights.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "level/Autopilot.h"
#include "level/UIcontrol.h"
#include "tests/support/InProcessGame.h"
#include "traffic/CreateAIplayers.h"
#include "traffic/MovingAICar.h"

namespace {

class TrafficStress : public kbtest::InProcessGame {
protected:
    TrafficStress() : InProcessGame(KB_TESTS_DIR, "kb_traffic_stress") {}
    void TearDown() override {
        CreateAIplayers::TrafficOverride = -1;
        Autopilot::Engaged = false;
        InProcessGame::TearDown();
    }
    static void start(int cars, int level = 1) {
        CreateAIplayers::TrafficOverride = cars;
        UIcontrol::Selectedlevelnumber = level;
        UIcontrol::Selectedbus = 1;
        Autopilot::Engaged = true;
        ASSERT_TRUE(kb::Engine::get().loadScene("LEVEL1_R"));
        kb::Engine::get().frame(1 / 60.0f);
    }
};

TEST_F(TrafficStress, CarsAreSpreadAlongTheRouteEveryTemplateUsed) {
    start(40);
    CreateAIplayers* spawner = CreateAIplayers::Obj.get();
    ASSERT_TRUE(spawner);
    ASSERT_EQ(spawner->Allmovingvehilces.size(), 40u);
    std::set<std::string> templates;
    std::vector<kb::Vec3> at;
    for (auto& d : spawner->Allmovingvehilces) {
        ASSERT_TRUE(d.get());
        templates.insert(d->gameObject()->parent()->name);
        at.push_back(d->transform().position());
        EXPECT_TRUE(d->waypointContainer.get());
    }
    EXPECT_EQ(templates.size(), static_cast<size_t>(CreateAIplayers::kTemplateCount));
    float closest = 1e9f;
    for (size_t i = 0; i < at.size(); ++i)
        for (size_t j = i + 1; j < at.size(); ++j) closest = std::min(closest, kb::distance(at[i], at[j]));
    EXPECT_GT(closest, CreateAIplayers::kMinSpacing - 0.5f) << "forty cars fit the loop in one file";
}

// As many cars as the first level's loop carries while they keep flowing (they queue at its light
// and behind each other, in lanes beside the route): every car gets somewhere, and none stands
// still for long while nothing holds it.
TEST_F(TrafficStress, EveryCarGetsSomewhereAndNoneStandsStillWhileNothingHoldsIt) {
    constexpr int kCars = 120;
    constexpr float kFrame = 1 / 60.0f, kRun = 90, kPatience = 6;
    start(kCars);
    auto& cars = CreateAIplayers::Obj->Allmovingvehilces;
    ASSERT_EQ(cars.size(), static_cast<size_t>(kCars));
    std::vector<float> idle(cars.size(), 0), travelled(cars.size(), 0);
    std::vector<kb::Vec3> last(cars.size());
    for (size_t k = 0; k < cars.size(); ++k) last[k] = cars[k]->transform().position();
    std::vector<int> stuck;
    for (int f = 0; f < static_cast<int>(kRun * 60); ++f) {
        kb::Engine::get().frame(kFrame);
        for (size_t k = 0; k < cars.size(); ++k) {
            MovingAICar* c = cars[k].get();
            if (!c) continue;
            const kb::Vec3 p = c->transform().position();
            travelled[k] += kb::distance(p, last[k]);
            last[k] = p;
            kb::WheelCollider* w = c->RearLeftWheel.get();
            kb::Rigidbody* rb = c->gameObject()->getComponent<kb::Rigidbody>();
            const bool free = c->Ismoving && !c->IsRedSignal && !c->Isslowdown && w && w->enabled();
            const bool still = rb && kb::length(rb->velocity()) < 0.3f;
            idle[k] = free && still && f > 5 * 60 ? idle[k] + kFrame : 0;
            if (idle[k] > kPatience && std::find(stuck.begin(), stuck.end(), static_cast<int>(k)) == stuck.end())
                stuck.push_back(static_cast<int>(k));
        }
    }
    std::string which;
    for (int k : stuck) {
        const kb::Vec3 p = cars[static_cast<size_t>(k)]->transform().position();
        char buf[64];
        std::snprintf(buf, sizeof buf, " #%d(%.0f,%.0f)", k, p.x, p.z);
        which += buf;
    }
    EXPECT_TRUE(stuck.empty()) << stuck.size() << " cars stood still with nothing holding them:" << which;
    const float least = *std::min_element(travelled.begin(), travelled.end());
    EXPECT_GT(least, 40) << "a car hardly moved in " << kRun << " s";
}

struct HeavyTraffic {
    int level;
    float seconds;       // how long the run lasts
    bool throughLights;  // the level's AI loop goes through lights (the first level's does not)
};

class ThreeHundredCars : public TrafficStress, public ::testing::WithParamInterface<HeavyTraffic> {};

// Three hundred cars on a downtown loop through three of the level's lights (three files side by
// side), the autopilot driving the bus as `play --traffic 300 --autopilot` does: cars of every
// file stop at the red lights, and no car goes a minute without getting anywhere while no red
// light holds it (directly or through the queue it stands in). Sampled every tenth frame.
TEST_P(ThreeHundredCars, StopAtTheRedLightsAndNoneIsStuckWhileItsLightIsGreen) {
    const HeavyTraffic run = GetParam();
#if defined(__SANITIZE_ADDRESS__)
    // Two minutes of 300 cars cost minutes under the sanitizers; the level-4 run takes the same
    // code paths there.
    if (!run.throughLights) GTEST_SKIP() << "the light-free loop runs in the normal build";
#endif
    constexpr int kCars = 300, kSample = 10;
    constexpr float kFrame = 1 / 60.0f, kStuck = 60, kProgress = 2;
    const float kRun = run.seconds;
    start(kCars, run.level);
    auto& cars = CreateAIplayers::Obj->Allmovingvehilces;
    ASSERT_EQ(cars.size(), static_cast<size_t>(kCars));
    std::set<const kb::GameObject*> files, filesHeld;
    for (auto& c : cars) files.insert(c->waypointContainer.get());
    if (run.throughLights) {
        ASSERT_EQ(files.size(), static_cast<size_t>(CreateAIplayers::kZoneFiles)) << "the loop takes three files";
    }
    std::vector<kb::Vec3> anchor(cars.size());
    std::vector<float> waiting(cars.size(), 0);
    int everHeld = 0;
    std::vector<bool> wasHeld(cars.size(), false);
    float worst = 0;
    size_t worstCar = 0;
    for (int f = 0; f < static_cast<int>(kRun * 60); ++f) {
        kb::Engine::get().frame(kFrame);
        if (f % kSample != 0) continue;
        for (size_t k = 0; k < cars.size(); ++k) {
            MovingAICar* c = cars[k].get();
            ASSERT_TRUE(c);
            const kb::Vec3 p = c->transform().position();
            if (c->IsRedSignal || kb::distance(p, anchor[k]) > kProgress) {
                anchor[k] = p;
                waiting[k] = 0;
            } else {
                waiting[k] += kSample * kFrame;
            }
            if (waiting[k] > worst) {
                worst = waiting[k];
                worstCar = k;
            }
            if (c->IsRedSignal && !wasHeld[k]) {
                wasHeld[k] = true;
                ++everHeld;
                filesHeld.insert(c->waypointContainer.get());
            }
        }
    }
    const kb::Vec3 at = cars[worstCar]->transform().position();
    EXPECT_LT(worst, kStuck) << "car " << worstCar << " stood " << worst << " s at " << at.x << ", " << at.z
                             << " with no red light holding it";
    if (!run.throughLights) return;
    EXPECT_EQ(filesHeld.size(), files.size()) << "a file of cars never stopped at a red light";
    EXPECT_GT(everHeld, kCars / 4) << "cars held at a red light, or queued behind one";
}

// Level 4's downtown loop runs through three lights; the first level's loop has none, so its cars
// run four files and only each other and the bus hold them, for as long as the autopilot takes
// to finish it (113 s).
INSTANTIATE_TEST_SUITE_P(Levels, ThreeHundredCars,
                         ::testing::Values(HeavyTraffic{4, 80, true}, HeavyTraffic{1, 115, false}),
                         [](const ::testing::TestParamInfo<HeavyTraffic>& i) {
                             return "Level" + std::to_string(i.param.level);
                         });

}  // namespace
