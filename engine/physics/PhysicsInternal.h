// The physics world's private side: Bullet objects behind each component. Only engine/physics
// sources include this.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace kb {

class Rigidbody;
class WheelCollider;
struct BodyState;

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
    Collider* c = nullptr;
    uint32_t serial = 0;
    BodyState* body = nullptr;  // null: static
    std::unique_ptr<btCollisionShape> shape;
    // Own collision object: static colliders, and triggers riding on a body.
    std::unique_ptr<btCollisionObject> object;
    btTransform local;   // shape pose in the body's frame (attached) or the object's frame (static)
    int childIndex = -1; // in the body's compound
    Vec3 lastPos;        // static: object pose last given to Bullet
    Quat lastRot;
    bool trigger = false;
    bool fresh = false;  // static, enabled since the last step: meets sleeping bodies once
    int layerSeen = -1;  // own object's layer at the last step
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
    WheelCollider* w = nullptr;
    uint32_t serial = 0;
    BodyState* body = nullptr;
    int index = -1;  // in the body's vehicle
};

struct BodyState {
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
    bool kinematic = false;
    bool gravity = true;
    float mass = 1;
    Vec3 com;
    bool hasCom = false;
    int layerSeen = -1;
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

// The wheel's Bullet record, or null while the wheel is not on a vehicle.
btWheelInfo* wheelInfoOf(const WheelState* ws);

}  // namespace kb
