// A brake key (or a pad button) is all or nothing: held from its press, the brake it gives
// rises from a gentle first bite to full over a short ramp, so a tap slows the bus softly and
// a hold still stops it hard. An analogue pedal below the ramp is not held back by it.
#pragma once

#include "engine/core/Math.h"

namespace kb {

// Share of full brake after the key has been held this long; firstShare at the press.
inline float brakeRampShare(float heldSeconds, float firstShare, float rampSeconds) {
    const float s = rampSeconds > 0 ? clamp01(heldSeconds / rampSeconds) : 1.0f;
    return firstShare + (1 - firstShare) * s * s;
}

}  // namespace kb
