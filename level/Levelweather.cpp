/*
 * Turns a time of day and a rain flag into a Skylook, then writes it to the sun, kb::Weather, the
 * street lamps and the lit windows. Awake chooses between the level's own values and the player's
 * setting and calls apply; Start works out the same look again for the bus's headlights.
 * kb::Weather is shared state, so it is reset before new values go in and again when the component
 * is destroyed.
 */
#include "level/Levelweather.h"

#include <vector>

#include "engine/view/Light.h"
#include "engine/view/Weather.h"
#include "level/Leveltarget.h"
#include "profile/GameSettings.h"
#include "vehicle/BusLamps.h"

void Levelweather::reflect(kb::ClassBuilder<Levelweather>& c) {
    c.field("Timeofday", &Levelweather::Timeofday)
        .field("Rain", &Levelweather::Rain)
        .field("Sun", &Levelweather::Sun)
        .field("Streetfurniture", &Levelweather::Streetfurniture)
        .field("Buildings", &Levelweather::Buildings)
        .field("Shown", &Levelweather::Shown)
        .field("Raining", &Levelweather::Raining);
}
KB_COMPONENT(Levelweather);

Skylook skylookFor(Daytime t, bool rain) {
    Skylook s;
    switch (t) {
        // Day keeps the struct's defaults, which leave the scene's sun and sky in place.
        case Daytime::Day: break;
        case Daytime::Dusk:
            // Values follow the member order of Skylook, so reordering its fields changes their
            // meaning here. Rain and wetness are left out and keep 0.
            s = {false, 9, {1, 0.52f, 0.28f, 1}, 0.7f, false, {0.86f, 0.5f, 0.34f, 1}, {0.2f, 0.24f, 0.45f, 1}, true, true};
            break;
        case Daytime::Night:
            // The moon: high, faint and blue, enough to make out the streets between the lamps.
            s = {false, 38, {0.55f, 0.65f, 1, 1}, 0.13f, false, {0.05f, 0.07f, 0.13f, 1}, {0.01f, 0.015f, 0.05f, 1}, true,
                 true};
            break;
    }
    if (rain) {
        // Overcast: the light dims and greys, the sky closes in grey at the brightness of the hour.
        const float bright = t == Daytime::Day ? 1.0f : (t == Daytime::Dusk ? 0.55f : 0.12f);
        // Scales what the hour set: dusk goes from 0.7 to 0.315, day from 1 to 0.45.
        s.sunIntensity *= 0.45f;
        // Only day still has ownSun set here, so dusk and night keep their own light colour in
        // rain.
        if (s.ownSun) s.sun = {0.85f, 0.88f, 0.92f, 1};
        s.ownSky = false;
        s.horizon = {0.58f * bright, 0.61f * bright, 0.65f * bright, 1};
        s.zenith = {0.42f * bright, 0.45f * bright, 0.5f * bright, 1};
        s.headlights = true;
        // Rain by day turns on the headlights but leaves the street lamps off.
        s.lamps = s.lamps || t != Daytime::Day;
        s.rain = 1;
        s.wetness = 1;
    }
    return s;
}

void Levelweather::Awake() {
    Shown = Timeofday;
    Raining = Rain;
    const int chosen = readSetting(Setting::Timeofday);
    // 0 keeps the level's own values; a higher setting is an index into kTimesOfDay and must lie
    // inside that table.
    if (chosen > 0) {
        Shown = static_cast<Daytime>(kTimesOfDay[chosen].daytime);
        Raining = kTimesOfDay[chosen].rain;
    }
    apply();
}

void Levelweather::apply() {
    const Skylook s = skylookFor(Shown, Raining);
    if (kb::Light* sun = Sun.get()) {
        if (!s.ownSun) {
            const kb::Vec3 e = sun->transform().eulerAngles();
            // Replaces the height and clears the roll but keeps the scene's compass direction, so
            // shadows still fall along the same line.
            sun->transform().setEulerAngles({s.sunPitch, e.y, 0});
            sun->color = s.sun;
            sun->intensity = s.sunIntensity;
        } else if (Raining) {
            sun->color = s.sun;
            // Multiplies the scene's own intensity in place, so apply must run once per loaded
            // sun: a second pass would take 0.45 of it down to about 0.2.
            sun->intensity *= s.sunIntensity;
        }
    }
    kb::Weather::reset();
    // By dry day setSky is skipped, and the reset just above is what leaves the cameras' own sky
    // showing.
    if (!s.ownSky) kb::Weather::setSky(s.horizon, s.zenith);
    kb::Weather::setRain(s.rain);
    kb::Weather::setWetness(s.wetness);
    if (kb::GameObject* street = Streetfurniture.get()) {
        std::vector<kb::Light*> glows;
        street->getComponentsInChildren(glows, true);
        for (kb::Light* l : glows)
            if (l->gameObject()->name == "Glow") l->setEnabled(s.lamps);
    }
    if (kb::GameObject* blocks = Buildings.get())
        for (kb::Transform* block : blocks->transform().children())
            for (kb::Transform* part : block->children())
                if (part->gameObject()->name == "Litwindows") part->gameObject()->setActive(s.lamps);
    applied_ = true;
}

// The bus is spawned as the level starts; its headlights come on once it is there.
void Levelweather::Start() {
    if (!skylookFor(Shown, Raining).headlights) return;
    if (kb::GameObject* bus = Leveltarget::Instantiateplayerobj.get())
        if (auto* lamps = bus->getComponent<kb::BusLamps>()) lamps->headlights = true;
}

void Levelweather::OnDestroy() {
    if (applied_) kb::Weather::reset();
}
