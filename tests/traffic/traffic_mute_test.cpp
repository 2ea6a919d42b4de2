// The outcome screens pause every spawned AI vehicle's engine and siren; the harness cannot read
// whether a source is playing or paused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/InProcessGame.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "profile/GameSettings.h"
#include "traffic/CreateAIplayers.h"
#include "traffic/MovingAICar.h"

namespace fs = std::filesystem;

namespace {

// Not __FILE__: a compiler cache may hand it over relative to the build folder.
const fs::path kData = fs::path(KB_TESTS_DIR) / "traffic" / "data";

class TrafficMute : public kbtest::InProcessGame {
protected:
    TrafficMute() : InProcessGame(kData, "kb_traffic_mute") {}
    void TearDown() override {
        InProcessGame::TearDown();
        Soundmuted = false;
    }
    static const std::vector<kb::Ref<MovingAICar>>& cars() { return CreateAIplayers::Obj->Allmovingvehilces; }
};

TEST_F(TrafficMute, EngineSoundsLoopFromTheFirstFrameAndFollowTheMuteFlag) {
    for (bool muted : {false, true}) {
        SCOPED_TRACE(muted ? "muted" : "not muted");
        Soundmuted = muted;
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
            EXPECT_EQ(engine->clip.name, "engine_car");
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
