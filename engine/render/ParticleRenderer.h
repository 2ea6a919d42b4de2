// Draws every live ParticleSystem's particles as camera-facing soft discs in one buffer a blend
// mode, after the scene's see-through surfaces. The vertex buffer is kept between frames.
#pragma once

#include <epoxy/gl.h>

#include <vector>

#include "engine/core/Math.h"

namespace kb::render {

class ParticleRenderer {
public:
    bool init();
    void shutdown();
    // Draws with the scene's view-projection; `right`/`up` are the camera's axes. Returns draws.
    int draw(const Mat4& viewProj, const Vec3& right, const Vec3& up, unsigned cullingMask);

private:
    struct Vertex {
        float x, y, z, cx, cy, size, r, g, b, a;
    };
    int flush(bool additive);

    GLuint program_ = 0, vao_ = 0, vbo_ = 0;
    GLint uViewProj_ = -1, uRight_ = -1, uUp_ = -1;
    std::vector<Vertex> vertices_;
    size_t capacity_ = 0;  // of the GL buffer, in vertices
};

}  // namespace kb::render
