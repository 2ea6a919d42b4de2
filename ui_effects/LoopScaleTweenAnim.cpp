/*
 * Each showing resets the scale and schedules StartAnim, which restarts the pulse from a known
 * state.
 */
#include "ui_effects/LoopScaleTweenAnim.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

void LoopScaleTweenAnim::reflect(kb::ClassBuilder<LoopScaleTweenAnim>& c) {
    c.field("_xx", &LoopScaleTweenAnim::_xx)
        .field("_yy", &LoopScaleTweenAnim::_yy)
        .field("_time", &LoopScaleTweenAnim::_time)
        .field("_delay", &LoopScaleTweenAnim::_delay)
        .field("_easetype", &LoopScaleTweenAnim::_easetype)
        .field("_looptype", &LoopScaleTweenAnim::_looptype)
        .op("StartAnim", &LoopScaleTweenAnim::StartAnim);
}
KB_COMPONENT(LoopScaleTweenAnim);

void LoopScaleTweenAnim::OnEnable() {
    // A showing before the last one's delay ran out replaces its start: one pulse at a time.
    CancelInvoke(&LoopScaleTweenAnim::StartAnim);
    // Resetting here as well as in StartAnim keeps the element at its resting scale during the
    // delay, not at the size where the last pulse stopped.
    gameObject()->transform().setLocalScale(kb::Vec3::one());
    Invoke(&LoopScaleTweenAnim::StartAnim, _delay);
}

void LoopScaleTweenAnim::StartAnim() {
    kb::GameObject& go = *gameObject();
    // The running tween has to stop before the reset, or it could overwrite the scale of one.
    kb::Tweens::stop(go);
    go.transform().setLocalScale(kb::Vec3::one());
    kb::Tweens::scaleTo(go, _xx, _yy, _time, _easetype, _looptype);
}
