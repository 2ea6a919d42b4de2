// Plays a recorded run's input back frame by frame and checks its world hashes: the one way
// `kerbside replay`, a replay's seek and a run's rewind put a run's input back, so all three
// repeat the run the same way. The caller steps the engine between beforeFrame and afterFrame.
#pragma once

#include <cstdint>
#include <string>

#include "app/RunRecord.h"

namespace kb::app {

class RunWatch;

// Sets up what the record's run started from (the recorded profile in memory, the selection,
// the traffic's stream) and loads its first scene; false when it cannot load, saying why in
// `problem` (the first form prints it).
bool setUpRun(const RunRecord& r, std::string& problem);
bool setUpRun(const RunRecord& r);

class Replayer {
public:
    // `watch`, when given, follows the replayed run (for its map).
    Replayer(const RunRecord& r, RunWatch* watch) : r_(r), watch_(watch) {}

    int64_t frame() const { return frame_; }
    bool done() const { return frame_ >= r_.frames; }
    const RunRecord& record() const { return r_; }
    void follow(RunWatch* watch) { watch_ = watch; }

    // False once every recorded frame has run.
    bool beforeFrame();
    bool afterFrame();
    // Back to the record's first frame, for playing it again from a fresh start.
    void restart();

    // Prints the verdict; the exit code.
    int verdict() const;

private:
    void apply(const RecordedEvent& e);
    void note(const std::string& what);

    const RunRecord& r_;
    RunWatch* watch_;
    size_t ii_ = 0, ei_ = 0, hi_ = 0, ri_ = 0, matched_ = 0;
    int64_t frame_ = 0, firstBad_ = -1, lastGood_ = 0;
    std::string problem_;
};

}  // namespace kb::app
