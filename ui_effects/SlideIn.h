// The slide-in both move effects share: back to the element's home, then a move-from tween that
// brings it in from `distance` away on the side the mode names.
#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace kb {
class GameObject;
}

// mode: 0 up, 1 down, 2 left, 3 right; any other value leaves the element at home, unmoving.
// `home` is filled the first time (while it is still zero) from the element's place: its
// rectangle's position plus its local offset for a UI element, its local position otherwise.
void slideIn(kb::GameObject& go, kb::Vec3& home, int mode, float distance, float time, float delay, bool local,
             kb::EaseType ease);
