/*
 * Each enable schedules one delayed call that deactivates the object, three seconds later with the
 * default Timervalue.
 */
#include "ui_effects/Disableit.h"

#include "engine/core/GameObject.h"

void Disableit::reflect(kb::ClassBuilder<Disableit>& c) {
    c.field("Timervalue", &Disableit::Timervalue).op("Disableitnow", &Disableit::Disableitnow);
}
KB_COMPONENT(Disableit);

void Disableit::OnEnable() { Invoke(&Disableit::Disableitnow, Timervalue); }

void Disableit::Disableitnow() { gameObject()->setActive(false); }
