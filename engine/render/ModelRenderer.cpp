#include "engine/render/ModelRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/model/Model.h"
#include "engine/view/MeshRenderer.h"

namespace kb::render {

void normalMatrix(const Mat4& m, float out[9]) {
    float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    if (std::fabs(det) < 1e-12f) det = 1e-12f;
    float inv = 1.0f / det;
    // inverse^T = cofactor matrix / det; stored column-major.
    float cof[3][3] = {{A, B, C},
                       {-(b * i - c * h), a * i - c * g, -(a * h - b * g)},
                       {b * f - c * e, -(a * f - c * d), a * e - b * d}};
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) out[col * 3 + row] = cof[row][col] * inv;
}

void ModelRenderer::shutdown() {
    for (auto& [m, up] : uploaded_)
        for (GpuMesh& g : up.meshes) destroyMesh(g);
    uploaded_.clear();
}

ModelRenderer::Uploaded* ModelRenderer::resolve(const MeshRenderer& r, int& node) {
    const Model* m = findModel(r.model.name);
    if (!m) return nullptr;
    node = -1;
    if (!r.node.empty() && (node = m->findNode(r.node)) < 0) return nullptr;
    auto it = uploaded_.find(m);
    if (it == uploaded_.end()) {
        it = uploaded_.emplace(m, Uploaded{}).first;
        it->second.meshes.reserve(m->primitives.size());
        for (const ModelPrimitive& p : m->primitives) {
            it->second.meshes.push_back(
                uploadMesh(&p.vertices[0].px, p.vertices.size(), p.indices.data(), p.indices.size()));
            if (instanceBuffer_) bindInstanceAttributes(it->second.meshes.back(), instanceBuffer_, instanceFloats_);
        }
        glBindVertexArray(0);
    }
    Uploaded& up = it->second;
    if (up.pieces.count(node)) return &up;
    std::vector<ModelPiece>& out = up.pieces[node];
    float reach = 0;
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (size_t ni = 0; ni < m->nodes.size(); ++ni) {
        // Below the drawn node (or anywhere, for the whole model)?
        bool below = node < 0;
        for (int k = static_cast<int>(ni); k >= 0 && !below; k = m->nodes[static_cast<size_t>(k)].parent)
            below = k == node;
        if (!below) continue;
        Mat4 pose = m->nodeMatrix(static_cast<int>(ni), node);
        for (int pi : m->nodes[ni].primitives) {
            const ModelPrimitive& p = m->primitives[static_cast<size_t>(pi)];
            out.push_back({&up.meshes[static_cast<size_t>(pi)], pose, p.color, p.emissive, p.blend});
            for (const ModelVertex& v : p.vertices) {
                Vec3 q = pose.transformPoint({v.px, v.py, v.pz});
                reach = std::max(reach, length(q));
                lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
                hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
            }
        }
    }
    up.reach[node] = reach;
    up.box[node] = {lo, hi};
    return &up;
}

const std::vector<ModelPiece>& ModelRenderer::pieces(const MeshRenderer& r) {
    int node = -1;
    Uploaded* up = resolve(r, node);
    return up ? up->pieces[node] : none_;
}

bool ModelRenderer::bounds(const MeshRenderer& r, Vec3& lo, Vec3& hi) {
    int node = -1;
    Uploaded* up = resolve(r, node);
    if (!up || up->pieces[node].empty()) return false;
    lo = up->box[node].first;
    hi = up->box[node].second;
    return true;
}

float ModelRenderer::reach(const MeshRenderer& r) {
    int node = -1;
    Uploaded* up = resolve(r, node);
    return up ? up->reach[node] : 0;
}

}  // namespace kb::render
