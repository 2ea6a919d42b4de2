// Which zone the bus is making for: the nearest stop still to serve, else the finish once every
// stop is served. A served zone has its collider off; only the selected level's group is active.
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
    // The route's stops, served or not: what a "stop n of m" counter counts (a level's target may
    // ask for fewer).
    int stopCount() const;
};
