/*
 * Turns the bus's fit in the bay into one line of instruction each frame. Start builds the two
 * lines that name a key, and LateUpdate picks a line from the bus's state and writes it only when
 * it differs from the one shown.
 */
#include "level/StopHint.h"

#include "engine/ui/Text.h"
#include "level/CharactersHandler.h"
#include "level/CheckTrigger.h"
#include "profile/KeyBindings.h"

void StopHint::reflect(kb::ClassBuilder<StopHint>& c) { c.field("Hinttext", &StopHint::Hinttext); }
KB_COMPONENT(StopHint)

namespace {
std::string keyOf(std::string_view id) {
    for (int k = 0; k < kKeyActionCount; ++k)
        if (kKeyActions[k].id == id) return keyLabel(boundKey(k));
    return "?";
}
}  // namespace

void StopHint::Start() {
    // Short enough for the panel's one line.
    openDoors_ = "OPEN THE DOORS (" + keyOf("doors") + ")";
    kneel_ = "KNEEL FOR THE RAMP (" + keyOf("kneel") + ")";
}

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
    case Bayfit::Inbay: {
        const CharactersHandler* group = CharactersHandler::Obj.get();
        // The doors are asked for before the ramp: with Manualdoors on, the doors shut and the
        // fill at 1, this line wins even when a passenger of the stop's group needs the ramp.
        if (bus->Manualdoors && !bus->Doorsopen && bus->Fillcount >= 1) hint = openDoors_.c_str();
        else if (!bus->Kneeling && group && group->Needsramp(bus->Stopgroup()) && !CheckTrigger::IsPassengersBoarding)
            hint = kneel_.c_str();
        else hint = bus->Fillcount > 0 ? "HOLD STILL" : "STOP THE BUS";
        break;
    }
    }
    if (text->text != hint) text->text = hint;
}
