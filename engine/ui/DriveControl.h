// An on-screen driving control: while a finger or the mouse holds it, the window feeds its
// axis into the player's drive input (pedals, steering buttons, handbrake). A SteeringWheel is
// turned by dragging sideways across it, and springs back when let go.
//
// The control also shows the drive input, whichever device gives it (keys, a game controller,
// a finger): the wheel turns with the steering, up to `wheelTurn` degrees each way, and a pedal
// or button sinks to `pressedScale` of its size while its input is held.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"


namespace kb {

KB_ENUM_CLASS(DriveAxis, Throttle, Brake, SteerLeft, SteerRight, Handbrake, SteeringWheel)

class DriveControl : public Component {
public:
    DriveAxis axis = DriveAxis::Throttle;
    float value = 0;  // what it feeds now: 0..1, or -1..1 for the wheel (written by the window)
    float wheelTurn = 120;     // degrees at full steer
    float pressedScale = 0.9f;
    bool pressed = false;      // read-out: its input is held (the wheel: turned)

    void Update() override;

    static void reflect(ClassBuilder<DriveControl>& c);

private:
    Vec3 restScale_{1, 1, 1};
    float shownTurn_ = 0;
    bool shownPressed_ = false;
    bool haveRest_ = false;
};

}  // namespace kb
