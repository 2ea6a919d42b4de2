/*
 * A collider that reports the sphere shape and adds a radius to Collider.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace kb {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    ColliderShape shape() const override { return ColliderShape::Sphere; }
    static void reflect(ClassBuilder<SphereCollider>& c);
};

}  // namespace kb
