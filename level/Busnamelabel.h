// The dashboard's bus name: the driven bus's name from the bus table (entry i for bus i + 1), so
// the HUD calls the bus what the garage called it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace kb {
class Text;
}

class Busnamelabel : public kb::Component {
public:
    std::vector<std::string> Names;
    kb::Ref<kb::Text> _Nametext;

    void Awake() override;

    static void reflect(kb::ClassBuilder<Busnamelabel>& c);
};
