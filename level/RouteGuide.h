// The HUD's route guidance: an arrow turned toward the next goal (the route's first stop still
// to serve, then the finish), its distance in the player's units, its name and the stop's
// number on the route ("STOP 2 OF 4", then "FINISH"). A stop the bus has driven past, or one
// skipped for a later stop, stays the goal and a notice says it was missed until the bus is
// back at it. Reads the bus and the HUD; changes nothing in the run.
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
    kb::Ref<kb::GameObject> Missednotice;  // shown while the goal is a missed stop
    kb::Ref<kb::Text> Missedtext;
    // The next stop's timetable and its riders: "due 1:24" (the countdown's reading by which it is
    // on time) and "2 GET OFF". Both optional.
    kb::Ref<kb::Text> Duetext;
    kb::Ref<kb::Text> Alighttext;

    // Read-outs (scripts and the HUD).
    kb::Ref<kb::GameObject> Goal;      // none once the finish is served
    float Distance = 0;                // metres on the ground to the goal
    float Bearing = 0;                 // degrees, 0 ahead, positive to the right
    bool Goalmissed = false;           // the goal is a stop driven past or skipped
    int Gettingoff = 0;                // riders for the goal stop

    // A stop counts as missed once the bus is this far from it (metres), past it along its
    // street or with a later stop served; back within the second distance, it no longer does.
    static constexpr float kMissedBeyond = 25.0f;
    static constexpr float kBackWithin = 15.0f;
    static constexpr float kStreetHalfWidth = 15.0f;  // "along its street": this far to either side

    void Start() override;
    void LateUpdate() override;

    static void reflect(kb::ClassBuilder<RouteGuide>& c);

    // "BUS STOP 2" for the second stop of the level's route, "FINISH" for the finish.
    std::string goalName(const kb::GameObject* goal) const;

private:
    void setText(kb::Text* t, const char* s);
    bool missed(const kb::GameObject& stop, const kb::Vec3& at, float distance) const;

    void writeTimetable(const kb::GameObject* goal, int number);

    RouteZones zones_;
    int units_ = 0;
    int countdown_ = -1;   // the level's starting countdown, read on the first frame
    int shownDue_ = -2;
    int shownOff_ = -1;
};
