// Keeps the live audio sources and feeds the backend once per frame (a frame hook): playing
// time, one-shots that ran out, gains from volume, mute and distance. Its lists are reserved
// up front, so a steady frame allocates nothing.
#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace kb {

class AudioSource;

class AudioSystem : public FrameHook {
public:
    static AudioSystem& get();

    void add(AudioSource* s);
    void remove(AudioSource* s);
    const std::vector<AudioSource*>& sources() const { return sources_; }

    void setPaused(bool p);
    bool paused() const { return paused_; }
    // Where the ears are for this frame (the window sets it from the camera; else the listener).
    void setListener(const Vec3& position, const Vec3& right);

    // The player's two volume controls, 0..1: sources marked music follow the first, all
    // others the second.
    void setVolumes(float music, float effects);
    float musicVolume() const { return musicVolume_; }
    float effectsVolume() const { return effectsVolume_; }

    // The gain a source gets: volume, the player's volume for its kind, mute and distance from
    // the ears.
    float gainOf(const AudioSource& s, float* pan = nullptr) const;
    // The playback rate a source gets: its pitch, Doppler-shifted when it or the ears moved by
    // `sourceMove` / `earsMove` over `dt` seconds.
    static float pitchOf(const AudioSource& s, const Vec3& sourceToEars, const Vec3& sourceMove,
                         const Vec3& earsMove, float dt);

    void frameEnd() override;

private:
    AudioSystem();
    std::vector<AudioSource*> sources_;
    bool paused_ = false;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    bool hooked_ = false;
    bool listenerSet_ = false;
    Vec3 listenerPos_{};
    Vec3 listenerRight_{1, 0, 0};
    Vec3 lastEars_{};
    bool hasLastEars_ = false;
    bool earsAt(Vec3& ears) const;
};

}  // namespace kb
