// Test and demo driver of our own (not one of the game's rules): steers the player bus along the
// selected level's route (taking the bus's controller off player input), stops in each stop zone
// on the route until boarding has released the bus and nearby passengers have sat down, and
// stops in the finish zone. On the way it waits at red lights facing it (`Signals`), for AI
// cars in its way or about to cross it, and for pedestrians crossing in front of it.
//
// Scene data: `Routes`, one route object per level (index = level number - 1); a route's direct
// children are its waypoints in driving order. A waypoint named "Stop..." is a stop inside a
// stop zone, one named "Finish..." the finish; any other is a point to drive through.
// Nothing happens unless the static `Engaged` is set (the headless player sets it).
//
// With `Vehicle` set (a level without the bus game, such as the template level) it drives that
// car instead, along the first route, as a player would: standing in for the player's input, so
// the car moves only while the game hands the player control, and by pressing whichever of `Pressbuttons`
// is showing (a panel's close button, say). While `Holdwhileshown` is showing (a red signal
// lamp) it stops the car where it is and waits.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

class CheckTrigger;

class Autopilot : public kb::Component {
public:
    std::vector<kb::Ref<kb::GameObject>> Routes;
    std::vector<kb::Ref<kb::GameObject>> Signals;  // traffic lights of the scene
    kb::Ref<kb::GameObject> Vehicle;
    std::vector<kb::Ref<kb::GameObject>> Pressbuttons;
    kb::Ref<kb::GameObject> Holdwhileshown;
    float cruiseSpeed = 9.0f;    // m/s between waypoints
    float approachSpeed = 3.5f;  // m/s close to a stop
    float reachRadius = 4.0f;    // a drive-through waypoint counts as passed within this distance
    float stopWaitLimit = 30.0f; // seconds to wait at a stop before giving up on it
    float waitForWalkersWithin = 30.0f;  // after boarding, wait for passengers this close to the door

    static inline bool Engaged = false;

    // Progress, readable by the headless player and by scripts.
    int waypointIndex = 0;
    int waypointCount = 0;
    int stopsVisited = 0;
    int stopsTotal = 0;
    bool finished = false;  // standing in the finish zone

    void Start() override;
    void Update() override;

    static void reflect(kb::ClassBuilder<Autopilot>& c);

private:
    enum class Phase { Driving, Waiting };
    kb::GameObject* route() const;
    kb::GameObject* waypoint(int i) const;
    bool walkerNear(const CheckTrigger& bus) const;
    void workTheStop(CheckTrigger& bus);
    kb::GameObject* driven() const;
    void pressShownButtons();
    void steerToward(kb::GameObject& bus, const kb::Vec3& target, float wantSpeed);
    float forLights(const kb::GameObject& bus, float speed, float want) const;
    float forTraffic(const kb::GameObject& bus, float speed, float want) const;
    float forPedestrians(const kb::GameObject& bus, float want) const;

    Phase phase_ = Phase::Driving;
    float waited_ = 0;
    bool sawBoarding_ = false;
    float misfitFor_ = 0;  // s standing at a stop with the door outside its bay
    float heldByTraffic_ = 0;  // seconds the traffic has kept the bus standing
    float ignoreTraffic_ = 0;  // seconds left of creeping past a car that waits for the bus
    bool carriesLooseCargo_ = false;  // crates with bodies of their own ride on the deck
    float lastSpeed_ = 0;
    float throttleCap_ = 1;
    bool hadControl_ = false;  // the driven car has been in the player's hands
};
