// kerbside play with a display: the window lives in a module loaded only now, so a headless run
// never maps the window, GL and audio libraries (or pays for loading them).
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Commands.h"
#include "engine/platform/Platform.h"

namespace kb::app {

namespace {

// Beside the executable, else where the build put it.
std::string modulePath() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path beside = self.parent_path() / KB_WINDOW_MODULE_NAME;
        if (std::filesystem::exists(beside, ec)) return beside.string();
    }
    return KB_WINDOW_MODULE;
}

}  // namespace

int runPlayWindow(const PlayOptions& o) {
    // Tests ask for no window; the run summary and forced fails belong to the headless run.
    if (platform::headlessRequested()) return -1;
    if (o.json || !o.fail.empty()) return -1;
#ifdef KB_WINDOW_MODULE
    // Kept loaded to the end: the window's audio backend and textures live in it.
    void* module = dlopen(modulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "window module not loaded: %s\n", dlerror());
        return -1;
    }
    using Entry = int (*)(const PlayOptions*);
    auto entry = reinterpret_cast<Entry>(dlsym(module, "kbPlayWindow"));
    if (!entry) {
        std::fprintf(stderr, "window module without its entry point\n");
        return -1;
    }
    return entry(&o);
#else
    return -1;
#endif
}

}  // namespace kb::app
