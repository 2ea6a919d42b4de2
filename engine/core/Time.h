// The engine's clocks. Game time advances by frame time x time scale; fixed steps are 0.02 s.
#pragma once

#include <cstdint>

namespace kb {

struct TimeState {
    double time = 0;            // game time since start
    double unscaledTime = 0;
    double fixedTime = 0;
    float deltaTime = 0;        // game time of this frame (the fixed step inside FixedUpdate)
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    static float deltaTime() { return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime; }
    static float fixedDeltaTime() { return s.fixedDeltaTime; }
    static float unscaledDeltaTime() { return s.unscaledDeltaTime; }
    static double time() { return s.inFixedStep ? s.fixedTime : s.time; }
    static double unscaledTime() { return s.unscaledTime; }
    static float timeScale() { return s.timeScale; }
    static void setTimeScale(float v) { s.timeScale = v < 0 ? 0 : v; }
    static uint64_t frameCount() { return s.frameCount; }
    static TimeState& state() { return s; }

private:
    static inline TimeState s{};
};

}  // namespace kb
