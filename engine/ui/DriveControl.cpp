/*
 * Shows the shared drive input on screen. Each Update reads the input afresh, sets pressed from
 * it, and touches the transform only when the shown state changes. The wheel is rotated and
 * returns early, while the other controls are rescaled.
 */
#include "engine/ui/DriveControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"

namespace kb {

void DriveControl::reflect(ClassBuilder<DriveControl>& c) {
    c.field("axis", &DriveControl::axis)
        .field("value", &DriveControl::value)
        .field("wheelTurn", &DriveControl::wheelTurn)
        .field("pressedScale", &DriveControl::pressedScale)
        .field("pressed", &DriveControl::pressed);
}

void DriveControl::Update() {
    const DriveInput& in = Input::drive();
    Transform& t = transform();
    if (axis == DriveAxis::SteeringWheel) {
        // Screen angles run counter-clockwise: steering right turns the wheel clockwise.
        const float turn = -clamp(in.steer, -1, 1) * wheelTurn;
        pressed = in.steer != 0;
        // With wheelTurn 120, a steer of 0.5 gives -60 degrees; an unchanged angle is not written
        // again.
        if (turn != shownTurn_) {
            shownTurn_ = turn;
            t.setLocalEulerAngles(Vec3{0, 0, turn});
        }
        return;
    }
    switch (axis) {
        case DriveAxis::Throttle: pressed = in.throttle > 0; break;
        case DriveAxis::Brake: pressed = in.brake > 0; break;
        case DriveAxis::SteerLeft: pressed = in.steer < 0; break;
        case DriveAxis::SteerRight: pressed = in.steer > 0; break;
        case DriveAxis::Handbrake: pressed = in.handbrake; break;
        case DriveAxis::SteeringWheel: break;
    }
    // The resting scale is taken once, before the first press shrinks it. Taken later, it could be
    // the pressed size, and each press would shrink the control further.
    if (!haveRest_) {
        restScale_ = t.localScale();
        haveRest_ = true;
    }
    if (pressed == shownPressed_) return;
    shownPressed_ = pressed;
    t.setLocalScale(pressed ? restScale_ * pressedScale : restScale_);
}

}  // namespace kb

KB_COMPONENT_NAMED(kb::DriveControl, DriveControl);
