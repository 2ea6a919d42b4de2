/*
 * Adds the sphere's radius to the reflected fields it shares with its Collider base.
 */
#include "engine/physics/SphereCollider.h"

namespace kb {

void SphereCollider::reflect(ClassBuilder<SphereCollider>& c) {
    c.base<Collider>().field("radius", &SphereCollider::radius);
}
KB_COMPONENT_NAMED(kb::SphereCollider, SphereCollider);

}  // namespace kb
