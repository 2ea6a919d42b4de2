// Fades its image in (from transparent) or out (from opaque) to `fadeAmount` every time it is
// shown, by a value tween that sets the image's alpha.
#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

class FadeEffectHandler : public kb::Component {
public:
    KB_MEMBER_ENUM_CLASS(FadeEffectHandler, eFADE_MODE, FadeIn = 0, fadeOut = 1)

    eFADE_MODE _fademode = eFADE_MODE::FadeIn;
    float fadeAmount = 0;
    float fadeTime = 0;
    float fadeDelay = 0;

    void OnEnable() override;
    void SetToDefaultValue();
    void RequestToFadeFrom(float _fd_time, float _fd_delay, float _fd_Amount);
    void OnUpdateProcess(float _value);

    static void reflect(kb::ClassBuilder<FadeEffectHandler>& c);
};
