/*
 * Turns trigger events from "SignalTrigger" volumes into calls on the HUD's signal indicator.
 * Enter and stay both go through followLight, which reads the light's current Mypos and passes a
 * flag to the HUD; exit schedules the indicator's removal. The HUD is looked up at each use, and a
 * null one is skipped.
 */
#include "template/GAmeplayScript.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "template/StaticVAriables.h"
#include "template/UI_handlerScript.h"
#include "traffic/TrafficSignalController.h"

void GAmeplayScript::reflect(kb::ClassBuilder<GAmeplayScript>& c) {
    c.field("mbSignal", &GAmeplayScript::mbSignal).op("Signalfunction", &GAmeplayScript::Signalfunction);
}
KB_COMPONENT(GAmeplayScript);

void GAmeplayScript::followLight(kb::Collider& other) {
    // The volume belongs to the nearest light above it; a volume with no light is left alone.
    auto* light = other.gameObject()->getComponentInParent<TrafficSignalController>();
    if (!light) return;
    // Mypos 1 gives false and every other value gives true, so a light at 2 passes true to the
    // HUD.
    mbSignal = light->Mypos != 1;
    if (UI_handlerScript* hud = UI_handlerScript::Instance.get()) hud->SetuiSignal(mbSignal);
}

void GAmeplayScript::OnTriggerEnter(kb::Collider& other) {
    if (StaticVAriables::mGameState != eGAME_STATE::GamePlay) return;
    kb::GameObject* g = other.gameObject();
    if (g->compareTag("AICARS")) kb::log::debug("Jittt{}", g->name);
    if (g->compareTag("SignalTrigger")) followLight(other);
}

void GAmeplayScript::OnTriggerStay(kb::Collider& other) {
    if (other.gameObject()->compareTag("SignalTrigger")) followLight(other);
}

void GAmeplayScript::OnTriggerExit(kb::Collider& other) {
    // The indicator is dropped 0.1 s after leaving, through Invoke, rather than inside the physics
    // callback.
    if (other.gameObject()->compareTag("SignalTrigger")) Invoke(&GAmeplayScript::Signalfunction, 0.1f);
}

void GAmeplayScript::Signalfunction() {
    if (UI_handlerScript* hud = UI_handlerScript::Instance.get()) hud->deacivateSignal();
}
