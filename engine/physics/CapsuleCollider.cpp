/*
 * Registers the capsule's radius, height and axis number for reflection, on top of the fields the
 * collider base registers.
 */
#include "engine/physics/CapsuleCollider.h"

namespace kb {

void CapsuleCollider::reflect(ClassBuilder<CapsuleCollider>& c) {
    c.base<Collider>()
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}
KB_COMPONENT_NAMED(kb::CapsuleCollider, CapsuleCollider);

}  // namespace kb
