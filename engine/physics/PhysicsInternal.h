// The physics world's private side, shared by its sources: Bullet objects behind each component
// and the world's own state. Only engine/physics sources include this.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace kb {

class HingeJoint;
class Rigidbody;
class WheelCollider;
struct BodyState;

// The records below come and go in play (a light's collider switched on, a held car put back),
// so they are recycled rather than taken from the heap each time.
#define KB_RECYCLED_RECORD                                                          \
    static void* operator new(std::size_t size) { return pool::allocate(size); }   \
    static void operator delete(void* p) noexcept { pool::release(p); }

// What a Bullet collision object's user index says its user pointer is.
enum : int { kOwnerCollider = 1, kOwnerBody = 2 };

inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 fromBt(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline Quat fromBt(const btQuaternion& q) {
    return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
            static_cast<float>(q.w())};
}
inline btTransform toBt(const Vec3& p, const Quat& q) { return btTransform(toBt(q), toBt(p)); }

struct ColliderState {
    KB_RECYCLED_RECORD
    // What the pair filter and the ray tests read come first, on the record's first cache line.
    Collider* c = nullptr;
    GameObject* go = nullptr;  // c's object, one hop nearer for the ray casts' layer test
    BodyState* body = nullptr;  // null: static
    int layerSeen = -1;  // own object's layer at the last step
    bool trigger = false;
    uint32_t serial = 0;
    std::unique_ptr<btCollisionShape> shape;
    // Own collision object: static colliders, and triggers riding on a body.
    std::unique_ptr<btCollisionObject> object;
    btTransform local;   // shape pose in the body's frame (attached) or the object's frame (static)
    int childIndex = -1; // in the body's compound
    Vec3 lastPos;        // static: object pose last given to Bullet
    Quat lastRot;
    bool fresh = false;  // static, enabled since the last step: meets sleeping bodies once
    // Scaled dimensions, for the ray's start-inside test.
    ColliderShape kind = ColliderShape::Box;
    Vec3 half;
    float radius = 0;
    float halfSegment = 0;  // capsule: half the distance between the cap centres
    int axis = 1;
    GameObject* owner() const;  // the rigid body's object, else the collider's
    int layer() const;
};

struct WheelState {
    KB_RECYCLED_RECORD
    WheelCollider* w = nullptr;
    GameObject* go = nullptr;  // w's object, whose layer is taken every step
    int layer = 0;  // the wheel object's layer, taken with the wheel's inputs each step
    uint32_t serial = 0;
    BodyState* body = nullptr;
    int index = -1;  // in the body's vehicle
    Ref<Collider> ground;  // what the wheel's ray met at the last step
};

struct BodyState {
    KB_RECYCLED_RECORD
    // What the pair filter reads comes first, on the record's first cache line.
    int layerSeen = -1;
    bool kinematic = false;
    Rigidbody* rb = nullptr;
    uint32_t serial = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderState*> solids;    // compound children, by child index
    std::vector<ColliderState*> triggers;  // own objects following the body
    std::vector<WheelState*> wheels;
    std::unique_ptr<btVehicleRaycaster> raycaster;  // before vehicle: it outlives it
    std::unique_ptr<btRaycastVehicle> vehicle;
    bool wheelsDirty = false;
    bool gravity = true;
    float mass = 1;
    Vec3 com;
    bool hasCom = false;
    Vec3 lastPos;  // object pose last written to or read from the transform
    Quat lastRot;
    // A root transform still at this version holds lastPos and lastRot: no need to compare.
    uint32_t seenVersion = 0;
    bool versionKnown = false;
    // Bullet's basis when lastRot was taken from it; unchanged bits give the same rotation, so
    // a body that did not turn skips the matrix to quaternion conversion.
    btMatrix3x3 lastBasis;
    bool basisKnown = false;
    btTransform comOffset() const { return btTransform(btQuaternion::getIdentity(), toBt(com)); }
};

struct JointState {
    HingeJoint* j = nullptr;
    // The bodies it joins while it holds (own first), and Bullet's constraint between them.
    BodyState* own = nullptr;
    BodyState* other = nullptr;
    std::unique_ptr<btHingeConstraint> hinge;
};

// The wheel's Bullet record, or null while the wheel is not on a vehicle.
btWheelInfo* wheelInfoOf(const WheelState* ws);

// Which pairs Bullet looks at: something moving on one side, layers that collide, not two parts
// of one body; solid pairs need a dynamic body (kinematic and static solids pass through each
// other silently), trigger pairs any body.
bool pairAllowed(const btCollisionObject* a, const btCollisionObject* b);

class Dispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
    static bool isFresh(const btCollisionObject* o);
};

struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Bullet casts the wheels' rays in wheel order once per step; each ray takes its wheel's layer.
struct PerVehicleRaycaster : btVehicleRaycaster {
    btDiscreteDynamicsWorld* world = nullptr;
    const BodyState* body = nullptr;
    size_t next = 0;  // the wheel whose ray comes next; reset before each step
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;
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

enum class EventKind : uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay };

struct Event {
    EventKind kind;
    Ref<Collider> a, b;
    Vec3 point;
    Vec3 normalOnB;
};

// Drops the entry owning p (the state lists own their records; removal order is kept).
template <class T>
void eraseOwned(std::vector<std::unique_ptr<T>>& list, const T* p) {
    auto it = std::find_if(list.begin(), list.end(), [p](const std::unique_ptr<T>& q) { return q.get() == p; });
    if (it != list.end()) list.erase(it);
}

// Drops every occurrence of p from a list of borrowed pointers.
template <class T>
void eraseValue(std::vector<T*>& list, const T* p) {
    list.erase(std::remove(list.begin(), list.end(), p), list.end());
}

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
    std::vector<std::unique_ptr<JointState>> joints;
    bool jointsDirty = false;  // a joint may take hold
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

    void buildShape(ColliderState& cs);
    void attachCollider(ColliderState& cs, BodyState* b);
    void detachCollider(ColliderState& cs);
    void rebuildCompound(BodyState& b);
    void rebuildVehicle(BodyState& b);
    void setBodyMassProps(BodyState& b);
    // Kinematic and gravity switches, mass changes.
    void refreshBody(BodyState& b);
    void syncIn(float dt);
    // Once per body per step: the call would cost more than the usual no-op body.
    // True when it gave the wheels their inputs (and took their layers).
    [[gnu::always_inline]] inline bool applyForcesAndDrag(BodyState& b, float dt);
    void syncOut();
    void collectContacts();
    void dispatchEvents();
    void purgeContacts(const ColliderState* cs);
    void refilterPairs();
    void applyWheelInputs(BodyState& b, float dt);
    void refreshStaleBounds();
    void holdJoints();
    void letGo(JointState& js);
    // Joints holding body b let go (it leaves the world).
    void releaseJointsOf(const BodyState& b);
    void readJoints();
    void relayer(btCollisionObject& o, int& seen, int layer);
    void reinsert(btCollisionObject& o);
    // The enabled body the object moves with: its own, else the nearest ancestor's.
    Rigidbody* nearestBody(GameObject* go) const;
};

}  // namespace kb
