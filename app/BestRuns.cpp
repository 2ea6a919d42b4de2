#include "app/BestRuns.h"

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <map>
#include <system_error>

#include "app/ContentLocation.h"
#include "app/RecordCheck.h"
#include "app/RunWatch.h"
#include "engine/core/Engine.h"
#include "engine/core/TextFile.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/UserFolders.h"
#include "engine/prefs/PlayerPrefs.h"
#include "level/Ghostbus.h"
#include "level/Levelrecords.h"
#include "profile/Runrecords.h"

namespace kb::app {
namespace {

namespace fs = std::filesystem;

// Long enough for the longest level at a tenth of the speed a headless run manages.
constexpr double kTrackMakerSeconds = 120;

std::string bestPrefix(int level) { return "best-level" + std::to_string(level); }

// The record (and its track) a profile named before its new best replaced it. Only the one it
// named: another profile kept beside this one keeps its records in the same folder.
void dropReplaced(const fs::path& folder, const std::string& name) {
    if (!plainRecordName(name) || name.rfind("best-", 0) != 0) return;
    std::error_code ec;
    fs::remove(folder / name, ec);
    fs::remove(ghostTrackFile(folder / name), ec);
}

struct TrackMaking {
    std::string stamp;
    std::chrono::steady_clock::time_point since;
};
std::map<fs::path, TrackMaking>& making() {
    static std::map<fs::path, TrackMaking> m;
    return m;
}

// The record a level's ghost drives: the one the player chose when it is still there, else the
// best-time run's.
fs::path ghostRecordOf(int level) {
    const fs::path folder = profileRecordsFolder();
    if (folder.empty()) return {};
    std::error_code ec;
    for (const std::string& key : {ghostRecordKey(level), bestRecordKey(level)}) {
        const std::string name = PlayerPrefs::getString(key);
        if (!plainRecordName(name)) continue;
        if (fs::is_regular_file(folder / name, ec)) return folder / name;
    }
    return {};
}

int findTrack(int level, GhostTrack& out, bool makeTracks) {
    const fs::path record = ghostRecordOf(level);
    if (record.empty()) return -1;
    auto pending = making().find(record);
    if (pending != making().end()) {
        if (readGhostTrack(ghostTrackFile(record), pending->second.stamp, out)) return 1;
        const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - pending->second.since).count();
        return waited < kTrackMakerSeconds ? 0 : -1;
    }
    std::string text, why;
    RunRecord r;
    if (!readTextFile(record, text, why) || !parseRunRecord(text, r, why)) {
        log::warn("ghost: the record {} cannot be used: {}", record.string(), why);
        return -1;
    }
    if (const std::string refusal = buildRefusal(r); !refusal.empty()) {
        log::warn("ghost: {}: {}", record.filename().string(), refusal);
        return -1;
    }
    const std::string stamp = ghostTrackStamp(text);
    if (readGhostTrack(ghostTrackFile(record), stamp, out)) return 1;
    if (!makeTracks || !startTrackMaker(record)) return -1;
    making()[record] = {stamp, std::chrono::steady_clock::now()};
    return 0;
}

}  // namespace

fs::path profileRecordsFolder() {
    const fs::path store = PlayerPrefs::path();
    if (store.empty()) return {};
    return store.parent_path() / "records";
}

bool startTrackMaker(const fs::path& record) {
    const fs::path exe = executablePath();
    if (exe.empty()) return false;
    const std::string why = platform::spawnDetached(
        exe.string(), "kerbside",
        {"--content", Engine::get().contentDir().string(), "verify", "--quiet", "--track",
         ghostTrackFile(record).string(), record.string()});
    if (!why.empty()) log::warn("ghost: the track of {} cannot be made: {}", record.string(), why);
    return why.empty();
}

std::vector<fs::path> droppedRecords(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const bool ours = name.rfind("best-", 0) == 0 || name.rfind("import-", 0) == 0 || name.rfind("run-", 0) == 0;
        std::error_code st;
        if (ours || it->path().extension() != ".kbrun" || !it->is_regular_file(st) || it->is_symlink(st)) continue;
        found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

bool startImportScan(const std::string& store) {
    const fs::path exe = executablePath();
    if (exe.empty()) return false;
    const std::string why = platform::spawnDetached(
        exe.string(), "kerbside", {"--content", Engine::get().contentDir().string(), "import", "--scan", "--prefs", store});
    if (!why.empty()) log::warn("import: the dropped records cannot be checked: {}", why);
    return why.empty();
}

BestRunKeeper::BestRunKeeper(RunWatch& watch, bool makeTracks) : watch_(watch), makeTracks_(makeTracks) {
    Levelrecords::Keepbestrun = [this](int level) { return keep(level); };
}

BestRunKeeper::~BestRunKeeper() { Levelrecords::Keepbestrun = nullptr; }

std::string BestRunKeeper::keep(int level) {
    const fs::path folder = profileRecordsFolder();
    if (folder.empty() || !watch_.recording()) return {};
    const RunRecord r = watch_.upToThisFrame();
    if (r.frames > maxRecordedFrames(r.frameSeconds)) return {};
    const fs::path file = platform::timeStampedFile(folder, bestPrefix(level), ".kbrun");
    std::string error;
    if (file.empty() || !writeRunRecord(r, file, error)) {
        log::warn("best run: the record of level {} could not be kept: {}", level,
                  file.empty() ? "no records folder" : error);
        return {};
    }
    pending_ = file;
    pendingLevel_ = level;
    replaced_ = PlayerPrefs::getString(bestRecordKey(level));
    return file.filename().string();
}

void BestRunKeeper::afterFrame() {
    if (pending_.empty()) return;
    const fs::path file = std::move(pending_);
    pending_.clear();
    // The completion's change has committed or failed by now: the old best goes only once the
    // profile names the new one.
    if (PlayerPrefs::getString(bestRecordKey(pendingLevel_)) == file.filename().string() && replaced_ != file.filename().string())
        dropReplaced(file.parent_path(), replaced_);
    // The record was written in the middle of its last frame; now that the frame has ended it
    // is written again whole: the hash due at its end and the outcome as the frame left it.
    RunRecord r = watch_.record();
    r.frames = watch_.frames();
    r.outcome = readRunOutcome();
    std::string error;
    if (!writeRunRecord(r, file, error)) log::warn("best run: {}", error);
    else if (makeTracks_) {
        std::string text, why;
        if (readTextFile(file, text, why) && startTrackMaker(file))
            making()[file] = {ghostTrackStamp(text), std::chrono::steady_clock::now()};
    }
}

GhostTrackSource::GhostTrackSource(bool makeTracks) : makeTracks_(makeTracks) {
    Ghostbus::Findtrack = [this](int level, GhostTrack& out) { return findTrack(level, out, makeTracks_); };
}

GhostTrackSource::~GhostTrackSource() { Ghostbus::Findtrack = nullptr; }

}  // namespace kb::app
