// The player's best runs, kept in the profile per level: the best star count, the best time, and
// a short table of the best completed runs (most stars first, then quickest). Stored as
// "Beststars_N" and "Besttime_N" (seconds) integers and "Runs_N" text ("seconds:stars:assist,...").
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct RunRecord {
    int seconds = 0;
    int stars = 0;
    bool assisted = false;  // the time assist was on
};

inline constexpr int kRunsKept = 5;
inline constexpr int kMaxStars = 4;  // the most stars a level gives (UIcontrol counts up to 4)

// Stores a completed run; returns whether it is a new best (more stars, or as many in less time).
bool recordRun(int level, const RunRecord& run);
int bestStars(int level);                  // 0 with no completed run; 0..4
int bestTime(int level);                   // 0 with no completed run, else positive
std::vector<RunRecord> bestRuns(int level);

// Parsing is forgiving: a malformed entry of a hand-edited profile is skipped, not fatal, and so
// is an entry no run could make (a time of 0 or less, stars outside 0..4).
std::vector<RunRecord> parseRuns(const std::string& text);
std::string formatRuns(const std::vector<RunRecord>& runs);
// "1:05" for 65 seconds.
std::string clockText(int seconds);

// Recorded runs on the disk, named in the profile by file name only (a name, never a path: the
// game resolves it in the profile's records folder). "Bestrecord_N": the record of the level's
// best-time run. "Ghostrecord_N": a verified record the player chose as the level's ghost instead.
// "Importedruns_N": verified imported runs, "file:seconds:stars" entries, comma-separated.
std::string bestRecordKey(int level);
std::string ghostRecordKey(int level);
std::string importedRunsKey(int level);
// A file name the game itself could have given a record: letters, digits, '-', '_' and '.', not
// starting with '.', at most 128 characters. Anything else in the profile names no record.
bool plainRecordName(std::string_view name);

struct ImportedRun {
    std::string file;
    int seconds = 0;
    int stars = 0;
};
inline constexpr int kImportsKept = 20;  // a level's imported runs the profile lists
std::vector<ImportedRun> importedRuns(int level);
std::string formatImportedRuns(const std::vector<ImportedRun>& runs);

// The level the complete screen's NEXT (the following level) or the fail screen's RETRY (the
// same level) asks the level list to pick out (0: none). Set by the level scene, taken by the
// menu scene once.
struct Nextlevel {
    static inline int Pending = 0;
    static inline bool Retry = false;  // the pick is a retry of a failed run
};
