// Watches a run frame by frame for `--record FILE` and `--map FILE.png`: samples the input the
// player gave, hashes the world once a game second, follows the bus for the map and, when the
// run ends, writes the record and the picture. The play and replay loops call it around each
// frame; the window reports the UI presses it makes.
#pragma once

#include <optional>
#include <string>

#include "app/MapDrawing.h"
#include "app/RunRecord.h"

namespace kb {
class GameObject;
}

namespace kb::app {

// What the run ended with: the outcome screen, the level's counters, seated passengers and the
// wallet.
RunOutcome readRunOutcome();
void countPassengers(int& seated, int& total);

class RunWatch {
public:
    RunWatch(std::string recordFile, std::string mapFile);
    bool active() const { return recording() || !mapFile_.empty(); }
    // Records the run in memory even with no file to write, so that a best run can be kept.
    void keepInMemory() { keep_ = true; }
    bool recording() const { return keep_ || !recordFile_.empty(); }
    // The run as recorded so far, ending with the frame now running: the outcome as it stands.
    RunRecord upToThisFrame() const;
    int64_t frames() const { return frame_; }  // frames run since begin()

    // Before the first scene loads and after the profile is open: takes the profile and the
    // seeds into the record. `scene` empty: build index 0.
    void begin(const std::string& scene, int level, int bus, bool autopilot);
    void beforeFrame();
    void afterFrame();
    void pressed(GameObject& button);
    void dragged(GameObject& bar, float value);
    // Writes what was asked for; false (with a message on stderr) when a file could not be written.
    bool finish();

    const RunRecord& record() const { return record_; }

private:
    void follow();

    std::string recordFile_, mapFile_;
    RunRecord record_;
    RunTrace trace_;
    std::optional<LevelLayout> layout_;
    InputState last_{};
    bool haveLast_ = false;
    bool keep_ = false;
    int64_t frame_ = 0;
    double startTime_ = 0, nextHashAt_ = 1;
    const void* ui_ = nullptr;  // the HUD the counters below belong to
    int timer_ = 0, health_ = 0, stops_ = 0;
};

}  // namespace kb::app
