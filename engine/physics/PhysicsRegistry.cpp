// Bodies, colliders and wheels coming alive and going: each finds the body it moves with, and
// the parts of a body that goes fall back to an outer body or to the static world.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace kb {

namespace {

// Below these speeds for a while a body falls asleep.
constexpr btScalar kSleepLinear = 0.05f;
// Bullet lets a body sleep only while both speeds are low: one drifting at 0.01 but turning at
// 0.06 stays awake.
constexpr btScalar kSleepAngular = 0.05f;

}  // namespace

// Ray hits report this object, so a ray that strikes a child collider of a car yields the car's
// body object.
GameObject* ColliderState::owner() const { return body ? body->rb->gameObject() : c->gameObject(); }
// Taken from the collider's own object, so a child may sit on another layer than its body.
int ColliderState::layer() const { return c->gameObject()->layer; }

// Puts a collider into the world, on body b or (b null) as a static object.
void PhysicsWorld::Impl::attachCollider(ColliderState& cs, BodyState* b) {
    cs.body = b;
    cs.layerSeen = cs.c->gameObject()->layer;
    Transform& t = cs.c->gameObject()->transform();
    btTransform centre(btQuaternion::getIdentity(), toBt(cs.c->center));
    if (b) {
        Transform& bt = b->rb->gameObject()->transform();
        btTransform bodyObj = toBt(bt.position(), bt.rotation());
        // Read right to left. Without rotation, a body at x = 10 with its centre of mass at (0, 1,
        // 0) and a collider object at x = 12 with centre (0, 0.5, 0) give (2, -0.5, 0).
        btTransform colObj = toBt(t.position(), t.rotation());
        // Shape pose in the body's centre-of-mass frame.
        cs.local = b->comOffset().inverse() * bodyObj.inverse() * colObj * centre;
        // Response flags hold for a whole collision object, so a trigger cannot be a child of the
        // solid compound and gets an object of its own.
        if (cs.trigger) {
            cs.object = std::make_unique<btCollisionObject>();
            cs.object->setCollisionShape(cs.shape.get());
            cs.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                         btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // Bullet refreshes bounds only for active objects here (the world's forced update is
            // off), so a trigger that follows a body must not fall asleep.
            cs.object->setActivationState(DISABLE_DEACTIVATION);
            cs.object->setUserIndex(kOwnerCollider);
            // Index and pointer are set before the object enters the world, because adding it can
            // already form pairs, and the pair filter reads the record behind the pointer.
            cs.object->setUserPointer(&cs);
            cs.object->setWorldTransform(b->body->getWorldTransform() * cs.local);
            world.addCollisionObject(cs.object.get());
            b->triggers.push_back(&cs);
        } else {
            b->solids.push_back(&cs);
            rebuildCompound(*b);
        }
    } else {
        cs.local = centre;
        cs.lastPos = t.position();
        cs.lastRot = t.rotation();
        cs.object = std::make_unique<btCollisionObject>();
        cs.object->setCollisionShape(cs.shape.get());
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (cs.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        cs.object->setCollisionFlags(flags);
        cs.object->setUserIndex(kOwnerCollider);
        cs.object->setUserPointer(&cs);
        // Bullet multiplies the two frictions of a pair by default: 0.6 against a body's 0.6 gives
        // 0.36.
        cs.object->setFriction(0.6f);
        cs.object->setWorldTransform(toBt(cs.lastPos, cs.lastRot) * centre);
        // Asleep for Bullet: its bounds are not recomputed every step (we refresh them when it
        // moves), and a pair of it and a sleeping body is left alone.
        cs.object->setActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(cs.object.get());
        statics.push_back(&cs);
        cs.fresh = true;
        fresh.push_back(&cs);
    }
}

// Undoes attachCollider in either form but keeps the record and its shape, so the collider can be
// attached again elsewhere. It must also run before a record is freed, since the world and several
// lists hold bare pointers to it.
void PhysicsWorld::Impl::detachCollider(ColliderState& cs) {
    purgeContacts(&cs);
    if (cs.fresh) {
        eraseValue(fresh, &cs);
        cs.fresh = false;
    }
    if (cs.object) {
        world.removeCollisionObject(cs.object.get());
        cs.object.reset();
    }
    if (BodyState* b = cs.body) {
        // The flag alone does not decide: a record marked as a trigger but absent from the trigger
        // list is handled as a solid.
        auto& list = cs.trigger && std::find(b->triggers.begin(), b->triggers.end(), &cs) != b->triggers.end()
                         ? b->triggers
                         : b->solids;
        bool solid = &list == &b->solids;
        eraseValue(list, &cs);
        // The compound refers to shapes that the collider records own, so it must let go of this
        // one before the record can be freed.
        if (solid) rebuildCompound(*b);
    } else {
        eraseValue(statics, &cs);
    }
    cs.body = nullptr;
    cs.childIndex = -1;
}

void PhysicsWorld::addBody(Rigidbody& rb) {
    Impl& m = *impl_;
    if (rb.state_) return;
    auto owned = std::make_unique<BodyState>();
    BodyState& b = *owned;
    b.rb = &rb;
    b.serial = m.nextSerial++;
    b.kinematic = rb.isKinematic;
    b.gravity = rb.useGravity;
    b.mass = rb.mass;
    b.com = rb.centerOfMass;
    b.hasCom = !(b.com == Vec3{});
    b.layerSeen = rb.gameObject()->layer;
    Transform& t = rb.gameObject()->transform();
    b.lastPos = t.position();
    b.lastRot = t.rotation();
    b.compound = std::make_unique<btCompoundShape>(true, 0);
    // The mass of 1 is provisional: with zero mass Bullet would construct a static body. There is
    // no motion state, so poses pass through the world transform directly.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound.get());
    info.m_friction = 0.6f;
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(kOwnerBody);
    b.body->setUserPointer(&b);
    // Bullet's frame sits at the centre of mass: an unturned object at height 2 with its centre at
    // -0.5 is placed at height 1.5.
    b.body->setWorldTransform(toBt(b.lastPos, b.lastRot) * b.comOffset());
    // Bullet derives a kinematic body's velocity from the gap between this pose and the current
    // one. Left at the constructor's identity, the first step would see a leap from the origin.
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    b.body->setDamping(0, 0);
    if (b.kinematic) {
        b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.body->setActivationState(DISABLE_DEACTIVATION);
    }
    // Must precede addRigidBody, which gives the world's gravity to a dynamic body lacking this
    // flag.
    if (!b.gravity) b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.state_ = &b;
    m.bodies.push_back(std::move(owned));
    m.setBodyMassProps(b);
    m.world.addRigidBody(b.body.get());
    if (!b.gravity) b.body->setGravity(btVector3(0, 0, 0));

    // Colliders and wheels below that were static (or on an outer body) now belong here.
    m.scratchColliders.clear();
    rb.gameObject()->getComponentsInChildren<Collider>(m.scratchColliders);
    for (Collider* c : m.scratchColliders) {
        ColliderState* cs = c->state_;
        // A collider without a record is not in the world yet and finds its body in addCollider.
        // One below a nested body stays with that nearer body.
        if (!cs || m.nearestBody(c->gameObject()) != &rb) continue;
        m.detachCollider(*cs);
        m.attachCollider(*cs, &b);
    }
    m.scratchWheels.clear();
    rb.gameObject()->getComponentsInChildren<WheelCollider>(m.scratchWheels);
    for (WheelCollider* w : m.scratchWheels) {
        WheelState* ws = w->state_;
        if (!ws || m.nearestBody(w->gameObject()) != &rb) continue;
        // A wheel taken over from an outer body changes two vehicles, so both bodies are marked.
        if (ws->body) {
            eraseValue(ws->body->wheels, ws);
            ws->body->wheelsDirty = true;
        }
        ws->body = &b;
        b.wheels.push_back(ws);
        b.wheelsDirty = true;
    }
    m.dirtyBodies = true;
    // A joint may have been waiting for this body; holdJoints looks again at those not yet
    // holding.
    m.jointsDirty = !m.joints.empty();
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
    Impl& m = *impl_;
    BodyState* b = rb.state_;
    if (!b) return;
    // The vehicle is a world action that works on the Bullet body, so it leaves first.
    if (b->vehicle) {
        m.world.removeAction(b->vehicle.get());
        b->vehicle.reset();
    }
    for (WheelState* w : b->wheels) {
        w->body = nullptr;
        w->index = -1;
    }
    // The body's colliders go back to the world as static ones (or to an outer body), unless
    // they are going too.
    std::vector<ColliderState*> moved = b->solids;
    moved.insert(moved.end(), b->triggers.begin(), b->triggers.end());
    // Works on the copied list, because detachCollider erases from the body's own lists as it
    // goes.
    for (ColliderState* cs : moved) m.detachCollider(*cs);
    m.releaseJointsOf(*b);
    m.world.removeRigidBody(b->body.get());
    // Cleared before the loop below, so no collider can be attached again to the record about to
    // be freed.
    rb.state_ = nullptr;
    for (ColliderState* cs : moved) {
        GameObject* g = cs->c->gameObject();
        if (!g->activeInHierarchy() || g->pendingDestroy() || !cs->c->enabled()) {
            // With its state cleared here, a later removeCollider for the same collider returns at
            // once.
            cs->c->state_ = nullptr;
            eraseOwned(m.colliders, cs);
            continue;
        }
        Rigidbody* outer = m.nearestBody(g);
        m.attachCollider(*cs, outer ? outer->state_ : nullptr);
    }
    eraseOwned(m.bodies, b);
}

void PhysicsWorld::addCollider(Collider& c) {
    Impl& m = *impl_;
    if (c.state_) return;
    auto owned = std::make_unique<ColliderState>();
    ColliderState& cs = *owned;
    cs.c = &c;
    cs.go = c.gameObject();
    cs.serial = m.nextSerial++;
    c.state_ = &cs;
    m.colliders.push_back(std::move(owned));
    // The shape must exist before attachCollider hands it to a collision object or the compound.
    m.buildShape(cs);
    Rigidbody* rb = m.nearestBody(c.gameObject());
    m.attachCollider(cs, rb ? rb->state_ : nullptr);
}

void PhysicsWorld::removeCollider(Collider& c) {
    Impl& m = *impl_;
    ColliderState* cs = c.state_;
    if (!cs) return;
    m.detachCollider(*cs);
    c.state_ = nullptr;
    eraseOwned(m.colliders, cs);
}

void PhysicsWorld::addWheel(WheelCollider& w) {
    Impl& m = *impl_;
    if (w.state_) return;
    auto owned = std::make_unique<WheelState>();
    WheelState& ws = *owned;
    ws.w = &w;
    ws.go = w.gameObject();
    ws.serial = m.nextSerial++;
    w.state_ = &ws;
    m.wheels.push_back(std::move(owned));
    // A wheel with no body above it just keeps its record; addBody takes it over if one comes
    // alive later.
    if (Rigidbody* rb = m.nearestBody(w.gameObject())) {
        ws.body = rb->state_;
        ws.body->wheels.push_back(&ws);
        ws.body->wheelsDirty = true;
        m.dirtyBodies = true;
    }
}

void PhysicsWorld::removeWheel(WheelCollider& w) {
    Impl& m = *impl_;
    WheelState* ws = w.state_;
    if (!ws) return;
    if (BodyState* b = ws->body) {
        eraseValue(b->wheels, ws);
        b->wheelsDirty = true;
        m.dirtyBodies = true;
    }
    w.state_ = nullptr;
    eraseOwned(m.wheels, ws);
}

// A body outside the world needs nothing: addBody reads the current settings when it enters.
void PhysicsWorld::refreshBody(Rigidbody& rb) {
    if (rb.state_) impl_->refreshBody(*rb.state_);
}

void PhysicsWorld::Impl::refreshBody(BodyState& bs) {
    BodyState* b = &bs;
    Rigidbody& rb = *b->rb;
    btRigidBody& body = *b->body;
    bool kin = rb.isKinematic, grav = rb.useGravity;
    if (kin == b->kinematic && grav == b->gravity && rb.mass == b->mass) return;
    // Bullet sorts a body into its lists and hands out gravity on insertion, so the switches are
    // made while it is out. Its pairs go too, and are filtered afresh on return.
    world.removeRigidBody(&body);
    if (kin != b->kinematic) {
        b->kinematic = kin;
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.setInterpolationWorldTransform(body.getWorldTransform());
        body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
        body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
        int flags = body.getCollisionFlags();
        if (kin) {
            body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setActivationState(DISABLE_DEACTIVATION);
        } else {
            body.setCollisionFlags(flags & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
            // Forced, because the plain setter leaves DISABLE_DEACTIVATION in place and a formerly
            // kinematic body would never sleep. A body with a vehicle stays awake on purpose.
            body.forceActivationState(b->vehicle ? DISABLE_DEACTIVATION : ACTIVE_TAG);
            body.setDeactivationTime(0);
        }
    }
    b->mass = rb.mass;
    b->gravity = grav;
    body.setFlags(grav ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    setBodyMassProps(*b);
    world.addRigidBody(&body);
    // With the flag set, addRigidBody leaves the body's earlier gravity as it was, so it is zeroed
    // by hand.
    if (!grav) body.setGravity(btVector3(0, 0, 0));
    // A sleeping body would not show its new mass or gravity until something woke it.
    body.activate(true);
}

// Ray casts choose candidates by broadphase bounds, so a body moved between steps could be missed
// until these are renewed. Triggers have bounds of their own.
void PhysicsWorld::refreshBounds(Rigidbody& rb) {
    BodyState* b = rb.state_;
    if (!b) return;
    impl_->world.updateSingleAabb(b->body.get());
    for (ColliderState* cs : b->triggers) impl_->world.updateSingleAabb(cs->object.get());
}

}  // namespace kb
