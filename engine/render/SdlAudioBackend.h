// Real sound on SDL2_mixer: one mixer channel per playing source, clips decoded once and kept.
#pragma once

#include <array>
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
    bool playing(const AudioSource& s) override;
    void setAllPaused(bool paused) override;
    float clipLength(const std::string& clip) override;

private:
    Mix_Chunk* chunk(const std::string& clip);
    int channelOf(const AudioSource& s) const;

    bool open_ = false;
    int frequency_ = 44100, channelsOut_ = 2;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::array<const AudioSource*, kChannels> owner_{};
};

}  // namespace kb::render
