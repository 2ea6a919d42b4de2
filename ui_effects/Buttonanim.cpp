/*
 * Registers the component and exposes its empty press handler by name.
 */
#include "ui_effects/Buttonanim.h"

void Buttonanim::reflect(kb::ClassBuilder<Buttonanim>& c) { c.op("OnPointerDown", &Buttonanim::OnPointerDown); }
KB_COMPONENT(Buttonanim);
