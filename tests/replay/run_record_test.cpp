// The run record: its text form reads back exactly, malformed lines are refused by line, object
// paths tell same-named siblings apart, and a replay names where a run stopped repeating.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/RunRecord.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

using kb::app::RunRecord;

// The sum covers the bytes of the body alone, so a body must end in a newline or the "end" line
// would run on from its last line.
std::string closeWith(const std::string& body) {
    // The record's own checksum, so a test can make a well-sealed file of a bad body.
    uint64_t h = 1469598103934665603ull;
    // Each byte is mixed in by xor and then multiplication, wrapping modulo 2^64. Reading the
    // bytes as unsigned char matters: a plain char of 0x80 or above may be negative, and widening
    // it would set the upper bits of the sum.
    for (unsigned char c : body) h = (h ^ c) * 1099511628211ull;
    // The seal needs 22 bytes: 4 for "end ", 16 hex digits, the newline and the terminating null.
    char buf[32];
    std::snprintf(buf, sizeof buf, "end %016llx\n", static_cast<unsigned long long>(h));
    return body + buf;
}

// A record whose values are ones a careless text form would damage: separators inside names,
// negative numbers, floats without a short decimal form, and integers at the top of their range.
// Other tests change single fields of it.
RunRecord sample() {
    RunRecord r;
    r.build = "test";
    r.scene = "LEVEL 1";  // a space must survive
    r.level = 3;
    r.bus = 2;
    r.autopilot = true;
    // Above the largest signed 32-bit value (2147483647) but below the unsigned limit, so reading
    // the seed through an int would lose it.
    r.trafficSeed = 4000000000u;
    r.touchScreens = 0;
    // The highest count the parser takes: 3001 is among the refused lines further down.
    r.traffic = 3000;
    // One integer and one string preference. The space, percent sign, line break, slash and
    // brackets would split or garble a line if they were written raw.
    r.prefs = {{"Totalcash", true, -7, ""}, {"Name 100%", false, 0, "a b\nc/d[1]"}};
    kb::InputState s;
    s.drive = {0.1f, 0.0f, -0.0f, true};
    s.held = 0x2001;
    s.down = 1;
    s.cameraSwitches = 2;
    kb::InputState t;
    t.drive.steer = -1.0f / 3.0f;
    // Inputs are sparse: frames 0 and 5 have entries and the frames between them have none. Frame
    // numbers must not go backwards, or the parser refuses the record.
    r.inputs = {{0, s}, {5, t}};
    // Two events share frame 2, so a repeated frame number is legal here, unlike for hashes, where
    // a second entry for the same frame is refused.
    r.events = {{2, kb::app::RecordedEvent::Kind::Press, "HUD/Pausebtn", 0},
                {2, kb::app::RecordedEvent::Kind::Scroll, "Menu/Bar[2]", 0.3f}};
    // The two extremes of a 64-bit hash. Hash frames start at 1, since a hash at frame 0 is
    // refused, while a rewind at frame 0 is accepted.
    r.hashes = {{1, 0xffffffffffffffffull}, {5, 0}};
    r.rewinds = {0, 4};
    r.frames = 6;
    r.outcome = {"complete", 2, 4, 3, 47, -500};
    return r;
}

TEST(RunRecord, ReadsBackExactly) {
    const RunRecord r = sample();
    RunRecord back;
    std::string error;
    // Format and parse are checked as a pair. The assertion stops the test here on a failure,
    // since the checks below index into what was read.
    ASSERT_TRUE(kb::app::parseRunRecord(kb::app::formatRunRecord(r), back, error)) << error;
    EXPECT_EQ(back.scene, r.scene);
    EXPECT_EQ(back.trafficSeed, r.trafficSeed);
    EXPECT_EQ(back.touchScreens, 0);
    EXPECT_EQ(back.traffic, 3000);
    ASSERT_EQ(back.prefs.size(), 2u);
    EXPECT_EQ(back.prefs[1].key, "Name 100%");
    EXPECT_EQ(back.prefs[1].stringValue, "a b\nc/d[1]");
    EXPECT_EQ(back.prefs[0].intValue, -7);
    ASSERT_EQ(back.inputs.size(), 2u);
    // Exact equality on purpose: a decimal form rounded to a few digits could bring back a
    // neighbouring float, and a replay fed with it would no longer get the recorded input.
    EXPECT_EQ(back.inputs[0].state.drive.throttle, 0.1f);
    EXPECT_TRUE(std::signbit(back.inputs[0].state.drive.steer));  // -0 is not 0 to a replay
    EXPECT_EQ(back.inputs[1].state.drive.steer, -1.0f / 3.0f);
    EXPECT_EQ(back.inputs[0].state.held, 0x2001u);
    EXPECT_EQ(back.inputs[0].state.cameraSwitches, 2);
    ASSERT_EQ(back.events.size(), 2u);
    EXPECT_EQ(back.events[1].path, "Menu/Bar[2]");
    EXPECT_EQ(back.events[1].value, 0.3f);
    EXPECT_EQ(back.hashes[0].hash, 0xffffffffffffffffull);
    EXPECT_EQ(back.rewinds, r.rewinds);
    EXPECT_EQ(back.frames, 6);
    EXPECT_EQ(back.outcome, r.outcome);
}

// A run with the level's own traffic writes no traffic line, so its record (and every record
// written before the line existed) reads back as the level's own traffic.
TEST(RunRecord, TrafficCountOnlyWhenTheRunSetOne) {
    RunRecord r = sample();
    r.traffic = -1;
    const std::string text = kb::app::formatRunRecord(r);
    EXPECT_EQ(text.find("\ntraffic "), std::string::npos);
    RunRecord back;
    // Set to a value that neither the run nor the default uses, so the check for -1 fails if the
    // parser leaves the old count in place when the line is absent.
    back.traffic = 7;
    std::string error;
    ASSERT_TRUE(kb::app::parseRunRecord(text, back, error)) << error;
    EXPECT_EQ(back.traffic, -1);
    // Zero must not be treated like -1: -1 leaves the line out, while 0 has to be written.
    r.traffic = 0;
    EXPECT_NE(kb::app::formatRunRecord(r).find("\ntraffic 0\n"), std::string::npos) << "no cars at all is a count";
}

TEST(RunRecord, RefusesMalformedLinesByLine) {
    const std::string head = "kerbside-run 1\nbuild x\nscene LEVEL1_R\n";
    struct Case {
        const char* body;
        // A fragment to be found somewhere in the parser's message, not the whole message.
        const char* error;
    } cases[] = {
        {"input 5 0p+0 0p+0 0p+0 0 0 0 0\ninput 4 0p+0 0p+0 0p+0 0 0 0 0\noutcome 9 none 0 0 0 0 0\n", "line 5"},
        {"input 0 half 0p+0 0p+0 0 0 0 0\noutcome 9 none 0 0 0 0 0\n", "line 4: bad input"},
        {"hash 10 0000000000000001\noutcome 9 none 0 0 0 0 0\n", "after its last one"},
        {"hash 0 0000000000000001\noutcome 9 none 0 0 0 0 0\n", "line 4: bad hash"},
        {"hash 3 0000000000000001\nhash 3 0000000000000002\noutcome 9 none 0 0 0 0 0\n", "line 5: bad hash"},
        {"frame 0p+0\noutcome 9 none 0 0 0 0 0\n", "bad frame length"},
        {"teleport 1 2 3\noutcome 9 none 0 0 0 0 0\n", "unknown"},
        {"outcome 9 none 0 0 0 0 0\nlevel 2\n", "follow the outcome"},
        {"level 2\n", "no outcome"},
        // Figures no run produces: refused before a replay spends hours or memory on them.
        {"outcome 1000000000 none 0 0 0 0 0\n", "longer than a run can be"},
        {"input 0 0p+0 0p+0 0p+0 0 1000000 0 0\noutcome 9 none 0 0 0 0 0\n", "camera switches"},
        {"input 0 0p+0 0p+0 0p+0 0 2147483647 0 0\noutcome 9 none 0 0 0 0 0\n", "camera switches"},
        {"input 9223372036854775807 0p+0 0p+0 0p+0 0 0 0 0\ninput 0 0p+0 0p+0 0p+0 0 0 0 0\noutcome 9 none 0 0 0 0 0\n",
         "line 4: bad input line (frame)"},
        {"hash 9223372036854775807 0000000000000001\nhash 1 0000000000000001\noutcome 9 none 0 0 0 0 0\n", "line 4: bad hash"},
        {"input 0 nan 0p+0 0p+0 0 0 0 0\noutcome 9 none 0 0 0 0 0\n", "pedals and steering"},
        {"input 0 0p+0 inf 0p+0 0 0 0 0\noutcome 9 none 0 0 0 0 0\n", "pedals and steering"},
        {"input 0 0p+0 -1p+0 0p+0 0 0 0 0\noutcome 9 none 0 0 0 0 0\n", "pedals and steering"},
        {"input 0 0p+0 0p+0 1.8p+0 0 0 0 0\noutcome 9 none 0 0 0 0 0\n", "pedals and steering"},
        {"input 0 0p+0 0p+0 0p+0 0 0 80000000 0\noutcome 9 none 0 0 0 0 0\n", "keys"},
        {"scroll 1 Menu/Bar nan\noutcome 9 none 0 0 0 0 0\n", "bad scroll value"},
        {"hash 1 0000000000000001\nframe 1p-6\noutcome 9 none 0 0 0 0 0\n", "before the timeline"},
        // Rewinds: in order, within the run, before the timeline.
        {"rewind 5\nrewind 4\noutcome 9 none 0 0 0 0 0\n", "line 5: bad rewind"},
        {"rewind 10\noutcome 9 none 0 0 0 0 0\n", "after its last one"},
        {"rewind -1\noutcome 9 none 0 0 0 0 0\n", "line 4: bad rewind"},
        {"touch -1\noutcome 9 none 0 0 0 0 0\n", "line 4: bad touch"},
        {"touch 100000\noutcome 9 none 0 0 0 0 0\n", "line 4: bad touch"},
        {"hash 1 0000000000000001\nrewind 1\noutcome 9 none 0 0 0 0 0\n", "line 5: bad rewind"},
        {"traffic 3001\noutcome 9 none 0 0 0 0 0\n", "bad traffic count"},
        {"traffic -1\noutcome 9 none 0 0 0 0 0\n", "bad traffic count"},
        {"traffic many\noutcome 9 none 0 0 0 0 0\n", "bad traffic count"},
    };
    // Every body is sealed with a correct sum, so a refusal has to come from the line itself
    // rather than from the checksum. The record and the message are fresh for each case, so no
    // text left by an earlier one can match.
    for (const Case& c : cases) {
        RunRecord r;
        std::string error;
        EXPECT_FALSE(kb::app::parseRunRecord(closeWith(head + c.body), r, error)) << c.body;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.body << " -> " << error;
    }
}

TEST(RunRecord, RefusesFloodsAndKeepsMessagesShort) {
    const std::string head = "kerbside-run 1\nbuild x\nscene LEVEL1_R\n";
    std::string presses;
    for (int i = 0; i < 65; ++i) presses += "press 3 HUD/Pausebtn\n";
    RunRecord r;
    std::string error;
    EXPECT_FALSE(kb::app::parseRunRecord(closeWith(head + presses + "outcome 9 none 0 0 0 0 0\n"), r, error));
    EXPECT_NE(error.find("line 68: more than 64 presses"), std::string::npos) << error;
    // A line of a megabyte is named by its start, not echoed whole.
    EXPECT_FALSE(kb::app::parseRunRecord(closeWith(head + std::string(1 << 20, 'x') + "\noutcome 9 none 0 0 0 0 0\n"), r, error));
    EXPECT_NE(error.find("line 4: unknown"), std::string::npos);
    // The offending line has 1048576 characters, so a bound of 400 fails if the message quotes it
    // whole.
    EXPECT_LT(error.size(), 400u);
}

TEST(RunRecord, PathsTellSameNamedSiblingsApart) {
    // Starts from an empty engine: root objects left by another test could share the name "Root"
    // and shift the index in the paths.
    kb::Engine::get().reset();
    kb::GameObject* root = kb::GameObject::create("Root");
    kb::GameObject* twin = kb::GameObject::create("Root");
    kb::GameObject* a = kb::GameObject::create("Item/1");
    kb::GameObject* b = kb::GameObject::create("Item/1");
    a->transform().setParent(&twin->transform());
    b->transform().setParent(&twin->transform());
    // The second of two same-named siblings gets [1], counted from zero at each level. The slash
    // inside the name becomes %2F, so it is not taken for a step down the hierarchy.
    EXPECT_EQ(kb::app::objectPath(*b), "Root[1]/Item%2F1[1]");
    EXPECT_EQ(kb::app::findObjectByPath(kb::app::objectPath(*b)), b);
    EXPECT_EQ(kb::app::findObjectByPath(kb::app::objectPath(*a)), a);
    EXPECT_EQ(kb::app::findObjectByPath("Root"), root);
    // Two roots share the name, so the valid indices are 0 and 1. An index past them, or one that
    // is not a number, must find nothing rather than fall back to the first match.
    EXPECT_EQ(kb::app::findObjectByPath("Root[2]"), nullptr);
    EXPECT_EQ(kb::app::findObjectByPath("Root[1]/Item%2F1[x]"), nullptr);
    kb::Engine::get().reset();
}

// How a child process ended, with what it wrote to stderr. A status of -1 means there was no
// normal exit to read a code from.
struct Exited {
    int status = -1;
    std::string err;
};

// Runs the game's binary through the shell and waits for it. The arguments are pasted in as shell
// text, so callers quote their own paths; the prefix goes before the binary and can set its
// environment. Standard output is dropped. The stderr file is named by process id, so two calls at
// once in one process would share it.
Exited kerbside(const std::string& args, const std::string& prefix = "") {
    const std::string errFile = (std::filesystem::temp_directory_path() / ("kb_replay_err_" + std::to_string(::getpid()))).string();
    std::string cmd = prefix + "'" + KB_BINARY + "' " + args + " >/dev/null 2>'" + errFile + "'";
    // std::system gives a wait status, not an exit code, so it has to be unpacked before it is
    // compared with 0 or 1.
    int st = std::system(cmd.c_str());
    Exited r;
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::ifstream f(errFile);
    std::stringstream ss;
    ss << f.rdbuf();
    r.err = ss.str();
    std::filesystem::remove(errFile);
    return r;
}

// A recorded run whose record is then edited (and sealed again): the replay must say where.
TEST(Replay, NamesWhereTheRunStoppedRepeating) {
    const auto dir = std::filesystem::temp_directory_path() / ("kb_replay_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string rec = (dir / "run.kbrun").string();
    Exited rec1 = kerbside("play --headless --level 1 --autopilot --prefs '" + (dir / "p.sqlite3").string() + "' --record '" + rec + "'");
    ASSERT_EQ(rec1.status, 0) << rec1.err;
    RunRecord r;
    std::string error;
    ASSERT_TRUE(kb::app::readRunRecord(rec, r, error)) << error;
    // The edits below use hashes 4 and 5, so the run must have recorded enough of them.
    ASSERT_GT(r.hashes.size(), 10u);

    RunRecord changed = r;
    // Flips the lowest bit of the sixth hash. The fifth still agrees, so the replay should report
    // the divergence at the frame of hashes[5] and the last match at the frame of hashes[4].
    changed.hashes[5].hash ^= 1;
    ASSERT_TRUE(kb::app::writeRunRecord(changed, rec, error)) << error;
    Exited diverged = kerbside("replay --headless '" + rec + "'");
    EXPECT_EQ(diverged.status, 1);
    EXPECT_NE(diverged.err.find("diverged by frame " + std::to_string(r.hashes[5].frame)), std::string::npos) << diverged.err;
    EXPECT_NE(diverged.err.find("last matched at frame " + std::to_string(r.hashes[4].frame)), std::string::npos) << diverged.err;

    // Back to the untouched record, so the hash changed above cannot stop the replay before the
    // outcome is compared.
    changed = r;
    changed.outcome.stars += 1;
    ASSERT_TRUE(kb::app::writeRunRecord(changed, rec, error)) << error;
    Exited other = kerbside("replay --headless '" + rec + "'");
    EXPECT_EQ(other.status, 1);
    // The message is expected to carry the star count the replay reached, which is the original
    // one, not the edited count in the file.
    EXPECT_NE(other.err.find("stars is " + std::to_string(r.outcome.stars)), std::string::npos) << other.err;

    // Input the world never saw: a press of a button that is not there.
    changed = r;
    changed.events.push_back({10, kb::app::RecordedEvent::Kind::Press, "HUD/Nosuchbutton", 0});
    ASSERT_TRUE(kb::app::writeRunRecord(changed, rec, error)) << error;
    Exited missing = kerbside("replay --headless '" + rec + "'");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("HUD/Nosuchbutton"), std::string::npos) << missing.err;
    std::filesystem::remove_all(dir);
}

// A record pressing RATE US and MORE GAMES over and over: the replay presses them as the player
// did, yet starts no program, even with a desktop to show one on; it says what the run asked for.
TEST(Replay, StartsNoProgramWhateverTheRecordPresses) {
    const auto dir = std::filesystem::temp_directory_path() / ("kb_replay_links_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "bin");
    const auto started = dir / "started";
    {
        // An xdg-open that leaves a mark for every start.
        std::ofstream opener(dir / "bin" / "xdg-open");
        opener << "#!/bin/sh\necho \"$@\" >> '" << started.string() << "'\n";
    }
    // The stream is closed by the end of the block above, so the script is complete on disk before
    // it is made executable and can be run.
    std::filesystem::permissions(dir / "bin" / "xdg-open", std::filesystem::perms::owner_all);
    RunRecord r;
    r.build = "test";
    r.frames = 460;
    r.outcome.screen = "none";
    // The settings page is opened first, 60 frames ahead of the first press on its buttons.
    r.events.push_back({90, kb::app::RecordedEvent::Kind::Press, "Canvas/Mainpage/Settingsbutton", 0});
    // 150 rounds of two presses, on frames 150 to 449, make the 300 requests expected below. The
    // record's 460 frames reach past the last of them.
    for (int f = 150; f < 450; f += 2) {
        r.events.push_back({f, kb::app::RecordedEvent::Kind::Press, "Canvas/Settingspage/Panel/Ratebutton", 0});
        r.events.push_back({f + 1, kb::app::RecordedEvent::Kind::Press, "Canvas/Settingspage/Panel/Moregamesbutton", 0});
    }
    const std::string rec = (dir / "links.kbrun").string();
    std::string error;
    ASSERT_TRUE(kb::app::writeRunRecord(r, rec, error)) << error;
    // The fake opener's directory comes first in PATH, so a start of xdg-open would run it and
    // leave the mark. Removing the headless variable and setting DISPLAY makes it look as if there
    // were a desktop.
    Exited played = kerbside("replay --headless '" + rec + "'", "env -u KERBSIDE_HEADLESS DISPLAY=:99 PATH='" +
                                                                     (dir / "bin").string() + ":/usr/bin:/bin' ");
    EXPECT_FALSE(std::filesystem::exists(started)) << "the replay started xdg-open";
    EXPECT_NE(played.err.find("the run asked 300 times to start a program, which a replay never does"), std::string::npos)
        << played.err;
    EXPECT_NE(played.err.find("[xdg-open https://"), std::string::npos) << played.err;
    // Without this the test could pass for the wrong reason: presses that found no button would
    // start no program either.
    EXPECT_EQ(played.err.find("found no pressable button"), std::string::npos) << played.err;
    std::filesystem::remove_all(dir);
}

}  // namespace
