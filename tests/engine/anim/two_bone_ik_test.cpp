// Two-bone inverse kinematics: the end meets a goal in reach, the bones keep their lengths, the
// middle joint bends toward the hint; out of reach the chain points straight at the goal.
#include <gtest/gtest.h>

#include "engine/anim/TwoBoneIk.h"

namespace {

using kb::Vec3;

TEST(TwoBoneIk, MeetsTheGoalKeepsLengthsAndBendsTowardTheHint) {
    struct Case {
        Vec3 goal, hint;
        bool reachable;
    } cases[] = {
        {{0, 0, 0.5f}, {0, -1, 0.3f}, true},      // ahead, elbow down
        {{0.3f, -0.2f, 0.4f}, {1, 0, 0}, true},   // across, elbow out to the right
        {{0, 0, 0.05f}, {0, -1, 0}, true},        // folded close: as near as the bones fold
        {{0, 0, 2.0f}, {0, -1, 0.5f}, false},     // out of reach: straight toward it
        {{0, 0, 0.5f}, {0, 0, 3.0f}, true},       // hint on the line: still a bend, lengths kept
    };
    const Vec3 root{0, 0, 0};
    const float upper = 0.36f, lower = 0.38f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "goal (" << c.goal.x << ", " << c.goal.y << ", " << c.goal.z << ")");
        const kb::TwoBonePose p = kb::solveTwoBone(root, c.goal, c.hint, upper, lower);
        EXPECT_NEAR(kb::length(p.middle - root), upper, 1e-3);
        EXPECT_NEAR(kb::length(p.end - p.middle), lower, 1e-3);
        const Vec3 dir = kb::normalize(c.goal - root);
        EXPECT_NEAR(kb::dot(kb::normalize(p.end - root), dir), 1, 1e-4) << "the end lies toward the goal";
        const float reach = kb::length(c.goal - root);
        if (c.reachable && reach > upper - lower) {
            EXPECT_NEAR(kb::length(p.end - c.goal), 0, 1e-3);
        }
        if (!c.reachable) {
            EXPECT_NEAR(kb::length(p.end - root), upper + lower, 1e-3);
        }
        // The elbow is on the hint's side of the root-goal line.
        const Vec3 across = (c.hint - root) - dir * kb::dot(c.hint - root, dir);
        if (kb::length(across) > 1e-3f) {
            EXPECT_GT(kb::dot(p.middle - root, across), 0);
        }
    }
}

}  // namespace
