// The game in a window: events to input, fixed-step simulation on game time paced by the
// display, the frame drawn, and the optional screenshot-and-exit for tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace kb {
class Button;
class Scrollbar;
}  // namespace kb

namespace kb::render {

// What a replay draws over the game: lines of text at the top left and a timeline bar along the
// bottom, with marks on it and the place the run has reached.
struct TimelineMark {
    float at = 0;        // 0..1 along the bar
    uint32_t rgba = 0;   // 0xRRGGBBAA
};
struct ReplayOverlay {
    std::string text;                  // lines split by '\n'
    float position = 0;                // 0..1 along the bar
    std::vector<TimelineMark> marks;
};
// Where the bar lies: from kTimelineLeft to kTimelineRight of the window's width, its middle
// kTimelineRaise pixels (at 720 pixels high; scaled with the height) above the bottom edge.
inline constexpr float kTimelineLeft = 0.04f, kTimelineRight = 0.96f;
inline constexpr float kTimelineRaise = 30, kTimelineThickness = 14;

// The 3D view from a point of its own instead of the main camera's (a replay's free camera).
struct FreeView {
    bool on = false;
    Vec3 eye{};
    Vec3 forward{0, 0, 1};
};

// The left mouse button (or a finger) on the window, in drawable pixels, and the wheel.
struct PointerEvent {
    enum class Kind { Down, Move, Up, Wheel } kind = Kind::Down;
    float x = 0, y = 0;          // Wheel: y is the notches turned, positive away from the player
    int width = 0, height = 0;   // the window's drawable size
};

struct GameWindowOptions {
    int width = 1280, height = 720;
    bool fullscreen = false;
    const char* title = "Kerbside";  // then " - SCENE" once a scene's first frame is drawn
    bool mute = false;
    std::string screenshot;   // save a PNG after `after` seconds of frames, then exit
    float after = 3;
    // Loads what the game starts with, once the window and audio are up; false aborts.
    std::function<bool()> start;
    // Runs after the first frame and before exit (for reports on the run).
    std::function<void()> afterFirstFrame;
    std::function<void()> beforeExit;

    // Recording and replaying a run. `fixedFrames`: every frame is 1/60 s of game time, paced so
    // the game never runs ahead of the clock (times `speed`). `playerInput` false: the keyboard,
    // mouse, touch and pad are ignored (a replay feeds the input), but closing the window still
    // works. `beforeFrame` runs right before each simulated frame, after the input is gathered;
    // `afterFrame` right after it; either returning false ends the loop. The window reports
    // each UI press and scroll-bar drag it makes just before making it.
    bool fixedFrames = false;
    float speed = 1;
    bool playerInput = true;
    std::function<bool()> beforeFrame;
    std::function<bool()> afterFrame;
    std::function<void(Button&)> onButtonPress;
    std::function<void(Scrollbar&, float value)> onScrollbarDrag;

    // Controls of the caller's own (a replay's, the rewind key). `onKey` hears every key going
    // down and up: by the name the game knows it by (after the player's key bindings) while
    // `playerInput`, else by its own name. Without `playerInput`, `onPointer` hears the mouse
    // and F12 still saves a screenshot.
    std::function<void(std::string_view key, bool down)> onKey;
    std::function<void(const PointerEvent&)> onPointer;
    // Runs once a loop before any frame is simulated; true when it moved the game's clock (a
    // seek, a rewind): the pacing starts again from now instead of catching up. While it is set,
    // a `beforeFrame` returning false only ends that loop's frames (a replay holding at its
    // end), not the window.
    std::function<bool()> betweenFrames;
    // With fixed frames: times real time, asked once a loop; 0 simulates nothing (paused).
    std::function<double()> speedNow;
    // Read each drawn frame, when given; the caller keeps them up to date.
    const ReplayOverlay* overlay = nullptr;
    const FreeView* freeView = nullptr;
    // A line to show over the game for a moment: the window takes it and leaves it empty.
    std::string* notice = nullptr;
};

// The exit code, or -1 when no window could be opened (the caller runs headless).
int runGameWindow(const GameWindowOptions& options);

}  // namespace kb::render
