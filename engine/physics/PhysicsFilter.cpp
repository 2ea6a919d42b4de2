// Which pairs of collision objects Bullet looks at, and dropping the cached pairs a layer change
// no longer allows.
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"

namespace kb {

namespace {

struct Side {
    int layer = 0;
    BodyState* body = nullptr;  // the body it moves with
    bool trigger = false;
    bool dynamic = false;  // a dynamic rigid body itself
};

// The layers are the ones the records took at the start of the step (every collision object's
// record keeps its object's layer current there, and a layer switch re-filters its pairs), so a
// pair test reads the record Bullet hands over and nothing further away.
Side sideOf(const btCollisionObject* o) {
    Side s;
    if (o->getUserIndex() == kOwnerBody) {
        auto* b = static_cast<BodyState*>(o->getUserPointer());
        s.layer = b->layerSeen;
        s.body = b;
        s.dynamic = !b->kinematic;
    } else {
        auto* c = static_cast<ColliderState*>(o->getUserPointer());
        s.layer = c->layerSeen;
        s.body = c->body;
        s.trigger = c->trigger;
    }
    return s;
}

}  // namespace

// Which pairs Bullet looks at: something moving on one side, layers that collide, not two parts
// of one body; solid pairs need a dynamic body (kinematic and static solids pass through each
// other silently), trigger pairs any body.
bool pairAllowed(const btCollisionObject* a, const btCollisionObject* b) {
    Side sa = sideOf(a), sb = sideOf(b);
    if (!sa.body && !sb.body) return false;
    if (sa.body == sb.body) return false;
    if (!Physics::layersCollide(sa.layer, sb.layer)) return false;
    if (!sa.trigger && !sb.trigger) return sa.dynamic || sb.dynamic;
    return true;
}

bool Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    // Two sleepers keep their contacts as they were, unless one of them was just enabled.
    if (!a->isActive() && !b->isActive() && !isFresh(a) && !isFresh(b)) return false;
    // Two bodies a joint ties together (Bullet keeps the list on the bodies).
    if (!a->checkCollideWith(b)) return false;
    return pairAllowed(a, b);
}

bool Dispatcher::isFresh(const btCollisionObject* o) {
    return o->getUserIndex() == kOwnerCollider && static_cast<const ColliderState*>(o->getUserPointer())->fresh;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    return pairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                       static_cast<const btCollisionObject*>(p1->m_clientObject));
}

namespace {

void wake(btCollisionObject* o) {
    if (o->getUserIndex() == kOwnerBody && !o->isStaticOrKinematicObject()) o->activate(true);
}

// Drops the cached pairs that the layer switches no longer allow (or, with `only` set, every
// pair of that proxy), waking the bodies in them: a sleeper resting on a dropped contact falls.
struct PairCleaner : btOverlapCallback {
    const btBroadphaseProxy* only = nullptr;
    bool processOverlap(btBroadphasePair& pair) override {
        auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        const bool drop = only ? (pair.m_pProxy0 == only || pair.m_pProxy1 == only) : !pairAllowed(a, b);
        if (drop) {
            wake(a);
            wake(b);
        }
        return drop;
    }
};

}  // namespace

// The layer switches changed: every cached pair they now forbid goes.
void PhysicsWorld::Impl::refilterPairs() {
    PairCleaner cleaner;
    broadphase.getOverlappingPairCache()->processAllOverlappingPairs(&cleaner, &dispatcher);
    // Pairs a switch now allows are found only by looking again.
    for (ColliderState* cs : statics) reinsert(*cs->object);
    for (auto& b : bodies) {
        reinsert(*b->body);
        b->body->activate(true);
        for (ColliderState* cs : b->triggers) reinsert(*cs->object);
    }
}

// An object moved to another layer: its cached pairs are dropped, so the broadphase finds them
// again under the new layer's switches (a pair the switches now forbid would keep its contacts).
void PhysicsWorld::Impl::relayer(btCollisionObject& o, int& seen, int layer) {
    if (seen == layer) return;
    seen = layer;
    if (btBroadphaseProxy* proxy = o.getBroadphaseHandle()) {
        PairCleaner cleaner;
        cleaner.only = proxy;
        broadphase.getOverlappingPairCache()->processAllOverlappingPairs(&cleaner, &dispatcher);
    }
    reinsert(o);
}

// Out of the world and back in: the broadphase looks for its pairs afresh, which it otherwise
// does only for objects that move.
void PhysicsWorld::Impl::reinsert(btCollisionObject& o) {
    if (o.getUserIndex() == kOwnerBody) {
        auto* b = static_cast<BodyState*>(o.getUserPointer());
        world.removeRigidBody(b->body.get());
        world.addRigidBody(b->body.get());
        if (!b->gravity) b->body->setGravity(btVector3(0, 0, 0));
    } else {
        world.removeCollisionObject(&o);
        world.addCollisionObject(&o);
    }
}

}  // namespace kb
