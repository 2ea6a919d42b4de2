/*
 * Merges the rumble requests made between two takes into one pending strength and duration, each
 * the larger of those asked for.
 */
#include "engine/core/Rumble.h"

#include <algorithm>

namespace kb {

void Rumble::request(float strength, float seconds) {
    strength = std::clamp(strength, 0.0f, 1.0f);
    seconds = std::clamp(seconds, 0.0f, 5.0f);
    // Requests (0.3, 2 s) and (0.8, 0.5 s) give 0.8 for 2 s.
    if (!pending_ || strength > strength_) strength_ = strength;
    seconds_ = pending_ ? std::max(seconds_, seconds) : seconds;
    pending_ = true;
    ++requests_;
}

bool Rumble::take(float& strength, float& seconds) {
    if (!pending_) return false;
    pending_ = false;
    strength = strength_;
    seconds = seconds_;
    return true;
}

void Rumble::reflect(ClassBuilder<Rumble>& c) { c.staticField("requests", &Rumble::requests_); }

}  // namespace kb

KB_CLASS_NAMED(kb::Rumble, Rumble);
