// With more than one controller connected, the one used last drives.
#include <gtest/gtest.h>

#include "engine/core/PadChoice.h"

TEST(PadChoice, TheOneUsedLastDrivesAndTheOneBeforeTakesOver) {
    kb::PadChoice pads;
    EXPECT_EQ(pads.active(), -1);
    EXPECT_TRUE(pads.add(4));
    EXPECT_EQ(pads.active(), 4) << "the only pad drives";
    EXPECT_TRUE(pads.add(7));
    EXPECT_EQ(pads.active(), 4) << "a pad plugged in waits until it is used";
    EXPECT_FALSE(pads.add(7));
    pads.used(7);
    EXPECT_EQ(pads.active(), 7);
    // Pad 9 is never used, so it does not come before pad 7 when pad 4 goes: the order follows
    // use, not the time of connecting.
    EXPECT_TRUE(pads.add(9));
    pads.used(4);
    EXPECT_EQ(pads.active(), 4);
    pads.remove(4);
    EXPECT_EQ(pads.active(), 7) << "the pad used before takes over";
    pads.used(12);  // not connected: nothing changes
    EXPECT_EQ(pads.active(), 7);
    pads.remove(7);
    pads.remove(9);
    EXPECT_EQ(pads.active(), -1);
    // Removing pads has freed their places, so the full kMaxPads fit again and the next one is
    // refused.
    for (int id = 0; id < kb::PadChoice::kMaxPads; ++id) EXPECT_TRUE(pads.add(id));
    EXPECT_FALSE(pads.add(100));
}
