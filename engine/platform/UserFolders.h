// The folders the game writes into beside its profile, after the XDG base-directory conventions:
// screenshots in the pictures folder ($XDG_PICTURES_DIR, as the environment or
// ~/.config/user-dirs.dirs names it) under Kerbside/, else $XDG_DATA_HOME/kerbside/screenshots;
// recorded runs in $XDG_DATA_HOME/kerbside/records; extra controller mappings read from
// $XDG_CONFIG_HOME/kerbside. Unset or relative XDG variables fall back to ~/.local/share and
// ~/.config. Each is empty when not even $HOME is known.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace kb::platform {

// Looks an environment variable up; empty for an unset one. Tests hand in their own.
using EnvLookup = std::function<std::string(const char*)>;
std::string processEnv(const char* name);

std::filesystem::path dataFolder(const EnvLookup& env = processEnv);    // .../kerbside
std::filesystem::path configFolder(const EnvLookup& env = processEnv);  // .../kerbside
std::filesystem::path screenshotFolder(const EnvLookup& env = processEnv);
std::filesystem::path recordsFolder(const EnvLookup& env = processEnv);

// The pictures folder that a user-dirs.dirs text names (XDG_PICTURES_DIR="$HOME/Pictures"),
// empty when it names none or names the home folder itself (which means "no such folder").
std::filesystem::path picturesFromUserDirs(const std::string& text, const std::string& home);

// A new file in `folder` (made when missing) named by the local time: PREFIX-2027-01-04_06-30-15
// then `extension`, with -2, -3, ... when that name is taken. Empty when the folder cannot be made.
std::filesystem::path timeStampedFile(const std::filesystem::path& folder, const std::string& prefix,
                                      const std::string& extension);

}  // namespace kb::platform
