// Draws a primitive shape in its object's transform: unit-sized (box 1×1×1, sphere and cylinder
// of diameter 1, cylinder and capsule 2 high as authored tools make them, plane 10×10 on XZ),
// shaped by the object's scale, lit, in `color`. With `model` set it draws that model instead
// (content/models/<model>.glb) in its materials' colours times `color`: the whole model, or with
// `node` set just that node and what hangs below it, placed at the object (so a wheel object
// turns its wheel). `emission` adds light of its own (a lamp switched on). `texture` tiles a
// surface texture (content/textures/<texture>.png) over it in world space, `textureScale`
// metres a tile, times `color`.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"


namespace kb {

KB_ENUM_CLASS(PrimitiveMesh, box, cylinder, sphere, plane, capsule)

class MeshRenderer : public Component {
public:
    PrimitiveMesh mesh = PrimitiveMesh::box;
    Color color{0.8f, 0.8f, 0.8f, 1};
    bool castShadows = true;
    ModelAsset model;
    std::string node;
    Color emission{0, 0, 0, 1};
    TextureAsset texture;      // a surface texture, tiled in world space
    float textureScale = 4;    // metres a tile

    // Live ones, in the order they were enabled (what the renderer draws).
    static const std::vector<MeshRenderer*>& all();
    void OnEnable() override;
    void OnDisable() override;

    static void reflect(ClassBuilder<MeshRenderer>& c);

private:
    // In all(): a thousand cars' renderers come alive in one batch, and a search of the list
    // for each would cost the square of their number.
    bool listed_ = false;
};

}  // namespace kb
