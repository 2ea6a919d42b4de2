#include "ui_effects/MoveTweenAnim.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

KB_ENUM(MoveTweenAnim::eMOVE_MODE, {"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3})

void MoveTweenAnim::reflect(kb::ClassBuilder<MoveTweenAnim>& c) {
    c.field("_moveMode", &MoveTweenAnim::_moveMode)
        .field("moveTime", &MoveTweenAnim::moveTime)
        .field("moveDelay", &MoveTweenAnim::moveDelay)
        .field("defaultValue", &MoveTweenAnim::defaultValue)
        .field("_InitialPosition", &MoveTweenAnim::_InitialPosition)
        .field("tweenType", &MoveTweenAnim::tweenType);
}
KB_COMPONENT(MoveTweenAnim)

void MoveTweenAnim::OnEnable() {
    kb::GameObject& go = *gameObject();
    kb::Transform& tr = go.transform();
    // A UI element's offset from its layout slot is its transform's local position, so the
    // rectangle and the plain object read their home the same way.
    const bool ui = go.getComponent<kb::RectTransform>() != nullptr;
    kb::Vec3 d = _InitialPosition;
    if (kb::dot(d, d) < 1e-10f) _InitialPosition = tr.localPosition();
    kb::Tweens::stop(go);
    tr.setLocalPosition(_InitialPosition);

    const kb::Vec3 world = tr.position();
    float start = 0;
    kb::TweenAxis axis = kb::TweenAxis::y;
    switch (_moveMode) {
        case eMOVE_MODE::Up: start = world.y + defaultValue; break;
        case eMOVE_MODE::Down: start = world.y - defaultValue; break;
        case eMOVE_MODE::Left: start = world.x - defaultValue; axis = kb::TweenAxis::x; break;
        case eMOVE_MODE::Right: start = world.x + defaultValue; axis = kb::TweenAxis::x; break;
        default: return;
    }
    // On a UI element the start value, though taken from the world position, is used as a local
    // coordinate: under a canvas at the origin the two agree.
    kb::Tweens::moveFrom(go, axis, start, moveTime, moveDelay, ui, tweenType);
}
