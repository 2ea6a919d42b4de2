// What the script harness cannot read: the steering image's enabled flag and the engine-wide
// audio pause and time scale, which the pause screen sets and every way out of it must lift.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/InProcessGame.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "level/CheckTrigger.h"
#include "level/UIcontrol.h"

namespace fs = std::filesystem;

namespace {

// Not __FILE__: a compiler cache may hand it over relative to the build folder.
const fs::path kData = fs::path(KB_TESTS_DIR) / "level" / "hud" / "data";

class HudInProcess : public kbtest::InProcessGame {
protected:
    HudInProcess() : InProcessGame(kData, "kb_hud_exits") {}
    // Loads the HUD fixture, runs its first frame, then the given lines.
    void run(const std::string& lines) { InProcessGame::run("load-file hud_level.json\nframes 1\n" + lines); }
};

TEST_F(HudInProcess, SteeringImageIsDisabledWithTheControlsAndBackOnResume) {
    run("");
    UIcontrol* ui = UIcontrol::Obj.get();
    ASSERT_NE(ui, nullptr);
    kb::Image* wheel = ui->Steeringcontrol.get();
    ASSERT_NE(wheel, nullptr);
    EXPECT_TRUE(wheel->enabled());
    ui->Disablecontrols();
    EXPECT_FALSE(wheel->enabled());
    EXPECT_TRUE(wheel->gameObject()->activeSelf());  // only the image goes, not its object
    ui->Enablecontrols();
    EXPECT_TRUE(wheel->enabled());
}

TEST_F(HudInProcess, PauseFreezesTimeAndAudio) {
    run("call UIcontrol.Obj.ShowPausepoppup\n");
    EXPECT_EQ(kb::Time::timeScale(), 0.0f);
    EXPECT_TRUE(kb::AudioListener::paused());
}

struct Exit {
    const char* op;
    bool toMenu;  // loads the menu scene and clears the boarding flag
};

TEST_F(HudInProcess, EveryWayOutOfThePauseScreenLiftsThePauseAndRestoresTime) {
    const Exit exits[] = {
        {"PauseResumeClicked", false},    {"PauseRetryClicked", false},     {"PauseHomeClicked", true},
        {"Levelfailretryclicked", true},  {"LevelcompleteNextclicked", true}, {"ShowLevelComplete", false},
        {"ShowLevelFail", false},
    };
    for (const Exit& x : exits) {
        SCOPED_TRACE(x.op);
        kb::Engine::get().reset();
        kb::AudioListener::setPause(false);
        run(std::string("set CheckTrigger.IsPassengersBoarding true\ncall UIcontrol.Obj.ShowPausepoppup\ncall UIcontrol.Obj.") + x.op + "\n");
        EXPECT_EQ(kb::Time::timeScale(), 1.0f);
        EXPECT_FALSE(kb::AudioListener::paused());
        EXPECT_EQ(CheckTrigger::IsPassengersBoarding, !x.toMenu);
        UIcontrol* ui = UIcontrol::Obj.get();
        ASSERT_NE(ui, nullptr);
        if (x.toMenu) {
            EXPECT_TRUE(ui->Loadingpage->activeSelf());
        }
        CheckTrigger::IsPassengersBoarding = false;
    }
}

}  // namespace
