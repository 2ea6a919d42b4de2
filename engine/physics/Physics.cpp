/*
 * Forwards ray queries to the physics world and keeps one 32-bit mask per layer saying which
 * layers it collides with.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace kb {

bool Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& out,
                      uint32_t layerMask) {
    // Without a world nothing can be hit, so the result is false and out stays untouched.
    PhysicsWorld* w = PhysicsWorld::existing();
    return w && w->raycast(origin, direction, maxDistance, out, layerMask);
}

void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (layersCollide(a, b) != ignore) return;  // already so: repeated calls cost nothing
    // Both masks change to keep the table symmetric: ignoring 3 and 5 clears bit 5 of mask 3 and
    // bit 3 of mask 5.
    if (ignore) {
        collideMask_[a] &= ~(1u << b);
        collideMask_[b] &= ~(1u << a);
    } else {
        collideMask_[a] |= 1u << b;
        collideMask_[b] |= 1u << a;
    }
    ++layerVersion_;
}

bool Physics::layerCollisionIgnored(int a, int b) { return !layersCollide(a, b); }

void Physics::resetLayerCollisions() {
    for (uint32_t& m : collideMask_) m = ~0u;
    ++layerVersion_;
}

}  // namespace kb
