/*
 * Fills the help text once, in Start, with the label of the key bound to each driving action at
 * that moment.
 */
#include "level/Keyshint.h"

#include <string>
#include <string_view>

#include "engine/ui/Text.h"
#include "profile/KeyBindings.h"

void Keyshint::reflect(kb::ClassBuilder<Keyshint>& c) { c.field("Keystext", &Keyshint::Keystext); }
KB_COMPONENT(Keyshint);

namespace {
std::string keyOf(std::string_view id) {
    // boundKey takes the action's position in kKeyActions, so the loop counts indexes. An id
    // missing from the table shows as a question mark.
    for (int k = 0; k < kKeyActionCount; ++k)
        if (kKeyActions[k].id == id) return keyLabel(boundKey(k));
    return "?";
}
}  // namespace

void Keyshint::Start() {
    kb::Text* text = Keystext.get();
    if (!text) return;
    text->text = keyOf("throttle") + " DRIVE   " + keyOf("brake") + " BRAKE / REVERSE   " + keyOf("steerleft") + " " +
                 keyOf("steerright") + " STEER   " + keyOf("handbrake") + " HANDBRAKE   " + keyOf("camera") + " VIEW";
}
