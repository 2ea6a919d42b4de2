#include "profile/Runrecords.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "engine/prefs/PlayerPrefs.h"

namespace {
std::string key(const char* what, int level) { return what + std::to_string(level); }

bool better(const RunRecord& a, const RunRecord& b) {
    if (a.rewound != b.rewound) return b.rewound;
    if (a.stars != b.stars) return a.stars > b.stars;
    return a.seconds < b.seconds;
}

bool readInt(std::string_view s, int& out) {
    if (s.empty()) return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

// The stored lists are comma-separated entries of three colon-separated fields; `rest` loses
// the entry taken. False (the entry skipped) when it has fewer than three fields.
bool nextThreeFields(std::string_view& rest, std::string_view (&field)[3]) {
    const size_t end = rest.find(',');
    const std::string_view entry = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    const size_t a = entry.find(':');
    const size_t b = a == std::string_view::npos ? a : entry.find(':', a + 1);
    if (b == std::string_view::npos) return false;
    field[0] = entry.substr(0, a);
    field[1] = entry.substr(a + 1, b - a - 1);
    field[2] = entry.substr(b + 1);
    return true;
}
}  // namespace

std::vector<RunRecord> parseRuns(const std::string& text) {
    std::vector<RunRecord> runs;
    std::string_view rest(text);
    while (!rest.empty() && runs.size() < static_cast<size_t>(kRunsKept)) {
        std::string_view field[3];
        if (!nextThreeFields(rest, field)) continue;
        RunRecord r;
        int assist = 0;
        if (!readInt(field[0], r.seconds) || !readInt(field[1], r.stars) || !readInt(field[2], assist)) continue;
        // No run the game records takes no time or has stars a level cannot give.
        if (r.seconds <= 0 || r.stars < 0 || r.stars > kMaxStars) continue;
        r.assisted = (assist & 1) != 0;
        r.rewound = (assist & 2) != 0;
        runs.push_back(r);
    }
    return runs;
}

std::string formatRuns(const std::vector<RunRecord>& runs) {
    std::string out;
    for (const RunRecord& r : runs) {
        if (!out.empty()) out += ',';
        out += std::to_string(r.seconds) + ':' + std::to_string(r.stars) + ':' + static_cast<char>('0' + (r.assisted ? 1 : 0) + (r.rewound ? 2 : 0));
    }
    return out;
}

std::string clockText(int seconds) {
    if (seconds < 0) seconds = 0;
    const int s = seconds % 60;
    return std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

std::vector<RunRecord> bestRuns(int level) { return parseRuns(kb::PlayerPrefs::getString(key("Runs_", level))); }

int bestStars(int level) {
    return std::clamp(kb::PlayerPrefs::getInt(key("Beststars_", level), 0), 0, kMaxStars);
}

// A stored best time is a positive number of seconds. One that is absent, 0 or negative (a
// profile cut short, or edited by hand) is no best at all: the quickest stored run stands in,
// and the next run writes a true one.
int bestTime(int level) {
    const int stored = kb::PlayerPrefs::getInt(key("Besttime_", level), 0);
    if (stored > 0) return stored;
    int quickest = 0;
    for (const RunRecord& r : bestRuns(level))
        if (quickest == 0 || r.seconds < quickest) quickest = r.seconds;
    return quickest;
}

bool recordRun(int level, const RunRecord& run) {
    if (run.seconds <= 0 || run.stars < 0 || run.stars > kMaxStars) return false;
    bool best = false;
    // The table and both bests land together or not at all.
    kb::PlayerPrefs::update([&] {
        std::vector<RunRecord> runs = bestRuns(level);
        std::stable_sort(runs.begin(), runs.end(), better);
        // Rewound runs rank last, so the front is a run that was not, when one is kept. The
        // first run that was not rewound takes the bests from the rewound ones outright.
        const bool onlyRewound = runs.empty() || runs.front().rewound;
        const bool replacesRewound = !runs.empty() && onlyRewound && !run.rewound;
        const bool first = runs.empty();
        best = first || better(run, runs.front());
        runs.push_back(run);
        std::stable_sort(runs.begin(), runs.end(), better);
        if (runs.size() > static_cast<size_t>(kRunsKept)) runs.resize(kRunsKept);
        kb::PlayerPrefs::setString(key("Runs_", level), formatRuns(runs));
        if (run.rewound && !onlyRewound) return;
        if (replacesRewound) {
            kb::PlayerPrefs::setInt(key("Beststars_", level), run.stars);
            kb::PlayerPrefs::setInt(key("Besttime_", level), run.seconds);
            return;
        }
        // Best stars and best time are each the best of their own kind.
        if (first || run.stars > bestStars(level)) kb::PlayerPrefs::setInt(key("Beststars_", level), run.stars);
        const int storedTime = kb::PlayerPrefs::getInt(key("Besttime_", level), 0);
        if (first || storedTime <= 0 || run.seconds < storedTime)
            kb::PlayerPrefs::setInt(key("Besttime_", level), std::min(run.seconds, bestTime(level)));
    });
    return best;
}

std::string bestRecordKey(int level) { return key("Bestrecord_", level); }
std::string ghostRecordKey(int level) { return key("Ghostrecord_", level); }
std::string importedRunsKey(int level) { return key("Importedruns_", level); }

bool plainRecordName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

std::vector<ImportedRun> importedRuns(int level) {
    std::vector<ImportedRun> runs;
    const std::string text = kb::PlayerPrefs::getString(importedRunsKey(level));
    std::string_view rest(text);
    while (!rest.empty() && runs.size() < static_cast<size_t>(kImportsKept)) {
        std::string_view field[3];
        if (!nextThreeFields(rest, field)) continue;
        ImportedRun r;
        r.file = std::string(field[0]);
        if (!plainRecordName(r.file) || !readInt(field[1], r.seconds) || !readInt(field[2], r.stars)) continue;
        if (r.seconds <= 0 || r.stars < 0 || r.stars > kMaxStars) continue;
        runs.push_back(std::move(r));
    }
    return runs;
}

std::string formatImportedRuns(const std::vector<ImportedRun>& runs) {
    std::string out;
    for (const ImportedRun& r : runs) {
        if (!out.empty()) out += ',';
        out += r.file + ':' + std::to_string(r.seconds) + ':' + std::to_string(r.stars);
    }
    return out;
}
