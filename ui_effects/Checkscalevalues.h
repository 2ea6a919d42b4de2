// Gives its element back the scale it had when shown, once it is hidden, so an element hidden in
// the middle of a scale effect comes back at its resting scale.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

class Checkscalevalues : public kb::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    static void reflect(kb::ClassBuilder<Checkscalevalues>& c);

private:
    kb::Vec3 Scalevalues{0, 0, 0};
};
