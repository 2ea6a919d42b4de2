// Raises its body's spin limit and sets the layer rules between the world and AI vehicle parts.
#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

class Tyrecheck : public kb::Component {
public:
    void Start() override;

    static void reflect(kb::ClassBuilder<Tyrecheck>& c);
};
