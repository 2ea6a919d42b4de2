// Puts a wheel's model where its wheel collider is this frame: at the wheel's centre on its
// suspension, turned by its steer angle and rolled by how far it has turned (from its rpm).
// The model's axle is its X axis.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

namespace kb {

class WheelCollider;

class WheelModel : public Component {
public:
    Ref<WheelCollider> wheel;
    float spin = 0;  // degrees rolled, 0..360 (read-only in practice)

    void LateUpdate() override;
    static void reflect(ClassBuilder<WheelModel>& c);
};

}  // namespace kb
