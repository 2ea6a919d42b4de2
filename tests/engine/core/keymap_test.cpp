#include <gtest/gtest.h>

#include <string>

#include "engine/core/KeyMap.h"

namespace {

struct KeyMapTest : ::testing::Test {
    void SetUp() override {
        kb::KeyMap::clear();
        kb::KeyMap::cancelCapture();
    }
    void TearDown() override { SetUp(); }
};

TEST_F(KeyMapTest, UnboundKeysStandForThemselves) {
    EXPECT_EQ(kb::KeyMap::translate("W"), "W");
    EXPECT_EQ(kb::KeyMap::physicalFor("H"), "H");
}

// A swap of two keys, and a key moved to a free one: the old key then stands for nothing.
TEST_F(KeyMapTest, MovedKeysTranslateBothWays) {
    ASSERT_TRUE(kb::KeyMap::bind("W", "H"));
    ASSERT_TRUE(kb::KeyMap::bind("H", "W"));
    ASSERT_TRUE(kb::KeyMap::bind("L", "j"));
    EXPECT_EQ(kb::KeyMap::translate("h"), "W");
    EXPECT_EQ(kb::KeyMap::translate("W"), "H");
    EXPECT_EQ(kb::KeyMap::translate("J"), "L");
    EXPECT_EQ(kb::KeyMap::translate("L"), "");
    EXPECT_EQ(kb::KeyMap::physicalFor("W"), "H");
    EXPECT_EQ(kb::KeyMap::physicalFor("L"), "j");
    EXPECT_EQ(kb::KeyMap::physicalFor("J"), "");  // its key now stands for L
    // Back on itself, the entry goes.
    ASSERT_TRUE(kb::KeyMap::bind("L", "L"));
    EXPECT_EQ(kb::KeyMap::translate("L"), "L");
    EXPECT_EQ(kb::KeyMap::translate("J"), "J");
}

TEST_F(KeyMapTest, RefusesWhatItCannotHold) {
    EXPECT_FALSE(kb::KeyMap::bind("", "W"));
    EXPECT_FALSE(kb::KeyMap::bind("W", std::string(kb::KeyMap::kMaxName, 'x')));
    for (int i = 0; i < kb::KeyMap::kMaxBindings; ++i)
        ASSERT_TRUE(kb::KeyMap::bind("K" + std::to_string(i), "P" + std::to_string(i)));
    EXPECT_FALSE(kb::KeyMap::bind("Extra", "Z"));
    const uint32_t g = kb::KeyMap::generation();
    kb::KeyMap::clear();
    EXPECT_NE(kb::KeyMap::generation(), g);
    EXPECT_EQ(kb::KeyMap::translate("P3"), "P3");
}

// The next key during a capture goes to the capture only, once.
TEST_F(KeyMapTest, CaptureTakesOneKey) {
    EXPECT_FALSE(kb::KeyMap::offerCapture("J"));
    kb::KeyMap::startCapture();
    EXPECT_TRUE(kb::KeyMap::capturing());
    EXPECT_TRUE(kb::KeyMap::offerCapture("J"));
    EXPECT_FALSE(kb::KeyMap::offerCapture("K"));
    EXPECT_EQ(kb::KeyMap::takeCaptured(), "J");
    EXPECT_EQ(kb::KeyMap::takeCaptured(), "");
    kb::KeyMap::startCapture();
    kb::KeyMap::cancelCapture();
    EXPECT_FALSE(kb::KeyMap::offerCapture("J"));
}

}  // namespace
