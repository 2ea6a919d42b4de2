// Proving a recorded run by playing it again: the record is simulated headless in this process,
// every world hash it names is compared with the simulated world's, the hash it should have named
// (one a game second) must be there, and the outcome must be the one it claims. What the run
// left on the road comes back too: the bus's path through its last level, for a ghost and a map.
//
// Also the ghost track's file: beside a record `NAME`, `NAME.ghost` holds the track its
// simulation yields, tied to the record's bytes and to this build, so it is made once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/RunRecord.h"
#include "level/GhostTrack.h"

namespace kb::app {

struct RecordCheck {
    bool simulated = false;
    int64_t frames = 0;
    size_t hashesMatched = 0, hashesRecorded = 0, hashesDue = 0;
    int64_t firstBadFrame = -1;       // the first frame whose hash differed
    int64_t firstMisplacedFrame = -1; // the first frame with a hash due and none recorded, or the other way
    std::string problem;         // a press that found no button, a scene the build lacks
    RunOutcome outcome;          // as the simulation ended
    bool outcomeMatches = false;
    GhostTrack track;            // the bus through the last level the run entered
    std::string levelScene;      // that level's scene
    int level = 0, bus = 0;      // and the level and bus it was played with

    bool verified() const {
        return simulated && problem.empty() && firstBadFrame < 0 && firstMisplacedFrame < 0 &&
               hashesMatched == hashesRecorded &&
               hashesMatched == hashesDue && outcomeMatches;
    }
};

// What verify reads: the replay's own cap. An import is held to less: a level's run by hand
// is a few MiB at most.
inline constexpr size_t kMaxRecordBytes = size_t{64} << 20;
inline constexpr size_t kMaxImportBytes = size_t{16} << 20;

// Plays `r` headless (the profile it carries, in memory; no program started) and checks it. The
// engine is left holding the run's last scene.
RecordCheck simulateRecord(const RunRecord& r);

// Why this build cannot vouch for `r` ("" when it can): a run repeats exactly only on the build
// that recorded it.
std::string buildRefusal(const RunRecord& r);

// Reads and parses a record for verify or import and refuses one from another build; false
// after printing why ("COMMAND: FILE: ...").
bool loadRecordForCheck(const std::string& file, const char* command, std::string& text, RunRecord& r,
                        size_t maxBytes = kMaxRecordBytes);
// The certificate: level, bus, outcome, time, stars, stops, passengers, build, hashes.
void printCertificate(const RunRecord& r, const RecordCheck& c);
// Why a simulated record is not proven, on stderr.
void printShortfall(const RunRecord& r, const RecordCheck& c);

// The track file's name beside a record.
std::filesystem::path ghostTrackFile(const std::filesystem::path& record);
// A stamp of the record's bytes and this build, kept in the track so that a track made for
// another record or by another build is never shown.
std::string ghostTrackStamp(const std::string& recordText);
bool writeGhostTrack(const GhostTrack& t, const std::string& stamp, const std::filesystem::path& file, std::string& error);
// False when the file is missing, damaged or stamped for something else.
bool readGhostTrack(const std::filesystem::path& file, const std::string& stamp, GhostTrack& out);

}  // namespace kb::app
