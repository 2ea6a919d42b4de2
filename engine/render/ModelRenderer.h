// Draws MeshRenderers that name a model: uploads each model once, keeps the pose of every
// node below a drawn node, and issues one draw a primitive with the scene program's uniforms.
// See-through primitives are held back and drawn after everything solid.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GlUtil.h"

namespace kb {
struct Model;
class MeshRenderer;
}  // namespace kb

namespace kb::render {

struct SceneUniforms {
    GLint model = -1, normal = -1, color = -1, emissive = -1;
};

class ModelRenderer {
public:
    void shutdown();
    // Draws (or holds back) the renderer's model at `world`; the number of draws issued.
    int draw(const MeshRenderer& r, const Mat4& world, const SceneUniforms& u);
    // Draws what was held back, blended; the number of draws issued.
    int drawHeldBack(const SceneUniforms& u);
    // Radius around the object's origin that holds what `r` draws (0: nothing to draw).
    float reach(const MeshRenderer& r);

private:
    static constexpr size_t kMaxHeldBack = 4096;  // fixed, so a frame never grows the list
    struct Piece {
        int primitive;
        Mat4 pose;  // relative to the drawn node
    };
    struct Uploaded {
        std::vector<GpuMesh> meshes;  // one a primitive
        std::unordered_map<int, std::vector<Piece>> pieces;  // by drawn node (-1: whole model)
        std::unordered_map<int, float> reach;
    };
    struct Held {
        const Model* model;
        int primitive;
        Mat4 world;
        Color tint, emission;
    };
    const Model* resolve(const MeshRenderer& r, int& node);
    Uploaded& upload(const Model& m);
    const std::vector<Piece>& piecesOf(const Model& m, Uploaded& up, int node);
    void issue(const GpuMesh& mesh, const Mat4& world, const Color& color, const Color& emissive,
               const SceneUniforms& u);

    std::unordered_map<const Model*, Uploaded> uploaded_;
    std::vector<Held> held_;
};

// Upper-left 3x3 of a column-major matrix, inverted and transposed (normals under any scale).
void normalMatrix(const Mat4& m, float out[9]);

}  // namespace kb::render
