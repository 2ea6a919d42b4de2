#include "engine/view/MeshRenderer.h"

KB_ENUM(PrimitiveMesh, {"box", 0}, {"cylinder", 1}, {"sphere", 2}, {"plane", 3}, {"capsule", 4})

namespace kb {

void MeshRenderer::reflect(ClassBuilder<MeshRenderer>& c) {
    c.field("mesh", &MeshRenderer::mesh).field("color", &MeshRenderer::color).field("castShadows", &MeshRenderer::castShadows);
}

}  // namespace kb

KB_COMPONENT_NAMED(kb::MeshRenderer, MeshRenderer)
