#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/view/Camera.h"
#include "engine/view/Light.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/Screen.h"
#include "engine/view/Weather.h"
#include "engine/core/Time.h"

namespace kb::render {

namespace {

// One draw per run of one mesh: each instance brings its matrices, colour and emission.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in mat3 iNormal;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec3 iEmissive;
layout(location = 11) in vec3 aColor;     // per vertex (a model's materials), else white
layout(location = 12) in vec3 aEmissive;  // per vertex, else none
layout(location = 13) in uint iLights;    // the point lights that reach this instance
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
flat out uint vLights;
out vec3 vShadow;  // where the point lies in the sun's shadow map (its box is orthographic)
out vec3 vLocal;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vEmissive;
void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
    vLocal = aPos;
    vWorld = w.xyz;
    vNormal = iNormal * aNormal;
    vColor = iColor * vec4(aColor, 1.0);
    vEmissive = iEmissive + aEmissive;
    vLights = iLights;
    // Once a vertex rather than once a pixel: across a face the map position is linear. A little
    // off the surface, so a face does not shadow itself.
    vShadow = (uLightViewProj * vec4(vWorld + normalize(vNormal) * 0.08, 1.0)).xyz * 0.5 + 0.5;
    gl_Position = uViewProj * w;
})";

const char* kFragment = R"(#version 330 core
in vec3 vLocal;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vEmissive;
flat in uint vLights;
in vec3 vShadow;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec2 uFog;
uniform vec3 uFogColor;
uniform int uPointCount;
uniform vec4 uPointPos[8];
uniform vec3 uPointColor[8];
uniform vec4 uPointDir[8];  // a spot light's axis and its cone's half-angle cosine; w < -1: all round
uniform float uWet;
uniform sampler2D uTex;
uniform int uUseTex;
uniform float uTexScale;
uniform sampler2DShadow uShadow;
uniform int uUseShadow;
out vec4 fragColor;

float sunVisible(vec3 n) {
    if (uUseShadow == 0) return 1.0;
    vec3 p = vShadow;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // One filtered compare: the sampler weighs the four nearest texels' tests (2x2 PCF), which
    // a software rasteriser does at a quarter of the cost of four taps.
    return texture(uShadow, vec3(p.xy, p.z - 0.0015));
}

void main() {
    // The meshes' normals point outward; no facing test (the left-handed world mirrors winding).
    vec3 n = normalize(vNormal);
    vec3 albedo = vColor.rgb;
    if (uUseTex == 2) {
        // A camera's picture over the unit face, left and right swapped as in a mirror; it
        // shows what the camera saw, so no colour, light or fog of this view falls on it (the
        // mesh's colour is what it shows without a picture).
        fragColor = vec4(texture(uTex, vec2(0.5 - vLocal.x, vLocal.y + 0.5)).rgb, 1.0);
        return;
    }
    if (uUseTex != 0) {
        // Mapped in world space along the surface's main axis, so any box or model tiles evenly.
        vec3 a = abs(n);
        vec2 uv = a.y >= max(a.x, a.z) ? vWorld.xz : (a.x >= a.z ? vWorld.zy : vWorld.xy);
        albedo *= texture(uTex, uv / uTexScale).rgb;
    }
    // A wet road (what faces up) is darker and mirrors: the sky at a glancing look, the lamps
    // in glints.
    float wet = uWet * smoothstep(0.8, 0.95, n.y);
    albedo *= 1.0 - 0.45 * wet;
    vec3 toEye = normalize(uEye - vWorld);
    // Sky light from above, less from below, plus the sun where it is not shadowed.
    // The map is read only where the sun falls: a face turned away has nothing to shadow.
    float sunFacing = max(dot(n, -uSunDir), 0.0);
    vec3 light = uAmbient * (0.75 + 0.25 * n.y) + uSunColor * (sunFacing > 0.0 ? sunFacing * sunVisible(n) : 0.0);
    vec3 glint = vec3(0.0);
    // What the lamps add is held below a bright sunlit face: a wall a few metres ahead of both
    // headlights would otherwise take several times full light and burn out to a white patch.
    vec3 lamps = vec3(0.0);
    // Only the lights that reach this draw: their count, then their indices, 3 bits each. A
    // pixel costs a loop turn for each light it is handed, so a far lamp costs it nothing.
    uint lights = vLights & 15u;
    for (uint k = 0u; k < lights; ++k) {
        int i = int((vLights >> (4u + 3u * k)) & 7u);
        vec3 d = uPointPos[i].xyz - vWorld;
        float dist = length(d);
        vec3 l = d / max(dist, 1e-4);
        float fall = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
        vec4 spot = uPointDir[i];
        // A headlight's beam grazes the road; lit by its square root, the road shows the cone.
        float facing = max(dot(n, l), 0.0);
        float cone = 1.0;
        if (spot.w > -1.0) {
            cone = smoothstep(spot.w, spot.w + 0.06, dot(-l, spot.xyz));
            facing = sqrt(facing);
        }
        vec3 lc = uPointColor[i] * fall * fall * cone;
        lamps += lc * facing;
        glint += lc * pow(max(dot(n, normalize(l + toEye)), 0.0), 48.0);
    }
    light += min(lamps, vec3(1.0));
    vec3 c = albedo * light + vEmissive;
    if (wet > 0.0) c += wet * (uFogColor * 0.45 * pow(1.0 - max(dot(toEye, n), 0.0), 4.0) + glint * 1.5);
    float f = clamp((distance(vWorld, uEye) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    fragColor = vec4(mix(c, uFogColor, f), vColor.a);
})";

// Locations 0 and 2 have to match those in kVertex, because the shadow pass draws with the same
// vertex arrays and instance records.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in mat4 iModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (iModel * vec4(aPos, 1.0)); })";

// Writes no colour: the shadow framebuffer has only a depth attachment, which the rasteriser fills
// by itself.
const char* kDepthFragment = R"(#version 330 core
void main() {})";

// A triangle over the whole screen; each pixel looks along its own view ray.
const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vNdc = p;
    gl_Position = vec4(p, 0.9999, 1.0);
})";

// vNdc scaled by uTan, the tangents of the half view angles, gives each pixel's ray. Below the
// horizon the clamp leaves plain uHorizon. The power of 600 makes the small sun disc and the power
// of 12 the wide glow around it.
const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uSunDir;
uniform vec2 uTan;
out vec4 fragColor;
void main() {
    vec3 d = normalize(uForward + vNdc.x * uTan.x * uRight + vNdc.y * uTan.y * uUp);
    float up = d.y;
    vec3 c = mix(uHorizon, uZenith, pow(clamp(up, 0.0, 1.0), 0.6));
    float sun = max(dot(d, -uSunDir), 0.0);
    c += vec3(1.0, 0.9, 0.7) * (pow(sun, 600.0) * 1.5 + pow(sun, 12.0) * 0.12);
    fragColor = vec4(c, 1.0);
})";

Mat4 viewMatrix(const Vec3& right, const Vec3& up, const Vec3& forward, const Vec3& eye) {
    // The world is left-handed (+Z forward); view space looks down -Z with +X right.
    Mat4 view;
    // Forward is negated to make view space look down -Z: a point 5 units ahead of the eye gets a
    // view z of -5.
    const Vec3 axes[3] = {right, up, -forward};
    for (int r = 0; r < 3; ++r) {
        view.at(r, 0) = axes[r].x;
        view.at(r, 1) = axes[r].y;
        view.at(r, 2) = axes[r].z;
        // Moves the eye to the origin, measured along each camera axis. The bottom row is left as
        // Mat4 constructs it.
        view.at(r, 3) = -dot(axes[r], eye);
    }
    return view;
}

// The determinant of the upper-left 3x3: negative where the matrix mirrors.
float det3(const Mat4& m) {
    return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
           m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
           m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

// Each primitive's half extents in its own space (box, cylinder, sphere, plane, capsule).
const Vec3 kHalf[kPrimitiveCount] = {{0.5f, 0.5f, 0.5f}, {0.5f, 1, 0.5f}, {0.5f, 0.5f, 0.5f}, {5, 0, 5}, {0.5f, 1, 0.5f}};

// Radius of the sphere around a box of half extents `half` as `m` places it.
float boxReach(const Mat4& m, const Vec3& half) {
    // Adds up the lengths of the three scaled half axes, which is never less than the distance to
    // a corner, even under uneven scale. The result errs on the large side: an unscaled unit cube
    // gives 1.5, while its corners are about 0.87 away. So culling by it does not drop a box that
    // shows.
    const float h[3] = {half.x, half.y, half.z};
    float reach = 0;
    for (int c = 0; c < 3; ++c)
        reach += h[c] * std::sqrt(m.at(0, c) * m.at(0, c) + m.at(1, c) * m.at(1, c) + m.at(2, c) * m.at(2, c));
    return reach;
}

// The six planes of a view-projection matrix (inward normals, unit length): a sphere wholly
// outside one of them is not seen.
void frustumPlanes(const Mat4& m, float planes[6][4]) {
    for (int i = 0; i < 3; ++i) {
        for (int sign : {1, -1}) {
            float* p = planes[i * 2 + (sign < 0)];
            // A point is inside when -w <= x <= w in clip space, and likewise for y and z. Row 3
            // plus or minus row i states each half of that as a plane: left, right, bottom, top,
            // near, far.
            for (int c = 0; c < 4; ++c) p[c] = m.at(3, c) + static_cast<float>(sign) * m.at(i, c);
            // With unit normals the plane equation gives a true distance, which sphereVisible can
            // compare with a radius. A zero normal is left alone to avoid dividing by 0.
            const float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            if (len > 0)
                for (int c = 0; c < 4; ++c) p[c] /= len;
        }
    }
}

// Errs towards visible: a sphere that touches a plane passes, and so may one beyond a corner of
// the frustum that is not wholly outside a single plane.
bool sphereVisible(const float planes[6][4], const Vec3& c, float radius) {
    for (int i = 0; i < 6; ++i)
        if (planes[i][0] * c.x + planes[i][1] * c.y + planes[i][2] * c.z + planes[i][3] < -radius) return false;
    return true;
}

}  // namespace

RenderQuality renderQualityFor(int level) {
    // Low: no shadows, a nearer horizon, one mirror and the 3D view at 60% of the window's
    // pixels; medium: coarser shadows, two mirrors, 85%; high: the renderer's best. Below high a
    // texture reads one mipmap level a pixel, not two blended: half the texture reads of a
    // software rasteriser, for a seam where the level changes that the distance hides.
    static constexpr RenderQuality kLevels[] = {{false, 1024, 220, 1, 0.6f, false},
                                                {true, 1024, 300, 2, 0.85f, false},
                                                {true, 2048, 400, 3, 1.0f, true}};
    RenderQuality q = kLevels[std::clamp(level, 0, 2)];
    q.mirrors = Screen::mirrorsFor(level);  // the game leaves out the mirrors beyond these
    return q;
}

// Copies the camera's pose and lens, so the renderer works from plain values. The mask becomes
// unsigned for the bit tests in gather; -1 turns into all 32 layers.
ViewSetup ViewSetup::of(const Camera& c) {
    ViewSetup v;
    const Transform& t = c.transform();
    v.eye = t.position();
    Quat q = t.rotation();
    v.right = q * Vec3::right();
    v.up = q * Vec3::up();
    v.forward = q * Vec3::forward();
    v.orthographic = c.orthographic;
    v.fieldOfView = c.fieldOfView;
    v.orthographicSize = c.orthographicSize;
    v.nearClip = c.nearClip;
    v.farClip = c.farClip;
    v.background = c.backgroundColor;
    v.cullingMask = static_cast<unsigned>(c.cullingMask);
    return v;
}

bool SceneRenderer::init() {
    const char* plain = std::getenv("KB_PLAIN_LOOK");
    plain_ = plain && std::strcmp(plain, "") != 0 && std::strcmp(plain, "0") != 0;
    program_ = buildProgram(kVertex, kFragment);
    depthProgram_ = buildProgram(kDepthVertex, kDepthFragment);
    skyProgram_ = buildProgram(kSkyVertex, kSkyFragment);
    if (!program_ || !depthProgram_ || !skyProgram_) return false;
    buildPrimitives(meshes_);
    auto at = [this](const char* n) { return glGetUniformLocation(program_, n); };
    uViewProj_ = at("uViewProj");
    uSunDir_ = at("uSunDir");
    uSunColor_ = at("uSunColor");
    uAmbient_ = at("uAmbient");
    uEye_ = at("uEye");
    uFog_ = at("uFog");
    uFogColor_ = at("uFogColor");
    uPointCount_ = at("uPointCount");
    uPointPos_ = at("uPointPos");
    uPointColor_ = at("uPointColor");
    uPointDir_ = at("uPointDir");
    uWet_ = at("uWet");
    uTex_ = at("uTex");
    uUseTex_ = at("uUseTex");
    uTexScale_ = at("uTexScale");
    uShadow_ = at("uShadow");
    uUseShadow_ = at("uUseShadow");
    uLightViewProj_ = at("uLightViewProj");
    dViewProj_ = glGetUniformLocation(depthProgram_, "uViewProj");
    auto sky = [this](const char* n) { return glGetUniformLocation(skyProgram_, n); };
    sRight_ = sky("uRight");
    sUp_ = sky("uUp");
    sForward_ = sky("uForward");
    sHorizon_ = sky("uHorizon");
    sZenith_ = sky("uZenith");
    sSunDir_ = sky("uSunDir");
    sTan_ = sky("uTan");
    // Meshes without colours of their own read these constant values: white, no emission.
    glVertexAttrib3f(11, 1, 1, 1);
    glVertexAttrib3f(12, 0, 0, 0);
    glVertexAttribI1ui(13, 0);  // and no point light
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &instanceVbo_);
    for (const GpuMesh& m : meshes_) bindInstanceAttributes(m, instanceVbo_, kInstanceFloats);
    models_.setInstanceBuffer(instanceVbo_, kInstanceFloats);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    instances_.reserve(4096 * kInstanceFloats);
    if (!particles_.init() || !rain_.init()) return false;
    items_.reserve(4096);
    runs_.reserve(4096);
    shadowDrawnFor_.casters.reserve(4096);
    shadowNow_.casters.reserve(4096);
    shadowValid_ = false;
    return true;
}

void SceneRenderer::shutdown() {
    for (GLuint* p : {&program_, &depthProgram_, &skyProgram_})
        if (*p) glDeleteProgram(*p), *p = 0;
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_), skyVao_ = 0;
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_), instanceVbo_ = 0;
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_), shadowFbo_ = 0;
    if (shadowDepth_) glDeleteTextures(1, &shadowDepth_), shadowDepth_ = 0;
    shadowSize_ = 0;
    shadowValid_ = false;
    destroyPrimitives(meshes_);
    models_.shutdown();
    textures_.clear();
    particles_.shutdown();
    rain_.shutdown();
}

void SceneRenderer::setPicture(int slot, const MeshRenderer* on, GLuint texture) {
    if (slot < 0 || slot >= kMaxPictures) return;
    // gather only compares this pointer with the live renderers and does not read through it. A
    // null renderer or a texture of 0 switches the slot off.
    pictureOn_[slot] = on;
    pictures_[slot].id = texture;
}

void SceneRenderer::clearPictures() {
    for (int i = 0; i < kMaxPictures; ++i) setPicture(i, nullptr, 0);
}

bool SceneRenderer::ensureShadowMap() {
    int size = std::clamp(quality_.shadowMapSize, 256, 4096);
    if (shadowFbo_ && shadowSize_ == size) return true;
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowDepth_) glDeleteTextures(1, &shadowDepth_);
    glGenTextures(1, &shadowDepth_);
    glBindTexture(GL_TEXTURE_2D, shadowDepth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindTexture(GL_TEXTURE_2D, 0);
    shadowSize_ = size;
    shadowValid_ = false;  // a new map holds nothing yet
    if (!ok) {
        glDeleteFramebuffers(1, &shadowFbo_);
        glDeleteTextures(1, &shadowDepth_);
        shadowFbo_ = shadowDepth_ = 0;
        quality_.shadows = false;  // this GL cannot; draw without
    }
    return ok;
}

void SceneRenderer::gather(const ViewSetup& v, const Mat4& viewProj, std::vector<CasterPose>* casters) {
    items_.clear();
    if (casters) casters->clear();
    culled_ = 0;
    float planes[6][4];
    frustumPlanes(viewProj, planes);
    for (MeshRenderer* r : MeshRenderer::all()) {
        int k = static_cast<int>(r->mesh);
        if (k < 0 || k >= kPrimitiveCount) continue;
        int layer = r->gameObject()->layer;
        if (layer >= 0 && layer < 32 && !(v.cullingMask & (1u << layer))) continue;
        const Mat4& world = r->transform().localToWorldMatrix();
        const bool model = !r->model.empty();
        // The box around what it draws, in its own space: a unit primitive's, or the model's.
        Vec3 boxCentre{}, half = kHalf[k];
        const ModelDraw* draw = model ? models_.find(*r) : nullptr;
        if (model) {
            if (!draw) continue;
            boxCentre = (draw->lo + draw->hi) * 0.5f;
            half = (draw->hi - draw->lo) * 0.5f;
        }
        const Vec3 centre = world.transformPoint(boxCentre);
        const float reach = boxReach(world, half);
        if (!sphereVisible(planes, centre, reach)) {
            ++culled_;
            continue;
        }
        if (!v.orthographic) {
            if (length(centre - v.eye) > quality_.drawDistance + reach) {
                ++culled_;
                continue;
            }
            // What the eye is in, or nearer to than the near plane, would show cut open or from
            // inside (a camera pressed against a wall or a roof): it is left out instead.
            if (model ? nearBox(world * Mat4::trs(boxCentre, Quat{}, Vec3{1, 1, 1}), half, v.eye, v.nearClip)
                      : k != 3 && nearBox(world, half, v.eye, v.nearClip))
                continue;
        }
        const float depth = dot(centre - v.eye, v.forward);
        const Faces faces = k == 3 && !model ? Faces::Both : (det3(world) < 0 ? Faces::FrontMirrored : Faces::Front);
        const uint32_t lights = packLightsReaching(centre, reach, points_, pointCount_);
        const size_t first = items_.size();
        auto noteCaster = [&] {
            bool casts = false;
            for (size_t i = first; i < items_.size(); ++i) casts = casts || (items_[i].castShadows && !items_[i].blend);
            if (casters && casts)
                casters->push_back({r, {centre, world.transformPoint(boxCentre + half),
                                        world.transformPoint(boxCentre + Vec3{half.x, -half.y, -half.z})}});
        };
        // A model as its box: in the plain look (in its first piece's colour), and on a map from
        // above (in the colour of its top), where one instanced draw serves every model in the map
        // and their own meshes would cost a draw each kind.
        if (draw && (plain_ || v.orthographic)) {
            const Color c0 = plain_ ? (draw->pieces.empty() ? Color{1, 1, 1, 1} : draw->pieces.front().color)
                                    : draw->topColor;
            const Color c{c0.r * r->color.r, c0.g * r->color.g, c0.b * r->color.b, 1};
            items_.push_back({&meshes_[0], world * Mat4::trs(boxCentre, Quat{}, half * 2.0f), c, r->emission, nullptr, 1,
                              false, r->castShadows, 0, false, depth, lights, faces});
            noteCaster();
            continue;
        }
        const SurfaceTexture* tex = r->texture.empty() || plain_ ? nullptr : textures_.find(r->texture.name);
        float scale = r->textureScale > 0.01f ? r->textureScale : 0.01f;
        bool picture = false;
        for (int i = 0; i < kMaxPictures; ++i)
            if (pictureOn_[i] == r && pictures_[i].id) {
                tex = &pictures_[i];
                picture = true;
            }
        if (draw) {
            for (const ModelPiece& p : draw->pieces) {
                Color c{p.color.r * r->color.r, p.color.g * r->color.g, p.color.b * r->color.b, p.color.a * r->color.a};
                Color e{p.emissive.r + r->emission.r, p.emissive.g + r->emission.g, p.emissive.b + r->emission.b, 1};
                const Mat4 w = world * p.pose;
                items_.push_back({p.mesh, w, c, e, tex, scale, p.blend || c.a < 1, r->castShadows, 0, picture, depth, lights,
                                  det3(w) < 0 ? Faces::FrontMirrored : Faces::Front});
            }
        } else {
            items_.push_back({&meshes_[k], world, r->color, r->emission, tex, scale, r->color.a < 1 && !picture,
                              r->castShadows, 0, picture, depth, lights, faces});
        }
        noteCaster();
    }
    // Solid first, then see-through, each grouped by mesh, texture and its scale, so each group is
    // one instanced draw; within a solid group the nearest first. See-through items were never
    // sorted by depth (they are drawn without writing it), so grouping them loses nothing, and
    // fifty cars' windows become one draw a model. std::sort, unlike stable_sort, needs no
    // scratch memory.
    for (size_t i = 0; i < items_.size(); ++i) items_[i].order = static_cast<uint32_t>(i);
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.blend != b.blend) return !a.blend;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.texture != b.texture) return a.texture < b.texture;
        if (a.textureScale != b.textureScale) return a.textureScale < b.textureScale;
        if (a.faces != b.faces) return a.faces < b.faces;
        if (!a.blend && a.depth != b.depth) return a.depth < b.depth;
        return a.order < b.order;
    });
    orderRuns();
}

void SceneRenderer::orderRuns() {
    runs_.clear();
    for (size_t from = 0; from < items_.size();) {
        const Item& first = items_[from];
        size_t to = from + 1;
        while (to < items_.size() && items_[to].blend == first.blend && items_[to].mesh == first.mesh &&
               items_[to].texture == first.texture && items_[to].textureScale == first.textureScale &&
               items_[to].faces == first.faces)
            ++to;
        runs_.push_back({from, to});
        from = to;
    }
    // The solid runs by their nearest item, nearest first: what they hide is then rejected by
    // the depth test before its pixels are shaded. The see-through runs stay after them.
    const auto solidEnd = std::find_if(runs_.begin(), runs_.end(), [this](const Run& r) { return items_[r.from].blend; });
    std::sort(runs_.begin(), solidEnd, [this](const Run& a, const Run& b) {
        const float da = items_[a.from].depth, db = items_[b.from].depth;
        return da != db ? da < db : a.from < b.from;
    });
}

void SceneRenderer::drawRun(size_t from, size_t to, bool depthOnly) {
    instances_.clear();
    for (size_t i = from; i < to; ++i) {
        const Item& it = items_[i];
        if (depthOnly && (it.blend || !it.castShadows)) continue;
        const size_t at = instances_.size();
        instances_.resize(at + kInstanceFloats);
        float* rec = instances_.data() + at;
        for (int c = 0; c < 16; ++c) rec[c] = it.world.m[c];
        normalMatrix(it.world, rec + 16);
        rec[25] = it.color.r;
        rec[26] = it.color.g;
        rec[27] = it.color.b;
        rec[28] = it.color.a;
        rec[29] = it.emissive.r;
        rec[30] = it.emissive.g;
        rec[31] = it.emissive.b;
        std::memcpy(rec + 32, &it.lights, sizeof(uint32_t));  // read as an integer attribute
    }
    if (instances_.empty()) return;
    const GLsizei count = static_cast<GLsizei>(instances_.size() / kInstanceFloats);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // A fresh store each time, so the driver need not wait for the last draw that read it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(float)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances_.size() * sizeof(float)), instances_.data());
    glBindVertexArray(items_[from].mesh->vao);
    glDrawElementsInstanced(GL_TRIANGLES, items_[from].mesh->indexCount, GL_UNSIGNED_INT, nullptr, count);
    drawn_ += count;
    if (!depthOnly) triangles_ += static_cast<long>(items_[from].mesh->indexCount / 3) * count;
    ++drawCalls_;
}

namespace {
// The sun's box: half its width, and its depth along the sun.
constexpr float kShadowHalf = 70, kShadowDepth = 300;

// The sun's axes: right and up across it, forward along it.
void sunAxes(const Vec3& sunDir, Vec3& r, Vec3& u) {
    r = normalize(cross(Vec3::up(), sunDir));
    if (length(cross(Vec3::up(), sunDir)) < 1e-3f) r = Vec3::right();
    u = cross(sunDir, r);
}
}  // namespace

Vec3 SceneRenderer::shadowBoxCentre(const ViewSetup& v, const Vec3& sunDir) const {
    // An orthographic box along the sun around the ground ahead of the camera.
    Vec3 flat{v.forward.x, 0, v.forward.z};
    Vec3 centre = v.eye + (length(flat) > 0.1f ? normalize(flat) : Vec3{}) * (kShadowHalf * 0.6f);
    centre.y = 0;
    Vec3 r, u;
    sunAxes(sunDir, r, u);
    // Snap the box to whole shadow texels so shadows do not shimmer as the camera moves.
    float texel = 2 * kShadowHalf / static_cast<float>(shadowSize_);
    float cr = std::floor(dot(centre, r) / texel) * texel, cu = std::floor(dot(centre, u) / texel) * texel;
    return r * cr + u * cu + sunDir * dot(centre, sunDir);
}

void SceneRenderer::drawShadows(const Vec3& sunDir, const Vec3& boxCentre) {
    Vec3 r, u;
    sunAxes(sunDir, r, u);
    Mat4 view = viewMatrix(r, u, sunDir, boxCentre - sunDir * (kShadowDepth * 0.5f));
    Mat4 proj = Mat4::ortho(-kShadowHalf, kShadowHalf, -kShadowHalf, kShadowHalf, 0.1f, kShadowDepth);
    lightViewProj_ = proj * view;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(depthProgram_);
    glUniformMatrix4fv(dViewProj_, 1, GL_FALSE, lightViewProj_.m);
    // Runs of one mesh, whatever their textures: depth has no colour. Only the faces toward the
    // sun: behind a closed mesh's lit side, its far side changes no depth in the map.
    const bool mirrored = det3(view) < 0;
    for (size_t from = 0; from < items_.size();) {
        size_t to = from + 1;
        while (to < items_.size() && items_[to].mesh == items_[from].mesh && items_[to].faces == items_[from].faces &&
               !items_[to].blend)
            ++to;
        if (!items_[from].blend) {
            setFaces(items_[from].faces, mirrored);
            drawRun(from, to, true);
        }
        from = to;
    }
    glDisable(GL_CULL_FACE);
}

void SceneRenderer::setFaces(Faces f, bool mirroredView) {
    if (f == Faces::Both) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes wind their faces counter-clockwise seen from outside; a view or a transform that
    // mirrors the world turns that over on the screen.
    glFrontFace(mirroredView != (f == Faces::FrontMirrored) ? GL_CW : GL_CCW);
}

void SceneRenderer::drawSky(const ViewSetup& v, int width, int height, const Vec3& sunDir, const Color& zenith) {
    float tanY = std::tan(v.fieldOfView * 0.5f * kDeg2Rad);
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    Color h = v.background;
    // Drawn after the solid meshes, just in front of the far plane and without writing depth:
    // only the pixels nothing covers are shaded as sky.
    glDepthMask(GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(skyProgram_);
    glUniform3f(sRight_, v.right.x, v.right.y, v.right.z);
    glUniform3f(sUp_, v.up.x, v.up.y, v.up.z);
    glUniform3f(sForward_, v.forward.x, v.forward.y, v.forward.z);
    glUniform3f(sHorizon_, h.r, h.g, h.b);
    glUniform3f(sZenith_, zenith.r, zenith.g, zenith.b);
    glUniform3f(sSunDir_, sunDir.x, sunDir.y, sunDir.z);
    glUniform2f(sTan_, tanY * aspect, tanY);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    ++drawCalls_;
}

void SceneRenderer::draw(const ViewSetup& view0, int width, int height) {
    // The scene's weather: its sky stands in for a perspective camera's background (a map seen
    // from above keeps its own), and wet roads and rain come with it.
    ViewSetup v = view0;
    if (Weather::skySet() && !v.orthographic) v.background = Weather::horizon();
    glClearColor(v.background.r, v.background.g, v.background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawn_ = 0;
    drawCalls_ = 0;
    triangles_ = 0;
    if (!program_ || width <= 0 || height <= 0) return;

    Mat4 view = viewMatrix(v.right, v.up, v.forward, v.eye);
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    float farClip = std::min(v.farClip, quality_.drawDistance + 50);
    Mat4 proj = v.orthographic ? Mat4::ortho(-v.orthographicSize * aspect, v.orthographicSize * aspect,
                                             -v.orthographicSize, v.orthographicSize, v.nearClip, v.farClip)
                               : Mat4::perspective(v.fieldOfView, aspect, v.nearClip, farClip);
    Mat4 viewProj = proj * view;

    Vec3 sunDir = normalize(Vec3{-0.4f, -1.0f, 0.5f});
    Color sun{1.0f, 0.96f, 0.88f, 1};
    float sunIntensity = 0.85f;
    float pointPos[4 * kMaxPointLights];
    float pointColor[3 * kMaxPointLights];
    float pointDir[4 * kMaxPointLights];
    float pointScore[kMaxPointLights];
    int points = 0;
    bool haveSun = false;
    for (Light* l : Light::all()) {
        if (l->type == LightType::Directional) {
            if (haveSun) continue;
            haveSun = true;
            sunDir = normalize(l->transform().forward());
            sun = l->color;
            sunIntensity = l->intensity;
            continue;
        }
        if (l->intensity <= 0) continue;
        Vec3 p = l->transform().position();
        const float range = l->range > 0.01f ? l->range : 0.01f;
        // Only lights that can reach what the camera sees, and of those the nearest (a street of
        // lamps has more than the shader takes): the light whose reach comes closest wins.
        if (!v.orthographic && dot(p - v.eye, v.forward) < -range) continue;
        const float score = length(p - v.eye) - range;
        int at = points;
        if (points == kMaxPointLights) {
            at = static_cast<int>(std::max_element(pointScore, pointScore + points) - pointScore);
            if (pointScore[at] <= score) continue;
        } else {
            ++points;
        }
        pointScore[at] = score;
        points_[at] = {p, range};
        pointPos[at * 4 + 0] = p.x;
        pointPos[at * 4 + 1] = p.y;
        pointPos[at * 4 + 2] = p.z;
        pointPos[at * 4 + 3] = range;
        pointColor[at * 3 + 0] = l->color.r * l->intensity;
        pointColor[at * 3 + 1] = l->color.g * l->intensity;
        pointColor[at * 3 + 2] = l->color.b * l->intensity;
        const Vec3 axis = l->type == LightType::Spot ? normalize(l->transform().forward()) : Vec3{};
        pointDir[at * 4 + 0] = axis.x;
        pointDir[at * 4 + 1] = axis.y;
        pointDir[at * 4 + 2] = axis.z;
        pointDir[at * 4 + 3] = l->type == LightType::Spot
                                   ? std::cos(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * kDeg2Rad)
                                   : -2.0f;
    }
    const Color zenith = Weather::skySet() ? Weather::zenith()
                                           : Color{v.background.r * 0.45f, v.background.g * 0.6f,
                                                   std::min(1.0f, v.background.b * 1.05f), 1};
    const float wet = plain_ || v.orthographic ? 0.0f : Weather::wetness();

    pointCount_ = points;

    bool shadows = quality_.shadows && !plain_ && !v.orthographic && sunIntensity > 0.05f && ensureShadowMap();
    textures_.setSmooth(quality_.smoothTextures);
    gather(v, viewProj, shadows ? &shadowNow_.casters : nullptr);

    GLint fbo = 0, viewport[4];
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &fbo);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    shadowDrawn_ = false;
    if (shadows) {
        // The map is drawn again only when what it shows would change: a standing scene, and a
        // scene whose casters move less than about a texel, keep the last one.
        shadowNow_.sunDir = sunDir;
        shadowNow_.boxCentre = shadowBoxCentre(v, sunDir);
        shadowNow_.mapSize = shadowSize_;
        const float texel = 2 * kShadowHalf / static_cast<float>(shadowSize_);
        const ShadowLimits limits{texel, 4.0f, 0.005f};
        if (!shadowValid_ || shadowMapStale(shadowDrawnFor_, shadowNow_, limits)) {
            drawShadows(sunDir, shadowNow_.boxCentre);
            std::swap(shadowDrawnFor_, shadowNow_);
            shadowValid_ = true;
            shadowDrawn_ = true;
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(fbo));
            glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        }
    }
    glEnable(GL_DEPTH_TEST);
    bool skyDrawn = v.orthographic || plain_;

    glUseProgram(program_);
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProj.m);
    glUniform3f(uSunDir_, sunDir.x, sunDir.y, sunDir.z);
    glUniform3f(uSunColor_, sun.r * sunIntensity, sun.g * sunIntensity, sun.b * sunIntensity);
    // The sky's light dims with the sun, so a night scene is dark but for its lamps.
    float sky = std::clamp(sunIntensity / 0.85f, 0.2f, 1.2f);
    glUniform3f(uAmbient_, 0.40f * sky, 0.43f * sky, 0.50f * sky);
    glUniform3f(uEye_, v.eye.x, v.eye.y, v.eye.z);
    float fogFar = std::min(farClip, 400.0f);
    glUniform2f(uFog_, fogFar * 0.45f, fogFar);
    glUniform3f(uFogColor_, v.background.r, v.background.g, v.background.b);
    glUniform1i(uPointCount_, points);
    if (points) {
        glUniform4fv(uPointPos_, points, pointPos);
        glUniform3fv(uPointColor_, points, pointColor);
        glUniform4fv(uPointDir_, points, pointDir);
    }
    glUniform1f(uWet_, wet);
    glUniform1i(uTex_, 0);
    glUniform1i(uShadow_, 1);
    glUniform1i(uUseShadow_, shadows ? 1 : 0);
    if (shadows) {
        glUniformMatrix4fv(uLightViewProj_, 1, GL_FALSE, lightViewProj_.m);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowDepth_);
        glActiveTexture(GL_TEXTURE0);
    }

    bool blending = false;
    glUniform1i(uUseTex_, 0);
    int texMode = 0;  // 0 plain colour, 1 a surface texture, 2 a camera's picture
    // Runs of one mesh, texture and scale, solid ones (nearest first) and then see-through ones.
    const bool mirroredView = det3(view) < 0;
    for (const Run& run : runs_) {
        const Item& first = items_[run.from];
        // See-through meshes show both sides (a window seen from inside the bus).
        setFaces(first.blend ? Faces::Both : first.faces, mirroredView);
        if (first.blend && !skyDrawn) {
            drawSky(v, width, height, sunDir, zenith);
            skyDrawn = true;
            glUseProgram(program_);
            texMode = -1;  // set again below
        }
        if (first.blend && !blending) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            blending = true;
        }
        const int mode = first.picture ? 2 : (first.texture ? 1 : 0);
        if (mode != texMode) glUniform1i(uUseTex_, texMode = mode);
        if (first.texture) {
            glBindTexture(GL_TEXTURE_2D, first.texture->id);
            glUniform1f(uTexScale_, first.textureScale);
        }
        drawRun(run.from, run.to, false);
    }
    if (!skyDrawn) drawSky(v, width, height, sunDir, zenith);
    if (blending) {
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    if (!v.orthographic) drawCalls_ += particles_.draw(viewProj, v.right, v.up, v.cullingMask);
    // Rain last, over everything; lit a little by the sky, so it shows grey by day and faint at night.
    if (!v.orthographic && !plain_ && Weather::rain() > 0) {
        const Color tint{0.55f + 0.35f * v.background.r, 0.58f + 0.35f * v.background.g, 0.62f + 0.35f * v.background.b,
                         0.35f};
        drawCalls_ += rain_.draw(viewProj, v.eye, Weather::rain(), static_cast<float>(Time::time()), tint);
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace kb::render
