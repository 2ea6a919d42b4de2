// Joints between bodies: each becomes a Bullet hinge once both of its bodies are in the world,
// and is taken out before either body leaves it.
#include "engine/core/GameObject.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"

namespace kb {

namespace {

// The pose of the body's object as Bullet has it (the body's frame sits at its centre of mass).
btTransform objectPose(const BodyState& b) { return b.body->getWorldTransform() * b.comOffset().inverse(); }

}  // namespace

void PhysicsWorld::addJoint(HingeJoint& j) {
    Impl& m = *impl_;
    if (j.state_) return;
    auto owned = std::make_unique<JointState>();
    owned->j = &j;
    j.state_ = owned.get();
    m.joints.push_back(std::move(owned));
    m.jointsDirty = true;
}

void PhysicsWorld::removeJoint(HingeJoint& j) {
    Impl& m = *impl_;
    JointState* js = j.state_;
    if (!js) return;
    m.letGo(*js);
    j.state_ = nullptr;
    eraseOwned(m.joints, js);
}

int PhysicsWorld::holdingJointCount() const {
    int n = 0;
    for (const auto& js : impl_->joints) n += js->hinge ? 1 : 0;
    return n;
}

void PhysicsWorld::Impl::letGo(JointState& js) {
    if (js.hinge) {
        world.removeConstraint(js.hinge.get());
        js.hinge.reset();
    }
    js.own = js.other = nullptr;
    js.j->holding = false;
    js.j->bend = 0;
    jointsDirty = true;
}

void PhysicsWorld::Impl::releaseJointsOf(const BodyState& b) {
    for (auto& js : joints)
        if (js->own == &b || js->other == &b) letGo(*js);
}

// Joints whose two bodies are both in the world take hold, as the bodies stand now: the hinge's
// frame is the joint's point with its axis as Z, the same world frame seen from either body, so
// the joint starts unturned.
void PhysicsWorld::Impl::holdJoints() {
    jointsDirty = false;
    for (auto& jp : joints) {
        JointState& js = *jp;
        if (js.hinge) continue;
        HingeJoint& j = *js.j;
        Rigidbody* own = j.gameObject()->getComponent<Rigidbody>();
        Rigidbody* other = j.connectedBody.get();
        if (!own || !other || own == other || !own->state() || !other->state()) continue;
        Transform& t = j.gameObject()->transform();
        const btVector3 at = toBt(t.transformPoint(j.anchor));
        btVector3 z = toBt(t.transformDirection(j.axis));
        if (z.length2() < 1e-12f) z = btVector3(0, 1, 0);
        z.normalize();
        btVector3 x, y;
        btPlaneSpace1(z, x, y);
        btTransform frame;
        frame.setOrigin(at);
        frame.getBasis().setValue(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
        btRigidBody& a = *own->state()->body;
        btRigidBody& b = *other->state()->body;
        js.hinge = std::make_unique<btHingeConstraint>(a, b, a.getWorldTransform().inverse() * frame,
                                                       b.getWorldTransform().inverse() * frame, false);
        if (j.limit > 0) js.hinge->setLimit(-j.limit * kDeg2Rad, j.limit * kDeg2Rad);
        js.own = own->state();
        js.other = other->state();
        // The two halves pass through each other at the joint; contacts they had are dropped.
        world.addConstraint(js.hinge.get(), true);
        if (btBroadphaseProxy* proxy = a.getBroadphaseHandle())
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
        j.holding = true;
        j.bend = 0;
    }
}

void PhysicsWorld::Impl::readJoints() {
    for (auto& js : joints)
        if (js->hinge) js->j->bend = static_cast<float>(js->hinge->getHingeAngle()) * kRad2Deg;
}

int PhysicsWorld::joinedPoses(const Rigidbody& rb, Rigidbody** bodies, Vec3* relPos, Quat* relRot, int max) const {
    const BodyState* b = rb.state_;
    if (!b) return 0;
    int n = 0;
    const btTransform from = objectPose(*b).inverse();
    for (const auto& js : impl_->joints) {
        if (n >= max || !js->hinge) continue;
        const BodyState* o = js->own == b ? js->other : js->other == b ? js->own : nullptr;
        if (!o) continue;
        const btTransform rel = from * objectPose(*o);
        bodies[n] = o->rb;
        relPos[n] = fromBt(rel.getOrigin());
        relRot[n] = fromBt(rel.getRotation());
        ++n;
    }
    return n;
}

}  // namespace kb
