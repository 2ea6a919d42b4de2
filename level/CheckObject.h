// Cargo: counts itself into the level's cargo count, rides on the bus's trailer and counts
// itself out the first time it touches the ground ("Base").
#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace kb {
struct Collision;
}

class CheckObject : public kb::Component {
public:
    bool isGround = false;

    void Awake() override;
    void Start() override;
    void OnCollisionEnter(kb::Collision& collision) override;
    void GetParent();

    static void reflect(kb::ClassBuilder<CheckObject>& c);
};
