/*
 * Connects the Rigidbody component to its Bullet body, reached through state_. Velocities, forces
 * and sleep act directly on that body, while the public fields are plain data that the world picks
 * up later. Calls that push or stop the body go through settled() first, so a changed isKinematic
 * counts before they act. Without a body, changes to motion do nothing and queries fall back to
 * zero, false or the transform. Teleports move the transform and the body together, along with
 * bodies held by joints.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/log/Log.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsInternal.h"

namespace kb {

void Rigidbody::reflect(ClassBuilder<Rigidbody>& c) {
    c.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("useGravity", &Rigidbody::useGravity)
        .field("maxAngularVelocity", &Rigidbody::maxAngularVelocity)
        .field("centerOfMass", &Rigidbody::centerOfMass)
        .field("interpolate", &Rigidbody::interpolate)
        .field("suspendDrag", &Rigidbody::suspendDrag)
        .field("constantRelativeTorque", &Rigidbody::constantRelativeTorque)
        .op("Sleep", &Rigidbody::sleep)
        .op("WakeUp", &Rigidbody::wakeUp)
        .op("IsSleeping", &Rigidbody::isSleeping);
}
KB_COMPONENT_NAMED(kb::Rigidbody, Rigidbody)

void Rigidbody::Awake() {}
void Rigidbody::OnEnable() { PhysicsWorld::get().addBody(*this); }
void Rigidbody::OnDisable() {
    // existing() rather than get(), so that switching off never creates a world just to leave it.
    // The release comes after the removal, since the world counts as idle only once its last body
    // is gone.
    if (PhysicsWorld* w = PhysicsWorld::existing()) w->removeBody(*this);
    Engine::get().releasePhysicsIfIdle();
}
void Rigidbody::OnDestroy() { OnDisable(); }

// Being const, this cannot settle the switch, so it answers as if a pending change to kinematic
// had already happened.
Vec3 Rigidbody::velocity() const {
    if (!state_ || (isKinematic && !state_->kinematic)) return {};  // a pending hold stops it
    return fromBt(state_->body->getLinearVelocity());
}
void Rigidbody::setVelocity(const Vec3& v) {
    if (!settled() || state_->kinematic) return;
    state_->body->setLinearVelocity(toBt(v));
    // A sleeping body is not moved by the step, so a new velocity would have no effect without
    // waking it.
    state_->body->activate(true);
}
Vec3 Rigidbody::angularVelocity() const {
    if (!state_ || (isKinematic && !state_->kinematic)) return {};
    return fromBt(state_->body->getAngularVelocity());
}
void Rigidbody::setAngularVelocity(const Vec3& w) {
    if (!settled() || state_->kinematic) return;
    state_->body->setAngularVelocity(toBt(w));
    state_->body->activate(true);
}

// Only the flag changes here; the body follows at the next settled() or at the start of the next
// step, whichever comes first.
void Rigidbody::setKinematic(bool k) { isKinematic = k; }

// Brings the body's kinematic state in line with the flag. Returns null when there is no body, so
// callers test the result before touching state_.
BodyState* Rigidbody::settled() {
    if (state_ && isKinematic != state_->kinematic)
        if (PhysicsWorld* w = PhysicsWorld::existing()) w->refreshBody(*this);
    return state_;
}
void Rigidbody::setUseGravity(bool g) {
    useGravity = g;
    if (PhysicsWorld* w = PhysicsWorld::existing()) w->refreshBody(*this);
}

void Rigidbody::addForce(const Vec3& f) {
    if (!settled() || state_->kinematic) return;
    state_->body->applyCentralForce(toBt(f));
    state_->body->activate(true);
}
void Rigidbody::addForceAtPosition(const Vec3& f, const Vec3& p) {
    if (!settled() || state_->kinematic) return;
    // Bullet wants the lever arm from the centre of mass, not a world point: a push at x = 3 on a
    // body centred at x = 1 has an arm of 2.
    state_->body->applyForce(toBt(f), toBt(p) - state_->body->getCenterOfMassPosition());
    state_->body->activate(true);
}
void Rigidbody::addTorque(const Vec3& t) {
    if (!settled() || state_->kinematic) return;
    state_->body->applyTorque(toBt(t));
    state_->body->activate(true);
}
void Rigidbody::addRelativeTorque(const Vec3& t) {
    if (!settled() || state_->kinematic) return;
    // The torque is given in the body's own axes; its basis turns it into the world axes Bullet
    // expects.
    state_->body->applyTorque(state_->body->getWorldTransform().getBasis() * toBt(t));
    state_->body->activate(true);
}

void Rigidbody::sleep() {
    // A body with a vehicle is kept from deactivating, so it is left alone here rather than
    // stopped without falling asleep.
    if (!settled() || state_->kinematic || state_->vehicle) return;
    state_->body->setLinearVelocity(btVector3(0, 0, 0));
    state_->body->setAngularVelocity(btVector3(0, 0, 0));
    state_->body->setActivationState(ISLAND_SLEEPING);
}
void Rigidbody::wakeUp() {
    if (state_) state_->body->activate(true);
}
bool Rigidbody::isSleeping() const { return state_ && state_->body->getActivationState() == ISLAND_SLEEPING; }

namespace {

// The object and its body at this pose, both standing still.
void placeAtRest(Rigidbody& rb, const Vec3& pos, const Quat& rot) {
    Transform& t = rb.gameObject()->transform();
    t.setPositionAndRotation(pos, rot);
    BodyState* state = rb.state();
    if (!state) return;
    BodyState& b = *state;
    // The pose is read back from the transform so that the next step's comparison finds it
    // unchanged and does not take the teleport for a move by game code.
    b.lastPos = t.position();
    b.lastRot = t.rotation();
    b.basisKnown = false;
    // Bullet's body frame sits at the centre of mass, the object's at its origin, so the offset is
    // applied between them.
    btTransform to = toBt(b.lastPos, b.lastRot) * b.comOffset();
    b.body->setWorldTransform(to);
    b.body->setInterpolationWorldTransform(to);
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    b.body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    b.body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    // Forces gathered before the teleport would otherwise push the body off its new place in the
    // next step.
    b.body->clearForces();
    b.body->activate(true);
    for (ColliderState* cs : b.triggers) cs->object->setWorldTransform(to * cs->local);
    if (b.vehicle) b.vehicle->resetSuspension();
    // Lets a ray cast made before the next step find the body at its new place.
    if (PhysicsWorld* w = PhysicsWorld::existing()) w->refreshBounds(rb);
}

// Bullet cannot recover a body once it holds an infinity or a NaN.
bool refusedPose(const Rigidbody& rb, const Vec3& pos, const Quat& rot) {
    if (isFinite(pos) && isFinite(rot)) return false;
    log::warn("{}: teleport to a position or rotation that is not a finite number refused", rb.gameObject()->name);
    return true;
}

}  // namespace

void Rigidbody::teleportAlone(const Vec3& pos, const Quat& rot) {
    if (!refusedPose(*this, pos, rot)) placeAtRest(*this, pos, rot);
}

void Rigidbody::teleport(const Vec3& pos, const Quat& rot) {
    if (refusedPose(*this, pos, rot)) return;
    // Bodies joined to this one keep the pose relative to it that the simulation gives them now
    // (its object may have been moved by hand already), so a joint is never torn across the map.
    constexpr int kMaxJoined = 4;
    Rigidbody* joined[kMaxJoined];
    Vec3 relPos[kMaxJoined];
    Quat relRot[kMaxJoined];
    const PhysicsWorld* w = state_ ? PhysicsWorld::existing() : nullptr;
    // The relative poses must be taken before this body moves, or they would be measured from the
    // destination. At most kMaxJoined bodies are carried along.
    const int n = w ? w->joinedPoses(*this, joined, relPos, relRot, kMaxJoined) : 0;
    placeAtRest(*this, pos, rot);
    const Quat q = normalize(rot);
    // The offset turns with the body: a trailer at (0, 0, -5) behind a car turned to face 180
    // degrees about y lands at pos + (0, 0, 5).
    for (int k = 0; k < n; ++k) placeAtRest(*joined[k], pos + q * relPos[k], normalize(q * relRot[k]));
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (state_) return fromBt(state_->body->getCenterOfMassPosition());
    return gameObject()->transform().transformPoint(centerOfMass);
}

// Includes the part due to spin: a body turning in place at 2 rad/s moves at 6 units per second 3
// units from its axis.
Vec3 Rigidbody::pointVelocity(const Vec3& p) const {
    if (!state_) return {};
    return fromBt(state_->body->getVelocityInLocalPoint(toBt(p) - state_->body->getCenterOfMassPosition()));
}

}  // namespace kb
