// Falling rain as thin streaks in a box about the eye. Every drop's place is worked out on the
// GPU from its number and the time, so rain costs no buffer and no per-frame work on the CPU;
// drops keep still in the world as the camera moves and wrap round the box's edges.
#pragma once

#include <epoxy/gl.h>

#include "engine/core/Math.h"

namespace kb::render {

class RainRenderer {
public:
    static constexpr int kMaxDrops = 2400;

    bool init();
    void shutdown();
    // Draws `amount` (0..1) of the full downpour with the scene's view-projection, blended over
    // what is drawn and tested against its depth. Returns the draws made.
    int draw(const Mat4& viewProj, const Vec3& eye, float amount, float seconds, const Color& tint);

private:
    GLuint program_ = 0, vao_ = 0;
    GLint uViewProj_ = -1, uEye_ = -1, uTime_ = -1, uTint_ = -1;
};

}  // namespace kb::render
