// The driver's hand targets for a table of settled steering-wheel angles, the wheel model's lag
// and limit, and the inverse-kinematics goals.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "driver/hands.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace {

using kb::Quat;
using kb::Vec3;

Quat E(float x, float y, float z) { return kb::fromEuler({x, y, z}); }

void expectNear(const Vec3& a, const Vec3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}
void expectNear(const Quat& a, const Quat& b, const char* what) {
    EXPECT_NEAR(std::fabs(kb::dot(a, b)), 1, 1e-5) << what;
}

class HandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        kb::Engine::get().reset();
        kb::Time::setTimeScale(1);
        rig = kb::GameObject::create("Rig");
        rig->transform().setPosition({-0.6f, 2.2f, 4.2f});
        rig->transform().setRotation(E(20, 10, 0));
        wheel = child("Steering", {}, 0);
        driver = kb::GameObject::create("Driver");
        anim = driver->addComponent<kb::Animator>();
        anim->parameters = {"leftOpen", "rightOpen"};
        h = driver->addComponent<hands>();
        const char* suffix[] = {"", "2", "3", "4", "5"};
        for (int k = 0; k < 5; ++k) {
            float a = static_cast<float>(k);
            L[k] = child(std::string("L") + suffix[k], {-0.2f + 0.1f * a, 0.05f + 0.04f * a, 0.01f * a}, 10 + 25 * a);
            R[k] = child(std::string("R") + suffix[k], {0.2f - 0.1f * a, 0.05f - 0.06f * a, 0.02f * a}, -10 - 25 * a);
        }
        h->leftIkTarget = L[0], h->leftIkTarget2 = L[1], h->leftIkTarget3 = L[2], h->leftIkTarget4 = L[3],
        h->leftIkTarget5 = L[4];
        h->rightIkTarget = R[0], h->rightIkTarget2 = R[1], h->rightIkTarget3 = R[2], h->rightIkTarget4 = R[3],
        h->rightIkTarget5 = R[4];
        h->hintLeft = child("HintL", {-0.4f, -0.3f, -0.3f}, 0);
        h->hintRight = child("HintR", {0.4f, -0.3f, -0.3f}, 0);
        h->Steeringobj = wheel;
        kb::Engine::get().frame(0);  // runs Start: the first-frame poses
    }
    void TearDown() override { kb::Engine::get().reset(); }

    kb::GameObject* child(std::string name, Vec3 pos, float roll) {
        kb::GameObject* g = kb::GameObject::create(std::move(name));
        g->transform().setParent(&rig->transform(), false);
        g->transform().setLocalPosition(pos);
        g->transform().setLocalRotation(E(0, 0, roll));
        return g;
    }
    // The wheel settles at once on 8 x the angle (a frame of half a second or more).
    void settle(float wheelAngle) { h->FollowSteering(1, wheelAngle, 1); }
    float steer() const { return static_cast<float>(h->classInfo()->findField("steerangle")->get(h).f); }

    kb::GameObject* rig = nullptr;
    kb::GameObject* wheel = nullptr;
    kb::GameObject* driver = nullptr;
    kb::Animator* anim = nullptr;
    hands* h = nullptr;
    kb::GameObject* L[5]{};
    kb::GameObject* R[5]{};
};

struct Pose {
    Vec3 local;
    Quat rot;
};

TEST_F(HandsTest, GripsForSettledWheelAngles) {
    // The first-frame poses, and what the steps make of them, worked out from the fixture.
    const Pose r0{R[0]->transform().localPosition(), R[0]->transform().localRotation()};
    const Pose l0{L[0]->transform().localPosition(), L[0]->transform().localRotation()};
    auto world = [&](Vec3 local) { return rig->transform().transformPoint(local); };
    auto wpos = [](kb::GameObject* g) { return g->transform().position(); };
    auto mix = [](Vec3 a, Vec3 b, float t) { return a + (b - a) * t; };

    struct Case {
        float s;
        bool rightOpen, leftOpen;
        std::function<Vec3()> right, left;
    };
    const Case cases[] = {
        // No grip changes inside -60..60: only the twist, zero for the right hand above -40.
        {0, false, false, [&] { return world(r0.local); }, [&] { return world(l0.local); }},
        {50, false, false, [&] { return world(r0.local); },
         [&] { return world(l0.local + Vec3{0.013f, 0, 0}); }},
        {-50, false, false, [&] { return world(r0.local - Vec3{0.013f, 0, 0}); }, [&] { return world(l0.local); }},
        // Half way to grip 2, hand open.
        {75, true, false, [&] { return mix(world(r0.local), wpos(R[1]), 0.5f); },
         [&] { return world(l0.local + Vec3{0.0013f * 35, 0, 0}); }},
        {-75, false, true, [&] { return world(r0.local - Vec3{0.0013f * 35, 0, 0}); },
         [&] { return mix(world(l0.local), wpos(L[1]), 0.5f); }},
        // A third of the way on from grip 2 to grip 3.
        {100, true, false, [&] { return mix(wpos(R[1]), wpos(R[2]), 1.0f / 3); },
         [&] { return world(l0.local + Vec3{0.0013f * 60, 0, 0}); }},
        // Right hand on grip 3, pushed forward; left hand open, on its way to grip 4.
        {130, false, true, [&] { return world(R[2]->transform().localPosition() + Vec3{0, 0, 0.078f}); },
         [&] { return mix(world(l0.local + Vec3{0.078f, 0, 0}), wpos(L[3]), 0.6f); }},
        {170, false, true, [&] { return world(R[2]->transform().localPosition() + Vec3{0, 0, 0.078f}); },
         [&] { return mix(wpos(L[3]), wpos(L[4]), 0.4f); }},
        {-170, true, false, [&] { return mix(wpos(R[3]), wpos(R[4]), 0.4f); },
         [&] { return world(L[2]->transform().localPosition() + Vec3{0, 0, 0.078f}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        SetUp();
        settle(c.s / 8);
        EXPECT_FLOAT_EQ(steer(), c.s);
        // Work the expectations out after the frame: grips 2..4 are never moved.
        expectNear(R[0]->transform().position(), c.right(), "right hand");
        expectNear(L[0]->transform().position(), c.left(), "left hand");
        EXPECT_EQ(anim->getBool("rightOpen"), c.rightOpen);
        EXPECT_EQ(anim->getBool("leftOpen"), c.leftOpen);
        TearDown();
    }
}

TEST_F(HandsTest, FullLockPutsEachHandExactlyOnItsFarGrip) {
    const Vec3 r3 = R[2]->transform().position();
    const Quat r3rot = R[2]->transform().rotation();
    const Pose l5{L[4]->transform().localPosition(), L[4]->transform().localRotation()};
    settle(40);  // w = 320
    EXPECT_FLOAT_EQ(steer(), 320);
    expectNear(R[0]->transform().position(), r3, "right hand on grip 3");
    expectNear(R[0]->transform().rotation(), r3rot, "right hand turned as grip 3");
    EXPECT_FALSE(anim->getBool("rightOpen"));
    // The left hand took grip 5 as it stood; grip 5 itself is then re-posed for the next frame
    // with the 40-degree twist.
    expectNear(L[0]->transform().localPosition(), l5.local, "left hand on grip 5");
    expectNear(L[4]->transform().localPosition(), l5.local - Vec3{0, 0, 0.0016f * 40}, "grip 5 re-posed");
    expectNear(L[4]->transform().localRotation(), l5.rot * E(-40, 0, -20), "grip 5 turned");
    EXPECT_FALSE(anim->getBool("leftOpen"));
}

TEST_F(HandsTest, TheWheelLagsBehindAndStaysWithinItsLimit) {
    h->FollowSteering(1, 12.5f, 0.1f);  // w = 100: a fifth of the way in a tenth of a second
    EXPECT_FLOAT_EQ(steer(), 20);
    h->FollowSteering(1, 12.5f, 0.1f);
    EXPECT_FLOAT_EQ(steer(), 36);
    h->FollowSteering(0, 12.5f, 0.1f);  // no steer input: back toward the centre
    EXPECT_FLOAT_EQ(steer(), 28.8f);

    h->FollowSteering(1, -50, 1);  // w = -400: the model turns that far, the angle stops at -340
    EXPECT_FLOAT_EQ(steer(), -340);
    expectNear(wheel->transform().localRotation(), E(0, -400, 0), "wheel model");
    h->FollowSteering(1, -50, 1);
    EXPECT_FLOAT_EQ(steer(), -340);
}

TEST_F(HandsTest, TheIkPassPullsHandsAndElbowsOntoTheTargets) {
    settle(10);
    kb::Engine::get().frame(1.0f / 60);  // Update then the animator's pass (no car: steering 0)
    using G = kb::AvatarIKGoal;
    using H = kb::AvatarIKHint;
    expectNear(anim->getIKPosition(G::LeftHand), L[0]->transform().position(), "left hand goal");
    expectNear(anim->getIKPosition(G::RightHand), R[0]->transform().position(), "right hand goal");
    expectNear(anim->getIKRotation(G::RightHand), R[0]->transform().rotation(), "right hand rotation");
    expectNear(anim->getIKHintPosition(H::LeftElbow), kb::GameObject::find("HintL")->transform().position(), "elbow");
    for (G g : {G::LeftHand, G::RightHand}) {
        EXPECT_EQ(anim->getIKPositionWeight(g), 1);
        EXPECT_EQ(anim->getIKRotationWeight(g), 1);
    }
    EXPECT_EQ(anim->getIKHintPositionWeight(H::RightElbow), 1);
    EXPECT_EQ(anim->getIKPositionWeight(G::LeftFoot), 0);
}

}  // namespace
