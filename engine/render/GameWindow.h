// The game in a window: events to input, fixed-step simulation on game time paced by the
// display, the frame drawn, and the optional screenshot-and-exit for tests.
#pragma once

#include <functional>
#include <string>

namespace kb {
class Button;
class Scrollbar;
}  // namespace kb

namespace kb::render {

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
};

// The exit code, or -1 when no window could be opened (the caller runs headless).
int runGameWindow(const GameWindowOptions& options);

}  // namespace kb::render
