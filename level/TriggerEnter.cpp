/*
 * Finds its own rigid body in Awake and, on a collision, ends its kinematic state; without a body
 * it does nothing.
 */
#include "level/TriggerEnter.h"

#include "engine/physics/Rigidbody.h"

void TriggerEnter::reflect(kb::ClassBuilder<TriggerEnter>& c) { c.field("_rigidBody", &TriggerEnter::_rigidBody); }
KB_COMPONENT(TriggerEnter);

void TriggerEnter::Awake() { _rigidBody = gameObject()->getComponent<kb::Rigidbody>(); }

void TriggerEnter::OnCollisionEnter(kb::Collision&) {
    if (kb::Rigidbody* body = _rigidBody.get()) body->setKinematic(false);
}
