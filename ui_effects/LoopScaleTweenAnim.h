// Pulses its element's scale between one and (`_xx`, `_yy`) for as long as it is shown,
// starting `_delay` seconds after each showing.
#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"
#include "engine/tween/Ease.h"

class LoopScaleTweenAnim : public kb::Component {
public:
    float _xx = 1.1f;
    float _yy = 1.1f;
    float _time = 0.5f;
    float _delay = 0;
    kb::EaseType _easetype = kb::EaseType::linear;
    kb::LoopType _looptype = kb::LoopType::pingPong;

    void OnEnable() override;
    void StartAnim();

    static void reflect(kb::ClassBuilder<LoopScaleTweenAnim>& c);
};
