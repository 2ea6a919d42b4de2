/*
 * Clears away a zone's marker and map icon on request, and turns the zone's bay from its own space
 * into a flat world rectangle, taking the authored fields first and the zone's box collider
 * otherwise.
 */
#include "level/Parkingslot.h"

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "level/CheckMapobject.h"

void Parkingslot::reflect(kb::ClassBuilder<Parkingslot>& c) {
    c.field("Finishpointanim", &Parkingslot::Finishpointanim)
        .field("_Checkmapobjref", &Parkingslot::_Checkmapobjref)
        .field("Boardinggroup", &Parkingslot::Boardinggroup)
        .field("Baycenter", &Parkingslot::Baycenter)
        .field("Baysize", &Parkingslot::Baysize)
        .op("Disablefinishpointanim", &Parkingslot::Disablefinishpointanim);
}
KB_COMPONENT(Parkingslot);

void Parkingslot::Disablefinishpointanim() {
    // Scaled away rather than deactivated: the marker stays active.
    if (kb::GameObject* marker = Finishpointanim.get()) marker->transform().setLocalScale({0, 0, 0});
    if (CheckMapobject* icon = _Checkmapobjref.get()) icon->gameObject()->setActive(false);
}

GroundRect Parkingslot::bay() const {
    kb::Vec3 centre = Baycenter;
    kb::Vec3 size = Baysize;
    // One missing side is enough to take the collider instead, and its centre then replaces
    // Baycenter too.
    if (size.x <= 0 || size.z <= 0) {
        if (const auto* box = gameObject()->getComponent<kb::BoxCollider>()) {
            centre = box->center;
            size = box->size;
        }
    }
    const kb::Transform& t = transform();
    const kb::Vec3 scale = t.lossyScale();
    const kb::Vec3 f = t.forward();
    const float n = std::sqrt(f.x * f.x + f.z * f.z);
    GroundRect r;
    r.centre = t.transformPoint(centre);
    // A zone facing straight up or down has no ground heading; skipping the division leaves along
    // at its default.
    if (n > 1e-6f) r.along = {f.x / n, 0, f.z / n};
    // A mirrored scale must not give a negative extent: size 4 at scale -1 gives 2.
    r.halfWidth = 0.5f * size.x * std::fabs(scale.x);
    r.halfLength = 0.5f * size.z * std::fabs(scale.z);
    return r;
}
