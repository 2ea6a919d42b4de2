// What a ground collider is like under a tyre, for the vehicles' wheels: its grip (a share of
// the tyre's own friction on the road), its drag on a rolling wheel, and whether a kerb stands
// between it and the road (a road being a collider on the road layer without a surface of its
// own): a wheel that comes onto it from the road mounts the kerb, a bump, and a hit when
// taken hard. On the collider's object; a collider without one is plain road.
#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace kb {

// What a road this wet (0 dry .. 1 soaked) leaves of a tyre's grip or a brake's bite, given the
// share left when soaked.
inline float wetShare(float soakedShare, float wetness) {
    const float w = wetness < 0 ? 0 : (wetness > 1 ? 1 : wetness);
    return 1 - (1 - soakedShare) * w;
}

class GroundSurface : public Component {
public:
    float grip = 1;          // times the tyre's friction
    float rollingDrag = 0;   // m/s^2 of slowing per wheel share, at any speed
    float speedDrag = 0;     // and per m/s of speed (1/s)
    float kerbHeight = 0;    // metres; 0: no kerb from the road

    static void reflect(ClassBuilder<GroundSurface>& c);
};

}  // namespace kb
