/*
 * Ends the template level when a collider belonging to the car enters during GamePlay. Reached
 * latches the first accepted entry, so the car's further colliders or a second pass change
 * nothing.
 */
#include "template/Levelend.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "template/GAmeplayScript.h"
#include "template/StaticVAriables.h"
#include "template/UI_handlerScript.h"

void Levelend::reflect(kb::ClassBuilder<Levelend>& c) {
    c.field("Score", &Levelend::Score).field("Reached", &Levelend::Reached);
}
KB_COMPONENT(Levelend);

void Levelend::OnTriggerEnter(kb::Collider& other) {
    if (Reached || StaticVAriables::mGameState != eGAME_STATE::GamePlay) return;
    // A collider may sit on a child object, so the car component is looked for on the rigidbody's
    // object when there is one.
    kb::Rigidbody* body = other.attachedRigidbody();
    kb::GameObject* car = body ? body->gameObject() : other.gameObject();
    if (!car->getComponent<GAmeplayScript>()) return;
    UI_handlerScript* hud = UI_handlerScript::Instance.get();
    // Leaving before Reached is set lets a later entry still finish the level.
    if (!hud) return;
    Reached = true;
    StaticVAriables::_iScore = Score;
    hud->EnanbleLEvelCompleted();
}
