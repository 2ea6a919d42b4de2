#include "engine/render/SceneRenderer.h"

#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/view/Camera.h"
#include "engine/view/Light.h"
#include "engine/view/MeshRenderer.h"

namespace kb::render {

namespace {

// One draw per mesh kind: each instance brings its model matrix, normal matrix and colour.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in mat3 iNormal;
layout(location = 9) in vec4 iColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = iNormal * aNormal;
    vColor = iColor;
    gl_Position = uViewProj * w;
})";

const char* kFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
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
    vec3 c = vColor.rgb * light;
    float f = clamp((distance(vWorld, uEye) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    fragColor = vec4(mix(c, uFogColor, f), vColor.a);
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

// The six planes of a view-projection matrix (inward normals, unit length): a sphere wholly
// outside one of them is not seen.
void frustumPlanes(const Mat4& m, float planes[6][4]) {
    for (int i = 0; i < 3; ++i) {
        for (int sign : {1, -1}) {
            float* p = planes[i * 2 + (sign < 0)];
            for (int c = 0; c < 4; ++c) p[c] = m.at(3, c) + static_cast<float>(sign) * m.at(i, c);
            const float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            if (len > 0)
                for (int c = 0; c < 4; ++c) p[c] /= len;
        }
    }
}

// Each primitive's half extents in its own space (box, cylinder, sphere, plane, capsule).
const Vec3 kHalf[kPrimitiveCount] = {{0.5f, 0.5f, 0.5f}, {0.5f, 1, 0.5f}, {0.5f, 0.5f, 0.5f}, {5, 0, 5}, {0.5f, 1, 0.5f}};

bool sphereVisible(const float planes[6][4], const Vec3& c, float radius) {
    for (int i = 0; i < 6; ++i)
        if (planes[i][0] * c.x + planes[i][1] * c.y + planes[i][2] * c.z + planes[i][3] < -radius) return false;
    return true;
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
    uSunDir_ = glGetUniformLocation(program_, "uSunDir");
    uSunColor_ = glGetUniformLocation(program_, "uSunColor");
    uAmbient_ = glGetUniformLocation(program_, "uAmbient");
    uEye_ = glGetUniformLocation(program_, "uEye");
    uFog_ = glGetUniformLocation(program_, "uFog");
    uFogColor_ = glGetUniformLocation(program_, "uFogColor");
    uPointCount_ = glGetUniformLocation(program_, "uPointCount");
    uPointPos_ = glGetUniformLocation(program_, "uPointPos");
    uPointColor_ = glGetUniformLocation(program_, "uPointColor");
    // Each mesh's vertex array also reads its own instance buffer, one record per instance.
    for (int k = 0; k < kPrimitiveCount; ++k) {
        glGenBuffers(1, &instanceVbo_[k]);
        glBindVertexArray(meshes_[k].vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_[k]);
        const GLsizei stride = kInstanceFloats * sizeof(float);
        auto attrib = [stride](GLuint loc, int size, int offset) {
            glEnableVertexAttribArray(loc);
            glVertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(static_cast<uintptr_t>(offset) * sizeof(float)));
            glVertexAttribDivisor(loc, 1);
        };
        for (int col = 0; col < 4; ++col) attrib(2 + col, 4, col * 4);
        for (int col = 0; col < 3; ++col) attrib(6 + col, 3, 16 + col * 3);
        attrib(9, 4, 25);
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        instances_[k].reserve(256 * kInstanceFloats);
    }
    return true;
}

void SceneRenderer::shutdown() {
    if (program_) glDeleteProgram(program_);
    program_ = 0;
    for (GLuint& b : instanceVbo_) {
        if (b) glDeleteBuffers(1, &b);
        b = 0;
    }
    destroyPrimitives(meshes_);
}

void SceneRenderer::draw(const ViewSetup& v, int width, int height) {
    glClearColor(v.background.r, v.background.g, v.background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawn_ = 0;
    drawCalls_ = 0;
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

    float planes[6][4];
    frustumPlanes(viewProj, planes);
    for (auto& list : instances_) list.clear();
    culled_ = 0;
    for (MeshRenderer* r : MeshRenderer::all()) {
        int k = static_cast<int>(r->mesh);
        if (k < 0 || k >= kPrimitiveCount) continue;
        int layer = r->gameObject()->layer;
        if (layer >= 0 && layer < 32 && !(v.cullingMask & (1u << layer))) continue;
        const Mat4& model = r->transform().localToWorldMatrix();
        // A sphere around the mesh's box, as the model matrix places it.
        const Vec3 centre{model.at(0, 3), model.at(1, 3), model.at(2, 3)};
        const float half[3] = {kHalf[k].x, kHalf[k].y, kHalf[k].z};
        float reach = 0;
        for (int c = 0; c < 3; ++c)
            reach += half[c] * std::sqrt(model.at(0, c) * model.at(0, c) + model.at(1, c) * model.at(1, c) +
                                         model.at(2, c) * model.at(2, c));
        if (!sphereVisible(planes, centre, reach)) {
            ++culled_;
            continue;
        }
        if (!v.orthographic && k != 3) {
            // What the eye is in, or nearer to than the near plane, would show cut open or from
            // inside (a camera pressed against a wall or a roof): it is left out instead.
            if (nearBox(model, kHalf[k], v.eye, v.nearClip)) continue;
        }
        std::vector<float>& out = instances_[k];
        const size_t at = out.size();
        out.resize(at + kInstanceFloats);
        float* rec = out.data() + at;
        for (int i = 0; i < 16; ++i) rec[i] = model.m[i];
        normalMatrix(model, rec + 16);
        rec[25] = r->color.r;
        rec[26] = r->color.g;
        rec[27] = r->color.b;
        rec[28] = r->color.a;
    }
    for (int k = 0; k < kPrimitiveCount; ++k) {
        const std::vector<float>& list = instances_[k];
        if (list.empty()) continue;
        const GLsizei count = static_cast<GLsizei>(list.size() / kInstanceFloats);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_[k]);
        // A fresh store each time, so the driver need not wait for the last frame's draws.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(float)), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(list.size() * sizeof(float)), list.data());
        glBindVertexArray(meshes_[k].vao);
        glDrawElementsInstanced(GL_TRIANGLES, meshes_[k].indexCount, GL_UNSIGNED_INT, nullptr, count);
        drawn_ += count;
        ++drawCalls_;
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace kb::render
