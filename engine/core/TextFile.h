// Reading a whole file the game was pointed at (a scene, a template, a script, the build list).
// Only a regular file is read: a folder, a device or a pipe is refused before a byte is taken,
// so /dev/zero cannot fill memory and a FIFO cannot hang the reader. A size cap does the same
// for a regular file that is far too large, and a failed read is a failure, not an empty text.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace kb {

// Far above any scene or script the game ships or a tester writes.
constexpr size_t kMaxTextFileBytes = size_t{64} << 20;

// The whole of `file` into `out`. False with `why` ("no such file", "not a regular file",
// "larger than 64 MiB", the system's reason for a failed read) otherwise.
bool readTextFile(const std::filesystem::path& file, std::string& out, std::string& why,
                  size_t maxBytes = kMaxTextFileBytes);

}  // namespace kb
