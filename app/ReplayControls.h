// A replay in the window under the viewer's hand: pause, speeds from 0.25x to 8x, a seek to any
// moment (exact: the run is re-simulated from its start), one frame at a time, and a free camera
// that orbits the bus or flies, with a timeline bar of the run's stops, hits and red lights.
//
// The run is simulated once when the replay opens, for the timeline's marks and the verdict;
// what the viewer then does with it changes nothing the verdict is about.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/Replayer.h"
#include "app/RunRewind.h"
#include "engine/render/GameWindow.h"

namespace kb::app {

class RunWatch;

inline constexpr std::array<double, 6> kReplaySpeeds = {0.25, 0.5, 1, 2, 4, 8};

class ReplayControls {
public:
    // `start`: what the record's first scene was built from (taken when it was loaded).
    ReplayControls(Replayer& play, const SceneStart& start, double speed);

    // Simulates the whole record (the timeline's marks; `map` follows it), prints the verdict,
    // and goes back to the first frame. The verdict's exit code.
    int scan(RunWatch* map);

    void key(std::string_view name, bool down);
    void pointer(const render::PointerEvent& p);
    // A seek or a step asked for since the last loop; true when the clock moved.
    bool betweenFrames();
    bool beforeFrame() { return !play_.done() && play_.beforeFrame(); }
    bool afterFrame();
    double speed() const { return paused_ || play_.done() ? 0 : kReplaySpeeds[speedIndex_]; }

    const render::ReplayOverlay& overlay() const { return overlay_; }
    const render::FreeView& view() const { return view_; }
    std::string& notice() { return notice_; }

    // Frames of the record, and where the viewer has got to.
    int64_t frames() const { return play_.record().frames; }
    int64_t frame() const { return play_.frame(); }
    // Goes to that frame: back by building the first scene again and re-simulating, on by
    // simulating on. False when the first scene could not be built again.
    bool seek(int64_t frame);

private:
    void updateOverlay();
    void updateView(double seconds);
    void seekToPointer(float x, int width);
    bool held(int k) const { return held_[static_cast<size_t>(k)]; }

    Replayer& play_;
    const SceneStart& start_;
    size_t speedIndex_ = 2;
    bool paused_ = false;
    bool stepAsked_ = false;
    int64_t seekAsked_ = -1;
    bool dragging_ = false, onBar_ = false;
    float lastX_ = 0, lastY_ = 0;
    render::ReplayOverlay overlay_;
    render::FreeView view_;
    bool fly_ = false;
    bool keysShown_ = true;
    bool viewerQuit_ = false;
    // The run's own QUIT (replayed, or met while seeking) leaves the viewer's window open.
    void keepOpen();
    float yaw_ = 0, pitch_ = 20, distance_ = 18;  // degrees, metres
    // Fly keys held: forward, back, left, right, down, up, faster.
    std::array<bool, 7> held_{};
    std::chrono::steady_clock::time_point lastLoop_{};
    std::string notice_;
};

}  // namespace kb::app
