// Ease curves: each maps the share of a tween's time that has passed (0..1) to the share of the
// way it has moved. Every curve starts at 0 and ends at 1 except punch, which kicks out and
// settles back at 0 (a knock that leaves the value where it was). Back, elastic, spring and
// bounce overshoot or dip outside 0..1 on purpose.
#pragma once

#include "engine/reflect/Reflect.h"

// Every curve once, in the order scene data numbers them (0..32): its name in scene data and
// the function that draws it. EaseType, its name table and the curve table come from here.
#define KB_EASE_CURVES(X)                                                                     \
    X(easeInQuad, easeInQuad) X(easeOutQuad, easeOutQuad) X(easeInOutQuad, easeInOutQuad)     \
    X(easeInCubic, easeInCubic) X(easeOutCubic, easeOutCubic) X(easeInOutCubic, easeInOutCubic) \
    X(easeInQuart, easeInQuart) X(easeOutQuart, easeOutQuart) X(easeInOutQuart, easeInOutQuart) \
    X(easeInQuint, easeInQuint) X(easeOutQuint, easeOutQuint) X(easeInOutQuint, easeInOutQuint) \
    X(easeInSine, easeInSine) X(easeOutSine, easeOutSine) X(easeInOutSine, easeInOutSine)     \
    X(easeInExpo, easeInExpo) X(easeOutExpo, easeOutExpo) X(easeInOutExpo, easeInOutExpo)     \
    X(easeInCirc, easeInCirc) X(easeOutCirc, easeOutCirc) X(easeInOutCirc, easeInOutCirc)     \
    X(linear, easeLinear) X(spring, easeSpring)                                               \
    X(easeInBounce, easeInBounce) X(easeOutBounce, easeOutBounce) X(easeInOutBounce, easeInOutBounce) \
    X(easeInBack, easeInBack) X(easeOutBack, easeOutBack) X(easeInOutBack, easeInOutBack)     \
    X(easeInElastic, easeInElastic) X(easeOutElastic, easeOutElastic) X(easeInOutElastic, easeInOutElastic) \
    X(punch, easePunch)

namespace kb {

#define KB_EASE_NAME(name, fn) name,
KB_ENUM_CLASS(EaseType, KB_EASE_CURVES(KB_EASE_NAME))
#undef KB_EASE_NAME

// How a tween repeats: once, from the start again, or back and forth.
KB_ENUM_CLASS(LoopType, none, loop, pingPong)

#define KB_EASE_ONE(name, fn) +1
constexpr int kEaseTypeCount = 0 KB_EASE_CURVES(KB_EASE_ONE);
#undef KB_EASE_ONE

// The curves one by one (t in 0..1).
#define KB_EASE_DECL(name, fn) float fn(float t);
KB_EASE_CURVES(KB_EASE_DECL)
#undef KB_EASE_DECL

// The curve of a type at t (clamped to 0..1); an unknown type value eases linearly.
float ease(EaseType type, float t);

}  // namespace kb
