// Where sound goes. The engine keeps each AudioSource's play state itself; the backend is told of
// every change and asked each frame whether a one-shot clip has run out. The null backend (the
// default: headless runs and tests) plays nothing and ends a one-shot after its clip's length.
#pragma once

#include <string>

namespace kb {

class AudioSource;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void start(AudioSource& s) = 0;   // from the start of s.clip, s.loop as set
    virtual void pause(AudioSource& s) = 0;
    virtual void resume(AudioSource& s) = 0;
    virtual void stop(AudioSource& s) = 0;
    // Once per frame for each playing source: gain 0..1 (volume, mute, distance) and pan -1..1.
    virtual void update(AudioSource& s, float gain, float pan) = 0;
    // Once per frame for each playing source, after update: playback rate (pitch times Doppler).
    virtual void setPitch(AudioSource& s, float pitch) { (void)s, (void)pitch; }
    // False once a one-shot has played out.
    virtual bool playing(const AudioSource& s) = 0;
    // Everything at once (the global pause); sources keep their own state.
    virtual void setAllPaused(bool paused) = 0;
    // Clip length in seconds, 0 when unknown.
    virtual float clipLength(const std::string& clip) = 0;
};

// The default backend; the window installs a real one.
AudioBackend& audioBackend();
// Installs a backend (null: back to the null backend). Playing sources are restarted on it.
void setAudioBackend(AudioBackend* backend);

}  // namespace kb
