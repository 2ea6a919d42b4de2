// A page shown over the current screen and closed again: the controls and help page, opened from
// the main menu and from the pause page. `Page` is the page's object, hidden when created.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

class Helppage : public kb::Component {
public:
    kb::Ref<kb::GameObject> Page;

    void Awake() override;
    void Open();
    void Close();

    static void reflect(kb::ClassBuilder<Helppage>& c);
};
