// The level's AI traffic spawner: on its first frame one AI vehicle at every spawn marker, from a
// template drawn among "Prefabs/AI_Moving_Vehicle1".."11", each handed the scene's route. It keeps
// the list of their drivers for the outcome screens, which silence the traffic.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"
#include "traffic/BusGap.h"

class MovingAICar;

class CreateAIplayers : public kb::Component {
public:
    std::vector<kb::Ref<kb::GameObject>> Allvehicles;     // spawn markers, in spawn order
    std::vector<kb::Ref<MovingAICar>> Allmovingvehilces;  // the drivers spawned, in order
    std::vector<kb::Ref<kb::GameObject>> Waypointscontainers;
    static inline kb::Ref<CreateAIplayers> Obj;

    // Bumps between an AI vehicle and the bus in this scene, by who ran into whom (see
    // traffic::causeOfContact), and where and when the first few caused by a car happened.
    int BusHitsByAI = 0;
    int BusHitsByBus = 0;
    int BusHitsStanding = 0;  // neither was moving into the other
    struct BusHit {
        double time = 0;
        kb::Vec3 car, bus;  // positions
        kb::Vec3 carVelocity, busVelocity;
    };
    static constexpr int kKeptHits = 8;
    // Held cars let go because their queue no longer led back to a red light (a ring).
    int QueueRingReleases = 0;
    BusHit hitsByAI[kKeptHits];
    void countBusHit(traffic::ContactCause cause, const BusHit& hit);

    // Testing aid for measuring scale (`play --traffic N`): when set (>= 0) the spawner ignores
    // its markers and spreads this many vehicles along the routes instead, templates in turn.
    static inline int TrafficOverride = -1;

    static constexpr int kTemplateCount = 11;

    void Start() override;

    static void reflect(kb::ClassBuilder<CreateAIplayers>& c);

    // Where the stress traffic goes: a pose in one file of cars along a route, and the waypoint the
    // car heads for first.
    struct Slot {
        kb::Vec3 position;
        kb::Quat rotation;
        size_t route = 0;  // index into the routes given
        int file = 0;      // index into the files in use (filesFor)
        int nextWaypoint = 0;
    };
    // A file of cars, `offset` metres to the right of the route's line.
    struct File {
        float offset = 0;
    };
    // The files `count` cars fill when each keeps kMinSpacing from the next, on routes of
    // `length` metres in all: the route's own line, then files beside it to the right of travel
    // (the kerb side: a driver cuts a right turn toward the kerb, a left turn across the other
    // lane, and the routes turn right), at most `most`; past that the files close up.
    static std::vector<File> filesFor(int count, float length, int most = kMaxFiles);
    // Whether a light's zone stands on one of the routes (within kZoneReach of a leg).
    static bool routesMeetLights(const std::vector<kb::Ref<kb::GameObject>>& routes);
    // `count` slots spread evenly along every route's waypoint chain (an even share of the total
    // length each) in the files above. Routes of fewer than two waypoints are skipped. With
    // `clearOf` on the route's own line (the bus at its start, in the lane), that file's cars are
    // set so that the point falls midway between two of them.
    static void spreadAlongRoutes(const std::vector<kb::Ref<kb::GameObject>>& routes, int count,
                                  std::vector<Slot>& out, std::vector<File>& files, int most = kMaxFiles,
                                  const kb::Vec3* clearOf = nullptr);
    // A route's waypoint positions moved over to a file's line.
    static void fileWaypoints(const kb::GameObject& route, const File& file, std::vector<kb::Vec3>& out);
    // Far enough apart that a car's short look-ahead ray clears the car in front.
    static constexpr float kMinSpacing = 11;
    // Files side by side keep this far apart, centre to centre.
    static constexpr float kFileGap = 2.4f;
    static constexpr int kMaxFiles = 7;
    // A light's zones reach this far either side of the route's line: routes through lights take
    // only the files within it (the route's line and two beside it), so every car meets them.
    static constexpr float kZoneReach = 5;
    static constexpr int kZoneFiles = 3;
    // A point this close to the route's line stands in its lane.
    static constexpr float kClearOfReach = 4;

private:
    // The stress traffic, spread once every object's first frame has run (the bus stands at its
    // start by then).
    void spreadStressTraffic();
    MovingAICar* spawn(int templateNumber, const kb::Vec3& position, const kb::Quat& rotation,
                       kb::GameObject* route);
    // A copy of the route's waypoints (same names, no colliders) on a file's line, so a car in
    // that file keeps to it instead of crowding onto the route line.
    kb::GameObject* fileRoute(kb::GameObject& route, const File& file);
};
