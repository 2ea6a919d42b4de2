// A page shown over the current screen and closed again: the controls and help page, opened from
// the main menu and from the pause page. `Page` is the page's object, hidden when created. On
// opening it lists every keyboard action, the key the player has it on and the controller's
// button for it, in three columns (optional texts, one line an action under a heading).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

namespace kb {
class Text;
}

class Helppage : public kb::Component {
public:
    kb::Ref<kb::GameObject> Page;
    kb::Ref<kb::Text> Actionstext;
    kb::Ref<kb::Text> Keystext;
    kb::Ref<kb::Text> Padtext;

    void Awake() override;
    void Open();
    void Close();

    static void reflect(kb::ClassBuilder<Helppage>& c);
};
