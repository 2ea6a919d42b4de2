/*
 * Hands each showing to slideIn with the ease chosen in tweenType. The home position is passed by
 * reference and is also a reflected field, so a nonzero value already there is taken as home and
 * not captured again.
 */
#include "ui_effects/MoveTweenAnim.h"

#include "engine/core/GameObject.h"
#include "ui_effects/SlideIn.h"
#include "engine/ui/RectTransform.h"

void MoveTweenAnim::reflect(kb::ClassBuilder<MoveTweenAnim>& c) {
    c.field("_moveMode", &MoveTweenAnim::_moveMode)
        .field("moveTime", &MoveTweenAnim::moveTime)
        .field("moveDelay", &MoveTweenAnim::moveDelay)
        .field("defaultValue", &MoveTweenAnim::defaultValue)
        .field("_InitialPosition", &MoveTweenAnim::_InitialPosition)
        .field("tweenType", &MoveTweenAnim::tweenType);
}
KB_COMPONENT(MoveTweenAnim);

void MoveTweenAnim::OnEnable() {
    // A UI element slides in its canvas's local space; a plain object in world space.
    kb::GameObject& go = *gameObject();
    // Having a RectTransform is what marks an object as a UI element here.
    const bool ui = go.getComponent<kb::RectTransform>() != nullptr;
    slideIn(go, _InitialPosition, static_cast<int>(_moveMode), defaultValue, moveTime, moveDelay, ui, tweenType);
}
