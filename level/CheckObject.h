// Cargo: counts itself into the level's cargo count, rides on the bus's trailer and counts
// itself out the first time it touches the ground ("Base").
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

namespace kb {
struct Collision;
}

class CheckObject : public kb::Component {
public:
    bool isGround = false;
    // Where the rack was (from the bus's origin, in the bus's frame) when the cargo was laid; unset
    // (0, 0, 0): it stays where it is. On a bus whose rack rides elsewhere (higher, lower, further
    // forward on a short bus) the cargo is moved by the difference at the start, so it neither
    // drops onto the rack as the bus drives off nor starts inside or behind it.
    kb::Vec3 deckOffset;

    void Awake() override;
    void Start() override;
    void OnCollisionEnter(kb::Collision& collision) override;
    void GetParent();

    static void reflect(kb::ClassBuilder<CheckObject>& c);
};
