/*
 * Turns the steering wheel model after the bus's steering and moves the driver's hand targets with
 * it. Update passes the controller's values to FollowSteering, which eases steerangle, rotates the
 * wheel and has RightHand and LeftHand rebuild each live target's pose from that angle. The
 * animator calls OnAnimatorIK to collect the world poses of the live targets and elbow hints. The
 * poses stored by Start are the base of these movements, so it has to run before a target is
 * moved.
 */
#include "driver/hands.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "vehicle/BusController.h"

void hands::reflect(kb::ClassBuilder<hands>& c) {
    c.field("leftIkTarget", &hands::leftIkTarget)
        .field("leftIkTarget2", &hands::leftIkTarget2)
        .field("leftIkTarget3", &hands::leftIkTarget3)
        .field("leftIkTarget4", &hands::leftIkTarget4)
        .field("leftIkTarget5", &hands::leftIkTarget5)
        .field("rightIkTarget", &hands::rightIkTarget)
        .field("rightIkTarget2", &hands::rightIkTarget2)
        .field("rightIkTarget3", &hands::rightIkTarget3)
        .field("rightIkTarget4", &hands::rightIkTarget4)
        .field("rightIkTarget5", &hands::rightIkTarget5)
        .field("hintLeft", &hands::hintLeft)
        .field("hintRight", &hands::hintRight)
        .field("steerangle", &hands::steerangle)
        .field("rightHandAngle", &hands::rightHandAngle)
        .field("leftHandAngle", &hands::leftHandAngle)
        .field("Steeringobj", &hands::Steeringobj)
        .field("carController", &hands::carController);
}
KB_COMPONENT(hands);

namespace {

kb::Quat E(float x, float y, float z) { return kb::fromEuler({x, y, z}); }

kb::Transform* tf(const kb::Ref<kb::GameObject>& r) {
    kb::GameObject* g = r.get();
    return g ? &g->transform() : nullptr;
}

// Normalised linear interpolation along the shorter way round.
kb::Quat nlerp(const kb::Quat& a, kb::Quat b, float t) {
    // A quaternion and its negative are the same rotation, so flipping b keeps its meaning and
    // avoids the long way round.
    if (kb::dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return kb::normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t});
}

// Writes the pose between P and Q (t limited to 0..1) to the live target, in world space.
void blend(kb::Transform& live, const kb::Transform& p, const kb::Transform& q, float t) {
    t = kb::clamp01(t);
    // Everything is read before the write, because callers also pass the live target as p.
    const kb::Vec3 pp = p.position();
    const kb::Quat pr = p.rotation();
    const kb::Vec3 pos = pp + (q.position() - pp) * t;
    const kb::Quat r = nlerp(pr, q.rotation(), t);
    live.setPositionAndRotation(pos, r);
}

void setLocal(kb::Transform& t, const kb::Quat& r, const kb::Vec3& p) {
    t.setLocalRotation(r);
    t.setLocalPosition(p);
}

}  // namespace

// Stores the local poses that later frames build their offsets on. Running it again once the hands
// have moved would take a moved pose as the base. Targets 2 and 4 are only blended towards, so
// they need no stored pose.
void hands::Start() {
    anim = gameObject()->getComponent<kb::Animator>();
    if (kb::Transform* t = tf(rightIkTarget)) rightHandDefaulRot = t->localRotation(), rightHandDefaultPos = t->localPosition();
    if (kb::Transform* t = tf(leftIkTarget)) leftHandDefaulRot = t->localRotation(), leftHandDefaultPos = t->localPosition();
    if (kb::Transform* t = tf(rightIkTarget3)) rightHandDefaulRot3 = t->localRotation(), rightHandDefaultPos3 = t->localPosition();
    if (kb::Transform* t = tf(leftIkTarget3)) leftHandDefaulRot3 = t->localRotation(), leftHandDefaultPos3 = t->localPosition();
    if (kb::Transform* t = tf(rightIkTarget5)) rightHandDefaulRot5 = t->localRotation(), rightHandDefaultPos5 = t->localPosition();
    if (kb::Transform* t = tf(leftIkTarget5)) leftHandDefaulRot5 = t->localRotation(), leftHandDefaultPos5 = t->localPosition();
    if (kb::Transform* t = tf(Steeringobj)) rot = t->localRotation();
    started_ = true;
}

void hands::Update() {
    const kb::BusController* car = carController.get();
    FollowSteering(car ? car->steerInput() : 0, car ? car->frontLeftSteerAngle() : 0, kb::Time::deltaTime());
}

void hands::FollowSteering(float steerInput, float wheelAngle, float dt) {
    if (!started_) Start();
    // Without steer input the wheel heads for the centre, whatever the wheel angle is; otherwise a
    // front wheel at 30 degrees asks for 240 here.
    const float w = steerInput == 0 ? 0 : 8 * wheelAngle;
    // Covers 2 * dt of the remaining gap, a thirtieth at 60 frames a second; the clamp keeps a
    // frame longer than half a second from overshooting.
    steerangle = kb::lerpf(steerangle, w, kb::clamp01(2 * dt));
    if (kb::Transform* wheel = tf(Steeringobj)) wheel->setLocalRotation(rot * E(0, steerangle, 0));
    steerangle = kb::clamp(steerangle, -340, 340);

    // Only the last write of a frame counts, so each bool is sent once, when it changes (the
    // animator keeps a record of what it was sent).
    const float s = steerangle;
    bool rightOpen = false, leftOpen = false;
    RightHand(s, rightOpen);
    LeftHand(s, leftOpen);
    if (kb::Animator* a = anim.get()) {
        // An unset bool reads as false, so without boolsSent_ a first value of false would not be
        // sent.
        if (!boolsSent_ || a->getBool("rightOpen") != rightOpen) a->setBool("rightOpen", rightOpen);
        if (!boolsSent_ || a->getBool("leftOpen") != leftOpen) a->setBool("leftOpen", leftOpen);
        boolsSent_ = true;
    }
}

// Starts from the default pose each frame, so offsets don't add up, and lets later branches
// override earlier ones; their order matters. If a target is missing, nothing moves and open keeps
// the caller's value.
void hands::RightHand(float s, bool& open) {
    kb::Transform* live = tf(rightIkTarget);
    kb::Transform* g2 = tf(rightIkTarget2);
    kb::Transform* g3 = tf(rightIkTarget3);
    kb::Transform* g4 = tf(rightIkTarget4);
    kb::Transform* g5 = tf(rightIkTarget5);
    if (!live || !g2 || !g3 || !g4 || !g5) return;

    // The hand rides the wheel from -40 to -100 and, after changing grip, from -280 to -340. At s
    // = -70 the angle is 30, which shifts the hand by 0.039 along x.
    const float c = s < -190 ? -280.0f : -40.0f;
    rightHandAngle = kb::clamp(c - s, 0, 60);
    setLocal(*live, rightHandDefaulRot * E(-rightHandAngle, 0, rightHandAngle / 2),
             rightHandDefaultPos - kb::Vec3{0.0013f * rightHandAngle, 0, 0});
    if (s > 60) {
        // The blend runs from 0 at 60 to 1 at 90, where the next one starts from the same target
        // 2.
        blend(*live, *live, *g2, s / 30 - 2);
        open = true;
    } else {
        open = false;
    }
    if (s > 90) blend(*live, *g2, *g3, s / 30 - 3);
    if (s > 110) {
        open = false;
        // Local values are copied, so both targets need the same parent to line up with the blend
        // above. The tilt and the 0.078 equal what the s > 200 branch gives at its start, where
        // its angle is -60, so the hand doesn't jump there.
        setLocal(*live, g3->localRotation() * E(-60, 0, 30), g3->localPosition() + kb::Vec3{0, 0, 0.078f});
    }
    if (s < -110) {
        open = true;
        // Reaches 1 at -150 and is limited there, so the next blend sets out from target 4.
        blend(*live, *live, *g4, s / -50 - 2);
    }
    if (s < -150) blend(*live, *live, *g5, s / -50 - 3);
    if (s < -190) {
        open = false;
        // Moves target 5 itself, after the blend above has read it, so the live target follows on
        // the next frame.
        setLocal(*g5, rightHandDefaulRot5 * E(-rightHandAngle, 0, rightHandAngle / 2),
                 rightHandDefaultPos5 - kb::Vec3{0, 0, 0.0016f * rightHandAngle});
    }
    if (s > 200) {
        rightHandAngle = kb::clamp(s - 260, -60, 0);
        setLocal(*live, rightHandDefaulRot3 * E(rightHandAngle, 0, -rightHandAngle / 2),
                 rightHandDefaultPos3 - kb::Vec3{0, 0, 0.0013f * rightHandAngle});
    }
}

// Mirrors RightHand with the signs of s, the x shift and the roll reversed; a threshold or factor
// changed in one needs its counterpart in the other.
void hands::LeftHand(float s, bool& open) {
    kb::Transform* live = tf(leftIkTarget);
    kb::Transform* g2 = tf(leftIkTarget2);
    kb::Transform* g3 = tf(leftIkTarget3);
    kb::Transform* g4 = tf(leftIkTarget4);
    kb::Transform* g5 = tf(leftIkTarget5);
    if (!live || !g2 || !g3 || !g4 || !g5) return;

    const float c = s > 190 ? -280.0f : -40.0f;
    leftHandAngle = kb::clamp(s + c, 0, 60);
    setLocal(*live, leftHandDefaulRot * E(-leftHandAngle, 0, -leftHandAngle / 2),
             leftHandDefaultPos + kb::Vec3{0.0013f * leftHandAngle, 0, 0});
    if (s < -60) {
        blend(*live, *live, *g2, s / -30 - 2);
        open = true;
    } else {
        open = false;
    }
    if (s < -90) blend(*live, *g2, *g3, s / -30 - 3);
    if (s < -110) {
        open = false;
        setLocal(*live, g3->localRotation() * E(-60, 0, -30), g3->localPosition() + kb::Vec3{0, 0, 0.078f});
    }
    if (s > 110) {
        open = true;
        blend(*live, *live, *g4, s / 50 - 2);
    }
    if (s > 150) blend(*live, *live, *g5, s / 50 - 3);
    if (s > 190) {
        open = false;
        setLocal(*g5, leftHandDefaulRot5 * E(-leftHandAngle, 0, -leftHandAngle / 2),
                 leftHandDefaultPos5 - kb::Vec3{0, 0, 0.0016f * leftHandAngle});
    }
    if (s < -200) {
        leftHandAngle = kb::clamp(s + 260, 0, 60);
        setLocal(*live, leftHandDefaulRot3 * E(-leftHandAngle, 0, -leftHandAngle / 2),
                 leftHandDefaultPos3 + kb::Vec3{0, 0, 0.0013f * leftHandAngle});
    }
}

// The animator poses the arms after this returns. Each side is set separately, and a missing
// target or hint leaves that goal as it was.
void hands::OnAnimatorIK(int) {
    kb::Animator* a = anim.get();
    if (!a) return;
    if (kb::Transform* t = tf(hintLeft)) {
        a->setIKHintPositionWeight(kb::AvatarIKHint::LeftElbow, ikWeightLeft1);
        a->setIKHintPosition(kb::AvatarIKHint::LeftElbow, t->position());
    }
    if (kb::Transform* t = tf(hintRight)) {
        a->setIKHintPositionWeight(kb::AvatarIKHint::RightElbow, ikWeightRight1);
        a->setIKHintPosition(kb::AvatarIKHint::RightElbow, t->position());
    }
    if (kb::Transform* t = tf(leftIkTarget)) {
        a->setIKPositionWeight(kb::AvatarIKGoal::LeftHand, ikWeightLeft1);
        a->setIKPosition(kb::AvatarIKGoal::LeftHand, t->position());
        a->setIKRotationWeight(kb::AvatarIKGoal::LeftHand, ikWeightLeft1);
        a->setIKRotation(kb::AvatarIKGoal::LeftHand, t->rotation());
    }
    if (kb::Transform* t = tf(rightIkTarget)) {
        a->setIKPositionWeight(kb::AvatarIKGoal::RightHand, ikWeightRight1);
        a->setIKPosition(kb::AvatarIKGoal::RightHand, t->position());
        a->setIKRotationWeight(kb::AvatarIKGoal::RightHand, ikWeightRight1);
        a->setIKRotation(kb::AvatarIKGoal::RightHand, t->rotation());
    }
}
