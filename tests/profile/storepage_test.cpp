// The wallet, the unlock rule and the ownership read on an in-memory preference store.
#include <gtest/gtest.h>

#include <climits>

#include "engine/prefs/PlayerPrefs.h"
#include "menus/Menupage.h"
#include "profile/Storepage.h"

using kb::PlayerPrefs;

namespace {

// Each test plants raw values through PlayerPrefs, calls one Storepage operation and reads the
// result back. The store is closed before and after, so every test begins without keys.
class StorepageTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::close(); }
    void TearDown() override { PlayerPrefs::close(); }
};

TEST_F(StorepageTest, InitializedataWritesOnlyMissingKeys) {
    // Zero cash and an empty string are real stored values and must survive. The fallbacks -1 and
    // "x" used below would show up if either key were missing.
    PlayerPrefs::setInt(Menupage::Totalcash, 0);
    PlayerPrefs::setString(Menupage::Upgradestatus, "");
    Storepage::Initializedata();
    EXPECT_EQ(PlayerPrefs::getInt(Menupage::Totalcash, -1), 0);
    EXPECT_EQ(PlayerPrefs::getString(Menupage::Upgradestatus, "x"), "");
    EXPECT_EQ(PlayerPrefs::getInt(Menupage::Levelsunlocked), 1);
    EXPECT_EQ(PlayerPrefs::getString(Menupage::Upgradepagehandshown), "false");
    // The two keys planted above plus the two that were filled in.
    EXPECT_EQ(PlayerPrefs::all().size(), 4u);
}

TEST_F(StorepageTest, AddcashSaturatesAtTheIntegerRange) {
    struct Case {
        int start, amount, want;
    } cases[] = {
        {100, 50, 150},
        {100, -30, 70},
        {INT_MAX - 10, 1000, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX},
        {INT_MIN + 10, -1000, INT_MIN},
        {INT_MAX, INT_MIN, -1},
    };
    for (const Case& c : cases) {
        PlayerPrefs::setInt(Menupage::Totalcash, c.start);
        Storepage::Addcash(c.amount);
        EXPECT_EQ(Storepage::Getcash(), c.want) << c.start << " + " << c.amount;
    }
}

TEST_F(StorepageTest, UnlockPaysOnlyForTheHighestUnlockedLevel) {
    // A level at or above the unlocked count pays 250 on top of 100 and sets the count to level +
    // 1; a lower one changes neither key.
    struct Case {
        int unlocked, level, wantUnlocked, wantCash;
        bool paid;
    } cases[] = {
        {3, 3, 4, 350, true},     // first completion of the newest level
        {4, 2, 4, 100, false},    // a replay
        {15, 15, 16, 350, true},  // the last level unlocks one past the end
        {2, 5, 6, 350, true},     // beyond the unlocked range still unlocks the next
    };
    for (const Case& c : cases) {
        // Both keys are set again for each case, since a paid case changes both.
        PlayerPrefs::setInt(Menupage::Levelsunlocked, c.unlocked);
        PlayerPrefs::setInt(Menupage::Totalcash, 100);
        EXPECT_EQ(Storepage::Unlockandreward(c.level, 250), c.paid) << "level " << c.level;
        EXPECT_EQ(PlayerPrefs::getInt(Menupage::Levelsunlocked), c.wantUnlocked) << "level " << c.level;
        EXPECT_EQ(Storepage::Getcash(), c.wantCash) << "level " << c.level;
    }
}

TEST_F(StorepageTest, ShortOrMissingOwnershipReadsNotOwned) {
    // The slot is an index into the string and only the character '1' means owned. A negative
    // slot, one past the end, or another character such as the x in "1x1" reads as not owned.
    struct Case {
        const char* status;
        int slot;
        bool owned;
    } cases[] = {
        {"100000000000000", 0, true}, {"100000000000000", 1, false}, {"100000000000000", 14, false},
        {"100010000000000", 4, true}, {"1", 3, false},                {"11", 1, true},
        {"11", 2, false},             {"", 0, false},                 {"111", -1, false},
        {"1x1", 1, false},
    };
    for (const Case& c : cases) {
        PlayerPrefs::setString(Menupage::Upgradestatus, c.status);
        EXPECT_EQ(Storepage::Isbusowned(c.slot), c.owned) << '"' << c.status << "\" slot " << c.slot;
    }
    // The last case left "1x1" stored, where slot 0 is owned, so this result depends on the key
    // really being gone.
    PlayerPrefs::deleteKey(Menupage::Upgradestatus);
    EXPECT_FALSE(Storepage::Isbusowned(0));
}

}  // namespace
