/*
 * Fills the level with AI vehicles in one of two ways, both ending in spawn. Start normally puts a
 * randomly drawn template at each marker; with TrafficOverride set it hands over to
 * spreadStressTraffic, which takes poses from spreadAlongRoutes and gives each file beside the
 * route its own shifted copy to follow. Poses and copies both come from fileWaypoints, so a car
 * starts on the line it will drive. The drivers reach the spawner through Obj to report bus
 * contacts and to size their queue patience by the number of cars.
 */
#include "traffic/CreateAIplayers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "traffic/MovingAICar.h"
#include "traffic/SeenBus.h"
#include "traffic/TrafficRandom.h"

void CreateAIplayers::reflect(kb::ClassBuilder<CreateAIplayers>& c) {
    c.field("Allvehicles", &CreateAIplayers::Allvehicles)
        .field("Allmovingvehilces", &CreateAIplayers::Allmovingvehilces)
        .field("Waypointscontainers", &CreateAIplayers::Waypointscontainers)
        .staticField("Obj", &CreateAIplayers::Obj)
        .field("BusHitsByAI", &CreateAIplayers::BusHitsByAI)
        .field("BusHitsByBus", &CreateAIplayers::BusHitsByBus)
        .field("BusHitsStanding", &CreateAIplayers::BusHitsStanding)
        .field("QueueRingReleases", &CreateAIplayers::QueueRingReleases)
        .staticField("TrafficOverride", &CreateAIplayers::TrafficOverride)
        .op("spreadStressTraffic", &CreateAIplayers::spreadStressTraffic);
}
KB_COMPONENT(CreateAIplayers)

MovingAICar* CreateAIplayers::spawn(int templateNumber, const kb::Vec3& position, const kb::Quat& rotation,
                                    kb::GameObject* route) {
    const std::string name = "Prefabs/AI_Moving_Vehicle" + std::to_string(templateNumber);
    kb::GameObject* car = kb::Resources::instantiate(name);
    if (!car) {
        kb::log::error("CreateAIplayers: template \"{}\" could not be created", name);
        return nullptr;
    }
    car->transform().setPositionAndRotation(position, rotation);
    kb::Transform& root = car->transform();
    if (root.childCount() == 0) return nullptr;
    // The driver component sits on the template's first child, not on its root.
    MovingAICar* driver = root.child(0)->gameObject()->getComponent<MovingAICar>();
    if (!driver) return nullptr;
    Allmovingvehilces.push_back(driver);
    // The driver reads its route in GetWaypointsAI, first called from MoveNow two seconds after
    // its own Start, so the route has to be in place before then.
    driver->waypointContainer = route;
    return driver;
}

void CreateAIplayers::Start() {
    // Set ahead of the early returns, so drivers find the spawner in stress runs too.
    Obj = this;
    // Each level's traffic starts the stream from its seed: a retry meets the cars the first
    // try met, as a replay of the run does.
    traffic::reseed(traffic::randomStream().seed);
    if (TrafficOverride >= 0) {
        Invoke(&CreateAIplayers::spreadStressTraffic, 0);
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
        // An empty marker is passed over before the draw, so it uses up no number of the seeded
        // stream.
        if (!marker) continue;
        spawn(traffic::randomRange(1, kTemplateCount), marker->transform().position(), marker->transform().rotation(),
              Waypointscontainers.front().get());
    }
}

void CreateAIplayers::countBusHit(traffic::ContactCause cause, const BusHit& hit) {
    if (cause != traffic::ContactCause::Car) {
        ++(cause == traffic::ContactCause::Bus ? BusHitsByBus : BusHitsStanding);
        return;
    }
    // The count doubles as the next free slot, so it is read before it is raised. Hits 1 to 8 fill
    // slots 0 to 7; the ninth is only counted.
    if (BusHitsByAI < kKeptHits) hitsByAI[BusHitsByAI] = hit;
    ++BusHitsByAI;
}

void CreateAIplayers::spreadStressTraffic() {
    std::vector<Slot> slots;
    std::vector<File> files;
    const SeenBus& bus = SeenBus::now();
    const kb::Vec3 busAt = bus.present ? bus.box.centre : kb::Vec3{};
    spreadAlongRoutes(Waypointscontainers, TrafficOverride, slots, files,
                      routesMeetLights(Waypointscontainers) ? kZoneFiles : kMaxFiles, bus.present ? &busAt : nullptr);
    if (slots.size() < static_cast<size_t>(TrafficOverride))
        kb::log::error("CreateAIplayers: no route to spread {} vehicles along", TrafficOverride);
    // The route copies, one a file and route, made as the first car needs them.
    std::vector<std::vector<kb::GameObject*>> made(Waypointscontainers.size(),
                                                   std::vector<kb::GameObject*>(files.size(), nullptr));
    for (size_t i = 0; i < slots.size(); ++i) {
        const Slot& s = slots[i];
        kb::GameObject* route = Waypointscontainers[s.route].get();
        const File& file = files[static_cast<size_t>(s.file)];
        kb::GameObject*& copy = made[s.route][static_cast<size_t>(s.file)];
        // The file at offset 0 drives the scene's own route. For the others the copy is stored
        // through the reference into made, so later cars of the same route and file share it.
        if (!copy) copy = file.offset == 0 ? route : fileRoute(*route, file);
        // Templates go round in order without a random draw: car 0 gets template 1, car 10 gets 11
        // and car 11 gets 1 again.
        const int templ = static_cast<int>(i % kTemplateCount) + 1;
        // GetWaypointsAI keeps this index unless the car's forward ray meets a waypoint whose name
        // is also on its route.
        if (MovingAICar* d = spawn(templ, s.position, s.rotation, copy)) d->currentWaypoint = s.nextWaypoint;
    }
}

kb::GameObject* CreateAIplayers::fileRoute(kb::GameObject& route, const File& file) {
    std::vector<kb::Vec3> at;
    fileWaypoints(route, file, at);
    const std::string label = route.name + " file " + std::to_string(file.offset);
    kb::GameObject* copy = kb::GameObject::create(label);
    const kb::Transform& t = route.transform();
    for (size_t i = 0; i < at.size(); ++i) {
        // The name is carried over because GetWaypointsAI finds its place by comparing names with
        // the waypoint its ray hit, which may belong to the original route. Children are made in
        // route order, as the driver reads them by index.
        kb::GameObject* w = kb::GameObject::create(t.child(static_cast<int>(i))->gameObject()->name);
        w->transform().setParent(&copy->transform(), false);
        w->transform().setPosition(at[i]);
    }
    return copy;
}

// Projects each red zone onto each leg, ignoring height. On a leg from z 0 to z 100, a zone at x
// 3, z 40 lies 40 along and 3 aside, within kZoneReach, so the answer is true.
bool CreateAIplayers::routesMeetLights(const std::vector<kb::Ref<kb::GameObject>>& routes) {
    std::vector<kb::GameObject*> zones;
    kb::GameObject::findAllWithTag("Redsignal", zones);
    std::vector<kb::Vec3> at;
    for (const auto& ref : routes) {
        if (!ref.get()) continue;
        fileWaypoints(*ref.get(), File{}, at);
        for (size_t i = 0; i + 1 < at.size(); ++i) {
            kb::Vec3 d = at[i + 1] - at[i];
            d.y = 0;
            const float len = kb::length(d);
            if (len < 1e-3f) continue;
            d = d / len;
            for (kb::GameObject* z : zones) {
                kb::Vec3 r = z->transform().position() - at[i];
                r.y = 0;
                const float along = kb::dot(r, d);
                if (along >= 0 && along <= len && kb::length(r - d * along) <= kZoneReach) return true;
            }
        }
    }
    return false;
}

std::vector<CreateAIplayers::File> CreateAIplayers::filesFor(int count, float length, int most) {
    // 100 cars on 400 metres need 100 * 11 / 400 = 2.75, so three files, at offsets 0, 2.4 and
    // 4.8. The clamp below keeps at least one file even if most is zero.
    const int need = count <= 0 || length < 1e-3f
                         ? 1
                         : static_cast<int>(std::ceil(static_cast<float>(count) * kMinSpacing / length));
    std::vector<File> files;
    for (int k = 0; k < std::clamp(need, 1, std::max(most, 1)); ++k) files.push_back({kFileGap * static_cast<float>(k)});
    return files;
}

void CreateAIplayers::fileWaypoints(const kb::GameObject& route, const File& file, std::vector<kb::Vec3>& out) {
    const kb::Transform& t = route.transform();
    const int n = t.childCount();
    out.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) out[static_cast<size_t>(i)] = t.child(i)->position();
    if (n < 2 || file.offset == 0) return;
    // The shifted points go to a second list because rightOf still needs the unshifted neighbours
    // in out.
    std::vector<kb::Vec3> moved(out.size());
    auto rightOf = [&](int a, int b) {
        kb::Vec3 d = out[static_cast<size_t>(b)] - out[static_cast<size_t>(a)];
        d.y = 0;
        // Travel along +z gives +x, the right-hand side. Two waypoints at the same spot give no
        // side at all.
        return kb::length(d) < 1e-3f ? kb::Vec3{} : kb::normalize(kb::cross(kb::Vec3::up(), d));
    };
    for (int i = 0; i < n; ++i) {
        // At a corner the file turns on the line halfway between the two legs' sides, moved
        // out far enough to keep its distance from both legs.
        const kb::Vec3 in = i > 0 ? rightOf(i - 1, i) : kb::Vec3{};
        const kb::Vec3 next = i + 1 < n ? rightOf(i, i + 1) : kb::Vec3{};
        kb::Vec3 side = in + next;
        float widen = 1;
        if (kb::length(side) > 1e-3f) {
            side = kb::normalize(side);
            // At a right-angle corner the dot product is about 0.71, so an offset of 2.4 becomes
            // about 3.4 along the diagonal, which is 2.4 from each leg. The floor of 0.5 limits
            // the stretch to double on sharper turns.
            widen = 1 / std::max(kb::dot(side, kb::length(next) > 0 ? next : in), 0.5f);
        }
        moved[static_cast<size_t>(i)] = out[static_cast<size_t>(i)] + side * (file.offset * widen);
    }
    out = std::move(moved);
}

// Lays the legs of all routes end to end as one running length per file and places cars at equal
// steps along it. Both outputs are cleared first, so they come back empty when there are no cars
// or no usable length.
void CreateAIplayers::spreadAlongRoutes(const std::vector<kb::Ref<kb::GameObject>>& routes, int count,
                                        std::vector<Slot>& out, std::vector<File>& files, int most,
                                        const kb::Vec3* clearOf) {
    out.clear();
    files.clear();
    if (count <= 0) return;
    float total = 0;
    std::vector<kb::Vec3> at;
    for (const auto& ref : routes) {
        if (!ref.get()) continue;
        fileWaypoints(*ref.get(), File{}, at);
        for (size_t i = 0; i + 1 < at.size(); ++i) total += kb::length(at[i + 1] - at[i]);
    }
    if (total < 1e-3f) return;
    files = filesFor(count, total, most);
    const int fileCount = static_cast<int>(files.size());
    out.reserve(static_cast<size_t>(count));
    struct Leg {
        size_t route;
        kb::Vec3 from, to;
        float start, length;
        int next;
    };
    std::vector<Leg> legs;
    // Ten cars in three files split 4, 3 and 3. Each file is measured on its own line, because
    // moving the corners changes the length of the legs.
    for (int f = 0; f < fileCount; ++f) {
        // Files take an even share of the cars, the first ones the remainder.
        const int here = count / fileCount + (f < count % fileCount ? 1 : 0);
        legs.clear();
        float fileTotal = 0;
        for (size_t r = 0; r < routes.size(); ++r) {
            if (!routes[r].get()) continue;
            fileWaypoints(*routes[r].get(), files[static_cast<size_t>(f)], at);
            const int n = static_cast<int>(at.size());
            for (int i = 0; i + 1 < n; ++i) {
                const float len = kb::length(at[static_cast<size_t>(i) + 1] - at[static_cast<size_t>(i)]);
                // Legs this short are dropped because the direction is later found by dividing by
                // the length.
                if (len < 1e-3f) continue;
                // The driver never heads for a route's last waypoint: it wraps to the first.
                legs.push_back({r, at[static_cast<size_t>(i)], at[static_cast<size_t>(i) + 1], fileTotal, len,
                                i + 1 == n - 1 ? 0 : i + 1});
                fileTotal += len;
            }
        }
        if (legs.empty() || here <= 0) continue;
        const float spacing = fileTotal / static_cast<float>(here);
        // Side by side the files start abreast: staggered cars would meet the next file's cars at
        // every corner, where each cuts the turn.
        float shift = 0.5f * spacing;
        if (clearOf && f == 0) {
            for (const Leg& l : legs) {
                const kb::Vec3 dir = (l.to - l.from) / l.length;
                kb::Vec3 r = *clearOf - l.from;
                r.y = 0;
                const float along = kb::dot(r, dir);
                if (along < 0 || along > l.length || kb::length(r - dir * along) > kClearOfReach) continue;
                // With a spacing of 20 and the point 47 along, the shift is 57 mod 20 = 17. Cars
                // then stand at 17, 37 and 57, leaving the point midway between the last two.
                shift = std::fmod(l.start + along + 0.5f * spacing, spacing);
                break;
            }
        }
        // The distance only grows from car to car, so the leg index moves forward and is never
        // reset within a file.
        size_t leg = 0;
        for (int k = 0; k < here; ++k) {
            const float along = static_cast<float>(k) * spacing + shift;
            while (leg + 1 < legs.size() && along >= legs[leg].start + legs[leg].length) ++leg;
            const Leg& l = legs[leg];
            const kb::Vec3 dir = (l.to - l.from) / l.length;
            const kb::Vec3 p = l.from + dir * std::min(along - l.start, l.length);
            out.push_back({p, kb::lookRotation(dir, kb::Vec3::up()), l.route, f, l.next});
        }
    }
}
