/*
 * Keeps the player's settings in PlayerPrefs and passes them on to the audio, screen and rumble
 * systems. Reads and writes both clamp to the ranges in kSettingInfo, and the apply functions
 * fetch their values through readSetting. Writing only stores a value, so a caller that wants it
 * to take effect at once must also call the matching apply function.
 */
#include "profile/GameSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Rumble.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/view/Screen.h"

// The enum value is the table index, so both must keep the same order; the static_assert compares
// only their lengths. Setting::Count is not a valid argument.
const SettingInfo& settingInfo(Setting s) { return kSettingInfo[static_cast<size_t>(s)]; }

int readSetting(Setting s) {
    const SettingInfo& info = settingInfo(s);
    if (!kb::PlayerPrefs::hasKey(info.key)) return info.fallback;
    // A stored Framecap of 9 reads as 4.
    return std::clamp(kb::PlayerPrefs::getInt(info.key, info.fallback), info.min, info.max);
}

int writeSetting(Setting s, int value) {
    const SettingInfo& info = settingInfo(s);
    const int v = std::clamp(value, info.min, info.max);
    kb::PlayerPrefs::setInt(info.key, v);
    return v;
}

int cycleSetting(Setting s) {
    const SettingInfo& info = settingInfo(s);
    const int v = readSetting(s);
    // Wraps to the setting's own minimum: Steersensitivity goes from 10 to 1, not to 0.
    return writeSetting(s, v >= info.max ? info.min : v + 1);
}

// The sign is dropped, so reversing reads as a positive speed. In mph, 50 km/h is 31.07 and shows
// 31.
int speedInUnits(float kmh, int units) {
    const float v = std::fabs(kmh) * (units == 1 ? 0.621371f : 1.0f);
    return static_cast<int>(std::lround(v));
}

const char* unitsLabel(int units) { return units == 1 ? "MPH" : "KM/H"; }

void applyVolumeSettings() {
    kb::AudioSystem::get().setVolumes(static_cast<float>(readSetting(Setting::Musicvolume)) / 10.0f,
                                      static_cast<float>(readSetting(Setting::Effectsvolume)) / 10.0f);
}

void applyLaunchSettings() {
    applyVolumeSettings();
    // A stored 0 makes no call, so a full screen already on is left alone.
    if (readSetting(Setting::Fullscreen) == 1) kb::Screen::setFullScreen(true);
    kb::Screen::setGraphicsQuality(readSetting(Setting::Graphicsquality));
    applyDisplaySettings();
}

void applyDisplaySettings() {
    kb::Screen::setVsync(readSetting(Setting::Vsync) == 1);
    // The clamp to 0..4 keeps this index and the one below inside their five-entry tables; a
    // higher maximum needs more entries.
    kb::Screen::setFrameCap(kFrameCaps[readSetting(Setting::Framecap)]);
    const ScreenSize size = kFullScreenSizes[readSetting(Setting::Fullscreensize)];
    kb::Screen::setFullScreenSize(size.width, size.height);
}

void rumbleFor(float strength, float seconds) {
    if (readSetting(Setting::Rumble) == 1) kb::Rumble::request(strength, seconds);
}

// Short distances are rounded to 10 ft or 5 m: 62 m shows "60 m", and 61 m in feet shows "200 ft".
// Miles take over at 1000 ft, about 305 m.
void distanceText(float metres, int units, char* buf, int size) {
    const size_t n = static_cast<size_t>(size);
    if (units == 1) {
        const float feet = metres * 3.28084f;
        if (feet < 1000) std::snprintf(buf, n, "%d ft", static_cast<int>(std::lround(feet / 10) * 10));
        else std::snprintf(buf, n, "%.1f mi", static_cast<double>(metres / 1609.344f));
    } else if (metres < 1000) {
        std::snprintf(buf, n, "%d m", static_cast<int>(std::lround(metres / 5) * 5));
    } else {
        std::snprintf(buf, n, "%.1f km", static_cast<double>(metres / 1000));
    }
}
