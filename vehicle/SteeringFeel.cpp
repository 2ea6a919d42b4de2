#include "vehicle/SteeringFeel.h"

#include <cmath>

#include "engine/core/Math.h"
#include "vehicle/Curve.h"

namespace kb {
namespace {
// A city bus at 50 km/h changes lane on a few degrees of wheel; at full lock it would turn in
// its own length.
constexpr CurvePoint kLock[] = {{0, 1.0f}, {8, 0.9f}, {20, 0.55f}, {30, 0.38f}, {50, 0.22f}, {80, 0.14f}};
constexpr CurvePoint kTurn[] = {{0, 1.0f}, {15, 0.8f}, {30, 0.6f}, {50, 0.45f}, {80, 0.35f}};
constexpr CurvePoint kCentre[] = {{0, 0.8f}, {20, 1.1f}, {50, 1.6f}, {80, 1.8f}};
}  // namespace

float steerLockShare(float kmh) { return readCurve(kLock, std::fabs(kmh)); }
float steerTurnRate(float kmh) { return readCurve(kTurn, std::fabs(kmh)); }
float steerCentreRate(float kmh) { return readCurve(kCentre, std::fabs(kmh)); }

float stepPlayerSteer(float current, float input, float kmh, float steerSpeed, bool autoCentre, float dt) {
    if (input == 0 && !autoCentre) return current;
    // Toward the centre (let go, eased off, or swung over to the other side until it passes zero).
    const bool easing = std::fabs(input) < std::fabs(current) || input * current < 0;
    const float rate = steerSpeed * (easing ? steerCentreRate(kmh) : steerTurnRate(kmh));
    return moveTowardsf(current, input, rate * dt);
}

}  // namespace kb
