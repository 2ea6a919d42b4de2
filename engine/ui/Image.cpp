/*
 * Lists the picture's fields for reflection, so its sprite, tint, fill and touch settings can be
 * reached by name, and registers the component.
 */
#include "engine/ui/Image.h"


namespace kb {

void Image::reflect(ClassBuilder<Image>& c) {
    c.field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("fillAmount", &Image::fillAmount)
        .field("fillMethod", &Image::fillMethod)
        .field("preserveAspect", &Image::preserveAspect)
        .field("raycastTarget", &Image::raycastTarget);
}

}  // namespace kb

KB_COMPONENT_NAMED(kb::Image, Image);
