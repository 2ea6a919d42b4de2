/*
 * Keeps the list of enabled renderers behind all(), with listed_ in each renderer mirroring
 * whether it stands there, so enabling needs no search.
 */
#include "engine/view/MeshRenderer.h"


#include <algorithm>

namespace kb {

namespace {
std::vector<MeshRenderer*>& live() {
    // Never freed: components may leave after static destruction has begun.
    static auto* v = [] {
        auto* r = new std::vector<MeshRenderer*>;
        r->reserve(1024);
        return r;
    }();
    return *v;
}
}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::all() { return live(); }

void MeshRenderer::OnEnable() {
    if (listed_) return;
    // The flag and the list must change together: out of step, a renderer would be listed twice or
    // stay listed after it is disabled.
    listed_ = true;
    live().push_back(this);
}

void MeshRenderer::OnDisable() {
    if (!listed_) return;
    listed_ = false;
    // Leaving still walks the list, and shifts the later ones down so their enabled order holds.
    live().erase(std::remove(live().begin(), live().end(), this), live().end());
}

void MeshRenderer::reflect(ClassBuilder<MeshRenderer>& c) {
    c.field("mesh", &MeshRenderer::mesh).field("color", &MeshRenderer::color).field("castShadows", &MeshRenderer::castShadows)
        .field("model", &MeshRenderer::model).field("node", &MeshRenderer::node).field("emission", &MeshRenderer::emission)
        .field("texture", &MeshRenderer::texture).field("textureScale", &MeshRenderer::textureScale);
}

}  // namespace kb

KB_COMPONENT_NAMED(kb::MeshRenderer, MeshRenderer);
