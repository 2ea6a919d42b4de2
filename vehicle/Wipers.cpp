/*
 * Start records how the blades lie, and Update advances one shared phase and turns them from that
 * rest by the same angle, so no error builds up.
 */
#include "vehicle/Wipers.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/view/Weather.h"

namespace kb {

void Wipers::reflect(ClassBuilder<Wipers>& c) {
    c.field("Blades", &Wipers::Blades)
        .field("sweepDegrees", &Wipers::sweepDegrees)
        .field("cycleSeconds", &Wipers::cycleSeconds)
        .field("phase", &Wipers::phase);
}
KB_COMPONENT_NAMED(kb::Wipers, Wipers);

float wiperAngle(float phase, float sweepDegrees) {
    // Zero at phase 0 and 1, full sweep at 0.5; 95 degrees at phase 0.25 gives 47.5.
    return sweepDegrees * 0.5f * (1 - std::cos(phase * 2 * kPi));
}

void Wipers::Start() {
    rest_.clear();
    // An empty reference still takes a slot, keeping both lists' indices aligned.
    for (const Ref<GameObject>& b : Blades) rest_.push_back(b.get() ? b->transform().localRotation() : Quat{});
}

void Wipers::Update() {
    const bool raining = Weather::rain() > 0;
    if (!raining && phase == 0) return;
    // The floor keeps a zero or negative cycle from breaking the division.
    phase += Time::deltaTime() / (cycleSeconds > 0.1f ? cycleSeconds : 0.1f);
    // A stroke under way ends before the blades lie still.
    if (phase >= 1) phase = raining ? std::fmod(phase, 1.0f) : 0;
    const float angle = wiperAngle(phase, sweepDegrees);
    for (size_t k = 0; k < Blades.size() && k < rest_.size(); ++k)
        if (GameObject* b = Blades[k].get()) b->transform().setLocalRotation(rest_[k] * fromEuler({0, 0, angle}));
}

}  // namespace kb
