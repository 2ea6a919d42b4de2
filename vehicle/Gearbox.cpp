#include "vehicle/Gearbox.h"

#include <algorithm>
#include <cmath>

#include "vehicle/Curve.h"

namespace kb {
namespace {
constexpr float kGearTop[kForwardGears] = {20, 34, 52, 76, 105};
constexpr float kGearPull[kForwardGears] = {1.35f, 1.14f, 1.0f, 0.86f, 0.75f};
constexpr CurvePoint kTorque[] = {{0, 1.0f}, {0.3f, 1.0f}, {0.55f, 1.05f}, {0.8f, 0.97f}, {1.0f, 0.85f}, {1.2f, 0.6f}};
constexpr float kIdleRevs = 0.25f;
constexpr float kDipSeconds = 0.2f;
constexpr float kDipPull = 0.4f;
constexpr float kSettleSeconds = 0.6f;  // no second shift sooner (no hunting between two gears)

int clampGear(int g) { return std::clamp(g, 1, kForwardGears); }
}  // namespace

float gearTopKmh(int gear) { return kGearTop[clampGear(gear) - 1]; }
float gearPull(int gear) { return kGearPull[clampGear(gear) - 1]; }
float engineTorqueShare(float revs) { return readCurve(kTorque, revs); }
float engineRevs(int gear, float kmh) { return std::max(kIdleRevs, std::fabs(kmh) / gearTopKmh(gear)); }
float upshiftRevs(float throttle) { return 0.55f + 0.35f * std::clamp(throttle, 0.0f, 1.0f); }
float downshiftRevs(float throttle) { return 0.3f + 0.15f * std::clamp(throttle, 0.0f, 1.0f); }

void stepGearbox(Gearbox& box, float kmh, float throttle, float dt) {
    box.dipLeft = std::max(0.0f, box.dipLeft - dt);
    box.sinceShift += dt;
    box.gear = clampGear(box.gear);
    if (box.sinceShift < kSettleSeconds) return;
    const float revs = std::fabs(kmh) / gearTopKmh(box.gear);
    int want = box.gear;
    // Off the throttle the box holds its gear on the way up (no shift under no load) and comes
    // down as the revs fall, so the engine brakes.
    if (throttle > 0 && revs >= upshiftRevs(throttle) && box.gear < kForwardGears) want = box.gear + 1;
    else if (box.gear > 1 && revs < downshiftRevs(throttle) &&
             std::fabs(kmh) / gearTopKmh(box.gear - 1) < upshiftRevs(throttle))
        want = box.gear - 1;
    if (want == box.gear) return;
    box.gear = want;
    box.sinceShift = 0;
    box.dipLeft = kDipSeconds;
    ++box.shifts;
}

float gearboxPull(const Gearbox& box, float kmh) {
    const float pull = gearPull(box.gear) * engineTorqueShare(std::fabs(kmh) / gearTopKmh(box.gear));
    return box.dipLeft > 0 ? pull * kDipPull : pull;
}

}  // namespace kb
