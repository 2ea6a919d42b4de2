// The HUD's minimap: keeps the map camera above the bus with the bus's heading up, and when the
// next goal (the nearest stop still to serve, else the finish) lies beyond the map's range,
// shows a pointer on the map's edge turned toward it.
#pragma once


#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "level/RouteGoal.h"

namespace kb {
class Camera;
class RectTransform;
}  // namespace kb

class Minimapview : public kb::Component {
public:
    kb::Ref<kb::Camera> Mapcamera;          // orthographic; its size is the map's range
    kb::Ref<kb::RectTransform> Maprect;     // the map image the pointer sits on
    kb::Ref<kb::GameObject> Goalpointer;    // a child of the map image, anchored at its centre
    float Height = 120;                     // camera height above the bus
    float Edgeinset = 14;                   // pointer centre's distance in from the map's edge

    void Start() override;
    void LateUpdate() override;

    static void reflect(kb::ClassBuilder<Minimapview>& c);

private:

    RouteZones zones_;  // this level's zones, found at its start
};
