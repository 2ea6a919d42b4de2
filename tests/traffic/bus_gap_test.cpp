// The AI drivers' sense for the bus, as plain maths: the speed a car may keep near the bus, who
// ran into whom, and which car lets a bus out of a stop.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

#include "traffic/BusGap.h"

namespace {

using traffic::Footprint;
using traffic::kNoLimit;

constexpr kb::Vec3 kNorth{0, 0, 1}, kSouth{0, 0, -1}, kEast{1, 0, 0};

Footprint car(float x, float z, kb::Vec3 heading, float speed) {
    return {{x, 0, z}, heading, 2.1f, 0.9f, heading * speed, 0};
}
Footprint bus(float x, float z, kb::Vec3 heading, kb::Vec3 velocity = {}, float yawRate = 0) {
    return {{x, 0, z}, heading, 5.25f, 1.25f, velocity, yawRate};
}

TEST(BusGap, SpeedForGapStopsWithinTheGap) {
    for (float gap : {1.0f, 10.0f, 40.0f}) {
        const float v = traffic::speedForGap(gap, 1, 3.5f);
        EXPECT_NEAR(v * 1 + v * v / (2 * 3.5f), gap, 1e-3f) << gap;
    }
    EXPECT_EQ(traffic::speedForGap(0, 1, 3.5f), 0);
    EXPECT_EQ(traffic::speedForGap(-2, 1, 3.5f), 0);
}

TEST(BusGap, BoxesOverlapSeenFromAbove) {
    const Footprint b = bus(0, 0, kNorth);
    EXPECT_TRUE(traffic::overlaps(b, car(0, 7, kNorth, 0)));      // the car's tail over the bus's nose
    EXPECT_FALSE(traffic::overlaps(b, car(0, 7.5f, kNorth, 0)));
    EXPECT_FALSE(traffic::overlaps(b, car(2.3f, 0, kNorth, 0)));  // alongside, a hand apart
    EXPECT_TRUE(traffic::overlaps(b, car(2.0f, 0, kNorth, 0)));
    // Across the bus's nose a car reaches less far than along it.
    EXPECT_FALSE(traffic::overlaps(b, car(0, 6.2f, kEast, 0)));
    EXPECT_TRUE(traffic::overlaps(b, car(0, 6.2f, kNorth, 0)));
}

struct Meeting {
    const char* what;
    Footprint car, bus;
    float atMost;   // the car's limit is at most this (kNoLimit: it may be anything)
    float atLeast;  // and at least this
};

class GapSpeed : public ::testing::TestWithParam<Meeting> {};

TEST_P(GapSpeed, TheCarKeepsClearOfTheBus) {
    const Meeting& m = GetParam();
    const float limit = traffic::gapSpeed(m.car, m.bus);
    EXPECT_LE(limit, m.atMost) << m.what;
    EXPECT_GE(limit, m.atLeast) << m.what;
}

// A car in the right-hand lane (x = 3) going north at 11 m/s, the bus about it.
INSTANTIATE_TEST_SUITE_P(
    Cases, GapSpeed,
    ::testing::Values(
        // Behind a bus standing in the lane: it brakes from far enough back to stop short of it.
        Meeting{"bus standing in the lane 30 m on", car(3, 0, kNorth, 11), bus(3, 30 + 2.1f + 5.25f, kNorth),
                traffic::speedForGap(30 - 3, 1, 3.5f) + 0.01f, traffic::speedForGap(30 - 3 - 1.5f, 1, 3.5f)},
        Meeting{"right behind it", car(3, 0, kNorth, 2), bus(3, 2 + 2.1f + 5.25f, kNorth), 0, 0},
        // A bus standing in its bay beside the lane is passed.
        Meeting{"bus in its bay", car(3, 0, kNorth, 11), bus(7, 12, kNorth), kNoLimit, kNoLimit},
        Meeting{"bus far ahead", car(3, 0, kNorth, 11), bus(3, 120, kNorth), kNoLimit, kNoLimit},
        // Pulling out of the bay into the lane ahead of the car: it slows before the bus is in its lane.
        Meeting{"bus pulling out ahead", car(3, 0, kNorth, 11), bus(6, 24, kb::normalize(kb::Vec3{-0.4f, 0, 1}),
                                                                     kb::Vec3{-1.2f, 0, 3}, 0),
                10.9f, 0},
        // At a junction the bus crosses the car's way from the side.
        Meeting{"bus crossing ahead", car(3, 0, kNorth, 11), bus(-10, 18, kEast, kEast * 5), 10.9f, 0},
        Meeting{"bus crossing behind", car(3, 0, kNorth, 11), bus(-10, -12, kEast, kEast * 5), kNoLimit, kNoLimit},
        // A standing car does not drive off into a bus about to pass in front of it.
        Meeting{"standing car, bus about to pass", car(3, 0, kNorth, 0), bus(-8, 6, kEast, kEast * 6), 2.9f, 0},
        // The bus reversing toward a car behind it: the car stands off further than from a standing bus.
        Meeting{"bus reversing toward the car", car(3, 0, kNorth, 3), bus(3, 15, kNorth, kSouth * 2), 2.9f, 0},
        // Coming up behind the car, the bus is the one to brake.
        Meeting{"bus closing from behind", car(3, 0, kNorth, 5), bus(3, -10, kNorth, kNorth * 9), kNoLimit,
                kNoLimit},
        // Oncoming in the other lane, each keeps to its own.
        Meeting{"oncoming bus", car(3, 0, kNorth, 11), bus(-3, 30, kSouth, kSouth * 9), kNoLimit, kNoLimit}),
    [](const ::testing::TestParamInfo<Meeting>& i) {
        std::string n;
        for (const char* c = i.param.what; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) n += *c;
        return n;
    });

TEST(BusGap, TheFollowingDistanceGrowsWithSpeed) {
    // The farthest back at which a car still has to brake for a bus standing in the lane.
    auto brakesFrom = [](float speed) {
        float last = 0;
        for (float d = 0; d < 45; d += 0.5f)
            if (traffic::gapSpeed(car(3, 0, kNorth, speed), bus(3, d + 2.1f + 5.25f, kNorth)) < speed) last = d;
        return last;
    };
    EXPECT_LT(brakesFrom(4), brakesFrom(8));
    EXPECT_LT(brakesFrom(8), brakesFrom(12));
    EXPECT_GT(brakesFrom(12), 12 * 1 + 12 * 12 / (2 * 3.5f)) << "a second's headway and the braking distance";
}

TEST(BusGap, TheCarBehindLetsABusIndicatingOutOfAStop) {
    const Footprint b = bus(7, 20, kNorth);
    struct Case {
        const char* what;
        Footprint car;
        int side;
        bool lets;
    } cases[] = {
        {"coming up in the lane beside the bay", car(3, 0, kNorth, 11), -1, true},
        {"indicating the other way", car(3, 0, kNorth, 11), +1, false},
        {"not indicating", car(3, 0, kNorth, 11), 0, false},
        {"already alongside", car(3, 18, kNorth, 11), -1, false},
        {"too far back", car(3, -60, kNorth, 11), -1, false},
        {"oncoming", car(-3, 0, kSouth, 11), -1, false},
        {"two lanes over", car(-6, 0, kNorth, 11), -1, false},
    };
    for (const Case& c : cases) EXPECT_EQ(traffic::letsOut(c.car, b, c.side, 45), c.lets) << c.what;
    // It stops short of the bus's tail, out of the lane the bus moves into.
    const Footprint wide = traffic::widenedToward(b, -1, 6);
    const float limit = traffic::gapSpeed(car(3, 0, kNorth, 11), wide);
    EXPECT_LT(limit, 11);
    EXPECT_EQ(traffic::gapSpeed(car(3, 0, kNorth, 11), b), kNoLimit) << "without the indicator it drives past";
}

TEST(BusGap, WhoRanIntoWhom) {
    using traffic::ContactCause;
    struct Case {
        const char* what;
        Footprint car, bus;
        ContactCause cause;
    } cases[] = {
        {"car runs into the tail of a standing bus", car(0, -7.3f, kNorth, 8), bus(0, 0, kNorth), ContactCause::Car},
        {"car runs into the side of a bus crossing slowly", car(-3.3f, 0, kEast, 9), bus(0, 0, kNorth, kNorth * 2),
         ContactCause::Car},
        {"bus reverses into a standing car", car(0, -7.3f, kNorth, 0), bus(0, 0, kNorth, kSouth * 2), ContactCause::Bus},
        {"bus turns its side into a standing car", car(2.1f, 0, kNorth, 0), bus(0, 0, kNorth, kEast * 1.5f),
         ContactCause::Bus},
        {"bus runs into a car's tail", car(0, 7.3f, kNorth, 3), bus(0, 0, kNorth, kNorth * 8), ContactCause::Bus},
        {"both creeping, the bus faster", car(0, -7.3f, kNorth, 0.4f), bus(0, 0, kNorth, kSouth * 1), ContactCause::Bus},
        {"touching at rest", car(0, -7.3f, kNorth, 0), bus(0, 0, kNorth), ContactCause::Neither},
        {"both creeping", car(0, -7.3f, kNorth, 0.3f), bus(0, 0, kNorth, kSouth * 0.3f), ContactCause::Neither},
    };
    for (const Case& c : cases) EXPECT_EQ(traffic::causeOfContact(c.car, c.bus), c.cause) << c.what;
}

TEST(BusGap, MovedOnTurnsWithTheYawRate) {
    // A quarter turn to the right in one second, at 10 m/s.
    const Footprint b = bus(0, 0, kNorth, kNorth * 10, kb::kPi / 2);
    const Footprint later = traffic::movedOn(b, 1);
    EXPECT_NEAR(later.forward.x, 1, 1e-4f);
    EXPECT_NEAR(later.forward.z, 0, 1e-4f);
    EXPECT_GT(later.centre.x, 2);
    EXPECT_GT(later.centre.z, 5);
}

}  // namespace
