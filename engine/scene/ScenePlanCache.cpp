// Reading and parsing scene files, and the cache of their plans: a template instantiated again
// (AI traffic, the player's bus) costs a few file stats, not a parse.
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/TextFile.h"
#include "engine/scene/SceneCompiler.h"

namespace kb::scene {

namespace {

// Longer than any file system's timestamp granularity.
constexpr auto kRacyWindow = std::chrono::seconds(2);

// Passes on the reason for a failure only when the caller asks for it.
bool readAll(const std::string& path, std::string& out, std::string* whyOut = nullptr) {
    std::string why;
    bool ok = readTextFile(path, out, why);
    if (whyOut) *whyOut = why;
    return ok;
}


// Keyed by the path string as given, so two spellings of one path get separate entries. Plans are
// const and shared, which lets callers keep one after its entry is replaced.
std::unordered_map<std::string, std::shared_ptr<const Plan>>& cache() {
    static std::unordered_map<std::string, std::shared_ptr<const Plan>> c;
    return c;
}

// Files being compiled, innermost last. isCompiling searches it to detect a template that leads
// back to itself.
std::vector<std::string>& compilingStack() {
    static std::vector<std::string> s;
    return s;
}

// "line 3, column 7" of a byte offset (1-based, as the parser counts).
std::string where(const std::string& text, size_t byte) {
    size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    size_t line = 1, col = 1;
    for (size_t k = 0; k < end; ++k) {
        if (text[k] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return fmt::format("line {}, column {}", line, col);
}

// The parser's reason without its own prefix and position.
std::string reason(const std::string& what) {
    size_t at = what.find("column ");
    if (at != std::string::npos) {
        size_t colon = what.find(": ", at);
        if (colon != std::string::npos) return what.substr(colon + 2);
    }
    // Messages without a position only lose their bracketed prefix.
    size_t bracket = what.find("] ");
    return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

void compileInto(const std::string& file, Plan& plan) {
    // The file name without extension serves as the scene name when reading or parsing fails:
    // city.json gives "city".
    plan.sceneName = std::filesystem::path(file).stem().string();
    std::string text, why;
    bool read = readAll(file, text, &why);
    // Recorded before the failure check, so even the plan of an unreadable file has a dependency
    // and is recompiled once that file appears. Passing the text makes the hash cover the very
    // bytes that are parsed.
    plan.deps.push_back(FileStamp::of(file, read ? &text : nullptr));
    if (!read) {
        plan.faults.push_back(file + ": cannot be read" + (why == "no such file" ? "" : " (" + why + ")"));
        return;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        plan.faults.push_back(fmt::format("{}: {}: malformed JSON: {}", file, where(text, e.byte), reason(e.what())));
        return;
    } catch (const nlohmann::json::exception& e) {
        // A number beyond the double range ("number overflow parsing '1e400'") carries no
        // position; the number itself is found in the text.
        std::string what = reason(e.what());
        // Cuts out the quoted number: in "number overflow parsing '1e400'" the quotes are at 24
        // and 30, leaving 5 characters. Without an opening quote q2 is npos too, and the message
        // goes out without a position.
        size_t q = what.find('\''), q2 = q == std::string::npos ? q : what.find('\'', q + 1);
        size_t at = q2 == std::string::npos ? std::string::npos : text.find(what.substr(q + 1, q2 - q - 1));
        plan.faults.push_back(at == std::string::npos
                                  ? fmt::format("{}: malformed JSON: {}", file, what)
                                  : fmt::format("{}: {}: malformed JSON: {}", file, where(text, at + 1), what));
        return;
    }
    Compiler compiler(file, plan);
    compiler.run(doc);
    compiler.finish();
    // Several uses of one template list its file once.
    std::vector<FileStamp> unique;
    // The first stamp of each path is kept, so the file's own stays at the front.
    for (const FileStamp& d : plan.deps)
        if (std::none_of(unique.begin(), unique.end(), [&](const FileStamp& u) { return u.path == d.path; }))
            unique.push_back(d);
    plan.deps = std::move(unique);
}

}  // namespace


FileStamp FileStamp::of(const std::string& path, const std::string* content) {
    FileStamp s;
    s.path = path;
    std::error_code ec;
    auto st = std::filesystem::status(path, ec);
    // A directory or other non-regular file counts as absent, and its time, size and hash keep
    // their defaults.
    s.exists = !ec && std::filesystem::is_regular_file(st);
    if (!s.exists) return s;
    s.mtime = std::filesystem::last_write_time(path, ec);
    s.size = std::filesystem::file_size(path, ec);
    s.racy = std::filesystem::file_time_type::clock::now() - s.mtime < kRacyWindow;
    std::string text;
    if (!content && readAll(path, text)) content = &text;
    s.hash = content ? std::hash<std::string>{}(*content) : 0;
    return s;
}

// Compares existence first, then time and size, and reads the content only for a racy stamp. A
// file that was absent and still is counts as fresh, so its fault is served from the cache until
// it appears.
bool FileStamp::fresh() const {
    FileStamp now;
    std::error_code ec;
    auto st = std::filesystem::status(path, ec);
    now.exists = !ec && std::filesystem::is_regular_file(st);
    if (now.exists != exists) return false;
    if (!exists) return true;
    if (std::filesystem::last_write_time(path, ec) != mtime || std::filesystem::file_size(path, ec) != size)
        return false;
    if (!racy) return true;
    std::string text;
    if (!readAll(path, text) || std::hash<std::string>{}(text) != hash) return false;
    // A file stamped 0.5 seconds after its write is racy. Checked 3 seconds later with the same
    // hash, it is 3.5 seconds old, so the flag clears and later checks skip the read.
    racy = std::filesystem::file_time_type::clock::now() - mtime < kRacyWindow;
    return true;
}

bool Plan::fresh() const {
    // One changed template is enough to make every plan that used it stale.
    return std::all_of(deps.begin(), deps.end(), [](const FileStamp& d) { return d.fresh(); });
}

int Plan::root() const {
    for (size_t k = 0; k < objects.size(); ++k)
        if (objects[k].parent < 0) return static_cast<int>(k);
    return -1;
}

bool isCompiling(const std::string& file) {
    const auto& s = compilingStack();
    return std::find(s.begin(), s.end(), file) != s.end();
}

std::shared_ptr<const Plan> compileFile(const std::string& file) {
    auto& c = cache();
    // The content folder is compared too, because the same template name may lead to another file
    // under a different folder.
    if (auto it = c.find(file); it != c.end() && it->second->fresh() &&
                                  it->second->contentDir == Engine::get().contentDir())
        return it->second;
    auto plan = std::make_shared<Plan>();
    plan->contentDir = Engine::get().contentDir();
    // Pushed before compiling and popped after, so the file counts as being compiled for exactly
    // that span.
    compilingStack().push_back(file);
    compileInto(file, *plan);
    compilingStack().pop_back();
    // Plans with faults are stored as well, so a broken file is not parsed again until a
    // dependency or the content folder changes.
    c[file] = plan;
    return plan;
}

void clearPlanCache() { cache().clear(); }

}  // namespace kb::scene
