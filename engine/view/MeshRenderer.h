// Draws a primitive shape in its object's transform: unit-sized (box 1×1×1, sphere and cylinder
// of diameter 1, cylinder and capsule 2 high as authored tools make them, plane 10×10 on XZ),
// shaped by the object's scale, lit, in `color`.
#pragma once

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

    // Live ones, in the order they were enabled (what the renderer draws).
    static const std::vector<MeshRenderer*>& all();
    void OnEnable() override;
    void OnDisable() override;

    static void reflect(ClassBuilder<MeshRenderer>& c);
};

}  // namespace kb
