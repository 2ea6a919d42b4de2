/*
 * Turns the component's creation callback into a setKeepAlive call on its object.
 */
#include "engine/core/KeepAlive.h"

namespace kb {

void KeepAlive::OnCreated() { gameObject()->setKeepAlive(); }

void KeepAlive::reflect(ClassBuilder<KeepAlive>&) {}

}  // namespace kb

KB_COMPONENT_NAMED(kb::KeepAlive, KeepAlive);
