#include "engine/render/ModelRenderer.h"

#include <cmath>

#include "engine/log/Log.h"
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
    held_.clear();
}

const Model* ModelRenderer::resolve(const MeshRenderer& r, int& node) {
    std::string why;
    const Model* m = findModel(r.model.name, &why);
    if (!m) return nullptr;  // the loader reported it with the scene
    node = -1;
    if (!r.node.empty()) {
        node = m->findNode(r.node);
        if (node < 0) return nullptr;
    }
    return m;
}

ModelRenderer::Uploaded& ModelRenderer::upload(const Model& m) {
    auto it = uploaded_.find(&m);
    if (it != uploaded_.end()) return it->second;
    Uploaded& up = uploaded_[&m];
    up.meshes.reserve(m.primitives.size());
    for (const ModelPrimitive& p : m.primitives)
        up.meshes.push_back(uploadMesh(&p.vertices[0].px, p.vertices.size(), p.indices.data(), p.indices.size()));
    return up;
}

const std::vector<ModelRenderer::Piece>& ModelRenderer::piecesOf(const Model& m, Uploaded& up, int node) {
    auto it = up.pieces.find(node);
    if (it != up.pieces.end()) return it->second;
    std::vector<Piece>& out = up.pieces[node];
    float reach = 0;
    for (size_t ni = 0; ni < m.nodes.size(); ++ni) {
        // Below the drawn node (or anywhere, for the whole model)?
        bool below = node < 0;
        for (int k = static_cast<int>(ni); k >= 0 && !below; k = m.nodes[static_cast<size_t>(k)].parent)
            below = k == node;
        if (!below) continue;
        Mat4 pose = m.nodeMatrix(static_cast<int>(ni), node);
        for (int pi : m.nodes[ni].primitives) {
            out.push_back({pi, pose});
            for (const ModelVertex& v : m.primitives[static_cast<size_t>(pi)].vertices) {
                Vec3 p = pose.transformPoint({v.px, v.py, v.pz});
                reach = std::max(reach, length(p));
            }
        }
    }
    up.reach[node] = reach;
    return out;
}

float ModelRenderer::reach(const MeshRenderer& r) {
    int node = -1;
    const Model* m = resolve(r, node);
    if (!m) return 0;
    Uploaded& up = upload(*m);
    piecesOf(*m, up, node);
    return up.reach[node];
}

void ModelRenderer::issue(const GpuMesh& mesh, const Mat4& world, const Color& color, const Color& emissive,
                          const SceneUniforms& u) {
    float nm[9];
    normalMatrix(world, nm);
    glBindVertexArray(mesh.vao);
    glUniformMatrix4fv(u.model, 1, GL_FALSE, world.m);
    glUniformMatrix3fv(u.normal, 1, GL_FALSE, nm);
    glUniform4f(u.color, color.r, color.g, color.b, color.a);
    glUniform3f(u.emissive, emissive.r, emissive.g, emissive.b);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
}

int ModelRenderer::draw(const MeshRenderer& r, const Mat4& world, const SceneUniforms& u) {
    int node = -1;
    const Model* m = resolve(r, node);
    if (!m) return 0;
    Uploaded& up = upload(*m);
    int drawn = 0;
    for (const Piece& piece : piecesOf(*m, up, node)) {
        const ModelPrimitive& p = m->primitives[static_cast<size_t>(piece.primitive)];
        Mat4 w = world * piece.pose;
        if (p.blend || r.color.a < 1) {
            if (held_.capacity() == 0) held_.reserve(kMaxHeldBack);
            if (held_.size() < kMaxHeldBack) held_.push_back({m, piece.primitive, w, r.color, r.emission});
            continue;
        }
        Color c{p.color.r * r.color.r, p.color.g * r.color.g, p.color.b * r.color.b, 1};
        Color e{p.emissive.r + r.emission.r, p.emissive.g + r.emission.g, p.emissive.b + r.emission.b, 1};
        issue(up.meshes[static_cast<size_t>(piece.primitive)], w, c, e, u);
        ++drawn;
    }
    return drawn;
}

int ModelRenderer::drawHeldBack(const SceneUniforms& u) {
    if (held_.empty()) return 0;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    int drawn = 0;
    for (const Held& h : held_) {
        const ModelPrimitive& p = h.model->primitives[static_cast<size_t>(h.primitive)];
        Color c{p.color.r * h.tint.r, p.color.g * h.tint.g, p.color.b * h.tint.b, p.color.a * h.tint.a};
        Color e{p.emissive.r + h.emission.r, p.emissive.g + h.emission.g, p.emissive.b + h.emission.b, 1};
        issue(uploaded_[h.model].meshes[static_cast<size_t>(h.primitive)], h.world, c, e, u);
        ++drawn;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    held_.clear();
    return drawn;
}

}  // namespace kb::render
