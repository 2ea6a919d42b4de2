// The GPU side of models: uploads each model once and keeps, for every node a MeshRenderer
// draws, the pose of each primitive below it; the scene renderer asks it for the pieces to draw.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>
#include <unordered_set>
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

// What a MeshRenderer draws of its model: the pieces, posed relative to its object, and the box
// (in the object's space) that holds them.
struct ModelDraw {
    std::vector<ModelPiece> pieces;
    Vec3 lo{}, hi{};
    // The colour of its highest solid surface (a roof, a tree's crown): what a map drawn from
    // above shows of it when it draws the box alone.
    Color topColor{1, 1, 1, 1};
};

class ModelRenderer {
public:
    // The scene renderer's instance buffer, which every uploaded mesh reads its instances from.
    void setInstanceBuffer(GLuint buffer, int floats) {
        instanceBuffer_ = buffer;
        instanceFloats_ = floats;
    }
    void shutdown();
    // What `r` draws; null when its model or node is missing (the scene loader has reported it)
    // or the node has nothing to draw.
    const ModelDraw* find(const MeshRenderer& r);

private:
    struct Uploaded {
        std::vector<GpuMesh> meshes;  // one a see-through primitive (empty for the solid ones)
        std::unordered_map<int, GpuMesh> merged;  // a drawn node's solid primitives, by drawn node
        std::unordered_map<int, ModelDraw> draws;  // by drawn node (-1: whole model)
    };

    std::unordered_map<const Model*, Uploaded> uploaded_;
    std::unordered_set<std::string> unreadable_;  // models named once in the log as not drawn
    GLuint instanceBuffer_ = 0;
    int instanceFloats_ = 0;
};

// Upper-left 3x3 of a column-major matrix, inverted and transposed (normals under any scale).
void normalMatrix(const Mat4& m, float out[9]);

}  // namespace kb::render
