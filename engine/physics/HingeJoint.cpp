/*
 * Adds the joint to the physics world on enable and takes it out on disable or destroy, clearing
 * its read-outs.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace kb {

void HingeJoint::reflect(ClassBuilder<HingeJoint>& c) {
    c.field("connectedBody", &HingeJoint::connectedBody)
        .field("anchor", &HingeJoint::anchor)
        .field("axis", &HingeJoint::axis)
        .field("limit", &HingeJoint::limit)
        .field("bend", &HingeJoint::bend)
        .field("holding", &HingeJoint::holding);
}
KB_COMPONENT_NAMED(kb::HingeJoint, HingeJoint)

void HingeJoint::OnEnable() { PhysicsWorld::get().addJoint(*this); }
void HingeJoint::OnDisable() {
    // The read-outs are reset here, before the world is asked for, so they clear even when no
    // world exists.
    bend = 0;
    holding = false;
    if (PhysicsWorld* w = PhysicsWorld::existing()) w->removeJoint(*this);
    Engine::get().releasePhysicsIfIdle();
}
void HingeJoint::OnDestroy() { OnDisable(); }

}  // namespace kb
