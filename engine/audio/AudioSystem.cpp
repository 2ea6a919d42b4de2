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
AudioBackend* installed = nullptr;
}  // namespace

AudioBackend& audioBackend() {
    // Never freed, like the system: sources may stop during static destruction.
    static auto* nullBackend = new NullAudioBackend;
    return installed ? *installed : *nullBackend;
}

void setAudioBackend(AudioBackend* backend) {
    auto& sys = AudioSystem::get();
    for (AudioSource* s : sys.sources())
        if (s->isPlaying() || s->isPaused()) audioBackend().stop(*s);
    installed = backend;
    audioBackend().setAllPaused(sys.paused());
    for (AudioSource* s : sys.sources()) {
        if (!(s->isPlaying() || s->isPaused()) || s->clip.empty()) continue;
        audioBackend().start(*s);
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
    float minD = std::max(s.minDistance, 0.01f);
    float fall = dist <= minD ? 1.0f : minD / dist;
    if (dist >= s.maxDistance) fall = 0;
    if (pan && dist > 1e-3f) *pan = clamp(dot(d / dist, right), -1, 1) * blend;
    return gain * lerpf(1, fall, blend);
}

void AudioSystem::frameEnd() {
    if (paused_) return;
    float dt = Time::unscaledDeltaTime();
    AudioBackend& be = audioBackend();
    for (size_t i = 0; i < sources_.size(); ++i) {
        AudioSource* s = sources_[i];
        if (!s->isPlaying()) continue;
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
    }
}

}  // namespace kb
