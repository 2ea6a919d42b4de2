// An AI vehicle's stop trigger (a child of the driver's object): brushing another AI vehicle
// pulses both vehicles' drag; meeting a stopped one, scenery tagged "Obstacle" or a ramp or
// turn zone stops its own vehicle for good.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

namespace kb {
class Collider;
}  // namespace kb
class MovingAICar;

class CheckAIplayers : public kb::Component {
public:
    static constexpr float kPulseDrag = 5;
    static constexpr float kPulseSeconds = 1;
    static constexpr float kStopDrag = 5;
    static constexpr int kAILayer = 8;

    void Start() override;
    void OnTriggerEnter(kb::Collider& other) override;
    void Stopvehicle();

    static void reflect(kb::ClassBuilder<CheckAIplayers>& c);

private:
    MovingAICar* ownDriver() const;
    void pulse(kb::GameObject* vehicle);
    kb::Routine ResetDrag(float value, kb::Ref<kb::GameObject> obj);
};
