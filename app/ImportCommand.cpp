// kerbside import FILE: a friend's run, taken in only once this build has played it through and
// found every hash and the outcome as the record claims. The file is treated as hostile: only a
// regular file (no link, device, pipe or folder) under the import cap is read, and nothing in
// it is used as a path: the copy gets a name of our own in the profile's records folder.
#include <algorithm>
#include <cstdio>
#include <system_error>
#include <vector>

#include "app/BestRuns.h"
#include "app/Commands.h"
#include "app/ContentLocation.h"
#include "app/RecordCheck.h"
#include "engine/core/Engine.h"
#include "engine/core/FileWrite.h"
#include "engine/core/TextFile.h"
#include "engine/platform/Platform.h"
#include "engine/platform/UserFolders.h"
#include "engine/prefs/PlayerPrefs.h"
#include "profile/Runrecords.h"

namespace kb::app {
namespace {

namespace fs = std::filesystem;

bool openProfile(const std::optional<std::string>& path) {
    if (path) return PlayerPrefs::open(*path);
    PlayerPrefs::openDefault();
    return PlayerPrefs::isOpen();
}

// An import already listed whose bytes are these: taking it again would list one run twice.
bool alreadyListed(const fs::path& folder, int level, const std::string& text) {
    for (const ImportedRun& r : importedRuns(level)) {
        std::string have, why;
        if (readTextFile(folder / r.file, have, why, kMaxImportBytes) && have == text) return true;
    }
    return false;
}

int importOne(const ImportOptions& o, bool droppedHere) {
    std::error_code ec;
    const fs::file_status link = fs::symlink_status(o.file, ec);
    if (ec || !fs::is_regular_file(link)) {
        std::fprintf(stderr, "import: %s: %s\n", o.file.c_str(),
                     ec ? ec.message().c_str() : fs::is_symlink(link) ? "a link, not a file (name the file itself)"
                                                                      : "not a regular file");
        return 2;
    }
    std::string text;
    RunRecord r;
    if (!loadRecordForCheck(o.file, "import", text, r, kMaxImportBytes)) return 2;

    RecordCheck c = simulateRecord(r);
    printCertificate(r, c);
    if (!c.verified()) {
        printShortfall(r, c);
        std::printf("NOT VERIFIED: not imported\n");
        return 1;
    }
    if (c.outcome.screen != "complete" || c.track.finishTime < 0 || c.outcome.timeTaken <= 0) {
        std::fprintf(stderr, "import: the run does not complete a level, so it is no run to race\n");
        return 1;
    }
    // The simulated scene goes before the player's profile opens, so nothing it does on its way
    // out can write there.
    Engine::get().reset();
    PlayerPrefs::close();
    if (!openProfile(o.prefsPath)) {
        std::fprintf(stderr, "import: the profile cannot be opened: %s\n", PlayerPrefs::openProblem().c_str());
        return 2;
    }
    const fs::path folder = profileRecordsFolder();
    const int level = c.level;
    if (alreadyListed(folder, level, text)) {
        std::printf("VERIFIED: already imported for level %d\n", level);
        return 0;
    }
    const fs::path copy = platform::timeStampedFile(folder, "import-level" + std::to_string(level), ".kbrun");
    std::string error;
    // The bytes that were verified are the ones written: the source may have changed since.
    if (copy.empty() || !writeWholeFile(copy, text, error)) {
        std::fprintf(stderr, "import: cannot write into %s: %s\n", folder.c_str(), copy.empty() ? "no folder" : error.c_str());
        return 1;
    }
    if (!writeGhostTrack(c.track, ghostTrackStamp(text), ghostTrackFile(copy), error))
        std::fprintf(stderr, "import: warning: the ghost track could not be kept (%s); it is made again when needed\n",
                     error.c_str());
    const std::string name = copy.filename().string();
    std::vector<ImportedRun> dropped;
    const bool saved = PlayerPrefs::update([&] {
        std::vector<ImportedRun> runs = importedRuns(level);
        runs.push_back({name, c.outcome.timeTaken, c.outcome.stars});
        std::stable_sort(runs.begin(), runs.end(), [](const ImportedRun& a, const ImportedRun& b) {
            if (a.stars != b.stars) return a.stars > b.stars;
            return a.seconds < b.seconds;
        });
        if (runs.size() > static_cast<size_t>(kImportsKept)) {
            dropped.assign(runs.begin() + kImportsKept, runs.end());
            runs.resize(kImportsKept);
        }
        PlayerPrefs::setString(importedRunsKey(level), formatImportedRuns(runs));
        if (o.ghost) PlayerPrefs::setString(ghostRecordKey(level), name);
    });
    if (!saved) {
        fs::remove(copy, ec);
        fs::remove(ghostTrackFile(copy), ec);
        std::fprintf(stderr, "import: the profile could not be written; nothing was imported\n");
        return 1;
    }
    for (const ImportedRun& d : dropped)
        if (d.file != PlayerPrefs::getString(ghostRecordKey(level))) {
            fs::remove(folder / d.file, ec);
            fs::remove(ghostTrackFile(folder / d.file), ec);
        }
    std::printf("VERIFIED: imported as %s for level %d%s\n", name.c_str(), level, o.ghost ? ", the level's ghost" : "");
    // A file dropped into the folder now lives on under our name (only a file of that folder
    // is ever removed, whatever --dropped named).
    if (droppedHere && fs::equivalent(fs::path(o.file).parent_path(), folder, ec)) fs::remove(o.file, ec);
    return 0;
}

}  // namespace

int runImport(const ImportOptions& o) {
    if (!o.dropped.empty()) {
        ImportOptions one = o;
        one.file = o.dropped;
        return importOne(one, true);
    }
    if (!o.scan) return importOne(o, false);
    if (!openProfile(o.prefsPath)) {
        std::fprintf(stderr, "import: the profile cannot be opened: %s\n", PlayerPrefs::openProblem().c_str());
        return 2;
    }
    const fs::path folder = profileRecordsFolder();
    const std::string store = PlayerPrefs::path().string();
    PlayerPrefs::close();
    const fs::path exe = executablePath();
    int worst = 0;
    for (const fs::path& file : droppedRecords(folder)) {
        // Each in a process of its own, so each is played in a fresh world, as verify plays it.
        std::string why;
        const int rc = platform::runAndWait(exe.string(), "kerbside",
                                            {"--content", Engine::get().contentDir().string(), "import", "--prefs",
                                             store, "--dropped", file.string()},
                                            why);
        if (rc < 0) std::fprintf(stderr, "import: %s could not be checked: %s\n", file.c_str(), why.c_str());
        std::error_code ec;
        if (rc != 0 && fs::exists(file, ec)) {
            // Not tried again at the next start: the file stays beside, under a name that says so.
            fs::path aside = file;
            aside += ".refused";
            fs::rename(file, aside, ec);
        }
        worst = std::max(worst, rc < 0 ? 1 : rc);
    }
    return worst;
}

}  // namespace kb::app
