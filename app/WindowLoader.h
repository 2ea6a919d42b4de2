// The window, through the window module (app/window): loaded on first use and kept to the end,
// since the window's audio backend and textures live in it.
#pragma once

#include "engine/render/GameWindow.h"

namespace kb::app {

// The window loop's exit code, or -1 when there is no module or no window could be opened.
int runWindow(const render::GameWindowOptions& options);

}  // namespace kb::app
