/*
 * Pins down which point lights a draw is given and when a drawn shadow map counts as stale. The
 * light cases go through packLightsReaching and are read back with unpack, so they compare lists
 * of indices rather than packed bits. The shadow cases build a scene from scene() and pose(),
 * alter a copy of it, and have shadowMapStale compare that copy with the scene as drawn.
 */
#include "engine/view/DrawPlan.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using kb::Vec3;

std::vector<int> unpack(uint32_t packed) {
    std::vector<int> out;
    for (int k = 0; k < kb::packedLightCount(packed); ++k) out.push_back(kb::packedLight(packed, k));
    return out;
}

TEST(DrawPlan, HandsADrawOnlyTheLightsThatReachIt) {
    // A draw of radius 1 at the origin; lights of range 2 along x.
    const kb::PointLightReach lights[] = {{{2.5f, 0, 0}, 2},  {{3.5f, 0, 0}, 2}, {{-2.9f, 0, 0}, 2},
                                          {{0, 0, 0}, 0.1f},  {{0, 40, 0}, 2},   {{0, 0, 3}, 2}};
    // A light counts when its distance is strictly less than the draw's radius plus its own range.
    // At radius 1 the light at x -2.9 is in, as 2.9 < 1 + 2, while the one at z 3 lies exactly at
    // the sum and is out.
    struct Case {
        Vec3 centre;
        float radius;
        std::vector<int> want;
    } cases[] = {
        {{0, 0, 0}, 1, {0, 2, 3}},  // 3.5 is just out (reach 3); inside the draw counts
        {{0, 0, 0}, 0.5f, {3}},  // 2.5 only touches: a light is nothing at its range
        {{0, 40, 0}, 1, {4}},
        {{0, 0, 100}, 1, {}},
        {{0, 0, 0}, 500, {0, 1, 2, 3, 4, 5}},  // the ground: every light
    };
    for (const Case& c : cases)
        EXPECT_EQ(unpack(kb::packLightsReaching(c.centre, c.radius, lights, 6)), c.want)
            << "centre (" << c.centre.x << ", " << c.centre.y << ", " << c.centre.z << ") radius " << c.radius;
}

TEST(DrawPlan, PacksAtMostTheFirstEightLightsAndEveryIndex) {
    std::vector<kb::PointLightReach> lights(11, kb::PointLightReach{{0, 0, 0}, 5});
    EXPECT_EQ(unpack(kb::packLightsReaching({0, 0, 0}, 1, lights.data(), 11)), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Lights 8 to 10 still reach the draw but do not move up into the freed place: only indices 0
    // to 7 are candidates.
    lights[7].position = {0, 0, 50};
    EXPECT_EQ(unpack(kb::packLightsReaching({0, 0, 0}, 1, lights.data(), 11)), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(kb::packLightsReaching({0, 0, 0}, 1, lights.data(), 0), 0u);
}

kb::ShadowScene scene(std::vector<kb::CasterPose> casters) {
    kb::ShadowScene s;
    s.sunDir = kb::normalize(Vec3{-0.4f, -1, 0.5f});
    s.boxCentre = {10, 0, 40};
    s.mapSize = 1024;
    s.casters = std::move(casters);
    return s;
}

// The address of a static slot serves as the caster's identity, so the same id gives the same
// caster in every call. The id must be 0 to 7. Three points, not one, let a turn show even when
// the first point stays put.
kb::CasterPose pose(int id, Vec3 at) {
    static int ids[8];
    return {&ids[id], {at, at + Vec3{1, 1, 1}, at + Vec3{1, -1, -1}}};
}

TEST(DrawPlan, KeepsTheShadowMapWhileNothingInItMovesMoreThanTheLimits) {
    const kb::ShadowLimits limits{0.14f, 4, 0.005f};
    const kb::ShadowScene drawn = scene({pose(0, {0, 0, 0}), pose(1, {5, 0, 5})});
    EXPECT_FALSE(kb::shadowMapStale(drawn, drawn, limits)) << "a standing scene";

    // Each case sits just either side of a limit: a caster moved 0.1 stays under 0.14 and 0.2 does
    // not, and the box may shift 3.9 but not 4.1. The turning caster keeps its first point while
    // its second moves by 2.
    struct Case {
        const char* what;
        void (*change)(kb::ShadowScene&);
        bool stale;
    } cases[] = {
        {"a caster creeps less than the limit", [](kb::ShadowScene& s) { s.casters[1] = pose(1, {5.1f, 0, 5}); }, false},
        {"a caster moves", [](kb::ShadowScene& s) { s.casters[1] = pose(1, {5.2f, 0, 5}); }, true},
        {"a caster turns on the spot",
         [](kb::ShadowScene& s) { s.casters[0].points[1] = {1, 1, -1}; }, true},
        {"a caster comes", [](kb::ShadowScene& s) { s.casters.push_back(pose(2, {9, 0, 9})); }, true},
        {"a caster goes", [](kb::ShadowScene& s) { s.casters.pop_back(); }, true},
        {"another caster in its place", [](kb::ShadowScene& s) { s.casters[1] = pose(3, {5, 0, 5}); }, true},
        {"the box would follow the camera a little", [](kb::ShadowScene& s) { s.boxCentre.z += 3.9f; }, false},
        {"the box would follow the camera far", [](kb::ShadowScene& s) { s.boxCentre.z += 4.1f; }, true},
        {"the sun turns a little", [](kb::ShadowScene& s) { s.sunDir = kb::normalize(s.sunDir + Vec3{0.003f, 0, 0}); }, false},
        {"the sun turns", [](kb::ShadowScene& s) { s.sunDir = kb::normalize(s.sunDir + Vec3{0.02f, 0, 0}); }, true},
        {"the map's size changes", [](kb::ShadowScene& s) { s.mapSize = 2048; }, true},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so one change never carries into the next.
        kb::ShadowScene now = drawn;
        c.change(now);
        EXPECT_EQ(kb::shadowMapStale(drawn, now, limits), c.stale) << c.what;
    }
}

TEST(DrawPlan, ACasterCreepingFrameByFrameRedrawsTheMapOnceItHasMovedTheLimit) {
    // Compared with the map as drawn, not with the frame before: small steps add up.
    const kb::ShadowLimits limits{0.14f, 4, 0.005f};
    const kb::ShadowScene drawn = scene({pose(0, {0, 0, 0})});
    kb::ShadowScene now = drawn;
    int redrawnAt = -1;
    // Frame 4 puts the caster 0.12 away, under 0.14, and frame 5 puts it 0.15 away. The loop ends
    // at the first stale answer; without one redrawnAt stays -1 and the check fails.
    for (int frame = 1; frame <= 10 && redrawnAt < 0; ++frame) {
        now.casters[0] = pose(0, {0.03f * static_cast<float>(frame), 0, 0});
        if (kb::shadowMapStale(drawn, now, limits)) redrawnAt = frame;
    }
    EXPECT_EQ(redrawnAt, 5);
}

}  // namespace
