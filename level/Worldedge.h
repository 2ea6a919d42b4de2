// The edge of a level's drivable world: a bus that leaves it sideways or falls below it is put
// back at its save pose, as after a crash, instead of falling for ever while the clock runs.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

class Worldedge : public kb::Component {
public:
    kb::Vec3 Worldmin{-500, -5, -500};  // x and z bound the ground, y is the floor below it
    kb::Vec3 Worldmax{500, 0, 500};     // y unused
    int Returns = 0;                    // how often the bus was brought back

    void FixedUpdate() override;

    static bool outside(const kb::Vec3& p, const kb::Vec3& lo, const kb::Vec3& hi) {
        return p.x < lo.x || p.x > hi.x || p.z < lo.z || p.z > hi.z || p.y < lo.y;
    }

    static void reflect(kb::ClassBuilder<Worldedge>& c);
};
