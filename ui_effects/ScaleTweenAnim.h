// Grows its element from zero width and height to its resting scale every time it is shown,
// or only the first time when `IsAnimOncePerSceneActive` is set.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/tween/Ease.h"

class ScaleTweenAnim : public kb::Component {
public:
    float AnimTime = 0.5f;
    float AnimDelay = 0;
    kb::Vec3 DefaultScaleValue{1, 1, 1};
    kb::EaseType tweenType = kb::EaseType::spring;
    bool IsAnimOncePerSceneActive = false;

    void OnEnable() override;

    static void reflect(kb::ClassBuilder<ScaleTweenAnim>& c);

private:
    int Animcount = 0;
};
