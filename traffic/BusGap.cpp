#include "traffic/BusGap.h"

#include <algorithm>
#include <cmath>

namespace traffic {
namespace {

kb::Vec3 flat(const kb::Vec3& v) { return {v.x, 0, v.z}; }

// Turned about the up axis; a positive angle takes +Z toward +X, as a positive yaw rate does.
kb::Vec3 turned(const kb::Vec3& v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c + v.z * s, 0, -v.x * s + v.z * c};
}

kb::Vec3 rightOf(const kb::Vec3& forward) { return {forward.z, 0, -forward.x}; }

// Half the box's extent along a level unit axis.
float reachAlong(const Footprint& f, const kb::Vec3& axis) {
    return f.halfLength * std::fabs(kb::dot(f.forward, axis)) + f.halfWidth * std::fabs(kb::dot(rightOf(f.forward), axis));
}

// The point of the box nearest to p, seen from above.
kb::Vec3 nearestOnBox(const Footprint& f, const kb::Vec3& p) {
    const kb::Vec3 d = flat(p - f.centre);
    const kb::Vec3 side = rightOf(f.forward);
    const float along = kb::clamp(kb::dot(d, f.forward), -f.halfLength, f.halfLength);
    const float across = kb::clamp(kb::dot(d, side), -f.halfWidth, f.halfWidth);
    return flat(f.centre) + f.forward * along + side * across;
}

}  // namespace

bool overlaps(const Footprint& a, const Footprint& b) {
    const kb::Vec3 d = flat(b.centre - a.centre);
    const kb::Vec3 axes[4] = {a.forward, rightOf(a.forward), b.forward, rightOf(b.forward)};
    for (const kb::Vec3& axis : axes)
        if (std::fabs(kb::dot(d, axis)) > reachAlong(a, axis) + reachAlong(b, axis)) return false;
    return true;
}

Footprint movedOn(const Footprint& f, float seconds) {
    Footprint out = f;
    const float turn = f.yawRate * seconds;
    const kb::Vec3 v = flat(f.velocity);
    // Along the arc: the chord, taken at half the turn.
    out.centre = f.centre + turned(v, turn * 0.5f) * seconds;
    out.forward = turned(f.forward, turn);
    out.velocity = turned(v, turn);
    return out;
}

Footprint carAhead(const Footprint& car, float metres) {
    const float speed = kb::dot(flat(car.velocity), car.forward);
    // The car's curvature: how far it turns per metre it drives.
    const float bend = std::fabs(speed) > 0.5f ? car.yawRate / speed : 0.0f;
    const float turn = kb::clamp(bend * metres, -kb::kPi / 2, kb::kPi / 2);
    Footprint out = car;
    out.centre = car.centre + turned(car.forward, turn * 0.5f) * metres;
    out.forward = turned(car.forward, turn);
    return out;
}

float speedForGap(float gap, float headway, float decel) {
    if (gap <= 0 || decel <= 0) return 0;
    // v * headway + v^2 / (2 decel) = gap
    return decel * (-headway + std::sqrt(headway * headway + 2 * gap / decel));
}

float gapSpeed(const Footprint& car, const Footprint& bus, const GapRules& r) {
    const float speed = kb::dot(flat(car.velocity), car.forward);
    const float look = std::max(speed, r.creepSpeed);
    const float busSpeed = kb::length(flat(bus.velocity));
    const bool busMoves = busSpeed > 0.3f || std::fabs(bus.yawRate) > 0.05f;
    const float range = std::max(r.reach, look * r.horizon) + busSpeed * r.horizon + car.halfLength +
                        bus.halfLength + bus.halfWidth + r.margin;
    const kb::Vec3 apart = flat(bus.centre - car.centre);
    if (kb::dot(apart, apart) > range * range) return kNoLimit;

    Footprint wide = car;
    wide.halfWidth += r.margin;
    float limit = kNoLimit;
    // Where the bus is now, along the car's way ahead.
    for (float s = 0; s <= r.reach; s += r.pathStep) {
        if (!overlaps(carAhead(wide, s), bus)) continue;
        // Beside it already: only a bus ahead of the car's middle holds it.
        if (s == 0 && kb::dot(apart, car.forward) <= 0) break;
        limit = speedForGap(s - r.standoff, r.headway, r.decel);
        break;
    }
    if (!busMoves) return limit;
    // Where the two would meet if both went on as they go.
    for (float t = r.timeStep; t <= r.horizon + 1e-4f; t += r.timeStep) {
        const Footprint c = carAhead(wide, look * t);
        const Footprint b = movedOn(bus, t);
        if (!overlaps(c, b)) continue;
        // The bus coming up from behind: braking would not keep it off.
        if (kb::dot(flat(b.centre - c.centre), c.forward) < 0) break;
        // Half the headway: the meeting is a guess that firms up as the two come closer.
        limit = std::min(limit, speedForGap(look * t - r.standoff, 0.5f * r.headway, r.decel));
        break;
    }
    return limit;
}

Footprint widenedToward(const Footprint& bus, int side, float metres) {
    Footprint out = bus;
    if (side == 0 || metres <= 0) return out;
    out.halfWidth += metres / 2;
    out.centre = bus.centre + rightOf(bus.forward) * (side > 0 ? metres / 2 : -metres / 2);
    return out;
}

bool letsOut(const Footprint& car, const Footprint& bus, int side, float within) {
    if (side == 0) return false;
    if (kb::dot(car.forward, bus.forward) < 0.7f) return false;  // heading its way, within 45 degrees
    const kb::Vec3 d = flat(car.centre - bus.centre);
    const float back = -kb::dot(d, bus.forward) - bus.halfLength - car.halfLength;  // tail to nose
    if (back < 0 || back > within) return false;
    // In the bus's lane or the one it moves into: no further out than a lane and a half.
    const float across = kb::dot(d, rightOf(bus.forward)) * static_cast<float>(side > 0 ? 1 : -1);
    return across > -bus.halfWidth && across < bus.halfWidth + 6;
}

ContactCause causeOfContact(const Footprint& car, const Footprint& bus) {
    const kb::Vec3 onBus = nearestOnBox(bus, car.centre);
    const kb::Vec3 onCar = nearestOnBox(car, onBus);
    kb::Vec3 towardBus = kb::normalize(onBus - onCar);
    if (kb::length(towardBus) < 0.5f) towardBus = kb::normalize(flat(bus.centre - car.centre));
    const float carShare = kb::dot(flat(car.velocity), towardBus);
    const float busShare = -kb::dot(flat(bus.velocity), towardBus);
    constexpr float kCreep = 0.5f;
    if (carShare > kCreep && carShare > busShare) return ContactCause::Car;
    if (busShare > kCreep) return ContactCause::Bus;
    return ContactCause::Neither;
}

}  // namespace traffic
