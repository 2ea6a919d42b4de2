// The cab's own instruments, live while the first-person cab is (they sit under it): a dial whose
// needle turns after the bus's speed, standstill at -Sweep/2 and top speed at +Sweep/2 about the
// needle's own z axis; seven-segment read-outs of the speed in the player's units and the gear
// (its number driving forward, else "r", "n", "P" as the HUD's R, N, P), each in its own colour,
// and optionally of the stops (served, then the route's count; the shipped cab leaves them to the
// route guide's "STOP k OF n", which stays in every view). While they are live the HUD's flat
// speedometer panel is hidden, and shown again when the cab goes.
//
// A digit is seven segment meshes in the order a (top), b (top right), c (bottom right),
// d (bottom), e (bottom left), f (top left), g (middle); a lit one glows in its read-out's colour
// and an unlit one is not drawn, so no ghost of an "8" stands behind the figures.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"
#include "level/RouteGoal.h"

namespace kb {
class MeshRenderer;
}

class CabDashboard : public kb::Component {
public:
    kb::Ref<kb::GameObject> Needle;
    float Sweep = 240;
    std::vector<kb::Ref<kb::MeshRenderer>> Speeddigits;  // 7 a digit, the hundreds first
    std::vector<kb::Ref<kb::MeshRenderer>> Geardigit;    // 7
    std::vector<kb::Ref<kb::MeshRenderer>> Stopdigits;   // 7 served, then 7 of the route's
    kb::Color Litcolor{1.0f, 0.55f, 0.12f, 1};
    kb::Color Gearcolor{0.85f, 0.95f, 1.0f, 1};
    kb::Color Stopcolor{0.35f, 1.0f, 0.45f, 1};

    // Read-outs (scripts and tests).
    int Speed = 0;
    int Stopsserved = 0, Stopstotal = 0;
    int Litsegments = 0;    // segments drawn now, over every read-out
    float Needleangle = 0;  // degrees about the needle's z, from straight up

    // Segments lit for a digit 0-9, or for the gear letters; bit k is segment k (a = bit 0).
    static int segmentsFor(int digit);
    static int segmentsForGear(char gear);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    static void reflect(kb::ClassBuilder<CabDashboard>& c);

private:
    void showDigit(const std::vector<kb::Ref<kb::MeshRenderer>>& segs, size_t first, int lit, const kb::Color& on);
    void hideHud(bool hide);

    int units_ = 0;
    RouteZones zones_;  // this level's stops, found at its start
    std::vector<kb::Ref<kb::GameObject>> hidden_;  // HUD parts this dashboard took away
};
