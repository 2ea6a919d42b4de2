// Shows a list of objects one after another, 0.25 s apart, once per instance: the first at
// creation, the rest on delayed calls.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

class EnableObjectsnow : public kb::Component {
public:
    std::vector<kb::Ref<kb::GameObject>> Allobjs;

    void Awake() override;
    void Enablenow();

    static void reflect(kb::ClassBuilder<EnableObjectsnow>& c);

private:
    int count = 0;  // index of the next object to show; never goes back
};
