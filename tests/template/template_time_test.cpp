// The template HUD's extra-life panel and the time scale, which no script can read: the panel
// stops the time half a second after it shows, and every way off the panel starts it again, so
// the failed panel's buttons and every delayed call of the layer keep working.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Time.h"
#include "tests/support/InProcessGame.h"

namespace {

class TemplateTime : public kbtest::InProcessGame {
protected:
    TemplateTime() : InProcessGame(std::filesystem::path(KB_TESTS_DIR) / "template" / "data", "kb_template_time") {}
    void TearDown() override {
        kb::Time::setTimeScale(1);
        InProcessGame::TearDown();
    }
    // The template level with the instruction closed and the car handed over.
    void play(const std::string& lines) {
        run("prefs set Tutorial 1\nload TemplateLevel\nstep 0.25\nclick #Instruction/Card/Close\nstep 0.3\n"
            "expect StaticVAriables.mGameState GamePlay\n" + lines);
    }
};

TEST_F(TemplateTime, ClosingTheExtraLifePanelEarlyLeavesTheTimeRunning) {
    const char* closeAfter[] = {"0.1", "0.45", "0.7"};  // before the stop is due, and after it
    for (const char* wait : closeAfter) {
        SCOPED_TRACE(wait);
        play(std::string("call UI_handlerScript.Instance.Call_AddLife\nstep ") + wait +
             "\nclick #ExtraLife/Card/Close\nexpect #Levelfailed.activeSelf true\nstep 1\n");
        EXPECT_EQ(kb::Time::timeScale(), 1.0f);
        // The layer's delayed calls still fire: "Instruction" shows its panel on the next frame.
        run("call UI_handlerScript.Instance.OnButtonclick \"Instruction\"\nframes 2\nexpect #Instruction.activeSelf true\n");
        // And the failed panel's RETRY starts the level again.
        run("click #Levelfailed/Card/Retry\nframes 3\nexpect #Levelfailed.activeSelf false\n");
    }
}

TEST_F(TemplateTime, TheVideosEndStartsTheTimeAgain) {
    play("call UI_handlerScript.Instance.Call_AddLife\nstep 0.6\n");
    EXPECT_EQ(kb::Time::timeScale(), 0.0f);
    run("call UI_handlerScript.Instance.ResetAfterVidoe\nexpect #ExtraLife.activeSelf false\n");
    EXPECT_EQ(kb::Time::timeScale(), 1.0f);
    // Called before the stop was due, the stop does not come later either.
    play("call UI_handlerScript.Instance.Call_AddLife\nstep 0.2\ncall UI_handlerScript.Instance.ResetAfterVidoe\nstep 1\n");
    EXPECT_EQ(kb::Time::timeScale(), 1.0f);
}

}  // namespace
