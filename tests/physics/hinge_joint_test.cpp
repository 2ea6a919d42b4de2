// Two bodies tied by a hinge: they turn about its axis only, within the limit, pass through each
// other at the joint, come along when either is teleported, and let go while one is away.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/HingeJoint.h"
#include "tests/physics/physics_test_support.h"

using namespace kb;

namespace {

class HingeJointTest : public kbtest::PhysicsTest {
protected:
    static Rigidbody* boxBody(const char* name, Vec3 pos, Vec3 size) {
        GameObject* g = GameObject::create(name);
        g->transform().setPosition(pos);
        auto* rb = g->addComponent<Rigidbody>();
        rb->mass = 100;
        rb->setUseGravity(false);
        auto* box = g->addComponent<BoxCollider>();
        box->size = size;
        box->setEnabled(false);
        box->setEnabled(true);
        g->addComponent<kbtest::ContactProbe>();
        return rb;
    }
    // A front and a rear box, overlapping by half a metre at the joint between them.
    void SetUp() override {
        PhysicsTest::SetUp();
        front = boxBody("front", {0, 0, 0}, {2, 2, 4});
        rear = boxBody("rear", {0, 0, -3.5f}, {2, 2, 3.5f});
        joint = rear->gameObject()->addComponent<HingeJoint>();
        joint->connectedBody = front;
        joint->anchor = {0, 0, 1.5f};
        joint->limit = 30;
    }
    Vec3 anchorOnRear() const { return rear->gameObject()->transform().transformPoint(joint->anchor); }
    Vec3 anchorOnFront() const { return front->gameObject()->transform().transformPoint({0, 0, -2}); }
    Rigidbody* front = nullptr;
    Rigidbody* rear = nullptr;
    HingeJoint* joint = nullptr;
};

}  // namespace

TEST_F(HingeJointTest, TurnsAboutItsAxisOnlyWithinTheLimitAndTheHalvesPassThroughEachOther) {
    front->setKinematic(true);
    steps(2);
    EXPECT_TRUE(joint->holding);
    EXPECT_EQ(PhysicsWorld::get().holdingJointCount(), 1);
    EXPECT_TRUE(kbtest::physicsEvents().empty());  // overlapping at the joint, yet no contact
    // Twisted hard about every axis: only the turn about the vertical gets through, up to the limit.
    rear->constantRelativeTorque = {4000, 20000, 4000};
    steps(150);
    EXPECT_NEAR(std::fabs(joint->bend), 30, 2.5);
    const float first = joint->bend;
    const Vec3 up = rear->gameObject()->transform().up();
    EXPECT_GT(up.y, 0.995f);
    EXPECT_LT(distance(anchorOnRear(), anchorOnFront()), 0.05f);
    EXPECT_TRUE(kbtest::physicsEvents().empty());
    // Turned the other way it bends the other way.
    rear->constantRelativeTorque = {0, -20000, 0};
    steps(150);
    EXPECT_NEAR(joint->bend, -std::copysign(30.0f, first), 2.5);
}

TEST_F(HingeJointTest, TeleportBringsTheJoinedBodyAlongAtRestAndBent) {
    steps(2);
    rear->constantRelativeTorque = {0, 8000, 0};
    steps(20);
    rear->constantRelativeTorque = {};
    front->setVelocity({0, 0, 5});
    steps(5);
    const float bend = joint->bend;
    ASSERT_GT(std::fabs(bend), 3);
    const Vec3 relBefore = front->gameObject()->transform().inverseTransformPoint(rear->gameObject()->transform().position());
    front->teleport({100, 0, 50}, fromEuler({0, 90, 0}));
    const Vec3 relAfter = front->gameObject()->transform().inverseTransformPoint(rear->gameObject()->transform().position());
    EXPECT_LT(distance(relBefore, relAfter), 1e-3f);
    EXPECT_LT(length(rear->velocity()), 1e-6f);
    EXPECT_LT(length(rear->angularVelocity()), 1e-6f);
    steps(3);
    EXPECT_NEAR(joint->bend, bend, 0.5);
    EXPECT_LT(distance(anchorOnRear(), anchorOnFront()), 0.05f);
    EXPECT_LT(distance(front->gameObject()->transform().position(), Vec3{100, 0, 50}), 0.2f);
}

TEST_F(HingeJointTest, LetsGoWhileABodyIsAwayAndTakesHoldAgainAsTheyStand) {
    steps(2);
    ASSERT_TRUE(joint->holding);
    rear->setEnabled(false);
    steps(1);
    EXPECT_FALSE(joint->holding);
    EXPECT_EQ(PhysicsWorld::get().holdingJointCount(), 0);
    rear->gameObject()->transform().setPosition({0, 0, -3.5f});
    rear->gameObject()->transform().setEulerAngles({0, 20, 0});
    rear->setEnabled(true);
    steps(2);
    EXPECT_TRUE(joint->holding);
    EXPECT_NEAR(joint->bend, 0, 0.1);  // the joint's zero is where it took hold
    // The joint's world goes with its last piece.
    GameObject::destroyImmediate(front->gameObject());
    GameObject::destroyImmediate(rear->gameObject());
    EXPECT_EQ(PhysicsWorld::existing(), nullptr);
}
