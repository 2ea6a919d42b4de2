// Joins the body on this object to another body at one point, turning about one axis only, within
// a limit either way: the turntable between the two halves of an articulated vehicle. The two
// joined bodies pass through each other (they meet at the joint by design).
//
// The joint takes hold at the first physics step at which both bodies are in the world, with
// them standing as they are then; it lets go while either is out (disabled, destroyed) and takes
// hold again, as they stand, when both are back. A joined body moved by Rigidbody::teleport
// brings the bodies joined to it along, at rest, in the same pose relative to it, so a vehicle
// put back on the road does not leave its other half behind.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

namespace kb {

class Rigidbody;
struct JointState;

class HingeJoint : public Component {
public:
    // Scene data, read when the joint takes hold.
    Ref<Rigidbody> connectedBody;
    Vec3 anchor;           // the joint's point, in this object's frame
    Vec3 axis{0, 1, 0};    // the axis it turns about, in this object's frame
    float limit = 45;      // degrees either way from where it took hold; 0 or less: no limit

    // Read-outs after each step: degrees this body has turned from the connected one about the
    // axis since the joint took hold (0 while it does not hold), and whether it holds.
    float bend = 0;
    bool holding = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void reflect(ClassBuilder<HingeJoint>& c);

    JointState* state() const { return state_; }

private:
    friend class PhysicsWorld;
    JointState* state_ = nullptr;
};

}  // namespace kb
