/*
 * Keeps one process-wide list of enabled lights, which all() hands out by reference; OnEnable and
 * OnDisable are what change it.
 */
#include "engine/view/Light.h"


#include <algorithm>

namespace kb {

namespace {
std::vector<Light*>& live() {
    // Never freed: components may leave after static destruction has begun.
    static auto* v = [] {
        auto* r = new std::vector<Light*>;
        r->reserve(1024);
        return r;
    }();
    return *v;
}
}  // namespace

const std::vector<Light*>& Light::all() { return live(); }

void Light::OnEnable() {
    // The search keeps a light from being listed twice if it is enabled again.
    if (std::find(live().begin(), live().end(), this) == live().end()) live().push_back(this);
}

// The others keep their enabled order, and a light not listed changes nothing.
void Light::OnDisable() { live().erase(std::remove(live().begin(), live().end(), this), live().end()); }

void Light::reflect(ClassBuilder<Light>& c) {
    c.field("lightType", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle);
}

}  // namespace kb

KB_COMPONENT_NAMED(kb::Light, Light);
