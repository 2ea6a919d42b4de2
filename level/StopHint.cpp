#include "level/StopHint.h"

#include "engine/ui/Text.h"
#include "level/CheckTrigger.h"

void StopHint::reflect(kb::ClassBuilder<StopHint>& c) { c.field("Hinttext", &StopHint::Hinttext); }
KB_COMPONENT(StopHint);

void StopHint::LateUpdate() {
    const CheckTrigger* bus = CheckTrigger::Obj.get();
    kb::Text* text = Hinttext.get();
    if (!bus || !text) return;
    const char* hint = nullptr;
    switch (bus->Stopfit) {
    case Bayfit::Outside: return;
    case Bayfit::Lane: hint = "PULL IN TO THE KERB"; break;
    case Bayfit::Short: hint = "DRIVE ON TO THE SHELTER"; break;
    case Bayfit::Past: hint = "BACK UP TO THE SHELTER"; break;
    case Bayfit::Inbay: hint = bus->Fillcount > 0 ? "HOLD STILL" : "STOP THE BUS"; break;
    }
    if (text->text != hint) text->text = hint;
}
