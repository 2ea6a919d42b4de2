/*
 * Makes the canvas's sortingOrder reachable through reflection and registers the component.
 */
#include "engine/ui/Canvas.h"

#include "engine/reflect/Reflect.h"

namespace kb {

void Canvas::reflect(ClassBuilder<Canvas>& c) { c.field("sortingOrder", &Canvas::sortingOrder); }

}  // namespace kb

KB_COMPONENT_NAMED(kb::Canvas, Canvas);
