/*
 * Shows the stored settings as text and changes them one step at a time. Settings are addressed by
 * number: a button's argument, an index into Valuetexts and a Setting value are the same thing. A
 * step writes the new value, applies it where something outside the store must be told, then
 * redraws the rows.
 */
#include "menus/Settingsoptions.h"

#include <cstdio>

#include "engine/ui/Text.h"
#include "engine/view/Screen.h"
#include "menus/Menupage.h"
#include "profile/GameSettings.h"
#include "profile/KeyBindings.h"

void Settingsoptions::reflect(kb::ClassBuilder<Settingsoptions>& c) {
    c.field("Valuetexts", &Settingsoptions::Valuetexts)
        .op("Stepup", &Settingsoptions::Stepup)
        .op("Stepdown", &Settingsoptions::Stepdown)
        .op("Refresh", &Settingsoptions::Refresh);
}
KB_COMPONENT(Settingsoptions);

namespace {
// Count follows the last real setting, so it serves as the exclusive upper bound.
bool valid(int setting) { return setting >= 0 && setting < static_cast<int>(Setting::Count); }
}  // namespace

// Returns either a fixed string or buf, so the result is usable only as long as buf is. The value
// indexes the tables directly and must already lie within its setting's range.
const char* Settingsoptions::valueText(int setting, int value, char* buf, int size) {
    static const char* const kQuality[] = {"LOW", "MEDIUM", "HIGH"};
    static const char* const kDistance[] = {"NEAR", "NORMAL", "FAR"};
    static const char* const kControls[] = {"AUTO", "SHOWN", "HIDDEN"};
    static const char* const kTimes[] = {"LEVEL'S OWN", "DAY", "DUSK", "NIGHT", "RAIN", "NIGHT RAIN"};
    const size_t n = static_cast<size_t>(size);
    switch (static_cast<Setting>(setting)) {
        case Setting::Musicvolume:
        // Volumes are kept in steps of ten: a value of 7 reads "70 %".
        case Setting::Effectsvolume: std::snprintf(buf, n, "%d %%", value * 10); return buf;
        case Setting::Graphicsquality: return kQuality[value];
        case Setting::Fullscreen: return value ? "FULL SCREEN" : "WINDOWED";
        case Setting::Steersensitivity: std::snprintf(buf, n, "%d", value); return buf;
        case Setting::Cameradistance: return kDistance[value];
        case Setting::Units: return unitsLabel(value);
        case Setting::Onscreencontrols: return kControls[value];
        case Setting::Timeassist:
            if (!value) return "OFF";
            std::snprintf(buf, n, "+%d S", kTimeAssistSeconds);
            return buf;
        case Setting::Framecap:
            // Zero means no cap and is answered before the table is consulted; Fullscreensize
            // treats its zero the same way.
            if (!value) return "NONE";
            std::snprintf(buf, n, "%d FPS", kFrameCaps[value]);
            return buf;
        case Setting::Fullscreensize:
            if (!value) return "DESKTOP";
            std::snprintf(buf, n, "%d X %d", kFullScreenSizes[value].width, kFullScreenSizes[value].height);
            return buf;
        case Setting::Autocentre:
        case Setting::Largetext:
        case Setting::Vsync:
        case Setting::Rumble:
        case Setting::Ghosts:
        case Setting::Automaticdoors:
        case Setting::Rewind: return value ? "ON" : "OFF";
        case Setting::Timeofday: return kTimes[value];
        case Setting::Count: break;
    }
    return "";
}

// Puts the stored volumes and key bindings into effect on creation, before the player changes
// anything.
void Settingsoptions::Awake() {
    applyVolumeSettings();
    applyKeyBindings();
}

void Settingsoptions::OnEnable() { Refresh(); }

void Settingsoptions::Refresh() {
    char buf[32];
    // Stops at the shorter of the two lists, so a page may show fewer rows than there are
    // settings.
    for (size_t k = 0; k < Valuetexts.size() && valid(static_cast<int>(k)); ++k) {
        kb::Text* t = Valuetexts[k].get();
        const int setting = static_cast<int>(k);
        if (t) t->text = valueText(setting, readSetting(static_cast<Setting>(setting)), buf, sizeof buf);
    }
}

void Settingsoptions::step(int setting, int by) {
    // An unknown number is dropped before anything is written, and no click is heard.
    if (!valid(setting)) return;
    const auto s = static_cast<Setting>(setting);
    // The screen calls below use what writeSetting returns, not the sum passed to it.
    const int v = writeSetting(s, readSetting(s) + by);
    switch (s) {
        case Setting::Musicvolume:
        case Setting::Effectsvolume: applyVolumeSettings(); break;
        case Setting::Fullscreen: kb::Screen::setFullScreen(v == 1); break;
        case Setting::Graphicsquality: kb::Screen::setGraphicsQuality(v); break;
        case Setting::Vsync:
        case Setting::Framecap:
        case Setting::Fullscreensize: applyDisplaySettings(); break;
        // The remaining settings are only stored here; no apply call is made for them.
        default: break;
    }
    if (Menupage* menu = Menupage::Obj.get()) menu->Playbuttonsound();
    Refresh();
}

void Settingsoptions::Stepup(int setting) { step(setting, 1); }
void Settingsoptions::Stepdown(int setting) { step(setting, -1); }
