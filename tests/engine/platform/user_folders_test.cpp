// Where screenshots, records and controller mappings go, from the environment alone, and the
// pictures folder as user-dirs.dirs names it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <unistd.h>

#include "engine/platform/UserFolders.h"

namespace fs = std::filesystem;
using namespace kb::platform;

namespace {

// Stands in for the process environment, so these tests neither read nor change the real one. The
// lambda holds its own copy of the map and can outlive the argument. A name not in the map reads
// as an empty string, so unset and empty look alike to the code under test.
EnvLookup envOf(std::map<std::string, std::string> vars) {
    return [vars](const char* name) {
        auto it = vars.find(name);
        return it == vars.end() ? std::string() : it->second;
    };
}

}  // namespace

TEST(UserFolders, FollowTheXdgVariablesThenHome) {
    const struct {
        std::map<std::string, std::string> env;
        fs::path screenshots, records, config;
    } cases[] = {
        {{{"HOME", "/h"}}, "/h/.local/share/kerbside/screenshots", "/h/.local/share/kerbside/records", "/h/.config/kerbside"},
        {{{"HOME", "/h"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CONFIG_HOME", "/c"}, {"XDG_PICTURES_DIR", "/p"}},
         "/p/Kerbside", "/d/kerbside/records", "/c/kerbside"},
        // Relative XDG paths are ignored, as the convention says.
        {{{"HOME", "/h"}, {"XDG_DATA_HOME", "rel"}, {"XDG_PICTURES_DIR", "pics"}},
         "/h/.local/share/kerbside/screenshots", "/h/.local/share/kerbside/records", "/h/.config/kerbside"},
        {{}, "", "", ""},
    };
    // A pictures folder moves only the screenshots: with /p they go to /p/Kerbside, while records
    // stay under the data folder. With no variables at all, every answer is an empty path.
    for (const auto& c : cases) {
        EXPECT_EQ(screenshotFolder(envOf(c.env)), c.screenshots);
        EXPECT_EQ(recordsFolder(envOf(c.env)), c.records);
        EXPECT_EQ(configFolder(envOf(c.env)), c.config);
    }
}

TEST(UserFolders, PicturesFolderFromUserDirs) {
    const struct {
        const char* text;
        fs::path want;
    } cases[] = {
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/home/ann/Bilder"},
        {"XDG_PICTURES_DIR=\"/srv/photos\"\n", "/srv/photos"},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", ""},  // the home folder itself: no pictures folder
        {"XDG_PICTURES_DIR=\"Pictures\"\n", ""},  // neither $HOME/ nor absolute
        {"XDG_PICTURES_DIR=\"$HOME/unterminated\n", ""},
        {"", ""},
    };
    // The second argument takes the place of $HOME: "$HOME/Bilder" with /home/ann gives
    // /home/ann/Bilder.
    for (const auto& c : cases) EXPECT_EQ(picturesFromUserDirs(c.text, "/home/ann"), c.want) << c.text;

    // Read from $XDG_CONFIG_HOME/user-dirs.dirs when the variable itself is not set.
    const fs::path root = fs::temp_directory_path() / ("kb_user_dirs_" + std::to_string(::getpid()));
    fs::create_directories(root / "config");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // lookup below reads it.
    std::ofstream(root / "config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n";
    EXPECT_EQ(screenshotFolder(envOf({{"HOME", root.string()}, {"XDG_CONFIG_HOME", (root / "config").string()}})),
              root / "Pictures/Kerbside");
    fs::remove_all(root);
}

TEST(UserFolders, TimeStampedFilesNeverReplaceOneAnother) {
    // Neither this folder nor its parent exists yet, so the call has to make both.
    const fs::path dir = fs::temp_directory_path() / ("kb_stamped_" + std::to_string(::getpid())) / "made";
    const fs::path a = timeStampedFile(dir, "kerbside", ".png");
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(a.parent_path(), dir);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(a.filename().string().rfind("kerbside-20", 0), 0u) << a;
    EXPECT_EQ(a.extension(), ".png");
    // The call only picks a name. Creating the file makes that name taken, so a second call, even
    // within the same second, has to pick another.
    std::ofstream(a) << "x";
    const fs::path b = timeStampedFile(dir, "kerbside", ".png");
    EXPECT_NE(a, b);
    EXPECT_FALSE(fs::exists(b));
    // Folders cannot be made under /proc, and an empty path is how that failure is reported.
    EXPECT_TRUE(timeStampedFile("/proc/no/such/place", "kerbside", ".png").empty());
    fs::remove_all(dir.parent_path());
}
