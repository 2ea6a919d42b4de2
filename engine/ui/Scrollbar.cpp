/*
 * Exposes the bar's state and look to reflection and registers the component; value is neither
 * clamped nor moved here.
 */
#include "engine/ui/Scrollbar.h"


namespace kb {

void Scrollbar::reflect(ClassBuilder<Scrollbar>& c) {
    c.field("value", &Scrollbar::value)
        .field("size", &Scrollbar::size)
        .field("direction", &Scrollbar::direction)
        .field("handleColor", &Scrollbar::handleColor)
        .field("interactable", &Scrollbar::interactable);
}

}  // namespace kb

KB_COMPONENT_NAMED(kb::Scrollbar, Scrollbar);
