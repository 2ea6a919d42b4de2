#include "vehicle/ChaseCamera.h"
#include "vehicle/OrbitCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/view/Camera.h"
#include "vehicle/CameraViewHook.h"

namespace kb {

void ChaseCamera::reflect(ClassBuilder<ChaseCamera>& c) {
    c.field("distance", &ChaseCamera::distance)
        .staticField("shakeLeft", &ChaseCamera::shakeLeft_)
        .field("height", &ChaseCamera::height)
        .field("followSharpness", &ChaseCamera::followSharpness)
        .field("lookHeight", &ChaseCamera::lookHeight)
        .field("firstPersonOffset", &ChaseCamera::firstPersonOffset)
        .field("firstPersonPitch", &ChaseCamera::firstPersonPitch)
        .field("orbitDistance", &ChaseCamera::orbitDistance)
        .field("orbitHeight", &ChaseCamera::orbitHeight)
        .field("orbitSpeed", &ChaseCamera::orbitSpeed)
        .field("fieldOfView", &ChaseCamera::fieldOfView)
        .field("firstPersonAvailable", &ChaseCamera::firstPersonAvailable)
        .field("orbitAvailable", &ChaseCamera::orbitAvailable)
        .field("pivot", &ChaseCamera::pivot)
        .field("clearance", &ChaseCamera::clearance)
        .field("bodyMargin", &ChaseCamera::bodyMargin)
        .field("obstacleLayers", &ChaseCamera::obstacleLayers)
        .field("firstPersonHiddenLayers", &ChaseCamera::firstPersonHiddenLayers)
        .field("viewCount", &ChaseCamera::view_)
        .field("target", &ChaseCamera::target_)
        .op("SwitchView", &ChaseCamera::switchView);
}
KB_COMPONENT_NAMED(kb::ChaseCamera, ChaseCamera);

void ChaseCamera::clearGameHooks() {
    // The hooks are tested before each call, so the camera keeps working on its own target after
    // this.
    fallback_ = nullptr;
    boardingActive_ = nullptr;
    boardingPoint_ = nullptr;
    boardingLook_ = nullptr;
    fpListener_ = nullptr;
}

void ChaseCamera::Awake() { instance_ = this; }

void ChaseCamera::OnDestroy() {
    // Another camera may have registered itself since, and its entry must not be wiped.
    if (instance_.get() == this) instance_ = nullptr;
}

GameObject* ChaseCamera::followed() const {
    if (GameObject* t = target_.get()) return t;
    return fallback_ ? Ref<GameObject>(fallback_()).get() : nullptr;
}

bool ChaseCamera::boarding() const { return boardingActive_ && boardingActive_(); }

bool ChaseCamera::viewAvailable(int view) const {
    switch (view) {
    case 0: return true;
    // First person needs a vehicle to sit in, so it is unavailable with nothing to follow.
    case 1: return firstPersonAvailable && followed() != nullptr;
    case 2: return orbitAvailable;
    default: return false;
    }
}

void ChaseCamera::switchView() {
    // Brings any stored number into 0..2 first, negatives included: -1 becomes 2, which then steps
    // on to 0.
    view_ = ((view_ % 3) + 3) % 3;
    view_ = (view_ + 1) % 3;
    // An unavailable view is skipped by switching once more; when the next one is unavailable too
    // the switch goes on to the chase view (always available) rather than settle in it.
    while (!viewAvailable(view_)) view_ = (view_ + 1) % 3;
    // The chase view now jumps to its place instead of sweeping there from the old view's
    // position.
    snapped_ = false;
    if (auto* orbit = gameObject()->getComponent<OrbitCamera>()) orbit->stop();
    notifyView();
}

void ChaseCamera::notifyView() {
    // Sent on each switch, so a listener can hear false twice running, as when going from chase to
    // orbit with first person unavailable.
    const bool entered = view_ == 1;
    if (fpListener_) fpListener_(entered);
    if (GameObject* t = followed()) {
        t->forEachComponent([entered](Component& c) {
            if (auto* hook = dynamic_cast<CameraViewHook*>(&c)) hook->onFirstPersonView(entered);
        });
    }
}

void ChaseCamera::Update() {
    // Returning here leaves switch requests untaken while the boarding shot runs.
    if (boarding()) return;
    while (Input::takeCameraSwitch()) switchView();
}

void ChaseCamera::LateUpdate() {
    const float dt = Time::deltaTime();
    Transform& self = transform();
    // The old shake comes off before anything reads the position; otherwise the chase easing would
    // start from the jolted place and the offsets would build up.
    if (shakeApplied_.x != 0 || shakeApplied_.y != 0 || shakeApplied_.z != 0) {
        self.setPosition(self.position() - shakeApplied_);
        shakeApplied_ = {};
    }
    shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
    if (boarding()) {
        boardingStep(dt);
        return;
    }
    GameObject* t = followed();
    if (!t) return;
    // A change of target jumps the camera rather than flying it across the scene.
    if (lastFollowed_.get() != t) {
        lastFollowed_ = t;
        snapped_ = false;
    }
    // The last argument is true when the target comes from the fallback hook, which selects the
    // fallback distance and height.
    follow(*t, dt, !target_.get());
    if (shakeLeft_ > 0 && shakeSeconds_ > 0 && view_ != 2) {
        // Two unrelated fast wobbles, so the jolt has no steady direction.
        const float k = shakeMetres_ * shakeLeft_ / shakeSeconds_;
        // The countdown is the wobble's clock: 60 * 1.7 and 60 * 2.3 radians a second are about 16
        // and 22 swings. The strength k falls in step with it, to half when half the time is left.
        const float ph = shakeLeft_ * 60;
        shakeApplied_ = self.right() * (std::sin(ph * 1.7f) * k) + Vec3::up() * (std::cos(ph * 2.3f) * k * 0.6f);
        self.setPosition(self.position() + shakeApplied_);
    }
}

void ChaseCamera::follow(GameObject& target, float dt, bool fallback) {
    Transform& self = transform();
    Transform& tt = target.transform();
    const Vec3 tp = tt.position();
    const Vec3 look = tp + Vec3::up() * lookHeight;
    switch (view_) {
    case 1:
        self.setPosition(tt.transformPoint(firstPersonOffset));
        self.setRotation(tt.rotation() * fromEuler({firstPersonPitch, 0, 0}));
        break;
    case 2: {
        // With an orbit camera beside it the player turns the view; without, it circles by itself.
        if (auto* orbit = gameObject()->getComponent<OrbitCamera>(); orbit && orbit->enabled()) {
            orbit->follow(target, dt);
            break;
        }
        orbitAngle_ = wrapDegrees(orbitAngle_ + orbitSpeed * dt);
        const float a = orbitAngle_ * kDeg2Rad;
        const Vec3 want = tp + Vec3{std::sin(a) * orbitDistance, orbitHeight, std::cos(a) * orbitDistance};
        self.setPosition(keepClearOfBody(look, want, target));
        self.lookAt(look);
        break;
    }
    default: {
        const float d = fallback ? kFallbackDistance : distance;
        const float h = fallback ? kFallbackHeight : height;
        Vec3 fwd = tt.forward();
        fwd.y = 0;
        fwd = length(fwd) > 1e-4f ? normalize(fwd) : Vec3::forward();
        const Vec3 want = tp - fwd * d + Vec3::up() * h;
        // Eases toward its place, frame-rate independent; the first frame on a target jumps there.
        const float k = snapped_ ? 1 - std::exp(-followSharpness * dt) : 1;
        self.setPosition(keepClearOfBody(look, lerp(self.position(), want, k), target));
        self.lookAt(look);
        break;
    }
    }
    snapped_ = true;
    applyLens(fieldOfView, false);
}

void ChaseCamera::boardingStep(float dt) {
    Transform& self = transform();
    // With no boarding point the camera stays where it is; the look target below is handled
    // separately.
    if (GameObject* to = boardingPoint_ ? Ref<GameObject>(boardingPoint_()).get() : nullptr) {
        const Vec3 p = self.position();
        const Vec3 t = to->transform().position();
        // Closes 4 % of the gap in a 0.02 s frame; the cap prevents overshoot when a frame exceeds
        // half a second.
        Vec3 next = p + (t - p) * std::min(1.0f, 2 * dt);
        if (const GameObject* bus = followed())
            next = keepClear(bus->transform().position() + Vec3::up() * lookHeight, next, bus);
        self.setPosition(next);
    }
    if (GameObject* at = boardingLook_ ? Ref<GameObject>(boardingLook_()).get() : nullptr)
        self.lookAt(at->transform().position());
    if (GameObject* p = pivot.get()) p->transform().setLocalPosition(Vec3{});
    applyLens(kBoardingFieldOfView, false);
    // Leaving the boarding view eases back from wherever it ended.
    snapped_ = true;
}

namespace {
// Walks up the parents, counting the object itself; a null object is part of nothing.
bool partOf(const GameObject* go, const GameObject* own) {
    for (; go; go = go->parent())
        if (go == own) return true;
    return false;
}
}  // namespace

// Casts from the looked-at point toward the wanted place and stops short of the first real
// obstacle. Triggers and the followed object's own colliders are stepped past, up to eight of
// them, after which the wanted place is returned unchanged.
Vec3 ChaseCamera::keepClear(const Vec3& from, const Vec3& to, const GameObject* own) const {
    constexpr int kMaxPassed = 8;        // triggers and own colliders looked through, at most
    constexpr float kStepPast = 0.01f;   // a passed collider's far side is entered from inside
    Vec3 dir = to - from;
    const float len = length(dir);
    // Too short to give a direction, and dividing by it would blow up.
    if (len < 1e-4f) return to;
    dir = dir * (1 / len);
    float along = 0;
    for (int k = 0; k < kMaxPassed && along < len; ++k) {
        RaycastHit hit;
        if (!Physics::raycast(from + dir * along, dir, len - along, hit, static_cast<uint32_t>(obstacleLayers))) return to;
        const float at = along + hit.distance;
        const bool passable = (hit.collider && hit.collider->isTrigger) || partOf(hit.gameObject, own) ||
                              (hit.collider && partOf(hit.collider->gameObject(), own));
        // A wall 4 m out with a clearance of 0.3 puts the camera at 3.7 m. The floor of zero keeps
        // a very near wall from pushing it behind the starting point.
        if (!passable) return from + dir * std::max(0.0f, at - clearance);
        // Without this small step the next cast would start on the surface just passed and could
        // hit it again.
        along = at + kStepPast;
    }
    return to;
}

bool ChaseCamera::nearBody(GameObject& own, const Vec3& p) const {
    // The vehicle and what rides on it (a roof rack's rails): every solid box in its hierarchy.
    bool near = false;
    own.forEachComponent([&](Component& c) {
        auto* box = dynamic_cast<BoxCollider*>(&c);
        if (near || !box || box->isTrigger || !box->enabled()) return;
        const Vec3 d = box->transform().inverseTransformPoint(p) - box->center;
        near = std::fabs(d.x) < box->size.x / 2 + bodyMargin && std::fabs(d.y) < box->size.y / 2 + bodyMargin &&
               std::fabs(d.z) < box->size.z / 2 + bodyMargin;
    });
    if (near) return true;
    for (Transform* child : own.transform().children())
        if (GameObject* g = child->gameObject(); g && g->activeInHierarchy() && nearBody(*g, p)) return true;
    return false;
}

Vec3 ChaseCamera::keepClearOfBody(const Vec3& from, const Vec3& to, GameObject& own) const {
    const Vec3 clear = keepClear(from, to, &own);
    if (!nearBody(own, clear)) return clear;
    // Swing the place up about the look point, keeping its distance, a step at a time; short of
    // straight up, so the view still has a way to look down at the vehicle.
    constexpr int kSteps = 12;
    constexpr float kHighest = 85 * kDeg2Rad;
    Vec3 away = to - from;
    const float reach = std::max(length(away), 1.0f);
    Vec3 flat{away.x, 0, away.z};
    flat = length(flat) > 1e-4f ? normalize(flat) : own.transform().forward() * -1.0f;
    const float start = std::atan2(away.y, std::sqrt(away.x * away.x + away.z * away.z));
    for (int k = 1; k <= kSteps; ++k) {
        const float e = start + (kHighest - start) * static_cast<float>(k) / kSteps;
        const Vec3 up = from + (flat * std::cos(e) + Vec3::up() * std::sin(e)) * reach;
        const Vec3 p = keepClear(from, up, &own);
        if (!nearBody(own, p)) return p;
    }
    // Under a low roof with the vehicle against a wall: the highest clear place found.
    return keepClear(from, from + (flat * std::cos(kHighest) + Vec3::up() * std::sin(kHighest)) * reach, &own);
}

void ChaseCamera::applyLens(float fov, bool ortho) {
    // Recorded even when no Camera is found below.
    appliedFov_ = fov;
    orthographic_ = ortho;
    Camera* cam = gameObject()->getComponentInChildren<Camera>(true);
    if (!cam) return;
    cam->fieldOfView = fov;
    cam->orthographic = ortho;
    // Only the layers this camera took away are given back, so a layer the scene keeps off the
    // lens (a map backdrop) stays off after the first-person view.
    const bool inside = view_ == 1 && !boarding();
    // The flag limits this to the first frame inside: a second pass would find the layers already
    // gone, store zero and lose what to restore.
    if (inside && !layersRemoved_) {
        // With a mask of 7 and hidden layers 12, only 4 is removed, leaving 3; leaving the view
        // restores 7, and 8 stays off.
        removedLayers_ = cam->cullingMask & firstPersonHiddenLayers;
        cam->cullingMask &= ~removedLayers_;
        layersRemoved_ = true;
    } else if (!inside && layersRemoved_) {
        cam->cullingMask |= removedLayers_;
        layersRemoved_ = false;
    }
}

}  // namespace kb
