// Small OpenGL helpers: shader programs and the primitive meshes, built once per context.
#pragma once

#include <cstddef>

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

// Uploads interleaved position + normal vertices (6 floats each) and triangle indices.
GpuMesh uploadMesh(const float* vertices, size_t vertexCount, const unsigned* indices, size_t indexCount);
// The same with a colour and an emission per vertex (12 floats: position, normal, colour, emission,
// at attribute locations 0, 1, 11 and 12): one mesh can carry many materials.
GpuMesh uploadColoredMesh(const float* vertices, size_t vertexCount, const unsigned* indices, size_t indexCount);
void destroyMesh(GpuMesh& mesh);
// Points the scene program's instance attributes (locations 2-10: model matrix, normal matrix,
// colour, emission; with more than 32 floats an instance, 13: its point lights as a word) of the
// mesh's vertex array at `buffer`, `floats` floats an instance.
void bindInstanceAttributes(const GpuMesh& mesh, GLuint buffer, int floats);

}  // namespace kb::render
