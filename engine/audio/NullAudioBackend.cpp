/*
 * Works out clip lengths from the audio files, so that one-shots can end on time with no sound
 * played. The WAV file is tried first, and the Ogg file only when the WAV cannot be opened: the
 * readers return -1 for that and 0 for content they cannot measure. Lengths are cached by clip
 * name, zeros included, so a file that changes later is not read again.
 */
#include "engine/audio/NullAudioBackend.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace kb {

namespace {

// The top byte is widened before its shift, because a value of 128 or more moved up 24 bits does
// not fit an int.
uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// RIFF/WAVE: bytes of the data chunk over the byte rate of the fmt chunk.
float wavLength(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return -1;
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12) || std::memcmp(head, "RIFF", 4) || std::memcmp(head + 8, "WAVE", 4))
        return 0;
    uint32_t byteRate = 0;
    // The limit on chunks ends the search in a malformed file.
    for (int guard = 0; guard < 64; ++guard) {
        unsigned char ch[8];
        if (!in.read(reinterpret_cast<char*>(ch), 8)) break;
        uint32_t size = le32(ch + 4);
        if (!std::memcmp(ch, "fmt ", 4) && size >= 16) {
            unsigned char fmt[16];
            if (!in.read(reinterpret_cast<char*>(fmt), 16)) break;
            byteRate = le32(fmt + 8);
            // Chunks are padded to an even length: a size of 17 leaves 1 byte unread plus 1 of
            // padding.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (!std::memcmp(ch, "data", 4)) {
            // 176400 bytes at 88200 a second give 2 seconds. The fmt chunk must have come first,
            // or the length is 0.
            return byteRate ? static_cast<float>(size) / static_cast<float>(byteRate) : 0;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    (void)le16;
    return 0;
}

// Ogg Vorbis: the granule position of the last page over the rate in the identification header.
float oggLength(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return -1;
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    uint32_t rate = 0;
    for (size_t i = 0; i + 16 < data.size(); ++i)
        if (data[i] == 1 && !std::memcmp(&data[i + 1], "vorbis", 6)) {
            // The rate follows the type byte, the 6 letters, a 4 byte version and the channel
            // count: 1 + 6 + 4 + 1 = 12.
            rate = le32(&data[i + 12]);
            break;
        }
    if (!rate) return 0;
    // Searching backward finds the last page first. The start leaves room for the 14 bytes that
    // reach to the end of the granule position, which at 96000 and a rate of 48000 means 2
    // seconds.
    for (size_t i = data.size() >= 14 ? data.size() - 14 : 0; i-- > 0;)
        if (!std::memcmp(&data[i], "OggS", 4)) {
            uint64_t granule = 0;
            for (int k = 7; k >= 0; --k) granule = (granule << 8) | data[i + 6 + static_cast<size_t>(k)];
            return static_cast<float>(static_cast<double>(granule) / rate);
        }
    return 0;
}

}  // namespace

float readClipLength(const std::string& clip) {
    auto dir = Engine::get().contentDir() / "audio";
    float len = wavLength(dir / (clip + ".wav"));
    if (len < 0) len = oggLength(dir / (clip + ".ogg"));
    return len > 0 ? len : 0;
}

float NullAudioBackend::clipLength(const std::string& clip) {
    auto it = lengths_.find(clip);
    if (it != lengths_.end()) return it->second;
    float len = readClipLength(clip);
    lengths_.emplace(clip, len);
    return len;
}

bool NullAudioBackend::playing(const AudioSource& s) {
    float len = clipLength(s.clip.name);
    // A length of 0 means unknown, and such a one-shot goes on until it is stopped.
    return len <= 0 || s.time() < len;
}

}  // namespace kb
