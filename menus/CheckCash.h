// A text element that shows the wallet, on menu pages and in level scenes.
#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace kb {
class Text;
}

class CheckCash : public kb::Component {
public:
    static inline kb::Ref<CheckCash> Obj;  // the most recently created one

    kb::Ref<kb::Text> _Cashtext;

    void Awake() override;
    void OnEnable() override;
    void Checkcashnow();

    static void reflect(kb::ClassBuilder<CheckCash>& c);
};
