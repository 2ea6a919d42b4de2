/*
 * Each enable clears the object's tweens, sets the starting alpha and starts a linear tween
 * towards fadeAmount. The tween delivers its values by calling OnUpdateProcess by name, so the
 * reflected operation and the string in RequestToFadeFrom must stay the same.
 */
#include "ui_effects/FadeEffectHandler.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

// RequestToFadeFrom takes three numbers, more than a reflected operation carries; only this
// component calls it.
void FadeEffectHandler::reflect(kb::ClassBuilder<FadeEffectHandler>& c) {
    c.field("_fademode", &FadeEffectHandler::_fademode)
        .field("fadeAmount", &FadeEffectHandler::fadeAmount)
        .field("fadeTime", &FadeEffectHandler::fadeTime)
        .field("fadeDelay", &FadeEffectHandler::fadeDelay)
        .op("SetToDefaultValue", &FadeEffectHandler::SetToDefaultValue)
        .op("OnUpdateProcess", &FadeEffectHandler::OnUpdateProcess);
}
KB_COMPONENT(FadeEffectHandler);

void FadeEffectHandler::OnEnable() {
    // A tween left from an earlier showing would otherwise go on writing the alpha alongside the
    // new one.
    kb::Tweens::stop(*gameObject());
    SetToDefaultValue();
    RequestToFadeFrom(fadeTime, fadeDelay, fadeAmount);
}

void FadeEffectHandler::SetToDefaultValue() { OnUpdateProcess(_fademode == eFADE_MODE::fadeOut ? 1.0f : 0.0f); }

void FadeEffectHandler::RequestToFadeFrom(float _fd_time, float _fd_delay, float _fd_Amount) {
    kb::GameObject& go = *gameObject();
    // Must agree with the value SetToDefaultValue applies, or the image would jump when the tween
    // takes over.
    const float from = _fademode == eFADE_MODE::fadeOut ? 1.0f : 0.0f;
    kb::Tweens::value(go, from, _fd_Amount, _fd_time, _fd_delay, kb::EaseType::linear, go, "OnUpdateProcess", true);
}

void FadeEffectHandler::OnUpdateProcess(float _value) {
    if (kb::Image* img = gameObject()->getComponent<kb::Image>()) img->color.a = _value;
}
