#include "traffic/CreateAIplayers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "traffic/MovingAICar.h"
#include "traffic/TrafficRandom.h"

void CreateAIplayers::reflect(kb::ClassBuilder<CreateAIplayers>& c) {
    c.field("Allvehicles", &CreateAIplayers::Allvehicles)
        .field("Allmovingvehilces", &CreateAIplayers::Allmovingvehilces)
        .field("Waypointscontainers", &CreateAIplayers::Waypointscontainers)
        .staticField("Obj", &CreateAIplayers::Obj)
        .staticField("TrafficOverride", &CreateAIplayers::TrafficOverride);
}
KB_COMPONENT(CreateAIplayers)

MovingAICar* CreateAIplayers::spawn(int templateNumber, const kb::Vec3& position, const kb::Quat& rotation,
                                    kb::GameObject* route) {
    const std::string name = "Prefabs/AI_Moving_Vehicle" + std::to_string(templateNumber);
    kb::GameObject* car = kb::Resources::Instantiate(name);
    if (!car) {
        kb::log::error("CreateAIplayers: template \"{}\" could not be created", name);
        return nullptr;
    }
    car->transform().setPositionAndRotation(position, rotation);
    kb::Transform& root = car->transform();
    if (root.childCount() == 0) return nullptr;
    MovingAICar* driver = root.child(0)->gameObject()->getComponent<MovingAICar>();
    if (!driver) return nullptr;
    Allmovingvehilces.push_back(driver);
    driver->waypointContainer = route;
    return driver;
}

void CreateAIplayers::Start() {
    Obj = this;
    if (TrafficOverride >= 0) {
        std::vector<Slot> slots;
        spreadAlongRoutes(Waypointscontainers, TrafficOverride, slots);
        if (slots.size() < static_cast<size_t>(TrafficOverride))
            kb::log::error("CreateAIplayers: no route to spread {} vehicles along", TrafficOverride);
        for (size_t i = 0; i < slots.size(); ++i) {
            const Slot& s = slots[i];
            const int templ = static_cast<int>(i % kTemplateCount) + 1;
            if (MovingAICar* d = spawn(templ, s.position, s.rotation, s.route)) d->currentWaypoint = s.nextWaypoint;
        }
        return;
    }
    if (!Allvehicles.empty() && Waypointscontainers.empty()) {
        // Without a route the vehicles would stand at their markers with nowhere to go.
        kb::log::error("CreateAIplayers: {} spawn markers but no Waypointscontainers; no AI traffic spawned",
                       Allvehicles.size());
        return;
    }
    for (size_t i = 0; i < Allvehicles.size(); ++i) {
        kb::GameObject* marker = Allvehicles[i].get();
        if (!marker) continue;
        spawn(traffic::randomRange(1, kTemplateCount), marker->transform().position(), marker->transform().rotation(),
              Waypointscontainers.front().get());
    }
}

void CreateAIplayers::spreadAlongRoutes(const std::vector<kb::Ref<kb::GameObject>>& routes, int count,
                                        std::vector<Slot>& out) {
    out.clear();
    if (count <= 0) return;
    struct Leg {
        kb::GameObject* route;
        kb::Vec3 from, to;
        float start, length;  // along the whole chain of legs
        int next;
    };
    std::vector<Leg> legs;
    float total = 0;
    for (const auto& ref : routes) {
        kb::GameObject* route = ref.get();
        if (!route) continue;
        const kb::Transform& t = route->transform();
        const int n = t.childCount();
        for (int i = 0; i + 1 < n; ++i) {
            const kb::Vec3 a = t.child(i)->position(), b = t.child(i + 1)->position();
            const float len = kb::length(b - a);
            if (len < 1e-3f) continue;
            // The driver never heads for a route's last waypoint: it wraps to the first.
            const int next = i + 1 == n - 1 ? 0 : i + 1;
            legs.push_back({route, a, b, total, len, next});
            total += len;
        }
    }
    if (legs.empty()) return;
    const int rows = std::max(1, static_cast<int>(std::ceil(count * kMinSpacing / total)));
    const int perRow = (count + rows - 1) / rows;
    const float spacing = total / static_cast<float>(perRow);
    out.reserve(static_cast<size_t>(count));
    size_t leg = 0;
    for (int k = 0; k < perRow && static_cast<int>(out.size()) < count; ++k) {
        const float at = (static_cast<float>(k) + 0.5f) * spacing;
        while (leg + 1 < legs.size() && at >= legs[leg].start + legs[leg].length) ++leg;
        const Leg& l = legs[leg];
        const kb::Vec3 dir = (l.to - l.from) / l.length;
        const kb::Vec3 side = kb::normalize(kb::cross(kb::Vec3::up(), dir));  // to the right of travel
        const kb::Vec3 base = l.from + dir * std::min(at - l.start, l.length);
        const kb::Quat rot = kb::lookRotation(dir, kb::Vec3::up());
        for (int r = 0; r < rows && static_cast<int>(out.size()) < count; ++r) {
            // Rows alternate to the right and the left of the route line: 0, +1, -1, +2, ...
            const int band = (r + 1) / 2 * (r % 2 == 1 ? 1 : -1);
            out.push_back({base + side * (kRowOffset * static_cast<float>(band)), rot, l.route, l.next});
        }
    }
}
