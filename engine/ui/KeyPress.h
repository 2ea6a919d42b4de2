// A key press as the game sees it, from the window or the script harness alike. The camera key
// switches the view; any key then presses the on-screen button that lists it among its
// `shortcuts`. Only a button the player could click takes the key: the topmost one whose centre
// is on screen and not covered by another touch target, so a page laid over the HUD (pause,
// fail, continue) takes the key and a covered button never runs.
#pragma once

#include <string_view>

namespace kb {

class Button;
class UiLayout;

// The button a key press would run now, or null.
Button* shortcutButton(const UiLayout& layout, std::string_view keyName);
// Handles a press of the physical key `physical` as the window does: a capture takes it, else it
// stands for the key the player moved there (KeyMap); returns whether a button ran.
bool pressKey(const UiLayout& layout, std::string_view physical);
// Key names are compared without regard to case ("Escape", "escape").
bool sameKeyName(std::string_view a, std::string_view b);

}  // namespace kb
