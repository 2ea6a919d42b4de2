// The top-down map of a level and of a run on it, drawn in software (no display needed): the
// level's still shapes seen from above in their colours, icons for the stops, the finish, the
// traffic lights, stars, save points and crash points, and the bus's path coloured by speed with
// marks where it ran a red light, hit something and served a stop.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "level/GhostTrack.h"

namespace kb::app {

struct MapShape {
    enum class Form { Quad, Ellipse };
    Form form = Form::Quad;
    float pts[4][2]{};           // Quad: corners on the ground (x, z), in order around it
    float cx = 0, cz = 0, rx = 0, rz = 0;  // Ellipse
    float top = 0;               // height of its top: higher shapes are drawn later
    float area = 0;
    float r = 0, g = 0, b = 0, a = 1;
};

struct MapFeature {
    enum class Kind { Stop, Finish, Light, Star, Savepoint, Crashpoint, Start };
    Kind kind = Kind::Stop;
    float x = 0, z = 0;
};

struct LevelLayout {
    int level = 1;
    std::vector<MapShape> shapes;
    std::vector<MapFeature> features;
};

struct TracePoint {
    float x = 0, z = 0, speed = 0;  // m/s
};

struct TraceMark {
    enum class Kind { RedLight, Hit, StopServed };
    Kind kind = Kind::Hit;
    float x = 0, z = 0;
};

struct RunTrace {
    std::vector<TracePoint> path;
    std::vector<TraceMark> marks;
    std::vector<TracePoint> ghost;  // the path of the best run the ghost drove, when there was one
};

// The level as the live scene holds it now (the level's objects switched on, the bus at its
// start): its still shapes and its features. Moving things (the bus, traffic, passengers) are left out.
LevelLayout captureLevelLayout(int level);

// A ghost track as a path for the map: its positions, with the speed between each two.
std::vector<TracePoint> ghostPath(const GhostTrack& track);

// Draws the layout and, when given, the run on it (and its ghost's path under it), and writes
// the PNG.
bool writeMapPng(const LevelLayout& layout, const RunTrace* trace, const std::filesystem::path& file, std::string& error);

}  // namespace kb::app
