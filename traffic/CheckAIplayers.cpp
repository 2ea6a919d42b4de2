/*
 * Reacts to what a car's trigger box touches by stopping its driver for good or by raising drag
 * for a moment. OnTriggerEnter sorts the contact by layer and tag, then calls Stopvehicle or
 * pulse; the latter leaves a coroutine to write the earlier drag back. The driver is the
 * MovingAICar on the trigger's parent.
 */
#include "traffic/CheckAIplayers.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/view/MeshRenderer.h"
#include "traffic/MovingAICar.h"

namespace {
// Looks at the direct parent only, so the trigger must sit one level below the object carrying the
// driver.
MovingAICar* driverAbove(kb::GameObject* g) {
    kb::GameObject* p = g ? g->parent() : nullptr;
    return p ? p->getComponent<MovingAICar>() : nullptr;
}
kb::Rigidbody* bodyOf(MovingAICar* d) { return d ? d->gameObject()->getComponent<kb::Rigidbody>() : nullptr; }
}  // namespace

void CheckAIplayers::reflect(kb::ClassBuilder<CheckAIplayers>& c) { c.op("Stopvehicle", &CheckAIplayers::Stopvehicle); }
KB_COMPONENT(CheckAIplayers);

void CheckAIplayers::Start() {
    // The box is visible only while placing the trigger in the editor.
    if (auto* r = gameObject()->getComponent<kb::MeshRenderer>()) r->setEnabled(false);
    if (auto* s = gameObject()->getComponent<kb::AudioSource>()) {
        s->dopplerLevel = 0;
        s->volume = 0.75f;
        s->maxDistance = 4;
        s->minDistance = 3;
    }
}

MovingAICar* CheckAIplayers::ownDriver() const { return driverAbove(gameObject()); }

void CheckAIplayers::Stopvehicle() {
    MovingAICar* own = ownDriver();
    // Isslowdown doubles as the guard: once it is set, further calls change nothing.
    if (!own || own->Isslowdown) return;
    own->Isslowdown = true;
    own->Ismoving = false;
    own->Setwheelstatus(false);
    if (kb::Rigidbody* rb = bodyOf(own)) rb->drag = kStopDrag;
}

void CheckAIplayers::pulse(kb::GameObject* vehicle) {
    kb::Rigidbody* rb = vehicle ? vehicle->getComponent<kb::Rigidbody>() : nullptr;
    if (!rb) return;
    // The drag is passed by value here, before the next line overwrites it.
    StartCoroutine(ResetDrag(rb->drag, vehicle));
    rb->drag = kPulseDrag;
}

kb::Routine CheckAIplayers::ResetDrag(float value, kb::Ref<kb::GameObject> obj) {
    co_await kb::WaitForSeconds{kPulseSeconds};
    // Vehicle and body are looked up after the wait, and nothing is written if either is null.
    if (kb::GameObject* g = obj.get())
        if (kb::Rigidbody* rb = g->getComponent<kb::Rigidbody>()) rb->drag = value;
}

void CheckAIplayers::OnTriggerEnter(kb::Collider& other) {
    kb::GameObject* go = other.gameObject();
    MovingAICar* own = ownDriver();
    if (go->layer == kAILayer) {
        if (MovingAICar* them = driverAbove(go)) {
            // A moving neighbour only pulses this car, while a standing one stops it. Either way
            // the neighbour is pulsed too, if it has a body.
            if (them->Ismoving) {
                if (own && bodyOf(own)) pulse(own->gameObject());
            } else if (own && !own->Isslowdown && bodyOf(own)) {
                Stopvehicle();
            }
            if (bodyOf(them)) pulse(them->gameObject());
        }
    }
    if ((go->compareTag("Ground") || go->compareTag("Coin")) && own) own->Isgrounded = true;
    if (go->compareTag("Obstacle") && own && !own->Isslowdown && bodyOf(own)) Stopvehicle();
    // No checks are needed here, since Stopvehicle itself returns when there is no driver or it
    // has already stopped.
    if (go->compareTag("Lefttrigger") || go->compareTag("Rampbegin") || go->compareTag("Righttrigger") ||
        go->compareTag("Jump"))
        Stopvehicle();
}
