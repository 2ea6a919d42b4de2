// Real sound on SDL2_mixer: one mixer channel per playing source, clips decoded once and kept.
// A source playing at another pitch has its channel's samples replaced by its own resampled
// read of the clip (SDL2_mixer has no rate control of its own).
#pragma once

#include <array>
#include <atomic>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace kb::render {

class SdlAudioBackend : public AudioBackend {
public:
    static constexpr int kChannels = 32;

    // Opens the audio device; false when there is none (the null backend stays).
    bool open();
    void close();

    void start(AudioSource& s) override;
    void pause(AudioSource& s) override;
    void resume(AudioSource& s) override;
    void stop(AudioSource& s) override;
    void update(AudioSource& s, float gain, float pan) override;
    void setPitch(AudioSource& s, float pitch) override;
    bool playing(const AudioSource& s) override;
    void setAllPaused(bool paused) override;
    float clipLength(const std::string& clip) override;

    // A channel's own read of its clip at another rate, filled in on the mixer's thread.
    struct Voice {
        std::atomic<float> pitch{1};
        Mix_Chunk* chunk = nullptr;
        bool loop = false;
        double cursor = 0;  // frames into the clip (the mixer thread's alone)
        bool resampling = false;
    };

private:
    static void resample(int channel, void* stream, int len, void* voice);
    Mix_Chunk* chunk(const std::string& clip);
    int channelOf(const AudioSource& s) const;

    bool open_ = false;
    bool resampleOk_ = false;  // the device mixes 16-bit stereo, which the resampler reads
    int frequency_ = 44100, channelsOut_ = 2;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::array<const AudioSource*, kChannels> owner_{};
    std::array<Voice, kChannels> voices_;
};

}  // namespace kb::render
