// A sound on an object: `clip` names content/audio/<clip>.(ogg|wav). The play state is kept
// here (so headless runs and tests can read it); the installed AudioBackend makes the sound.
// Sources with spatialBlend > 0 fade with distance from the listener between minDistance and
// maxDistance. playOnAwake starts the clip each time the source is enabled. A 3D source that
// moves toward or away from the ears plays higher or lower, by dopplerLevel (0: never).
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kb {

template <class C>
class ClassBuilder;

class AudioSource : public Component {
public:
    AudioClip clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    float dopplerLevel = 1;
    float minDistance = 1;
    float maxDistance = 500;
    float spatialBlend = 0;  // 0: 2D, 1: fully 3D
    bool music = false;      // follows the music volume, else the effects volume

    void play();
    void pause();
    void unPause();
    void stop();
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    // Seconds into the clip since it started (paused time not counted).
    float time() const { return time_; }

    // Backends keep their voice for a source here.
    int backendVoice = -1;
    // The rate it plays at this frame: pitch, shifted by Doppler for a moving 3D source or ears.
    float appliedPitch = 1;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void reflect(ClassBuilder<AudioSource>& c);

private:
    friend class AudioSystem;
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
    Vec3 lastPosition_{};
    bool hasLastPosition_ = false;
};

}  // namespace kb
