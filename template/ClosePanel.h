// A panel's own close button: hides the panel (its own object when none is given). The template
// HUD only ever shows its panels; their buttons take them away.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

class ClosePanel : public kb::Component {
public:
    kb::Ref<kb::GameObject> Panel;

    void Closenow();

    static void reflect(kb::ClassBuilder<ClosePanel>& c);
};
