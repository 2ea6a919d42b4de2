// The cab's mirrors, fitted to the window when the first-person cab comes up and whenever the
// window changes size. The graphics quality draws a picture in the first one, two or three
// mirrors (kb::Screen::mirrorsFor); the others are left out, housing and camera, rather than
// shown blank. Each mirror kept stands where the cab was designed to show it on a 16:9 frame, as
// a share of the window's width and height, and moves up or down (and, where the gap is short,
// shrinks) to keep clear of the HUD's panels named in Keepclear, so that on a 4:3 window or a
// phone it is still on the screen and not under the minimap or the route guide. A moved mirror
// keeps its distance from the driver's eye and turns to face it; its camera goes with it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/UiLayout.h"

class CabMirrors : public kb::Component {
public:
    std::vector<kb::Ref<kb::GameObject>> Mirrors;        // housings, in the order the quality keeps them
    std::vector<kb::Ref<kb::GameObject>> Mirrorcameras;  // each one's camera (its picture's glass is its target)
    kb::Ref<kb::GameObject> Vehicle;                     // the bus the cab is in
    std::vector<std::string> Keepclear;                  // HUD objects, by name
    float Designaspect = 16.0f / 9.0f;
    float Margin = 0.015f;    // kept from the window's edges and the HUD's panels, a share of its height
    float Smallest = 0.35f;   // a mirror shrinks to fit a gap down to this share of its size

    // Read-outs (scripts and tests).
    int Shown = 0;

    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;

    // Puts the mirrors for the window's size and the graphics quality now.
    void Fit();

    static void reflect(kb::ClassBuilder<CabMirrors>& c);

private:
    struct Home {
        kb::Vec3 position;   // in the vehicle's frame
        kb::Vec3 scale;      // the housing's local scale
        float glassWidth = 0, glassHeight = 0;  // metres
    };
    bool recordHomes();

    std::vector<Home> homes_;
    bool recorded_ = false;
    int fittedWidth_ = 0, fittedHeight_ = 0;
    kb::UiLayout layout_;
};
