// The destination display over a bus's windscreen: the route's number (the level's) and where
// the bus calls next, "12 StOP 3" and at the end "12 FInISH", lit on seven-segment cells. The
// cells' segments are scene objects (seven a cell, a to g, cells from the left as one looks at
// the bus's front); a lit segment glows in `Litcolor`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"
#include "level/RouteGoal.h"

namespace kb {
class MeshRenderer;
}

// The segments a..g (bits 0..6) that draw a character; an unknown one draws nothing.
uint8_t segmentsOf(char c);
// What the display says for route `route` making for stop `stop` (from 1), or the finish (0).
std::string destinationText(int route, int stop, int cells);

class Destinationsign : public kb::Component {
public:
    std::vector<kb::Ref<kb::MeshRenderer>> Segments;
    kb::Color Litcolor{1, 0.62f, 0.12f, 1};
    std::string Shown;  // read-out: what it says now

    void Start() override;
    void LateUpdate() override;

    static void reflect(kb::ClassBuilder<Destinationsign>& c);

private:
    void show(const std::string& text);
    RouteZones zones_;
    int stop_ = -1;  // the stop shown, -1 nothing yet
};
