// Slides its UI element in from one side every time it is shown, with a little overshoot at
// both ends (ease in-out back), in the element's local space.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

KB_ENUM_CLASS(eMOVE_MODE, Up = 0, Down = 1, Left = 2, Right = 3)

class MoveEffectHandler : public kb::Component {
public:
    eMOVE_MODE _moveMode = eMOVE_MODE::Up;
    float moveTime = 0;
    float moveDelay = 0;
    float defaultValue = 1000;

    void OnEnable() override;

    static void reflect(kb::ClassBuilder<MoveEffectHandler>& c);

private:
    kb::Vec3 _InitialPosition{0, 0, 0};  // home local position; (0, 0, 0) until first captured
};
