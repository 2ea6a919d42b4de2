// Plays nothing, deterministically: a one-shot ends when its playing time (advanced by the
// audio system on unscaled frame time) passes the clip's length read from its file; a clip of
// unknown length plays until stopped.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace kb {

class NullAudioBackend : public AudioBackend {
public:
    void start(AudioSource&) override {}
    void pause(AudioSource&) override {}
    void resume(AudioSource&) override {}
    void stop(AudioSource&) override {}
    void update(AudioSource&, float, float) override {}
    bool playing(const AudioSource& s) override;
    void setAllPaused(bool) override {}
    float clipLength(const std::string& clip) override;

private:
    std::unordered_map<std::string, float> lengths_;
};

// The length in seconds of content/audio/<clip>.wav or .ogg, 0 when unknown.
float readClipLength(const std::string& clip);

}  // namespace kb
