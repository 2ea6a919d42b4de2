// What the game asks of the operating system beyond files: whether this run may show or start
// anything, and starting another program. POSIX underneath (posix_spawn, waitpid).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kb::platform {

// KERBSIDE_HEADLESS set to anything but "" or "0": the run opens no window and starts no
// program. The one place the variable is read.
bool headlessRequested();
// Sets it for this process and the programs it starts.
void requestHeadless();

// A desktop session to show things on: DISPLAY or WAYLAND_DISPLAY set and not empty.
bool hasDesktop();

// A run that plays something back (a replay) starts no program whatever its input asks: after
// this, spawnDetached refuses and keeps what was asked for. For this process only.
void refuseProgramStarts();
bool programStartsRefused();
// What refused starts asked for ("xdg-open https://..."), the first few of them, and how many
// there were in all.
struct RefusedStarts {
    std::vector<std::string> first;
    long count = 0;
};
const RefusedStarts& refusedStarts();
// Notes a start the caller did not make because starts are refused.
void noteRefusedStart(std::string what);

// The first executable `name` in a PATH folder, else empty. Only absolute PATH entries count:
// an empty or relative entry would mean the current folder, which nothing is started from.
std::string findOnPath(std::string_view name);

// Starts `program` (a path) with argv[0] = `name` and `args` after it, with no shell, so no
// character of an argument is interpreted. Never waits: the child is reaped in the background.
// Empty when started, else the reason it was not.
std::string spawnDetached(const std::string& program, std::string_view name, const std::vector<std::string>& args);
// The same, waiting for the program to end: its exit code, or -1 (with `why`) when it could not
// start or did not exit by itself. Refused as spawnDetached is.
int runAndWait(const std::string& program, std::string_view name, const std::vector<std::string>& args, std::string& why);

}  // namespace kb::platform
