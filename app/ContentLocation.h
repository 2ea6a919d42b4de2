// Where the game's content folder is: named on the command line, else by $KERBSIDE_CONTENT, else
// found from the executable's own place (an installed game keeps it in ../share/kerbside beside
// bin/), else the source tree the build was configured from (a build tree runs as it is).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kb::app {

struct ContentChoice {
    std::filesystem::path folder;
    std::string from;  // "--content", "$KERBSIDE_CONTENT", "installed", "build": for messages
};

// `option` from --content, `environment` the variable's value (empty: not set), `executable` the
// running program's path, `builtIn` the build's own content folder. An option or variable is
// taken as given, so a wrong one is reported rather than passed over.
ContentChoice chooseContentFolder(const std::optional<std::string>& option, const std::string& environment,
                                  const std::filesystem::path& executable, const std::filesystem::path& builtIn);

// The running program's path (/proc/self/exe), empty when it cannot be read.
std::filesystem::path executablePath();

}  // namespace kb::app
