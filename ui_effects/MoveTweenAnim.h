// Slides its element in from one side every time it is shown: the element jumps `defaultValue`
// away along one axis and springs back to its home over `moveTime`. Works on UI elements (in
// their local space) and on plain scene objects (in world space).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/tween/Ease.h"

class MoveTweenAnim : public kb::Component {
public:
    KB_MEMBER_ENUM_CLASS(MoveTweenAnim, eMOVE_MODE, Up = 0, Down = 1, Left = 2, Right = 3)

    eMOVE_MODE _moveMode = eMOVE_MODE::Up;
    float moveTime = 0.5f;
    float moveDelay = 0;
    float defaultValue = 1000;

    void OnEnable() override;

    static void reflect(kb::ClassBuilder<MoveTweenAnim>& c);

private:
    kb::Vec3 _InitialPosition{0, 0, 0};  // home local position; (0, 0, 0) until first captured

public:
    kb::EaseType tweenType = kb::EaseType::spring;
};
