// The HUD's speedometer and gear read-out: the bus's speed in the player's units (km/h or mph)
// and its gear: "D" and the gear driving forward ("D2"), "R" backing up, "N" standing with no
// throttle, "P" while a stop holds the bus.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

namespace kb {
class Text;
class Image;
}

class Speedometer : public kb::Component {
public:
    kb::Ref<kb::Text> Speedtext;
    kb::Ref<kb::Text> Unitstext;
    kb::Ref<kb::Text> Geartext;
    kb::Ref<kb::Image> Needle;          // optional dial: fillAmount is the share of top speed

    // Read-outs.
    int Speed = 0;                      // shown value, in the player's units
    std::string Gear = "N";

    void Start() override;
    void LateUpdate() override;

    static void reflect(kb::ClassBuilder<Speedometer>& c);

private:
    int units_ = 0;
    int shown_ = -1;
};
