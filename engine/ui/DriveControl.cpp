#include "engine/ui/DriveControl.h"


namespace kb {

void DriveControl::reflect(ClassBuilder<DriveControl>& c) {
    c.field("axis", &DriveControl::axis).field("value", &DriveControl::value);
}

}  // namespace kb

KB_COMPONENT_NAMED(kb::DriveControl, DriveControl)
