#include "traffic/SeenBus.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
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

void SeenBus::read(uint64_t frame) {
    frame_ = frame;
    present = false;
    kb::GameObject* bus = bus_.get();
    if (bus && (!bus->activeInHierarchy() || !bus->compareTag("Player"))) bus = nullptr;
    if (!bus && (lookedAt_ == 0 || frame - lookedAt_ >= kSearchEveryFrames || frame < lookedAt_)) {
        lookedAt_ = frame == 0 ? 1 : frame;
        bus = kb::GameObject::findWithTag("Player");
        bus_ = bus;
    }
    const kb::BoxCollider* shape = bus ? bus->getComponent<kb::BoxCollider>() : nullptr;
    if (!shape) return;
    const kb::Transform& t = bus->transform();
    const kb::Vec3 scale = t.lossyScale();
    kb::Vec3 forward = t.forward();
    forward.y = 0;
    if (kb::length(forward) < 1e-3f) return;
    present = true;
    box.centre = t.transformPoint(shape->center);
    box.forward = kb::normalize(forward);
    box.halfLength = 0.5f * shape->size.z * std::fabs(scale.z);
    box.halfWidth = 0.5f * shape->size.x * std::fabs(scale.x);
    const kb::Rigidbody* body = bus->getComponent<kb::Rigidbody>();
    box.velocity = body && !body->isKinematic ? body->velocity() : kb::Vec3{};
    box.yawRate = body && !body->isKinematic ? body->angularVelocity().y : 0.0f;
    const kb::BusLamps* lamps = bus->getComponent<kb::BusLamps>();
    indicating = !lamps || lamps->hazards ? 0 : lamps->leftIndicator ? -1 : lamps->rightIndicator ? 1 : 0;
}
