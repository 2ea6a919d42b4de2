// Pitch and Doppler: the rate a source plays at, from its pitch and the motion of it and the ears.
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

// One call to pitchOf: the source's settings, how far each side moved, and the playback rate
// expected.
struct DopplerCase {
    const char* what;
    float pitch, level, blend;
    kb::Vec3 sourceMove, earsMove;  // over 0.1 s; the ears are 10 m ahead (+Z) of the source
    float want;
};

TEST(Doppler, PitchFollowsTheMotionAlongTheLine) {
    // Sound travels at 343 m/s, and 3.43 m in 0.1 s is a tenth of that. A source coming closer
    // gives 343 / 308.7, about 1.111; ears coming closer give 377.3 / 343 = 1.1. Half the level
    // keeps half the shift, about 1.056. The teleport is 400 m/s, faster than sound, where the
    // formula's divisor would turn negative.
    const DopplerCase cases[] = {
        {"standing", 1, 1, 1, {}, {}, 1},
        {"source approaching at 34.3 m/s", 1, 1, 1, {0, 0, 3.43f}, {}, 343.0f / (343 - 34.3f)},
        {"source receding", 1, 1, 1, {0, 0, -3.43f}, {}, 343.0f / (343 + 34.3f)},
        {"ears approaching", 1, 1, 1, {}, {0, 0, -3.43f}, (343 + 34.3f) / 343.0f},
        {"crossing sideways", 1, 1, 1, {3.43f, 0, 0}, {}, 1},
        {"own pitch carried", 1.5f, 1, 1, {0, 0, 3.43f}, {}, 1.5f * 343.0f / (343 - 34.3f)},
        {"half the Doppler level", 1, 0.5f, 1, {0, 0, 3.43f}, {}, 1 + 0.5f * (343.0f / (343 - 34.3f) - 1)},
        {"no Doppler", 1, 0, 1, {0, 0, 3.43f}, {}, 1},
        {"a 2D sound", 1, 1, 0, {0, 0, 3.43f}, {}, 1},
        {"a teleport is no motion", 1, 1, 1, {0, 0, 40}, {}, 1},
    };
    for (const DopplerCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A bare source without an object is enough, since the offset and both movements are
        // passed in.
        kb::AudioSource s;
        s.pitch = c.pitch;
        s.dopplerLevel = c.level;
        s.spatialBlend = c.blend;
        EXPECT_NEAR(kb::AudioSystem::pitchOf(s, {0, 0, 10}, c.sourceMove, c.earsMove, 0.1f), c.want, 1e-4f);
    }
}

TEST(Doppler, AMovingSourcePlaysHigherComingAndLowerGoing) {
    kb::Engine::get().reset();
    kb::GameObject* ears = kb::GameObject::create("Ears");
    ears->addComponent<kb::AudioListener>();
    kb::GameObject* car = kb::GameObject::create("Car", false);
    car->transform().setPosition({0, 0, -50});
    auto* s = car->addComponent<kb::AudioSource>();
    s->clip.name = "engine";
    // Looping keeps the source playing through all four seconds of frames.
    s->loop = true;
    s->spatialBlend = 1;
    car->setActive(true);
    s->play();
    float coming = 0, going = 0;
    for (int i = 0; i < 120; ++i) {
        car->transform().setPosition({0, 0, -50 + 20.0f * static_cast<float>(i) / 60});  // 20 m/s past the ears
        kb::Engine::get().frame(1.0f / 60);
        // Sampled in mid-approach, 30 m short of the ears, when the speed has long been steady.
        if (i == 60) coming = s->appliedPitch;
    }
    // This leg starts at z = 30, beyond the ears, a jump of some 40 m in one frame. The pitch is
    // read only after 120 frames of steady retreat.
    for (int i = 0; i < 120; ++i) {
        car->transform().setPosition({0, 0, -10 + 20.0f * static_cast<float>(120 + i) / 60});
        kb::Engine::get().frame(1.0f / 60);
    }
    going = s->appliedPitch;
    // About 1.062 coming and 0.945 going; the tolerance is far smaller than either shift from 1.
    EXPECT_NEAR(coming, 343.0f / (343 - 20), 0.01f);
    EXPECT_NEAR(going, 343.0f / (343 + 20), 0.01f);
    kb::Engine::get().reset();
}

}  // namespace
