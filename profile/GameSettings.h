// The player's settings: one table of preference keys with their ranges and defaults, and the
// run-wide mute. Every stored value is a small integer in the profile, so an out-of-range or
// missing value (an older profile, a hand-edited file) reads as the nearest allowed value or the
// default.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

enum class Setting {
    Musicvolume,       // 0..10, tenths of full volume
    Effectsvolume,     // 0..10
    Graphicsquality,   // 0 low, 1 medium, 2 high
    Fullscreen,        // 0 windowed, 1 full screen
    Steersensitivity,  // 1..10, 5 is the bus's own steering speed
    Autocentre,        // 1 the wheel returns to centre when let go, 0 it stays
    Cameradistance,    // 0 near, 1 normal, 2 far
    Units,             // 0 km/h, 1 mph
    Onscreencontrols,  // 0 automatic, the default (hidden when the window finds no touch screen), 1 shown, 2 hidden
    Largetext,         // 1 the HUD's texts are drawn larger
    Timeassist,        // 1 the countdown gets extra time (marked on the complete screen)
    Vsync,             // 1 frames wait for the display's refresh, 0 they do not
    Framecap,          // 0 no cap, else at most kFrameCaps[value] frames a second
    Fullscreensize,    // 0 the desktop's own size, else kFullScreenSizes[value] (full screen only)
    Rumble,            // 1 a controller that can rumbles on hits and crashes
    Ghosts,            // 1 a level shows the best run's ghost bus and the gap to it at each stop
    Automaticdoors,    // 1 the doors open and close by themselves at stops, 0 the driver works them
    Rewind,            // 1 the rewind key takes a level run back 10 seconds (marked as rewound)
    Timeofday,         // 0 each level's own, else kTimesOfDay[value] on every level
    Count
};

struct SettingInfo {
    std::string_view key;
    int min, max, fallback;
};

// The run-wide mute: clear at every launch and never stored (the settings page's mute buttons set
// it); each audio source applies it itself.
inline bool Soundmuted = false;

inline constexpr SettingInfo kSettingInfo[] = {
    {"Musicvolume", 0, 10, 10},     {"Effectsvolume", 0, 10, 10}, {"Graphicsquality", 0, 2, 1},
    {"Fullscreen", 0, 1, 0},       {"Steersensitivity", 1, 10, 5}, {"Autocentre", 0, 1, 1},
    {"Cameradistance", 0, 2, 1},   {"Units", 0, 1, 0},           {"Onscreencontrols", 0, 2, 0},
    {"Largetext", 0, 1, 0},        {"Timeassist", 0, 1, 0},      {"Vsync", 0, 1, 1},
    {"Framecap", 0, 4, 0},         {"Fullscreensize", 0, 4, 0},  {"Rumble", 0, 1, 1},
    {"Ghosts", 0, 1, 1},          {"Automaticdoors", 0, 1, 1}, {"Rewind", 0, 1, 1},
    {"Timeofday", 0, 5, 0},
};

// What each Timeofday value above 0 puts on every level: the time (0 day, 1 dusk, 2 night) and
// whether it rains.
struct TimeOfDayChoice {
    int daytime;
    bool rain;
};
inline constexpr TimeOfDayChoice kTimesOfDay[] = {{0, false}, {0, false}, {1, false}, {2, false}, {0, true}, {2, true}};

// Frames a second for each Framecap value (0: none) and pixels for each Fullscreensize value
// (0: the desktop's).
inline constexpr int kFrameCaps[] = {0, 30, 60, 120, 144};
struct ScreenSize {
    int width, height;
};
inline constexpr ScreenSize kFullScreenSizes[] = {{0, 0}, {1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}};
static_assert(std::size(kSettingInfo) == static_cast<size_t>(Setting::Count));

const SettingInfo& settingInfo(Setting s);
// The stored value, clamped to its range; the default when the profile has none.
int readSetting(Setting s);
// Stores the value clamped to its range and returns what was stored.
int writeSetting(Setting s, int value);
// The next value, wrapping from the top of the range to the bottom (a settings row's button).
int cycleSetting(Setting s);

// Sets the audio system's music and effects volumes from the profile.
void applyVolumeSettings();
// Volumes, full screen and graphics quality from the profile, for a launch in a window. A full
// screen asked for on the command line stays.
void applyLaunchSettings();
// Vsync, frame cap and full-screen size from the profile to the window (also at launch).
void applyDisplaySettings();
// A hit or crash felt through the controller, unless the player turned rumble off.
void rumbleFor(float strength, float seconds);

// Seconds the time assist adds to a level's countdown.
inline constexpr int kTimeAssistSeconds = 60;
// The speed in the player's units, rounded for a read-out.
int speedInUnits(float kmh, int units);
const char* unitsLabel(int units);
// A distance for the guidance read-out: "60 m" / "1.2 km", or "200 ft" / "1.3 mi".
void distanceText(float metres, int units, char* buf, int size);
