// Ease curves: each maps the share of a tween's time that has passed (0..1) to the share of the
// way it has moved. Every curve starts at 0 and ends at 1 except punch, which kicks out and
// settles back at 0 (a knock that leaves the value where it was). Back, elastic, spring and
// bounce overshoot or dip outside 0..1 on purpose.
#pragma once

#include "engine/reflect/Reflect.h"

// In the order scene data numbers them (0..32).
enum class EaseType {
    easeInQuad, easeOutQuad, easeInOutQuad,
    easeInCubic, easeOutCubic, easeInOutCubic,
    easeInQuart, easeOutQuart, easeInOutQuart,
    easeInQuint, easeOutQuint, easeInOutQuint,
    easeInSine, easeOutSine, easeInOutSine,
    easeInExpo, easeOutExpo, easeInOutExpo,
    easeInCirc, easeOutCirc, easeInOutCirc,
    linear, spring,
    easeInBounce, easeOutBounce, easeInOutBounce,
    easeInBack, easeOutBack, easeInOutBack,
    easeInElastic, easeOutElastic, easeInOutElastic,
    punch,
};
KB_ENUM_DECL(EaseType)

// How a tween repeats: once, from the start again, or back and forth.
enum class LoopType { none, loop, pingPong };
KB_ENUM_DECL(LoopType)

namespace kb {

constexpr int kEaseTypeCount = 33;

float easeInQuad(float t);
float easeOutQuad(float t);
float easeInOutQuad(float t);
float easeInCubic(float t);
float easeOutCubic(float t);
float easeInOutCubic(float t);
float easeInQuart(float t);
float easeOutQuart(float t);
float easeInOutQuart(float t);
float easeInQuint(float t);
float easeOutQuint(float t);
float easeInOutQuint(float t);
float easeInSine(float t);
float easeOutSine(float t);
float easeInOutSine(float t);
float easeInExpo(float t);
float easeOutExpo(float t);
float easeInOutExpo(float t);
float easeInCirc(float t);
float easeOutCirc(float t);
float easeInOutCirc(float t);
float easeLinear(float t);
float easeSpring(float t);
float easeInBounce(float t);
float easeOutBounce(float t);
float easeInOutBounce(float t);
float easeInBack(float t);
float easeOutBack(float t);
float easeInOutBack(float t);
float easeInElastic(float t);
float easeOutElastic(float t);
float easeInOutElastic(float t);
float easePunch(float t);

// The curve of a type at t (clamped to 0..1); an unknown type value eases linearly.
float ease(EaseType type, float t);

}  // namespace kb
