// A first launch of the real content writes exactly the first-launch profile and no other key.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

// Runs the real content from scene 0 until the menu is up, then compares the whole preference
// store with an expected map, so an extra key fails just as a missing one does.
TEST(FirstLaunch, StoreHoldsExactlyTheFirstLaunchProfile) {
    kb::Engine& engine = kb::Engine::get();
    std::filesystem::path previous = engine.contentDir();
    kb::PlayerPrefs::close();
    engine.reset();
    engine.setContentDir(KB_CONTENT_DIR);
    ASSERT_TRUE(engine.loadScene(0));
    // 70 steps of 1/60 s give about 1.17 s of game time, by which scene 0 must have handed over to
    // Menupage.
    for (int k = 0; k < 70; ++k) engine.frame(1.0f / 60);
    EXPECT_EQ(engine.sceneName(), "Menupage");

    std::map<std::string, std::string> got;
    // Only strings get quotes, so a value stored under the wrong type cannot match: integer 1
    // becomes 1, string "1" keeps its quotes.
    for (const kb::PlayerPrefs::Entry& e : kb::PlayerPrefs::all())
        got[e.key] = e.isInt ? std::to_string(e.intValue) : '"' + e.stringValue + '"';
    std::map<std::string, std::string> want{
        {"Levelsunlocked", "1"},     {"Upgradestatus", "\"100000000000000\""}, {"Totalcash", "100"},
        {"Upgradepagehandshown", "\"false\""}, {"sessioncount", "1"},          {"Rateclick", "0"},
    };
    EXPECT_EQ(got, want);

    engine.reset();
    kb::PlayerPrefs::close();
    if (!previous.empty()) engine.setContentDir(previous);
}

}  // namespace
