// The player's best runs, kept in the profile per level: the best star count, the best time, and
// a short table of the best completed runs (most stars first, then quickest). Stored as
// "Beststars_N" and "Besttime_N" (seconds) integers and "Runs_N" text ("seconds:stars:assist,...",
// assist a set of flags: 1 the time assist was on, 2 the run was rewound; a reader that knows
// only the time assist reads either as assisted).
#pragma once

#include <string>
#include <vector>

struct RunRecord {
    int seconds = 0;
    int stars = 0;
    bool assisted = false;  // the time assist was on
    bool rewound = false;   // taken back with the rewind key at least once
};

inline constexpr int kRunsKept = 5;
inline constexpr int kMaxStars = 4;  // the most stars a level gives (UIcontrol counts up to 4)

// Stores a completed run; returns whether it is a new best (more stars, or as many in less time).
// A rewound run ranks below every run that was not: it never takes the best, or the best stars
// and time, from one (it does when every kept run was rewound too).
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

// The level the complete screen's NEXT (the following level) or the fail screen's RETRY (the
// same level) asks the level list to pick out (0: none). Set by the level scene, taken by the
// menu scene once.
struct Nextlevel {
    static inline int Pending = 0;
    static inline bool Retry = false;  // the pick is a retry of a failed run
};
