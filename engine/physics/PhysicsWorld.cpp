#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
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

// A contact counts from this separation down (metres); Bullet keeps points a little apart too.
constexpr btScalar kTouchDistance = 0.001f;
// Below these speeds for a while a body falls asleep.
constexpr btScalar kSleepLinear = 0.05f;
constexpr btScalar kSleepAngular = 0.05f;

PhysicsWorld* gWorld = nullptr;  // never freed at exit: components may still call in while the engine goes

struct Side {
    int layer = 0;
    BodyState* body = nullptr;  // the body it moves with
    bool trigger = false;
    bool dynamic = false;  // a dynamic rigid body itself
};

Side sideOf(const btCollisionObject* o) {
    Side s;
    if (o->getUserIndex() == kOwnerBody) {
        auto* b = static_cast<BodyState*>(o->getUserPointer());
        s.layer = b->rb->gameObject()->layer;
        s.body = b;
        s.dynamic = !b->kinematic;
    } else {
        auto* c = static_cast<ColliderState*>(o->getUserPointer());
        s.layer = c->c->gameObject()->layer;
        s.body = c->body;
        s.trigger = c->trigger;
    }
    return s;
}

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

class Dispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        // Two sleepers keep their contacts as they were, unless one of them was just enabled.
        if (!a->isActive() && !b->isActive() && !isFresh(a) && !isFresh(b)) return false;
        return pairAllowed(a, b);
    }
    static bool isFresh(const btCollisionObject* o) {
        return o->getUserIndex() == kOwnerCollider && static_cast<const ColliderState*>(o->getUserPointer())->fresh;
    }
};

struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return pairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                           static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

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

ColliderState* colliderOf(const btCollisionObject* o, int childIndex) {
    if (o->getUserIndex() == kOwnerBody) {
        auto* b = static_cast<BodyState*>(o->getUserPointer());
        if (b->solids.empty()) return nullptr;
        if (childIndex < 0 || childIndex >= static_cast<int>(b->solids.size())) childIndex = 0;
        return b->solids[static_cast<size_t>(childIndex)];
    }
    return static_cast<ColliderState*>(o->getUserPointer());
}

// Exact ray tests against the three primitive shapes, in the shape's own frame (o origin,
// d unit direction). Each gives the entry distance and the outward normal, or false; a ray
// starting inside a shape does not hit it. Bullet's general convex cast loses a few centimetres
// on large boxes (a road), so the narrow phase here is our own; Bullet's broadphase picks the
// candidates.
bool rayBox(const btVector3& o, const btVector3& d, const Vec3& h, btScalar& t, btVector3& n) {
    const btScalar half[3] = {h.x, h.y, h.z};
    btScalar tmin = 0, tmax = BT_LARGE_FLOAT;
    int axis = -1;
    btScalar sign = 0;
    for (int i = 0; i < 3; ++i) {
        if (btFabs(d[i]) < btScalar(1e-12)) {
            if (btFabs(o[i]) > half[i]) return false;
            continue;
        }
        btScalar inv = 1 / d[i];
        btScalar t1 = (-half[i] - o[i]) * inv, t2 = (half[i] - o[i]) * inv;
        btScalar s = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        tmax = btMin(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (axis < 0) return false;  // starts inside
    t = tmin;
    n = btVector3(0, 0, 0);
    n[axis] = sign;
    return true;
}

bool raySphere(const btVector3& o, const btVector3& d, btScalar r, btScalar& t, btVector3& n) {
    const btScalar b = o.dot(d), c = o.length2() - r * r;
    if (c <= 0) return false;  // starts inside
    if (b > 0) return false;
    const btScalar disc = b * b - c;
    if (disc < 0) return false;
    t = -b - btSqrt(disc);
    if (t < 0) t = 0;
    n = (o + d * t) / r;
    return true;
}

bool rayCapsule(const btVector3& o, const btVector3& d, const ColliderState& cs, btScalar& t, btVector3& n) {
    const int ax = cs.axis;
    const btScalar r = cs.radius, hs = cs.halfSegment;
    btVector3 end(0, 0, 0);
    end[ax] = hs;
    bool got = false;
    btScalar bt;
    btVector3 bn;
    for (btScalar side : {btScalar(1), btScalar(-1)}) {
        if (raySphere(o - end * side, d, r, bt, bn) && (!got || bt < t)) {
            const btScalar along = o[ax] + d[ax] * bt;
            if (side * along >= hs - btScalar(1e-6)) {
                t = bt;
                n = bn;
                got = true;
            }
        }
    }
    btVector3 op = o, dp = d;
    op[ax] = 0;
    dp[ax] = 0;
    const btScalar a = dp.length2();
    if (a > btScalar(1e-12)) {
        const btScalar b = op.dot(dp), c = op.length2() - r * r;
        const btScalar disc = b * b - a * c;
        if (c > 0 && b < 0 && disc >= 0) {
            const btScalar tc = (-b - btSqrt(disc)) / a;
            const btScalar along = o[ax] + d[ax] * tc;
            if (btFabs(along) <= hs && (!got || tc < t)) {
                t = tc;
                n = (op + dp * tc) / r;
                got = true;
            }
        }
    }
    return got;
}

// One ray query over the broadphase's candidates: nearest accepted hit.
struct RayQuery : btBroadphaseRayCallback {
    btVector3 from, dir;  // dir is a unit vector
    btScalar length = 0;
    uint32_t layerMask = ~0u;
    bool solidsOnly = false;  // wheels: no triggers
    const BodyState* skipBody = nullptr;
    int rayLayer = -1;        // wheels: layers that do not collide with it are skipped
    ColliderState* hit = nullptr;
    const btCollisionObject* hitObject = nullptr;
    btScalar hitT = 0;
    btVector3 hitNormal;

    void prepare(const btVector3& f, const btVector3& to) {
        from = f;
        btVector3 span = to - f;
        length = span.length();
        dir = length > 0 ? span / length : btVector3(0, 0, 1);
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = length;
    }
    bool accept(const ColliderState* cs) const {
        int layer = cs->c->gameObject()->layer;
        if (layer == kIgnoreRaycastLayer || layer < 0 || layer > 31) return false;
        if (!(layerMask & (1u << layer))) return false;
        if (solidsOnly && cs->trigger) return false;
        if (skipBody && cs->body == skipBody) return false;
        if (rayLayer >= 0 && !Physics::layersCollide(rayLayer, layer)) return false;
        return true;
    }
    void test(ColliderState* cs, const btTransform& world, const btCollisionObject* o) {
        if (!accept(cs)) return;
        const btVector3 lo = world.invXform(from);
        const btVector3 ld = world.getBasis().transpose() * dir;
        btScalar t;
        btVector3 n;
        bool got = false;
        switch (cs->kind) {
        case ColliderShape::Box: got = rayBox(lo, ld, cs->half, t, n); break;
        case ColliderShape::Sphere: got = raySphere(lo, ld, cs->radius, t, n); break;
        case ColliderShape::Capsule: got = rayCapsule(lo, ld, *cs, t, n); break;
        }
        if (!got || t > length || (hit && t >= hitT)) return;
        hit = cs;
        hitObject = o;
        hitT = t;
        hitNormal = world.getBasis() * n;
        m_lambda_max = t;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == kOwnerBody) {
            auto* b = static_cast<const BodyState*>(o->getUserPointer());
            if (b == skipBody) return true;
            for (ColliderState* cs : b->solids) test(cs, o->getWorldTransform() * cs->local, o);
        } else {
            auto* cs = static_cast<ColliderState*>(o->getUserPointer());
            test(cs, o->getWorldTransform(), o);
        }
        return true;
    }
};

}  // namespace

GameObject* ColliderState::owner() const { return body ? body->rb->gameObject() : c->gameObject(); }
int ColliderState::layer() const { return c->gameObject()->layer; }

// ---- the world ----

// Bullet casts the wheels' rays in wheel order once per step; each ray takes its wheel's layer.
struct PerVehicleRaycaster : btVehicleRaycaster {
    btDiscreteDynamicsWorld* world = nullptr;
    const BodyState* body = nullptr;
    size_t next = 0;  // the wheel whose ray comes next; reset before each step
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        RayQuery q;
        q.prepare(from, to);
        q.solidsOnly = true;
        q.skipBody = body;
        const size_t n = body->wheels.size();
        q.rayLayer = n ? body->wheels[next++ % n]->w->gameObject()->layer : body->rb->gameObject()->layer;
        world->getBroadphase()->rayTest(from, to, q);
        if (!q.hit || q.length <= 0) return nullptr;
        result.m_hitPointInWorld = from + q.dir * q.hitT;
        result.m_hitNormalInWorld = q.hitNormal.normalized();
        result.m_distFraction = q.hitT / q.length;
        return const_cast<btCollisionObject*>(q.hitObject);
    }
};

struct Contact {
    uint64_t key;  // serials of the two colliders, lower first
    ColliderState* a;
    ColliderState* b;
    btVector3 point;
    btVector3 normalOnB;  // points from b toward a
    bool trigger;
    bool operator<(const Contact& o) const { return key < o.key; }
};

enum class EventKind : uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

struct Event {
    EventKind kind;
    Ref<Collider> a, b;
    Vec3 point;
    Vec3 normalOnB;
};

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    btRaycastVehicle::btVehicleTuning tuning;

    std::vector<std::unique_ptr<BodyState>> bodies;  // creation order
    std::vector<std::unique_ptr<ColliderState>> colliders;
    std::vector<ColliderState*> statics;  // own objects posed from their transforms
    std::vector<ColliderState*> fresh;    // statics added since the last step
    std::vector<std::unique_ptr<WheelState>> wheels;
    uint32_t nextSerial = 1;

    std::vector<Contact> prev, cur;
    std::vector<Event> events;
    std::vector<Collider*> scratchColliders;
    std::vector<WheelCollider*> scratchWheels;
    bool inStep = false;
    bool dispatching = false;
    bool dirtyBodies = false;
    bool boundsStale = false;
    uint64_t steps = 0;
    Vec3 gravity{1e30f, 0, 0};
    uint32_t layerVersion = 0;

    Impl() {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        // Static objects' bounds are refreshed when they move (syncIn), not every step.
        world.setForceUpdateAllAabbs(false);
        world.getSolverInfo().m_splitImpulse = 1;
        world.setGravity(toBt(Physics::gravity));
        gravity = Physics::gravity;
        layerVersion = Physics::layerVersion();
    }

    BodyState* bodyOf(Rigidbody* rb) const { return rb ? rb->state() : nullptr; }
    void buildShape(ColliderState& cs);
    void attachCollider(ColliderState& cs, BodyState* b);
    void detachCollider(ColliderState& cs);
    void rebuildCompound(BodyState& b);
    void rebuildVehicle(BodyState& b);
    void setBodyMassProps(BodyState& b);
    void syncIn(float dt);
    // Once per body per step: the call would cost more than the usual no-op body.
    [[gnu::always_inline]] inline void applyForcesAndDrag(BodyState& b, float dt);
    void syncOut();
    void collectContacts();
    void dispatchEvents();
    void purgeContacts(const ColliderState* cs);
    void applyWheelInputs(BodyState& b, float dt);
    void refreshStaleBounds();
    void relayer(btCollisionObject& o, int& seen, int layer);
    void reinsert(btCollisionObject& o);
    Rigidbody* nearestBody(GameObject* go) const {
        for (GameObject* g = go; g; g = g->parent())
            if (auto* rb = g->getComponent<Rigidbody>(); rb && rb->state()) return rb;
        return nullptr;
    }
};

PhysicsWorld& PhysicsWorld::get() {
    if (!gWorld) {
        gWorld = new PhysicsWorld();
        Engine::get().addFixedStepHook(gWorld);
    }
    return *gWorld;
}

PhysicsWorld* PhysicsWorld::existing() { return gWorld; }

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::destroyIfEmpty() {
    Impl& m = *impl_;
    if (m.inStep || m.dispatching) return;
    if (!m.bodies.empty() || !m.colliders.empty() || !m.wheels.empty()) return;
    Engine::get().removeFixedStepHook(this);
    gWorld = nullptr;
    delete this;
}

int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }
uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }

// ---- shapes ----

void PhysicsWorld::Impl::buildShape(ColliderState& cs) {
    Collider* c = cs.c;
    Vec3 s = c->gameObject()->transform().lossyScale();
    Vec3 as{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    cs.kind = c->shape();
    cs.trigger = c->isTrigger;
    switch (cs.kind) {
    case ColliderShape::Box: {
        auto* box = static_cast<BoxCollider*>(c);
        cs.half = scale(box->size, as) * 0.5f;
        cs.half = {std::max(cs.half.x, 1e-3f), std::max(cs.half.y, 1e-3f), std::max(cs.half.z, 1e-3f)};
        cs.shape = std::make_unique<btBoxShape>(toBt(cs.half));
        break;
    }
    case ColliderShape::Sphere: {
        auto* sp = static_cast<SphereCollider*>(c);
        cs.radius = std::max(1e-3f, sp->radius * std::max(as.x, std::max(as.y, as.z)));
        cs.shape = std::make_unique<btSphereShape>(cs.radius);
        break;
    }
    case ColliderShape::Capsule: {
        auto* cap = static_cast<CapsuleCollider*>(c);
        cs.axis = std::clamp(cap->direction, 0, 2);
        float axisScale = cs.axis == 0 ? as.x : (cs.axis == 1 ? as.y : as.z);
        float other = cs.axis == 0 ? std::max(as.y, as.z) : (cs.axis == 1 ? std::max(as.x, as.z) : std::max(as.x, as.y));
        cs.radius = std::max(1e-3f, cap->radius * other);
        cs.halfSegment = std::max(0.0f, cap->height * axisScale * 0.5f - cs.radius);
        if (cs.axis == 0) cs.shape = std::make_unique<btCapsuleShapeX>(cs.radius, cs.halfSegment * 2);
        else if (cs.axis == 1) cs.shape = std::make_unique<btCapsuleShape>(cs.radius, cs.halfSegment * 2);
        else cs.shape = std::make_unique<btCapsuleShapeZ>(cs.radius, cs.halfSegment * 2);
        break;
    }
    }
}

void PhysicsWorld::Impl::purgeContacts(const ColliderState* cs) {
    auto gone = [cs](const Contact& k) { return k.a == cs || k.b == cs; };
    prev.erase(std::remove_if(prev.begin(), prev.end(), gone), prev.end());
    cur.erase(std::remove_if(cur.begin(), cur.end(), gone), cur.end());
}

// Puts a collider into the world, on body b or (b null) as a static object.
void PhysicsWorld::Impl::attachCollider(ColliderState& cs, BodyState* b) {
    cs.body = b;
    cs.layerSeen = cs.c->gameObject()->layer;
    Transform& t = cs.c->gameObject()->transform();
    btTransform centre(btQuaternion::getIdentity(), toBt(cs.c->center));
    if (b) {
        Transform& bt = b->rb->gameObject()->transform();
        btTransform bodyObj = toBt(bt.position(), bt.rotation());
        btTransform colObj = toBt(t.position(), t.rotation());
        // Shape pose in the body's centre-of-mass frame.
        cs.local = b->comOffset().inverse() * bodyObj.inverse() * colObj * centre;
        if (cs.trigger) {
            cs.object = std::make_unique<btCollisionObject>();
            cs.object->setCollisionShape(cs.shape.get());
            cs.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                         btCollisionObject::CF_NO_CONTACT_RESPONSE);
            cs.object->setActivationState(DISABLE_DEACTIVATION);
            cs.object->setUserIndex(kOwnerCollider);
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

void PhysicsWorld::Impl::detachCollider(ColliderState& cs) {
    purgeContacts(&cs);
    if (cs.fresh) {
        fresh.erase(std::remove(fresh.begin(), fresh.end(), &cs), fresh.end());
        cs.fresh = false;
    }
    if (cs.object) {
        world.removeCollisionObject(cs.object.get());
        cs.object.reset();
    }
    if (BodyState* b = cs.body) {
        auto& list = cs.trigger && std::find(b->triggers.begin(), b->triggers.end(), &cs) != b->triggers.end()
                         ? b->triggers
                         : b->solids;
        bool solid = &list == &b->solids;
        list.erase(std::remove(list.begin(), list.end(), &cs), list.end());
        if (solid) rebuildCompound(*b);
    } else {
        statics.erase(std::remove(statics.begin(), statics.end(), &cs), statics.end());
    }
    cs.body = nullptr;
    cs.childIndex = -1;
}

void PhysicsWorld::Impl::setBodyMassProps(BodyState& b) {
    btRigidBody& body = *b.body;
    if (b.kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
    } else {
        btScalar mass = btMax(btScalar(1e-4f), btScalar(b.mass));
        btVector3 inertia(0, 0, 0);
        if (b.compound->getNumChildShapes() > 0) body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        else btSphereShape(0.5f).calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
    }
    body.updateInertiaTensor();
}

void PhysicsWorld::Impl::rebuildCompound(BodyState& b) {
    // Children in registration order, so a rebuilt body is the same body.
    std::sort(b.solids.begin(), b.solids.end(),
              [](const ColliderState* x, const ColliderState* y) { return x->serial < y->serial; });
    while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    for (size_t k = 0; k < b.solids.size(); ++k) {
        b.solids[k]->childIndex = static_cast<int>(k);
        b.compound->addChildShape(b.solids[k]->local, b.solids[k]->shape.get());
    }
    b.compound->recalculateLocalAabb();
    world.removeRigidBody(b.body.get());
    // One shape at the centre of mass needs no compound around it; Bullet's compound pairs cost
    // more than plain ones.
    const bool single = b.solids.size() == 1 && b.solids[0]->local.getOrigin().isZero() &&
                        b.solids[0]->local.getBasis() == btMatrix3x3::getIdentity();
    b.body->setCollisionShape(single ? b.solids[0]->shape.get() : static_cast<btCollisionShape*>(b.compound.get()));
    setBodyMassProps(b);
    world.addRigidBody(b.body.get());
    if (!b.gravity) b.body->setGravity(btVector3(0, 0, 0));
}

// ---- registration ----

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
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound.get());
    info.m_friction = 0.6f;
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(kOwnerBody);
    b.body->setUserPointer(&b);
    b.body->setWorldTransform(toBt(b.lastPos, b.lastRot) * b.comOffset());
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    b.body->setDamping(0, 0);
    if (b.kinematic) {
        b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.body->setActivationState(DISABLE_DEACTIVATION);
    }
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
        if (!cs || m.nearestBody(c->gameObject()) != &rb) continue;
        m.detachCollider(*cs);
        m.attachCollider(*cs, &b);
    }
    m.scratchWheels.clear();
    rb.gameObject()->getComponentsInChildren<WheelCollider>(m.scratchWheels);
    for (WheelCollider* w : m.scratchWheels) {
        WheelState* ws = w->state_;
        if (!ws || m.nearestBody(w->gameObject()) != &rb) continue;
        if (ws->body) {
            auto& l = ws->body->wheels;
            l.erase(std::remove(l.begin(), l.end(), ws), l.end());
            ws->body->wheelsDirty = true;
        }
        ws->body = &b;
        b.wheels.push_back(ws);
        b.wheelsDirty = true;
    }
    m.dirtyBodies = true;
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
    Impl& m = *impl_;
    BodyState* b = rb.state_;
    if (!b) return;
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
    for (ColliderState* cs : moved) m.detachCollider(*cs);
    m.world.removeRigidBody(b->body.get());
    rb.state_ = nullptr;
    for (ColliderState* cs : moved) {
        GameObject* g = cs->c->gameObject();
        if (!g->activeInHierarchy() || g->pendingDestroy() || !cs->c->enabled()) {
            cs->c->state_ = nullptr;
            auto it = std::find_if(m.colliders.begin(), m.colliders.end(),
                                   [cs](const std::unique_ptr<ColliderState>& p) { return p.get() == cs; });
            if (it != m.colliders.end()) m.colliders.erase(it);
            continue;
        }
        Rigidbody* outer = m.nearestBody(g);
        m.attachCollider(*cs, outer ? outer->state_ : nullptr);
    }
    auto it = std::find_if(m.bodies.begin(), m.bodies.end(),
                           [b](const std::unique_ptr<BodyState>& p) { return p.get() == b; });
    if (it != m.bodies.end()) m.bodies.erase(it);
    destroyIfEmpty();
}

void PhysicsWorld::addCollider(Collider& c) {
    Impl& m = *impl_;
    if (c.state_) return;
    auto owned = std::make_unique<ColliderState>();
    ColliderState& cs = *owned;
    cs.c = &c;
    cs.serial = m.nextSerial++;
    c.state_ = &cs;
    m.colliders.push_back(std::move(owned));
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
    auto it = std::find_if(m.colliders.begin(), m.colliders.end(),
                           [cs](const std::unique_ptr<ColliderState>& p) { return p.get() == cs; });
    if (it != m.colliders.end()) m.colliders.erase(it);
    destroyIfEmpty();
}

void PhysicsWorld::addWheel(WheelCollider& w) {
    Impl& m = *impl_;
    if (w.state_) return;
    auto owned = std::make_unique<WheelState>();
    WheelState& ws = *owned;
    ws.w = &w;
    ws.serial = m.nextSerial++;
    w.state_ = &ws;
    m.wheels.push_back(std::move(owned));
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
        b->wheels.erase(std::remove(b->wheels.begin(), b->wheels.end(), ws), b->wheels.end());
        b->wheelsDirty = true;
        m.dirtyBodies = true;
    }
    w.state_ = nullptr;
    auto it = std::find_if(m.wheels.begin(), m.wheels.end(),
                           [ws](const std::unique_ptr<WheelState>& p) { return p.get() == ws; });
    if (it != m.wheels.end()) m.wheels.erase(it);
    destroyIfEmpty();
}

void PhysicsWorld::refreshBody(Rigidbody& rb) {
    Impl& m = *impl_;
    BodyState* b = rb.state_;
    if (!b) return;
    btRigidBody& body = *b->body;
    bool kin = rb.isKinematic, grav = rb.useGravity;
    if (kin == b->kinematic && grav == b->gravity && rb.mass == b->mass) return;
    m.world.removeRigidBody(&body);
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
            body.forceActivationState(b->vehicle ? DISABLE_DEACTIVATION : ACTIVE_TAG);
            body.setDeactivationTime(0);
        }
    }
    b->mass = rb.mass;
    b->gravity = grav;
    body.setFlags(grav ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    m.setBodyMassProps(*b);
    m.world.addRigidBody(&body);
    if (!grav) body.setGravity(btVector3(0, 0, 0));
    body.activate(true);
}

void PhysicsWorld::refreshBounds(Rigidbody& rb) {
    BodyState* b = rb.state_;
    if (!b) return;
    impl_->world.updateSingleAabb(b->body.get());
    for (ColliderState* cs : b->triggers) impl_->world.updateSingleAabb(cs->object.get());
}

// ---- vehicles ----

void PhysicsWorld::Impl::rebuildVehicle(BodyState& b) {
    b.wheelsDirty = false;
    if (b.vehicle) {
        world.removeAction(b.vehicle.get());
        b.vehicle.reset();
    }
    for (WheelState* w : b.wheels) w->index = -1;
    if (b.wheels.empty()) return;
    std::sort(b.wheels.begin(), b.wheels.end(),
              [](const WheelState* x, const WheelState* y) { return x->serial < y->serial; });
    if (!b.raycaster) {
        auto caster = std::make_unique<PerVehicleRaycaster>();
        caster->world = &world;
        caster->body = &b;
        b.raycaster = std::move(caster);
    }
    b.vehicle = std::make_unique<btRaycastVehicle>(tuning, b.body.get(), b.raycaster.get());
    b.vehicle->setCoordinateSystem(0, 1, 2);
    Transform& bt = b.rb->gameObject()->transform();
    for (size_t k = 0; k < b.wheels.size(); ++k) {
        WheelCollider& w = *b.wheels[k]->w;
        Vec3 hardWorld = w.gameObject()->transform().transformPoint(w.center);
        Vec3 hardLocal = bt.inverseTransformPoint(hardWorld) - b.com;
        float rest = std::max(0.01f, w.suspensionDistance);
        btWheelInfo& info = b.vehicle->addWheel(toBt(hardLocal), btVector3(0, -1, 0), btVector3(-1, 0, 0), rest,
                                                std::max(0.01f, w.radius), tuning, hardLocal.z > 0);
        info.m_suspensionStiffness = w.suspensionStiffness;
        info.m_wheelsDampingCompression = w.suspensionDamping;
        info.m_wheelsDampingRelaxation = w.suspensionDamping * 1.2f;
        info.m_frictionSlip = w.friction;
        info.m_rollInfluence = 0.1f;
        info.m_maxSuspensionTravelCm = rest * 100;
        info.m_maxSuspensionForce = 1e9f;
        b.wheels[k]->index = static_cast<int>(k);
    }
    b.vehicle->resetSuspension();
    world.addAction(b.vehicle.get());
    b.body->setActivationState(DISABLE_DEACTIVATION);
}

void PhysicsWorld::Impl::applyWheelInputs(BodyState& b, float dt) {
    if (!b.vehicle) return;
    static_cast<PerVehicleRaycaster*>(b.raycaster.get())->next = 0;
    const btScalar mass = b.body->getInvMass() > 0 ? 1 / b.body->getInvMass() : 0;
    const int n = b.vehicle->getNumWheels();
    const btVector3 fwd = b.body->getWorldTransform().getBasis().getColumn(2);
    const btScalar along = btFabs(b.body->getLinearVelocity().dot(fwd));
    for (WheelState* ws : b.wheels) {
        if (ws->index < 0) continue;
        WheelCollider& w = *ws->w;
        const float r = std::max(0.01f, w.radius);
        b.vehicle->setSteeringValue(w.steerAngle * kDeg2Rad, ws->index);
        if (w.brakeTorque > 0) {
            // Bullet stops each wheel's contact as if it carried the whole body, so left alone
            // four braking wheels overshoot near rest and the body shudders; share the stopping
            // impulse out, with a floor that still holds the body against a modest slope.
            btScalar want = btScalar(w.brakeTorque) / r * dt;
            btScalar share = mass * btMax(along, btScalar(0.2f * 9.81f * dt)) / btMax(1, n);
            b.vehicle->applyEngineForce(0, ws->index);
            b.vehicle->setBrake(btMin(want, share), ws->index);
        } else {
            b.vehicle->applyEngineForce(w.motorTorque / r, ws->index);
            b.vehicle->setBrake(0, ws->index);
        }
    }
}

// ---- the step ----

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

void PhysicsWorld::Impl::syncIn(float dt) {
    if (Physics::gravity != gravity) {
        gravity = Physics::gravity;
        world.setGravity(toBt(gravity));
        for (auto& b : bodies)
            if (!b->gravity) b->body->setGravity(btVector3(0, 0, 0));
    }
    if (Physics::layerVersion() != layerVersion) {
        layerVersion = Physics::layerVersion();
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
        if (rb.isKinematic != b.kinematic || rb.useGravity != b.gravity || rb.mass != b.mass) {
            PhysicsWorld::get().refreshBody(rb);
        }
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
        if (!b.kinematic) applyForcesAndDrag(b, dt);
    }
}

// Constant torque, drag and wheel inputs for the coming step (one pass with the pose sync, so
// each body's memory is visited once before Bullet runs).
inline void PhysicsWorld::Impl::applyForcesAndDrag(BodyState& b, float dt) {
    btRigidBody& body = *b.body;
    Rigidbody& rb = *b.rb;
    if (nonZero(rb.constantRelativeTorque)) {
        body.applyTorque(body.getWorldTransform().getBasis() * toBt(rb.constantRelativeTorque));
        body.activate(true);
    }
    if (!body.isActive()) return;
    if (rb.drag > 0) body.setLinearVelocity(body.getLinearVelocity() * (1 / (1 + btScalar(dt) * rb.drag)));
    if (rb.angularDrag > 0) body.setAngularVelocity(body.getAngularVelocity() * (1 / (1 + btScalar(dt) * rb.angularDrag)));
    if (b.vehicle) applyWheelInputs(b, dt);
}

void PhysicsWorld::Impl::syncOut() {
    for (auto& bp : bodies) {
        BodyState& b = *bp;
        btRigidBody& body = *b.body;
        if (b.kinematic) {
            for (ColliderState* cs : b.triggers) cs->object->setWorldTransform(body.getWorldTransform() * cs->local);
            continue;
        }
        for (WheelState* ws : b.wheels)
            if (const btWheelInfo* info = wheelInfoOf(ws)) ws->w->grounded = info->m_raycastInfo.m_isInContact;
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

    // Compare with the last step: both sorted by key.
    events.clear();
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
            if (cur[i].trigger) push(EventKind::TriggerStay, cur[i]);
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
    Collision col;
    if (kind == EventKind::CollisionEnter) {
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
        if (!e.a.get() || !e.b.get() || !a->state() || !b->state()) continue;
        send(e.kind, *b, *a, e.point, -e.normalOnB);
    }
    dispatching = false;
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
    destroyIfEmpty();
}

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& dir, float maxDistance, RaycastHit& out,
                           uint32_t layerMask) {
    Impl& m = *impl_;
    Vec3 d = normalize(dir);
    if (!(maxDistance > 0) || (d.x == 0 && d.y == 0 && d.z == 0)) return false;
    if (m.boundsStale) m.refreshStaleBounds();
    RayQuery q;
    const btVector3 from = toBt(origin), to = toBt(origin + d * maxDistance);
    q.prepare(from, to);
    q.layerMask = layerMask;
    m.world.getBroadphase()->rayTest(from, to, q);
    if (!q.hit) return false;
    out.point = fromBt(from + q.dir * q.hitT);
    out.distance = static_cast<float>(q.hitT);
    out.normal = normalize(fromBt(q.hitNormal));
    out.collider = q.hit->c;
    out.gameObject = q.hit->owner();
    return true;
}

uint64_t PhysicsWorld::stateHash() const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* p, size_t n) {
        auto* c = static_cast<const unsigned char*>(p);
        for (size_t k = 0; k < n; ++k) {
            h ^= c[k];
            h *= 1099511628211ull;
        }
    };
    for (auto& b : impl_->bodies) {
        const btTransform& t = b->body->getWorldTransform();
        btScalar v[13] = {t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z(),
                          t.getRotation().x(), t.getRotation().y(), t.getRotation().z(), t.getRotation().w(),
                          b->body->getLinearVelocity().x(), b->body->getLinearVelocity().y(),
                          b->body->getLinearVelocity().z(), b->body->getAngularVelocity().x(),
                          b->body->getAngularVelocity().y(), b->body->getAngularVelocity().z()};
        mix(v, sizeof v);
    }
    return h;
}

// ---- wheel read-outs ----

btWheelInfo* wheelInfoOf(const WheelState* ws) {
    if (!ws || !ws->body || !ws->body->vehicle || ws->index < 0 || ws->index >= ws->body->vehicle->getNumWheels())
        return nullptr;
    return &ws->body->vehicle->getWheelInfo(ws->index);
}

}  // namespace kb
