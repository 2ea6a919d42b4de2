// What the audio system tells an installed backend: starts and stops, gains each frame, the
// global pause, one-shots the backend reports finished, and a backend swapped in mid-play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace {

// Writes each change of state as a verb and a clip name, in order of arrival. The per-frame update
// keeps only its latest gain and a count, so the list can be compared exactly however many frames
// a test runs.
class FakeBackend : public kb::AudioBackend {
public:
    std::vector<std::string> calls;
    // Starts outside the gains expected below (0.25 and 0), so an update that never arrives fails
    // the first check.
    float lastGain = -1;
    bool finished = false;
    void start(kb::AudioSource& s) override { calls.push_back("start " + s.clip.name); }
    void pause(kb::AudioSource& s) override { calls.push_back("pause " + s.clip.name); }
    void resume(kb::AudioSource& s) override { calls.push_back("resume " + s.clip.name); }
    void stop(kb::AudioSource& s) override { calls.push_back("stop " + s.clip.name); }
    void update(kb::AudioSource&, float gain, float) override { lastGain = gain; ++updates; }
    // One flag answers for every source, so setting it reports one-shots and loops finished alike.
    bool playing(const kb::AudioSource&) override { return !finished; }
    void setAllPaused(bool p) override { calls.push_back(p ? "pause all" : "resume all"); }
    float clipLength(const std::string&) override { return 0; }
    int updates = 0;
};

class AudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        kb::Engine::get().reset();
        kb::AudioListener::setPause(false);
        kb::setAudioBackend(&fake);
        // Installing a backend already makes calls on it, such as the global pause state, so the
        // list is emptied afterwards.
        fake.calls.clear();
    }
    void TearDown() override {
        kb::AudioListener::setPause(false);
        kb::Engine::get().reset();
        // The fake is a member of the fixture and dies with it, so the audio system must let go of
        // it here.
        kb::setAudioBackend(nullptr);
    }
    // The object is created inactive so that the clip and playOnAwake are in place before
    // activation; the source then stays silent until a test plays it.
    static kb::AudioSource* source(const char* clip) {
        kb::GameObject* g = kb::GameObject::create(clip, false);
        auto* s = g->addComponent<kb::AudioSource>();
        s->clip.name = clip;
        s->playOnAwake = false;
        g->setActive(true);
        return s;
    }
    FakeBackend fake;
};

TEST_F(AudioBackendTest, StateChangesReachTheBackend) {
    kb::AudioSource* s = source("siren");
    s->volume = 0.25f;
    s->play();
    kb::Engine::get().frame(1.0f / 60);
    EXPECT_FLOAT_EQ(fake.lastGain, 0.25f);
    s->mute = true;
    kb::Engine::get().frame(1.0f / 60);
    EXPECT_FLOAT_EQ(fake.lastGain, 0);
    s->pause();
    s->unPause();
    kb::AudioListener::setPause(true);
    // Taken after the global pause is set, so an unchanged count means the next frame made no
    // update call.
    int before = fake.updates;
    kb::Engine::get().frame(1.0f / 60);
    EXPECT_EQ(fake.updates, before);  // nothing is fed while everything is held
    kb::AudioListener::setPause(false);
    s->stop();
    // Muting leaves no entry here: it reaches the backend only as a gain of zero.
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"start siren", "pause siren", "resume siren", "pause all",
                                                    "resume all", "stop siren"}));
}

TEST_F(AudioBackendTest, OneShotEndsWhenTheBackendSaysSoButALoopPlaysOn) {
    kb::AudioSource* once = source("click");
    kb::AudioSource* loop = source("engine");
    loop->loop = true;
    once->play();
    loop->play();
    fake.finished = true;
    kb::Engine::get().frame(1.0f / 60);
    // The fake reports both sources finished, so the loop flag alone makes the difference.
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(loop->isPlaying());
}

TEST_F(AudioBackendTest, ASwappedInBackendTakesOverPlayingAndPausedSources) {
    kb::AudioSource* a = source("music_level");
    kb::AudioSource* b = source("siren");
    a->play();
    b->play();
    b->pause();
    FakeBackend second;
    kb::setAudioBackend(&second);
    // The outgoing backend is told to stop the paused source as well as the playing one.
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"start music_level", "start siren", "pause siren",
                                                    "stop music_level", "stop siren"}));
    // The incoming backend first hears the global state. The paused source is started and then
    // paused at once, so the new backend knows of it and a later resume has something to act on.
    EXPECT_EQ(second.calls, (std::vector<std::string>{"resume all", "start music_level", "start siren", "pause siren"}));
    // The second backend is a local, so the fixture's one goes back in before it leaves scope.
    kb::setAudioBackend(&fake);
}

}  // namespace
