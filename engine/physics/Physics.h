// Scene queries and global physics settings: ray casts, the layer-pair collision switches, gravity.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace kb {

class Collider;
class GameObject;

struct RaycastHit {
    Vec3 point;
    float distance = 0;
    Vec3 normal;
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  // the rigid body's object, else the collider's
};

// Layer 2 ("ignore raycast") is never hit by ray casts.
constexpr int kIgnoreRaycastLayer = 2;

class Physics {
public:
    // Nearest hit within maxDistance along direction (normalised here) from origin.
    // Triggers are hit; disabled colliders, layer 2 and layers outside layerMask are not;
    // a collider the ray starts inside is not hit. No allocation.
    static bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& out,
                        uint32_t layerMask = ~0u);
    static bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask = ~0u) {
        RaycastHit ignored;
        return raycast(origin, direction, maxDistance, ignored, layerMask);
    }

    // Global layer-pair switch (layers 0..31): effective from the next physics step and kept for
    // the whole run, across scene loads.
    static void ignoreLayerCollision(int a, int b, bool ignore = true);
    static bool layerCollisionIgnored(int a, int b);
    // Every pair collides again; for test set-up between cases (Engine::reset does not call it).
    static void resetLayerCollisions();
    // Whether colliders on the two layers touch. Inline: every candidate pair and wheel ray asks.
    static bool layersCollide(int a, int b) {
        if (a < 0 || a > 31 || b < 0 || b > 31) return true;
        return (collideMask_[a] >> b) & 1u;
    }

    // Every layer's switches as one value, to put back as they were (a scene built again as it
    // was first built); putting back counts as a change.
    struct LayerSwitches {
        uint32_t mask[32];
    };
    static LayerSwitches layerSwitches() {
        LayerSwitches s{};
        for (int k = 0; k < 32; ++k) s.mask[k] = collideMask_[k];
        return s;
    }
    static void setLayerSwitches(const LayerSwitches& s) {
        for (int k = 0; k < 32; ++k) collideMask_[k] = s.mask[k];
        ++layerVersion_;
    }

    // Bumped by every change of the layer switches.
    static uint32_t layerVersion() { return layerVersion_; }

    // Read at every step.
    static inline Vec3 gravity{0, -9.81f, 0};

private:
    static inline uint32_t layerVersion_ = 0;
    static inline uint32_t collideMask_[32] = {
        ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
        ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u};
};

}  // namespace kb
