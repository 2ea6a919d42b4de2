#include "vehicle/GroundSurface.h"

namespace kb {

void GroundSurface::reflect(ClassBuilder<GroundSurface>& c) {
    c.field("grip", &GroundSurface::grip)
        .field("rollingDrag", &GroundSurface::rollingDrag)
        .field("speedDrag", &GroundSurface::speedDrag)
        .field("kerbHeight", &GroundSurface::kerbHeight);
}

}  // namespace kb

KB_COMPONENT_NAMED(kb::GroundSurface, GroundSurface);
