// The player's keys: one table of the game's keyboard actions (each named by its default key, the
// name the drive keys and the buttons' shortcuts use), the controller button for each, and the
// keys the player has moved, kept in the profile under "Keybindings" as `action=Key` pairs
// separated by commas (only actions off their default). applyKeyBindings hands them to the
// engine's KeyMap, which every key press passes through.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

struct KeyActionInfo {
    std::string_view id;          // its name in the profile
    std::string_view label;       // as the controls and help pages show it
    std::string_view defaultKey;  // also the name the game's key handling knows it by
    std::string_view pad;         // the controller's button or stick for it, "-" for none
};

inline constexpr KeyActionInfo kKeyActions[] = {
    {"throttle", "ACCELERATE", "W", "RIGHT TRIGGER"},
    {"brake", "BRAKE / REVERSE", "S", "LEFT TRIGGER"},
    {"steerleft", "STEER LEFT", "A", "LEFT STICK"},
    {"steerright", "STEER RIGHT", "D", "LEFT STICK"},
    {"handbrake", "HANDBRAKE", "Space", "A"},
    {"camera", "CAMERA VIEW", "C", "Y"},
    {"horn", "HORN", "H", "B"},
    {"headlights", "HEADLIGHTS", "L", "BACK"},
    {"indicatorleft", "LEFT INDICATOR", "Q", "LB"},
    {"indicatorright", "RIGHT INDICATOR", "E", "RB"},
    {"hazards", "HAZARDS", "X", "X"},
    {"pause", "PAUSE", "P", "START"},
    {"skip", "SKIP BOARDING VIEW", "Return", "A"},
    {"screenshot", "SCREENSHOT", "F12", "-"},  // the window saves it (engine/render/GameWindow.cpp)
    {"doors", "DOORS", "F", "D-PAD UP"},
    {"kneel", "KNEEL AND RAMP", "K", "D-PAD DOWN"},
};
// The controller's A is on both the handbrake and the skip of the boarding view. They never act
// at once: the skip only works while passengers board, and the bus is held at its stop for all
// of that time, so a handbrake then changes nothing. No other button has two actions.
inline constexpr int kKeyActionCount = static_cast<int>(std::size(kKeyActions));
// Always itself: backs out of every page (and pauses), so the player can never lock themselves
// out of the menus.
inline constexpr std::string_view kFixedKey = "Escape";

// The key action k is on now (its default unless the player moved it).
std::string boundKey(int action);
// Hands the profile's keys to the engine's key map (at each scene's start).
void applyKeyBindings();

struct RebindResult {
    bool changed = false;
    int swappedWith = -1;  // the action that had the key and now has action's old one
    bool refused = false;  // the fixed key
};
// Puts action on `key`, stores it and applies it. A key another action has is swapped with it.
RebindResult rebindKey(int action, std::string_view key);
// Every action back on its default key.
void resetKeyBindings();
// "W", "SPACE", "RETURN": a key name as the pages show it.
std::string keyLabel(std::string_view key);
