#include "engine/ui/DriveControl.h"

KB_ENUM(DriveAxis, {"Throttle", 0}, {"Brake", 1}, {"SteerLeft", 2}, {"SteerRight", 3}, {"Handbrake", 4},
        {"SteeringWheel", 5})

namespace kb {

void DriveControl::reflect(ClassBuilder<DriveControl>& c) {
    c.field("axis", &DriveControl::axis).field("value", &DriveControl::value);
}

}  // namespace kb

KB_COMPONENT_NAMED(kb::DriveControl, DriveControl)
