/*
 * Works out the folders for the game's own files from environment variables and picks unused file
 * names in them. An empty path means "not known" and is passed up from base through dataFolder to
 * the folders built on it. The folder functions only compute paths, though the pictures lookup may
 * read user-dirs.dirs; timeStampedFile is the one that creates a directory.
 */
#include "engine/platform/UserFolders.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

namespace kb::platform {

namespace {

// An XDG variable counts only when it is an absolute path.
std::filesystem::path absoluteOrEmpty(const std::string& v) {
    return !v.empty() && v.front() == '/' ? std::filesystem::path(v) : std::filesystem::path();
}

// An absolute value of the variable wins, else underHome is joined to HOME: /home/u and ".config"
// give /home/u/.config.
std::filesystem::path base(const EnvLookup& env, const char* variable, const char* underHome) {
    if (auto p = absoluteOrEmpty(env(variable)); !p.empty()) return p;
    const std::string home = env("HOME");
    return home.empty() ? std::filesystem::path() : std::filesystem::path(home) / underHome;
}

// The environment is asked first, then user-dirs.dirs in the config folder. An empty result sends
// screenshotFolder to the data folder instead.
std::filesystem::path pictures(const EnvLookup& env) {
    if (auto p = absoluteOrEmpty(env("XDG_PICTURES_DIR")); !p.empty()) return p;
    const std::string home = env("HOME");
    const std::filesystem::path config = base(env, "XDG_CONFIG_HOME", ".config");
    if (config.empty()) return {};
    std::ifstream f(config / "user-dirs.dirs");
    if (!f) return {};
    std::stringstream text;
    text << f.rdbuf();
    return picturesFromUserDirs(text.str(), home);
}

}  // namespace

std::string processEnv(const char* name) {
    const char* v = std::getenv(name);
    // A std::string must not be built from null. An unset variable therefore looks the same as an
    // empty one.
    return v ? v : "";
}

std::filesystem::path dataFolder(const EnvLookup& env) {
    const auto b = base(env, "XDG_DATA_HOME", ".local/share");
    // Joining onto an empty path would give the relative "kerbside", a folder under the current
    // directory, so empty is returned as it is.
    return b.empty() ? b : b / "kerbside";
}

std::filesystem::path configFolder(const EnvLookup& env) {
    const auto b = base(env, "XDG_CONFIG_HOME", ".config");
    return b.empty() ? b : b / "kerbside";
}

std::filesystem::path screenshotFolder(const EnvLookup& env) {
    if (auto p = pictures(env); !p.empty()) return p / "Kerbside";
    const auto d = dataFolder(env);
    return d.empty() ? d : d / "screenshots";
}

std::filesystem::path recordsFolder(const EnvLookup& env) {
    const auto d = dataFolder(env);
    return d.empty() ? d : d / "records";
}

std::filesystem::path picturesFromUserDirs(const std::string& text, const std::string& home) {
    std::istringstream lines(text);
    std::string line;
    std::filesystem::path found;
    while (std::getline(lines, line)) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        // Matches at position 0 only, which skips comment lines and indented ones.
        if (line.rfind(key, 0) != 0) continue;
        const size_t end = line.find('"', key.size());
        if (end == std::string::npos) continue;
        std::string value = line.substr(key.size(), end - key.size());
        // The file's format allows only "$HOME/..." or an absolute path.
        if (value.rfind("$HOME", 0) == 0) {
            if (home.empty()) continue;
            // 5 is the length of "$HOME": with home /home/u, "$HOME/Pictures" becomes
            // /home/u/Pictures.
            value = home + value.substr(5);
        }
        if (value.empty() || value.front() != '/') continue;
        const std::filesystem::path p = std::filesystem::path(value).lexically_normal();
        const std::filesystem::path h = std::filesystem::path(home + "/").lexically_normal();
        // The loop runs on, so the last usable line wins, and a later "$HOME/" clears an earlier
        // folder.
        found = !home.empty() && p == h ? std::filesystem::path() : p;
    }
    return found;
}

std::filesystem::path timeStampedFile(const std::filesystem::path& folder, const std::string& prefix,
                                      const std::string& extension) {
    std::error_code ec;
    if (folder.empty()) return {};
    std::filesystem::create_directories(folder, ec);
    // Tested in place of the result of create_directories, so a folder that was already there
    // passes and a failed creation does not.
    if (!std::filesystem::is_directory(folder, ec)) return {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    // The first name has no number, the next ones run from -2 to -999, and then the result is
    // empty. The file is not created here: a second call within the same second returns the same
    // name unless the caller has written it.
    for (int n = 1; n < 1000; ++n) {
        const std::string name = prefix + "-" + stamp + (n > 1 ? "-" + std::to_string(n) : "") + extension;
        const std::filesystem::path p = folder / name;
        if (!std::filesystem::exists(p, ec)) return p;
    }
    return {};
}

}  // namespace kb::platform
