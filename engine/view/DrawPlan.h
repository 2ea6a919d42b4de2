// What the renderer decides each frame before it touches the GPU: which point lights reach a
// draw (a pixel pays for each light it is handed), and whether the sun's shadow map must be drawn
// again (a standing scene keeps the last one). Plain data and free functions, so the rules are
// tested without a window.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace kb {

struct PointLightReach {
    Vec3 position;
    float range;
};

// A draw's point lights in one word: their count in the low 4 bits, then each light's index
// into the frame's list, 3 bits each, so up to kMaxPackedLights of a frame's first eight.
inline constexpr int kMaxPackedLights = 8;
// The lights whose reach meets the sphere around a draw (centre, radius), among the first
// kMaxPackedLights of `lights`.
uint32_t packLightsReaching(const Vec3& centre, float radius, const PointLightReach* lights, int count);
inline int packedLightCount(uint32_t packed) { return static_cast<int>(packed & 15u); }
inline int packedLight(uint32_t packed, int k) { return static_cast<int>((packed >> (4 + 3 * k)) & 7u); }

// A shadow caster as the map saw it: three points of its box in the world (the centre and two
// corners across it), so a move, a turn or a change of size all show.
struct CasterPose {
    const void* id;  // the renderer; a caster that came or went changes the list
    Vec3 points[3];
};

// The sun's box and what stood in it when the map was drawn.
struct ShadowScene {
    Vec3 sunDir{};
    Vec3 boxCentre{};  // where the box would stand now (for the scene now), or stood (when drawn)
    int mapSize = 0;
    std::vector<CasterPose> casters;  // in the renderer's own order, the same from frame to frame
};

struct ShadowLimits {
    float casterMove;  // metres a caster's point may move unseen (about a shadow texel)
    float boxMove;     // metres the box may lag behind where the camera would put it
    float sunTurn;     // radians the sun may turn
};

// Whether the map drawn for `drawn` no longer stands for `now`: the sun turned, the box would
// move, the map changed size, a caster came or went, or one moved, beyond the limits.
bool shadowMapStale(const ShadowScene& drawn, const ShadowScene& now, const ShadowLimits& limits);

}  // namespace kb
