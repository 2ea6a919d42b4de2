// The on-screen wheel and pedals on a profile that never chose: "auto", which hides them where the
// window finds no touch screen (a desktop) and shows them where it finds one, or where nothing is
// known of touch (headless runs and scripts); the player's own choice wins either way.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Image.h"
#include "level/UIcontrol.h"
#include "profile/GameSettings.h"
#include "tests/support/InProcessGame.h"

namespace {

class HudControlsAuto : public kbtest::InProcessGame {
protected:
    HudControlsAuto() : InProcessGame(std::filesystem::path(__FILE__).parent_path() / "data", "kb_hud_controls_auto") {}
    void TearDown() override {
        kb::Input::setTouchScreens(-1);
        InProcessGame::TearDown();
    }
};

TEST_F(HudControlsAuto, ShownOnlyWhereATouchScreenMayBe) {
    EXPECT_EQ(readSetting(Setting::Onscreencontrols), 0);
    struct Case {
        int touchScreens;
        const char* choice;  // a stored setting, or none
        bool shown;
    };
    for (Case c : {Case{0, nullptr, false}, Case{1, nullptr, true}, Case{-1, nullptr, true}, Case{0, "1", true},
                   Case{2, "2", false}}) {
        SCOPED_TRACE("touch screens " + std::to_string(c.touchScreens) + ", setting " + (c.choice ? c.choice : "none"));
        kb::Input::setTouchScreens(c.touchScreens);
        run(std::string(c.choice ? std::string("prefs set Onscreencontrols ") + c.choice + "\n" : "prefs delete Onscreencontrols\n") +
            "load-file hud_level.json\nframes 2\n");
        const UIcontrol* ui = UIcontrol::Obj.get();
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(ui->Controllerbuttons.get(), nullptr);
        ASSERT_NE(ui->Steeringcontrol.get(), nullptr);
        const float pedals = ui->Controllerbuttons->transform().localScale().x;
        const float wheel = ui->Steeringcontrol->gameObject()->transform().localScale().x;
        EXPECT_EQ(pedals > 0, c.shown);
        EXPECT_EQ(wheel > 0, c.shown);
    }
}

}  // namespace
