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

    // Where the stress traffic goes: a pose on a route and the waypoint the car heads for first.
    struct Slot {
        kb::Vec3 position;
        kb::Quat rotation;
        kb::GameObject* route = nullptr;
        int nextWaypoint = 0;
    };
    // `count` slots spread evenly along every route's waypoint chain (an even share of the total
    // length each), in side-by-side rows once a single file would put cars closer than
    // kMinSpacing. Routes of fewer than two waypoints are skipped.
    static void spreadAlongRoutes(const std::vector<kb::Ref<kb::GameObject>>& routes, int count,
                                  std::vector<Slot>& out);
    static constexpr float kMinSpacing = 9;   // metres between cars in one file
    static constexpr float kRowOffset = 2.4f;  // metres between side-by-side rows

private:
    MovingAICar* spawn(int templateNumber, const kb::Vec3& position, const kb::Quat& rotation,
                       kb::GameObject* route);
};
