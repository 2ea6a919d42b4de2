/*
 * Lists the rectangle's placement fields for reflection and registers the component; no geometry
 * is computed here, only the authored values are exposed.
 */
#include "engine/ui/RectTransform.h"

#include "engine/reflect/Reflect.h"

namespace kb {

void RectTransform::reflect(ClassBuilder<RectTransform>& c) {
    c.field("anchor", &RectTransform::anchor)
        .field("pivot", &RectTransform::pivot)
        .field("position", &RectTransform::position)
        .field("size", &RectTransform::size)
        .field("stretch", &RectTransform::stretch);
}

}  // namespace kb

KB_COMPONENT_NAMED(kb::RectTransform, RectTransform);
