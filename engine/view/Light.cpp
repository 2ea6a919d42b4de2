#include "engine/view/Light.h"

KB_ENUM(LightType, {"Directional", 0}, {"Point", 1})

namespace kb {

void Light::reflect(ClassBuilder<Light>& c) {
    c.field("type", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range);
}

}  // namespace kb

KB_COMPONENT_NAMED(kb::Light, Light)
