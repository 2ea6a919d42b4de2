/*
 * Each enable that is allowed to play stops older tweens, restores the resting scale and grows the
 * element from zero.
 */
#include "ui_effects/ScaleTweenAnim.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

void ScaleTweenAnim::reflect(kb::ClassBuilder<ScaleTweenAnim>& c) {
    c.field("AnimTime", &ScaleTweenAnim::AnimTime)
        .field("AnimDelay", &ScaleTweenAnim::AnimDelay)
        .field("DefaultScaleValue", &ScaleTweenAnim::DefaultScaleValue)
        .field("tweenType", &ScaleTweenAnim::tweenType)
        .field("IsAnimOncePerSceneActive", &ScaleTweenAnim::IsAnimOncePerSceneActive)
        .field("Animcount", &ScaleTweenAnim::Animcount);
}
KB_COMPONENT(ScaleTweenAnim);

void ScaleTweenAnim::OnEnable() {
    // Animcount belongs to this instance and is not reset here, so hiding and showing the element
    // does not replay a once-only animation.
    if (IsAnimOncePerSceneActive && Animcount > 0) return;
    kb::GameObject& go = *gameObject();
    kb::Tweens::stop(go);
    // Comes before scaleFrom so that a growth cut short does not leave its partial size as the
    // scale to grow to.
    go.transform().setLocalScale(DefaultScaleValue);
    kb::Tweens::scaleFrom(go, 0, 0, AnimTime, AnimDelay, true, tweenType);
    ++Animcount;
}
