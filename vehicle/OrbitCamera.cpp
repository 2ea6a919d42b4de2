#include "vehicle/OrbitCamera.h"

#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace kb {

Vec3 orbitPosition(const Vec3& center, float yawDeg, float pitchDeg, float distance) {
    const float y = yawDeg * kDeg2Rad, p = pitchDeg * kDeg2Rad;
    const float flat = std::cos(p) * distance;
    return center + Vec3{-std::sin(y) * flat, std::sin(p) * distance, -std::cos(y) * flat};
}

float easeFraction(float sharpness, float dt) {
    if (sharpness <= 0) return 1;
    if (dt <= 0) return 0;
    return 1 - std::exp(-sharpness * dt);
}

void OrbitCamera::reflect(ClassBuilder<OrbitCamera>& c) {
    c.field("target", &OrbitCamera::target)
        .field("targetOffset", &OrbitCamera::targetOffset)
        .field("distance", &OrbitCamera::distance)
        .field("minDistance", &OrbitCamera::minDistance)
        .field("maxDistance", &OrbitCamera::maxDistance)
        .field("yaw", &OrbitCamera::yaw)
        .field("pitch", &OrbitCamera::pitch)
        .field("minPitch", &OrbitCamera::minPitch)
        .field("maxPitch", &OrbitCamera::maxPitch)
        .field("xSensitivity", &OrbitCamera::xSensitivity)
        .field("ySensitivity", &OrbitCamera::ySensitivity)
        .field("zoomSensitivity", &OrbitCamera::zoomSensitivity)
        .field("smoothing", &OrbitCamera::smoothing)
        .field("autoRotateSpeed", &OrbitCamera::autoRotateSpeed)
        .field("onlyWhileShown", &OrbitCamera::onlyWhileShown)
        .field("returnHome", &OrbitCamera::returnHome)
        .field("currentYaw", &OrbitCamera::curYaw_)
        .field("currentPitch", &OrbitCamera::curPitch_)
        .field("currentDistance", &OrbitCamera::curDistance_)
        .field("orbiting", &OrbitCamera::active_);
}
KB_COMPONENT(OrbitCamera);

bool OrbitCamera::gateOpen() const {
    if (!onlyWhileShown.get()) return true;
    // A page hidden by scaling it to nothing counts as closed, as it does for its buttons.
    for (const GameObject* g = onlyWhileShown.get(); g; g = g->parent()) {
        const Vec3 s = g->transform().localScale();
        if (std::fabs(s.x) < 1e-6f || std::fabs(s.y) < 1e-6f) return false;
    }
    return onlyWhileShown.get()->activeInHierarchy();
}

void OrbitCamera::Awake() {
    startPitch_ = pitch;
    startDistance_ = distance;
}

void OrbitCamera::beginFrom(GameObject& center) {
    const Vec3 c = center.transform().position() + targetOffset;
    const Vec3 off = transform().position() - c;
    const float d = length(off);
    if (d >= minDistance) {
        curDistance_ = d;
        curPitch_ = std::asin(clamp(off.y / d, -1, 1)) * kRad2Deg;
        curYaw_ = wrapDegrees(std::atan2(-off.x, -off.z) * kRad2Deg);
    } else {
        // Closer than the orbit may come (from a driver's-seat view, say) there is no place to keep:
        // start behind the target at the scene data's pitch and distance.
        const Vec3 fwd = center.transform().forward();
        curYaw_ = wrapDegrees(std::atan2(fwd.x, fwd.z) * kRad2Deg);
        curPitch_ = startPitch_;
        curDistance_ = startDistance_;
    }
    curDistance_ = clamp(curDistance_, minDistance, maxDistance);
    curPitch_ = clamp(curPitch_, minPitch, maxPitch);
    yaw = curYaw_;
    pitch = curPitch_;
    distance = curDistance_;
    active_ = true;
}

void OrbitCamera::follow(GameObject& center, float dt) {
    if (!active_) beginFrom(center);
    const Input::Orbit in = Input::takeOrbit();
    yaw = wrapDegrees(yaw + in.dragX * xSensitivity);
    if (!in.dragging && in.dragX == 0 && in.dragY == 0) yaw = wrapDegrees(yaw + autoRotateSpeed * dt);
    pitch = clamp(pitch + in.dragY * ySensitivity, minPitch, maxPitch);
    // Limits that cross (min above max) settle on the minimum rather than flip between them.
    distance = clamp(distance - in.zoom * zoomSensitivity, minDistance, std::max(minDistance, maxDistance));

    const float k = easeFraction(smoothing, dt);
    curYaw_ = wrapDegrees(curYaw_ + deltaAngle(curYaw_, yaw) * k);
    curPitch_ = lerpf(curPitch_, pitch, k);
    curDistance_ = lerpf(curDistance_, distance, k);

    const Vec3 c = center.transform().position() + targetOffset;
    transform().setPosition(orbitPosition(c, curYaw_, curPitch_, curDistance_));
    transform().lookAt(c);
}

void OrbitCamera::goHome() {
    if (returnHome && haveHome_) {
        transform().setPosition(homePosition_);
        transform().setRotation(homeRotation_);
    }
    active_ = false;
    haveHome_ = false;
}

void OrbitCamera::LateUpdate() {
    // Without a target of its own it is idle, or driven by another camera through follow().
    GameObject* t = target.get();
    if (!t) return;
    if (!gateOpen()) {
        if (active_) goHome();
        return;
    }
    if (!active_) {
        homePosition_ = transform().position();
        homeRotation_ = transform().rotation();
        haveHome_ = true;
    }
    // A camera is not part of the game's simulation: it moves while the game is paused too.
    follow(*t, Time::unscaledDeltaTime());
}

void OrbitCamera::stop() {
    active_ = false;
    haveHome_ = false;
}

void OrbitCamera::OnDisable() {
    if (active_ && haveHome_) goHome();
    stop();
}

}  // namespace kb
