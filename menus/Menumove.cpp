/*
 * Sets up the body and the collision layers once, then pushes the body with a steady torque in
 * each update after a coroutine raises isstart.
 */
#include "menus/Menumove.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "engine/view/Screen.h"

void Menumove::reflect(kb::ClassBuilder<Menumove>& c) { c.field("isstart", &Menumove::isstart); }
KB_COMPONENT(Menumove);

void Menumove::Start() {
    kb::Screen::setSleepTimeout(kb::SleepTimeout::NeverSleep);
    StartCoroutine(Startspin());
    body_ = gameObject()->getComponent<kb::Rigidbody>();
    // The torque never lets up, so this cap bounds the spin.
    if (kb::Rigidbody* rb = body_.get()) rb->maxAngularVelocity = 50;
    kb::Physics::ignoreLayerCollision(0, 8, true);
    kb::Physics::ignoreLayerCollision(8, 8, false);
}

kb::Routine Menumove::Startspin() {
    isstart = false;
    // Update applies no torque until this wait has returned.
    co_await kb::WaitForSeconds{0};
    isstart = true;
}

void Menumove::Update() {
    if (!isstart) return;
    if (kb::Rigidbody* rb = body_.get()) rb->addRelativeTorque({5000, 0, 0});
}
