// The bus driver's hands on the steering wheel. Every frame the wheel model turns after the
// bus's steering (with a half-second lag) and two live hand targets move through preset grip
// poses as the wheel turns; in the animator's inverse-kinematics pass the hands (and elbows,
// toward two hint points) are pulled onto those targets. "leftOpen" / "rightOpen" open a hand
// while it changes grip.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

namespace kb {
class Animator;
class BusController;
}  // namespace kb

class hands : public kb::Component {
public:
    kb::Ref<kb::GameObject> leftIkTarget;
    kb::Ref<kb::GameObject> leftIkTarget2;
    kb::Ref<kb::GameObject> leftIkTarget3;
    kb::Ref<kb::GameObject> leftIkTarget4;
    kb::Ref<kb::GameObject> leftIkTarget5;
    kb::Ref<kb::GameObject> rightIkTarget;
    kb::Ref<kb::GameObject> rightIkTarget2;
    kb::Ref<kb::GameObject> rightIkTarget3;
    kb::Ref<kb::GameObject> rightIkTarget4;
    kb::Ref<kb::GameObject> rightIkTarget5;
    kb::Ref<kb::GameObject> hintLeft;
    kb::Ref<kb::GameObject> hintRight;
    kb::Ref<kb::GameObject> Steeringobj;
    kb::Ref<kb::BusController> carController;

    void Start() override;
    void Update() override;
    void OnAnimatorIK(int layerIndex) override;

    // One frame of the hands for this steer input and front-left wheel angle (degrees) over dt
    // seconds of game time; Update feeds it from carController.
    void FollowSteering(float steerInput, float wheelAngle, float dt);

    static void reflect(kb::ClassBuilder<hands>& c);

private:
    void RightHand(float s, bool& open);
    void LeftHand(float s, bool& open);

    kb::Ref<kb::Animator> anim;
    float ikWeightLeft1 = 1;
    float ikWeightRight1 = 1;
    float steerangle = 0;  // steering-wheel angle, degrees, kept within -340..340
    float rightHandAngle = 0;
    float leftHandAngle = 0;
    kb::Quat rightHandDefaulRot;
    kb::Vec3 rightHandDefaultPos;
    kb::Quat leftHandDefaulRot;
    kb::Vec3 leftHandDefaultPos;
    kb::Quat rightHandDefaulRot3;
    kb::Vec3 rightHandDefaultPos3;
    kb::Quat leftHandDefaulRot3;
    kb::Vec3 leftHandDefaultPos3;
    kb::Quat rightHandDefaulRot5;
    kb::Vec3 rightHandDefaultPos5;
    kb::Quat leftHandDefaulRot5;
    kb::Vec3 leftHandDefaultPos5;
    kb::Quat rot;
    bool started_ = false;
    bool boolsSent_ = false;
};
