/*
 * Computes the easing curves as plain functions of t and picks one by its EaseType in ease(). Many
 * out curves are the in curve turned around, 1 - f(1 - t), and the in-out curves join two
 * half-size pieces at t = 0.5. The functions hold no state and do not clamp t themselves in
 * general; ease() does that before it calls them. Ends that the formula would miss are returned as
 * exact constants, which matters because mix() in the tween code writes its end points exactly
 * only for 0 and 1.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace kb {

namespace {
constexpr float kBack = 1.70158f;             // overshoot of the back curves (about 10 %)
constexpr float kBackInOut = kBack * 1.525f;  // the same overshoot for each half of in-out
float p2(float x) { return x * x; }
float p3(float x) { return x * x * x; }
float p4(float x) { return p2(p2(x)); }
float p5(float x) { return p4(x) * x; }
}  // namespace

float easeInQuad(float t) { return p2(t); }
float easeOutQuad(float t) { return 1 - p2(1 - t); }
// The factors 2, 4, 8 and 16 in the power curves make the first half reach 0.5 at t = 0.5, where
// the second half takes over: 2 * 0.25, 4 * 0.125 and so on. At t = 0.75 this one gives 1 - 0.25 /
// 2 = 0.875.
float easeInOutQuad(float t) { return t < 0.5f ? 2 * p2(t) : 1 - p2(-2 * t + 2) / 2; }
float easeInCubic(float t) { return p3(t); }
float easeOutCubic(float t) { return 1 - p3(1 - t); }
float easeInOutCubic(float t) { return t < 0.5f ? 4 * p3(t) : 1 - p3(-2 * t + 2) / 2; }
float easeInQuart(float t) { return p4(t); }
float easeOutQuart(float t) { return 1 - p4(1 - t); }
float easeInOutQuart(float t) { return t < 0.5f ? 8 * p4(t) : 1 - p4(-2 * t + 2) / 2; }
float easeInQuint(float t) { return p5(t); }
float easeOutQuint(float t) { return 1 - p5(1 - t); }
float easeInOutQuint(float t) { return t < 0.5f ? 16 * p5(t) : 1 - p5(-2 * t + 2) / 2; }
float easeInSine(float t) { return t >= 1 ? 1 : 1 - std::cos(t * kPi / 2); }
float easeOutSine(float t) { return std::sin(t * kPi / 2); }
float easeInOutSine(float t) { return t >= 1 ? 1 : -(std::cos(kPi * t) - 1) / 2; }
// The bare formula gives 2^-10, about 0.001, at t = 0, so the start would jump without the
// explicit 0.
float easeInExpo(float t) { return t <= 0 ? 0 : (t >= 1 ? 1 : std::exp2(10 * t - 10)); }
float easeOutExpo(float t) { return t >= 1 ? 1 : (t <= 0 ? 0 : 1 - std::exp2(-10 * t)); }
float easeInOutExpo(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
}
// fmax keeps the square root from a negative number, and so from NaN, if t lies outside 0..1.
float easeInCirc(float t) { return 1 - std::sqrt(std::fmax(0.0f, 1 - p2(t))); }
float easeOutCirc(float t) { return std::sqrt(std::fmax(0.0f, 1 - p2(t - 1))); }
float easeInOutCirc(float t) {
    return t < 0.5f ? (1 - std::sqrt(std::fmax(0.0f, 1 - p2(2 * t)))) / 2
                    : (std::sqrt(std::fmax(0.0f, 1 - p2(-2 * t + 2))) + 1) / 2;
}
float easeLinear(float t) { return t; }
// A damped wobble that overshoots and settles on the end: a sine whose frequency rises with t,
// fading with (1 - t)^2.2, on top of the straight line, lifted early by up to 20 %.
float easeSpring(float t) {
    // Past 1 the base of pow would be negative, which gives NaN with the exponent 2.2. The last
    // factor falls from 2.2 at t = 0 to 1 at t = 1; at t = 0.5 the whole comes to about 1.05,
    // already past the end.
    if (t >= 1) return 1;
    float v = (std::sin(t * kPi * (0.2f + 2.5f * p3(t))) * std::pow(1 - t, 2.2f) + t) * (1 + 1.2f * (1 - t));
    return v;
}
// Four pieces of the same parabola, each shifted to its own lowest point. As n is d squared, the
// first reaches 1 at t = 1 / d; the later ones dip to 0.75, 0.9375 and 0.984375.
float easeOutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    if (t >= 1) return 1;
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
float easeInBounce(float t) { return 1 - easeOutBounce(1 - t); }
float easeInOutBounce(float t) {
    return t < 0.5f ? (1 - easeOutBounce(1 - 2 * t)) / 2 : (1 + easeOutBounce(2 * t - 1)) / 2;
}
// The square outweighs the cube early on, so the curve first backs away: at t = 0.5 it is about
// -0.09.
float easeInBack(float t) { return (kBack + 1) * p3(t) - kBack * p2(t); }
float easeOutBack(float t) { return 1 + (kBack + 1) * p3(t - 1) + kBack * p2(t - 1); }
float easeInOutBack(float t) {
    return t < 0.5f ? (p2(2 * t) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                    : (p2(2 * t - 2) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
}
float easeInElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return -std::exp2(10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
}
float easeOutElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return std::exp2(-10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
}
float easeInOutElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // With this period the sine is -1 at t = 0.5, so both halves give 0.5 there and join without a
    // jump.
    constexpr float c = 2 * kPi / 4.5f;
    return t < 0.5f ? -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                    : (std::exp2(-20 * t + 10) * std::sin((20 * t - 11.125f) * c)) / 2 + 1;
}
// A kick toward the end value that rings down to nothing: period 0.3 of the tween time.
float easePunch(float t) {
    // At t = 0.075 the sine peaks and the result is about 0.59; it crosses zero at 0.15 and swings
    // back.
    if (t <= 0 || t >= 1) return 0;
    return std::exp2(-10 * t) * std::sin(t * (2 * kPi) / 0.3f);
}

float ease(EaseType type, float t) {
    using Fn = float (*)(float);
#define KB_EASE_FN(name, fn) fn,
    // Built from the same list as EaseType, so the enum value is the index. A new curve added to
    // the list enters both at the same place.
    static constexpr Fn kCurves[kEaseTypeCount] = {KB_EASE_CURVES(KB_EASE_FN)};
#undef KB_EASE_FN
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    // Type values can come from data as plain integers, so the index is checked before it reaches
    // the table.
    int k = static_cast<int>(type);
    if (k < 0 || k >= kEaseTypeCount) return t;
    return kCurves[k](t);
}

}  // namespace kb
