/*
 * Picks the content folder from the first source that applies and pairs it with a label for
 * messages; only the installed folder is probed on the disk.
 */
#include "app/ContentLocation.h"

namespace kb::app {

namespace {

// An installed content folder is known by its build list, not just by existing.
bool holdsContent(const std::filesystem::path& dir) {
    // The error code keeps a failed lookup from throwing, so an unreadable folder counts as not
    // installed.
    std::error_code ec;
    return std::filesystem::is_regular_file(dir / "build.json", ec);
}

}  // namespace

ContentChoice chooseContentFolder(const std::optional<std::string>& option, const std::string& environment,
                                  const std::filesystem::path& executable, const std::filesystem::path& builtIn) {
    if (option) return {*option, "--content"};
    if (!environment.empty()) return {environment, "$KERBSIDE_CONTENT"};
    if (!executable.empty()) {
        // /usr/bin/kerbside gives /usr, hence /usr/share/kerbside.
        const std::filesystem::path installed = executable.parent_path().parent_path() / "share" / "kerbside";
        if (holdsContent(installed)) return {installed.lexically_normal(), "installed"};
    }
    return {builtIn, "build"};
}

std::filesystem::path executablePath() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self;
}

}  // namespace kb::app
