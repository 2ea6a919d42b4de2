/*
 * Eases a pivot's yaw toward the bus and adds a small roll as sway, written as a local rotation.
 * The parent object supplies the position, the facing and the Animator, which Start looks up once.
 * When the figure is not idle or the bus is out of range, the wanted turn is 0 and the pivot eases
 * back to straight ahead.
 */
#include "level/Lookatbus.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "level/CheckTrigger.h"

void Lookatbus::reflect(kb::ClassBuilder<Lookatbus>& c) {
    c.field("Range", &Lookatbus::Range)
        .field("Maxturn", &Lookatbus::Maxturn)
        .field("Turnspeed", &Lookatbus::Turnspeed)
        .field("Swayphase", &Lookatbus::Swayphase)
        .field("Turn", &Lookatbus::Turn);
}
KB_COMPONENT(Lookatbus);

float lookTurn(float facingYaw, float toX, float toZ, float maxTurn) {
    // A point straight above or below gives no direction to turn to.
    if (toX == 0 && toZ == 0) return 0;
    // Yaw 0 faces +Z, 90 faces +X.
    float turn = std::atan2(toX, toZ) * kb::kRad2Deg - facingYaw;
    // Wraps to the shorter way round: facing 170 with the point at -170 gives -340, then 200 after
    // the shift, then a turn of 20.
    turn = std::fmod(turn + 540.0f, 360.0f) - 180.0f;
    return std::clamp(turn, -maxTurn, maxTurn);
}

void Lookatbus::Start() {
    const kb::Transform* up = transform().parent();
    anim_ = up ? up->gameObject()->getComponent<kb::Animator>() : nullptr;
}

void Lookatbus::Update() {
    const kb::Transform* up = transform().parent();
    if (!up) return;
    const float dt = kb::Time::deltaTime();
    time_ += dt;
    // A figure without an Animator, or one not yet triggered, counts as idle.
    const bool idle = !anim_ || anim_->lastTrigger.empty() || anim_->lastTrigger == "Idle";
    float want = 0, sway = 0;
    if (idle) {
        if (const CheckTrigger* bus = CheckTrigger::Obj.get()) {
            const kb::Vec3 d = bus->transform().position() - up->position();
            // Measured on the ground plane; comparing squares avoids a square root.
            if (d.x * d.x + d.z * d.z < Range * Range) want = lookTurn(up->eulerAngles().y, d.x, d.z, Maxturn);
        }
        sway = 2.5f * std::sin(time_ * 1.9f + Swayphase);
    }
    // The cap at 1 stops a long frame from overshooting: at speed 3, 0.1 seconds covers 0.3 of the
    // gap, and 0.5 seconds would otherwise cover 1.5.
    Turn += (want - Turn) * std::min(1.0f, Turnspeed * dt);
    transform().setLocalEulerAngles({0, Turn, sway});
}
