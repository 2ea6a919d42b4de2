// Writing a whole file the game makes (a run record, a map, a screenshot). A regular file is
// written beside its target as TARGET.part and renamed over it once every byte is on the disk, so
// a failed write (a full disk, a file size limit) never leaves half a file under the target's
// name, and the partial one is removed. A target that exists and is not a regular file (a device
// such as /dev/stdout) is written in place and never removed or replaced.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kb {

// False with `why` ("cannot write out.png.part: No space left on device") when any step failed.
bool writeWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string& why);

}  // namespace kb
