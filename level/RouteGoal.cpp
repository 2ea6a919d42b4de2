/*
 * Gathers a route's stop and finish colliders by tag once, then rereads their state at every
 * query, so switching a collider off moves the goal on without a new collect.
 */
#include "level/RouteGoal.h"

#include "engine/physics/Collider.h"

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

void RouteZones::collect() {
    stops.clear();
    finish.clear();
    collectZones("Parkingslot", stops);
    collectZones("Finishpoint", finish);
}

kb::GameObject* RouteZones::nextGoal(const kb::Vec3& from) const {
    kb::GameObject* best = nullptr;
    float bestDist = 0;
    // Stops come first, and the return after each list keeps a finish out while a stop is open,
    // however near the finish is.
    for (const auto* zones : {&stops, &finish}) {
        for (const kb::Ref<kb::Collider>& ref : *zones) {
            if (!open(ref)) continue;
            kb::GameObject* go = ref.get()->gameObject();
            const kb::Vec3 d = go->transform().position() - from;
            // Squared ground distance ranks zones the same without a root: offsets (3, 4) and (6,
            // 0) give 25 and 36. Height is left out.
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

// A stop with its collider off still counts, unlike in nextGoal, so the total stays put as stops
// are served.
int RouteZones::stopCount() const {
    int n = 0;
    for (const kb::Ref<kb::Collider>& ref : stops)
        if (const kb::Collider* zone = ref.get(); zone && zone->gameObject()->activeInHierarchy()) ++n;
    return n;
}

bool RouteZones::isStop(const kb::GameObject* zone) const {
    for (const kb::Ref<kb::Collider>& ref : stops)
        if (ref.get() && ref.get()->gameObject() == zone) return true;
    return false;
}
