// Best runs and achievements on an in-memory preference store: the table keeps the five best
// (most stars, then quickest), best stars and best time are each kept on their own, a damaged
// stored table is read around its bad entries, and an achievement unlocks only once.
#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "profile/Achievements.h"
#include "profile/Runrecords.h"

using kb::PlayerPrefs;

namespace {

class RunRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::close(); }
    void TearDown() override { PlayerPrefs::close(); }
};

TEST_F(RunRecordsTest, TableKeepsTheFiveBestAndEachBestOnItsOwn) {
    EXPECT_TRUE(recordRun(2, {120, 2, false}));
    EXPECT_FALSE(recordRun(2, {90, 1, false}));   // quicker, fewer stars: not a better run
    EXPECT_TRUE(recordRun(2, {110, 2, true}));    // as many stars, quicker
    for (int k = 0; k < 4; ++k) recordRun(2, {200 + k, 0, false});
    EXPECT_EQ(bestStars(2), 2);
    EXPECT_EQ(bestTime(2), 90);
    const auto runs = bestRuns(2);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].seconds, 110);
    EXPECT_TRUE(runs[0].assisted);
    EXPECT_EQ(runs[1].seconds, 120);
    EXPECT_EQ(runs[2].seconds, 90);
    EXPECT_EQ(runs[4].seconds, 201);
    EXPECT_TRUE(bestRuns(3).empty());
    EXPECT_EQ(bestTime(3), 0);
}

// A run taken back with the rewind key is kept and marked, but never takes the best from a run
// that was not; until one such run is kept, rewound runs hold the bests among themselves.
TEST_F(RunRecordsTest, RewoundRunsNeverReplaceABestThatWasNotRewound) {
    EXPECT_TRUE(recordRun(6, {150, 2, false, true}));   // the first run, rewound: a best for now
    EXPECT_EQ(bestTime(6), 150);
    EXPECT_TRUE(recordRun(6, {170, 1, false, false}));  // slower, fewer stars, but not rewound
    EXPECT_EQ(bestStars(6), 1);
    EXPECT_EQ(bestTime(6), 170);
    EXPECT_FALSE(recordRun(6, {90, 4, false, true}));   // far better, rewound
    EXPECT_FALSE(recordRun(6, {90, 4, true, true}));    // rewound with the time assist too
    EXPECT_EQ(bestStars(6), 1);
    EXPECT_EQ(bestTime(6), 170);
    EXPECT_TRUE(recordRun(6, {160, 1, false, false}));
    const auto runs = bestRuns(6);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].seconds, 160);
    EXPECT_EQ(runs[1].seconds, 170);
    EXPECT_TRUE(runs[2].rewound);
    EXPECT_EQ(runs[2].stars, 4);
    // Flags: 1 the time assist, 2 rewound; an older reader sees either as assisted.
    EXPECT_EQ(PlayerPrefs::getString("Runs_6"), "160:1:0,170:1:0,90:4:2,90:4:3,150:2:2");
    const auto back = parseRuns("90:4:3");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_TRUE(back[0].assisted && back[0].rewound);
}

TEST_F(RunRecordsTest, DamagedTableEntriesAreSkipped) {
    const auto runs = parseRuns("60:3:0,garbage,:1:0,70:x:0,-5:1:0,80:2,90:1:1,");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].seconds, 60);
    EXPECT_EQ(runs[0].stars, 3);
    EXPECT_EQ(runs[1].seconds, 90);
    EXPECT_TRUE(runs[1].assisted);
    EXPECT_EQ(formatRuns(runs), "60:3:0,90:1:1");
    EXPECT_EQ(clockText(65), "1:05");
    EXPECT_EQ(clockText(600), "10:00");
}

TEST_F(RunRecordsTest, ABestTimeThatIsMissingOrNotPositiveIsWrittenAgain) {
    struct Case {
        const char* name;
        bool storeTime;
        int storedTime;
    } cases[] = {{"missing", false, 0}, {"zero", true, 0}, {"hand-set -1", true, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::close();
        PlayerPrefs::setString("Runs_4", "90:2:0");
        PlayerPrefs::setInt("Beststars_4", 2);
        if (c.storeTime) PlayerPrefs::setInt("Besttime_4", c.storedTime);
        EXPECT_EQ(bestTime(4), 90);  // the card shows the stored run, not 0:00
        recordRun(4, {120, 1, false});
        EXPECT_EQ(PlayerPrefs::getInt("Besttime_4"), 90);
        recordRun(4, {80, 1, false});
        EXPECT_EQ(bestTime(4), 80);
    }
}

TEST_F(RunRecordsTest, RunsNoLevelCanGiveAreLeftOut) {
    PlayerPrefs::setString("Runs_5", "0:3:0,-1:2:0,70:9:0,75:-1:0,80:4:0,85:2:1");
    PlayerPrefs::setInt("Beststars_5", 99);
    const auto runs = bestRuns(5);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].seconds, 80);
    EXPECT_EQ(runs[1].seconds, 85);
    EXPECT_EQ(bestTime(5), 80);
    EXPECT_EQ(bestStars(5), 4);  // the most a level gives
    EXPECT_FALSE(recordRun(5, {0, 3, false}));
    EXPECT_FALSE(recordRun(5, {60, 5, false}));
    EXPECT_EQ(bestRuns(5).size(), 2u);
}

TEST_F(RunRecordsTest, AchievementUnlocksOnceAndUnknownOnesNever) {
    EXPECT_FALSE(isUnlocked("firststop"));
    EXPECT_TRUE(unlockAchievement("firststop"));
    EXPECT_FALSE(unlockAchievement("firststop"));
    EXPECT_TRUE(isUnlocked("firststop"));
    EXPECT_FALSE(unlockAchievement("nosuchthing"));
    EXPECT_EQ(unlockedCount(), 1);
}

}  // namespace
