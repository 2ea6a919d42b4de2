/*
 * Holds the registered sources and, at the end of each frame, advances their clocks, ends finished
 * one-shots and sends the backend a gain, pan and pitch for those still playing. Sources add and
 * remove themselves, and the list does not own them. The ears come from setListener once it has
 * been called, otherwise from the current AudioListener. Ear and source positions are carried over
 * to the next frame for the Doppler shift. The global pause skips the whole pass, so clip times
 * stand still.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace kb {

namespace {
// Not owned: it must outlive its use here, until another backend or null is set.
AudioBackend* installed = nullptr;
}  // namespace

AudioBackend& audioBackend() {
    // Never freed, like the system: sources may stop during static destruction.
    static auto* nullBackend = new NullAudioBackend;
    return installed ? *installed : *nullBackend;
}

void setAudioBackend(AudioBackend* backend) {
    auto& sys = AudioSystem::get();
    // These stops must come before the swap, because audioBackend() returns whichever backend is
    // installed at the time of the call.
    for (AudioSource* s : sys.sources())
        if (s->isPlaying() || s->isPaused()) audioBackend().stop(*s);
    installed = backend;
    audioBackend().setAllPaused(sys.paused());
    for (AudioSource* s : sys.sources()) {
        if (!(s->isPlaying() || s->isPaused()) || s->clip.empty()) continue;
        audioBackend().start(*s);
        // A paused source is started and then paused, so that a later unPause has something to
        // resume on the new backend.
        if (s->isPaused()) audioBackend().pause(*s);
    }
}

AudioSystem& AudioSystem::get() {
    static auto* sys = new AudioSystem;
    return *sys;
}

AudioSystem::AudioSystem() { sources_.reserve(256); }

void AudioSystem::add(AudioSource* s) {
    if (!hooked_) {
        Engine::get().addFrameHook(this);
        hooked_ = true;
    }
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void AudioSystem::remove(AudioSource* s) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end());
}

void AudioSystem::setPaused(bool p) {
    if (paused_ == p) return;
    paused_ = p;
    audioBackend().setAllPaused(p);
}

void AudioSystem::setListener(const Vec3& position, const Vec3& right) {
    listenerSet_ = true;
    listenerPos_ = position;
    listenerRight_ = right;
}

void AudioSystem::setVolumes(float music, float effects) {
    musicVolume_ = clamp01(music);
    effectsVolume_ = clamp01(effects);
}

float AudioSystem::gainOf(const AudioSource& s, float* pan) const {
    // Set first, so that every early return leaves the pan centred.
    if (pan) *pan = 0;
    if (s.mute) return 0;
    float gain = clamp01(s.volume) * (s.music ? musicVolume_ : effectsVolume_);
    float blend = clamp01(s.spatialBlend);
    if (blend <= 0 || !s.gameObject()) return gain;
    Vec3 ears = listenerPos_;
    Vec3 right = listenerRight_;
    if (!listenerSet_) {
        AudioListener* l = AudioListener::current();
        if (!l) return gain;
        ears = l->transform().position();
        right = l->transform().right();
    }
    Vec3 d = s.transform().position() - ears;
    float dist = length(d);
    // The floor keeps a minDistance of 0 from silencing a 3D source everywhere but at the ears
    // themselves.
    float minD = std::max(s.minDistance, 0.01f);
    // With minDistance 2, a source 8 away gets 2 / 8 = 0.25, and a spatialBlend of 0.5 lifts that
    // to 0.625. At maxDistance the 3D share drops straight to 0.
    float fall = dist <= minD ? 1.0f : minD / dist;
    if (dist >= s.maxDistance) fall = 0;
    if (pan && dist > 1e-3f) *pan = clamp(dot(d / dist, right), -1, 1) * blend;
    return gain * lerpf(1, fall, blend);
}

bool AudioSystem::earsAt(Vec3& ears) const {
    if (listenerSet_) {
        ears = listenerPos_;
        return true;
    }
    if (AudioListener* l = AudioListener::current()) {
        ears = l->transform().position();
        return true;
    }
    return false;
}

float AudioSystem::pitchOf(const AudioSource& s, const Vec3& sourceToEars, const Vec3& sourceMove,
                           const Vec3& earsMove, float dt) {
    float pitch = s.pitch > 0 ? s.pitch : 1;
    float level = std::max(s.dopplerLevel, 0.0f) * clamp01(s.spatialBlend);
    float dist = length(sourceToEars);
    if (level <= 0 || dt <= 0 || dist < 1e-3f) return pitch;
    constexpr float kSpeedOfSound = 343, kJump = 150;
    // Faster than anything drives: a teleport (a bus put back at its save point), not a motion.
    if (length(sourceMove) > kJump * dt || length(earsMove) > kJump * dt) return pitch;
    Vec3 dir = sourceToEars / dist;
    // Speeds along the line between them: the source toward the ears, the ears toward the source.
    float vs = clamp(dot(sourceMove, dir) / dt, -0.9f * kSpeedOfSound, 0.9f * kSpeedOfSound);
    float ve = clamp(-dot(earsMove, dir) / dt, -0.9f * kSpeedOfSound, 0.9f * kSpeedOfSound);
    // A source approaching still ears at 34.3 gives 343 / 308.7 = 1.11, or about 1.06 at level
    // 0.5. The jump test has already held both speeds to 150, so the divisor stays near 193 or
    // above. The last clamp limits the result to an octave either way, also for levels above 1.
    float shift = (kSpeedOfSound + ve) / (kSpeedOfSound - vs);
    return pitch * clamp(1 + (shift - 1) * level, 0.5f, 2.0f);
}

void AudioSystem::frameEnd() {
    if (paused_) return;
    // Clips run on unscaled time, so slowed game time does not stretch them. Doppler divides
    // movement by game time instead, and a step of 0 leaves the pitch unshifted.
    float dt = Time::unscaledDeltaTime();
    float gameDt = Time::deltaTime();
    AudioBackend& be = audioBackend();
    Vec3 ears{};
    bool haveEars = earsAt(ears);
    Vec3 earsMove = haveEars && hasLastEars_ ? ears - lastEars_ : Vec3{};
    for (size_t i = 0; i < sources_.size(); ++i) {
        AudioSource* s = sources_[i];
        if (!s->isPlaying()) continue;
        // Clip time follows the pitch without Doppler: at pitch 2, a 10 second clip is through in
        // 5. This comes before the playing() question below, which the null backend answers from
        // time().
        s->time_ += dt * (s->pitch > 0 ? s->pitch : 1);
        if (s->clip.empty()) continue;
        if (!s->loop && !be.playing(*s)) {
            s->playing_ = false;
            s->time_ = 0;
            be.stop(*s);
            continue;
        }
        float pan = 0;
        float gain = gainOf(*s, &pan);
        be.update(*s, gain, pan);
        float pitch = s->pitch > 0 ? s->pitch : 1;
        if (haveEars && s->spatialBlend > 0 && s->gameObject()) {
            Vec3 at = s->transform().position();
            // The first frame after play() has no earlier position and counts as no movement.
            Vec3 moved = s->hasLastPosition_ ? at - s->lastPosition_ : Vec3{};
            pitch = pitchOf(*s, ears - at, moved, earsMove, gameDt);
            s->lastPosition_ = at;
            s->hasLastPosition_ = true;
        }
        s->appliedPitch = pitch;
        be.setPitch(*s, pitch);
    }
    lastEars_ = ears;
    hasLastEars_ = haveEars;
}

}  // namespace kb
