/*
 * Turns pedal and steering inputs into wheel torques and steer angles once per physics step.
 * FixedUpdate first settles whose inputs count, passing the player's through pedalsToDrive, which
 * handles reverse, and then setInputs, which clamps and stores them. It then measures speed and
 * trip, eases the steering and writes to the wheels that findWheels sorted into front and rear.
 * Stored inputs persist until replaced, so a caller of setInputs need not repeat them each step.
 */
#include "vehicle/BusController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace kb {

void BusController::reflect(ClassBuilder<BusController>& c) {
    c.field("playerControlled", &BusController::playerControlled)
        .field("maxMotorTorque", &BusController::maxMotorTorque)
        .field("maxBrakeTorque", &BusController::maxBrakeTorque)
        .field("handbrakeTorque", &BusController::handbrakeTorque)
        .field("maxSteerAngle", &BusController::maxSteerAngle)
        .field("highSpeedSteerAngle", &BusController::highSpeedSteerAngle)
        .field("topSpeedKmh", &BusController::topSpeedKmh)
        .field("steerSpeed", &BusController::steerSpeed)
        .field("reverseSpeedKmh", &BusController::reverseSpeedKmh)
        .field("coastBrakeTorque", &BusController::coastBrakeTorque)
        .field("autoCentre", &BusController::autoCentre)
        .field("speed", &BusController::speed)
        .field("steer", &BusController::steer)
        .field("trip", &BusController::trip)
        .field("reversing", &BusController::reversing)
        .op("ResetTrip", &BusController::resetTrip)
        .op("SetHeld", &BusController::setHeld)
        .op("frontLeftSteerAngle", &BusController::frontLeftSteerAngle);
}
KB_COMPONENT_NAMED(kb::BusController, BusController)

void BusController::setInputs(float throttle, float brake, float steerIn, bool handbrake) {
    throttleIn_ = clamp(throttle, -1, 1);
    brakeIn_ = clamp01(brake);
    steerIn_ = clamp(steerIn, -1, 1);
    handbrakeIn_ = handbrake;
}

float BusController::frontLeftSteerAngle() const { return frontLeft_ ? frontLeft_->steerAngle : 0; }
WheelCollider* BusController::frontLeftWheel() const { return frontLeft_; }

void BusController::findWheels() {
    // Set before the search, so a bus without wheels is not searched again on each step.
    found_ = true;
    body_ = gameObject()->getComponentInParent<Rigidbody>();
    wheels_.clear();
    front_.clear();
    gameObject()->getComponentsInChildren<WheelCollider>(wheels_, true);
    frontLeft_ = nullptr;
    float leftX = 0;
    Transform& t = transform();
    for (WheelCollider* w : wheels_) {
        // The wheel's centre goes through world space into the bus's own space, so nesting and
        // rotation of the wheel objects don't affect the front and left tests.
        Vec3 local = t.inverseTransformPoint(w->gameObject()->transform().transformPoint(w->center));
        bool front = local.z > 0;
        // front_ runs parallel to wheels_: the same index means the same wheel, so both must be
        // filled and cleared together.
        front_.push_back(front);
        if (front && (!frontLeft_ || local.x < leftX)) {
            frontLeft_ = w;
            leftX = local.x;
        }
    }
}

void BusController::Start() { findWheels(); }

// FixedUpdate no longer runs once disabled, so the last torques would stay on the wheels if they
// weren't cleared here.
void BusController::OnDisable() {
    for (WheelCollider* w : wheels_) {
        w->motorTorque = 0;
        w->brakeTorque = 0;
    }
}

namespace {
constexpr float kStandingKmh = 3.6f;  // 1 m/s
}

void BusController::pedalsToDrive(const DriveInput& in) {
    const float kmh = body_ ? dot(body_->velocity(), transform().forward()) * 3.6f : 0;
    const bool standing = std::fabs(kmh) < kStandingKmh;
    const bool braking = in.brake > 0;
    // Only letting go of the brake clears this, so a stop made by braking holds until the pedal is
    // released and pressed again. It is updated before the reverse decision below, which reads it.
    if (!braking) brakeFromDriving_ = false;
    else if (!standing && !reversing) brakeFromDriving_ = true;
    // Reverse is entered only within 3.6 km/h of standstill. It ends when the throttle is pressed
    // with the bus backing slower than that, or when the bus rolls forward faster than that.
    if (held_ || in.throttle < 0) reversing = false;  // a hold, or a caller backing up itself
    else if (!reversing && braking && standing && !brakeFromDriving_) reversing = true;
    else if (reversing && ((in.throttle > 0 && kmh > -kStandingKmh) || kmh > kStandingKmh)) reversing = false;
    // In reverse the pedals swap: a full brake pedal becomes throttle -1, and the throttle pedal
    // becomes the brake.
    if (reversing) setInputs(-in.brake, in.throttle, in.steer, in.handbrake);
    else setInputs(in.throttle, in.brake, in.steer, in.handbrake);
}

void BusController::FixedUpdate() {
    // Covers a physics step that arrives before Start.
    if (!found_) findWheels();
    if (playerControlled) {
        pedalsToDrive(hasStandIn_ ? standIn_ : Input::drive());
    } else if (wasPlayerControlled_) {
        // Control taken from the player lets go of the pedals and the wheel; otherwise the last
        // throttle would keep driving a car whose player can no longer stop it.
        setInputs(0, 0, 0, false);
    }
    wasPlayerControlled_ = playerControlled;
    float throttle = throttleIn_, brake = brakeIn_;
    bool handbrake = handbrakeIn_;
    // Only the local copies change, so the stored inputs survive the hold and apply again when it
    // is released.
    if (held_) {
        throttle = 0;
        brake = 1;
    }
    const float dt = Time::fixedDeltaTime();
    const Vec3 v = body_ ? body_->velocity() : Vec3{};
    speed = dot(v, transform().forward()) * 3.6f;
    // The limit is 1 m plus twice the distance the velocity accounts for: at 10 m/s and a 0.02 s
    // step, moves of 1.4 m or more are left out of the trip.
    const Vec3 pos = transform().position();
    // A teleport is no distance driven.
    if (hasLastPos_ && distance(pos, lastPos_) < 1 + 2 * length(v) * dt) trip += distance(pos, lastPos_);
    lastPos_ = pos;
    hasLastPos_ = true;

    // At steerSpeed 3 and a 0.02 s step the wheel moves 0.06 at most, about a third of a second
    // from centre to full lock.
    if (autoCentre || steerIn_ != 0) steer = moveTowardsf(steer, steerIn_, steerSpeed * dt);
    const float top = std::max(1.0f, topSpeedKmh);
    const float speedShare = clamp01(std::fabs(speed) / top);
    // The lock narrows with speed to keep steering gentle: at half of top speed, full steer gives
    // 23.5 degrees with the defaults.
    const float steerAngle = steer * lerpf(maxSteerAngle, highSpeedSteerAngle, speedShare);

    // Torque fades out over the last 15 % below top speed (and reverse speed backing up).
    float drive = 0;
    // With a top speed of 70 the fade covers the last 10.5 km/h: at 64.75 the torque is half, at
    // 70 zero. The clamp prevents a negative drive above that.
    if (throttle > 0) drive = throttle * clamp01((top - speed) / (0.15f * top));
    else if (throttle < 0) {
        const float rev = std::max(1.0f, reverseSpeedKmh);
        // Speed is negative here, so rev + speed is the margin left: at 15 km/h the torque is full
        // down to -11.75 and zero at -15.
        drive = throttle * clamp01((rev + speed) / (0.15f * rev + 1));
    }
    int driven = 0;
    for (size_t k = 0; k < wheels_.size(); ++k)
        if (!front_[k]) ++driven;
    // If all wheels count as front, they all drive, which also avoids dividing by zero below.
    if (driven == 0) driven = static_cast<int>(wheels_.size());
    const bool coasting = throttle == 0 && brake == 0;

    for (size_t k = 0; k < wheels_.size(); ++k) {
        WheelCollider& w = *wheels_[k];
        const bool front = front_[k];
        const bool drives = !front || driven == static_cast<int>(wheels_.size());
        w.steerAngle = front ? steerAngle : 0;
        float brakeT = brake * maxBrakeTorque;
        if (handbrake && !front) brakeT = std::max(brakeT, handbrakeTorque);
        if (coasting) brakeT = coastBrakeTorque;
        w.brakeTorque = brakeT;
        // Motor and brake torque never act together on a wheel. The total is shared out: 9000 over
        // four driven wheels is 2250 each.
        w.motorTorque = brakeT > 0 || !drives ? 0 : drive * maxMotorTorque / static_cast<float>(driven);
    }
}

}  // namespace kb
