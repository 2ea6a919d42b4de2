// Where the game looks for its content: the command line, then the variable, then an installed
// layout beside the executable, then the build's own folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/ContentLocation.h"

namespace fs = std::filesystem;

TEST(ContentLocation, OptionThenVariableThenInstalledThenBuild) {
    const fs::path root = fs::temp_directory_path() / ("kb_content_location_" + std::to_string(::getpid()));
    fs::remove_all(root);
    // An installed tree (bin/ beside share/kerbside with its build list) and a bare bin/ with a
    // share/kerbside that holds no content.
    fs::create_directories(root / "usr/bin");
    fs::create_directories(root / "usr/share/kerbside");
    std::ofstream(root / "usr/share/kerbside/build.json") << "{}";
    fs::create_directories(root / "bare/bin");
    fs::create_directories(root / "bare/share/kerbside");
    const fs::path installedExe = root / "usr/bin/kerbside";
    const fs::path bareExe = root / "bare/bin/kerbside";
    const fs::path built = "/src/content";
    const struct {
        std::optional<std::string> option;
        std::string variable;
        fs::path exe;
        fs::path folder;
        const char* from;
    } cases[] = {
        {"/given", "/from-env", installedExe, "/given", "--content"},
        {std::nullopt, "/from-env", installedExe, "/from-env", "$KERBSIDE_CONTENT"},
        {std::nullopt, "", installedExe, root / "usr/share/kerbside", "installed"},
        {std::nullopt, "", bareExe, built, "build"},
        {std::nullopt, "", fs::path(), built, "build"},
    };
    for (const auto& c : cases) {
        const kb::app::ContentChoice got = kb::app::chooseContentFolder(c.option, c.variable, c.exe, built);
        EXPECT_EQ(got.folder, c.folder) << c.from;
        EXPECT_EQ(got.from, c.from);
    }
    fs::remove_all(root);
}
