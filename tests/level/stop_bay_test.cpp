// How a bus stands against a stop's bay: its footprint on the bay or not, its door within the
// bay's length, short of it or past it, also turned and for a bay that faces another way.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

#include "level/StopBay.h"

namespace {

GroundRect rect(float x, float z, float yawDeg, float width, float length) {
    const float r = yawDeg * kb::kDeg2Rad;
    GroundRect g;
    g.centre = {x, 0, z};
    g.along = {std::sin(r), 0, std::cos(r)};
    g.halfWidth = width / 2;
    g.halfLength = length / 2;
    return g;
}

struct FitCase {
    const char* what;
    float busX, busZ, busYaw;  // the bus's middle; its door 1.3 m right of it and 4 m ahead
    float bayYaw;              // the bay: 3.6 x 15 m round the origin
    Bayfit want;
};

class FitTable : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTable, DoorAndFootprint) {
    const FitCase c = GetParam();
    const GroundRect bus = rect(c.busX, c.busZ, c.busYaw, 2.5f, 10.5f);
    const float r = c.busYaw * kb::kDeg2Rad;
    const kb::Vec3 door = bus.centre + kb::Vec3{std::cos(r), 0, -std::sin(r)} * 1.3f + bus.along * 4.0f;
    // The same stand seen with the world turned: the answer does not depend on the heading.
    const GroundRect bay = rect(0, 0, c.bayYaw, 3.6f, 15);
    auto turned = [&](GroundRect g) {
        const float b = c.bayYaw * kb::kDeg2Rad;
        const kb::Vec3 p = g.centre;
        g.centre = {p.x * std::cos(b) + p.z * std::sin(b), 0, -p.x * std::sin(b) + p.z * std::cos(b)};
        const kb::Vec3 a = g.along;
        g.along = {a.x * std::cos(b) + a.z * std::sin(b), 0, -a.x * std::sin(b) + a.z * std::cos(b)};
        return g;
    };
    const GroundRect doorAt = turned(rect(door.x, door.z, 0, 0, 0));
    EXPECT_EQ(bayFit(bay, turned(bus), doorAt.centre), c.want) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    StopBay, FitTable,
    ::testing::Values(
        FitCase{"in the bay, door at its middle", 0, -4, 0, 0, Bayfit::Inbay},
        FitCase{"in the lane beside it", -4.8f, -4, 0, 0, Bayfit::Lane},
        FitCase{"a hand's breadth onto the bay", -2.9f, -4, 0, 0, Bayfit::Inbay},
        FitCase{"edges just touching", -3.05f, -4, 0, 0, Bayfit::Inbay},
        FitCase{"a hand's breadth short of the bay", -3.2f, -4, 0, 0, Bayfit::Lane},
        FitCase{"door short of the bay", 0, -12, 0, 0, Bayfit::Short},
        FitCase{"door past the bay", 0, 4, 0, 0, Bayfit::Past},
        FitCase{"wholly behind the bay", 0, -20, 0, 0, Bayfit::Lane},
        FitCase{"pulling in at an angle, its front corner on the bay", -3.6f, -5, 25, 0, Bayfit::Inbay},
        FitCase{"turned the other way in the bay, door at its middle", 0, 4, 180, 0, Bayfit::Inbay},
        FitCase{"in a bay facing east", 0, -4, 0, 90, Bayfit::Inbay},
        FitCase{"in the lane beside a bay facing south-west", -4.8f, -4, 0, 225, Bayfit::Lane},
        FitCase{"door past a bay facing south-west", 0, 4, 0, 225, Bayfit::Past}),
    [](const ::testing::TestParamInfo<FitCase>& i) {
        std::string name;
        for (const char* c = i.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST(StopBay, RectanglesOverlapWhenAnyPartMeets) {
    const GroundRect a = rect(0, 0, 0, 2, 10);
    EXPECT_TRUE(overlaps(a, rect(1.5f, 0, 0, 2, 10)));
    EXPECT_FALSE(overlaps(a, rect(2.5f, 0, 0, 2, 10)));
    // Turned 45 degrees, a square's corner reaches 1.41 out: it meets a box 2.3 away, not 2.5.
    EXPECT_TRUE(overlaps(rect(0, 0, 0, 2, 2), rect(2.3f, 0, 45, 2, 2)));
    EXPECT_FALSE(overlaps(rect(0, 0, 0, 2, 2), rect(2.5f, 0, 45, 2, 2)));
    // Crossing like a plus sign: no corner inside the other, still overlapping.
    EXPECT_TRUE(overlaps(rect(0, 0, 0, 1, 10), rect(0, 0, 90, 1, 10)));
}

// The kerb is the bay's right-hand edge (traffic keeps right); a bus turned in the bay reaches
// nearer it with its corner.
TEST(StopBay, KerbGapFromTheBusesNearestPoint) {
    const GroundRect bay = rect(0, 0, 0, 3.6f, 15);
    EXPECT_NEAR(kerbGap(bay, rect(0, 0, 0, 2.5f, 10.5f)), 0.55f, 1e-4f);
    EXPECT_NEAR(kerbGap(bay, rect(0.55f, 0, 0, 2.5f, 10.5f)), 0, 1e-4f);
    EXPECT_NEAR(kerbGap(bay, rect(-1, 0, 0, 2.5f, 10.5f)), 1.55f, 1e-4f);
    // The same bus in a bay facing the other way: its kerb is on the other side.
    EXPECT_NEAR(kerbGap(rect(0, 0, 180, 3.6f, 15), rect(-1, 0, 180, 2.5f, 10.5f)), -0.45f, 1e-4f);
    // Turned 10 degrees, its front corner reaches 0.91 m further toward the kerb.
    const float turned = 1.25f * std::cos(10 * kb::kDeg2Rad) + 5.25f * std::sin(10 * kb::kDeg2Rad);
    EXPECT_NEAR(kerbGap(bay, rect(0, 0, 10, 2.5f, 10.5f)), 1.8f - turned, 1e-4f);
}

}  // namespace

// A bent articulated bus stands on two rectangles: the front half in the lane with its door
// level with the bay and the rear half swung onto the bay is on the bay; both in the lane is not.
TEST(StopBay, ABentBusIsOnTheBayWhenEitherHalfIs) {
    const GroundRect bay = rect(0, 0, 0, 3.6f, 15);
    const GroundRect front = rect(-4.6f, 2, 0, 2.5f, 7.6f);
    const kb::Vec3 door{-3.3f, 0, 4};
    const GroundRect swung = rect(-3.2f, -5, 30, 2.5f, 5.6f);  // its tail reaches the bay
    const GroundRect straight = rect(-4.6f, -5, 0, 2.5f, 5.6f);
    const GroundRect both[] = {front, swung};
    const GroundRect neither[] = {front, straight};
    EXPECT_EQ(bayFit(bay, front, door), Bayfit::Lane);
    EXPECT_EQ(bayFit(bay, both, door), Bayfit::Inbay);
    EXPECT_EQ(bayFit(bay, neither, door), Bayfit::Lane);
    // Driven in the other way, on the bay by its rear half alone: the door still decides.
    const GroundRect back[] = {rect(-4.6f, -13, 180, 2.5f, 7.6f), rect(-2.5f, -5, 160, 2.5f, 5.6f)};
    EXPECT_EQ(bayFit(bay, back[0], kb::Vec3{-5.9f, 0, -15}), Bayfit::Lane);
    EXPECT_EQ(bayFit(bay, back, kb::Vec3{-5.9f, 0, -15}), Bayfit::Short);
}
