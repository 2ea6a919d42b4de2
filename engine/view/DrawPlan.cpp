/*
 * Two per-frame checks that keep no state: one packs the point lights reaching a draw into a word,
 * the other compares the scene a shadow map was drawn from with the present one.
 */
#include "engine/view/DrawPlan.h"

#include <algorithm>

namespace kb {

uint32_t packLightsReaching(const Vec3& centre, float radius, const PointLightReach* lights, int count) {
    uint32_t packed = 0;
    int n = 0;
    for (int i = 0; i < std::min(count, kMaxPackedLights); ++i) {
        const float reach = radius + lights[i].range;
        const Vec3 d = lights[i].position - centre;
        if (dot(d, d) >= reach * reach) continue;
        // Entry n sits above the count: lights 0 and 2 reaching give 0 << 4 | 2 << 7 | 2 = 258.
        packed |= static_cast<uint32_t>(i) << (4 + 3 * n);
        ++n;
    }
    return packed | static_cast<uint32_t>(n);
}

bool shadowMapStale(const ShadowScene& drawn, const ShadowScene& now, const ShadowLimits& limits) {
    if (drawn.mapSize != now.mapSize || drawn.casters.size() != now.casters.size()) return true;
    // Unit vectors: the chord between them is the angle, near enough at these sizes.
    if (length(drawn.sunDir - now.sunDir) > limits.sunTurn) return true;
    if (length(drawn.boxCentre - now.boxCentre) > limits.boxMove) return true;
    const float limit2 = limits.casterMove * limits.casterMove;
    for (size_t i = 0; i < now.casters.size(); ++i) {
        // The size check above keeps i within both lists; poses are paired by position, so a
        // reordering alone also makes the map stale.
        const CasterPose& a = drawn.casters[i];
        const CasterPose& b = now.casters[i];
        if (a.id != b.id) return true;
        for (int p = 0; p < 3; ++p) {
            const Vec3 d = a.points[p] - b.points[p];
            if (dot(d, d) > limit2) return true;
        }
    }
    return false;
}

}  // namespace kb
