/*
 * Each enable overwrites the stored scale with the current one, so a disable restores the scale
 * found at the latest enable.
 */
#include "ui_effects/Checkscalevalues.h"

#include "engine/core/GameObject.h"

void Checkscalevalues::reflect(kb::ClassBuilder<Checkscalevalues>& c) {
    c.field("Scalevalues", &Checkscalevalues::Scalevalues);
}
KB_COMPONENT(Checkscalevalues);

void Checkscalevalues::OnEnable() { Scalevalues = gameObject()->transform().localScale(); }

void Checkscalevalues::OnDisable() { gameObject()->transform().setLocalScale(Scalevalues); }
