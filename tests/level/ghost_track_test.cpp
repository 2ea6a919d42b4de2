// Where a ghost stands between the poses its track holds, and the gap at a stop.
#include <gtest/gtest.h>

#include "level/GhostTrack.h"

namespace {

GhostTrack straightTrack() {
    GhostTrack t;
    // 10 m/s along +z, turning from facing +z to facing +x between the two last poses.
    t.poses.push_back({1.0, {0, 0, 0}, {}});
    t.poses.push_back({2.0, {0, 0, 10}, {}});
    t.poses.push_back({3.0, {0, 0, 20}, kb::angleAxis(90, {0, 1, 0})});
    t.stopTimes = {1.5, 2.5};
    return t;
}

TEST(GhostTrack, PoseIsInterpolatedBetweenSamplesAndHeldAtTheEnds) {
    const GhostTrack t = straightTrack();
    struct Case {
        double at;
        float z;
        float yaw;  // degrees
    } cases[] = {
        {0.0, 0, 0},     // before the first pose: stands at it
        {1.0, 0, 0},     // on a pose
        {1.25, 2.5f, 0}, // a quarter of the way
        {2.5, 15, 45},   // halfway through the turn
        {3.0, 20, 90},
        {9.0, 20, 90},   // after the last: stands at it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        const GhostPose p = ghostPoseAt(t, c.at);
        EXPECT_NEAR(p.position.z, c.z, 1e-4);
        EXPECT_NEAR(kb::angleBetween(p.rotation, kb::angleAxis(c.yaw, {0, 1, 0})), 0, 0.05);
    }
}

TEST(GhostTrack, GapAtAStopIsTheLiveTimeLessTheGhosts) {
    const GhostTrack t = straightTrack();
    double gap = 0;
    ASSERT_TRUE(ghostGapAtStop(t, 1, 4.0, gap));
    EXPECT_DOUBLE_EQ(gap, 2.5);  // behind
    ASSERT_TRUE(ghostGapAtStop(t, 2, 2.0, gap));
    EXPECT_DOUBLE_EQ(gap, -0.5);  // ahead
    EXPECT_FALSE(ghostGapAtStop(t, 3, 2.0, gap)) << "a stop the ghost never served has no gap";
    EXPECT_FALSE(ghostGapAtStop(t, 0, 2.0, gap));
}

}  // namespace
