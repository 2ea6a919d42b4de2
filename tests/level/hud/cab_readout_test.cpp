// The cab read-out's seven-segment shapes: each digit and gear letter lights the segments that
// draw it (a top, b top right, c bottom right, d bottom, e bottom left, f top left, g middle).
#include <gtest/gtest.h>

#include <string>

#include "level/CabDashboard.h"

namespace {

std::string lit(int bits) {
    std::string s;
    for (int k = 0; k < 7; ++k)
        if ((bits >> k) & 1) s += static_cast<char>('a' + k);
    return s;
}

TEST(CabReadoutTest, DigitsAndGearsLightTheirSegments) {
    const char* digits[10] = {"abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"};
    for (int d = 0; d < 10; ++d) EXPECT_EQ(lit(CabDashboard::segmentsFor(d)), digits[d]) << d;
    EXPECT_EQ(lit(CabDashboard::segmentsFor(10)), "");
    EXPECT_EQ(lit(CabDashboard::segmentsFor(-1)), "");
    EXPECT_EQ(lit(CabDashboard::segmentsForGear('D')), "bcdeg");  // d
    EXPECT_EQ(lit(CabDashboard::segmentsForGear('R')), "eg");     // r
    EXPECT_EQ(lit(CabDashboard::segmentsForGear('N')), "ceg");    // n
    EXPECT_EQ(lit(CabDashboard::segmentsForGear('P')), "abefg");  // P
    EXPECT_EQ(lit(CabDashboard::segmentsForGear('?')), "");
}

}  // namespace
