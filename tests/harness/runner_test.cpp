// The script harness run in-process: the exact messages of failing expects and bad lines,
// build-list loads, and the preference store a script run uses.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/harness/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace fs = std::filesystem;
using kb::harness::ScriptRunner;

namespace {

// Not __FILE__: a compiler cache may hand it over relative to the build folder.
const fs::path kData = fs::path(KB_TESTS_DIR) / "harness" / "data";

// Feeds script text to a ScriptRunner in this process and checks its return code and both output
// streams. Each run first loads the same probe scene, so the expected values in the tables, such
// as a count of 2, come from that scene file. Engine, input and log capture are shared by the
// process, which is why they are cleared before each test.
class HarnessRunner : public ::testing::Test {
protected:
    void SetUp() override {
        // This only silences the log's output; expect-log still finds lines in the tests below,
        // because it does not depend on this sink.
        kb::log::setSink(kb::log::Sink::None);
        kb::Engine::get().reset();
        // Input commands change process-wide state, so axis values left by an earlier test are
        // dropped here.
        kb::Input::reset();
        // Without this, expect-log could match a line captured during an earlier test.
        kb::log::clearCapture();
    }
    void TearDown() override {
        kb::Engine::get().reset();
        // Later tests in the same process get their log output on standard error again.
        kb::log::setSink(kb::log::Sink::Stderr);
    }
    // Runs the lines after loading the fixture scene (as line 1).
    int run(const std::string& lines) {
        // The tables call run() many times within one test, so both streams are emptied first and
        // the checks see the latest run alone.
        out.str("");
        err.str("");
        std::istringstream in("load-file harness_probe.json\n" + lines);
        // The last argument stands for the script's folder, where the relative name
        // harness_probe.json is looked up. "t.kbs" is only a label for messages; no such file is
        // opened.
        ScriptRunner r(out, err, "t.kbs", kData);
        return r.run(in);
    }
    std::ostringstream out, err;
};

struct BadLine {
    const char* line;
    const char* message;  // what standard error says after "t.kbs:2: "
};

TEST_F(HarnessRunner, BadLinesNameTheirLineAndStopWithTwo) {
    // Each message need only be a part of the error text. Several depend on the fixture: numbers
    // has 3 items, so index 9 is out of range, and two active objects carry the tag Probe, so
    // index 5 is refused with "there are 2". Changing the scene file means changing these texts.
    const BadLine cases[] = {
        {"frobnicate 12", "unknown command \"frobnicate\""},
        {"print #Nope.count", "bad path #Nope.count: no object \"Nope\" in the scene"},
        {"print #Probe.nofield", "object \"Probe\" has no property or component field \"nofield\""},
        {"print #Probe:HarnessProbe.nofield", "HarnessProbe has no field or property \"nofield\""},
        {"print #Probe.numbers[9]", "index 9 is out of range (the list has 3)"},
        {"print #Probe.count[0]", "[0] needs a list"},
        {"print #Probe.numbers[x]", "bad index [x]"},
        {"print #Probe:Nope", "no component class \"Nope\""},
        {"print #Root:HarnessProbe", "object \"Root\" has no HarnessProbe"},
        {"print #Probe.count.x", "not an object or component but int 2"},
        {"print #Probe.icon.x", "not an object or component but Sprite name none"},
        {"print NoClass.X", "no class \"NoClass\""},
        {"print HarnessProbe.Nope", "HarnessProbe has no static \"Nope\""},
        {"print HarnessProbe", "a class name goes on with .Static"},
        {"print HarnessProbe.Bump", "HarnessProbe has no static \"Bump\""},
        {"print @Probe[5]", "no active object tagged \"Probe\" at index 5 (there are 2)"},
        {"print @Nobody", "no active object tagged \"Nobody\""},
        {"print #.count", "an object name must follow '#'"},
        {"print #Probe..x", "a name must follow '.'"},
        {"print", "print takes one PATH"},
        {"set #Probe.count 1.5", "bad value for #Probe.count: 1.5 is not an integer"},
        {"set #Probe.count \"x\"", "is not an integer"},
        {"set #Probe.offset (1, 2)", "a vector has 3 numbers"},
        {"set #Probe.offset (1, x, 2)", "a vector holds numbers"},
        {"set #Probe.mode Flying", "Flying is not a value of enum HarnessMode"},
        {"set #Probe.target Nobody", "no object \"Nobody\" in the scene"},
        {"set #Probe.peer Root", "object \"Root\" has no HarnessProbe"},
        {"set #Probe.numbers [1, \"a\"]", "\"a\" is not an integer"},
        {"set #Probe.layer 32", "32 does not fit int"},
        {"set #Probe.active 1", "1 is not true or false"},
        {"set HarnessInput.Throttle 1", "HarnessInput.Throttle cannot be written"},
        {"set HarnessProbe.Gettotal 1", "HarnessProbe.Gettotal is an operation"},
        {"set scene \"x\"", "scene cannot be written: use load"},
        {"set #Probe.count", "set takes PATH VALUE"},
        {"expect #Probe.count", "expect takes PATH VALUE [TOL]"},
        {"expect #Probe.count 2 x", "expect takes PATH VALUE [TOL]"},
        {"expect #Probe.label \"unclosed", "unclosed quote"},
        {"expect #Probe.numbers [1, 2", "unclosed bracket"},
        {"expect-same #Probe.count", "expect-same takes PATH PATH2 [TOL]"},
        {"expect-log", "expect-log takes TEXT"},
        {"call #Probe.Add", "Add takes an argument (int)"},
        {"call #Probe.Bump 1", "Bump takes no argument"},
        {"call #Probe.Add \"x\"", "bad argument for Add: \"x\" is not an integer"},
        // Beyond what the C++ argument or field holds: refused, never wrapped or made infinite.
        {"call #Probe.Add 99999999999", "bad argument for Add: 99999999999 is not an integer of 32 bits"},
        {"set #Probe.speed 1e39", "1e39 is not a number in the float range"},
        {"set #Probe.offset (0, 1e39, 0)", "is not a vector of numbers in the float range"},
        {"set #Probe.tint (1, 1, 1e39, 1)", "is not a colour of numbers in the float range"},
        {"set #Probe.count 3000000000", "3000000000 is not an integer of 32 bits"},
        {"teleport #Probe 0 1e39 0", "1e39 is not a number in the float range"},
        {"teleport #Probe 0 0 0 -1e39", "-1e39 is not a number in the float range"},
        {"call #Probe.Nope", "no operation \"Nope\" on object \"Probe\""},
        {"call #Probe:HarnessProbe", "names no operation"},
        {"call HarnessProbe.Bump", "HarnessProbe.Bump is not static"},
        {"call Nobody.Bump", "no class \"Nobody\""},
        {"click #Probe", "object \"Probe\" has no button"},
        {"click HarnessProbe.Total", "not an object or component but int"},
        {"input throttle 2", "throttle takes a number in -1..1"},
        {"input brake -0.5", "brake takes a number in 0..1"},
        {"input steer -1.5", "steer takes a number in -1..1"},
        {"input handbrake 2", "handbrake takes 1/0 or true/false"},
        {"input wheel 1", "unknown input axis wheel"},
        {"teleport #Probe 1 2", "teleport takes TARGET X Y Z [YAW] or TARGET TARGET2"},
        {"teleport #Probe a 2 3", "a is not a number"},
        {"teleport #Probe #Nope", "no object \"Nope\" in the scene"},
        {"frames -1", "frames takes a whole number"},
        {"frames 1.5", "frames takes a whole number"},
        {"step -1", "step takes seconds"},
        {"frametime 0", "frametime takes seconds"},
        {"load-file nope.json", "load-file: no file \"nope.json\" here or beside the script"},
        {"load Nope", "load: scene \"Nope\" could not be loaded"},
        {"load 99", "load: build index 99 could not be loaded"},
        {"scene x", "scene takes nothing"},
        {"launch now", "launch takes nothing"},
        {"prefs set K 1.5", "the store holds 32-bit integers and \"strings\", not 1.5"},
        {"prefs set K 3000000000", "not 3000000000"},
        {"prefs frob K", "unknown prefs command \"frob\""},
        {"prefs get", "prefs takes set KEY VALUE, get KEY or delete KEY"},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.line);
        // The print added after the bad line would write to out if the runner went on, so the
        // empty out checked below proves that it stopped.
        EXPECT_EQ(run(std::string(c.line) + "\nprint #Probe.count\n"), kb::harness::kBadLine);
        // rfind with position 0 can match only at the very start, which makes this a prefix test.
        EXPECT_EQ(err.str().rfind("t.kbs:2: ", 0), 0u) << err.str();
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "") << "nothing after the bad line runs";
    }
}

// Unlike BadLine's message, stdoutText is the complete standard output of the run, newline
// included.
struct FailedExpect {
    const char* line;
    const char* stdoutText;
};

TEST_F(HarnessRunner, FailingExpectsPrintFoundAndWantedAndStopWithOne) {
    // Numbers are compared within a tolerance: 2 against 2.5 differs by 0.5, more than the given
    // 0.4, and 1.5 against 1.502 fails even with the default. Types count as well: true does not
    // equal 1, and a three-part vector does not equal a four-part one. The found value is printed
    // in script syntax, so quotes inside a string appear escaped.
    const FailedExpect cases[] = {
        {"expect #Probe.count 3", "expect failed: #Probe.count = 2, wanted 3\n"},
        {"expect #Probe.count 2.5 0.4", "expect failed: #Probe.count = 2, wanted 2.5\n"},
        {"expect #Probe.speed 1.502", "expect failed: #Probe.speed = 1.5, wanted 1.502\n"},
        {"expect #Probe.offset (1, 2, 3.1)", "expect failed: #Probe.offset = (1, 2, 3), wanted (1, 2, 3.1)\n"},
        {"expect #Probe.offset (1, 2, 3, 1)", "expect failed: #Probe.offset = (1, 2, 3), wanted (1, 2, 3, 1)\n"},
        {"expect #Probe.label \"hi\"", "expect failed: #Probe.label = \"say \\\"hi\\\"\", wanted \"hi\"\n"},
        {"expect #Probe.label say", "expect failed: #Probe.label = \"say \\\"hi\\\"\", wanted say\n"},
        {"expect #Probe.flag 1", "expect failed: #Probe.flag = true, wanted 1\n"},
        {"expect #Probe.target none", "expect failed: #Probe.target = Other, wanted none\n"},
        {"expect #Probe.target #Probe", "expect failed: #Probe.target = Other, wanted #Probe\n"},
        {"expect #Probe.icon Bus", "expect failed: #Probe.icon = none, wanted Bus\n"},
        {"expect #Probe.mode Parked", "expect failed: #Probe.mode = Driving, wanted Parked\n"},
        {"expect #Probe.numbers [4, 5]", "expect failed: #Probe.numbers = [4, 5, 6], wanted [4, 5]\n"},
        {"expect #Probe.items [Other, Root]", "expect failed: #Probe.items = [Other, Hidden], wanted [Other, Root]\n"},
        {"expect #Probe.rotation (0, 89, 0)", "expect failed: #Probe.rotation = (0, 90, 0), wanted (0, 89, 0)\n"},
        {"expect scene \"Elsewhere\"", "expect failed: scene = \"HarnessProbeScene\", wanted \"Elsewhere\"\n"},
        {"expect-same #Probe.target #Probe", "expect failed: #Probe.target = Other, wanted Probe\n"},
        {"expect-same #Probe.count #Other.count", "expect failed: #Probe.count = 2, wanted 0\n"},
        {"expect-same #Probe.position #Other.position 1",
         "expect failed: #Probe.position = (15, 0, 0), wanted (0, 0, 40)\n"},
        {"expect-log never written", "expect failed: log has no line containing \"never written\" since the last expect-log\n"},
    };
    for (const FailedExpect& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run(std::string(c.line) + "\nprint #Probe.count\n"), kb::harness::kExpectFailed);
        // An exact comparison, so it also shows that the print after the failed expect did not
        // run.
        EXPECT_EQ(out.str(), c.stdoutText);
        // The failure goes to both streams; only the one on standard error carries the script name
        // and line.
        EXPECT_NE(err.str().find("t.kbs:2: expect failed"), std::string::npos) << err.str();
    }
}

TEST_F(HarnessRunner, ExpectLogLooksOnlySinceTheLastOne) {
    // One rename logs one line. The first expect-log uses it up, so the second has nothing left to
    // find and the run fails.
    EXPECT_EQ(run("call #Probe.Rename \"Bus\"\nexpect-log renamed to Bus\nexpect-log renamed to Bus\n"),
              kb::harness::kExpectFailed);
    // This rename logs a new line, so a single expect-log passes. It also shows that quotes around
    // the whole text are not part of what is searched for.
    EXPECT_EQ(run("call #Probe.Rename \"Bus\"\nexpect-log \"renamed to Bus\"\n"), kb::harness::kOk) << err.str();
    // The text is taken as it stands, odd quotes and brackets included.
    EXPECT_EQ(run("call #Probe.Rename \"Bus (\\\"1\"\nexpect-log renamed to Bus (\"1\n"), kb::harness::kOk) << err.str();
}

TEST_F(HarnessRunner, CommentsAndBlankLinesAreSkipped) {
    // A '#' that opens a line starts a comment even with no blank after it, while in the middle of
    // a line "#Probe.count" is a path and "# the count" is a comment. The one line of output shows
    // that only print ran.
    EXPECT_EQ(run("#! exit 0\n# a comment\n#comment without a blank\n\n   \nprint #Probe.count   # the count\n"),
              kb::harness::kOk)
        << err.str();
    EXPECT_EQ(out.str(), "#Probe.count = 2\n");
}

TEST_F(HarnessRunner, LaunchAndLoadUseTheBuildList) {
    kb::Engine& e = kb::Engine::get();
    // The content folder belongs to the shared engine and SetUp does not set it, so this test
    // saves it and puts it back.
    fs::path saved = e.contentDir();
    e.setContentDir(kData / "content");
    // launch opens the first build-list scene, and "load 0" returns to it by index. Awake has run
    // once as soon as the scene is loaded, but Start has not: starts is 0 until "frames 1"
    // advances the engine, then 1.
    std::istringstream in(
        "launch\nscene\nexpect #FirstProbe.awakes 1\nexpect #FirstProbe.starts 0\n"
        "load HarnessSecond\nscene\nexpect #SecondProbe.label \"second\"\n"
        "load 0\nexpect scene \"HarnessFirst\"\nframes 1\nexpect #FirstProbe.starts 1\n");
    // Built by hand instead of through run(), which would load the probe scene before launch.
    ScriptRunner r(out, err, "t.kbs", kData);
    int rc = r.run(in);
    // Restored before the checks, so a failing one cannot leave the test folder set.
    e.setContentDir(saved);
    EXPECT_EQ(rc, kb::harness::kOk) << err.str();
    EXPECT_EQ(out.str(), "scene = \"HarnessFirst\"\nscene = \"HarnessSecond\"\n");
}

// Runs scripts from real files through runScriptFile, which also picks the preference store. Each
// test works in its own temporary folder, removed afterwards. The streams are not cleared between
// runs, so a test with several runs either expects the joined output or clears them itself.
class HarnessScriptFile : public ::testing::Test {
protected:
    void SetUp() override {
        kb::log::setSink(kb::log::Sink::None);
        // The process id keeps test programs running at the same time out of each other's folder.
        // Tests within one process reuse the name one after another, after TearDown has removed
        // it.
        dir = fs::temp_directory_path() / ("kb-harness-test-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        // Close the store before the folder goes, since a test may have placed the database file
        // inside it.
        kb::PlayerPrefs::close();
        kb::log::setSink(kb::log::Sink::Stderr);
        fs::remove_all(dir);
    }
    fs::path write(const std::string& name, const std::string& text) {
        fs::path p = dir / name;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file, so the script is complete on disk when the path is returned.
        std::ofstream(p) << text;
        return p;
    }
    fs::path dir;
    std::ostringstream out, err;
};

TEST_F(HarnessScriptFile, WithoutPrefsAFreshStoreIsUsedAndRemoved) {
    // The first get must print none, which shows that the run started with an empty store; the
    // second shows that the written 5 can be read back within the same run.
    fs::path script = write("a.kbs", "prefs get Totalcash\nprefs set Totalcash 5\nprefs get Totalcash\n");
    EXPECT_EQ(kb::harness::runScriptFile(script.string(), std::nullopt, out, err), kb::harness::kOk) << err.str();
    EXPECT_EQ(out.str(), "prefs Totalcash = none\nprefs Totalcash = 5\n");
    const char* used = std::getenv("KERBSIDE_PREFS");
    // An assertion that stops the test, because the next line builds a path from this pointer and
    // must not get null.
    ASSERT_NE(used, nullptr) << "the default store must point at the script's own store";
    // Checks the folder around the store, not just the database file, so leftovers beside it would
    // fail the test too.
    EXPECT_FALSE(fs::exists(fs::path(used).parent_path())) << "the temporary store outlived the run";
}

TEST_F(HarnessScriptFile, WithPrefsTwoRunsShareTheStore) {
    fs::path store = dir / "prefs.sqlite3";
    // The quotes matter: 3 is stored as an integer, while "1100" stays a string and is printed
    // with its quotes.
    fs::path first = write("first.kbs", "prefs set Levelsunlocked 3\nprefs set Upgradestatus \"1100\"\n");
    fs::path second = write("second.kbs", "prefs get Levelsunlocked\nprefs get Upgradestatus\n");
    // The second script reads what this one writes, so the test stops here if the first run fails.
    ASSERT_EQ(kb::harness::runScriptFile(first.string(), store.string(), out, err), kb::harness::kOk) << err.str();
    ASSERT_EQ(kb::harness::runScriptFile(second.string(), store.string(), out, err), kb::harness::kOk) << err.str();
    // out has gathered both runs, yet holds only the second script's lines, because prefs set
    // prints nothing.
    EXPECT_EQ(out.str(), "prefs Levelsunlocked = 3\nprefs Upgradestatus = \"1100\"\n");
}

TEST_F(HarnessScriptFile, SceneFilesAreFoundBesideTheScriptAndMissingScriptsFail) {
    // Copied into the script's own folder under a new name, so that loading it relies on the
    // lookup beside the script.
    fs::copy_file(kData / "harness_probe.json", dir / "probe.json");
    fs::path script = write("s.kbs", "load-file probe.json\nprint #Probe.count\n");
    EXPECT_EQ(kb::harness::runScriptFile(script.string(), std::nullopt, out, err), kb::harness::kOk) << err.str();
    EXPECT_EQ(out.str(), "#Probe.count = 2\n");
    // Drops anything the first run wrote, so the message checked below comes from the missing
    // script.
    err.str("");
    EXPECT_EQ(kb::harness::runScriptFile((dir / "missing.kbs").string(), std::nullopt, out, err),
              kb::harness::kBadLine);
    EXPECT_NE(err.str().find("missing.kbs: cannot be read"), std::string::npos) << err.str();
}

// Only a regular file is a script: a folder, an endless device or a pipe fails at once instead
// of running nothing and passing; a line no script could hold (binary data piped in) fails too.
TEST_F(HarnessScriptFile, WhatIsNoScriptFileFails) {
    // Opening a pipe for reading normally waits for a writer, and none comes here. The case ends
    // only because the runner looks at the kind of file before reading it.
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<std::string, const char*> cases[] = {
        {dir.string(), "cannot be read (a folder, not a file)"},
        {"/dev/zero", "cannot be read (not a regular file)"},
        {fifo.string(), "cannot be read (not a regular file)"},
    };
    for (const auto& [file, says] : cases) {
        SCOPED_TRACE(file);
        err.str("");
        EXPECT_EQ(kb::harness::runScriptFile(file, std::nullopt, out, err), kb::harness::kBadLine);
        EXPECT_NE(err.str().find(says), std::string::npos) << err.str();
    }
    // 3u << 20 is 3,145,728 zero bytes without a newline, so the reader sees a single line of 3
    // MiB, over the limit of 1 MiB.
    std::istringstream binary(std::string(3u << 20, '\0'));
    ScriptRunner r(out, err, "t.kbs", dir);
    err.str("");
    EXPECT_EQ(r.run(binary), kb::harness::kBadLine);
    EXPECT_NE(err.str().find("t.kbs:1: a line longer than 1 MiB"), std::string::npos) << err.str();
}

}  // namespace
