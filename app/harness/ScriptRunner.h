// The script harness: runs a script one command a line against the headless engine.
// Standard output gets only what the script prints; diagnostics and the engine log go to standard error.
//
// What a script prints:
//   print PATH                 PATH = VALUE
//   call PATH.Op [ARG]         PATH.Op = VALUE   (only when the operation returns something)
//   scene                      scene = "NAME"
//   prefs get KEY              prefs KEY = 5 | prefs KEY = "text" | prefs KEY = none (no such key)
//   a failing expect           expect failed: PATH = ACTUAL, wanted VALUE             (exit 1)
//   a failing expect-same      expect failed: PATH = ACTUAL, wanted ACTUAL2 (PATH2)   (exit 1)
//   a failing expect-log       expect failed: log has no line containing "TEXT" since the last expect-log
// A bad command, path or value, and a scene that cannot be loaded, stop the script with exit 2 and
// "FILE:LINE: what is wrong" on standard error. A path through an empty reference is a bad path.
// `click` on a hidden, disabled or zero-scaled button does nothing (a note goes to standard error).
// `input camera N` presses the view switch N times. `expect-log TEXT` takes the rest of the line
// (or one "quoted" word) and clears the capture whether or not it matched.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kb::harness {

// Exit statuses of a script.
enum Status : int { kOk = 0, kExpectFailed = 1, kBadLine = 2 };

class ScriptRunner {
public:
    // `label` names the script in messages ("FILE:12: ..."); `scriptDir` is the second place
    // relative scene files are looked up (after the current directory).
    ScriptRunner(std::ostream& out, std::ostream& err, std::string label, std::filesystem::path scriptDir);

    // Runs every line until one fails; the status of the script.
    int run(std::istream& in);
    // One line (comments and blanks are fine); kOk to go on.
    int runLine(std::string_view line, int lineNo);

    float frameTime() const { return frameTime_; }

private:
    using Words = std::vector<std::string>;
    int bad(const std::string& message);
    int expectFailed(const std::string& message);
    int dispatch(const Words& w);

    int cmdLoad(const Words& w);
    int cmdFrames(const Words& w);
    int cmdStep(const Words& w);
    int cmdFrametime(const Words& w);
    int cmdSet(const Words& w);
    int cmdPrint(const Words& w);
    int cmdExpect(const Words& w);
    int cmdExpectSame(const Words& w);
    int cmdExpectLog(std::string_view rest);
    int cmdCall(const Words& w);
    int cmdClick(const Words& w);
    int cmdInput(const Words& w);
    int cmdKey(const Words& w);
    int cmdTeleport(const Words& w);
    int cmdPrefs(const Words& w);

    void runFrames(long count);
    bool tolerance(const Words& w, size_t at, double& tol);
    std::filesystem::path findSceneFile(const std::string& path) const;

    std::ostream& out_;
    std::ostream& err_;
    std::string label_;
    std::filesystem::path scriptDir_;
    int line_ = 0;
    float frameTime_ = 1.0f / 60.0f;
};

// `kerbside script FILE [--prefs PATH]`: a fresh engine, preference store (a temporary one unless
// `prefsPath` is given) and log capture, then the script from FILE ("-": standard input).
int runScriptFile(const std::string& file, const std::optional<std::string>& prefsPath, std::ostream& out,
                  std::ostream& err);

}  // namespace kb::harness
