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
KB_COMPONENT(Minimapview)

namespace {
void collectZones(const char* tag, std::vector<kb::Ref<kb::Collider>>& out) {
    std::vector<kb::GameObject*> found;
    kb::GameObject::findAllWithTag(tag, found);
    for (kb::GameObject* go : found)
        if (kb::Collider* zone = go->getComponent<kb::Collider>()) out.emplace_back(zone);
}

bool open(const kb::Ref<kb::Collider>& ref) {
    const kb::Collider* zone = ref.get();
    return zone && zone->enabled() && zone->gameObject()->activeInHierarchy();
}
}  // namespace

// Only the selected level's group is active by the first frame, so its zones are the ones found.
void Minimapview::Start() {
    stops_.clear();
    finish_.clear();
    collectZones("Parkingslot", stops_);
    collectZones("Finishpoint", finish_);
}

// A served zone has its collider off; the finish is the goal once no stop is left.
const kb::GameObject* Minimapview::nextGoal(const kb::Vec3& from) const {
    const kb::GameObject* best = nullptr;
    float bestDist = 0;
    for (const auto* zones : {&stops_, &finish_}) {
        for (const kb::Ref<kb::Collider>& ref : *zones) {
            if (!open(ref)) continue;
            const kb::GameObject* go = ref.get()->gameObject();
            const kb::Vec3 d = go->transform().position() - from;
            const float dist = d.x * d.x + d.z * d.z;
            if (!best || dist < bestDist) {
                best = go;
                bestDist = dist;
            }
        }
        if (best) return best;
    }
    return nullptr;
}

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
    const kb::GameObject* goal = nextGoal(at);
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
