/*
 * Moves a source between stopped, playing and paused, and passes changes on to the backend; pause,
 * unPause and stop return early when they would change nothing. Enabling lists the source with
 * AudioSystem and may start it, disabling undoes both. The playing time is only reset here, not
 * advanced.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/reflect/Reflect.h"

namespace kb {

void AudioSource::play() {
    // Replays from the start, as a second play() of a playing source does.
    if (playing_) audioBackend().stop(*this);
    playing_ = true;
    hasLastPosition_ = false;
    paused_ = false;
    time_ = 0;
    // Without a clip the source still counts as playing, but the backend is not asked to start
    // anything.
    if (clip.empty()) return;
    audioBackend().start(*this);
}

void AudioSource::pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    audioBackend().pause(*this);
}

void AudioSource::unPause() {
    // Only a paused source resumes, keeping its time; play() on a paused one starts over from 0.
    if (!playing_ || !paused_) return;
    paused_ = false;
    audioBackend().resume(*this);
}

void AudioSource::stop() {
    if (!playing_) return;
    playing_ = false;
    paused_ = false;
    time_ = 0;
    audioBackend().stop(*this);
}

void AudioSource::OnEnable() {
    AudioSystem::get().add(this);
    if (playOnAwake) play();
}

// Stopping also clears a pause and the time, so a source enabled again does not carry on where it
// was: it starts afresh with playOnAwake, else stays silent.
void AudioSource::OnDisable() {
    // A disabled source falls silent, as its object leaving the scene does.
    stop();
    AudioSystem::get().remove(this);
}

void AudioSource::OnDestroy() { AudioSystem::get().remove(this); }

void AudioSource::reflect(ClassBuilder<AudioSource>& c) {
    c.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("mute", &AudioSource::mute)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("dopplerLevel", &AudioSource::dopplerLevel)
        .field("appliedPitch", &AudioSource::appliedPitch)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("music", &AudioSource::music)
        .op("Play", &AudioSource::play)
        .op("Pause", &AudioSource::pause)
        .op("UnPause", &AudioSource::unPause)
        .op("Stop", &AudioSource::stop)
        .op("isPlaying", &AudioSource::isPlaying)
        .op("time", &AudioSource::time);
}

}  // namespace kb

KB_COMPONENT_NAMED(kb::AudioSource, AudioSource);
