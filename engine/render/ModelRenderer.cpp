/*
 * Turns a MeshRenderer's model and node into a ModelDraw, built on the first request and served
 * from maps after that. The first request for a model uploads its see-through primitives; the
 * first for a node bakes the solid primitives under it into one coloured mesh and lists the
 * see-through ones with their poses. Pieces point at meshes held in uploaded_, so a returned draw
 * is good only until shutdown(). setInstanceBuffer() has to come before the first find(), as the
 * instance attributes are bound only at upload.
 */
#include "engine/render/ModelRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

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
    // A flattened matrix has no inverse, but its cofactors still hold the direction: scale (1, 0,
    // 1) gives the diagonal (0, 1, 0), and the tiny divisor only makes it long, which normalizing
    // undoes.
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
    for (auto& [m, up] : uploaded_) {
        for (GpuMesh& g : up.meshes)
            if (g.vao) destroyMesh(g);
        for (auto& [node, g] : up.merged) destroyMesh(g);
    }
    uploaded_.clear();
}

const ModelDraw* ModelRenderer::find(const MeshRenderer& r) {
    std::string why;
    const Model* m = findModel(r.model.name, &why);
    if (!m) {
        // Validate names it as a fault; a game run on such content goes on without it.
        if (unreadable_.insert(r.model.name).second)
            log::warn("content fault: model \"{}\" cannot be read, so it is not drawn: {}", r.model.name, why);
        return nullptr;
    }
    int node = -1;
    if (!r.node.empty() && (node = m->findNode(r.node)) < 0) return nullptr;
    auto it = uploaded_.find(m);
    if (it == uploaded_.end()) {
        // See-through primitives keep meshes of their own (drawn after the solid ones); the solid
        // ones are merged per drawn node (below), so a whole vehicle is one mesh and one draw.
        it = uploaded_.emplace(m, Uploaded{}).first;
        // Sized once and not again, because pieces keep pointers to these elements.
        it->second.meshes.resize(m->primitives.size());
        for (size_t pi = 0; pi < m->primitives.size(); ++pi) {
            const ModelPrimitive& p = m->primitives[pi];
            if (!p.blend) continue;
            it->second.meshes[pi] = uploadMesh(&p.vertices[0].px, p.vertices.size(), p.indices.data(), p.indices.size());
            if (instanceBuffer_) bindInstanceAttributes(it->second.meshes[pi], instanceBuffer_, instanceFloats_);
        }
        glBindVertexArray(0);
    }
    Uploaded& up = it->second;
    // A node that had nothing to draw is remembered with no pieces, so its nodes are not walked
    // again.
    if (auto known = up.draws.find(node); known != up.draws.end())
        return known->second.pieces.empty() ? nullptr : &known->second;
    ModelDraw& draw = up.draws[node];
    std::vector<ModelPiece>& out = draw.pieces;
    // Inside out, so the first vertex sets both corners.
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    std::vector<float> verts;  // position, normal, colour, emission: baked into the drawn node's space
    std::vector<unsigned> idx;
    float topY = -1e30f;
    for (size_t ni = 0; ni < m->nodes.size(); ++ni) {
        // Below the drawn node (or anywhere, for the whole model)?
        bool below = node < 0;
        for (int k = static_cast<int>(ni); k >= 0 && !below; k = m->nodes[static_cast<size_t>(k)].parent)
            below = k == node;
        if (!below) continue;
        Mat4 pose = m->nodeMatrix(static_cast<int>(ni), node);
        float nm[9];
        normalMatrix(pose, nm);
        for (int pi : m->nodes[ni].primitives) {
            const ModelPrimitive& p = m->primitives[static_cast<size_t>(pi)];
            if (p.blend) out.push_back({&up.meshes[static_cast<size_t>(pi)], pose, p.color, p.emissive, true});
            // Indices count from the primitive's own first vertex, so they are shifted past those
            // already baked: with 288 floats in verts the base is 24, and index 2 becomes 26.
            const unsigned base = static_cast<unsigned>(verts.size() / 12);
            for (const ModelVertex& v : p.vertices) {
                Vec3 q = pose.transformPoint({v.px, v.py, v.pz});
                lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
                hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
                // See-through vertices widen the box but are not baked, and they do not count for
                // topColor.
                if (p.blend) continue;
                if (q.y > topY) topY = q.y, draw.topColor = p.color;
                Vec3 n{nm[0] * v.nx + nm[3] * v.ny + nm[6] * v.nz, nm[1] * v.nx + nm[4] * v.ny + nm[7] * v.nz,
                       nm[2] * v.nx + nm[5] * v.ny + nm[8] * v.nz};
                n = normalize(n);
                verts.insert(verts.end(), {q.x, q.y, q.z, n.x, n.y, n.z, p.color.r, p.color.g, p.color.b,
                                           p.emissive.r, p.emissive.g, p.emissive.b});
            }
            if (!p.blend)
                for (uint32_t k : p.indices) idx.push_back(base + k);
        }
    }
    if (!idx.empty()) {
        GpuMesh& merged = up.merged[node];
        merged = uploadColoredMesh(verts.data(), verts.size() / 12, idx.data(), idx.size());
        if (instanceBuffer_) bindInstanceAttributes(merged, instanceBuffer_, instanceFloats_);
        glBindVertexArray(0);
        // Pose, colour and emission are neutral because the vertices already carry them and the
        // shader multiplies or adds the two. The solid piece goes first, where the plain look
        // takes its box colour from.
        out.insert(out.begin(), ModelPiece{&merged, Mat4{}, Color{1, 1, 1, 1}, Color{0, 0, 0, 1}, false});
    }
    draw.lo = lo;
    draw.hi = hi;
    return out.empty() ? nullptr : &draw;
}

}  // namespace kb::render
