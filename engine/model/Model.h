// A 3D model read from content/models/<name>.glb: its nodes (name, local pose, parent) and
// the triangles of each node, one primitive per material. Loaded once a name and kept for the
// run; the renderer uploads it on first use. Models are stored the glTF way (right-handed) and
// mirrored into the game's left-handed axes on load.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace kb {

struct ModelVertex {
    float px, py, pz;
    float nx, ny, nz;
};

struct ModelPrimitive {
    std::vector<ModelVertex> vertices;
    std::vector<uint32_t> indices;
    Color color{1, 1, 1, 1};
    Color emissive{0, 0, 0, 1};
    bool blend = false;  // drawn after the solid parts, see-through by its alpha
};

struct ModelNode {
    std::string name;
    int parent = -1;
    Vec3 translation{};
    Quat rotation{};
    Vec3 scale{1, 1, 1};
    std::vector<int> primitives;  // into Model::primitives
};

struct Model {
    std::string name;
    std::vector<ModelNode> nodes;  // parents before children
    std::vector<ModelPrimitive> primitives;
    Vec3 boundsMin{}, boundsMax{};

    // -1 when the model has no node of that name.
    int findNode(std::string_view node) const;
    // The node's pose relative to `root` (-1: the model's origin).
    Mat4 nodeMatrix(int node, int root) const;
};

// The model of that name under the engine's content folder, or nullptr with the reason in
// `*error` (missing file, not a glTF file, unsupported data).
const Model* findModel(const std::string& name, std::string* error = nullptr);
// Reads a model from a .glb file (no caching).
bool loadModelFile(const std::string& path, Model& out, std::string& error);
// Forgets every cached model (a test changing the content folder).
void clearModelCache();

}  // namespace kb
