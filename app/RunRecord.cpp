/*
 * Turns a run record into text and back, and computes the world hashes and object paths it holds.
 * formatRunRecord writes a header, the profile, one merged timeline and an outcome, then a
 * checksum line; parseRunRecord checks the version, the checksum and each line in that order and
 * stops at the first thing it refuses. Both rest on the same small helpers for words,
 * percent-encoding and hex floats, so a format change on one side needs its match on the other.
 * objectPath and findObjectByPath are a pair too: they must count same-named siblings alike, or a
 * recorded press reaches another object.
 */
#include "app/RunRecord.h"

#include "app/Version.h"

#include <LinearMath/btScalar.h>
#include <gnu/libc-version.h>

#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/FileWrite.h"
#include "engine/core/TextFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "level/Ghostbus.h"
#include "level/UIcontrol.h"
#include "traffic/TrafficRandom.h"

namespace kb::app {
namespace {

constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

// A running hash: values are folded in one after another, so the order of calls is part of the
// result. Values go in as their bytes in memory, which also ties the result to the machine's byte
// order.
struct Fnv {
    uint64_t h = kFnvOffset;
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= kFnvPrime;
        }
    }
    // Floats go in by their bits: the hash is meant to tell apart what == would not (-0, NaN).
    void f(float v) { bytes(&v, sizeof v); }
    void d(double v) { bytes(&v, sizeof v); }
    // Ints are widened to eight bytes on the way in, so a counter hashes the same whichever
    // integer type holds it.
    void i(int64_t v) { bytes(&v, sizeof v); }
    void v3(const Vec3& v) { f(v.x), f(v.y), f(v.z); }
    // The length goes in before the text, so neighbouring strings cannot run together: "ab" then
    // "c" hashes differently from "a" then "bc".
    void s(std::string_view t) {
        i(static_cast<int64_t>(t.size()));
        bytes(t.data(), t.size());
    }
};

// The record writes every drive input field by name: a field added to DriveInput stops this
// compiling until the record format (and its version) takes it too.
[[maybe_unused]] void everyDriveInputFieldIsRecorded() {
    // A structured binding must name exactly as many variables as the struct has fields, which is
    // what makes a fifth field a compile error here.
    auto [throttle, brake, steer, handbrake] = DriveInput{};
    (void)throttle, (void)brake, (void)steer, (void)handbrake;
}

// The one-shot form, without a length in front: the writer and the parser both use it for the
// closing checksum, so they must pass the same bytes.
uint64_t fnv(std::string_view t) {
    Fnv h;
    h.bytes(t.data(), t.size());
    return h.h;
}

// Hex digits hold a float exactly, so the parsed value is the recorded one bit for bit, where a
// rounded decimal could drift the replay. There is no "0x" in front: 0.5 is written "1p-1", the
// form hexFloatWord reads back.
std::string hexFloat(float v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::hex);
    return std::string(buf, r.ptr);
}

// Zero-padded to 16 digits, a width the parser insists on, so a shortened hash is refused. The
// buffer is those 16 and the terminating zero.
std::string hex64(uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// Percent-encodes what would split a word or a line, and the escape itself.
std::string encode(std::string_view t) {
    std::string out;
    for (unsigned char c : t) {
        // Encoding "/", "[" and "]" as well keeps a name from being taken for a path separator or
        // an index: "Stop [A]" becomes "Stop%20%5BA%5D". Bytes from 0x80 up pass through, so UTF-8
        // names stay readable.
        if (c <= ' ' || c == '%' || c == '/' || c == '[' || c == ']' || c == 0x7f) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The reverse of encode. On false, `out` may already hold the part decoded before the bad escape.
bool decode(std::string_view t, std::string& out) {
    out.clear();
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] != '%') {
            out += t[i];
            continue;
        }
        // An escape needs two characters after the "%": "%2" has size 2, so 0 + 2 >= 2 refuses it,
        // while "%20" passes.
        if (i + 2 >= t.size()) return false;
        unsigned v = 0;
        auto r = std::from_chars(t.data() + i + 1, t.data() + i + 3, v, 16);
        // The end pointer is checked too, since "%2g" would otherwise parse as 2 and swallow the
        // "g".
        if (r.ec != std::errc{} || r.ptr != t.data() + i + 3) return false;
        out += static_cast<char>(v);
        i += 2;
    }
    return true;
}

// The words are views into `line` and live only as long as its text. Nothing is collapsed: two
// spaces in a row, or one at the end, give an empty word. That is how an empty profile string
// survives, as "pref s key " still splits into four words.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> w;
    size_t i = 0;
    // `<=` lets the loop run once for an empty line, so the result has at least one word and
    // callers may read w[0] without a check.
    while (i <= line.size()) {
        size_t j = line.find(' ', i);
        if (j == std::string_view::npos) j = line.size();
        w.push_back(line.substr(i, j - i));
        i = j + 1;
    }
    return w;
}

// The whole word must be the number: "12x" fails on the end pointer, and a value too large for T
// fails on the error code. from_chars takes no leading space or plus sign, and no minus for an
// unsigned T.
template <class T>
bool number(std::string_view w, T& out, int base = 10) {
    if (w.empty()) return false;
    auto r = std::from_chars(w.data(), w.data() + w.size(), out, base);
    return r.ec == std::errc{} && r.ptr == w.data() + w.size();
}

// This still accepts "inf" and "nan", so callers must check the range themselves.
bool hexFloatWord(std::string_view w, float& out) {
    if (w.empty()) return false;
    auto r = std::from_chars(w.data(), w.data() + w.size(), out, std::chars_format::hex);
    return r.ec == std::errc{} && r.ptr == w.data() + w.size();
}

// A pedal or the wheel as the input layer can hold it: finite and within its range (a NaN
// fails every comparison, so it fails this one).
bool axisWord(std::string_view w, float& out, float lo, float hi) { return hexFloatWord(w, out) && out >= lo && out <= hi; }

// The index among same-named siblings that a path's "[k]" gives.
int sameNameIndex(const GameObject& g) {
    int k = 0;
    const Transform* parent = g.transform().parent();
    if (parent) {
        // Siblings before this one are counted, so for children Seat, Door, Seat the second Seat
        // gets 1. findObjectByPath walks the same list in the same order.
        for (const Transform* c : parent->children()) {
            if (c == &g.transform()) break;
            if (c->gameObject()->name == g.name) ++k;
        }
        return k;
    }
    // Roots have no parent to list them, so the engine's object list stands in. Null slots,
    // objects about to be destroyed and non-roots are skipped here exactly as in findObjectByPath.
    for (GameObject* o : Engine::get().objects()) {
        if (o == &g) break;
        if (o && !o->pendingDestroy() && !o->transform().parent() && o->name == g.name) ++k;
    }
    return k;
}

// The first of its name carries no index, so the usual path stays short: "Seat", then "Seat[1]".
// The name's own brackets are encoded, so a literal "[" can only start an index.
std::string segment(const GameObject& g) {
    std::string s = encode(g.name);
    if (int k = sameNameIndex(g); k > 0) s += "[" + std::to_string(k) + "]";
    return s;
}

// The executable's bytes, eight at a time: the same file is the same build, whatever the commit
// the tree was configured at says.
std::string executableHash() {
    std::ifstream f("/proc/self/exe", std::ios::binary);
    if (!f) return "unknown";
    uint64_t h = kFnvOffset;
    std::vector<char> buf(1 << 20);
    // The last read comes up short and sets the stream's fail state, which ends the loop, but
    // gcount still gives the bytes it got and they are hashed first.
    while (f) {
        f.read(buf.data(), static_cast<std::streamsize>(buf.size()));
        const size_t n = static_cast<size_t>(f.gcount());
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t w;
            // memcpy reads the eight bytes without assuming anything about alignment.
            std::memcpy(&w, buf.data() + i, 8);
            h = (h ^ w) * kFnvPrime;
        }
        // What is left when a block is not a multiple of eight goes in byte by byte.
        for (; i < n; ++i) h = (h ^ static_cast<unsigned char>(buf[i])) * kFnvPrime;
    }
    return hex64(h);
}

}  // namespace

// The + 1 makes up for the cast cutting the fraction off: 1/60 as a float is slightly above a
// sixtieth, so 14400 seconds give about 863999.95, cut to 863999, plus 1 is 864000. A zero,
// negative or NaN length gives 0.
int64_t maxRecordedFrames(float frameSeconds) {
    return frameSeconds > 0 ? static_cast<int64_t>(kMaxRecordedSeconds / static_cast<double>(frameSeconds)) + 1 : 0;
}

std::string clipForMessage(std::string_view text, size_t max) {
    if (text.size() <= max) return std::string(text);
    // The mark comes on top of `max`: a 200-byte line clipped at 60 shows 60 bytes and then "...
    // (200 bytes)".
    return std::string(text.substr(0, max)) + "... (" + std::to_string(text.size()) + " bytes)";
}

// The id is put together on the first call and kept, so the executable is read and hashed once per
// process.
std::string buildId() {
#ifdef NDEBUG
    const char* type = "release";
#else
    const char* type = "debug";
#endif
    // The shared libraries' own versions are asked at run time: the same executable on another
    // machine may load a different physics or maths library, and either can change the results.
    static const std::string id = std::string(versionString()) + " exe-" + executableHash() + " gcc-" +
                                  __VERSION__ + " " + type + " bullet-" + std::to_string(btGetVersion()) + " glibc-" +
                                  gnu_get_libc_version();
    return id;
}

std::string formatRunRecord(const RunRecord& r) {
    std::ostringstream o;
    o << "kerbside-run " << kRunRecordVersion << "\n";
    // An empty word would be hard to see in the file, so "-" stands for an empty build or scene;
    // the parser leaves the field empty when it meets it.
    o << "build " << (r.build.empty() ? "-" : encode(r.build)) << "\n";
    o << "scene " << (r.scene.empty() ? "-" : encode(r.scene)) << "\n";
    o << "level " << r.level << "\n";
    o << "bus " << r.bus << "\n";
    o << "autopilot " << (r.autopilot ? 1 : 0) << "\n";
    o << "seed traffic " << r.trafficSeed << "\n";
    o << "frame " << hexFloat(r.frameSeconds) << "\n";
    for (const auto& p : r.prefs) {
        if (p.isInt) o << "pref i " << encode(p.key) << " " << p.intValue << "\n";
        else o << "pref s " << encode(p.key) << " " << encode(p.stringValue) << "\n";
    }
    // Inputs, events and hashes are merged in frame order, so the file reads as a timeline.
    size_t ii = 0, ei = 0, hi = 0;
    auto next = [&](int64_t a, int64_t b, int64_t c) { return std::min(a, std::min(b, c)); };
    // A list that has run out reports this as its next frame, so it loses each comparison with a
    // list that still has entries. The merge relies on each list being in frame order already.
    const int64_t none = INT64_MAX;
    while (ii < r.inputs.size() || ei < r.events.size() || hi < r.hashes.size()) {
        int64_t fi = ii < r.inputs.size() ? r.inputs[ii].frame : none;
        int64_t fe = ei < r.events.size() ? r.events[ei].frame : none;
        int64_t fh = hi < r.hashes.size() ? r.hashes[hi].frame : none;
        int64_t f = next(fi, fe, fh);
        // Within a frame: the events the window made, then the input state, then the hash
        // taken after the frame.
        if (fe == f) {
            // One entry is written per pass, so several events of one frame all go out before its
            // input: a press, an input and a hash at frame 12 come out in that order.
            const RecordedEvent& e = r.events[ei++];
            // The path goes in as it is: objectPath has encoded it, and a second pass would turn
            // its "/" into "%2F".
            if (e.kind == RecordedEvent::Kind::Press) o << "press " << e.frame << " " << e.path << "\n";
            else o << "scroll " << e.frame << " " << e.path << " " << hexFloat(e.value) << "\n";
        } else if (fi == f) {
            const RecordedInput& in = r.inputs[ii++];
            const InputState& s = in.state;
            char masks[64];
            std::snprintf(masks, sizeof masks, "%d %x %x", s.cameraSwitches, s.held, s.down);
            o << "input " << in.frame << " " << hexFloat(s.drive.throttle) << " " << hexFloat(s.drive.brake) << " "
              << hexFloat(s.drive.steer) << " " << (s.drive.handbrake ? 1 : 0) << " " << masks << "\n";
        } else {
            const RecordedHash& h = r.hashes[hi++];
            o << "hash " << h.frame << " " << hex64(h.hash) << "\n";
        }
    }
    const RunOutcome& oc = r.outcome;
    o << "outcome " << r.frames << " " << encode(oc.screen) << " " << oc.stops << " " << oc.passengers << " "
      << oc.stars << " " << oc.timeTaken << " " << oc.cash << "\n";
    // The checksum covers the text up to and including the newline before "end", the same span the
    // parser cuts out as `body`.
    std::string body = o.str();
    return body + "end " + hex64(fnv(body)) + "\n";
}

// `out` is reset first and filled as lines are read, so after a false return it may hold part of a
// record and must not be used.
bool parseRunRecord(std::string_view text, RunRecord& out, std::string& error) {
    out = RunRecord{};
    size_t firstEnd = text.find('\n');
    std::string_view first = text.substr(0, firstEnd == std::string_view::npos ? text.size() : firstEnd);
    auto head = words(first);
    if (head.size() != 2 || head[0] != "kerbside-run") {
        error = "not a kerbside run record (the first line is not \"kerbside-run VERSION\")";
        return false;
    }
    int version = 0;
    if (!number(head[1], version)) {
        error = "not a kerbside run record (the format version is not a number)";
        return false;
    }
    // The version is judged before the checksum, so a record of another format is reported as such
    // and not as damaged.
    if (version != kRunRecordVersion) {
        error = "the record is format version " + std::to_string(version) + "; this build reads version " +
                std::to_string(kRunRecordVersion) + (version < kRunRecordVersion ? " only (the record comes from an older build: record the run again)"
                                                                                 : " only (the record comes from a newer build)");
        return false;
    }
    // The closing checksum line proves the file whole and unchanged before any of it is believed.
    size_t endAt = text.rfind("\nend ");
    if (endAt == std::string_view::npos || text.empty() || text.back() != '\n') {
        error = "the record is truncated: its closing \"end\" line is missing";
        return false;
    }
    std::string_view body = text.substr(0, endAt + 1);
    // The - 2 drops the newline before "end" and the one closing the text. Anything added after
    // the end line lands in this view and breaks the two-word or 16-digit test below.
    std::string_view endLine = text.substr(endAt + 1, text.size() - endAt - 2);
    auto ew = words(endLine);
    uint64_t sum = 0;
    if (ew.size() != 2 || !number(ew[1], sum, 16) || ew[1].size() != 16) {
        error = "the record is truncated or damaged: its closing \"end\" line is malformed";
        return false;
    }
    if (sum != fnv(body)) {
        error = "the record is damaged: its checksum does not match its contents";
        return false;
    }

    bool haveOutcome = false;
    int lineNo = 0;
    size_t pos = 0;
    auto fail = [&](const std::string& why) {
        error = "record line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    // Events may share a frame (a few at most); input changes and hashes come one a frame at
    // most, hashes after at least one frame has run. Every frame number is within what a run
    // can last, so none of the sums below can overflow. The frame length comes before the
    // timeline, so the budget is the record's own.
    int64_t maxFrames = maxRecordedFrames(out.frameSeconds);
    bool timelineStarted = false;
    // Callers choose the strictness through `last`: inputs and hashes pass the previous frame + 1
    // and so must rise, events pass the previous frame and may share it.
    auto frameOrder = [&](int64_t f, int64_t last) { return f >= 0 && f <= maxFrames && f >= last; };
    // The starting values set the first frame allowed: -1 + 1 lets an input name frame 0, while 0
    // + 1 makes 1 the earliest hash.
    int64_t lastInput = -1, lastEvent = 0, lastHash = 0;
    int eventsThisFrame = 0;
    // One bit for each key below Key::Count; a mask with a higher bit set is refused. With a Count
    // of 5 this would be 0x1f.
    constexpr uint32_t kKeyMask = (1u << static_cast<unsigned>(Key::Count)) - 1;
    while (pos < body.size()) {
        size_t nl = body.find('\n', pos);
        // `body` ends in a newline, so the search finds one for each line and `nl` is a valid
        // position.
        std::string_view line = body.substr(pos, nl - pos);
        pos = nl + 1;
        ++lineNo;
        // The first line was checked above; it is still counted, so the numbers in messages match
        // the file.
        if (lineNo == 1) continue;
        auto w = words(line);
        const std::string_view k = w[0];
        if (haveOutcome) return fail("nothing may follow the outcome line");
        if (k == "build" && w.size() == 2) {
            if (w[1] != "-" && !decode(w[1], out.build)) return fail("bad build");
        } else if (k == "scene" && w.size() == 2) {
            if (w[1] != "-" && !decode(w[1], out.scene)) return fail("bad scene name");
        } else if (k == "level" && w.size() == 2) {
            if (!number(w[1], out.level) || out.level < 1) return fail("bad level number");
        } else if (k == "bus" && w.size() == 2) {
            if (!number(w[1], out.bus) || out.bus < 1) return fail("bad bus number");
        } else if (k == "autopilot" && w.size() == 2 && (w[1] == "0" || w[1] == "1")) {
            out.autopilot = w[1] == "1";
        } else if (k == "seed" && w.size() == 3 && w[1] == "traffic") {
            if (!number(w[2], out.trafficSeed)) return fail("bad traffic seed");
        } else if (k == "frame" && w.size() == 2) {
            // Timeline frames are checked against maxFrames as they are read, so a later change of
            // frame length would leave them judged by the wrong limit.
            if (timelineStarted) return fail("the frame length must come before the timeline");
            // Written as a negated range so that a NaN, which fails both comparisons, is refused
            // too.
            if (!hexFloatWord(w[1], out.frameSeconds) || !(out.frameSeconds >= 1.0f / 240 && out.frameSeconds <= 0.1f))
                return fail("bad frame length");
            maxFrames = maxRecordedFrames(out.frameSeconds);
        } else if (k == "pref" && w.size() == 4 && (w[1] == "i" || w[1] == "s")) {
            PlayerPrefs::Entry e;
            e.isInt = w[1] == "i";
            e.intValue = 0;
            if (!decode(w[2], e.key) || e.key.empty()) return fail("bad profile key");
            if (e.isInt ? !number(w[3], e.intValue) : !decode(w[3], e.stringValue)) return fail("bad profile value");
            out.prefs.push_back(std::move(e));
        } else if (k == "input" && w.size() == 9) {
            RecordedInput in;
            InputState& s = in.state;
            int hb = 0;
            timelineStarted = true;
            if (!number(w[1], in.frame) || !frameOrder(in.frame, lastInput + 1)) return fail("bad input line (frame)");
            // The ranges the harness and the window hold the pedals and the wheel to.
            if (!axisWord(w[2], s.drive.throttle, -1, 1) || !axisWord(w[3], s.drive.brake, 0, 1) ||
                !axisWord(w[4], s.drive.steer, -1, 1) || !number(w[5], hb) || (hb != 0 && hb != 1))
                return fail("bad input line (pedals and steering: finite, throttle and steer -1..1, brake 0..1)");
            if (!number(w[6], s.cameraSwitches) || s.cameraSwitches < 0 || s.cameraSwitches > kMaxCameraSwitches)
                return fail("bad input line (camera switches: 0.." + std::to_string(kMaxCameraSwitches) + ")");
            if (!number(w[7], s.held, 16) || !number(w[8], s.down, 16) || (s.held & ~kKeyMask) || (s.down & ~kKeyMask))
                return fail("bad input line (keys)");
            s.drive.handbrake = hb == 1;
            lastInput = in.frame;
            out.inputs.push_back(in);
        } else if ((k == "press" && w.size() == 3) || (k == "scroll" && w.size() == 4)) {
            RecordedEvent e;
            e.kind = k == "press" ? RecordedEvent::Kind::Press : RecordedEvent::Kind::Scroll;
            timelineStarted = true;
            if (!number(w[1], e.frame) || !frameOrder(e.frame, lastEvent) || w[2].empty()) return fail("bad " + std::string(k) + " line");
            // Events at frames 3, 3 and 4 count 1, 2, 1. A first event at frame 0 equals the
            // starting lastEvent and counts 0 + 1, so it comes out right as well.
            eventsThisFrame = e.frame == lastEvent ? eventsThisFrame + 1 : 1;
            if (eventsThisFrame > kMaxEventsPerFrame)
                return fail("more than " + std::to_string(kMaxEventsPerFrame) + " presses and drags in one frame");
            if (e.kind == RecordedEvent::Kind::Scroll && !axisWord(w[3], e.value, 0, 1)) return fail("bad scroll value");
            // Kept encoded: findObjectByPath decodes it one segment at a time, after splitting at
            // "/".
            e.path = std::string(w[2]);
            lastEvent = e.frame;
            out.events.push_back(std::move(e));
        } else if (k == "hash" && w.size() == 3) {
            RecordedHash h;
            timelineStarted = true;
            if (!number(w[1], h.frame) || !frameOrder(h.frame, lastHash + 1) || w[2].size() != 16 || !number(w[2], h.hash, 16))
                return fail("bad hash line");
            lastHash = h.frame;
            out.hashes.push_back(h);
        } else if (k == "outcome" && w.size() == 8) {
            RunOutcome& o = out.outcome;
            if (!number(w[1], out.frames) || out.frames < 0) return fail("bad outcome line (frames)");
            if (out.frames > maxFrames)
                return fail("the run is longer than a run can be (" + std::to_string(out.frames) + " frames; at most " +
                            std::to_string(maxFrames) + ", " + std::to_string(static_cast<int>(kMaxRecordedSeconds / 3600)) +
                            " hours)");
            if (!decode(w[2], o.screen) || !number(w[3], o.stops) ||
                !number(w[4], o.passengers) || !number(w[5], o.stars) || !number(w[6], o.timeTaken) ||
                !number(w[7], o.cash))
                return fail("bad outcome line");
            haveOutcome = true;
        } else {
            // A known keyword with the wrong number of words ends up here too, since each branch
            // tests the count with the name.
            return fail("unknown or malformed line \"" + clipForMessage(line, 60) + "\"");
        }
    }
    if (!haveOutcome) {
        error = "the record has no outcome line";
        return false;
    }
    // The last frame number itself is allowed, because a hash is numbered by the frames already
    // run: a 120-frame run may hold hash 120 but not 121. Order was enforced above, so back() is
    // each list's highest frame.
    auto beyond = [&](int64_t f) { return f > out.frames; };
    if ((!out.inputs.empty() && beyond(out.inputs.back().frame)) || (!out.events.empty() && beyond(out.events.back().frame)) ||
        (!out.hashes.empty() && beyond(out.hashes.back().frame))) {
        error = "the record names a frame after its last one";
        return false;
    }
    return true;
}

bool writeRunRecord(const RunRecord& r, const std::filesystem::path& file, std::string& error) {
    // Written beside the target and renamed over it, so a failed write never leaves half a record.
    return writeWholeFile(file, formatRunRecord(r), error);
}

bool readRunRecord(const std::filesystem::path& file, RunRecord& out, std::string& error) {
    // A regular file under the cap scripts have: a device, a pipe or a folder is refused before
    // a byte is read, so /dev/zero cannot fill memory and a FIFO cannot hang the replay.
    std::string text, why;
    if (!readTextFile(file, text, why)) {
        error = "cannot read " + file.string() + ": " + why;
        return false;
    }
    return parseRunRecord(text, out, error);
}

// Recorded hashes are compared with this one, so a change to what goes in, or to its order, makes
// existing records mismatch. Objects are taken in the engine's list order, which therefore counts
// as part of the world's state.
uint64_t worldHash() {
    Fnv h;
    const TimeState& t = Time::state();
    h.d(t.time), h.d(t.fixedTime), h.f(t.timeScale), h.i(static_cast<int64_t>(t.frameCount));
    for (GameObject* g : Engine::get().objects()) {
        if (!g || g->pendingDestroy()) continue;
        // A ghost is a picture of another run, not part of this one.
        if (Ghostbus::Owns(*g)) continue;
        h.s(g->name);
        h.i(g->activeSelf() ? 1 : 0);
        const Transform& tr = g->transform();
        h.v3(tr.localPosition());
        const Quat& q = tr.localRotation();
        h.f(q.x), h.f(q.y), h.f(q.z), h.f(q.w);
        h.v3(tr.localScale());
        // An object without a body adds nothing at this point.
        if (auto* body = g->getComponent<Rigidbody>()) {
            h.v3(body->velocity());
            h.v3(body->angularVelocity());
        }
    }
    if (UIcontrol* ui = UIcontrol::Obj.get()) {
        h.i(ui->Timervalue), h.i(ui->Totaltimetaken), h.i(ui->Damagecount), h.i(ui->Starcount);
        h.i(ui->Noofstopsreached), h.i(ui->IsLevelcomplete), h.i(ui->IsLevelfail);
    }
    // A copy, so hashing does not move the stream.
    std::mt19937 stream = traffic::randomStream().engine;
    // The next number the copied stream would give stands for its position.
    h.i(stream());
    return h.h;
}

std::string objectPath(const GameObject& g) {
    std::string path = segment(g);
    // Climbs from the object to its root, putting each parent in front, which gives for example
    // "Bus/Door[1]".
    for (const Transform* p = g.transform().parent(); p; p = p->parent()) path = segment(*p->gameObject()) + "/" + path;
    return path;
}

GameObject* findObjectByPath(std::string_view path) {
    // Each segment: an encoded name and an optional [k].
    auto split = [](std::string_view seg, std::string& name, int& k) {
        k = 0;
        if (!seg.empty() && seg.back() == ']') {
            size_t open = seg.rfind('[');
            // For "a[12]" the bracket is at 1 and the size is 5, so two characters from position 2
            // give "12". "a[]" leaves an empty word, which number refuses.
            if (open == std::string_view::npos || !number(seg.substr(open + 1, seg.size() - open - 2), k)) return false;
            seg = seg.substr(0, open);
        }
        // Decoding comes after the index is cut off, so an encoded bracket in the name cannot be
        // mistaken for one.
        return decode(seg, name);
    };
    std::vector<std::string_view> segs;
    // An empty path still yields one empty segment, so segs[0] below exists.
    for (size_t i = 0; i <= path.size();) {
        size_t j = path.find('/', i);
        if (j == std::string_view::npos) j = path.size();
        segs.push_back(path.substr(i, j - i));
        i = j + 1;
    }
    std::string name;
    int k = 0;
    if (!split(segs[0], name, k)) return nullptr;
    GameObject* at = nullptr;
    for (GameObject* o : Engine::get().objects()) {
        if (!o || o->pendingDestroy() || o->transform().parent() || o->name != name) continue;
        // `k` drops by one for each object of that name, so "Seat[2]" passes over two and takes
        // the third. It must be tested after the name, or other objects would use the count up.
        if (k-- == 0) {
            at = o;
            break;
        }
    }
    // A level without a match sets `at` to null, which ends the loop and is what the caller gets.
    for (size_t s = 1; at && s < segs.size(); ++s) {
        if (!split(segs[s], name, k)) return nullptr;
        GameObject* next = nullptr;
        for (const Transform* c : at->transform().children())
            if (c->gameObject()->name == name && k-- == 0) {
                next = c->gameObject();
                break;
            }
        at = next;
    }
    return at;
}

}  // namespace kb::app
