// Draws for the traffic (vehicle templates, body paints, horn intervals). One fixed-seed stream
// for the whole run, so headless and scripted runs place the same traffic every time.
#pragma once

#include <cstdint>
#include <random>

namespace traffic {
inline constexpr uint32_t kDefaultSeed = 20261223u;

// The stream's seed is kept beside it so a recorded run can name it and a replay restart it.
struct RandomStream {
    uint32_t seed = kDefaultSeed;
    std::mt19937 engine{kDefaultSeed};
};
inline RandomStream& randomStream() {
    static RandomStream s;
    return s;
}
inline void reseed(uint32_t seed) {
    randomStream().seed = seed;
    randomStream().engine.seed(seed);
}

// A whole number from lo to hi, both included.
inline int randomRange(int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(randomStream().engine);
}
}  // namespace traffic
