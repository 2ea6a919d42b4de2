/*
 * Gathers the stop and finish colliders by tag and answers questions about the route from their
 * live state. An inactive object is off the route and a disabled collider is a served zone; both
 * are read again on each call, so serving a stop changes the answers at once. Goal order and stop
 * numbers follow the order in which the tag search returned the stops.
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

bool onRoute(const kb::Ref<kb::Collider>& ref) {
    const kb::Collider* zone = ref.get();
    return zone && zone->gameObject()->activeInHierarchy();
}

bool open(const kb::Ref<kb::Collider>& ref) { return onRoute(ref) && ref.get()->enabled(); }
}  // namespace

void RouteZones::collect() {
    stops.clear();
    finish.clear();
    collectZones("Parkingslot", stops);
    collectZones("Finishpoint", finish);
}

kb::GameObject* RouteZones::nextGoal(const kb::Vec3& from) const {
    // The first open stop wins however far away it is; the position only chooses among finish
    // zones.
    for (const kb::Ref<kb::Collider>& ref : stops)
        if (open(ref)) return ref.get()->gameObject();
    kb::GameObject* best = nullptr;
    float bestDist = 0;
    for (const kb::Ref<kb::Collider>& ref : finish) {
        if (!open(ref)) continue;
        kb::GameObject* go = ref.get()->gameObject();
        const kb::Vec3 d = go->transform().position() - from;
        // Squared ground distance is enough to compare, and height plays no part.
        const float dist = d.x * d.x + d.z * d.z;
        if (!best || dist < bestDist) {
            best = go;
            bestDist = dist;
        }
    }
    return best;
}

int RouteZones::stopCount() const {
    int n = 0;
    for (const kb::Ref<kb::Collider>& ref : stops)
        if (onRoute(ref)) ++n;
    return n;
}

bool RouteZones::isStop(const kb::GameObject* zone) const {
    for (const kb::Ref<kb::Collider>& ref : stops)
        if (ref.get() && ref.get()->gameObject() == zone) return true;
    return false;
}

int RouteZones::stopNumber(const kb::GameObject* zone) const {
    int number = 0;
    for (const kb::Ref<kb::Collider>& ref : stops) {
        // Served stops still count, so numbers hold through the run; inactive ones do not: with
        // the second of three inactive, the third is number 2.
        if (!onRoute(ref)) continue;
        ++number;
        if (ref.get()->gameObject() == zone) return number;
    }
    return 0;
}

bool RouteZones::servedAfter(const kb::GameObject* zone) const {
    bool after = false;
    for (const kb::Ref<kb::Collider>& ref : stops) {
        if (!onRoute(ref)) continue;
        // Tested before the flag is set, or a served zone would count as a stop after itself.
        if (after && !ref.get()->enabled()) return true;
        if (ref.get()->gameObject() == zone) after = true;
    }
    return false;
}
