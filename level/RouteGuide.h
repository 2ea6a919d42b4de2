// The HUD's route guidance: an arrow turned toward the next goal (the nearest stop still to
// serve, then the finish), its distance in the player's units, its name and the stop counter
// ("STOP 2 OF 4", then "FINISH"). Reads the bus and the HUD; changes nothing in the run.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "level/RouteGoal.h"

namespace kb {
class Text;
}

class RouteGuide : public kb::Component {
public:
    kb::Ref<kb::GameObject> Arrow;     // drawn pointing up; turned about the view axis
    kb::Ref<kb::Text> Distancetext;
    kb::Ref<kb::Text> Nametext;
    kb::Ref<kb::Text> Countertext;

    // Read-outs (scripts and the HUD).
    kb::Ref<kb::GameObject> Goal;      // none once the finish is served
    float Distance = 0;                // metres on the ground to the goal
    float Bearing = 0;                 // degrees, 0 ahead, positive to the right

    void Start() override;
    void LateUpdate() override;

    static void reflect(kb::ClassBuilder<RouteGuide>& c);

    // "BUS STOP 2" for the second stop of the level's route, "FINISH" for the finish.
    std::string goalName(const kb::GameObject* goal) const;

private:
    void setText(kb::Text* t, const char* s);

    RouteZones zones_;
    int units_ = 0;
};
