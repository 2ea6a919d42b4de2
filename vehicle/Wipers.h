// The windscreen wipers seen from the cab: while it rains (kb::Weather) each blade sweeps up from
// where it lies and back, about its own forward axis, once every `cycleSeconds`; when the rain
// stops it finishes its stroke and lies still.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

namespace kb {

// A blade's turn from where it lies, `phase` (0..1) into its stroke.
float wiperAngle(float phase, float sweepDegrees);

class Wipers : public Component {
public:
    std::vector<Ref<GameObject>> Blades;
    float sweepDegrees = 95;
    float cycleSeconds = 1.3f;
    float phase = 0;  // read-out: 0 lying still

    void Start() override;
    void Update() override;

    static void reflect(ClassBuilder<Wipers>& c);

private:
    std::vector<Quat> rest_;
};

}  // namespace kb
