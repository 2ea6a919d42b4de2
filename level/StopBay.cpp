/*
 * Compares rectangles on the ground, ignoring height: whether they overlap, where the bus's door
 * stands along a bay, and how much room is left at the kerb. The results hold only while along is
 * a unit vector, since distances are measured by projecting onto it and its perpendicular.
 */
#include "level/StopBay.h"

#include <cmath>

namespace {
// The rectangle's half extent along the unit ground direction n.
float reach(const GroundRect& r, float nx, float nz) {
    const float along = r.along.x * nx + r.along.z * nz;
    const float across = r.along.z * nx - r.along.x * nz;
    return std::fabs(along) * r.halfLength + std::fabs(across) * r.halfWidth;
}

bool apartAlong(const GroundRect& a, const GroundRect& b, float nx, float nz) {
    const float gap = std::fabs((b.centre.x - a.centre.x) * nx + (b.centre.z - a.centre.z) * nz);
    // Strictly greater, so rectangles that just touch count as overlapping.
    return gap > reach(a, nx, nz) + reach(b, nx, nz);
}
}  // namespace

bool overlaps(const GroundRect& a, const GroundRect& b) {
    // Two rectangles are apart exactly when one of their four edge directions separates them.
    for (const GroundRect* r : {&a, &b}) {
        if (apartAlong(a, b, r->along.x, r->along.z)) return false;
        if (apartAlong(a, b, r->along.z, -r->along.x)) return false;
    }
    return true;
}

Bayfit bayFit(const GroundRect& bay, const GroundRect& bus, const kb::Vec3& door) {
    return bayFit(bay, std::span<const GroundRect>(&bus, 1), door);
}

Bayfit bayFit(const GroundRect& bay, std::span<const GroundRect> bus, const kb::Vec3& door) {
    // One part touching the bay is enough; an empty span gives Lane.
    bool on = false;
    for (const GroundRect& part : bus) on = on || overlaps(bay, part);
    if (!on) return Bayfit::Lane;
    // Signed distance from the bay's centre: with a half length of 6, a door at 7 is Past and at
    // -7 Short.
    const float doorAlong = (door.x - bay.centre.x) * bay.along.x + (door.z - bay.centre.z) * bay.along.z;
    if (doorAlong < -bay.halfLength) return Bayfit::Short;
    if (doorAlong > bay.halfLength) return Bayfit::Past;
    return Bayfit::Inbay;
}

float kerbGap(const GroundRect& bay, const GroundRect& bus) {
    const float nx = bay.along.z, nz = -bay.along.x;  // toward the kerb
    const float centre = (bus.centre.x - bay.centre.x) * nx + (bus.centre.z - bay.centre.z) * nz;
    // Measured from the bus's furthest point toward the kerb, so a slanted bus has less gap;
    // negative means over the edge.
    return bay.halfWidth - (centre + reach(bus, nx, nz));
}
