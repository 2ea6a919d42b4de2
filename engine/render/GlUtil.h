// Small OpenGL helpers: shader programs and the primitive meshes, built once per context.
#pragma once

#include <epoxy/gl.h>

namespace kb::render {

// Compiles and links a program; 0 (and a log line) on failure.
GLuint buildProgram(const char* vertexSrc, const char* fragmentSrc);

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

// Index by PrimitiveMesh: box, cylinder, sphere, plane, capsule.
constexpr int kPrimitiveCount = 5;
void buildPrimitives(GpuMesh (&out)[kPrimitiveCount]);
void destroyPrimitives(GpuMesh (&meshes)[kPrimitiveCount]);

}  // namespace kb::render
