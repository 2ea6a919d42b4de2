// The engine log's capture, which the harness's expect-log reads.
#include <gtest/gtest.h>

#include "engine/log/Log.h"

namespace {

class LogCapture : public ::testing::Test {
protected:
    void SetUp() override {
        // Silences printing only: the tests still read these lines back through captured().
        kb::log::setSink(kb::log::Sink::None);
        kb::log::clearCapture();
    }
    void TearDown() override {
        kb::log::setSink(kb::log::Sink::Stderr);
        // The first test raises the level to Error, and the setting outlives the fixture, so it is
        // put back here.
        kb::log::setMinimumLevel(kb::log::Level::Info);
        kb::log::clearCapture();
    }
};

TEST_F(LogCapture, KeepsEveryLineInOrderWhateverItsLevel) {
    kb::log::setMinimumLevel(kb::log::Level::Error);  // printing only; the capture keeps all
    kb::log::info("Savepoint reached...");
    kb::log::warn("count {}", 3);
    kb::log::error("{}: {}", "file", "fault");
    kb::log::debug("LVLV COM");
    EXPECT_EQ(kb::log::captured(),
              (std::vector<std::string>{"Savepoint reached...", "count 3", "file: fault", "LVLV COM"}));
    kb::log::clearCapture();
    EXPECT_TRUE(kb::log::captured().empty());
}

TEST_F(LogCapture, DropsTheOldestPastItsLimit) {
    for (int k = 0; k < 10000; ++k) kb::log::info("line {}", k);
    const auto& c = kb::log::captured();
    ASSERT_FALSE(c.empty());
    EXPECT_LE(c.size(), 4096u);
    // The exact count is left open between 2048 and 4096, so old lines may be dropped in batches.
    EXPECT_GE(c.size(), 2048u);
    EXPECT_EQ(c.back(), "line 9999");
    EXPECT_EQ(c.front(), "line " + std::to_string(10000 - c.size()));
}

}  // namespace
