/*
 * Exposes the label's content, style and touch flag to reflection, then registers the component by
 * name.
 */
#include "engine/ui/Text.h"


namespace kb {

void Text::reflect(ClassBuilder<Text>& c) {
    c.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("alignment", &Text::alignment)
        .field("raycastTarget", &Text::raycastTarget);
}

}  // namespace kb

KB_COMPONENT_NAMED(kb::Text, Text);
