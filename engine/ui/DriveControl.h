// An on-screen driving control: while a finger or the mouse holds it, the window feeds its
// axis into the player's drive input (pedals, steering buttons, handbrake). A SteeringWheel is
// turned by dragging sideways across it, and springs back when let go.
#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"


namespace kb {

KB_ENUM_CLASS(DriveAxis, Throttle, Brake, SteerLeft, SteerRight, Handbrake, SteeringWheel)

class DriveControl : public Component {
public:
    DriveAxis axis = DriveAxis::Throttle;
    float value = 0;  // what it feeds now: 0..1, or -1..1 for the wheel (written by the window)

    static void reflect(ClassBuilder<DriveControl>& c);
};

}  // namespace kb
