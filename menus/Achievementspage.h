// The ACHIEVEMENTS page: every achievement with its state, from the profile. Buying a bus is
// read from the garage's ownership record when the page opens.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

namespace kb {
class Text;
}

class Achievementspage : public kb::Component {
public:
    kb::Ref<kb::GameObject> Page;
    kb::Ref<kb::Text> Listtext;
    kb::Ref<kb::Text> Counttext;

    void Awake() override;
    void Show();
    void Hide();

    static void reflect(kb::ClassBuilder<Achievementspage>& c);
};
