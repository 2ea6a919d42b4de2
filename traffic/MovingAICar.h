// The driver of one AI vehicle: follows a route of waypoints by steering the front wheels toward
// the current one and driving all four with a fixed torque, regulating speed through the body's
// linear drag. Each frame it looks ahead with rays: it brakes behind another AI vehicle or the
// bus, freezes at a red light that faces it and behind a vehicle held at one, and stops driving
// when its front is no longer over the road.
//
// Beside those rays it keeps clear of the bus (see traffic/BusGap.h): it brakes in time for the
// bus wherever it stands or goes, keeps a following distance behind it that grows with speed, and
// lets a bus indicating out of a stop pull out in front of it. That sense brakes with the wheels'
// brakes only, lighting the brake lamps while it does; the rays' drag and lamp rules are its own.
//
// A car held at a light is kinematic and a car braking hard has a drag in the hundreds: either
// would meet the bus as a wall. So when the bus is about to run into such a car it is shoved
// instead: its body is set free of the hold and the drag, and its wheels brake, so the blow moves
// both by their masses; once it stands again (and the bus no longer pushes) the hold and the
// drag act as before. The flags and the drag keep following the rules all along.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Reflect.h"
#include "traffic/BusGap.h"

namespace kb {
class WheelCollider;
class Rigidbody;
class AudioSource;
class Light;
class MeshRenderer;
class Collider;
struct Collision;
}  // namespace kb

class MovingAICar : public kb::Component {
public:
    kb::Ref<kb::WheelCollider> FrontLeftWheel;
    kb::Ref<kb::WheelCollider> FrontRightWheel;
    kb::Ref<kb::WheelCollider> RearLeftWheel;
    kb::Ref<kb::WheelCollider> RearRightWheel;
    float vehicleCenterOfMass = 0;
    float steeringSharpness = 12;
    float Speedofvehicle = 10;
    kb::Ref<kb::GameObject> waypointContainer;
    std::vector<kb::Ref<kb::GameObject>> waypoints;
    int currentWaypoint = 0;

private:
    float inputSteer = 0;
    kb::Ref<kb::Rigidbody> Myrigidbody;

public:
    bool Ismoving = false;
    bool Istwoway = false;

private:
    float Dragvalue = 0;
    float Initialmass = 0;
    kb::Vec3 Initialpos;
    kb::Vec3 Initialrot;

public:
    kb::Ref<kb::GameObject> CarBody;
    std::vector<kb::Color> CarBodyMaterial;  // body paints; one is picked at random
    kb::AudioClip Vehiclesound;
    kb::AudioClip Sirensoundclip;
    kb::Ref<kb::AudioSource> Thisaudio;
    kb::Ref<kb::AudioSource> Siresound;
    bool IsRedSignal = false;
    kb::Ref<kb::GameObject> Raycastobj;
    kb::Ref<kb::GameObject> RaycastobjLeft;
    kb::Ref<kb::GameObject> RaycastobjRight;
    bool IsShowLogs = false;
    std::vector<kb::Ref<kb::Light>> Brakelights;
    // The brake lamps' mesh (optional): it glows while the brake lights are on.
    kb::Ref<kb::MeshRenderer> Brakelampmesh;

private:
    float initialradiusvalue = 0.5f;
    bool Started = false;
    kb::Vec3 currentangles;
    kb::Vec3 Hittransformangles;

public:
    bool Isslowdown = false;
    bool Isgrounded = false;
    float Lengthofray = 80;  // kept for the templates; the sensing rays have fixed lengths
    bool Iscop = false;

private:
    kb::RaycastHit hit;
    bool ruleLamps_ = false;  // the brake lamps as the sensing rules last set them
    bool gapLamps_ = false;   // lit while braking for the bus
    int shownLamps_ = -1;     // what the lamps show (-1 before the first setting)
    float halfLength_ = 2.1f, halfWidth_ = 0.9f, wheelRadius_ = 0.4f;  // the hull, for the bus gap
    kb::Vec3 hullCentre_;     // local
    double busContactAt_ = -1e9;
    kb::Vec3 lastVelocity_;   // at the end of the last frame  // the last touch of the bus (a new one within the grace continues it)
    float wheelBrake_ = 0;    // the braking (m/s^2) last given to the wheels
    // While held: the frame at which the red light at the head of this car's queue was last seen
    // (by this car, or by the car at the head).
    uint64_t redSeenFrame_ = 0;

public:
    // Braking for the bus this frame (the bus-gap sense); letting a bus out of a stop.
    bool Isgivingway = false;
    bool Isletting = false;
    // Being shoved by the bus (see above).
    bool Isshoved = false;

    static constexpr float kCloseRay = 5;
    static constexpr float kSignalRay = 50;
    static constexpr float kQueueRay = 40;
    static constexpr float kGroundRay = 2;
    static constexpr float kArrivalRadius = 15;
    static constexpr float kTopSpeed = 30;
    static constexpr float kTorquePerSpeed = 500;
    static constexpr int kAILayer = 8;
    static constexpr int kAIContactLayer = 13;
    static constexpr int kWheelLayer = 14;
    static constexpr int kRoadLayer = 15;
    // Frames a held queue may go without word of its red light, on top of one a car in it.
    static constexpr uint64_t kQueueSlackFrames = 60;
    static uint64_t queuePatienceFrames();
    // The bus-gap sense: how far back a car lets a bus out of a stop, the lane it leaves it, and
    // the hardest it brakes for the bus.
    static constexpr float kLetOutReach = 45;
    static constexpr float kLaneWidth = 6;
    static constexpr float kHardestGapDecel = 9;
    // Touches of the bus within this many seconds of the last are the same bump.
    static constexpr float kBusContactGrace = 1;
    // A drag above this stops a car from walking pace within a few steps: a wall to the bus.
    static constexpr float kShoveDrag = 3;
    // The bus is about to touch when it is within this much of the car's box, plus what it closes
    // in this long (a frame may hold several physics steps); closing slower than kShoveSpeed it
    // pushes nothing.
    static constexpr float kShoveReach = 0.4f;
    static constexpr float kShoveLookAhead = 0.12f;
    static constexpr float kShoveSpeed = 0.5f;
    // A shoved car brakes this hard with its wheels, and stands again below kSettledSpeed.
    static constexpr float kShoveBrake = 8;
    static constexpr float kSettledSpeed = 0.3f;

    void Start() override;
    void LateUpdate() override;
    void OnTriggerEnter(kb::Collider& other) override;
    void OnCollisionEnter(kb::Collision& collision) override;

    void Muteallsounds();
    void Setwheelstatus(bool Enablestatus);
    void GetWaypointsAI();
    void CheckRedSignal();
    void Drivingstep();
    void NavigateTowardsWaypoint();
    void MoveNow();
    void Resetcar();
    void Resetnow();
    void MoveAIenemyCar();
    void Makenormalspeed();

    // Kept for scene bindings; they do nothing.
    void ShowRightIndication() {}
    void ShowLifetIndication() {}
    void ShowLightIndication() {}
    void StopAllIndicators() {}
    void ChangeTrack() {}
    void Forwardforce() {}
    void Safetrack() {}
    void Checkpassobjsounds(int) {}
    void Harnnow() {}
    void Downforce() {}
    void checkPlayerDistance() {}

    static void reflect(kb::ClassBuilder<MovingAICar>& c);

private:
    void pickBodyPaint();
    void setBrakelights(bool on);
    void hold(bool held);
    void showBrakelights();
    void keepClearOfBus();
    void setGapBrake(float decel);
    void feelShove();
    void measureHull();
    void countBusContact(const kb::Collision& collision);
    bool castFrom(const kb::Ref<kb::GameObject>& origin, const kb::Vec3& dir, float length);
    void setWheelMass(float mass);
    traffic::Footprint footprint() const;
};
