// What the script harness cannot read: the steering image's enabled flag and the engine-wide
// audio pause and time scale, which the pause screen sets and every way out of it must lift.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/harness/ScriptRunner.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "level/CheckTrigger.h"
#include "level/UIcontrol.h"

namespace fs = std::filesystem;

namespace {

const fs::path kData = fs::path(__FILE__).parent_path() / "data";

class HudInProcess : public ::testing::Test {
protected:
    void SetUp() override {
        kb::log::setSink(kb::log::Sink::None);
        previousContent_ = kb::Engine::get().contentDir();
        kb::Engine::get().reset();
        kb::Engine::get().setContentDir(KB_CONTENT_DIR);
        kb::Input::reset();
        kb::AudioListener::setPause(false);
        // One file per process: CTest runs the tests of this binary side by side.
        store_ = fs::temp_directory_path() / ("kb_hud_exits_" + std::to_string(::getpid()) + ".sqlite3");
        fs::remove(store_);
        kb::PlayerPrefs::close();
        ASSERT_TRUE(kb::PlayerPrefs::open(store_));
    }
    void TearDown() override {
        kb::Engine::get().reset();
        kb::AudioListener::setPause(false);
        kb::PlayerPrefs::close();
        fs::remove(store_);
        for (const char* suffix : {"-wal", "-shm"}) fs::remove(store_.string() + suffix);
        if (!previousContent_.empty()) kb::Engine::get().setContentDir(previousContent_);
        kb::log::setSink(kb::log::Sink::Stderr);
    }
    // Loads the HUD fixture, runs its first frame, then the given lines.
    void run(const std::string& lines) {
        std::ostringstream out, err;
        std::istringstream in("load-file hud_level.json\nframes 1\n" + lines);
        kb::harness::ScriptRunner r(out, err, "t.kbs", kData);
        ASSERT_EQ(r.run(in), 0) << err.str();
    }
    fs::path store_;
    fs::path previousContent_;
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
