/*
 * Turns live particles into camera-facing quads on the CPU and draws them from one vertex buffer.
 * draw collects six vertices a particle into vertices_, and flush uploads and draws what has
 * gathered, then empties the list for the next blend mode. init must have succeeded first; without
 * a program draw returns 0. draw switches blending and depth writes itself but leaves the depth
 * test as its caller set it.
 */
#include "engine/render/ParticleRenderer.h"

#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/render/GlUtil.h"
#include "engine/view/ParticleSystem.h"

namespace kb::render {

namespace {

const char* kVertex = R"(#version 330 core
in vec3 aPos;
in vec3 aCorner;  // corner x, y in -1..1, and the particle's size
in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 p = aPos + (uRight * aCorner.x + uUp * aCorner.y) * (aCorner.z * 0.5);
    vCorner = aCorner.xy;
    vColor = aColor;
    gl_Position = uViewProj * vec4(p, 1.0);
})";

// vCorner runs from -1 to 1 over the quad, so d is the squared distance from the centre and
// reaches 1 at the rim. Alpha fades to 0 there: halfway out d is 0.25 and the factor 0.75 * 0.75,
// about 0.56.
const char* kFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = dot(vCorner, vCorner);
    if (d > 1.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - d) * (1.0 - d));
})";

constexpr float kCorners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};

}  // namespace

bool ParticleRenderer::init() {
    GLuint p = buildProgram(kVertex, kFragment);
    if (!p) return false;
    program_ = p;
    // buildProgram binds aPos and aNormal to 0 and 1; the corner rides in slot 1 and colour in 2.
    glBindAttribLocation(program_, 1, "aCorner");
    glBindAttribLocation(program_, 2, "aColor");
    // Attribute locations take effect only at a link, hence this one; uniform locations are asked
    // for after it, since a link may change them.
    glLinkProgram(program_);
    uViewProj_ = glGetUniformLocation(program_, "uViewProj");
    uRight_ = glGetUniformLocation(program_, "uRight");
    uUp_ = glGetUniformLocation(program_, "uUp");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, cx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);
    vertices_.reserve(6 * 4096);
    return true;
}

void ParticleRenderer::shutdown() {
    if (program_) glDeleteProgram(program_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    program_ = vbo_ = vao_ = 0;
    // A later init makes a buffer without storage; 0 here makes flush allocate it.
    capacity_ = 0;
}

int ParticleRenderer::flush(bool additive) {
    if (vertices_.empty()) return 0;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (vertices_.size() > capacity_) {
        // Follows the vector's capacity, not its size, so a few more particles seldom need a new
        // store.
        capacity_ = vertices_.capacity();
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data());
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    vertices_.clear();
    return 1;
}

int ParticleRenderer::draw(const Mat4& viewProj, const Vec3& right, const Vec3& up, unsigned cullingMask) {
    if (!program_ || ParticleSystem::all().empty()) return 0;
    glUseProgram(program_);
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProj.m);
    glUniform3f(uRight_, right.x, right.y, right.z);
    glUniform3f(uUp_, up.x, up.y, up.z);
    glBindVertexArray(vao_);
    glEnable(GL_BLEND);
    // Particles are still tested against the scene's depth but write none, so overlapping discs do
    // not cut each other.
    glDepthMask(GL_FALSE);
    int draws = 0;
    for (bool additive : {false, true}) {
        for (const ParticleSystem* ps : ParticleSystem::all()) {
            if (ps->additive != additive) continue;
            int layer = ps->gameObject()->layer;
            // The mask covers layers 0 to 31; a layer outside that range is drawn whatever the
            // mask.
            if (layer >= 0 && layer < 32 && !(cullingMask & (1u << layer))) continue;
            for (const ParticleSystem::Particle& p : ps->particles()) {
                if (p.life <= 0) continue;
                float size = ps->sizeOf(p);
                Color c = ps->colorOf(p);
                for (const auto& k : kCorners)
                    vertices_.push_back({p.position.x, p.position.y, p.position.z, k[0], k[1], size, c.r, c.g, c.b, c.a});
            }
        }
        draws += flush(additive);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    return draws;
}

}  // namespace kb::render
