#include "engine/view/Light.h"

KB_ENUM(LightType, {"Directional", 0}, {"Point", 1})

#include <algorithm>

namespace kb {

namespace {
std::vector<Light*>& live() {
    static std::vector<Light*> v = [] {
        std::vector<Light*> r;
        r.reserve(1024);
        return r;
    }();
    return v;
}
}  // namespace

const std::vector<Light*>& Light::all() { return live(); }

void Light::OnEnable() {
    if (std::find(live().begin(), live().end(), this) == live().end()) live().push_back(this);
}

void Light::OnDisable() { live().erase(std::remove(live().begin(), live().end(), this), live().end()); }

void Light::reflect(ClassBuilder<Light>& c) {
    c.field("type", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range);
}

}  // namespace kb

KB_COMPONENT_NAMED(kb::Light, Light)
