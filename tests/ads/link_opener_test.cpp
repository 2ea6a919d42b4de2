// The link opener on a desktop session: a stand-in xdg-open on PATH records the arguments it
// was started with. It waits for a file the test makes only after Open has returned, so an
// opener that waited for its child would leave the stand-in to give up ("timeout").
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "ads/LinkOpener.h"
#include "ads/StoreLinks.h"
#include "engine/log/Log.h"
#include "tests/support/EnvVar.h"

namespace fs = std::filesystem;

namespace {

using kb::test::EnvVar;

// Matches by substring over the whole capture, which SetUp empties, so a hit comes from the
// current test and the caller needs only the telling part of the message.
bool logHas(const std::string& text) {
    for (const std::string& line : kb::log::captured())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// Polls up to 400 times at 25 ms, about ten seconds in all. If the file never appears the stream
// does not open and the result is an empty string, so the caller's comparison fails instead of the
// test hanging.
std::string readWhenThere(const fs::path& file) {
    for (int k = 0; k < 400 && !fs::exists(file); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class LinkOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder;
        // remove_all then clears what an earlier process with the same id may have left.
        dir = fs::temp_directory_path() / ("kb_link_opener_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "bin");
        kb::log::clearCapture();
    }
    void TearDown() override { fs::remove_all(dir); }

    // The script polls for the file "go", at most 200 sleeps of 0.05 s, then writes the argument
    // count followed by one argument per line. A single argument "a b" gives "1" and "a b"; had it
    // been split, the count would be 2.
    void writeStandIn() {
        fs::path script = dir / "bin" / "xdg-open";
        std::ofstream out(script);
        // Either result is written to args.tmp and then renamed to args. A rename within one
        // folder happens in one step, so a reader that sees args sees it complete.
        out << "#!/bin/sh\n"
               "n=0\n"
               "while [ ! -f '" << (dir / "go").string() << "' ]; do\n"
               "  n=$((n+1)); if [ $n -gt 200 ]; then echo timeout > '" << (dir / "args.tmp").string() << "'; "
               "mv '" << (dir / "args.tmp").string() << "' '" << (dir / "args").string() << "'; exit 1; fi\n"
               "  sleep 0.05\n"
               "done\n"
               "{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > '" << (dir / "args.tmp").string() << "'\n"
               "mv '" << (dir / "args.tmp").string() << "' '" << (dir / "args").string() << "'\n";
        // The buffered text has to reach the file before anything can run it, so the stream is
        // closed here and not left to the destructor.
        out.close();
        chmod(script.c_str(), 0755);
    }

    fs::path dir;
    EnvVar headless{"KERBSIDE_HEADLESS", nullptr};
    EnvVar display{"DISPLAY", ":99"};
};

TEST_F(LinkOpenerTest, StartsXdgOpenWithTheLinkAsOneArgumentWithoutWaiting) {
    writeStandIn();
    EnvVar path("PATH", ((dir / "bin").string() + ":/usr/bin:/bin").c_str());
    // A link from a setting is not encoded: whatever it holds must reach the opener untouched.
    std::string link = "https://example.com/dev page?a=1&b='2\";$(touch " + (dir / "x").string() + ")`";
    LinkOpener::Open(link);
    std::ofstream(dir / "go") << "go";
    // The leading 1 shows that the space, the quotes and the & did not split the link.
    EXPECT_EQ(readWhenThere(dir / "args"), "1\n" + link + "\n");
    // This file would exist if a shell had read the link and run the touch inside $( ).
    EXPECT_FALSE(fs::exists(dir / "x"));
}

TEST_F(LinkOpenerTest, WithoutXdgOpenOnlyLogs) {
    // The bin folder is empty here and is the whole PATH, so the lookup fails even on a machine
    // that has xdg-open installed.
    EnvVar path("PATH", (dir / "bin").string().c_str());
    LinkOpener::Open("https://example.com/dev");
    EXPECT_TRUE(logHas("no xdg-open on PATH: cannot open [https://example.com/dev]"));
}

TEST_F(LinkOpenerTest, HeadlessRunsLogInsteadOfStarting) {
    writeStandIn();
    EnvVar path("PATH", (dir / "bin").string().c_str());
    {
        // The flag alone must be enough: the fixture's DISPLAY is still set.
        EnvVar flag("KERBSIDE_HEADLESS", "1");
        LinkOpener::Open("https://example.com/a");
    }
    {
        // The second way to be headless: no flag, but neither display variable is set. Both are
        // cleared because the machine running the test may be a Wayland session.
        EnvVar noX("DISPLAY", nullptr);
        EnvVar noWayland("WAYLAND_DISPLAY", nullptr);
        LinkOpener::Open("https://example.com/b");
    }
    EXPECT_TRUE(logHas("headless, not started: xdg-open [https://example.com/a]"));
    EXPECT_TRUE(logHas("headless, not started: xdg-open [https://example.com/b]"));
    std::ofstream(dir / "go") << "go";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists(dir / "args"));
}

// The separator depends on the listing: without a query the id follows "?", after "?hl=en" it
// follows "&". Letters, dots, "_", "-" and "~" stay as they are; other bytes become % and two hex
// digits, one byte at a time, so the two-byte \xC3\xA9 gives %C3%A9. An empty package still yields
// "id=".
TEST(StoreLinks, ListingLinkCarriesThePackageAsTheIdValue) {
    struct Case {
        const char* listing;
        const char* package;
        const char* want;
    } cases[] = {
        {"https://s/details", "com.kerbside.citybus", "https://s/details?id=com.kerbside.citybus"},
        {"https://s/details?hl=en", "a_b-c~d", "https://s/details?hl=en&id=a_b-c~d"},
        {"https://s/d", "#frag/..?x+y", "https://s/d?id=%23frag%2F..%3Fx%2By"},
        {"https://s/d", "\xC3\xA9", "https://s/d?id=%C3%A9"},
        {"https://s/d", "", "https://s/d?id="},
    };
    for (const Case& c : cases) EXPECT_EQ(Listinglink(c.listing, c.package), c.want) << c.package;
}

}  // namespace
