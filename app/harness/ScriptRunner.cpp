/*
 * Runs a harness script line by line against the live engine and stops at the first line that
 * fails, handing back that line's result code. Each line is split into words and dispatched to a
 * command, which resolves its paths anew, acts, and returns kOk, kBadLine or kExpectFailed;
 * expect-log is picked out earlier because it needs the raw text. Game time moves only in the
 * frame commands, so commands between them see the same frame. runScriptFile wraps a run: it sets
 * up the preference store, resets engine, input and log capture, and tears the scene down before
 * closing the store.
 */
#include "app/harness/ScriptRunner.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/harness/PathResolver.h"
#include "app/harness/ScriptSyntax.h"
#include "app/harness/ScriptValues.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/TextFile.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"

namespace kb::harness {

namespace {

// Used when expect or expect-same is given no TOL.
constexpr double kDefaultTolerance = 1e-3;
// A script that asks for more frames than this has a typo in it, not a test.
constexpr long kMaxFrames = 10'000'000;

// Goes through formatValue, so names in messages are quoted just as print shows string values.
std::string quoteText(std::string_view s) { return formatValue(Value::ofString(std::string(s))); }

// The result is a view into the argument, so it is good only as long as the caller's text.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // A carriage return is dropped here so that scripts with CRLF line ends read the same.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// The declared type of a place, for converting what a script writes into it.
TypeDesc typeOf(const Place& p) {
    // The order matters: the declared type is the most exact, then the kind of an object property.
    // The kind of the value now held is the last resort.
    if (p.type) return *p.type;
    if (p.simple != Kind::None) return TypeDesc{p.simple};
    return TypeDesc{p.value.kind};
}

}  // namespace

// The streams are held by reference and must outlive the runner. scriptDir is the second place
// where load-file looks for a relative path.
ScriptRunner::ScriptRunner(std::ostream& out, std::ostream& err, std::string label, std::filesystem::path scriptDir)
    : out_(out), err_(err), label_(std::move(label)), scriptDir_(std::move(scriptDir)) {}

namespace {

// No script line comes near this; a longer one is binary data piped in (or /dev/zero), which
// must not be read into memory without end.
constexpr size_t kMaxLineBytes = size_t{1} << 20;

// End means that not one byte was left; a last line without a newline still counts as Line.
enum class LineRead { Line, End, TooLong };

// Reads the stream buffer directly, which lets the length be checked byte by byte. The newline is
// taken but not stored. "a\nb" gives Line, Line, End.
LineRead readLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* sb = in.rdbuf();
    bool any = false;
    for (;;) {
        int c = sb ? sb->sbumpc() : std::char_traits<char>::eof();
        if (c == std::char_traits<char>::eof()) return any ? LineRead::Line : LineRead::End;
        any = true;
        if (c == '\n') return LineRead::Line;
        // Tested before the byte is stored, so a line of exactly the limit passes and one more
        // byte fails. The rest of the line stays unread, which is fine because run gives up then.
        if (line.size() >= kMaxLineBytes) return LineRead::TooLong;
        line.push_back(static_cast<char>(c));
    }
}

}  // namespace

// Every line is counted, blank ones too, so the numbers in messages match an editor's.
int ScriptRunner::run(std::istream& in) {
    std::string line;
    int n = 0;
    for (;;) {
        LineRead r = readLine(in, line);
        if (r == LineRead::End) break;
        if (r == LineRead::TooLong) {
            // runLine is not reached for this line, so the number that bad prints has to be set
            // here.
            line_ = ++n;
            return bad("a line longer than " + std::to_string(kMaxLineBytes >> 20) + " MiB: not a script");
        }
        int rc = runLine(line, ++n);
        if (rc != kOk) return rc;
    }
    out_.flush();
    return kOk;
}

int ScriptRunner::runLine(std::string_view line, int lineNo) {
    line_ = lineNo;
    // expect-log takes the rest of the line as it stands: log text may hold an odd quote or bracket.
    std::string_view trimmed = trim(line);
    constexpr std::string_view kExpectLog = "expect-log";
    // The name must end the line or be followed by a blank. Something like expect-logs goes on to
    // dispatch and is reported as unknown.
    if (trimmed.substr(0, kExpectLog.size()) == kExpectLog &&
        (trimmed.size() == kExpectLog.size() || trimmed[kExpectLog.size()] == ' ' || trimmed[kExpectLog.size()] == '\t'))
        return cmdExpectLog(trim(trimmed.substr(kExpectLog.size())));
    Words w;
    std::string error;
    if (!splitWords(line, w, error)) return bad(error);
    // A line that yields no words does nothing and succeeds.
    if (w.empty()) return kOk;
    // Game code run by a command may throw. That becomes a bad line with its number, rather than
    // ending the process without saying where.
    try {
        return dispatch(w);
    } catch (const std::exception& e) {
        return bad(w[0] + ": " + e.what());
    }
}

// Output is flushed first so that it shows up before the error when both streams go to one
// terminal. Returning the code lets a command report and leave in one statement.
int ScriptRunner::bad(const std::string& message) {
    out_.flush();
    err_ << label_ << ":" << line_ << ": " << message << "\n";
    err_.flush();
    return kBadLine;
}

// The detail goes to the output, where a transcript of the run keeps it; the error stream gets
// only the place in the script.
int ScriptRunner::expectFailed(const std::string& message) {
    out_ << "expect failed: " << message << "\n";
    out_.flush();
    err_ << label_ << ":" << line_ << ": expect failed\n";
    err_.flush();
    return kExpectFailed;
}

// Needs at least one word, which runLine ensures. A command with several names, such as load and
// load-file, looks at w[0] again to tell them apart.
int ScriptRunner::dispatch(const Words& w) {
    const std::string& c = w[0];
    if (c == "launch") {
        if (w.size() != 1) return bad("launch takes nothing");
        if (!Engine::get().loadScene(0)) return bad("launch: build index 0 could not be loaded (see the log)");
        return kOk;
    }
    if (c == "load" || c == "load-file") return cmdLoad(w);
    if (c == "frames") return cmdFrames(w);
    if (c == "step") return cmdStep(w);
    if (c == "frametime") return cmdFrametime(w);
    if (c == "set") return cmdSet(w);
    if (c == "print") return cmdPrint(w);
    if (c == "expect") return cmdExpect(w);
    if (c == "expect-same") return cmdExpectSame(w);
    if (c == "call") return cmdCall(w);
    if (c == "click") return cmdClick(w);
    if (c == "input") return cmdInput(w);
    if (c == "key") return cmdKey(w);
    if (c == "teleport") return cmdTeleport(w);
    if (c == "prefs") return cmdPrefs(w);
    if (c == "scene") {
        if (w.size() != 1) return bad("scene takes nothing (use expect scene \"NAME\")");
        out_ << "scene = " << quoteText(Engine::get().sceneName()) << "\n";
        return kOk;
    }
    return bad("unknown command " + quoteText(c));
}

// ---------------------------------------------------------------- scenes and time

std::filesystem::path ScriptRunner::findSceneFile(const std::string& path) const {
    std::filesystem::path p(path);
    std::error_code ec;
    // An absolute path is returned even if no such file exists, and loading it then reports the
    // failure. A relative one is tried from the working directory first, then beside the script.
    // An empty result means neither had it. The error_code overloads keep a file system error from
    // throwing.
    if (p.is_absolute() || std::filesystem::exists(p, ec)) return p;
    std::filesystem::path beside = scriptDir_ / p;
    if (std::filesystem::exists(beside, ec)) return beside;
    return {};
}

int ScriptRunner::cmdLoad(const Words& w) {
    if (w.size() != 2) return bad(w[0] + " takes one " + (w[0] == "load" ? "scene name or build index" : "file"));
    Engine& e = Engine::get();
    if (w[0] == "load-file") {
        std::filesystem::path file = findSceneFile(w[1]);
        if (file.empty()) return bad("load-file: no file " + quoteText(w[1]) + " here or beside the script");
        if (!e.loadSceneFile(file)) return bad("load-file: " + file.string() + " could not be loaded (see the log)");
        return kOk;
    }
    int64_t index = 0;
    // A whole number is taken as a build index, so a scene whose name is just digits cannot be
    // loaded by name here. The bounds are tested before the cast to int.
    if (parseInt(w[1], index)) {
        if (index < 0 || index > 1'000'000 || !e.loadScene(static_cast<int>(index)))
            return bad("load: build index " + w[1] + " could not be loaded (see the log)");
        return kOk;
    }
    if (!e.loadScene(w[1])) return bad("load: scene " + quoteText(w[1]) + " could not be loaded (see the log)");
    return kOk;
}

// Frames run back to back without waiting for real time. The engine frame comes first so that it
// sees the input earlier commands left, and only then is the input frame closed.
void ScriptRunner::runFrames(long count) {
    for (long k = 0; k < count; ++k) {
        Engine::get().frame(frameTime_);
        Input::endFrame();
    }
}

int ScriptRunner::cmdFrames(const Words& w) {
    int64_t n = 0;
    if (w.size() != 2 || !parseInt(w[1], n) || n < 0 || n > kMaxFrames)
        return bad("frames takes a whole number of frames (0.." + std::to_string(kMaxFrames) + ")");
    runFrames(static_cast<long>(n));
    return kOk;
}

int ScriptRunner::cmdStep(const Words& w) {
    double s = 0;
    if (w.size() != 2 || !parseNumber(w[1], s) || s < 0) return bad("step takes seconds (a number >= 0)");
    // Rounded because the frame time is a float: 1 second at 0.02 comes out a hair off 50 and must
    // give 50 frames. A step under half a frame, such as 0.005 at 0.02, runs none.
    double frames = std::round(s / frameTime_);
    // Compared while still a double, since a huge value would not fit the cast below.
    if (frames > kMaxFrames) return bad("step " + w[1] + " is too long");
    runFrames(static_cast<long>(frames));
    return kOk;
}

int ScriptRunner::cmdFrametime(const Words& w) {
    double s = 0;
    // Written as !(s > 0) so that a NaN is refused as well. Zero has to be kept out because
    // cmdStep divides by the frame time.
    if (w.size() != 2 || !parseNumber(w[1], s) || !(s > 0) || s > 10) return bad("frametime takes seconds (0 < S <= 10)");
    // Holds for every later frames and step line until it is set again.
    frameTime_ = static_cast<float>(s);
    return kOk;
}

// ---------------------------------------------------------------- paths and values

int ScriptRunner::cmdSet(const Words& w) {
    if (w.size() != 3) return bad("set takes PATH VALUE");
    Place p;
    std::string error;
    if (!resolvePath(w[1], p, error)) return bad("bad path " + w[1] + ": " + error);
    // Checked before the value is parsed, so a read-only place is reported as such even if the
    // value is wrong too.
    if (!p.write) {
        if (!p.readOnlyWhy.empty()) return bad(p.readOnlyWhy);
        return bad(w[1] + " cannot be written");
    }
    Literal lit;
    if (!parseLiteral(w[2], lit, error)) return bad("bad value: " + error);
    Value v;
    if (!literalToValue(lit, typeOf(p), v, error)) return bad("bad value for " + w[1] + ": " + error);
    if (!p.write(v)) {
        // A static computed by a function refuses every value, its own included.
        if (!p.readOnlyWhy.empty() && !p.write(p.value)) return bad(p.readOnlyWhy);
        // Reached when the place has no read-only reason or accepts its own value back, so the new
        // value is to blame.
        return bad("bad value for " + w[1] + ": " + w[2] + " does not fit " + typeOf(p).describe());
    }
    return kOk;
}

int ScriptRunner::cmdPrint(const Words& w) {
    if (w.size() != 2) return bad("print takes one PATH");
    Place p;
    std::string error;
    if (!resolvePath(w[1], p, error)) return bad("bad path " + w[1] + ": " + error);
    out_ << w[1] << " = " << formatValue(p.read()) << "\n";
    return kOk;
}

// Index `at` is where the optional last word would stand. Without it the default holds; with more
// words than that the result is false, so callers also rely on this to refuse surplus words. For
// expect, at is 3 and the longest line has 4 words.
bool ScriptRunner::tolerance(const Words& w, size_t at, double& tol) {
    tol = kDefaultTolerance;
    if (w.size() <= at) return true;
    return w.size() == at + 1 && parseNumber(w[at], tol) && tol >= 0;
}

int ScriptRunner::cmdExpect(const Words& w) {
    double tol = 0;
    if (w.size() < 3 || !tolerance(w, 3, tol)) return bad("expect takes PATH VALUE [TOL]");
    Place p;
    std::string error;
    if (!resolvePath(w[1], p, error)) return bad("bad path " + w[1] + ": " + error);
    Literal lit;
    if (!parseLiteral(w[2], lit, error)) return bad("bad value: " + error);
    // Read once, so the message shows the very value that was compared.
    Value actual = p.read();
    if (!matchesLiteral(actual, lit, tol, p.angles))
        return expectFailed(w[1] + " = " + formatValue(actual) + ", wanted " + w[2]);
    return kOk;
}

int ScriptRunner::cmdExpectSame(const Words& w) {
    double tol = 0;
    if (w.size() < 3 || !tolerance(w, 3, tol)) return bad("expect-same takes PATH PATH2 [TOL]");
    Place a, b;
    std::string error;
    if (!resolvePath(w[1], a, error)) return bad("bad path " + w[1] + ": " + error);
    if (!resolvePath(w[2], b, error)) return bad("bad path " + w[2] + ": " + error);
    // Both paths are resolved before either is read, and no frame runs in between, so the two
    // values belong to the same moment.
    Value va = a.read(), vb = b.read();
    // Comparing around the circle makes sense only if both sides are angles; otherwise 359 and -1
    // must stay different.
    if (!sameValues(va, vb, tol, a.angles && b.angles))
        return expectFailed(w[1] + " = " + formatValue(va) + ", wanted " + formatValue(vb));
    return kOk;
}

int ScriptRunner::cmdExpectLog(std::string_view rest) {
    if (rest.empty()) return bad("expect-log takes TEXT");
    std::string text(rest);
    // One "quoted" word means its text (so leading or trailing blanks can be asked for).
    Literal lit;
    std::string error;
    // Unquoted only if the whole rest is one string literal. Text such as "a" and "b" does not
    // parse as one and is searched for as it stands, quotes included.
    if (rest.front() == '"' && parseLiteral(rest, lit, error) && lit.kind == Literal::Kind::String) text = lit.s;
    bool found = false;
    for (const std::string& line : log::captured())
        if (line.find(text) != std::string::npos) {
            found = true;
            break;
        }
    // Cleared whether or not the text was found, and only after the search is done with the lines.
    // Two expect-log lines in a row therefore cannot both match messages from the same stretch;
    // frames or another logging command must come between.
    log::clearCapture();
    if (!found) return expectFailed("log has no line containing " + quoteText(text) + " since the last expect-log");
    return kOk;
}

// ---------------------------------------------------------------- the preference store

int ScriptRunner::cmdPrefs(const Words& w) {
    if (w.size() < 3) return bad("prefs takes set KEY VALUE, get KEY or delete KEY");
    std::string key = w[2];
    // A key in quotes is stored without them, so "best lap" in quotes and a plain word both work
    // as keys.
    if (!key.empty() && key.front() == '"') {
        Literal lit;
        std::string error;
        if (!parseLiteral(key, lit, error) || lit.kind != Literal::Kind::String) return bad("bad key: " + error);
        key = lit.s;
    }
    const std::string& verb = w[1];
    if (verb == "set") {
        if (w.size() != 4) return bad("prefs set takes KEY VALUE");
        Literal lit;
        std::string error;
        if (!parseLiteral(w[3], lit, error)) return bad("bad value: " + error);
        if (lit.kind == Literal::Kind::String) {
            PlayerPrefs::setString(key, lit.s);
        } else if (lit.kind == Literal::Kind::Int && lit.i >= INT32_MIN && lit.i <= INT32_MAX) {
            PlayerPrefs::setInt(key, static_cast<int>(lit.i));
        } else {
            // Numbers with a fraction, true and false, and integers such as 3000000000 end up
            // here.
            return bad("bad value: the store holds 32-bit integers and \"strings\", not " + w[3]);
        }
        return kOk;
    }
    if (w.size() != 3) return bad("prefs " + verb + " takes KEY");
    if (verb == "get") {
        // Strings are shown in quotes and integers bare, so a stored "5" differs from 5, and a
        // stored "none" from a missing key.
        std::string shown = "none";
        for (const PlayerPrefs::Entry& e : PlayerPrefs::all())
            if (e.key == key) {
                shown = e.isInt ? std::to_string(e.intValue) : quoteText(e.stringValue);
                break;
            }
        out_ << "prefs " << w[2] << " = " << shown << "\n";
        return kOk;
    }
    if (verb == "delete") {
        // Succeeds without asking whether the key was there, so a script can use it to clean up
        // beforehand.
        PlayerPrefs::deleteKey(key);
        return kOk;
    }
    return bad("unknown prefs command " + quoteText(verb) + " (set, get, delete)");
}

// ---------------------------------------------------------------- running a script file

namespace {

// A temporary folder for a store nobody asked to keep; removed with this object.
class TempStore {
public:
    // mkdtemp fills in the X characters in place, hence the writable string. If it fails, dir()
    // stays empty and the caller has to check for that.
    TempStore() {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec) base = "/tmp";
        std::string pattern = (base / "kerbside-script-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) dir_ = made;
    }
    ~TempStore() {
        if (dir_.empty()) return;
        std::error_code ec;
        // The error_code form is used because a destructor must not throw; a folder that cannot be
        // removed is left behind.
        std::filesystem::remove_all(dir_, ec);
    }
    // A copy would remove the same folder a second time, perhaps while the first owner still uses
    // it.
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

}  // namespace

// "-" reads the script from standard input, and relative files are then looked up from the working
// directory. A script that cannot be read returns before the store or the engine has been touched.
int runScriptFile(const std::string& file, const std::optional<std::string>& prefsPath, std::ostream& out,
                  std::ostream& err) {
    std::istringstream fileIn;
    std::istream* in = &std::cin;
    std::filesystem::path dir = std::filesystem::current_path();
    std::string label = file == "-" ? "<stdin>" : file;
    if (file != "-") {
        std::string text, why;
        if (!readTextFile(file, text, why)) {
            err << file << ": cannot be read (" << why << ")\n";
            return kBadLine;
        }
        fileIn.str(std::move(text));
        in = &fileIn;
        // A bare file name has an empty parent, so the working directory set above is kept.
        std::filesystem::path parent = std::filesystem::path(file).parent_path();
        if (!parent.empty()) dir = parent;
    }

    // The store: the one asked for, else a throwaway one. Anything that opens "the default store"
    // lands on the same file, so a script never touches a player's real profile.
    std::optional<TempStore> temp;
    std::filesystem::path store;
    if (prefsPath) {
        store = *prefsPath;
    } else {
        // The folder lives until this function returns, which is after the store has been closed,
        // so it is not deleted under an open database.
        temp.emplace();
        if (temp->dir().empty()) {
            err << "script: cannot make a temporary folder for the preference store\n";
            return kBadLine;
        }
        store = temp->dir() / "prefs.sqlite3";
    }
    // Set before the store is opened, and it replaces a value already in the environment.
    setenv("KERBSIDE_PREFS", store.c_str(), 1);
    // A script run is headless: nothing it does may start a browser or another desktop program.
    platform::requestHeadless();
    // A store opened earlier in this process is let go before the script's own is opened.
    PlayerPrefs::close();
    PlayerPrefs::open(store);

    // Log lines go to standard error so that they do not mix with what print writes to standard
    // output.
    log::setSink(log::Sink::Stderr);
    Engine::get().reset();
    Input::reset();
    // Comes after the resets, so a message logged by them cannot satisfy the script's first
    // expect-log.
    log::clearCapture();

    int rc;
    {
        ScriptRunner runner(out, err, label, dir);
        rc = runner.run(*in);
    }
    out.flush();
    // Tear the scene down while the store is still open: OnDisable/OnDestroy may write to it.
    Engine::get().reset();
    // Must stay after the engine reset and before the return, where the temporary folder is
    // removed.
    PlayerPrefs::close();
    return rc;
}

}  // namespace kb::harness
