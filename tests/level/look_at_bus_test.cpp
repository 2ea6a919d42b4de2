// How far a waiting figure turns toward the bus: the shorter way round, never past its limit.
#include <gtest/gtest.h>

#include "level/Lookatbus.h"

TEST(LookTurn, TurnsTheShortWayAndNoFurtherThanItsLimit) {
    struct Case {
        float facing, toX, toZ, maxTurn, want;
    } cases[] = {
        {0, 0, 10, 100, 0},       // straight ahead
        {0, 10, 0, 100, 90},      // on its right
        {270, 0, 10, 100, 90},    // facing -X, the bus at +Z is a quarter to its right
        {270, -10, 0, 100, 0},
        {350, 1, 10, 100, 15.7f}, // across north: 10 degrees back and 5.7 on
        {0, 0.1f, -10, 100, 100}, // behind, a little to the right: as far round as it may
        {0, -1, -10, 100, -100},
        {90, 0, 0, 100, 0},       // the bus on top of it: no turn
    };
    for (const Case& c : cases)
        EXPECT_NEAR(lookTurn(c.facing, c.toX, c.toZ, c.maxTurn), c.want, 0.1f) << c.facing << " " << c.toX << "," << c.toZ;
}
