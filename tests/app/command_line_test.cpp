// The command line refuses numbers a run cannot use (not finite, out of range) before anything
// starts, instead of running without end or playing an empty run that passes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// The order of the redirections matters: stderr is first joined to the pipe, then stdout alone
// goes to out, so err collects only the error text. The args reach a shell, so paths in them need
// their own quotes. Gives -1 if popen fails or the process is ended by a signal.
int exitCode(const std::string& args, std::string* err = nullptr, const char* out = "/dev/null") {
    std::string cmd = std::string("'") + KB_BINARY + "' " + args + " 2>&1 >" + out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[512];
    size_t n;
    std::string text;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    // Closed only after the end of the output: a child still writing to a closed pipe could be
    // ended by SIGPIPE and give -1.
    int status = pclose(p);
    if (err) *err = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CommandLine, NumbersOutOfRangeAreRefusedBeforeTheRun) {
    const struct {
        const char* args;
        const char* says;
    } cases[] = {
        {"play --headless --seconds nan", "--seconds: expected seconds from 0 to 86400, got nan"},
        {"play --headless --seconds inf", "got inf"},
        {"play --headless --seconds -1", "got -1"},
        {"play --headless --seconds 1e9", "got 1e9"},
        {"play --headless --after nan --screenshot x.png", "--after: expected seconds from 0 to 3600, got nan"},
        {"play --headless --level 0", "no level 0"},
        {"play --headless --level -2", "no level -2"},
        {"play --headless --level 99999999999", "--level"},
        {"play --headless --level 1 --bus 0", "no bus 0"},
        {"--content /nonexistent validate", "--content: /nonexistent is not a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        std::string err;
        EXPECT_NE(exitCode(c.args, &err), 0);
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
    // Zero seconds is the lowest value the range allows, so this run must succeed, which shows
    // that the check does not refuse too much.
    const std::string store = ::testing::TempDir() + "kb_cli_bounds.sqlite3";
    EXPECT_EQ(exitCode("play --headless --seconds 0 --prefs '" + store + "'"), 0) << "the bounds themselves are fine";
    std::remove(store.c_str());
}

// What cannot be done as asked is refused before anything is played, with exit 2 whichever
// command or option it is (the README's table).
TEST(CommandLine, RefusalsExitTwoWithTheReason) {
    const std::string dir = ::testing::TempDir() + "kb_cli_refusals_" + std::to_string(::getpid());
    std::filesystem::create_directories(dir + "/folder");
    ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0600), 0);
    // Here args owns its text, since paths are joined in at run time; a const char* into such a
    // joined temporary would dangle.
    const struct {
        std::string args;
        const char* says;
    } cases[] = {
        // A store named on the command line that cannot be used: playing on memory would lose it all.
        {"play --headless --seconds 0 --prefs '" + dir + "/folder'", "--prefs " },
        {"play --headless --seconds 0 --prefs '" + dir + "/fifo'", "cannot be used: it is not a regular file"},
        {"play --headless --level 1 --autopilot --prefs '" + dir + "/folder'", "cannot be used: it is a folder"},
        {"script - --prefs /dev/null", "cannot be used"},
        {"play --headless --json", "--json needs a level run"},
        {"play --headless --screenshot '" + dir + "/shot.png'", "--screenshot needs a window"},
        {"play --headless --no-such-option", "no-such-option"},
        {"replay", "FILE is required"},
        {"map --level 0 '" + dir + "/none.png'", "there is no level 0"},
        {"play --headless --scene NoSuchScene --prefs '" + dir + "/p.sqlite3'", "no scene \"NoSuchScene\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        std::string err;
        // The empty stdin keeps a command that reads it, such as "script -", from waiting on the
        // terminal.
        EXPECT_EQ(exitCode(c.args + " </dev/null", &err), 2);
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir + "/shot.png"));
    std::filesystem::remove_all(dir);
}

TEST(CommandLine, AHeadlessRunLeavesNoStoreLogBehind) {
    const std::string dir = ::testing::TempDir() + "kb_cli_wal_" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    const std::string store = dir + "/prefs.sqlite3";
    EXPECT_EQ(exitCode("play --headless --level 1 --autopilot --prefs '" + store + "'"), 0);
    // Without this the two absence checks below would also pass for a store never created. SQLite
    // removes its -wal and -shm files when the last connection closes properly, so leftovers would
    // mean the store was not closed.
    EXPECT_TRUE(std::filesystem::exists(store));
    EXPECT_FALSE(std::filesystem::exists(store + "-wal"));
    EXPECT_FALSE(std::filesystem::exists(store + "-shm"));
    std::filesystem::remove_all(dir);
}

TEST(CommandLine, OutputThatCannotBeWrittenFails) {
    std::string err;
    // On Linux a write to /dev/full fails for lack of space. Only stdout goes there, so the reason
    // still arrives through stderr, and the code is 1, apart from the 2 used for refusals.
    EXPECT_EQ(exitCode("validate", &err, "/dev/full"), 1);
    EXPECT_NE(err.find("the output could not be written"), std::string::npos) << err;
}

}  // namespace
