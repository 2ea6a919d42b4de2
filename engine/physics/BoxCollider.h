#pragma once

#include "engine/physics/Collider.h"

namespace kb {

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};  // full extents, local space
    ColliderShape shape() const override { return ColliderShape::Box; }
    static void reflect(ClassBuilder<BoxCollider>& c);
};

}  // namespace kb
