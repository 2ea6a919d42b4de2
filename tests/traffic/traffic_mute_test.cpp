// The outcome screens pause every spawned AI vehicle's engine and siren; the harness cannot read
// whether a source is playing or paused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/harness/ScriptRunner.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "menus/Settingspage.h"
#include "traffic/CreateAIplayers.h"
#include "traffic/MovingAICar.h"

namespace fs = std::filesystem;

namespace {

const fs::path kData = fs::path(__FILE__).parent_path() / "data";

class TrafficMute : public ::testing::Test {
protected:
    void SetUp() override {
        kb::log::setSink(kb::log::Sink::None);
        previousContent_ = kb::Engine::get().contentDir();
        kb::Engine::get().reset();
        kb::Engine::get().setContentDir(KB_CONTENT_DIR);
        kb::Input::reset();
        kb::AudioListener::setPause(false);
        store_ = fs::temp_directory_path() / ("kb_traffic_mute_" + std::to_string(::getpid()) + ".sqlite3");
        fs::remove(store_);
        kb::PlayerPrefs::close();
        ASSERT_TRUE(kb::PlayerPrefs::open(store_));
    }
    void TearDown() override {
        kb::Engine::get().reset();
        kb::AudioListener::setPause(false);
        Settingspage::IsMute = false;
        kb::PlayerPrefs::close();
        fs::remove(store_);
        for (const char* suffix : {"-wal", "-shm"}) fs::remove(store_.string() + suffix);
        if (!previousContent_.empty()) kb::Engine::get().setContentDir(previousContent_);
        kb::log::setSink(kb::log::Sink::Stderr);
    }
    void run(const std::string& lines) {
        std::ostringstream out, err;
        std::istringstream in(lines);
        kb::harness::ScriptRunner r(out, err, "t.kbs", kData);
        ASSERT_EQ(r.run(in), 0) << err.str();
    }
    static const std::vector<kb::Ref<MovingAICar>>& cars() { return CreateAIplayers::Obj->Allmovingvehilces; }
    fs::path store_;
    fs::path previousContent_;
};

TEST_F(TrafficMute, EngineSoundsLoopFromTheFirstFrameAndFollowTheMuteFlag) {
    for (bool muted : {false, true}) {
        SCOPED_TRACE(muted ? "muted" : "not muted");
        Settingspage::IsMute = muted;
        run("load-file spawner.json\nframes 1\n");
        ASSERT_TRUE(CreateAIplayers::Obj.get());
        ASSERT_EQ(cars().size(), 3u);
        for (const auto& car : cars()) {
            kb::AudioSource* engine = car->Thisaudio.get();
            ASSERT_TRUE(engine);
            EXPECT_TRUE(engine->isPlaying());
            EXPECT_TRUE(engine->loop);
            EXPECT_EQ(engine->mute, muted);
            EXPECT_FLOAT_EQ(engine->volume, 0.75f);
            EXPECT_FLOAT_EQ(engine->dopplerLevel, 0);
            EXPECT_FLOAT_EQ(engine->minDistance, 20);
            EXPECT_FLOAT_EQ(engine->maxDistance, 25);
            EXPECT_EQ(engine->clip.name, "engine");
        }
    }
}

TEST_F(TrafficMute, CompleteAndFailScreensPauseEveryVehicle) {
    for (const char* screen : {"ShowLevelComplete", "ShowLevelFail"}) {
        SCOPED_TRACE(screen);
        run("load-file spawner.json\nframes 1\n");
        // A siren on one vehicle whatever the draw gave it, so both sources are seen.
        MovingAICar* first = cars()[0].get();
        kb::AudioSource* siren = first->gameObject()->addComponent<kb::AudioSource>();
        siren->playOnAwake = false;
        first->Siresound = siren;
        siren->play();
        run(std::string("call UIcontrol.Obj.") + screen + "\nframes 1\n");
        for (const auto& car : cars()) {
            EXPECT_TRUE(car->Thisaudio->isPaused());
            if (kb::AudioSource* s = car->Siresound.get()) {
                EXPECT_TRUE(s->isPaused());
            }
        }
        EXPECT_TRUE(siren->isPaused());
    }
}

}  // namespace
