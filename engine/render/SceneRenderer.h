// The forward renderer for the 3D view: every live MeshRenderer lit by the first directional
// Light (or a default sun) plus a sky-tinted ambient, the kMaxPointLights nearest point and spot
// lights, the sun's shadow map, surface textures mapped in world space, emissive lamps, a
// gradient sky and distance fog toward the horizon colour (the camera's background colour, or
// the scene's Weather sky), wet roads and falling rain.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/view/DrawPlan.h"
#include "engine/render/GlUtil.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/RainRenderer.h"
#include "engine/render/SurfaceTextures.h"

namespace kb {
class Camera;
class MeshRenderer;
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

struct RenderQuality {
    bool shadows = true;
    int shadowMapSize = 2048;
    float drawDistance = 400;  // metres; fog closes in before it
    int mirrors = 3;           // camera pictures drawn onto meshes a frame, at most
    float resolutionScale = 1; // the 3D view's pixels per window pixel, scaled up to the window
    bool smoothTextures = true; // surface textures blend between their mipmap levels (trilinear)
};

// The graphics-quality setting's levels (0 low, 1 medium, 2 high; others clamped).
RenderQuality renderQualityFor(int level);

class SceneRenderer {
public:
    static constexpr int kMaxPointLights = 8;

    bool init();
    void shutdown();
    // Draws into the bound framebuffer's viewport (width × height pixels).
    void draw(const ViewSetup& view, int width, int height);
    // Meshes drawn, draw calls made and renderers left out as outside the view, in the last draw.
    int lastDrawCount() const { return drawn_; }
    int lastDrawCalls() const { return drawCalls_; }
    int lastCulled() const { return culled_; }
    long lastTriangles() const { return triangles_; }  // in the colour pass
    // Whether the last draw drew the sun's shadow map anew (else it used the one before).
    bool lastShadowMapDrawn() const { return shadowDrawn_; }
    void setQuality(const RenderQuality& q) { quality_ = q; }
    const RenderQuality& quality() const { return quality_; }
    // A camera's picture (a colour texture) shown on a mesh in place of its lit colour, mapped
    // over the mesh's own x-y face and flipped left to right, as a mirror shows it. Set anew
    // each frame; a slot with no texture shows the mesh plainly.
    static constexpr int kMaxPictures = 4;
    // The plain look, for measuring what the art costs: a model drawn as its box in its first
    // material's colour, no surface textures, no shadows, no sky. KB_PLAIN_LOOK=1 in the
    // environment starts a renderer in it.
    void setPlainLook(bool on) { plain_ = on; }
    bool plainLook() const { return plain_; }
    void setPicture(int slot, const MeshRenderer* on, GLuint texture);
    void clearPictures();

private:
    // Which faces of a solid mesh are drawn: those that face the eye (the faces turning away are
    // hidden behind them, and a software rasteriser pays for each triangle it sets up), the same
    // for a mesh mirrored by its transform (its winding turned over), or both sides (a plane).
    enum class Faces : uint8_t { Front, FrontMirrored, Both };
    void setFaces(Faces f, bool mirroredView);
    // One mesh to draw, gathered once a frame and used by the shadow and colour passes.
    struct Item {
        const GpuMesh* mesh;
        Mat4 world;
        Color color, emissive;
        const SurfaceTexture* texture;
        float textureScale;
        bool blend, castShadows;
        uint32_t order;
        bool picture;  // `texture` is a camera's picture, mapped on the mesh's face and unlit
        float depth;     // of its centre along the view, for drawing the nearest first
        uint32_t lights; // the point lights that reach it (packLightsReaching)
        Faces faces;
    };
    // One instanced draw of the colour pass: items[from, to).
    struct Run {
        size_t from, to;
    };
    // Gathers what the view sees; with `casters`, also the shadow casters among it.
    void gather(const ViewSetup& v, const Mat4& viewProj, std::vector<CasterPose>* casters);
    void orderRuns();
    // Draws items[from, to) (one mesh) as one instanced call: model matrix, normal matrix,
    // colour and emission per instance, or the model matrix alone for the depth pass.
    void drawRun(size_t from, size_t to, bool depthOnly);
    // Where the sun's box would stand for this view, snapped to whole shadow texels.
    Vec3 shadowBoxCentre(const ViewSetup& v, const Vec3& sunDir) const;
    void drawShadows(const Vec3& sunDir, const Vec3& boxCentre);
    void drawSky(const ViewSetup& v, int width, int height, const Vec3& sunDir, const Color& zenith);
    bool ensureShadowMap();

    GLuint program_ = 0, depthProgram_ = 0, skyProgram_ = 0, skyVao_ = 0, instanceVbo_ = 0;
    GpuMesh meshes_[kPrimitiveCount];
    GLint uViewProj_ = -1, uSunDir_ = -1,
          uSunColor_ = -1, uAmbient_ = -1, uEye_ = -1, uFog_ = -1, uFogColor_ = -1, uPointCount_ = -1,
          uPointPos_ = -1, uPointColor_ = -1, uPointDir_ = -1, uWet_ = -1, uTex_ = -1, uUseTex_ = -1, uTexScale_ = -1, uShadow_ = -1,
          uUseShadow_ = -1, uLightViewProj_ = -1;
    GLint dViewProj_ = -1;
    GLint sRight_ = -1, sUp_ = -1, sForward_ = -1, sHorizon_ = -1, sZenith_ = -1, sSunDir_ = -1, sTan_ = -1;
    GLuint shadowFbo_ = 0, shadowDepth_ = 0;
    int shadowSize_ = 0;
    int drawn_ = 0, drawCalls_ = 0, culled_ = 0;
    long triangles_ = 0;
    // One instance record: model (16), normal matrix (9), colour (4), emission (3), and a word
    // of its point lights.
    static constexpr int kInstanceFloats = 33;
    std::vector<float> instances_;  // kept between frames
    RenderQuality quality_;
    bool plain_ = false;
    ModelRenderer models_;
    ParticleRenderer particles_;
    RainRenderer rain_;
    SurfaceTextures textures_;
    const MeshRenderer* pictureOn_[kMaxPictures] = {};
    SurfaceTexture pictures_[kMaxPictures];
    std::vector<Item> items_;  // kept between frames: a steady frame does not grow it
    std::vector<Run> runs_;    // likewise
    // This frame's point lights, as gather() hands them to the items they reach.
    PointLightReach points_[kMaxPointLights];
    int pointCount_ = 0;
    // The shadow map and what it was drawn for; a frame whose sun, box and casters still match
    // (within a texel or so) keeps it.
    ShadowScene shadowDrawnFor_, shadowNow_;
    bool shadowValid_ = false, shadowDrawn_ = false;
    Mat4 lightViewProj_;
};

}  // namespace kb::render
