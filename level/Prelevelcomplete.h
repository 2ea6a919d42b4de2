// The small panel shown ahead of the complete screen; its button opens the complete screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace kb {
class Text;
}

class Prelevelcomplete : public kb::Component {
public:
    kb::Ref<kb::Text> Rewardtext;

    void OnEnable() override;
    void Showlevelcompletenow();

    static void reflect(kb::ClassBuilder<Prelevelcomplete>& c);
};
