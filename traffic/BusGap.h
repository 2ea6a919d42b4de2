// How an AI driver keeps clear of the bus, as plain maths on two footprints seen from above. The
// driver's own rays see only a few metres straight ahead of its nose; this sense sees the bus's
// whole box wherever it is, follows both vehicles a few seconds on as they move, and answers with
// the speed the car may drive at now and still stop clear of the bus: a following distance that
// grows with speed behind it, and room for it where its way will cross the car's.
#pragma once

#include <limits>

#include "engine/core/Math.h"

namespace traffic {

// A vehicle's box on the road and how it moves. Heights are ignored.
struct Footprint {
    kb::Vec3 centre;                 // world position of the box's middle
    kb::Vec3 forward{0, 0, 1};       // unit, level
    float halfLength = 0, halfWidth = 0;
    kb::Vec3 velocity;               // world, m/s
    float yawRate = 0;               // rad/s about the up axis (the body's angular velocity's y)
};

struct GapRules {
    float standoff = 3;         // m left between the car's nose and the bus once stopped behind it
    float margin = 0.6f;        // m either side of the car kept clear of the bus
    float headway = 1;          // s of following distance on top of the braking distance
    float decel = 3.5f;         // m/s^2 the car plans to brake with
    float horizon = 3;          // s both vehicles are followed ahead
    float timeStep = 0.25f;
    float pathStep = 1.5f;      // m between the poses tried along the car's way
    float reach = 45;           // m of its way ahead the car looks along for the bus
    float creepSpeed = 3;       // a car standing or crawling looks ahead as if it drove off at this
};

inline constexpr float kNoLimit = std::numeric_limits<float>::infinity();

// Whether two boxes overlap, seen from above.
bool overlaps(const Footprint& a, const Footprint& b);

// The footprint `seconds` on: moved along its velocity while turning at its yaw rate.
Footprint movedOn(const Footprint& f, float seconds);

// The car's box moved `metres` along its own way: ahead along its heading, turning with it.
Footprint carAhead(const Footprint& car, float metres);

// The highest speed from which a car stops within `gap` metres, braking at `decel` after
// `headway` seconds; 0 for no gap.
float speedForGap(float gap, float headway, float decel);

// The fastest the car may go now and keep clear of the bus; kNoLimit when the bus is not in its
// way. `bus` may be widened first (see widenedToward) for a bus the car makes room for.
float gapSpeed(const Footprint& car, const Footprint& bus, const GapRules& rules = {});

// The bus's box widened by `metres` toward its left (side < 0) or right (side > 0): the lane a
// bus indicating out of a stop moves into.
Footprint widenedToward(const Footprint& bus, int side, float metres);

// Whether a car standing behind the bus, in its lane or in the lane beside it on `side` (-1 left,
// +1 right), heading its way, is the one that lets it out: its nose behind the bus's tail and no
// more than `within` metres back.
bool letsOut(const Footprint& car, const Footprint& bus, int side, float within);

// Who ran into whom when the two touched: the car when its own motion toward the bus was the
// larger share of the closing speed (it drove into a bus that stood, crossed or slowed in front
// of it); the bus when its share was (it reversed, turned or drove into a car, standing or
// moving); neither when both stood or crept (under 0.5 m/s toward the other).
enum class ContactCause { Car, Bus, Neither };
ContactCause causeOfContact(const Footprint& car, const Footprint& bus);

}  // namespace traffic
