// The player's best runs on the disk: each level's best-time run kept as a record in the
// profile's records folder (the folder `records` beside the profile's file), pointed at by the
// profile in the completion's own change, and the ghost tracks a level asks for, made by
// simulating those records once in a separate process and kept beside them.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kb::app {

class RunWatch;

// The folder records of the open profile live in; empty while the profile runs in memory.
std::filesystem::path profileRecordsFolder();

// Keeps a level's best run from `watch` while it is alive (the completion's hook), and mends the
// kept record's outcome at the end of that frame should the frame have changed it.
class BestRunKeeper {
public:
    // `makeTracks`: start the track maker for a newly kept run, so the next try has its ghost.
    BestRunKeeper(RunWatch& watch, bool makeTracks);
    ~BestRunKeeper();
    BestRunKeeper(const BestRunKeeper&) = delete;
    BestRunKeeper& operator=(const BestRunKeeper&) = delete;
    void afterFrame();

private:
    std::string keep(int level);

    RunWatch& watch_;
    bool makeTracks_;
    std::filesystem::path pending_;  // kept this frame: checked once the frame has ended
    int pendingLevel_ = 0;
    std::string replaced_;           // the best it replaces, removed once the profile names the new one
};

// Lets levels find their ghost tracks (Ghostbus::Findtrack) while alive. `makeTracks`: a track
// not made yet is made by a separate headless process (a window run); else none is shown.
class GhostTrackSource {
public:
    explicit GhostTrackSource(bool makeTracks);
    ~GhostTrackSource();
    GhostTrackSource(const GhostTrackSource&) = delete;
    GhostTrackSource& operator=(const GhostTrackSource&) = delete;

private:
    bool makeTracks_;
};

// Starts `kerbside verify --track` on a record in the background; false when it could not start.
bool startTrackMaker(const std::filesystem::path& record);

// Records dropped into a records folder by hand (not the game's own best-, import- or run- files).
std::vector<std::filesystem::path> droppedRecords(const std::filesystem::path& folder);
// Starts `kerbside import --scan` on the profile `store` in the background.
bool startImportScan(const std::string& store);

}  // namespace kb::app
