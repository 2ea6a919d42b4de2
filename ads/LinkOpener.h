// Opens a link in the desktop's browser or store application without ever blocking the game,
// through the engine's platform functions.
//
// On a desktop session `xdg-open` is started directly, with the link as its one argument: no
// shell sees the link, so no character of it is interpreted. The child is reaped in the
// background. Headless runs (KERBSIDE_HEADLESS set and not "0", or neither DISPLAY nor WAYLAND_DISPLAY set)
// start nothing and log the argument that would have been passed, so tests can see it. Nor
// does a replay (platform::refuseProgramStarts), which keeps the links the run asked for.
#pragma once

#include <string_view>

class LinkOpener {
public:
    // Only http and https links are opened; anything else is refused with a log line, so a
    // setting can never make the opener take an option or a local file.
    static void Open(std::string_view link);
};
