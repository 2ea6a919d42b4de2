/*
 * Runs one junction light as an endless chain of delayed calls: the method for a state shows it
 * through enter, then schedules the method for the state that follows. Start first clears the
 * trigger volumes and signal objects, then joins the chain at the state held in the scene data.
 * After that, enter is where Trafficsignal and what the light shows change together, so the two
 * stay in step.
 */
#include "traffic/CheckSignal.h"

#include "engine/physics/Collider.h"
#include "engine/view/Light.h"

namespace {
// An unset reference is skipped, so a light without one of its parts still cycles with the rest.
void switchOn(const kb::Ref<kb::Collider>& r, bool on) {
    if (kb::Collider* c = r.get()) c->setEnabled(on);
}
void switchOn(const kb::Ref<kb::Light>& r, bool on) {
    if (kb::Light* l = r.get()) l->setEnabled(on);
}
void setActive(const kb::Ref<kb::GameObject>& r, bool on) {
    if (kb::GameObject* g = r.get()) g->setActive(on);
}
}  // namespace

void CheckSignal::reflect(kb::ClassBuilder<CheckSignal>& c) {
    c.field("Trafficsignal", &CheckSignal::Trafficsignal)
        .field("Redsignal", &CheckSignal::Redsignal)
        .field("Greensignal", &CheckSignal::Greensignal)
        .field("Orangesignal", &CheckSignal::Orangesignal)
        .field("Redlight", &CheckSignal::Redlight)
        .field("Greenlight", &CheckSignal::Greenlight)
        .field("Orangelight", &CheckSignal::Orangelight)
        .field("Defaultgreen", &CheckSignal::Defaultgreen)
        .field("Defaultred", &CheckSignal::Defaultred)
        .field("Defaultorange", &CheckSignal::Defaultorange)
        .field("Greenlightsingal", &CheckSignal::Greenlightsingal)
        .field("Redlightsignal", &CheckSignal::Redlightsignal)
        .field("Orangelightsignal", &CheckSignal::Orangelightsignal)
        // Reached only by the light's own delayed calls, which address them by name.
        .op("CheckGreensignalnow", &CheckSignal::CheckGreensignalnow)
        .op("CheckRedsignalnow", &CheckSignal::CheckRedsignalnow)
        .op("CheckOrangesignalnow", &CheckSignal::CheckOrangesignalnow);
}
KB_COMPONENT(CheckSignal);

void CheckSignal::Start() {
    switchOn(Greensignal, false);
    switchOn(Redsignal, false);
    switchOn(Orangesignal, false);
    // The three Default objects go on here and stay on, since enter leaves them alone.
    setActive(Defaultgreen, true);
    setActive(Defaultred, true);
    setActive(Defaultorange, true);
    setActive(Greenlightsingal, false);
    setActive(Redlightsignal, false);
    setActive(Orangelightsignal, false);
    // A light authored Orange stays dark: its cycle never passes through that state.
    if (Trafficsignal == Signalenum::Green) CheckGreensignalnow();
    // If the first test passed, enter has just written Green to Trafficsignal, so this one fails
    // and a single chain starts.
    if (Trafficsignal == Signalenum::Red) CheckRedsignalnow();
}

// Green hands over straight to red: a light starting green turns red at 40 seconds and green again
// at 60.
void CheckSignal::CheckGreensignalnow() {
    enter(Signalenum::Green);
    Invoke(&CheckSignal::CheckRedsignalnow, kGreenSeconds);
}

void CheckSignal::CheckRedsignalnow() {
    enter(Signalenum::Red);
    Invoke(&CheckSignal::CheckGreensignalnow, kRedSeconds);
}

void CheckSignal::CheckOrangesignalnow() {
    enter(Signalenum::Orange);
    Invoke(&CheckSignal::CheckRedsignalnow, kOrangeSeconds);
}

// Sets each part on every call, not just those that changed, so the result doesn't depend on the
// state before. For Red, the red volume, lamp and object go on and the green and orange ones go
// off.
void CheckSignal::enter(Signalenum state) {
    const bool red = state == Signalenum::Red;
    const bool green = state == Signalenum::Green;
    const bool orange = state == Signalenum::Orange;
    switchOn(Greensignal, green);
    switchOn(Orangesignal, orange);
    switchOn(Redsignal, red);
    switchOn(Greenlight, green);
    switchOn(Redlight, red);
    switchOn(Orangelight, orange);
    setActive(Greenlightsingal, green);
    setActive(Orangelightsignal, orange);
    setActive(Redlightsignal, red);
    Trafficsignal = state;
}
