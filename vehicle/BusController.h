// A city bus's drivetrain on the wheel colliders below its rigid body: throttle, brake, steer
// and handbrake become motor torque on the driven wheels, brake torque on all wheels and a
// steer angle on the front wheels. Inputs come from kb::Input::drive() when playerControlled is
// set, else from setInputs (the game, an autopilot). A hold (setHeld) brakes fully and cuts the
// throttle, for a stop that keeps the bus still.
//
// Front wheels (those ahead of the body's centre of mass) steer; the others are driven. Throttle is
// 0..1 (a negative value backs up), brake 0..1, steer -1 (left) .. 1 (right).
//
// The engine pulls through an automatic gearbox (vehicle/Gearbox.h): the pull follows the
// torque curve and dips at each shift, and off the throttle the engine brakes with the revs.
// The player's own input is shaped the way keys and sticks need: the wheel turns slower and to
// less lock with speed (vehicle/SteeringFeel.h), and a held brake ramps from a gentle first
// bite to full (vehicle/BrakeRamp.h). Inputs given through setInputs are taken as they are.
//
// The ground under each wheel counts (vehicle/GroundSurface.h): grass grips less and drags,
// and a wheel that comes off the road over a kerb bumps the bus; taken hard it is reported to
// the bus's components as a contact with that ground, like any other knock.
//
// An articulated bus is more than one body: the halves behind the first, each tied to the one
// ahead by a HingeJoint below the bus, carry their own wheels. Those wheels brake with the others
// but are not driven (the engine pulls the front half, the rear follows), and the brakes stop the
// whole bus's mass.
//
// The player's pedals follow the arcade convention: pressing the brake while the bus stands (or
// creeps under 1 m/s) puts it into reverse, and the brake then backs it up while the throttle
// brakes it; the throttle near standstill goes forward again. A brake held from driving into
// the stop keeps the bus standing, so braking into a bus stop never backs out of it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"
#include "vehicle/Gearbox.h"

namespace kb {

class Collider;
class Rigidbody;
class WheelCollider;

class BusController : public Component {
public:
    // Scene data.
    bool playerControlled = true;
    float maxMotorTorque = 9000;     // N·m over all driven wheels at full throttle
    float maxBrakeTorque = 4500;     // N·m per wheel at full brake
    float handbrakeTorque = 6000;    // N·m per rear wheel
    float maxSteerAngle = 35;        // degrees at full steer, slow speed
    float highSpeedSteerAngle = 12;  // degrees at full steer at top speed
    float topSpeedKmh = 70;
    float steerSpeed = 3;            // steer input units per second toward the wanted value
    float reverseSpeedKmh = 15;      // a negative throttle backs up, up to this speed
    bool autoCentre = true;          // off: with no steer input the wheel stays where it was
    float coastBrakeTorque = 300;    // N·m per wheel with neither throttle nor brake (rolling loss)
    float engineBrakeDecel = 0.8f;   // m/s^2 more off the throttle at full revs, fading to idle
    float firstBiteDecel = 1.8f;     // m/s^2 of brake a fresh press of the player's brake gives
    float brakeRampSeconds = 0.45f;  // held this long, it brakes fully
    float kerbHitSpeed = 5.0f;       // m/s across a kerb from which mounting it is a hit
    int roadLayer = 15;              // ground on this layer without a surface is road
    // On a soaked road (kb::Weather's wetness 1) the tyres keep this share of their grip and the
    // brakes this share of their bite, so the bus slides sooner and stops longer; a damp road
    // lies between.
    float wetGrip = 0.8f;
    float wetBrake = 0.7f;

    // Read-outs, updated every fixed step (for the HUD and scripts).
    float speed = 0;       // km/h along the bus's forward axis (negative backing up)
    float steer = 0;       // current steer input, -1..1
    float trip = 0;        // metres driven since the start or the last ResetTrip
    bool reversing = false;  // the player's brake backs up (see above)
    int gear = 1;            // forward gear in use, 1..kForwardGears
    float revs = 0.25f;      // engine speed, a share of the governed speed
    int shifts = 0;          // gear changes since the start
    int kerbStrikes = 0;     // kerbs mounted hard since the start

    void setInputs(float throttle, float brake, float steer, bool handbrake);
    // Inputs standing in for the player's (an autopilot playing the game as a player would): used
    // instead of the player's input, and like it only while playerControlled is set.
    void setPlayerStandIn(float throttleIn, float brakeIn, float steerIn, bool handbrakeIn) {
        standIn_ = {throttleIn, brakeIn, steerIn, handbrakeIn};
        hasStandIn_ = true;
    }
    float steerInput() const { return steer; }
    float throttleInput() const { return throttleIn_; }  // as last given, before a hold
    float brakeInput() const { return brakeIn_; }
    float frontLeftSteerAngle() const;
    float speedKmh() const { return speed; }
    void resetTrip() { trip = 0; }
    // The gear read-out: "P" held, "R" backing up, "N" standing off the throttle, else "D"
    // and the gear ("D2").
    const char* gearLabel() const;
    // Deceleration of full brake on level ground, m/s^2 (all wheels, the body's mass).
    float fullBrakeDecel() const;
    void setHeld(bool held) { held_ = held; }
    bool held() const { return held_; }

    WheelCollider* frontLeftWheel() const;
    const std::vector<WheelCollider*>& wheels() const { return wheels_; }
    // The bodies of the halves behind the first (empty for a rigid bus), front to back.
    const std::vector<Rigidbody*>& sections() {
        if (!found_) findWheels();
        return sections_;
    }

    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

    static void reflect(ClassBuilder<BusController>& c);

private:
    void findWheels();
    void pedalsToDrive(const DriveInput& in);
    void readGround(float dt);
    void mountKerb(size_t wheel, Collider& ground, float height, const Vec3& across);
    Rigidbody* body_ = nullptr;
    std::vector<WheelCollider*> wheels_;
    std::vector<bool> front_;
    std::vector<bool> ownBody_;  // on the first half's body (only those are driven)
    std::vector<Rigidbody*> sections_;
    WheelCollider* frontLeft_ = nullptr;
    float throttleIn_ = 0, brakeIn_ = 0, steerIn_ = 0;
    bool handbrakeIn_ = false;
    bool playerStep_ = false;     // this step's inputs came through the player's path
    float brakeHeld_ = 0;         // seconds the player's brake has been held
    Gearbox box_;
    // Per wheel: its own friction, and the road it last stood on (across = the road's right).
    std::vector<float> baseFriction_;
    std::vector<int> onRoad_;     // 1 road, 0 beyond a kerb, -1 not known
    std::vector<Vec3> across_;
    std::vector<float> roadTime_;  // seconds back on the road
    bool teleported_ = false;
    double lastStrikeAt_ = -1e9;
    bool brakeFromDriving_ = false;  // the brake has been held since the bus was moving
    bool held_ = false;
    bool found_ = false;
    bool wasPlayerControlled_ = false;
    bool hasStandIn_ = false;
    DriveInput standIn_;
    bool hasLastPos_ = false;
    Vec3 lastPos_;
};

}  // namespace kb
