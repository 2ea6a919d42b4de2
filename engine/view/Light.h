// A light (scene data names its kind `lightType`, as `type` names the component): a directional light shines along its object's forward (+Z); a point light lights
// what lies within `range` of its object, fading to nothing at the edge; a spot light does so only
// inside a cone of `spotAngle` degrees about its forward, softening toward the cone's rim.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"


namespace kb {

KB_ENUM_CLASS(LightType, Directional, Point, Spot)

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color{1, 0.96f, 0.9f, 1};
    float intensity = 1;
    float range = 10;
    float spotAngle = 60;  // the whole cone, degrees

    // Live ones, in the order they were enabled (what the renderer draws).
    static const std::vector<Light*>& all();
    void OnEnable() override;
    void OnDisable() override;

    static void reflect(ClassBuilder<Light>& c);
};

}  // namespace kb
