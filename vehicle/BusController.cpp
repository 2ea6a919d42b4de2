/*
 * Turns pedal and steering input into wheel torques and steer angles once per fixed step. The
 * wheels are gathered into parallel vectors that share one index, with the leading body and any
 * trailing ones beside them. In a step, player input passes through pedalsToDrive into setInputs,
 * while other callers use setInputs directly. FixedUpdate then applies a hold, measures speed and
 * distance, lets readGround set grip, drag and kerb bumps, and finally works out steering, gear
 * and torque for the wheels.
 */
#include "vehicle/BusController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/WheelCollider.h"
#include "engine/view/Weather.h"
#include "vehicle/BrakeRamp.h"
#include "vehicle/GroundSurface.h"
#include "vehicle/SteeringFeel.h"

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
        .field("engineBrakeDecel", &BusController::engineBrakeDecel)
        .field("firstBiteDecel", &BusController::firstBiteDecel)
        .field("brakeRampSeconds", &BusController::brakeRampSeconds)
        .field("kerbHitSpeed", &BusController::kerbHitSpeed)
        .field("roadLayer", &BusController::roadLayer)
        .field("wetGrip", &BusController::wetGrip)
        .field("wetBrake", &BusController::wetBrake)
        .field("autoCentre", &BusController::autoCentre)
        .field("speed", &BusController::speed)
        .field("steer", &BusController::steer)
        .field("trip", &BusController::trip)
        .field("reversing", &BusController::reversing)
        .field("gear", &BusController::gear)
        .field("revs", &BusController::revs)
        .field("shifts", &BusController::shifts)
        .field("kerbStrikes", &BusController::kerbStrikes)
        .op("ResetTrip", &BusController::resetTrip)
        .op("SetHeld", &BusController::setHeld)
        .op("frontLeftSteerAngle", &BusController::frontLeftSteerAngle);
}
KB_COMPONENT_NAMED(kb::BusController, BusController);

// Values stay in force until the next call, so a caller need not repeat them each step. Throttle
// keeps its sign because a negative one means backing up.
void BusController::setInputs(float throttle, float brake, float steerIn, bool handbrake) {
    throttleIn_ = clamp(throttle, -1, 1);
    brakeIn_ = clamp01(brake);
    steerIn_ = clamp(steerIn, -1, 1);
    handbrakeIn_ = handbrake;
}

float BusController::frontLeftSteerAngle() const { return frontLeft_ ? frontLeft_->steerAngle : 0; }
WheelCollider* BusController::frontLeftWheel() const { return frontLeft_; }

// Rebuilds the per-wheel vectors together; they must stay the same length and order as wheels_,
// since the step code indexes them all with one k.
void BusController::findWheels() {
    found_ = true;
    body_ = gameObject()->getComponentInParent<Rigidbody>();
    wheels_.clear();
    front_.clear();
    ownBody_.clear();
    baseFriction_.clear();
    gameObject()->getComponentsInChildren<WheelCollider>(wheels_, true);
    sections_.clear();
    std::vector<HingeJoint*> joints;
    gameObject()->getComponentsInChildren<HingeJoint>(joints, true);
    // Each joint ties a half to the one ahead of it: the chain from the first body, in order.
    for (const Rigidbody* ahead = body_; ahead;) {
        const Rigidbody* next = nullptr;
        for (HingeJoint* j : joints)
            if (j->connectedBody.get() == ahead)
                if (auto* rb = j->gameObject()->getComponent<Rigidbody>();
                    rb && std::find(sections_.begin(), sections_.end(), rb) == sections_.end()) {
                    // Only a body not yet listed is added, so each pass either lengthens the chain
                    // or ends it, even if joints form a loop.
                    sections_.push_back(rb);
                    next = rb;
                    break;
                }
        ahead = next;
    }
    frontLeft_ = nullptr;
    float leftX = 0;
    Transform& t = transform();
    for (WheelCollider* w : wheels_) {
        // Goes through world space because a wheel may sit under its own offset transform; front
        // and left are then judged in the bus's axes.
        Vec3 local = t.inverseTransformPoint(w->gameObject()->transform().transformPoint(w->center));
        bool front = local.z > (body_ ? body_->centerOfMass.z : 0);
        front_.push_back(front);
        ownBody_.push_back(sections_.empty() || w->gameObject()->getComponentInParent<Rigidbody>() == body_);
        // Kept as the unscaled reference: readGround multiplies from it each step, so grip and
        // wetness factors do not pile up.
        baseFriction_.push_back(w->friction);
        if (front && (!frontLeft_ || local.x < leftX)) {
            frontLeft_ = w;
            leftX = local.x;
        }
    }
    onRoad_.assign(wheels_.size(), -1);
    roadTime_.assign(wheels_.size(), 0.0f);
    across_.assign(wheels_.size(), Vec3{});
}

void BusController::Start() { findWheels(); }

// FixedUpdate is what refreshes the torques, so the last ones are cleared here rather than left
// acting on the wheels.
void BusController::OnDisable() {
    for (WheelCollider* w : wheels_) {
        w->motorTorque = 0;
        w->brakeTorque = 0;
    }
}

namespace {
constexpr float kStandingKmh = 3.6f;  // 1 m/s
constexpr float kRearmSeconds = 0.3f;
constexpr double kStrikeSeconds = 2.5;
}

// The tests run in order of priority: a hold hides everything else, and a negative throttle shows
// "R" before the bus has begun to roll back. The clamp keeps the table index in range.
const char* BusController::gearLabel() const {
    static const char* const kDrive[kForwardGears] = {"D1", "D2", "D3", "D4", "D5"};
    if (held_) return "P";
    if (speed < -0.5f || (throttleIn_ < 0 && speed < 1)) return "R";
    if (std::fabs(speed) < 0.5f && throttleIn_ <= 0) return "N";
    return kDrive[std::clamp(gear, 1, kForwardGears) - 1];
}

// Torque over radius gives each wheel's force. Four wheels of 0.5 m radius at 4500 N·m give 36000
// N, which on 12000 kg is 3 m/s². The floors on radius and mass prevent division by zero. Wetness
// is not counted.
float BusController::fullBrakeDecel() const {
    float total = body_ ? body_->mass : 0;
    for (const Rigidbody* rb : sections_) total += rb->mass;
    const float mass = std::max(1.0f, total);
    float force = 0;
    for (WheelCollider* w : wheels_) force += maxBrakeTorque / std::max(0.05f, w->radius);
    return force / mass;
}

void BusController::pedalsToDrive(const DriveInput& in) {
    const float kmh = body_ ? dot(body_->velocity(), transform().forward()) * 3.6f : 0;
    const bool standing = std::fabs(kmh) < kStandingKmh;
    const bool braking = in.brake > 0;
    // Latched while the brake stays down, and cleared only by letting go; this is what tells a
    // stop from a fresh press at standstill.
    if (!braking) brakeFromDriving_ = false;
    else if (!standing && !reversing) brakeFromDriving_ = true;
    // The order matters: a hold or negative throttle overrides the pedal logic. Pressing the
    // throttle while rolling back at 10 km/h stays in reverse, so it brakes; once slower than 3.6
    // km/h the same pedal drives forward.
    if (held_ || in.throttle < 0) reversing = false;  // a hold, or a caller backing up itself
    else if (!reversing && braking && standing && !brakeFromDriving_) reversing = true;
    else if (reversing && ((in.throttle > 0 && kmh > -kStandingKmh) || kmh > kStandingKmh)) reversing = false;
    brakeHeld_ = braking ? brakeHeld_ + Time::fixedDeltaTime() : 0;
    if (reversing) {
        // The pedals swap roles here: the brake becomes negative throttle and the throttle becomes
        // the brake, without the ramp below.
        setInputs(-in.brake, in.throttle, in.steer, in.handbrake);
        return;
    }
    const float full = fullBrakeDecel();
    // Turns the wanted first deceleration into a share of full braking: 1.8 m/s² out of a possible
    // 3 gives 0.6. A heavier bus therefore starts at a larger share for the same bite.
    const float first = full > 0 ? clamp(firstBiteDecel / full, 0.05f, 1) : 1.0f;
    const float brake = std::min(in.brake, brakeRampShare(brakeHeld_, first, brakeRampSeconds));
    setInputs(in.throttle, brake, in.steer, in.handbrake);
}

// Each wheel's ground: its grip, its drag, and a kerb between it and the road.
void BusController::readGround(float dt) {
    if (!body_) return;
    const Vec3 v = body_->velocity();
    const float along = length(v);
    float dragDecel = 0;
    const float wet = wetShare(wetGrip, Weather::wetness());
    for (size_t k = 0; k < wheels_.size(); ++k) {
        WheelCollider& w = *wheels_[k];
        Collider* ground = w.groundCollider();
        const GroundSurface* surface = ground ? ground->gameObject()->getComponent<GroundSurface>() : nullptr;
        // Set before the check for missing ground, so a wheel in the air goes back to its base
        // friction scaled by wetness alone.
        w.friction = baseFriction_[k] * (surface ? std::max(0.0f, surface->grip) : 1.0f) * wet;
        if (surface) dragDecel += surface->rollingDrag + surface->speedDrag * along;
        // After a jump the remembered road no longer applies; forgetting it keeps the new ground
        // from counting as a kerb crossing.
        if (teleported_) onRoad_[k] = -1;
        // A wheel in the air keeps its road memory, so one that hops from the road onto the kerb
        // still mounts it.
        if (!ground) continue;
        const bool beyondKerb = surface && surface->kerbHeight > 0;
        const bool road = !surface && ground->gameObject()->layer == roadLayer;
        if (road) {
            // Stored while on the road because, once the wheel has mounted, its ground is the
            // collider beyond the kerb.
            across_[k] = ground->transform().right();
            // A wheel running along the road's edge crosses it back and forth: it takes the kerb
            // again only once it has been back on the road a moment.
            roadTime_[k] = onRoad_[k] == 1 ? roadTime_[k] + dt : 0;
            onRoad_[k] = 1;
        } else if (beyondKerb) {
            if (onRoad_[k] == 1 && roadTime_[k] >= kRearmSeconds)
                mountKerb(k, *ground, surface->kerbHeight, across_[k]);
            // Marks the wheel as off the road, so staying beyond the kerb does not mount it again
            // each step.
            onRoad_[k] = 0;
        }
    }
    teleported_ = false;
    // Rolling drag of the ground, shared over the wheels; faded out at a crawl so a standing
    // bus does not rock on it.
    if (dragDecel > 0 && along > 1e-3f && !wheels_.empty()) {
        // The drag is averaged over the wheels: two of four on a surface with drag 1 slow the bus
        // by 0.5 m/s². The cap of speed over dt keeps one step from pushing the bus backwards.
        const float share = dragDecel / static_cast<float>(wheels_.size());
        const float slow = std::min(share * clamp01(along / 0.5f), along / std::max(dt, 1e-3f));
        body_->addForce(v * (-body_->mass * slow / along));
    }
}

// Applies the bump for one wheel, then reports a hard strike. The early returns matter: a slow
// crossing does nothing, while a crossing below hit speed or soon after another strike still bumps
// but is not reported.
void BusController::mountKerb(size_t wheel, Collider& ground, float height, const Vec3& across) {
    WheelCollider& w = *wheels_[wheel];
    // The wheel's own half of the bus takes the step.
    Rigidbody* carrier = w.attachedRigidbody();
    if (!carrier) carrier = body_;
    const Vec3 point = w.contactPoint();
    const Vec3 v = carrier->pointVelocity(point);
    const float share = body_->mass / static_cast<float>(std::max<size_t>(1, wheels_.size()));
    const float speedAcross = std::fabs(dot(v, across));
    const float speedNow = length(v);
    if (speedAcross < 0.3f) return;
    // The tyre climbs the step: its corner is thrown up, and lifting it costs the bus speed.
    const float kick = std::min(0.2f + 0.3f * speedAcross, 1.2f) * height / 0.15f;
    // Dividing by the step length turns a speed change into the force that produces it within one
    // step.
    const float dt = std::max(Time::fixedDeltaTime(), 1e-3f);
    carrier->addForceAtPosition(Vec3::up() * (share * kick / dt), point);
    if (speedNow > 0.5f) {
        // Climbing h costs about g·h/v of speed: 0.15 m at 5 m/s loses roughly 0.29 m/s. The
        // limits keep slow crossings from losing too much.
        const float loss = std::min(9.81f * height / std::max(speedNow, 2.0f), 0.6f);
        carrier->addForceAtPosition(v * (-share * loss / speedNow / dt), point);
    }
    // The rear axle follows the front one over the same kerb: one mounting, one hit.
    const double now = Time::time();
    if (speedAcross < kerbHitSpeed || now - lastStrikeAt_ < kStrikeSeconds) return;
    lastStrikeAt_ = now;
    ++kerbStrikes;
    Collision c;
    c.collider = &ground;
    c.gameObject = ground.gameObject();
    c.point = point;
    c.relativeVelocity = across * -dot(v, across);
    // Points against the direction of crossing, back toward the side the wheel came from.
    c.normal = across * (dot(v, across) > 0 ? -1.0f : 1.0f);
    gameObject()->forEachComponent([&](Component& comp) {
        if (comp.isActiveAndEnabled()) comp.OnCollisionEnter(c);
    });
}

void BusController::FixedUpdate() {
    if (!found_) findWheels();
    playerStep_ = playerControlled;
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
    // Only the local copies change, so the stored inputs still report what was given and take
    // effect again when the hold ends.
    if (held_) {
        throttle = 0;
        brake = 1;
    }
    const float dt = Time::fixedDeltaTime();
    const Vec3 v = body_ ? body_->velocity() : Vec3{};
    speed = dot(v, transform().forward()) * 3.6f;
    // A move beyond 1 m plus twice the distance the velocity covers in a step counts as a jump:
    // 1.4 m at 10 m/s and 0.02 s. The first step has no previous position and is treated the same
    // way.
    const Vec3 pos = transform().position();
    // A teleport is no distance driven (and no kerb crossed).
    if (hasLastPos_ && distance(pos, lastPos_) < 1 + 2 * length(v) * dt) trip += distance(pos, lastPos_);
    else teleported_ = true;
    lastPos_ = pos;
    hasLastPos_ = true;
    // Must follow the jump test above, whose flag it reads and clears.
    readGround(dt);

    const float top = std::max(1.0f, topSpeedKmh);
    float steerAngle = 0;
    if (playerStep_) {
        steer = stepPlayerSteer(steer, steerIn_, speed, steerSpeed, autoCentre, dt);
        steerAngle = steer * maxSteerAngle * steerLockShare(speed);
    } else {
        if (autoCentre || steerIn_ != 0) steer = moveTowardsf(steer, steerIn_, steerSpeed * dt);
        // Lock narrows linearly with speed: with 35 and 12 degrees and a top speed of 70, full
        // steer at 35 km/h gives 23.5 degrees.
        steerAngle = steer * lerpf(maxSteerAngle, highSpeedSteerAngle, clamp01(std::fabs(speed) / top));
    }

    // The box follows the road speed forward; backing up (or standing) it waits in first.
    if (throttle >= 0 && speed > 0.5f) stepGearbox(box_, speed, throttle, dt);
    else box_ = Gearbox{1, 0, 10, box_.shifts};
    gear = box_.gear;
    shifts = box_.shifts;
    revs = engineRevs(box_.gear, throttle < 0 ? speed : std::max(speed, 0.0f));

    // Torque fades out over the last 15 % below top speed (the governor; reverse speed backing up).
    float drive = 0;
    // With a top speed of 70 the pull starts to fade at 59.5 km/h, is halved at 64.75 and gone at
    // 70.
    if (throttle > 0)
        drive = throttle * gearboxPull(box_, std::max(speed, 0.0f)) * clamp01((top - speed) / (0.15f * top));
    else if (throttle < 0) {
        const float rev = std::max(1.0f, reverseSpeedKmh);
        // With a reverse limit of 15 the pull is full down to -11.75 km/h and reaches zero at -15.
        drive = throttle * clamp01((rev + speed) / (0.15f * rev + 1));
    }
    int driven = 0;
    for (size_t k = 0; k < wheels_.size(); ++k)
        if (!front_[k] && ownBody_[k]) ++driven;
    // With no rear wheel on the leading body, all wheels share the torque; the loop below
    // recognises this case by the equal counts.
    if (driven == 0) driven = static_cast<int>(wheels_.size());
    const bool coasting = throttle == 0 && brake == 0;
    // Off the throttle rolling forward, the engine holds the bus back with its revs.
    float engineBrake = 0;
    if (coasting && speed > kStandingKmh && body_ && !wheels_.empty()) {
        // Runs from 0 at revs 0.25 to 1 at 0.8, so revs of 0.525 give half of engineBrakeDecel.
        const float share = clamp01((revs - 0.25f) / 0.55f);
        engineBrake = engineBrakeDecel * share * body_->mass / static_cast<float>(wheels_.size());  // N a wheel
    }

    const float wetBrakeShare = wetShare(wetBrake, Weather::wetness());
    for (size_t k = 0; k < wheels_.size(); ++k) {
        WheelCollider& w = *wheels_[k];
        const bool front = front_[k];
        const bool drives = (!front && ownBody_[k]) || driven == static_cast<int>(wheels_.size());
        w.steerAngle = front ? steerAngle : 0;
        float brakeT = brake * maxBrakeTorque * wetBrakeShare;
        if (handbrake && !front) brakeT = std::max(brakeT, handbrakeTorque);
        if (coasting) brakeT = coastBrakeTorque + engineBrake * w.radius;
        w.brakeTorque = brakeT;
        // Brake torque on a wheel cuts its motor torque, so the engine never pulls against the
        // brakes.
        w.motorTorque = brakeT > 0 || !drives ? 0 : drive * maxMotorTorque / static_cast<float>(driven);
    }
}

}  // namespace kb
