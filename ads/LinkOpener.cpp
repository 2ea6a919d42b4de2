#include "ads/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "engine/log/Log.h"

extern char** environ;

namespace {

bool headless() {
    const char* flag = std::getenv("KERBSIDE_HEADLESS");
    if (flag && std::strcmp(flag, "1") == 0) return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return !(x11 && *x11) && !(wayland && *wayland);
}

// The first executable `name` on PATH, or empty.
std::string findOnPath(const char* name) {
    const char* path = std::getenv("PATH");
    if (!path) return {};
    std::string_view rest(path);
    while (true) {
        size_t colon = rest.find(':');
        std::string_view dir = rest.substr(0, colon);
        // An empty entry means the current folder; a link opener is never taken from there.
        if (!dir.empty() && dir.front() == '/') {
            std::string candidate(dir);
            candidate += '/';
            candidate += name;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        if (colon == std::string_view::npos) return {};
        rest.remove_prefix(colon + 1);
    }
}

bool isWebLink(std::string_view link) {
    return link.starts_with("https://") || link.starts_with("http://");
}

}  // namespace

void LinkOpener::Open(std::string_view link) {
    if (!isWebLink(link)) {
        kb::log::warn("Link opener: refused a link that is not http(s): \"{}\"", link);
        return;
    }
    if (headless()) {
        kb::log::info("Link opener: headless, not started: xdg-open [{}]", link);
        return;
    }
    std::string opener = findOnPath("xdg-open");
    if (opener.empty()) {
        kb::log::info("Link opener: no xdg-open on PATH: cannot open [{}]", link);
        return;
    }
    std::string arg(link);
    char* argv[] = {const_cast<char*>("xdg-open"), arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawn(&pid, opener.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        kb::log::warn("Link opener: xdg-open could not be started: {}", std::strerror(rc));
        return;
    }
    kb::log::info("Link opener: xdg-open [{}]", link);
    // Reaped off the main thread: the game never waits for the browser to start.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}
