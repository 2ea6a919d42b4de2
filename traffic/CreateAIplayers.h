// The level's AI traffic spawner: on its first frame one AI vehicle at every spawn marker, from a
// template drawn among "Prefabs/AI_Moving_Vehicle1".."11", each handed the scene's route. It keeps
// the list of their drivers for the outcome screens, which silence the traffic.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

class MovingAICar;

class CreateAIplayers : public kb::Component {
public:
    std::vector<kb::Ref<kb::GameObject>> Allvehicles;     // spawn markers, in spawn order
    std::vector<kb::Ref<MovingAICar>> Allmovingvehilces;  // the drivers spawned, in order
    std::vector<kb::Ref<kb::GameObject>> Waypointscontainers;
    static inline kb::Ref<CreateAIplayers> Obj;

    // Testing aid for measuring scale (`play --traffic N`): when set (>= 0) the spawner ignores
    // its markers and spreads this many vehicles along the routes instead, templates in turn.
    static inline int TrafficOverride = -1;

    static constexpr int kTemplateCount = 11;

    void Start() override;

    static void reflect(kb::ClassBuilder<CreateAIplayers>& c);

    // Where the stress traffic goes: a pose on a route lane and the waypoint the car heads for first.
    struct Slot {
        kb::Vec3 position;
        kb::Quat rotation;
        size_t route = 0;  // index into the routes given
        int lane = 0;      // 0: the route itself; k: k lane widths to the right of travel
        int nextWaypoint = 0;
    };
    // `count` slots spread evenly along every route's waypoint chain (an even share of the total
    // length each), in side-by-side lanes to the right of travel (the kerb side, away from
    // oncoming traffic) once a single file would put cars closer than kMinSpacing; at most
    // kMaxLanes, past that the files close up. Routes of fewer than two waypoints are skipped.
    static void spreadAlongRoutes(const std::vector<kb::Ref<kb::GameObject>>& routes, int count,
                                  std::vector<Slot>& out);
    // The waypoint positions of a route moved `lane` lane widths to the right of travel.
    static void laneWaypoints(const kb::GameObject& route, int lane, std::vector<kb::Vec3>& out);
    // Far enough apart that a car's short look-ahead ray clears the car in front.
    static constexpr float kMinSpacing = 11;
    static constexpr float kLaneWidth = 2.4f;
    static constexpr int kMaxLanes = 7;

private:
    MovingAICar* spawn(int templateNumber, const kb::Vec3& position, const kb::Quat& rotation,
                       kb::GameObject* route);
    // A copy of the route's waypoints (same names, no colliders) moved over by whole lanes, so a
    // car in that lane keeps to it instead of crowding onto the route line.
    kb::GameObject* laneRoute(kb::GameObject& route, int lane);
};
