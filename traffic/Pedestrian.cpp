#include "traffic/Pedestrian.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "traffic/CheckSignal.h"
#include "traffic/CreateAIplayers.h"
#include "traffic/MovingAICar.h"

namespace {
constexpr float kArrive = 0.05f;   // m from the kerb it walks to
constexpr float kEyeHeight = 1.0f; // m above its feet that it looks along the road from

kb::Vec3 flat(kb::Vec3 v) { return {v.x, 0, v.z}; }

// Whether a vehicle at `pos` moving at `vel` is on the crossing from `from` to `to` or about to
// reach it. Along the road a vehicle's middle may stand a long bus's half length off the line
// it still covers.
bool coming(const kb::Vec3& pos, const kb::Vec3& vel, const kb::Vec3& from, const kb::Vec3& to) {
    const kb::Vec3 across = flat(to - from);
    const float width = kb::length(across);
    if (width < 1e-3f) return false;
    const kb::Vec3 w = across / width;
    const kb::Vec3 road{-w.z, 0, w.x};
    const kb::Vec3 rel = flat(pos - from);
    const float side = kb::dot(rel, w);
    if (side < -2 || side > width + 2) return false;  // not on this road
    const float along = kb::dot(rel, road);
    if (std::fabs(along) < Pedestrian::kCoverHalfLength) return true;
    const float closing = -kb::dot(flat(vel), road) * (along > 0 ? 1.0f : -1.0f);
    return closing > 0.5f && std::fabs(along) < Pedestrian::kLookDistance + Pedestrian::kLookSeconds * closing;
}
}  // namespace

void Pedestrian::reflect(kb::ClassBuilder<Pedestrian>& c) {
    c.field("Signal", &Pedestrian::Signal)
        .field("Nearkerb", &Pedestrian::Nearkerb)
        .field("Farkerb", &Pedestrian::Farkerb)
        .field("Startdelay", &Pedestrian::Startdelay)
        .field("Speed", &Pedestrian::Speed)
        .field("_Thisanim", &Pedestrian::_Thisanim)
        .field("Hitzone", &Pedestrian::Hitzone)
        .field("Body", &Pedestrian::Body)
        .field("IsCrossing", &Pedestrian::IsCrossing)
        .field("IsBlocked", &Pedestrian::IsBlocked)
        .field("Crossings", &Pedestrian::Crossings)
        .field("Hits", &Pedestrian::Hits);
}
KB_COMPONENT(Pedestrian);

void Pedestrian::OnEnable() {
    if (std::find(live_.begin(), live_.end(), this) == live_.end()) live_.push_back(this);
}

void Pedestrian::OnDisable() { live_.erase(std::remove(live_.begin(), live_.end(), this), live_.end()); }

void Pedestrian::Start() {
    if (auto* own = gameObject()->getComponent<kb::Animator>()) _Thisanim = own;
    send("Idle");
    face(Farkerb - Nearkerb);
    onRoad(false);
}

void Pedestrian::onRoad(bool on) {
    IsCrossing = on;
    // On the kerb the volume drivers see is put out of every ray's reach, not switched off:
    // moving a static volume costs nothing, taking it out of the world and back would allocate.
    if (kb::Collider* body = Body.get()) body->transform().setLocalPosition(on ? kb::Vec3{} : kb::Vec3{0, kOutOfSight, 0});
}

void Pedestrian::send(const char* trigger) {
    if (kb::Animator* a = _Thisanim.get()) a->setTrigger(trigger);
}

void Pedestrian::face(const kb::Vec3& dir) {
    if (kb::length(flat(dir)) > 1e-4f) transform().setRotation(kb::lookRotation(flat(dir)));
}

bool Pedestrian::vehicleComing(const kb::Vec3& from) const {
    const kb::Vec3 to = atFar_ ? Nearkerb : Farkerb;
    if (const kb::GameObject* bus = bus_.get())
        if (const auto* body = bus->getComponent<kb::Rigidbody>(); body && coming(bus->transform().position(), body->velocity(), from, to))
            return true;
    if (const CreateAIplayers* spawner = CreateAIplayers::Obj.get()) {
        for (const auto& ref : spawner->Allmovingvehilces) {
            const MovingAICar* car = ref.get();
            if (!car) continue;
            const auto* body = car->gameObject()->getComponent<kb::Rigidbody>();
            if (body && coming(car->transform().position(), body->velocity(), from, to)) return true;
        }
    }
    return false;
}

bool Pedestrian::vehicleInWay(const kb::Vec3& dir) const {
    kb::RaycastHit hit;
    const kb::Vec3 eye = transform().position() + kb::Vec3{0, kEyeHeight, 0};
    if (!kb::Physics::raycast(eye, dir, kClearAhead, hit) || !hit.collider || hit.collider->isTrigger || !hit.gameObject)
        return false;
    return hit.gameObject->compareTag("Player") || hit.gameObject->compareTag("AI");
}

void Pedestrian::Update() {
    const float dt = kb::Time::deltaTime();
    if (!bus_.get()) bus_ = kb::GameObject::findWithTag("Player");
    if (shaken_) {
        // After a hit: on the kerb, out of the bus's reach, until the bus has gone.
        kb::Collider* zone = Hitzone.get();
        const kb::GameObject* bus = bus_.get();
        const bool near = bus && kb::length(flat(bus->transform().position() - transform().position())) < kBusClear;
        if (zone) zone->setEnabled(!near);
        if (near) return;
        shaken_ = false;
    }
    const CheckSignal* light = Signal.get();
    const bool red = light && light->Trafficsignal == CheckSignal::Signalenum::Red;
    redFor_ = red ? redFor_ + dt : 0;
    kb::Transform& t = transform();
    const kb::Vec3 from = atFar_ ? Farkerb : Nearkerb;
    const kb::Vec3 to = atFar_ ? Nearkerb : Farkerb;

    if (!IsCrossing) {
        if (!red || redFor_ < Startdelay || redFor_ > Startdelay + kStepOutWindow || vehicleComing(from)) return;
        onRoad(true);
        face(to - from);
        send("Walk");
    }
    const kb::Vec3 dir = kb::normalize(flat(to - from));
    const bool blocked = vehicleInWay(dir);
    if (blocked != IsBlocked) {
        IsBlocked = blocked;
        send(blocked ? "Idle" : "Walk");
    }
    if (blocked) return;
    t.setPosition(kb::moveTowards(t.position(), to, Speed * dt));
    if (kb::length(flat(to - t.position())) < kArrive) {
        t.setPosition(to);
        onRoad(false);
        atFar_ = !atFar_;
        ++Crossings;
        redFor_ = Startdelay + kStepOutWindow + 1;  // not back across on the same red
        face(from - to);
        send("Idle");
    }
}

void Pedestrian::OnTriggerEnter(kb::Collider& other) {
    kb::Rigidbody* body = other.attachedRigidbody();
    kb::GameObject* hitter = body ? body->gameObject() : other.gameObject();
    if (!hitter || !hitter->compareTag("Player")) return;
    if (shaken_) return;
    // Run down (the bus pays as at a crash point): back to the kerb it stepped out from.
    ++Hits;
    const kb::Vec3 from = atFar_ ? Farkerb : Nearkerb;
    transform().setPosition(from);
    onRoad(false);
    IsBlocked = false;
    redFor_ = Startdelay + kStepOutWindow + 1;
    send("Idle");
    shaken_ = true;  // its hit zone goes off on the next frame, once the bus has had this step's reports
}
