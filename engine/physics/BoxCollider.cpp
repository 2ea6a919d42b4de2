/*
 * Registers the box's size for reflection, on top of the base collider's fields.
 */
#include "engine/physics/BoxCollider.h"

namespace kb {

void BoxCollider::reflect(ClassBuilder<BoxCollider>& c) { c.base<Collider>().field("size", &BoxCollider::size); }
KB_COMPONENT_NAMED(kb::BoxCollider, BoxCollider);

}  // namespace kb
