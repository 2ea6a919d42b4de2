// Base of the collision shapes. A collider belongs to the nearest Rigidbody up its hierarchy
// (several make a compound shape), else it is static. Disabling a collider or deactivating its
// object ends its contacts silently (no exit report); enabling one that overlaps a body reports
// an enter on the next step. Size and centre are read when the collider is enabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

namespace kb {

class Rigidbody;
struct ColliderState;  // the physics world's side of a collider

enum class ColliderShape { Box, Sphere, Capsule };

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center;  // local offset of the shape

    // The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    virtual ColliderShape shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void reflect(ClassBuilder<Collider>& c);

    ColliderState* state() const { return state_; }

private:
    friend class PhysicsWorld;
    ColliderState* state_ = nullptr;
};

}  // namespace kb
