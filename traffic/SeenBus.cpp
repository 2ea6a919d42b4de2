/*
 * Keeps a single reading of the object tagged "Player" and shares it with every caller. now()
 * compares the current frame number with the stored one and calls read() when they differ or when
 * the bus it last saw is gone. The returned reference is to that one shared object, so a caller
 * who holds it sees later readings replace this one.
 */
#include "traffic/SeenBus.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "vehicle/BusController.h"
#include "vehicle/BusLamps.h"

namespace {
// A scene without a bus is searched again this often, not every frame.
constexpr uint64_t kSearchEveryFrames = 30;
SeenBus seen;
}  // namespace

const SeenBus& SeenBus::now() {
    const uint64_t frame = kb::Time::frameCount();
    if (seen.frame_ != frame || (seen.present && !seen.bus_.get())) seen.read(frame);
    return seen;
}

const SeenBus& SeenBus::lastReading() { return seen; }

namespace {
// A body's solid box on the road and how the body moves.
bool footprintOf(const kb::GameObject& g, traffic::Footprint& out) {
    const kb::BoxCollider* shape = g.getComponent<kb::BoxCollider>();
    if (!shape) return false;
    const kb::Transform& t = g.transform();
    const kb::Vec3 scale = t.lossyScale();
    kb::Vec3 forward = t.forward();
    forward.y = 0;
    // A body pointing straight up or down has no heading on the road, and normalizing so short a
    // vector would be meaningless.
    if (kb::length(forward) < 1e-3f) return false;
    out.centre = t.transformPoint(shape->center);
    out.forward = kb::normalize(forward);
    // The absolute value keeps a mirrored (negative) scale from giving a negative extent: size 10
    // at scale -1.2 gives a half length of 6.
    out.halfLength = 0.5f * shape->size.z * std::fabs(scale.z);
    out.halfWidth = 0.5f * shape->size.x * std::fabs(scale.x);
    const kb::Rigidbody* body = g.getComponent<kb::Rigidbody>();
    out.velocity = body && !body->isKinematic ? body->velocity() : kb::Vec3{};
    out.yawRate = body && !body->isKinematic ? body->angularVelocity().y : 0.0f;
    return true;
}
}  // namespace

void SeenBus::read(uint64_t frame) {
    frame_ = frame;
    present = false;
    hasRear = false;
    kb::GameObject* bus = bus_.get();
    if (bus && (!bus->activeInHierarchy() || !bus->compareTag("Player"))) bus = nullptr;
    // Zero means no search yet. After a fruitless search at frame 100 the next comes at frame 130,
    // or at once if the frame count has gone backwards.
    if (!bus && (lookedAt_ == 0 || frame - lookedAt_ >= kSearchEveryFrames || frame < lookedAt_)) {
        lookedAt_ = frame == 0 ? 1 : frame;
        bus = kb::GameObject::findWithTag("Player");
        bus_ = bus;
    }
    if (!bus || !footprintOf(*bus, box)) return;
    present = true;
    if (auto* drive = bus->getComponent<kb::BusController>(); drive && !drive->sections().empty()) {
        kb::GameObject* half = drive->sections().front()->gameObject();
        hasRear = footprintOf(*half, rear);
        rear_ = half;
    }
    const kb::BusLamps* lamps = bus->getComponent<kb::BusLamps>();
    // Left is tested before right, so it wins if both are set.
    indicating = !lamps || lamps->hazards ? 0 : lamps->leftIndicator ? -1 : lamps->rightIndicator ? 1 : 0;
}
