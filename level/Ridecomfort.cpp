/*
 * Turns the bus's motion, health and door warnings into a falling comfort figure. The physics step
 * derives acceleration from the change in velocity and charges for what exceeds the easy limits;
 * the frame update charges for hits and door warnings, then refreshes the text. Both charge
 * through lose(), and only while someone rides, but they keep their last readings current without
 * riders too, so an empty stretch is not billed later.
 */
#include "level/Ridecomfort.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "level/CharactersHandler.h"
#include "level/CheckTrigger.h"
#include "level/UIcontrol.h"

void Ridecomfort::reflect(kb::ClassBuilder<Ridecomfort>& c) {
    c.field("Comforttext", &Ridecomfort::Comforttext)
        .field("Comfort", &Ridecomfort::Comfort)
        .field("Along", &Ridecomfort::Along)
        .field("Across", &Ridecomfort::Across);
}
KB_COMPONENT(Ridecomfort)

namespace {
bool anyoneRiding() {
    const CharactersHandler* group = CharactersHandler::Obj.get();
    return group && group->Riding() > 0;
}
}  // namespace

int Ridecomfort::Shown() const { return static_cast<int>(std::lround(std::clamp(Comfort, 0.0f, 100.0f))); }

void Ridecomfort::Start() {
    text_.reserve(16);
    Update();
}

void Ridecomfort::lose(float points) { Comfort = std::max(0.0f, Comfort - points); }

void Ridecomfort::FixedUpdate() {
    const CheckTrigger* bus = CheckTrigger::Obj.get();
    const kb::Rigidbody* body = bus ? bus->_Thisrigidbody.get() : nullptr;
    const float dt = kb::Time::fixedDeltaTime();
    if (!body || dt <= 0) return;
    const kb::Vec3 v = body->velocity();
    // The first step has no earlier velocity, so it counts as no acceleration.
    const kb::Vec3 dv = haveLast_ ? (v - lastVelocity_) * (1.0f / dt) : kb::Vec3{};
    lastVelocity_ = v;
    haveLast_ = true;
    // The new velocity is already stored, so only this one step is dropped. At a 0.02 s step the
    // limit is a change of 0.5 m/s.
    if (kb::length(dv) > kNotDriving) return;
    const kb::Transform& t = bus->transform();
    kb::Vec3 ahead = t.forward();
    ahead.y = 0;
    const float n = kb::length(ahead);
    if (n < 1e-4f) return;
    ahead = ahead * (1.0f / n);
    const kb::Vec3 side{ahead.z, 0, -ahead.x};
    // A 0.02 s step moves the average 8% of the way; the cap stops steps over 0.25 s from
    // overshooting.
    const float k = std::min(1.0f, dt / kSmoothing);
    Along += (kb::dot(dv, ahead) - Along) * k;
    Across += (kb::dot(dv, side) - Across) * k;
    if (!anyoneRiding()) return;
    // Braking counts like accelerating: Along at -5 costs 4 * (5 - 3) = 8 points a second.
    const float loss = kAlongLossRate * std::max(0.0f, std::fabs(Along) - kEasyAlong) +
                       kAcrossLossRate * std::max(0.0f, std::fabs(Across) - kEasyAcross);
    if (loss > 0) lose(loss * dt);
}

void Ridecomfort::Update() {
    const UIcontrol* ui = UIcontrol::Obj.get();
    const CheckTrigger* bus = CheckTrigger::Obj.get();
    const bool riding = anyoneRiding();
    // The read-out comes and goes with the dashboard (hidden while boarding and on the end screens).
    if (const kb::GameObject* dash = ui ? ui->Canvasdashboard.get() : nullptr)
        if (transform().localScale().x != dash->transform().localScale().x)
            transform().setLocalScale(dash->transform().localScale());
    if (ui) {
        // Health falling from 10 to 8 costs 10 points. The starting -1 makes the first reading a
        // baseline, and a refill only moves it.
        if (health_ >= 0 && ui->Damagecount < health_ && riding) lose(kHitLoss * static_cast<float>(health_ - ui->Damagecount));
        health_ = ui->Damagecount;
    }
    if (bus) {
        if (bus->Doorwarnings > doorWarnings_ && riding) lose(kDoorLoss * static_cast<float>(bus->Doorwarnings - doorWarnings_));
        doorWarnings_ = bus->Doorwarnings;
    }
    const int shown = Shown();
    if (shown == shown_) return;
    shown_ = shown;
    if (kb::Text* t = Comforttext.get()) {
        text_ = "COMFORT ";
        text_ += std::to_string(shown);
        t->text = text_;
    }
}
