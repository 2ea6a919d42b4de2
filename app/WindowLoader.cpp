/*
 * Finds a shared library at run time, opens it once and passes the window options on to the
 * function it exports. Built without KB_WINDOW_MODULE, it opens nothing and answers -1.
 */
#include "app/WindowLoader.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/log/Log.h"

namespace kb::app {

namespace {

#ifdef KB_WINDOW_MODULE
// Beside the executable, else in ../lib/kerbside as installed, else where the build put it.
std::string modulePath() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path dir = self.parent_path();
        for (const std::filesystem::path& p : {dir / KB_WINDOW_MODULE_NAME,
                                               dir.parent_path() / "lib" / "kerbside" / KB_WINDOW_MODULE_NAME})
            if (std::filesystem::exists(p, ec)) return p.string();
    }
    return KB_WINDOW_MODULE;
}
#endif

}  // namespace

int runWindow(const render::GameWindowOptions& options) {
#ifdef KB_WINDOW_MODULE
    using Entry = int (*)(const render::GameWindowOptions*);
    // The initialiser of a static runs once, so a failed load is kept as null and later calls
    // return -1 without trying again.
    static Entry entry = []() -> Entry {
        const std::string path = modulePath();
        // RTLD_NOW resolves the module's functions here, so a missing one fails the load instead
        // of stopping a running window.
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            std::fprintf(stderr, "window module not loaded: %s\n", dlerror());
            return nullptr;
        }
        log::info("window: module {}", path);
        auto e = reinterpret_cast<Entry>(dlsym(module, "kbRunGameWindow"));
        if (!e) std::fprintf(stderr, "window module without its entry point\n");
        return e;
    }();
    return entry ? entry(&options) : -1;
#else
    (void)options;
    return -1;
#endif
}

}  // namespace kb::app
