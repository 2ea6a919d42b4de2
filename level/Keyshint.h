// The driving keys on a newcomer's first level, as the player has them (moved keys included):
// written into its text once the level starts, shown with the level's opening help.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

namespace kb {
class Text;
}

class Keyshint : public kb::Component {
public:
    kb::Ref<kb::Text> Keystext;

    void Start() override;

    static void reflect(kb::ClassBuilder<Keyshint>& c);
};
