// The bus's automatic gearbox and its engine's torque curve. Gears are set by road speed (a
// bus's top speed is its governor, not its gearing), so every bus shifts at the same speeds
// and pulls, on average over 0-50 km/h, its table torque: the garage's 0-50 figure holds.
// Revs are shares of the governed engine speed (1 = where the engine would be cut); the torque
// curve is flat through the converter's slip at pull-away, peaks in the middle and falls
// toward the top. Each shift cuts the pull for a moment.
#pragma once

namespace kb {

constexpr int kForwardGears = 5;

struct Gearbox {
    int gear = 1;           // 1..kForwardGears
    float dipLeft = 0;      // seconds left of a shift's torque dip
    float sinceShift = 10;  // seconds since the last shift
    int shifts = 0;         // shifts made (for the engine note and tests)
};

float gearTopKmh(int gear);     // road speed at full revs
float gearPull(int gear);       // wheel torque per unit of the table torque, before the curve
float engineTorqueShare(float revs);
float engineRevs(int gear, float kmh);  // with the converter's idle floor
// Revs at which the box changes up or down, lower with a lighter foot.
float upshiftRevs(float throttle);
float downshiftRevs(float throttle);

// One fixed step: shifts up or down for the speed and throttle (at most one gear, and not
// again straight away), and counts down a shift's dip.
void stepGearbox(Gearbox& box, float kmh, float throttle, float dt);
// Wheel torque per unit of the table torque now: the gear, the curve, the dip.
float gearboxPull(const Gearbox& box, float kmh);

}  // namespace kb
