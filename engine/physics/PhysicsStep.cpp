// One fixed step: poses and switches in, Bullet's step, poses out, then the reports.
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace kb {

namespace {

// A pose that is not finite never reaches Bullet (it cannot recover a body once it holds one):
// the transform goes back to the last pose the body had. Said once per run, not every step.
void refuseNonFinite(Transform& t, const Vec3& lastPos, const Quat& lastRot, bool local) {
    static bool said = false;
    if (!said) {
        said = true;
        log::warn("{}: a position or rotation that is not a finite number was refused; the object stays where it was",
                  t.gameObject() ? t.gameObject()->name : std::string("an object"));
    }
    if (local) {
        t.setLocalPosition(lastPos);
        t.setLocalRotation(lastRot);
    } else {
        t.setPositionAndRotation(lastPos, lastRot);
    }
}

// As v != 0 per component (-0 counts as zero, NaN does not), on the bits: one test, no branches.
bool nonZero(const Vec3& v) {
    uint32_t x, y, z;
    std::memcpy(&x, &v.x, 4);
    std::memcpy(&y, &v.y, 4);
    std::memcpy(&z, &v.z, 4);
    return ((x | y | z) & 0x7fffffffu) != 0;
}

// Bitwise: -0 and 0 differ, so an unequal pair only costs a conversion.
bool sameBits(const btMatrix3x3& a, const btMatrix3x3& b) {
    for (int r = 0; r < 3; ++r)
        if (std::memcmp(&a[r][0], &b[r][0], 3 * sizeof(btScalar)) != 0) return false;
    return true;
}

}  // namespace

void PhysicsWorld::Impl::syncIn(float dt) {
    if (Physics::gravity != gravity) {
        gravity = Physics::gravity;
        world.setGravity(toBt(gravity));
        for (auto& b : bodies)
            if (!b->gravity) b->body->setGravity(btVector3(0, 0, 0));
    }
    if (Physics::layerVersion() != layerVersion) {
        layerVersion = Physics::layerVersion();
        refilterPairs();
    }
    for (ColliderState* cs : statics) {
        relayer(*cs->object, cs->layerSeen, cs->c->gameObject()->layer);
        Transform& t = cs->c->gameObject()->transform();
        Vec3 p = t.position();
        Quat q = t.rotation();
        if (p == cs->lastPos && q == cs->lastRot) continue;
        if (!isFinite(p) || !isFinite(q)) {
            refuseNonFinite(t, cs->lastPos, cs->lastRot, false);
            continue;
        }
        cs->lastPos = p;
        cs->lastRot = q;
        cs->object->setWorldTransform(toBt(p, q) * cs->local);
        world.updateSingleAabb(cs->object.get());
    }
    for (auto& bp : bodies) {
        BodyState& b = *bp;
        Rigidbody& rb = *b.rb;
        if (rb.isKinematic != b.kinematic || rb.useGravity != b.gravity || rb.mass != b.mass) refreshBody(b);
        if (b.wheelsDirty) rebuildVehicle(b);
        relayer(*b.body, b.layerSeen, rb.gameObject()->layer);
        for (ColliderState* cs : b.triggers) relayer(*cs->object, cs->layerSeen, cs->c->gameObject()->layer);
        Transform& t = rb.gameObject()->transform();
        const bool root = !t.parent();
        if (!root || !b.versionKnown || t.version() != b.seenVersion) {
            const Vec3 p = root ? t.localPosition() : t.position();
            const Quat q = root ? t.localRotation() : t.rotation();
            if ((!(p == b.lastPos) || !(q == b.lastRot)) && (!isFinite(p) || !isFinite(q))) {
                refuseNonFinite(t, b.lastPos, b.lastRot, root);
            } else if (!(p == b.lastPos) || !(q == b.lastRot)) {
                // Moved by game code: the body follows (a kinematic one sweeps there, pushing).
                b.lastPos = p;
                b.lastRot = q;
                btTransform to = toBt(p, q);
                if (b.hasCom) to = to * b.comOffset();
                b.body->setWorldTransform(to);
                if (!b.kinematic) b.body->setInterpolationWorldTransform(to);
                b.body->activate(true);
                b.basisKnown = false;
            }
            b.versionKnown = root;
            b.seenVersion = t.version();
        }
        for (ColliderState* cs : b.triggers) cs->object->setWorldTransform(b.body->getWorldTransform() * cs->local);
        // The wheels' rays read their layers from the wheel records: the inputs pass takes them,
        // a held or sleeping body's wheels are read here.
        const bool wheelsTaken = !b.kinematic && applyForcesAndDrag(b, dt);
        if (!wheelsTaken)
            for (WheelState* ws : b.wheels) ws->layer = ws->go->layer;
    }
    if (jointsDirty) holdJoints();
}

// Constant torque, drag and wheel inputs for the coming step (one pass with the pose sync, so
// each body's memory is visited once before Bullet runs).
inline bool PhysicsWorld::Impl::applyForcesAndDrag(BodyState& b, float dt) {
    btRigidBody& body = *b.body;
    Rigidbody& rb = *b.rb;
    if (nonZero(rb.constantRelativeTorque)) {
        body.applyTorque(body.getWorldTransform().getBasis() * toBt(rb.constantRelativeTorque));
        body.activate(true);
    }
    if (!body.isActive()) return false;
    if (rb.drag > 0 && !rb.suspendDrag) body.setLinearVelocity(body.getLinearVelocity() * (1 / (1 + btScalar(dt) * rb.drag)));
    if (rb.angularDrag > 0) body.setAngularVelocity(body.getAngularVelocity() * (1 / (1 + btScalar(dt) * rb.angularDrag)));
    if (!b.vehicle) return false;
    applyWheelInputs(b, dt);
    return true;
}

void PhysicsWorld::Impl::syncOut() {
    for (auto& bp : bodies) {
        BodyState& b = *bp;
        btRigidBody& body = *b.body;
        if (b.kinematic) {
            for (ColliderState* cs : b.triggers) cs->object->setWorldTransform(body.getWorldTransform() * cs->local);
            continue;
        }
        if (btRaycastVehicle* v = b.vehicle.get()) {
            const int n = v->getNumWheels();
            for (WheelState* ws : b.wheels)
                if (ws->index >= 0 && ws->index < n) ws->w->grounded = v->getWheelInfo(ws->index).m_raycastInfo.m_isInContact;
        }
        btScalar maxW = btMax(btScalar(0), btScalar(b.rb->maxAngularVelocity));
        btVector3 w = body.getAngularVelocity();
        if (w.length2() > maxW * maxW) body.setAngularVelocity(w * (maxW / w.length()));
        if (!body.isActive()) continue;
        const btTransform& bw = body.getWorldTransform();
        const btVector3 origin = b.hasCom ? bw(-toBt(b.com)) : bw.getOrigin();
        Transform& t = b.rb->gameObject()->transform();
        if (!isFinite(fromBt(origin)) || !isFinite(fromBt(bw.getRotation()))) {
            // Overflowed in the step: back to the last good pose, at rest, rather than passing
            // an infinity on to the scene.
            refuseNonFinite(t, b.lastPos, b.lastRot, !t.parent());
            btTransform back = toBt(b.lastPos, b.lastRot) * b.comOffset();
            body.setWorldTransform(back);
            body.setInterpolationWorldTransform(back);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            b.basisKnown = false;
            b.versionKnown = false;
            continue;
        }
        if (!t.parent()) {
            t.setLocalPosition(fromBt(origin));
            const btMatrix3x3& basis = bw.getBasis();
            if (!b.basisKnown || !sameBits(basis, b.lastBasis)) {
                t.setLocalRotation(fromBt(bw.getRotation()));
                b.lastRot = t.localRotation();
                b.lastBasis = basis;
                b.basisKnown = true;
            }
            b.lastPos = t.localPosition();
            b.seenVersion = t.version();
            b.versionKnown = true;
        } else {
            t.setPosition(fromBt(origin));
            t.setRotation(fromBt(bw.getRotation()));
            b.lastPos = t.position();
            b.lastRot = t.rotation();
            b.basisKnown = false;
            b.versionKnown = false;
        }
        for (ColliderState* cs : b.triggers) cs->object->setWorldTransform(body.getWorldTransform() * cs->local);
    }
    if (!joints.empty()) readJoints();
    // Bullet refreshes bounds before it moves bodies; the first ray cast after the step brings
    // them to where the bodies are now.
    boundsStale = true;
}

void PhysicsWorld::Impl::refreshStaleBounds() {
    boundsStale = false;
    for (auto& bp : bodies) {
        BodyState& b = *bp;
        if (b.kinematic || !b.body->isActive()) continue;
        world.updateSingleAabb(b.body.get());
        for (ColliderState* cs : b.triggers) world.updateSingleAabb(cs->object.get());
    }
}

void PhysicsWorld::fixedStep(float dt) {
    Impl& m = *impl_;
    m.inStep = true;
    m.syncIn(dt);
    m.world.stepSimulation(dt, 0, dt);
    ++m.steps;
    for (ColliderState* cs : m.fresh) cs->fresh = false;
    m.fresh.clear();
    m.syncOut();
    m.collectContacts();
    m.inStep = false;
    m.dispatchEvents();
}

}  // namespace kb
