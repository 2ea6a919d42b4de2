// The player bus's contact with the level: stop and finish zones, red lights, stars, crash and
// save points, damage from bumps, the boarding sequence, the save pose, the map marker and the
// driver / first-person cab switch.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"
#include "level/StopBay.h"
#include "vehicle/CameraViewHook.h"

namespace kb {
class Rigidbody;
class Animator;
class Collider;
struct Collision;
}  // namespace kb
class UIcontrol;

class CheckTrigger : public kb::Component, public kb::CameraViewHook {
public:
    std::vector<kb::Ref<kb::GameObject>> Seats;  // indexed by a passenger's SeatNumber
    kb::Ref<kb::GameObject> Doorpoint;
    static inline kb::Ref<CheckTrigger> Obj;               // the bus of the current level
    static inline bool IsPassengersBoarding = false;       // the camera shows the boarding view
    // The player skipped the boarding view: the camera stays with the bus while boarding runs on.
    static inline bool Boardingviewskipped = false;
    kb::Ref<kb::GameObject> Cameraposition;
    kb::Ref<kb::GameObject> Mapset;
    kb::Ref<kb::GameObject> Smokeobj;
    kb::Ref<kb::GameObject> Fireobj;
    kb::Ref<kb::GameObject> Driver;
    kb::Ref<kb::GameObject> Playersteeringsetup;
    kb::Ref<kb::GameObject> Lookposition;
    kb::Ref<kb::Rigidbody> _Thisrigidbody;
    kb::Ref<kb::Animator> Dooranim;

private:
    kb::Ref<kb::Collider> Colliderobj;  // the stop or finish zone the bus is in

public:
    kb::Vec3 Savepos;
    kb::Vec3 Saverot;
    // The halves behind the first of an articulated bus at the save pose, each in the frame of
    // the bus (bent as they stood), so a return puts the whole bus back as it was.
    static constexpr int kMaxSections = 3;
    kb::Vec3 Savesectionpos[kMaxSections];
    kb::Quat Savesectionrot[kMaxSections];
    bool IsParking = false;
    kb::Ref<UIcontrol> _UIcontrolref;
    kb::Ref<kb::GameObject> Trailer;

private:
    kb::Vec3 Maprot;
    kb::Vec3 Currentrotvalue;

public:
    float Fillcount = 0;  // stop fill bar progress, 0..1
    // How the bus stands against the bay of the stop zone it is in (Outside in none): the bar
    // fills only while it stands still Inbay.
    Bayfit Stopfit = Bayfit::Outside;
    // Metres from the bus to the kerb of the bay it stands on (0 where it has no bay to measure):
    // a ramp reaches a kerb no farther than kRampReach.
    float Kerbgap = 0;
    static constexpr float kRampReach = 1.5f;
    bool Rampatkerb() const { return Kneeling && Stopfit == Bayfit::Inbay && Kerbgap <= kRampReach; }

    // Riders the bus takes: one a seat (Seatcount, 0 for one a seat anchor) and Standingplaces
    // more standing. The seat anchors are where riders sit; the count is the bus's own.
    int Seatcount = 0;
    int Standingplaces = 0;
    // The doors: open while passengers get off and on. With automatic doors the game opens them
    // at a stop and closes them when the bus is released; with Manualdoors the driver does
    // (Doorkey), and driving off with them open closes them with a warning.
    bool Doorsopen = false;
    bool Manualdoors = false;  // from the "automatic doors" setting at the level start
    int Doorwarnings = 0;      // times the bus drove off with its doors open
    // Kneeling lowers the body at the kerb and shows the ramp (Kneelbody, Ramp; both optional).
    bool Kneeling = false;
    kb::Ref<kb::GameObject> Kneelbody;
    kb::Ref<kb::GameObject> Ramp;
    static constexpr float kKneelDrop = 0.12f;        // m the body lowers
    static constexpr float kDoorsCloseSpeed = 2.0f;   // m/s: faster than this the doors are shut
    // Longest wait (s) for riders getting off before the waiting ones are called.
    static constexpr float kAlightingLimit = 6.0f;

    int Capacity() const;
    // The boarding group of the stop zone the bus is in (0 in none, or one that names none).
    int Stopgroup() const;
    // Riders may step through the door now (automatic doors let the game's rules decide).
    bool Doorspassable() const { return !Manualdoors || Doorsopen; }
    void Doorkey();
    void Kneelkey();
    void Opendoors();
    void Closedoors();

    // Seconds the bus must stand still in a stop zone before the stop completes, and the speed
    // (m/s) below which it counts as standing.
    static constexpr float kStopFillSeconds = 2.0f;
    static constexpr float kStandingSpeed = 1.0f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerEnter(kb::Collider& other) override;
    void OnTriggerExit(kb::Collider& other) override;
    void OnCollisionEnter(kb::Collision& collision) override;
    void OnCollisionStay(kb::Collision& collision) override;

    // The chase camera entered the first-person view (true) or another view (false).
    void onFirstPersonView(bool entered) override;

    void ResetBusAfterCrash();
    void CheckFpscammode();
    void CheckNormalcammode();
    void Parknow();
    void CheckFinishPoint();
    void ResetBus();
    // Puts the bus, standing still, at its save pose.
    void Returntosavepose();
    // The linear drag of the bus's body, and of each half behind it on an articulated bus, so a
    // bus stopped dead (crashed, wrecked) stops whole rather than folding up behind its front.
    void setLinearDrag(float drag);

    static void reflect(kb::ClassBuilder<CheckTrigger>& c);

    // A new contact with an object touched again within this many seconds of the last touch
    // continues that contact and costs nothing more.
    static constexpr float kContactGrace = 1.0f;

private:
    struct RecentContact {
        kb::Ref<kb::GameObject> other;
        double at = -1e9;
    };
    RecentContact recent_[8];
    bool continuesContact(kb::GameObject* other);
    void zoneEntry(bool showPanel);
    void holdBus(bool held);
    void serveZone();
    void serveStop(const kb::Collider& zone);
    void setKneeling(bool on);
    float groundSpeed() const;
    bool parkRequested_ = false;   // Parknow asked for at this zone
    bool alightingStarted_ = false;
    float alightingFor_ = 0;
    Bayfit fitIn(const kb::Collider& zone);
    void saveSections();
};
