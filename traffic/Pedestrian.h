// A pedestrian at a crossing beside a junction's light: waits on the kerb while the light lets
// the traffic go, steps out when it turns red (the pedestrian's green) and walks to the other
// kerb, then waits there to cross back. It looks before stepping out (a vehicle coming close
// keeps it on the kerb) and stops on the road for a vehicle standing in its way.
//
// Scene data: `Signal` (the light that holds the traffic), the two kerbs, the seconds into the red
// at which it steps out, its walking speed. Its own trigger volume, tagged "Crashpoint" on the
// layer rays pass through, is what the bus meets when it runs the pedestrian down, with a crash
// point's cost; a child's, tagged "Pedestrian" and on only while it is on the road, is what AI
// drivers' close rays see (one waiting on the kerb holds up no car). A pedestrian hit is put back on the kerb
// it left, to wait for the next red; it counts as hit again only once the bus has been away
// (so one hit costs one crash, however long the bus stands there).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

namespace kb {
class Animator;
class Collider;
}  // namespace kb
class CheckSignal;

class Pedestrian : public kb::Component {
public:
    kb::Ref<CheckSignal> Signal;
    kb::Vec3 Nearkerb;        // where it starts, world position
    kb::Vec3 Farkerb;         // the kerb across the road
    float Startdelay = 1;     // seconds into the red before it steps out
    float Speed = 1.4f;       // m/s
    kb::Ref<kb::Animator> _Thisanim;  // triggers "Idle", "Walk"
    kb::Ref<kb::Collider> Hitzone;    // its own "Crashpoint" trigger, the one the bus meets
    kb::Ref<kb::Collider> Body;       // the child's "Pedestrian" trigger, the one drivers see

    // Readable state.
    bool IsCrossing = false;  // on the road, walking (or waiting for a vehicle in its way)
    bool IsBlocked = false;   // standing on the road for a vehicle in its way
    int Crossings = 0;        // crossings completed
    int Hits = 0;             // times the bus ran it down

    static constexpr float kStepOutWindow = 4;  // s after its delay in which it may still step out
    static constexpr float kCoverHalfLength = 11; // m along the road from the crossing: a vehicle's middle there may cover it
    static constexpr float kLookDistance = 10;  // m: a vehicle this close, moving toward it, keeps it back
    static constexpr float kLookSeconds = 2.5f; // and one this many seconds away at its speed
    static constexpr float kClearAhead = 1.8f;  // m kept to a vehicle in its way
    static constexpr float kOutOfSight = -50;   // m below its feet: the drivers' volume while it waits on the kerb
    static constexpr float kBusClear = 15;      // m the bus must be away before a pedestrian it hit can be hit again

    // The pedestrians of the running scene, for drivers that watch for them (the autopilot).
    static const std::vector<Pedestrian*>& all() { return live_; }
    // The way it walks, or would walk next: from the kerb it stands on (or left) to the other.
    kb::Vec3 heading() const { return atFar_ ? Nearkerb - Farkerb : Farkerb - Nearkerb; }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(kb::Collider& other) override;

    static void reflect(kb::ClassBuilder<Pedestrian>& c);

private:
    bool vehicleComing(const kb::Vec3& from) const;
    bool vehicleInWay(const kb::Vec3& dir) const;
    void face(const kb::Vec3& dir);
    void onRoad(bool on);
    void send(const char* trigger);

    float redFor_ = 0;
    bool atFar_ = false;  // waiting on (or walking from) the far kerb
    bool shaken_ = false; // hit, and the bus has not gone yet
    kb::Ref<kb::GameObject> bus_;
    static inline std::vector<Pedestrian*> live_;
};
