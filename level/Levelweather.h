// The time of day and the weather of the level being played: the sun's height and colour, the
// sky, the street lamps lit from dusk, the bus's headlights on after dark and in rain, and rain
// itself (streaks, wet roads, less grip, longer braking; kb::Weather carries it to the renderer
// and the wheels). One in each level's group, so the selected level's is the one that runs; the
// player's Timeofday setting, when not "each level's", overrides the level's own.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

namespace kb {
class Light;
}

KB_ENUM_CLASS(Daytime, Day, Dusk, Night)

// How the sky looks at a time of day, in rain or not. Day keeps the scene's own sun (each
// theme's day has its own light) and the cameras' own sky; `ownSun` says so.
struct Skylook {
    bool ownSun = true;
    float sunPitch = 50;        // degrees above the horizon
    kb::Color sun{1, 1, 1, 1};
    float sunIntensity = 1;     // a share of the scene's own in rain by day
    bool ownSky = true;
    kb::Color horizon{}, zenith{};
    bool lamps = false;         // street lamps lit
    bool headlights = false;
    float rain = 0, wetness = 0;
};
Skylook skylookFor(Daytime t, bool rain);

class Levelweather : public kb::Component {
public:
    Daytime Timeofday = Daytime::Day;
    bool Rain = false;
    kb::Ref<kb::Light> Sun;                  // the scene's directional light
    kb::Ref<kb::GameObject> Streetfurniture; // its lamp posts' "Glow" lights light from dusk
    kb::Ref<kb::GameObject> Buildings;       // and the blocks' "Litwindows" show

    // Read-outs: what this run shows, after the player's setting.
    Daytime Shown = Daytime::Day;
    bool Raining = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void reflect(kb::ClassBuilder<Levelweather>& c);

private:
    void apply();
    bool applied_ = false;
};
