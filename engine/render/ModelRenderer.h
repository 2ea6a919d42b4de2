// The GPU side of models: uploads each model once and keeps, for every node a MeshRenderer
// draws, the pose of each primitive below it; the scene renderer asks it for the pieces to draw.
#pragma once

#include <epoxy/gl.h>

#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GlUtil.h"

namespace kb {
struct Model;
class MeshRenderer;
}  // namespace kb

namespace kb::render {

struct ModelPiece {
    const GpuMesh* mesh;
    Mat4 pose;  // relative to the drawn node
    Color color, emissive;
    bool blend;
};

class ModelRenderer {
public:
    // The scene renderer's instance buffer, which every uploaded mesh reads its instances from.
    void setInstanceBuffer(GLuint buffer, int floats) {
        instanceBuffer_ = buffer;
        instanceFloats_ = floats;
    }
    void shutdown();
    // What `r` draws, posed relative to its object; empty when its model or node is missing (the
    // scene loader has reported it).
    const std::vector<ModelPiece>& pieces(const MeshRenderer& r);
    // Radius around the object's origin that holds what `r` draws.
    float reach(const MeshRenderer& r);
    // The box (relative to the object) that holds what `r` draws; false when it draws nothing.
    bool bounds(const MeshRenderer& r, Vec3& lo, Vec3& hi);

private:
    struct Uploaded {
        std::vector<GpuMesh> meshes;  // one a primitive
        std::unordered_map<int, std::vector<ModelPiece>> pieces;  // by drawn node (-1: whole model)
        std::unordered_map<int, float> reach;
        std::unordered_map<int, std::pair<Vec3, Vec3>> box;
    };
    Uploaded* resolve(const MeshRenderer& r, int& node);

    std::unordered_map<const Model*, Uploaded> uploaded_;
    std::vector<ModelPiece> none_;
    GLuint instanceBuffer_ = 0;
    int instanceFloats_ = 0;
};

// Upper-left 3x3 of a column-major matrix, inverted and transposed (normals under any scale).
void normalMatrix(const Mat4& m, float out[9]);

}  // namespace kb::render
