/*
 * Draws rain as blended line pairs whose vertices come wholly from the shader, out of gl_VertexID,
 * the eye and the time. init() must succeed before draw() does anything; draw() sets the uniforms
 * and asks for two vertices a drop. It relies on the caller for the depth test and leaves its
 * program and vertex array bound.
 */
#include "engine/render/RainRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/GlUtil.h"

namespace kb::render {

namespace {

// Two vertices a drop: its head and, a little up the wind, its tail.
const char* kVertex = R"(#version 330 core
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform float uTime;
out float vFade;
float hash(float n) { return fract(sin(n) * 43758.5453); }
void main() {
    const float box = 36.0, tall = 18.0;
    const vec3 fall = vec3(1.2, -11.0, 0.6);  // m/s, slanted by a little wind
    float f = float(gl_VertexID / 2);
    vec3 seed = vec3(hash(f * 1.73 + 0.31), hash(f * 2.97 + 1.13), hash(f * 4.31 + 2.71));
    // Each drop's own speed varies a little, so the rain does not fall as one sheet.
    vec3 at = seed * vec3(box, tall, box) + fall * (0.85 + 0.3 * seed.z) * uTime;
    vec3 p = uEye + mod(at - uEye, vec3(box, tall, box)) - vec3(box, tall, box) * 0.5;
    if ((gl_VertexID & 1) == 1) p -= fall * 0.055;
    vFade = 1.0 - clamp(length(p - uEye) / (box * 0.5), 0.0, 1.0);
    gl_Position = uViewProj * vec4(p, 1.0);
})";

// vFade reaches 0 at 18 units from the eye, half the box's width, so drops wrapping at its sides
// are not seen to jump.
const char* kFragment = R"(#version 330 core
in float vFade;
uniform vec4 uTint;
out vec4 fragColor;
void main() { fragColor = vec4(uTint.rgb, uTint.a * vFade); })";

}  // namespace

bool RainRenderer::init() {
    program_ = buildProgram(kVertex, kFragment);
    if (!program_) return false;
    uViewProj_ = glGetUniformLocation(program_, "uViewProj");
    uEye_ = glGetUniformLocation(program_, "uEye");
    uTime_ = glGetUniformLocation(program_, "uTime");
    uTint_ = glGetUniformLocation(program_, "uTint");
    // It stays without attributes, but a core profile draws nothing unless a vertex array is
    // bound.
    glGenVertexArrays(1, &vao_);
    return true;
}

void RainRenderer::shutdown() {
    if (program_) glDeleteProgram(program_), program_ = 0;
    if (vao_) glDeleteVertexArrays(1, &vao_), vao_ = 0;
}

int RainRenderer::draw(const Mat4& viewProj, const Vec3& eye, float amount, float seconds, const Color& tint) {
    // An amount of 0.5 gives 1200 drops, the lowest-numbered ones, so a change in amount adds or
    // removes drops without moving the rest.
    const int drops = static_cast<int>(std::lround(std::clamp(amount, 0.0f, 1.0f) * kMaxDrops));
    if (!program_ || drops <= 0) return 0;
    glUseProgram(program_);
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProj.m);
    glUniform3f(uEye_, eye.x, eye.y, eye.z);
    // The time wraps once an hour, to keep a float's fine steps; the jump goes unseen in rain.
    glUniform1f(uTime_, static_cast<float>(std::fmod(seconds, 3600.0)));
    glUniform4f(uTint_, tint.r, tint.g, tint.b, tint.a);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Streaks are tested against depth but leave none. Writing must be on again afterwards, since
    // glClear also obeys this mask.
    glDepthMask(GL_FALSE);
    glBindVertexArray(vao_);
    glDrawArrays(GL_LINES, 0, drops * 2);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    return 1;
}

}  // namespace kb::render
