// The run's headless switch and the PATH search behind starting other programs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/platform/Platform.h"
#include "tests/support/EnvVar.h"

namespace fs = std::filesystem;

using kb::test::EnvVar;

TEST(Platform, HeadlessIsAnyValueButEmptyOrZero) {
    struct Case {
        const char* value;
        bool headless;
    };
    // A null value is the unset variable, as the failure text says.
    for (Case c : {Case{nullptr, false}, Case{"", false}, Case{"0", false}, Case{"1", true}, Case{"yes", true}}) {
        EnvVar flag("KERBSIDE_HEADLESS", c.value);
        EXPECT_EQ(kb::platform::headlessRequested(), c.headless) << (c.value ? c.value : "(unset)");
    }
}

TEST(Platform, PathSearchTakesOnlyAbsoluteFolders) {
    const fs::path dir = fs::temp_directory_path() / ("kb_platform_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "bin");
    // The same program name goes into both folders, so a search that took the current one would
    // find a file there too.
    for (const fs::path& p : {dir / "bin" / "kb-tool", dir / "kb-tool"}) {
        std::ofstream(p) << "#!/bin/sh\n";
        // A new file has no execute bit, so it is set here.
        chmod(p.c_str(), 0755);
    }
    const fs::path cwd = fs::current_path();
    fs::current_path(dir);
    {
        // The current folder (an empty entry, ".", a relative one) never supplies a program.
        EnvVar path("PATH", ":.:bin");
        EXPECT_EQ(kb::platform::findOnPath("kb-tool"), "");
    }
    {
        EnvVar path("PATH", (".:" + (dir / "bin").string()).c_str());
        // The "." entry comes first and also holds a kb-tool, so it has to be skipped without
        // ending the search.
        EXPECT_EQ(kb::platform::findOnPath("kb-tool"), (dir / "bin" / "kb-tool").string());
    }
    // Leaves the folder before deleting it, or later tests would run in one that is gone.
    fs::current_path(cwd);
    fs::remove_all(dir);
}
