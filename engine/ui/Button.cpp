#include "engine/ui/Button.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

namespace kb {

bool Button::pressable() const {
    const GameObject* go = gameObject();
    if (!go || !go->activeInHierarchy() || !enabled() || !interactable) return false;
    // Any zero factor on the way up makes the product zero.
    Vec3 s = go->transform().lossyScale();
    return std::fabs(s.x) > 1e-6f && std::fabs(s.y) > 1e-6f;
}

bool Button::press() {
    if (!pressable()) return false;
    // Index loop: a binding may add to or clear this list (a page that rebinds its buttons).
    for (size_t i = 0; i < onClick.size(); ++i) {
        CallBinding b = onClick[i];
        b.call();
    }
    return true;
}

void Button::reflect(ClassBuilder<Button>& c) {
    c.field("onClick", &Button::onClick)
        .field("interactable", &Button::interactable)
        .field("shortcuts", &Button::shortcuts)
        .op("press", &Button::press);
}

}  // namespace kb

KB_COMPONENT_NAMED(kb::Button, Button);
