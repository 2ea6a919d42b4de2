/*
 * Plays audio sources on SDL2_mixer channels. A source and its channel are tied from both sides,
 * by the source's backendVoice and by owner_, and channelOf accepts the pair only when the two
 * agree. start fetches the decoded clip, claims a channel, fills that channel's Voice and then
 * sets gain, pan and pause state. The mixer calls resample for a channel's buffers; setPitch
 * reaches it through the Voice's atomic pitch. open has to succeed before sounds can play, and
 * close ends the use of the chunks it frees.
 */
#include "engine/render/SdlAudioBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cmath>
#include <cstdint>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace kb::render {

bool SdlAudioBackend::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log::info("audio: no sound device ({}); playing silently", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Uint16 format = 0;
    Mix_QuerySpec(&frequency_, &format, &channelsOut_);
    // The resampler reads and writes pairs of 16-bit samples, so it is used only if the device
    // really opened in that form; otherwise clips keep their own rate.
    resampleOk_ = format == AUDIO_S16SYS && channelsOut_ == 2;
    Mix_AllocateChannels(kChannels);
    open_ = true;
    return true;
}

void SdlAudioBackend::close() {
    if (!open_) return;
    // Channels stop before the chunks are freed, because both the mixer and resample read the
    // chunks' samples.
    Mix_HaltChannel(-1);
    for (auto& [_, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    chunks_.clear();
    owner_.fill(nullptr);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

Mix_Chunk* SdlAudioBackend::chunk(const std::string& clip) {
    auto it = chunks_.find(clip);
    if (it != chunks_.end()) return it->second;
    auto dir = Engine::get().contentDir() / "audio";
    Mix_Chunk* c = nullptr;
    for (const char* ext : {".ogg", ".wav"}) {
        auto file = dir / (clip + ext);
        if (std::filesystem::exists(file) && (c = Mix_LoadWAV(file.string().c_str()))) break;
    }
    if (!c) log::warn("content fault: audio clip \"{}\" cannot be read from {}", clip, dir.string());
    // A failed load is stored as null too, so the warning appears once and the disk is not tried
    // again.
    chunks_.emplace(clip, c);
    return c;
}

int SdlAudioBackend::channelOf(const AudioSource& s) const {
    int ch = s.backendVoice;
    // A source can hold the number of a channel that has since gone to another source; the owner
    // check turns that into -1, so it cannot stop or change the other's sound.
    return ch >= 0 && ch < kChannels && owner_[static_cast<size_t>(ch)] == &s ? ch : -1;
}

void SdlAudioBackend::start(AudioSource& s) {
    stop(s);
    Mix_Chunk* c = chunk(s.clip.name);
    if (!c) return;
    // Channel -1 asks for a free one, and -1 comes back when all are busy. A loop count of -1
    // repeats without end, 0 plays once.
    int ch = Mix_PlayChannel(-1, c, s.loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) {
        s.backendVoice = -1;
        return;
    }
    owner_[static_cast<size_t>(ch)] = &s;
    s.backendVoice = ch;
    Voice& v = voices_[static_cast<size_t>(ch)];
    Mix_UnregisterEffect(ch, &SdlAudioBackend::resample);
    SDL_LockAudio();
    v.chunk = c;
    v.loop = s.loop;
    v.cursor = 0;
    v.resampling = false;
    SDL_UnlockAudio();
    // Zero or less becomes 1, since resample needs the cursor to move forward.
    v.pitch.store(s.appliedPitch > 0 ? s.appliedPitch : 1);
    // Registered first, so panning (an effect too) applies to the resampled samples.
    if (resampleOk_) Mix_RegisterEffect(ch, &SdlAudioBackend::resample, nullptr, &v);
    float pan = 0;
    update(s, AudioSystem::get().gainOf(s, &pan), pan);
    // A source started during a global pause is held at once; setAllPaused(false) releases it.
    if (AudioSystem::get().paused()) Mix_Pause(ch);
}

void SdlAudioBackend::pause(AudioSource& s) {
    if (int ch = channelOf(s); ch >= 0) Mix_Pause(ch);
}

void SdlAudioBackend::resume(AudioSource& s) {
    if (int ch = channelOf(s); ch >= 0 && !AudioSystem::get().paused()) Mix_Resume(ch);
}

void SdlAudioBackend::stop(AudioSource& s) {
    if (int ch = channelOf(s); ch >= 0) {
        Mix_HaltChannel(ch);
        owner_[static_cast<size_t>(ch)] = nullptr;
    }
    s.backendVoice = -1;
}

void SdlAudioBackend::update(AudioSource& s, float gain, float pan) {
    int ch = channelOf(s);
    if (ch < 0) return;
    Mix_Volume(ch, static_cast<int>(std::lround(clamp01(gain) * MIX_MAX_VOLUME)));
    // Pan lowers the far side and leaves the near one full: 0.5 gives left 127 and right 255, -1
    // silences the right.
    float l = pan > 0 ? 1 - pan : 1, r = pan < 0 ? 1 + pan : 1;
    Mix_SetPanning(ch, static_cast<Uint8>(l * 255), static_cast<Uint8>(r * 255));
}

void SdlAudioBackend::setPitch(AudioSource& s, float pitch) {
    if (int ch = channelOf(s); ch >= 0) voices_[static_cast<size_t>(ch)].pitch.store(clamp(pitch, 0.25f, 4.0f));
}

void SdlAudioBackend::resample(int, void* stream, int len, void* voice) {
    auto& v = *static_cast<Voice*>(voice);
    float pitch = v.pitch.load();
    // At the clip's own rate the mixer's samples are right; keep them (and its position) until
    // the pitch first moves away from 1, then read the clip ourselves from where the mixer was.
    if (!v.resampling) {
        if (std::fabs(pitch - 1) < 0.01f || !v.chunk) {
            // Four bytes make one stereo frame, so a 4096-byte buffer moves the cursor 1024
            // frames.
            v.cursor += len / 4;
            return;
        }
        v.resampling = true;
        // A looping clip has counted past its end by now: 150000 frames into a 44100-frame clip
        // folds back to 17700.
        v.cursor = std::fmod(v.cursor, static_cast<double>(v.chunk->alen / 4));
    }
    const auto* src = reinterpret_cast<const int16_t*>(v.chunk->abuf);
    const double frames = static_cast<double>(v.chunk->alen / 4);
    auto* out = static_cast<int16_t*>(stream);
    int n = len / 4;  // 16-bit stereo frames
    for (int i = 0; i < n; ++i) {
        // Interpolation reads frame k + 1 as well, so the last frame cannot be a starting point. A
        // finished one-shot fills the rest with silence.
        if (v.cursor >= frames - 1) {
            if (!v.loop || frames < 2) {
                out[2 * i] = out[2 * i + 1] = 0;
                continue;
            }
            v.cursor = std::fmod(v.cursor, frames - 1);
        }
        auto k = static_cast<size_t>(v.cursor);
        auto f = static_cast<float>(v.cursor - static_cast<double>(k));
        for (int c = 0; c < 2; ++c) {
            // A cursor of 10.25 mixes three quarters of frame 10 with one quarter of frame 11.
            float a = src[2 * k + static_cast<size_t>(c)], b = src[2 * (k + 1) + static_cast<size_t>(c)];
            out[2 * i + c] = static_cast<int16_t>(a + (b - a) * f);
        }
        v.cursor += pitch;
    }
}

bool SdlAudioBackend::playing(const AudioSource& s) {
    int ch = channelOf(s);
    // No channel (clip unreadable, or every channel busy): the one-shot is over.
    return ch >= 0 && Mix_Playing(ch) != 0;
}

void SdlAudioBackend::setAllPaused(bool paused) {
    if (!open_) return;
    if (paused) {
        Mix_Pause(-1);
        return;
    }
    // Resume all, then hold again the sources paused on their own.
    Mix_Resume(-1);
    for (int ch = 0; ch < kChannels; ++ch)
        if (const AudioSource* s = owner_[static_cast<size_t>(ch)]; s && s->isPaused()) Mix_Pause(ch);
}

float SdlAudioBackend::clipLength(const std::string& clip) {
    Mix_Chunk* c = chunk(clip);
    if (!c || frequency_ <= 0) return 0;
    // Bytes over bytes per second, at two bytes a sample: 352800 bytes at 44100 Hz stereo last 2
    // seconds.
    return static_cast<float>(c->alen) / static_cast<float>(frequency_ * channelsOut_ * 2);
}

}  // namespace kb::render
