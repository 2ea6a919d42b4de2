/*
 * Shows the bus's speed, gear and share of top speed, read from its controller each late frame.
 * The two texts are rewritten only when their value changes; the dial is set every time.
 */
#include "level/Speedometer.h"

#include <cmath>
#include <cstdio>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/CheckTrigger.h"
#include "profile/GameSettings.h"
#include "vehicle/BusController.h"

void Speedometer::reflect(kb::ClassBuilder<Speedometer>& c) {
    c.field("Speedtext", &Speedometer::Speedtext)
        .field("Unitstext", &Speedometer::Unitstext)
        .field("Geartext", &Speedometer::Geartext)
        .field("Needle", &Speedometer::Needle)
        .field("Speed", &Speedometer::Speed)
        .field("Gear", &Speedometer::Gear);
}
KB_COMPONENT(Speedometer);

void Speedometer::Start() {
    // Read once, so a units change made later shows only after another Start.
    units_ = readSetting(Setting::Units);
    if (kb::Text* t = Unitstext.get()) t->text = unitsLabel(units_);
}

void Speedometer::LateUpdate() {
    const CheckTrigger* bus = CheckTrigger::Obj.get();
    const kb::BusController* drive = bus ? bus->gameObject()->getComponent<kb::BusController>() : nullptr;
    if (!drive) return;
    const float kmh = drive->speedKmh();
    Speed = speedInUnits(kmh, units_);
    const char* gear = drive->gearLabel();
    if (Gear != gear) {
        Gear = gear;
        if (kb::Text* t = Geartext.get()) t->text = gear;
    }
    // shown_ starts at -1, so a standing bus still gets its first 0 written.
    if (Speed != shown_) {
        shown_ = Speed;
        char buf[16];
        std::snprintf(buf, sizeof buf, "%d", Speed);
        if (kb::Text* t = Speedtext.get()) t->text = buf;
    }
    // Reversing fills the dial too, and the floor of 1 avoids dividing by a zero top speed: 45 of
    // 90 km/h gives 0.5.
    if (kb::Image* dial = Needle.get())
        dial->fillAmount = std::fmin(1.0f, std::fabs(kmh) / std::fmax(1.0f, drive->topSpeedKmh));
}
