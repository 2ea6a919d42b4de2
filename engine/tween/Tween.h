// Tweens: one property of a scene object animated over game time (a paused game freezes them).
// An object runs at most one tween; starting another replaces it, and stop removes it, leaving
// the property where it stands. Tweens live in a pool that is advanced once per frame, after
// LateUpdate; a tween takes its first step in the frame after the one that started it, and its
// last step writes the end value exactly. The tween of an object that is not active in the
// hierarchy holds until it is shown again.
//
//   kb::Tweens::moveFrom(go, kb::TweenAxis::y, 1000, 0.5f, 0, true, EaseType::spring);
//   kb::Tweens::value(go, 0, 1, 2, 0, EaseType::linear, go, "OnUpdateProcess", true);
//   kb::Tweens::stop(go);
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/tween/Ease.h"

namespace kb {

class GameObject;

enum class TweenAxis { x, y, z };

class Tweens {
public:
    // The object's position jumps so that `axis` reads `target` and then returns to where it
    // was, over `time` seconds after `delay`; `local` works on the local position instead of the
    // world position.
    static void moveFrom(GameObject& go, TweenAxis axis, float target, float time, float delay, bool local,
                         EaseType ease);
    // The local scale's x and y jump to the given values (z is left alone) and return to what
    // they were. Scale is always local; the flag is accepted for symmetry with the moves.
    static void scaleFrom(GameObject& go, float x, float y, float time, float delay, bool local, EaseType ease);
    // The local scale's x and y go from their current values to the given ones, repeating as
    // `loop` says (a loop leg lasts `time`).
    static void scaleTo(GameObject& go, float x, float y, float time, EaseType ease, LoopType loop);
    // A number runs from `from` to `to`; each step calls the operation `op` (one float argument)
    // on the first component of `receiver` that offers it. The flag has no meaning for a number.
    // An operation no component offers is logged once and the number runs without a callback.
    static void value(GameObject& go, float from, float to, float time, float delay, EaseType ease,
                      GameObject& receiver, std::string_view op, bool local);
    // Removes the object's tween; false when it had none.
    static bool stop(GameObject& go);
    static bool isTweening(const GameObject& go);
    // Tweens in the pool that still have a live object.
    static size_t running();
    // Advances every tween by dt seconds of game time (the frame hook calls this with the
    // frame's game time).
    static void advance(float dt);
    // Drops every tween.
    static void clear();
};

}  // namespace kb
