/*
 * Start lifts the body's spin limit to 50, stops layers 0 and 8 colliding and lets layer 8 collide
 * with itself.
 */
#include "level/Tyrecheck.h"

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

void Tyrecheck::reflect(kb::ClassBuilder<Tyrecheck>&) {}
KB_COMPONENT(Tyrecheck);

void Tyrecheck::Start() {
    if (auto* body = gameObject()->getComponent<kb::Rigidbody>()) body->maxAngularVelocity = 50;
    kb::Physics::ignoreLayerCollision(0, 8, true);
    kb::Physics::ignoreLayerCollision(8, 8, false);
}
