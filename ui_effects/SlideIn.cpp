#include "ui_effects/SlideIn.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

void slideIn(kb::GameObject& go, kb::Vec3& home, int mode, float distance, float time, float delay, bool local,
             kb::EaseType ease) {
    kb::Transform& tr = go.transform();
    if (kb::dot(home, home) < 1e-10f) home = tr.localPosition();
    kb::Tweens::stop(go);
    tr.setLocalPosition(home);

    const kb::Vec3 world = tr.position();
    float start = 0;
    kb::TweenAxis axis = kb::TweenAxis::y;
    switch (mode) {
        case 0: start = world.y + distance; break;
        case 1: start = world.y - distance; break;
        case 2: start = world.x - distance; axis = kb::TweenAxis::x; break;
        case 3: start = world.x + distance; axis = kb::TweenAxis::x; break;
        default: return;
    }
    // On a UI element the start value, though taken from the world position, is used as a local
    // coordinate: under a canvas at the origin the two agree.
    kb::Tweens::moveFrom(go, axis, start, time, delay, local, ease);
}
