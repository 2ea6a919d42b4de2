/*
 * Matches the Animator's lastTrigger against the states each frame; a match other than the state
 * playing snapshots the parts' present pose, and Update then writes a mix of that snapshot and the
 * state's target to the transforms. Start must run first: it sizes the per-part arrays and
 * measures the rest positions that offsets are added to. Only the value lastTrigger holds at an
 * update counts, so sending the playing state again restarts nothing.
 */
#include "engine/anim/PoseAnimator.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace kb {

int PoseAnimator::stateIndex(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i] == name) return static_cast<int>(i);
    return -1;
}

Vec3 PoseAnimator::rotationOf(int state, size_t part) const {
    // With 3 parts, state 2's part 1 is entry 2 * 3 + 1 = 7. A state of -1 wraps to a huge index,
    // which the sign test below rejects.
    size_t k = static_cast<size_t>(state) * parts.size() + part;
    return state >= 0 && k < rotations.size() ? rotations[k] : Vec3{};
}

Vec3 PoseAnimator::offsetOf(int state, size_t part) const {
    size_t k = static_cast<size_t>(state) * parts.size() + part;
    return state >= 0 && k < offsets.size() ? offsets[k] : Vec3{};
}

void PoseAnimator::Start() {
    rest_.assign(parts.size(), Vec3{});
    fromRot_.assign(parts.size(), Vec3{});
    fromOff_.assign(parts.size(), Vec3{});
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i]) rest_[i] = parts[i]->transform().localPosition();
    started_ = true;
    if (!states.empty()) {
        // The first state is the pose at rest; shown at once, not blended into.
        enter(0);
        blend_ = 1;
    }
}

void PoseAnimator::enter(int state) {
    // Blend from wherever the parts are now (the pose being left may itself be mid-blend).
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i]) continue;
        fromRot_[i] = parts[i]->transform().localEulerAngles();
        // Angles above 180 become negative, so a part at 350 degrees turns to 0 through 10 degrees
        // instead of 350.
        for (float* a : {&fromRot_[i].x, &fromRot_[i].y, &fromRot_[i].z})
            if (*a > 180) *a -= 360;
        fromOff_[i] = parts[i]->transform().localPosition() - rest_[i];
    }
    state_ = state;
    currentState = states[static_cast<size_t>(state)];
    blend_ = 0;
}

void PoseAnimator::Update() {
    if (!started_ || states.empty()) return;
    if (auto* a = gameObject()->getComponent<Animator>()) {
        int want = stateIndex(a->lastTrigger);
        if (want >= 0 && want != state_) enter(want);
    }
    float dt = Time::deltaTime();
    // With blendTime 0.3, a frame of 0.03 s adds 0.1; zero or less completes the blend at once and
    // avoids the division.
    blend_ = blendTime > 0 ? clamp01(blend_ + dt / blendTime) : 1;
    float swing = state_ >= 0 && static_cast<size_t>(state_) < swings.size() ? swings[static_cast<size_t>(state_)] : 0;
    if (swing != 0) phase_ = std::fmod(phase_ + dt * swingRate * 2 * kPi, 2 * kPi);
    float k = blend_ * blend_ * (3 - 2 * blend_);  // smooth start and stop
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i]) continue;
        Vec3 r = fromRot_[i] + (rotationOf(state_, i) - fromRot_[i]) * k;
        Vec3 o = fromOff_[i] + (offsetOf(state_, i) - fromOff_[i]) * k;
        // Scaling by k lets the rocking grow in with the blend: at swing 20 and k 0.5 the peak is
        // 10 degrees.
        if (swing != 0) r.x += swing * k * std::sin(phase_) * (i % 2 ? -1.0f : 1.0f);
        Transform& t = parts[i]->transform();
        t.setLocalEulerAngles(r);
        t.setLocalPosition(rest_[i] + o);
    }
}

void PoseAnimator::reflect(ClassBuilder<PoseAnimator>& c) {
    c.field("parts", &PoseAnimator::parts)
        .field("states", &PoseAnimator::states)
        .field("rotations", &PoseAnimator::rotations)
        .field("offsets", &PoseAnimator::offsets)
        .field("swings", &PoseAnimator::swings)
        .field("swingRate", &PoseAnimator::swingRate)
        .field("blendTime", &PoseAnimator::blendTime)
        .field("currentState", &PoseAnimator::currentState);
}

}  // namespace kb

KB_COMPONENT_NAMED(kb::PoseAnimator, PoseAnimator);
