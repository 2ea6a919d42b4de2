// Draws for the traffic (vehicle templates, body paints, horn intervals). One fixed-seed stream
// for the whole run, so headless and scripted runs place the same traffic every time.
#pragma once

#include <random>

namespace traffic {
// A whole number from lo to hi, both included.
inline int randomRange(int lo, int hi) {
    static std::mt19937 stream{20261223u};
    return std::uniform_int_distribution<int>(lo, hi)(stream);
}
}  // namespace traffic
