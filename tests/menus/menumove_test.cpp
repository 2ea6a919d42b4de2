// The spinning backdrop body: it waits a frame, then spins about its own x axis up to the
// 50 rad/s cap, and it leaves the run-wide screen and layer settings the menu scene owes.
#include <gtest/gtest.h>

#include "engine/view/Screen.h"
#include "menus/Menumove.h"
#include "tests/engine/physics/physics_test_support.h"

namespace {

using kbtest::PhysicsTest;

class MenumoveTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        kb::Screen::setSleepTimeout(kb::SleepTimeout::SystemSetting);
    }
    void TearDown() override {
        kb::Screen::setSleepTimeout(kb::SleepTimeout::SystemSetting);
        PhysicsTest::TearDown();
    }
};

TEST_F(MenumoveTest, SpinsAboutItsOwnXAxisUpToTheCapAndSetsTheRunWideSwitches) {
    // Tilted about y, so "its own x axis" and the world x axis differ.
    kb::GameObject* g = kb::GameObject::create("Tyre");
    g->layer = 8;
    g->transform().setEulerAngles({0, 90, 0});
    auto* rb = g->addComponent<kb::Rigidbody>();
    rb->mass = 20;
    rb->setUseGravity(false);
    g->addComponent<Menumove>();
    ASSERT_TRUE(kb::Physics::layersCollide(0, 8));

    steps(1);
    EXPECT_EQ(kb::Screen::sleepTimeout(), kb::SleepTimeout::NeverSleep);
    EXPECT_FLOAT_EQ(rb->maxAngularVelocity, 50);
    EXPECT_FALSE(kb::Physics::layersCollide(0, 8));
    EXPECT_TRUE(kb::Physics::layersCollide(8, 8));
    // The spin starts on a later frame, not on the first one.
    EXPECT_LT(kb::length(rb->angularVelocity()), 1e-4f);

    steps(200);
    const kb::Vec3 w = rb->angularVelocity();
    const kb::Vec3 axis = g->transform().right();
    EXPECT_NEAR(kb::length(w), 50, 0.05f);
    EXPECT_NEAR(kb::dot(kb::normalize(w), axis), 1, 1e-3f);
    EXPECT_NEAR(kb::length(rb->velocity()), 0, 1e-4f);
}

}  // namespace
