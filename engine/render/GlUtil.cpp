/*
 * Builds indexed triangle meshes on the CPU, uploads them into vertex array objects, and compiles
 * and links shader programs. The shape builders fill a MeshData, which upload hands to uploadMesh;
 * the GpuMesh that comes back holds the GL names until destroyMesh deletes them. The parts are
 * tied together by attribute locations: the mesh uploads, bindInstanceAttributes and buildProgram
 * must agree on the numbers. A GL context has to be current for whatever touches the GPU, and
 * failures in shader building are logged and returned as 0.
 */
#include "engine/render/GlUtil.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/log/Log.h"

namespace kb::render {

namespace {

// Returns 0 when compilation fails, having logged the reason and deleted the shader. The source
// must be nul-terminated, since no length is passed.
GLuint compile(GLenum kind, const char* src) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        log::error("render: shader does not compile: {}", buf);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Six tightly packed floats: uploadMesh takes its stride from this struct and upload passes the
// array as plain floats, so a new field changes the layout that callers of uploadMesh must supply.
struct Vtx {
    float px, py, pz, nx, ny, nz;
};

struct MeshData {
    std::vector<Vtx> v;
    std::vector<unsigned> i;
    // Corners must run counter-clockwise seen from the side n points to; the split is a-b-c and
    // a-c-d. Vertices are not shared between quads, so each face keeps its own flat normal: the
    // box ends up with 24 vertices and 36 indices.
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
        unsigned base = static_cast<unsigned>(v.size());
        for (Vec3 p : {a, b, c, d}) v.push_back({p.x, p.y, p.z, n.x, n.y, n.z});
        i.insert(i.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
};

MeshData box() {
    MeshData m;
    const float h = 0.5f;
    m.quad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    m.quad({h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
    m.quad({h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
    m.quad({-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    m.quad({-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
    m.quad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    return m;
}

// A 10 by 10 square at y = 0, wound to face up.
MeshData plane() {
    MeshData m;
    m.quad({-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {0, 1, 0});
    return m;
}

// A surface of revolution about Y from a profile of (radius, y, normal r, normal y) rings.
MeshData lathe(const std::vector<Vec3>& ringsRY, const std::vector<Vec3>& normalsRY, int seg) {
    MeshData m;
    // The first and last vertex of a ring coincide, so a ring has seg + 1 of them and the strip
    // closes without wrapping its indices. Both lists are read at the same index and must be
    // equally long; z is unused.
    for (size_t r = 0; r < ringsRY.size(); ++r)
        for (int s = 0; s <= seg; ++s) {
            float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(seg);
            float c = std::cos(a), sn = std::sin(a);
            const Vec3& p = ringsRY[r];
            const Vec3& n = normalsRY[r];
            m.v.push_back({p.x * c, p.y, p.x * sn, n.x * c, n.y, n.x * sn});
        }
    unsigned stride = static_cast<unsigned>(seg + 1);
    for (unsigned r = 0; r + 1 < ringsRY.size(); ++r)
        for (unsigned s = 0; s < static_cast<unsigned>(seg); ++s) {
            // b lies on the next ring, straight above a. This order is counter-clockwise from
            // outside only if the profile runs from bottom to top. With seg = 24, ring 1 starts at
            // vertex 25.
            unsigned a = r * stride + s, b = a + stride;
            m.i.insert(m.i.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    return m;
}

MeshData sphereLike(float radius, float halfMiddle, int rings, int seg) {
    // Two hemispheres (radius) pushed apart by halfMiddle: a sphere or a capsule.
    std::vector<Vec3> p, n;
    for (int r = 0; r <= rings; ++r) {
        float t = kPi * static_cast<float>(r) / static_cast<float>(rings);  // 0 at the bottom pole
        float y = -std::cos(t), rad = std::sin(t);
        float off = r <= rings / 2 ? -halfMiddle : halfMiddle;
        p.push_back({rad * radius, y * radius + off, 0});
        n.push_back({rad, y, 0});
        // The middle ring is emitted twice, at -halfMiddle and +halfMiddle, and the strip between
        // the two is the capsule's straight wall. An even ring count puts it on the equator: with
        // 16, r = 8 gives t = pi/2. Radius 0.5 and halfMiddle 0.5 span y from -1 to 1.
        if (r == rings / 2 && halfMiddle > 0) {
            p.push_back({rad * radius, y * radius + halfMiddle, 0});
            n.push_back({rad, y, 0});
        }
    }
    return lathe(p, n, seg);
}

MeshData cylinder(int seg) {
    MeshData m = lathe({{0.5f, -1, 0}, {0.5f, 1, 0}}, {{1, 0, 0}, {1, 0, 0}}, seg);
    // Caps need rim vertices of their own because their normals point along Y, not outward; y is 1
    // or -1, so it serves as the normal too.
    for (float y : {1.0f, -1.0f}) {  // caps
        unsigned centre = static_cast<unsigned>(m.v.size());
        m.v.push_back({0, y, 0, 0, y, 0});
        for (int s = 0; s <= seg; ++s) {
            float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(seg);
            m.v.push_back({0.5f * std::cos(a), y, 0.5f * std::sin(a), 0, y, 0});
        }
        // Counter-clockwise seen from outside, as every other face: the top's fan turns the
        // other way round from the bottom's.
        for (unsigned s = 0; s < static_cast<unsigned>(seg); ++s) {
            if (y > 0) m.i.insert(m.i.end(), {centre, centre + 2 + s, centre + 1 + s});
            else m.i.insert(m.i.end(), {centre, centre + 1 + s, centre + 2 + s});
        }
    }
    return m;
}

// The mesh must not be empty, as the first vertex is dereferenced. GL copies the data, so a
// temporary will do.
void upload(const MeshData& d, GpuMesh& g) { g = uploadMesh(&d.v[0].px, d.v.size(), d.i.data(), d.i.size()); }

}  // namespace

GpuMesh uploadMesh(const float* vertices, size_t vertexCount, const unsigned* indices, size_t indexCount) {
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * sizeof(Vtx)), vertices, GL_STATIC_DRAW);
    // The index buffer binding is stored in the bound vertex array, so the array must be bound
    // before this and released only afterwards.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(unsigned)), indices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vtx), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vtx), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(indexCount);
    return g;
}

GpuMesh uploadColoredMesh(const float* vertices, size_t vertexCount, const unsigned* indices, size_t indexCount) {
    GpuMesh g;
    constexpr GLsizei stride = 12 * sizeof(float);
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * stride), vertices, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(unsigned)), indices, GL_STATIC_DRAW);
    // Position and normal keep the locations uploadMesh uses; the other two triples go to 11 and
    // 12, because bindInstanceAttributes occupies 2 to 10. Triple k starts at float 3k, so
    // location 11 reads from byte 24.
    const GLuint locs[4] = {0, 1, 11, 12};
    for (int k = 0; k < 4; ++k) {
        glEnableVertexAttribArray(locs[k]);
        glVertexAttribPointer(locs[k], 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(static_cast<uintptr_t>(k) * 3 * sizeof(float)));
    }
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(indexCount);
    return g;
}

// Adds per-instance attributes to the mesh's own vertex array, where they stay until set again;
// another buffer needs another call. `floats` is the size of one instance record, at least 32. The
// vertex array is still bound on return.
void bindInstanceAttributes(const GpuMesh& mesh, GLuint buffer, int floats) {
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const GLsizei stride = floats * static_cast<GLsizei>(sizeof(float));
    auto attrib = [stride](GLuint loc, int size, int offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(static_cast<uintptr_t>(offset) * sizeof(float)));
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(loc, 1);
    };
    // A matrix attribute takes one location per column: four columns of 4 floats at 2 to 5, then
    // three of 3 floats at 6 to 8. The last of these starts at float 16 + 2 * 3 = 22.
    for (int col = 0; col < 4; ++col) attrib(static_cast<GLuint>(2 + col), 4, col * 4);
    for (int col = 0; col < 3; ++col) attrib(static_cast<GLuint>(6 + col), 3, 16 + col * 3);
    attrib(9, 4, 25);
    attrib(10, 3, 29);
    if (floats > 32) {
        // The point lights that reach the instance, packed into the bits of one word.
        glEnableVertexAttribArray(13);
        // The integer variant hands the bits over unchanged; glVertexAttribPointer would convert
        // the word to a float.
        glVertexAttribIPointer(13, 1, GL_UNSIGNED_INT, stride, reinterpret_cast<void*>(32 * sizeof(float)));
        glVertexAttribDivisor(13, 1);
    }
}


void destroyMesh(GpuMesh& g) {
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
    glDeleteVertexArrays(1, &g.vao);
    // Forget the deleted names, which GL may give out again for other objects.
    g = {};
}

GLuint buildProgram(const char* vs, const char* fs) {
    // Both stages are compiled before either is tested, so one run logs the errors of both.
    GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
    if (!v || !f) return 0;
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    // Locations bound by name take effect only at the next link, so this must come before
    // glLinkProgram. They match the layout of the mesh uploads.
    glBindAttribLocation(p, 0, "aPos");
    glBindAttribLocation(p, 1, "aNormal");
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here and go away with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
        log::error("render: program does not link: {}", buf);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// The index in `out` identifies the shape, so the order matters: box, cylinder, sphere, plane,
// capsule. Existing entries are overwritten without being freed; call destroyPrimitives before
// building again.
void buildPrimitives(GpuMesh (&out)[kPrimitiveCount]) {
    upload(box(), out[0]);
    upload(cylinder(24), out[1]);
    upload(sphereLike(0.5f, 0, 16, 24), out[2]);
    upload(plane(), out[3]);
    upload(sphereLike(0.5f, 0.5f, 16, 24), out[4]);
}

void destroyPrimitives(GpuMesh (&meshes)[kPrimitiveCount]) {
    for (GpuMesh& g : meshes) destroyMesh(g);
}

}  // namespace kb::render
