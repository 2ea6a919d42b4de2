#include "traffic/CreateAIplayers.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "traffic/MovingAICar.h"
#include "traffic/TrafficRandom.h"

void CreateAIplayers::reflect(kb::ClassBuilder<CreateAIplayers>& c) {
    c.field("Allvehicles", &CreateAIplayers::Allvehicles)
        .field("Allmovingvehilces", &CreateAIplayers::Allmovingvehilces)
        .field("Waypointscontainers", &CreateAIplayers::Waypointscontainers)
        .staticField("Obj", &CreateAIplayers::Obj);
}
KB_COMPONENT(CreateAIplayers)

void CreateAIplayers::Start() {
    Obj = this;
    if (!Allvehicles.empty() && Waypointscontainers.empty()) {
        // Without a route the vehicles would stand at their markers with nowhere to go.
        kb::log::error("CreateAIplayers: {} spawn markers but no Waypointscontainers; no AI traffic spawned",
                       Allvehicles.size());
        return;
    }
    for (size_t i = 0; i < Allvehicles.size(); ++i) {
        kb::GameObject* marker = Allvehicles[i].get();
        if (!marker) continue;
        const std::string name = "Prefabs/AI_Moving_Vehicle" + std::to_string(traffic::randomRange(1, kTemplateCount));
        kb::GameObject* car = kb::Resources::instantiate(name);
        if (!car) {
            kb::log::error("CreateAIplayers: template \"{}\" could not be created", name);
            continue;
        }
        car->transform().setPositionAndRotation(marker->transform().position(), marker->transform().rotation());
        kb::Transform& root = car->transform();
        if (root.childCount() == 0) continue;
        MovingAICar* driver = root.child(0)->gameObject()->getComponent<MovingAICar>();
        if (!driver) continue;
        Allmovingvehilces.push_back(driver);
        driver->waypointContainer = Waypointscontainers.front();
    }
}
