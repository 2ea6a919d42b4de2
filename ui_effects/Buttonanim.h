// Sits on a button and takes its presses (pointer-down) without doing anything with them.
#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

class Buttonanim : public kb::Component {
public:
    void OnPointerDown() {}

    static void reflect(kb::ClassBuilder<Buttonanim>& c);
};
