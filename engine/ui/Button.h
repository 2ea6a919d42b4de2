// A pressable UI element. A press runs the onClick bindings in order, but only when a player
// could press it: the object is active in the hierarchy, the button enabled and interactable,
// and neither it nor any parent is scaled to zero (hidden pages are often scaled away).
// `shortcuts` names the keys that press it (see KeyPress.h): "P", "Escape", "Start" (a game
// controller's start button).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"

namespace kb {

template <class C>
class ClassBuilder;

class Button : public Component {
public:
    std::vector<CallBinding> onClick;
    bool interactable = true;
    std::vector<std::string> shortcuts;

    bool pressable() const;
    // Runs the bindings when pressable; returns whether it ran.
    bool press();

    static void reflect(ClassBuilder<Button>& c);
};

}  // namespace kb
