#include "level/Minimapview.h"

#include <cmath>
#include <cstdlib>

#include "engine/physics/Collider.h"
#include "engine/ui/RectTransform.h"
#include "engine/view/Camera.h"
#include "level/CheckTrigger.h"

void Minimapview::reflect(kb::ClassBuilder<Minimapview>& c) {
    c.field("Mapcamera", &Minimapview::Mapcamera)
        .field("Maprect", &Minimapview::Maprect)
        .field("Goalpointer", &Minimapview::Goalpointer)
        .field("Height", &Minimapview::Height)
        .field("Edgeinset", &Minimapview::Edgeinset);
}
KB_COMPONENT(Minimapview);

// Only the selected level's group is active by the first frame, so its zones are the ones found.
void Minimapview::Start() { zones_.collect(); }

void Minimapview::LateUpdate() {
    const CheckTrigger* bus = CheckTrigger::Obj.get();
    if (!bus) return;
    const kb::Transform& busTr = bus->transform();
    const kb::Vec3 at = busTr.position();
    const float yaw = busTr.eulerAngles().y;
    kb::Camera* cam = Mapcamera.get();
    if (cam) {
        // Looking straight down, the camera's up is the bus's forward: ahead is up on the map.
        cam->transform().setPosition({at.x, at.y + Height, at.z});
        cam->transform().setEulerAngles({90, yaw, 0});
    }

    kb::GameObject* pointer = Goalpointer.get();
    if (!pointer) return;
    const kb::GameObject* goal = zones_.nextGoal(at);
    const float range = cam ? cam->orthographicSize : 0;
    const kb::RectTransform* rect = Maprect.get();
    if (!goal || !rect || range <= 0) {
        if (pointer->activeSelf()) pointer->setActive(false);
        return;
    }
    // The goal in the map's frame: x to the bus's right, y ahead.
    const float rad = yaw * kb::kDeg2Rad;
    const kb::Vec3 d = goal->transform().position() - at;
    const float x = d.x * std::cos(rad) - d.z * std::sin(rad);
    const float y = d.x * std::sin(rad) + d.z * std::cos(rad);
    const float reach = std::fmax(std::fabs(x), std::fabs(y));
    const bool beyond = reach > range;
    if (pointer->activeSelf() != beyond) pointer->setActive(beyond);
    if (!beyond) return;
    if (auto* place = pointer->getComponent<kb::RectTransform>()) {
        const float halfW = rect->size.x * 0.5f - Edgeinset;
        const float halfH = rect->size.y * 0.5f - Edgeinset;
        place->position = {x / reach * halfW, y / reach * halfH, 0};
    }
    // The arrow is drawn pointing up; turning counter-clockwise by this angle aims it at the goal.
    pointer->transform().setLocalEulerAngles({0, 0, std::atan2(-x, y) * kb::kRad2Deg});
}
