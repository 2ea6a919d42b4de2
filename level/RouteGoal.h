// Which zone the bus is making for: the route's first stop still to serve (a stop driven past
// stays the goal until it is served), else the finish once every stop is served. The stops are
// in route order, as the level's scene lists them. A served zone has its collider off; only the
// selected level's group is active.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"

namespace kb {
class Collider;
}

struct RouteZones {
    std::vector<kb::Ref<kb::Collider>> stops;
    std::vector<kb::Ref<kb::Collider>> finish;

    // Looks the zones up by tag; call once the level's group is on (a component's Start).
    void collect();
    kb::GameObject* nextGoal(const kb::Vec3& from) const;
    bool isStop(const kb::GameObject* zone) const;
    // The zone's number on the route, from 1 (what "BUS STOP 2" and "STOP 2 OF 4" say); 0 for
    // anything that is not one of the route's stops.
    int stopNumber(const kb::GameObject* zone) const;
    // A stop after this one on the route has been served.
    bool servedAfter(const kb::GameObject* zone) const;
    // The route's stops, served or not: what a "stop n of m" counter counts (a level's target may
    // ask for fewer).
    int stopCount() const;
};
