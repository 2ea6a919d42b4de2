// The forward renderer for the 3D view: every live MeshRenderer lit by the first directional
// Light (or a default sun) plus ambient, and up to kMaxPointLights point lights, with distance
// fog toward the camera's background colour.
#pragma once

#include <epoxy/gl.h>

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GlUtil.h"

namespace kb {
class Camera;
}

namespace kb::render {

struct ViewSetup {
    Vec3 eye{};
    Vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    bool orthographic = false;
    float fieldOfView = 60, orthographicSize = 5;
    float nearClip = 0.3f, farClip = 1000;
    Color background{0.49f, 0.66f, 0.85f, 1};
    unsigned cullingMask = ~0u;

    static ViewSetup of(const Camera& c);
};

class SceneRenderer {
public:
    static constexpr int kMaxPointLights = 8;

    bool init();
    void shutdown();
    // Draws into the bound framebuffer's viewport (width × height pixels).
    void draw(const ViewSetup& view, int width, int height);
    // Objects drawn, draw calls made and objects left out as outside the view, in the last draw.
    int lastDrawCount() const { return drawn_; }
    int lastDrawCalls() const { return drawCalls_; }
    int lastCulled() const { return culled_; }

private:
    GLuint program_ = 0;
    GpuMesh meshes_[kPrimitiveCount];
    // Per instance: model matrix (16), normal matrix (9), colour (4).
    static constexpr int kInstanceFloats = 29;
    GLuint instanceVbo_[kPrimitiveCount] = {};
    std::vector<float> instances_[kPrimitiveCount];
    GLint uViewProj_ = -1, uSunDir_ = -1, uSunColor_ = -1,
          uAmbient_ = -1, uEye_ = -1, uFog_ = -1, uFogColor_ = -1, uPointCount_ = -1, uPointPos_ = -1,
          uPointColor_ = -1;
    int drawn_ = 0, drawCalls_ = 0, culled_ = 0;
};

}  // namespace kb::render
