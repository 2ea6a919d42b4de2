// The window module, loaded by kerbside only when it opens a window, so headless runs never map
// the window, GL and audio libraries: it runs the window loop for the options the executable
// filled in (playing or replaying a run). The engine and game come from the executable, which
// exports them.
#include "engine/render/GameWindow.h"

extern "C" int kbRunGameWindow(const kb::render::GameWindowOptions* options) {
    return kb::render::runGameWindow(*options);
}
