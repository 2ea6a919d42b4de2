// The level's AI traffic spawner: on its first frame one AI vehicle at every spawn marker, from a
// template drawn among "Prefabs/AI_Moving_Vehicle1".."11", each handed the scene's route. It keeps
// the list of their drivers for the outcome screens, which silence the traffic.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

class MovingAICar;

class CreateAIplayers : public kb::Component {
public:
    std::vector<kb::Ref<kb::GameObject>> Allvehicles;     // spawn markers, in spawn order
    std::vector<kb::Ref<MovingAICar>> Allmovingvehilces;  // the drivers spawned, in order
    std::vector<kb::Ref<kb::GameObject>> Waypointscontainers;
    static inline kb::Ref<CreateAIplayers> Obj;

    static constexpr int kTemplateCount = 11;

    void Start() override;

    static void reflect(kb::ClassBuilder<CreateAIplayers>& c);
};
