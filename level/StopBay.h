// Where a bus stands against a stop's painted bay, on the ground (y is left out): the stop is
// served with the bus's front door within the bay's length and its footprint on the bay. A bus
// whose footprint misses the bay stands in the lane beside it; one on the bay with its door
// short of it or past it has to move up or back.
#pragma once

#include <span>

#include "engine/core/Math.h"
#include "engine/reflect/Enum.h"

KB_ENUM_CLASS(Bayfit, Outside, Lane, Short, Past, Inbay)

// A rectangle on the ground: its centre, the unit direction of its length and its half sizes.
struct GroundRect {
    kb::Vec3 centre;
    kb::Vec3 along{0, 0, 1};
    float halfWidth = 0;
    float halfLength = 0;
};

// The rectangles share ground (they overlap, edges touching included).
bool overlaps(const GroundRect& a, const GroundRect& b);

// How a bus with this footprint and its door at `door` stands against `bay` (never Outside:
// that is for a bus in no stop's zone). A bent articulated bus stands on several rectangles, one
// a half: it is on the bay when any of them is.
Bayfit bayFit(const GroundRect& bay, const GroundRect& bus, const kb::Vec3& door);
Bayfit bayFit(const GroundRect& bay, std::span<const GroundRect> bus, const kb::Vec3& door);

// How far the bus stands from the bay's kerb, its edge to the right of the bay's direction (the
// side traffic keeps to): metres from the kerb to the bus's nearest point, 0 or less touching it.
float kerbGap(const GroundRect& bay, const GroundRect& bus);
