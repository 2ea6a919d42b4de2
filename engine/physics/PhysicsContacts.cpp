// Contacts found in a step, compared with the last step's, become trigger and collision reports,
// handed out after the step.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"

namespace kb {

namespace {

// A contact counts from this separation down (metres); Bullet keeps points a little apart too.
constexpr btScalar kTouchDistance = 0.001f;

// A body's solids share one compound object, so the manifold's child index picks the collider by
// its place in solids; other objects carry their collider record directly. Null means a body
// without solids.
ColliderState* colliderOf(const btCollisionObject* o, int childIndex) {
    if (o->getUserIndex() == kOwnerBody) {
        auto* b = static_cast<BodyState*>(o->getUserPointer());
        if (b->solids.empty()) return nullptr;
        // An index outside the list, -1 included, falls back to the first solid.
        if (childIndex < 0 || childIndex >= static_cast<int>(b->solids.size())) childIndex = 0;
        return b->solids[static_cast<size_t>(childIndex)];
    }
    return static_cast<ColliderState*>(o->getUserPointer());
}

}  // namespace

// detachCollider calls this first, because contacts hold bare record pointers that the next
// comparison would follow. A purged pair gets no exit report, and if it still touches after a
// reattach it is reported as an enter again.
void PhysicsWorld::Impl::purgeContacts(const ColliderState* cs) {
    auto gone = [cs](const Contact& k) { return k.a == cs || k.b == cs; };
    prev.erase(std::remove_if(prev.begin(), prev.end(), gone), prev.end());
    cur.erase(std::remove_if(cur.begin(), cur.end(), gone), cur.end());
}

void PhysicsWorld::Impl::collectContacts() {
    cur.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = man->getBody0();
        const btCollisionObject* o1 = man->getBody1();
        if (!pairAllowed(o0, o1)) continue;
        for (int k = 0; k < man->getNumContacts(); ++k) {
            const btManifoldPoint& pt = man->getContactPoint(k);
            if (pt.getDistance() > kTouchDistance) continue;
            ColliderState* a = colliderOf(o0, pt.m_index0);
            ColliderState* b = colliderOf(o1, pt.m_index1);
            if (!a || !b) continue;
            Contact c;
            c.trigger = a->trigger || b->trigger;
            btVector3 normal = pt.m_normalWorldOnB;
            if (a->serial > b->serial) {
                std::swap(a, b);
                normal = -normal;
            }
            c.a = a;
            c.b = b;
            c.key = (uint64_t(a->serial) << 32) | b->serial;
            c.point = pt.getPositionWorldOnB();
            c.normalOnB = normal;
            cur.push_back(c);
        }
    }
    std::sort(cur.begin(), cur.end());
    cur.erase(std::unique(cur.begin(), cur.end(), [](const Contact& x, const Contact& y) { return x.key == y.key; }),
              cur.end());

    // Compare with the last step: both sorted by key. A step reports at most every contact of
    // both (lasting ones included), so the reports grow only when the contacts' lists do.
    events.clear();
    events.reserve(cur.capacity() + prev.capacity());
    size_t i = 0, j = 0;
    auto push = [this](EventKind kind, const Contact& c) {
        events.push_back(Event{kind, Ref<Collider>(c.a->c), Ref<Collider>(c.b->c), fromBt(c.point), fromBt(c.normalOnB)});
    };
    while (i < cur.size() || j < prev.size()) {
        if (j >= prev.size() || (i < cur.size() && cur[i].key < prev[j].key)) {
            push(cur[i].trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, cur[i]);
            ++i;
        } else if (i >= cur.size() || prev[j].key < cur[i].key) {
            if (prev[j].trigger) push(EventKind::TriggerExit, prev[j]);
            ++j;
        } else {
            push(cur[i].trigger ? EventKind::TriggerStay : EventKind::CollisionStay, cur[i]);
            ++i;
            ++j;
        }
    }
    std::swap(prev, cur);
}

namespace {

Vec3 velocityAt(Collider* c, const Vec3& p) {
    Rigidbody* rb = c->attachedRigidbody();
    return rb ? rb->pointVelocity(p) : Vec3{};
}

void send(EventKind kind, Collider& self, Collider& other, const Vec3& point, const Vec3& normal) {
    GameObject* objs[2] = {self.gameObject(), nullptr};
    if (Rigidbody* rb = self.attachedRigidbody(); rb && rb->gameObject() != self.gameObject()) objs[1] = rb->gameObject();
    // Lasting contacts come every step for every touching pair (cars in a queue, a car's trigger
    // over the road's zones): told only to objects with a part that takes them.
    uint32_t wanted = 0;
    if (kind == EventKind::TriggerStay) wanted = kHasTriggerStay;
    if (kind == EventKind::CollisionStay) wanted = kHasCollisionStay;
    if (wanted) {
        for (GameObject*& g : objs)
            if (g && !(g->partCallbacks() & wanted)) g = nullptr;
        if (!objs[0] && !objs[1]) return;
    }
    Collision col;
    if (kind == EventKind::CollisionEnter || kind == EventKind::CollisionStay) {
        col.collider = &other;
        col.rigidbody = other.attachedRigidbody();
        col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : other.gameObject();
        col.point = point;
        col.normal = normal;
        col.relativeVelocity = velocityAt(&other, point) - velocityAt(&self, point);
    }
    for (GameObject* g : objs) {
        if (!g) continue;
        g->forEachComponent([&](Component& comp) {
            if (!comp.isActiveAndEnabled() || !other.isAlive()) return;
            switch (kind) {
            case EventKind::TriggerEnter: comp.OnTriggerEnter(other); break;
            case EventKind::TriggerStay: comp.OnTriggerStay(other); break;
            case EventKind::TriggerExit: comp.OnTriggerExit(other); break;
            case EventKind::CollisionEnter: comp.OnCollisionEnter(col); break;
            case EventKind::CollisionStay: comp.OnCollisionStay(col); break;
            }
        });
    }
}

}  // namespace

void PhysicsWorld::Impl::dispatchEvents() {
    dispatching = true;
    for (size_t k = 0; k < events.size(); ++k) {
        // A callback may have disabled or destroyed either side since: those reports lapse.
        Event& e = events[k];
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b || !a->state() || !b->state()) continue;
        send(e.kind, *a, *b, e.point, e.normalOnB);
        // The first side's callbacks may have removed either collider, so both are looked up again
        // before the second side hears.
        if (!e.a.get() || !e.b.get() || !a->state() || !b->state()) continue;
        // Negated so that each receiver gets a normal pointing toward its own collider.
        send(e.kind, *b, *a, e.point, -e.normalOnB);
    }
    dispatching = false;
}

}  // namespace kb
