// The settings table on an in-memory preference store: defaults, clamping of stored values that
// are out of range, cycling a row, and the speed read-out in both units.
#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "profile/GameSettings.h"

using kb::PlayerPrefs;

namespace {

// Each test starts and ends with the store closed, so no setting carries over from one test to the
// next. The tests write through both the settings functions and PlayerPrefs itself, which lets
// them plant raw values that writeSetting would have clamped.
class GameSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::close(); }
    void TearDown() override { PlayerPrefs::close(); }
};

TEST_F(GameSettingsTest, MissingReadsTheDefaultAndStoredValuesAreClampedBothWays) {
    for (int k = 0; k < static_cast<int>(Setting::Count); ++k) {
        const auto s = static_cast<Setting>(k);
        const SettingInfo& info = settingInfo(s);
        // This read has to come before the writes below, while the key is still missing.
        EXPECT_EQ(readSetting(s), info.fallback) << info.key;
        PlayerPrefs::setInt(info.key, info.max + 5);  // a hand-edited or newer profile
        EXPECT_EQ(readSetting(s), info.max) << info.key;
        PlayerPrefs::setInt(info.key, info.min - 5);
        EXPECT_EQ(readSetting(s), info.min) << info.key;
        EXPECT_EQ(writeSetting(s, info.max + 1), info.max) << info.key;
        // Reading past readSetting shows that the clamped value itself was stored, not a raw max +
        // 1 that is clamped again on each read.
        EXPECT_EQ(PlayerPrefs::getInt(info.key), info.max) << info.key;
    }
}

TEST_F(GameSettingsTest, CycleWrapsFromTheTopToTheBottom) {
    writeSetting(Setting::Cameradistance, 1);
    EXPECT_EQ(cycleSetting(Setting::Cameradistance), 2);
    EXPECT_EQ(cycleSetting(Setting::Cameradistance), 0);
    writeSetting(Setting::Musicvolume, 10);
    EXPECT_EQ(cycleSetting(Setting::Musicvolume), 0);
}

TEST_F(GameSettingsTest, SpeedReadsInEitherUnitWithoutSign) {
    struct Case {
        float kmh;
        int units, want;
    } cases[] = {{0, 0, 0}, {49.6f, 0, 50}, {-12.4f, 0, 12}, {100, 1, 62}, {-16, 1, 10}};
    for (const Case& c : cases) EXPECT_EQ(speedInUnits(c.kmh, c.units), c.want) << c.kmh << " " << c.units;
}

TEST_F(GameSettingsTest, DistanceReadsInMetresOrFeetAndSwitchesToTheLongUnit) {
    struct Case {
        float metres;
        int units;
        // Short distances round to the nearest ten, but the unit is chosen before rounding: 304 m
        // is 997 ft and shows as 1000 ft, while 305 m is just over 1000 ft and turns into 0.2 mi.
        const char* want;
    } cases[] = {{0, 0, "0 m"}, {62.4f, 0, "60 m"}, {999, 0, "1000 m"}, {1234, 0, "1.2 km"},
                 {60, 1, "200 ft"}, {304, 1, "1000 ft"}, {305, 1, "0.2 mi"}, {2100, 1, "1.3 mi"}};
    char buf[32];
    for (const Case& c : cases) {
        distanceText(c.metres, c.units, buf, sizeof buf);
        EXPECT_STREQ(buf, c.want) << c.metres << " " << c.units;
    }
}

}  // namespace
