/*
 * Reads the environment to tell what this run may show, searches PATH and starts child processes.
 * Both spawnDetached and runAndWait go through startProgram, which tests the process-wide refusal
 * flag before anything else, so a single refuseProgramStarts call stops both. The flag is never
 * cleared here. The two differ in who waits for the child: a background thread or the caller.
 */
#include "engine/platform/Platform.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace kb::platform {

bool headlessRequested() {
    const char* flag = std::getenv("KERBSIDE_HEADLESS");
    return flag && *flag && std::strcmp(flag, "0") != 0;
}

// The last argument replaces an existing value, so a "0" already in the environment does not win.
void requestHeadless() { setenv("KERBSIDE_HEADLESS", "1", 1); }

bool hasDesktop() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

namespace {
bool refused = false;
RefusedStarts refusedList;
constexpr size_t kRefusedKept = 8;
}  // namespace

void refuseProgramStarts() { refused = true; }
bool programStartsRefused() { return refused; }
const RefusedStarts& refusedStarts() { return refusedList; }
void noteRefusedStart(std::string what) {
    // The count goes on after the list is full: ten refusals leave a count of 10 and 8 texts.
    ++refusedList.count;
    if (refusedList.first.size() < kRefusedKept) refusedList.first.push_back(std::move(what));
}

std::string findOnPath(std::string_view name) {
    const char* path = std::getenv("PATH");
    if (!path) return {};
    std::string_view rest(path);
    while (true) {
        size_t colon = rest.find(':');
        // In the last entry colon is npos and substr takes all that remains, so that entry is
        // tested before the loop ends. "/usr/bin::bin:/opt" looks in /usr/bin and /opt.
        std::string_view dir = rest.substr(0, colon);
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

namespace {

// Starts `program` as `name args...`, unless this run starts none; false with the reason.
bool startProgram(const std::string& program, std::string_view name, const std::vector<std::string>& args, pid_t& pid,
                  std::string& why) {
    if (refused) {
        std::string what(name);
        for (const std::string& a : args) what += " " + a;
        noteRefusedStart(std::move(what));
        why = "this run starts no programs";
        return false;
    }
    std::vector<std::string> owned;
    owned.reserve(args.size() + 1);
    owned.emplace_back(name);
    owned.insert(owned.end(), args.begin(), args.end());
    // These pointers aim into the strings of owned, which must stay unchanged and alive until
    // posix_spawn returns. The list has to end in a null pointer.
    std::vector<char*> argv;
    argv.reserve(owned.size() + 1);
    for (std::string& a : owned) argv.push_back(a.data());
    argv.push_back(nullptr);
    // posix_spawn returns its error code directly, so strerror gets rc and not errno.
    if (const int rc = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ); rc != 0) {
        why = std::strerror(rc);
        return false;
    }
    return true;
}

}  // namespace

std::string spawnDetached(const std::string& program, std::string_view name, const std::vector<std::string>& args) {
    pid_t pid = 0;
    std::string why;
    if (!startProgram(program, name, args, pid, why)) return why;
    // Reaped off the calling thread: the caller never waits for the program.
    std::thread([pid] {
        // The thread outlives the call, hence pid by value. Without this wait an ended child would
        // stay a zombie while the game runs.
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return {};
}

int runAndWait(const std::string& program, std::string_view name, const std::vector<std::string>& args, std::string& why) {
    pid_t pid = 0;
    if (!startProgram(program, name, args, pid, why)) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Exit codes lie in 0 to 255, so -1 cannot be mistaken for one.
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    why = "it ended on a signal";
    return -1;
}

}  // namespace kb::platform
