// The loaders under fuzzing read files, as the game does: each input is written to one file of
// the fuzzing process's own, in a folder named for the target and the process.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

inline std::filesystem::path fuzzInputFile(const std::string& target, const std::string& name) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kb-fuzz-" + target + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir / name;
}

// False when the file could not be written (the input is then skipped).
inline bool writeFuzzInput(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return false;
    const bool whole = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && whole;
}
