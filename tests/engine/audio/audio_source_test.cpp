// Audio sources on the null backend: the play state a test can read, one-shots ending after
// their clip, and the global pause holding every source.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace {

namespace fs = std::filesystem;

// A silent mono 16-bit WAV of `seconds` at 8 kHz.
void writeWav(const fs::path& file, float seconds) {
    // The sample count is cut to a whole number before doubling, so the data never ends in half a
    // sample: 0.5 s gives 4,000 samples and 8,000 bytes.
    const uint32_t rate = 8000, bytes = static_cast<uint32_t>(seconds * rate) * 2;
    std::ofstream o(file, std::ios::binary);
    // Copies the integer's bytes as they lie in memory. WAV fields are little-endian, so this
    // relies on a little-endian host.
    auto u32 = [&](uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus the data,
    // 8,036 for the half-second clip. The format chunk is 16 bytes long: PCM, one channel, then
    // the rate.
    o.write("RIFF", 4); u32(36 + bytes); o.write("WAVEfmt ", 8); u32(16); u16(1); u16(1); u32(rate);
    u32(rate * 2); u16(2); u16(16); o.write("data", 4); u32(bytes);
    for (uint32_t i = 0; i < bytes; ++i) o.put(0);
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = kb::Engine::get().contentDir();
        // The process id keeps test processes running side by side out of each other's files.
        dir = fs::temp_directory_path() / ("kb_audio_test_" + std::to_string(::getpid()));
        fs::create_directories(dir / "audio");
        writeWav(dir / "audio" / "beep.wav", 0.5f);
        kb::Engine::get().reset();
        kb::Engine::get().setContentDir(dir);
        kb::AudioListener::setPause(false);
    }
    void TearDown() override {
        kb::AudioListener::setPause(false);
        kb::Engine::get().reset();
        if (!saved.empty()) kb::Engine::get().setContentDir(saved);
        fs::remove_all(dir);
    }
    // Built inactive, because playOnAwake takes effect on activation: the clip and the flag must
    // be set before that.
    static kb::AudioSource* source(const char* name, const char* clip, bool playOnAwake = false) {
        kb::GameObject* g = kb::GameObject::create(name, false);
        auto* s = g->addComponent<kb::AudioSource>();
        s->clip.name = clip;
        s->playOnAwake = playOnAwake;
        g->setActive(true);
        return s;
    }
    // Steps whole frames at 60 a second, rounded to the nearest: 0.25 s is 15 frames. Adding a
    // half keeps a product just under a whole number from losing a frame.
    static void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) kb::Engine::get().frame(1.0f / 60);
    }
    fs::path dir, saved;
};

TEST_F(AudioSourceTest, PlayStatesAndOneShotEnd) {
    kb::AudioSource* once = source("Click", "beep");
    kb::AudioSource* looped = source("Music", "beep");
    looped->loop = true;
    EXPECT_FALSE(once->isPlaying());
    once->play();
    looped->play();
    run(0.25f);
    EXPECT_TRUE(once->isPlaying());
    // The tolerance is a little over one frame (0.0167 s).
    EXPECT_NEAR(once->time(), 0.25f, 0.02f);
    once->pause();
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(once->isPaused());
    run(1);
    EXPECT_NEAR(once->time(), 0.25f, 0.02f);  // paused time does not count
    once->unPause();
    // 0.25 s before the pause and 0.4 s after it make 0.65 s, past the clip's end.
    run(0.4f);
    EXPECT_FALSE(once->isPlaying());  // the half-second clip has played out
    // The loop has run through about 1.65 s by now, more than three lengths of its clip.
    EXPECT_TRUE(looped->isPlaying());
    looped->stop();
    EXPECT_FALSE(looped->isPlaying());
    EXPECT_FLOAT_EQ(looped->time(), 0);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsOnEnableAndDisableSilences) {
    kb::AudioSource* s = source("Siren", "beep", true);
    // No play call was made: activation inside the helper started it.
    EXPECT_TRUE(s->isPlaying());
    s->gameObject()->setActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->loop = true;
    s->gameObject()->setActive(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0);
}

TEST_F(AudioSourceTest, GlobalPauseHoldsEverySourceAndResumeCarriesOn) {
    kb::AudioSource* a = source("A", "beep");
    kb::AudioSource* b = source("B", "beep");
    a->play();
    b->play();
    b->pause();  // paused on its own before the global pause
    run(0.1f);
    kb::AudioListener::setPause(true);
    EXPECT_TRUE(kb::AudioListener::paused());
    // Four times the clip's length, so a one-shot that kept running under the global pause would
    // have ended.
    run(2);
    EXPECT_NEAR(a->time(), 0.1f, 0.02f);
    EXPECT_TRUE(a->isPlaying());  // held, not stopped
    kb::AudioListener::setPause(false);
    run(0.1f);
    // 0.1 s before the hold and 0.1 s after it; the two held seconds add nothing.
    EXPECT_NEAR(a->time(), 0.2f, 0.02f);
    EXPECT_TRUE(b->isPaused());  // its own pause outlives the global one
}

TEST_F(AudioSourceTest, GainFromVolumeMuteAndDistance) {
    kb::AudioSource* s = source("Engine", "beep");
    s->volume = 0.5f;
    auto& sys = kb::AudioSystem::get();
    // The ears sit at the origin, and the second vector points to their right.
    sys.setListener({0, 0, 0}, {1, 0, 0});
    EXPECT_FLOAT_EQ(sys.gainOf(*s), 0.5f);  // 2D: distance does not matter
    s->spatialBlend = 1;
    s->minDistance = 5;
    s->maxDistance = 100;
    s->transform().setPosition({20, 0, 0});
    float pan = 0;
    // Past minDistance the gain falls as minDistance over distance: 0.5 x 5 / 20 = 0.125.
    EXPECT_FLOAT_EQ(sys.gainOf(*s, &pan), 0.5f * 5 / 20);
    EXPECT_FLOAT_EQ(pan, 1);  // to the listener's right
    s->transform().setPosition({0, 0, 3});
    // The ratio is capped at one; uncapped, 5 / 3 would raise the gain to 0.83.
    EXPECT_FLOAT_EQ(sys.gainOf(*s), 0.5f);  // within minDistance: full
    s->transform().setPosition({0, 0, 150});
    // Beyond maxDistance the source is silent, where the falloff alone would still leave about
    // 0.017.
    EXPECT_FLOAT_EQ(sys.gainOf(*s), 0);
    // Back within full range, so the zero that follows can come only from the mute.
    s->transform().setPosition({0, 0, 3});
    s->mute = true;
    EXPECT_FLOAT_EQ(sys.gainOf(*s), 0);
}

}  // namespace
