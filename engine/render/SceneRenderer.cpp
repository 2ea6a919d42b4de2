#include "engine/render/SceneRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/view/Camera.h"
#include "engine/view/Light.h"
#include "engine/view/MeshRenderer.h"

namespace kb::render {

namespace {

const char* kVertex = R"(#version 330 core
in vec3 aPos;
in vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormal;
out vec3 vWorld;
out vec3 vNormal;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormal * aNormal;
    gl_Position = uViewProj * w;
})";

const char* kFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec2 uFog;
uniform vec3 uFogColor;
uniform int uPointCount;
uniform vec4 uPointPos[8];
uniform vec3 uPointColor[8];
out vec4 fragColor;
void main() {
    // The meshes' normals point outward; no facing test (the left-handed world mirrors winding).
    vec3 n = normalize(vNormal);
    // Sky light from above, less from below, plus the sun.
    vec3 light = uAmbient * (0.8 + 0.2 * n.y) + uSunColor * max(dot(n, -uSunDir), 0.0);
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPos[i].xyz - vWorld;
        float dist = length(d);
        float fall = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
        light += uPointColor[i] * fall * fall * max(dot(n, d / max(dist, 1e-4)), 0.0);
    }
    vec3 c = uColor.rgb * light;
    float f = clamp((distance(vWorld, uEye) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    fragColor = vec4(mix(c, uFogColor, f), uColor.a);
})";

// Upper-left 3x3 of a column-major matrix, inverted and transposed (normals under any scale).
void normalMatrix(const Mat4& m, float out[9]) {
    float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    if (std::fabs(det) < 1e-12f) det = 1e-12f;
    float inv = 1.0f / det;
    // inverse^T = cofactor matrix / det; stored column-major.
    float cof[3][3] = {{A, B, C},
                       {-(b * i - c * h), a * i - c * g, -(a * h - b * g)},
                       {b * f - c * e, -(a * f - c * d), a * e - b * d}};
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) out[col * 3 + row] = cof[row][col] * inv;
}

}  // namespace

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
    program_ = buildProgram(kVertex, kFragment);
    if (!program_) return false;
    buildPrimitives(meshes_);
    uViewProj_ = glGetUniformLocation(program_, "uViewProj");
    uModel_ = glGetUniformLocation(program_, "uModel");
    uNormal_ = glGetUniformLocation(program_, "uNormal");
    uColor_ = glGetUniformLocation(program_, "uColor");
    uSunDir_ = glGetUniformLocation(program_, "uSunDir");
    uSunColor_ = glGetUniformLocation(program_, "uSunColor");
    uAmbient_ = glGetUniformLocation(program_, "uAmbient");
    uEye_ = glGetUniformLocation(program_, "uEye");
    uFog_ = glGetUniformLocation(program_, "uFog");
    uFogColor_ = glGetUniformLocation(program_, "uFogColor");
    uPointCount_ = glGetUniformLocation(program_, "uPointCount");
    uPointPos_ = glGetUniformLocation(program_, "uPointPos");
    uPointColor_ = glGetUniformLocation(program_, "uPointColor");
    return true;
}

void SceneRenderer::shutdown() {
    if (program_) glDeleteProgram(program_);
    program_ = 0;
    destroyPrimitives(meshes_);
}

void SceneRenderer::draw(const ViewSetup& v, int width, int height) {
    glClearColor(v.background.r, v.background.g, v.background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawn_ = 0;
    if (!program_ || width <= 0 || height <= 0) return;

    // The world is left-handed (+Z forward); view space looks down -Z with +X right.
    Mat4 view;
    const Vec3 axes[3] = {v.right, v.up, -v.forward};
    for (int r = 0; r < 3; ++r) {
        view.at(r, 0) = axes[r].x;
        view.at(r, 1) = axes[r].y;
        view.at(r, 2) = axes[r].z;
        view.at(r, 3) = -dot(axes[r], v.eye);
    }
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    Mat4 proj = v.orthographic ? Mat4::ortho(-v.orthographicSize * aspect, v.orthographicSize * aspect,
                                             -v.orthographicSize, v.orthographicSize, v.nearClip, v.farClip)
                               : Mat4::perspective(v.fieldOfView, aspect, v.nearClip, v.farClip);
    Mat4 viewProj = proj * view;

    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(program_);
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProj.m);

    Vec3 sunDir = normalize(Vec3{-0.4f, -1.0f, 0.5f});
    Color sun{1.0f, 0.96f, 0.88f, 1};
    float sunIntensity = 0.85f;
    float pointPos[4 * kMaxPointLights];
    float pointColor[3 * kMaxPointLights];
    int points = 0;
    bool haveSun = false;
    for (Light* l : Light::all()) {
        if (l->type == LightType::Directional) {
            if (haveSun) continue;
            haveSun = true;
            sunDir = normalize(l->transform().forward());
            sun = l->color;
            sunIntensity = l->intensity;
        } else if (points < kMaxPointLights) {
            Vec3 p = l->transform().position();
            pointPos[points * 4 + 0] = p.x;
            pointPos[points * 4 + 1] = p.y;
            pointPos[points * 4 + 2] = p.z;
            pointPos[points * 4 + 3] = l->range > 0.01f ? l->range : 0.01f;
            pointColor[points * 3 + 0] = l->color.r * l->intensity;
            pointColor[points * 3 + 1] = l->color.g * l->intensity;
            pointColor[points * 3 + 2] = l->color.b * l->intensity;
            ++points;
        }
    }
    glUniform3f(uSunDir_, sunDir.x, sunDir.y, sunDir.z);
    glUniform3f(uSunColor_, sun.r * sunIntensity, sun.g * sunIntensity, sun.b * sunIntensity);
    glUniform3f(uAmbient_, 0.42f, 0.44f, 0.48f);
    glUniform3f(uEye_, v.eye.x, v.eye.y, v.eye.z);
    float fogFar = v.farClip < 400 ? v.farClip : 400;
    glUniform2f(uFog_, fogFar * 0.45f, fogFar);
    glUniform3f(uFogColor_, v.background.r, v.background.g, v.background.b);
    glUniform1i(uPointCount_, points);
    if (points) {
        glUniform4fv(uPointPos_, points, pointPos);
        glUniform3fv(uPointColor_, points, pointColor);
    }

    int bound = -1;
    float nm[9];
    for (MeshRenderer* r : MeshRenderer::all()) {
        int k = static_cast<int>(r->mesh);
        if (k < 0 || k >= kPrimitiveCount) continue;
        int layer = r->gameObject()->layer;
        if (layer >= 0 && layer < 32 && !(v.cullingMask & (1u << layer))) continue;
        Mat4 model = r->transform().localToWorldMatrix();
        // Cheap reject: behind the camera by more than the object's own reach.
        Vec3 centre{model.at(0, 3), model.at(1, 3), model.at(2, 3)};
        if (!v.orthographic) {
            float reach = std::fabs(model.at(0, 0)) + std::fabs(model.at(1, 1)) + std::fabs(model.at(2, 2)) +
                          std::fabs(model.at(0, 1)) + std::fabs(model.at(0, 2)) + std::fabs(model.at(1, 0)) +
                          std::fabs(model.at(1, 2)) + std::fabs(model.at(2, 0)) + std::fabs(model.at(2, 1));
            if (k == 3) reach *= 10;
            if (dot(centre - v.eye, v.forward) < -reach) continue;
            // What the eye is in, or nearer to than the near plane, would show cut open or from
            // inside (a camera pressed against a wall or a roof): it is left out instead.
            static const Vec3 kHalf[kPrimitiveCount] = {{0.5f, 0.5f, 0.5f}, {0.5f, 1, 0.5f}, {0.5f, 0.5f, 0.5f},
                                                        {5, 0, 5}, {0.5f, 1, 0.5f}};
            if (k != 3 && nearBox(model, kHalf[k], v.eye, v.nearClip)) continue;
        }
        if (k != bound) {
            glBindVertexArray(meshes_[k].vao);
            bound = k;
        }
        normalMatrix(model, nm);
        glUniformMatrix4fv(uModel_, 1, GL_FALSE, model.m);
        glUniformMatrix3fv(uNormal_, 1, GL_FALSE, nm);
        glUniform4f(uColor_, r->color.r, r->color.g, r->color.b, r->color.a);
        glDrawElements(GL_TRIANGLES, meshes_[k].indexCount, GL_UNSIGNED_INT, nullptr);
        ++drawn_;
    }
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace kb::render
