// The game in a window: events to input, fixed-step simulation on game time paced by the
// display, the frame drawn, and the optional screenshot-and-exit for tests.
#pragma once

#include <functional>
#include <string>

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
};

// The exit code, or -1 when no window could be opened (the caller runs headless).
int runGameWindow(const GameWindowOptions& options);

}  // namespace kb::render
