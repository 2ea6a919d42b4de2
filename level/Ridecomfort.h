// How the riders feel the ride: a comfort figure from 100 down to 0 that harsh acceleration,
// hard braking, fast cornering, hits and doors shut on the move take down while anyone rides.
// Shown on the HUD and on the complete screen; no rule of the run reads it.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

namespace kb {
class Text;
}

class Ridecomfort : public kb::Component {
public:
    kb::Ref<kb::Text> Comforttext;  // "COMFORT 87"

    float Comfort = 100;            // 0..100
    // Read-outs: the smoothed accelerations the riders feel (m/s^2), along the bus (+ ahead) and
    // across it.
    float Along = 0;
    float Across = 0;

    // What riders take without noticing, and what more costs (points a second per m/s^2 beyond).
    static constexpr float kEasyAlong = 3.0f;
    static constexpr float kEasyAcross = 3.5f;
    static constexpr float kAlongLossRate = 4.0f;   // a jolt forward or back throws riders about
    static constexpr float kAcrossLossRate = 1.5f;  // a corner leans them over
    static constexpr float kHitLoss = 5.0f;
    static constexpr float kDoorLoss = 10.0f;
    // A change of speed beyond this in one step is a put-back or a blow, not driving.
    static constexpr float kNotDriving = 25.0f;
    static constexpr float kSmoothing = 0.25f;  // s

    // The figure as a whole number, as the HUD and the end screen show it.
    int Shown() const;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    static void reflect(kb::ClassBuilder<Ridecomfort>& c);

private:
    void lose(float points);

    kb::Vec3 lastVelocity_;
    bool haveLast_ = false;
    int health_ = -1;
    int doorWarnings_ = 0;
    int shown_ = -1;
    std::string text_;
};
