// What the sky and the roads are like in the scene now, for the renderer and the wheels: the sky's
// colours (in place of a perspective camera's background, so every view of the scene, mirrors
// too, shows the same evening), falling rain and how wet the roads are. A level sets it as it
// starts and puts it back as it ends; with nothing set the renderer draws its own day sky and the
// roads are dry.
#pragma once

#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

namespace kb {

class Weather {
public:
    // The sky from the horizon up; `set` false: each camera's background, as before.
    static void setSky(const Color& horizon, const Color& zenith) {
        horizon_ = horizon;
        zenith_ = zenith;
        skySet_ = true;
    }
    static bool skySet() { return skySet_; }
    static const Color& horizon() { return horizon_; }
    static const Color& zenith() { return zenith_; }
    // 0 dry weather .. 1 a downpour: the streaks falling past the camera.
    static void setRain(float r) { rain_ = r < 0 ? 0 : (r > 1 ? 1 : r); }
    static float rain() { return rain_; }
    // 0 dry .. 1 soaked: roads darken and mirror the lights, tyres grip less.
    static void setWetness(float w) { wetness_ = w < 0 ? 0 : (w > 1 ? 1 : w); }
    static float wetness() { return wetness_; }
    // Back to a dry day under each camera's own sky.
    static void reset() {
        skySet_ = false;
        rain_ = 0;
        wetness_ = 0;
    }

    static void reflect(ClassBuilder<Weather>& c);

private:
    static inline bool skySet_ = false;
    static inline Color horizon_{0.49f, 0.66f, 0.85f, 1};
    static inline Color zenith_{0.22f, 0.4f, 0.89f, 1};
    static inline float rain_ = 0;
    static inline float wetness_ = 0;
};

}  // namespace kb
