#pragma once

#include "engine/physics/Collider.h"

namespace kb {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;   // end to end, caps included
    int direction = 1;  // axis: 0 x, 1 y, 2 z
    ColliderShape shape() const override { return ColliderShape::Capsule; }
    static void reflect(ClassBuilder<CapsuleCollider>& c);
};

}  // namespace kb
