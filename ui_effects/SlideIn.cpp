#include "ui_effects/SlideIn.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

void slideIn(kb::GameObject& go, kb::Vec3& home, int mode, float distance, float time, float delay, bool local,
             kb::EaseType ease) {
    kb::Transform& tr = go.transform();
    // A UI element's place is its rectangle's position plus the transform's offset (which the
    // tween moves); home is kept as that sum so a rect-laid element, whose offset rests at zero,
    // still has a captured home and never takes a mid-slide offset for one.
    const kb::RectTransform* rect = go.getComponent<kb::RectTransform>();
    const kb::Vec3 laidOut = rect ? rect->position : kb::Vec3{0, 0, 0};
    if (kb::dot(home, home) < 1e-10f) home = laidOut + tr.localPosition();
    kb::Tweens::stop(go);
    tr.setLocalPosition(home - laidOut);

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
