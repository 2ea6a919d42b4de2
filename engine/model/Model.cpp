/*
 * Turns binary glTF files into Model objects and keeps the results by name. findModel looks
 * through loaded models and remembered failures before it checks the name and calls loadModelFile,
 * which reads the bytes, has tinygltf parse them and passes the result to convert. convert reads
 * the primitives first, then flattens the node tree with parents ahead of children, then measures
 * the bounds. Geometry and node transforms are mirrored in X on the way, so the output is
 * left-handed. A failure further down comes back up as text, with the file path put in front.
 */
#include "engine/model/Model.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>
#include <unordered_map>

#include <tiny_gltf.h>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace kb {

namespace {

// Content models are a few hundred kilobytes; anything past this is not one of ours.
constexpr std::uintmax_t kMaxModelBytes = 64u << 20;

// Points into a buffer of the tinygltf model and owns nothing, so it must not outlive that model.
struct AccessorView {
    const unsigned char* data = nullptr;
    size_t count = 0, stride = 0;
    int componentType = 0, type = 0;
};

// Follows accessor to buffer view to buffer and writes out only when every element lies inside the
// view, so callers can read indices 0 to count - 1 without further checks.
bool view(const tinygltf::Model& g, int index, AccessorView& out, std::string& error) {
    if (index < 0 || static_cast<size_t>(index) >= g.accessors.size()) {
        error = "accessor out of range";
        return false;
    }
    const tinygltf::Accessor& a = g.accessors[static_cast<size_t>(index)];
    if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= g.bufferViews.size()) {
        error = "accessor without data";
        return false;
    }
    const tinygltf::BufferView& bv = g.bufferViews[static_cast<size_t>(a.bufferView)];
    if (bv.buffer < 0 || static_cast<size_t>(bv.buffer) >= g.buffers.size()) {
        error = "buffer view out of range";
        return false;
    }
    const std::vector<unsigned char>& buf = g.buffers[static_cast<size_t>(bv.buffer)].data;
    int compSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    int comps = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    // Tested while still signed: a negative size would turn into a huge one in the casts below.
    if (compSize <= 0 || comps <= 0) {
        error = "unsupported accessor type";
        return false;
    }
    const size_t elem = static_cast<size_t>(compSize) * static_cast<size_t>(comps);
    // A stride of 0 means tightly packed elements. As elem is above zero and a smaller stride is
    // refused, the division by stride below cannot be by zero.
    const size_t stride = bv.byteStride ? bv.byteStride : elem;
    // Every figure comes from the file: each step is checked before it is added or multiplied,
    // so no count, offset or stride can wrap around into a small number that passes.
    if (stride < elem || bv.byteOffset > buf.size() || bv.byteLength > buf.size() - bv.byteOffset ||
        a.byteOffset > bv.byteLength) {
        error = "accessor runs past its buffer";
        return false;
    }
    const size_t room = bv.byteLength - a.byteOffset;  // bytes the accessor may span
    // The last element needs only its own bytes, not a full stride. With elem 12, stride 16 and
    // room 60, (60 - 12) / 16 = 3, so 4 elements fit: the last spans bytes 48 to 60. Testing elem
    // > room first keeps the subtraction from wrapping.
    if (a.count > 0 && (elem > room || a.count - 1 > (room - elem) / stride)) {
        error = "accessor runs past its buffer";
        return false;
    }
    const size_t start = bv.byteOffset + a.byteOffset;
    out = {buf.data() + start, a.count, stride, a.componentType, a.type};
    return true;
}

// The caller must have checked that the elements are float triples. The copy avoids reading floats
// through a pointer that may not be aligned for them.
Vec3 vec3At(const AccessorView& v, size_t i) {
    float f[3];
    std::memcpy(f, v.data + i * v.stride, sizeof f);
    return {f[0], f[1], f[2]};
}

bool readPrimitive(const tinygltf::Model& g, const tinygltf::Primitive& p, ModelPrimitive& out, std::string& error) {
    // A mode of -1 is accepted too, because glTF assumes triangles when a primitive names no mode.
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) {
        error = "only triangle meshes are drawn";
        return false;
    }
    auto pos = p.attributes.find("POSITION");
    if (pos == p.attributes.end()) {
        error = "a primitive without positions";
        return false;
    }
    AccessorView pv;
    if (!view(g, pos->second, pv, error)) return false;
    if (pv.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || pv.type != TINYGLTF_TYPE_VEC3) {
        error = "positions must be float triples";
        return false;
    }
    AccessorView nv;
    bool haveNormals = false;
    // Normals of another format or count are ignored and every vertex gets straight up instead,
    // but a normal accessor that view refuses fails the whole primitive.
    if (auto n = p.attributes.find("NORMAL"); n != p.attributes.end()) {
        if (!view(g, n->second, nv, error)) return false;
        haveNormals = nv.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT && nv.type == TINYGLTF_TYPE_VEC3 &&
                      nv.count == pv.count;
    }
    out.vertices.resize(pv.count);
    for (size_t i = 0; i < pv.count; ++i) {
        // Mirror X: glTF is right-handed, the game's world left-handed.
        Vec3 q = vec3At(pv, i);
        Vec3 n = haveNormals ? vec3At(nv, i) : Vec3{0, 1, 0};
        out.vertices[i] = {-q.x, q.y, q.z, -n.x, n.y, n.z};
    }
    if (p.indices >= 0) {
        AccessorView iv;
        if (!view(g, p.indices, iv, error)) return false;
        out.indices.resize(iv.count);
        for (size_t i = 0; i < iv.count; ++i) {
            const unsigned char* at = iv.data + i * iv.stride;
            uint32_t k = 0;
            // Each index is widened to 32 bits. Reading one component at the start of an element
            // stays within the range view has checked, even if the accessor's type has several
            // components.
            switch (iv.componentType) {
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: k = *at; break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: { uint16_t s; std::memcpy(&s, at, 2); k = s; break; }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: std::memcpy(&k, at, 4); break;
                default: error = "unsupported index type"; return false;
            }
            // Keeps every stored index usable on out.vertices: with 4 vertices, 0 to 3 pass and 4
            // is refused.
            if (k >= pv.count) {
                error = "an index past the vertices";
                return false;
            }
            out.indices[i] = k;
        }
    } else {
        // Without indices the vertices are taken in file order, three to a triangle; the check
        // below covers this case as well.
        out.indices.resize(pv.count);
        for (size_t i = 0; i < pv.count; ++i) out.indices[i] = static_cast<uint32_t>(i);
    }
    if (out.indices.size() % 3) {
        error = "triangle indices not a multiple of three";
        return false;
    }
    // Mirroring turned every triangle inside out; wind them back.
    for (size_t i = 0; i + 2 < out.indices.size(); i += 3) std::swap(out.indices[i + 1], out.indices[i + 2]);
    // A missing or out-of-range material is no error: the primitive keeps its default color,
    // emissive and blend.
    if (p.material >= 0 && static_cast<size_t>(p.material) < g.materials.size()) {
        const tinygltf::Material& m = g.materials[static_cast<size_t>(p.material)];
        const auto& c = m.pbrMetallicRoughness.baseColorFactor;
        if (c.size() == 4)
            out.color = Color{static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]),
                              static_cast<float>(c[3])};
        if (m.emissiveFactor.size() == 3)
            out.emissive = Color{static_cast<float>(m.emissiveFactor[0]), static_cast<float>(m.emissiveFactor[1]),
                                 static_cast<float>(m.emissiveFactor[2]), 1};
        out.blend = m.alphaMode == "BLEND";
    }
    return true;
}

// Expects an empty out, since primitive and node numbers are positions in its vectors. On failure
// out is left partly filled, and the caller resets it.
bool convert(const tinygltf::Model& g, Model& out, std::string& error) {
    // Maps a glTF mesh to its run of primitives in out. If mesh 0 has 2 primitives and mesh 1 has
    // 3, mesh 1 starts at 2, and a node using it lists 2, 3 and 4. Nodes sharing a mesh share
    // these primitives.
    std::vector<int> firstPrim(g.meshes.size(), -1), primCount(g.meshes.size(), 0);
    for (size_t mi = 0; mi < g.meshes.size(); ++mi) {
        firstPrim[mi] = static_cast<int>(out.primitives.size());
        for (const tinygltf::Primitive& p : g.meshes[mi].primitives) {
            ModelPrimitive mp;
            if (!readPrimitive(g, p, mp, error)) {
                error = "mesh \"" + g.meshes[mi].name + "\": " + error;
                return false;
            }
            out.primitives.push_back(std::move(mp));
            ++primCount[mi];
        }
    }
    // Nodes in depth-first order from the scene's roots, so parents come first.
    std::vector<char> seen(g.nodes.size(), 0);
    std::vector<std::pair<int, int>> todo;  // (gltf node, parent index in out.nodes)
    int sceneIndex = g.defaultScene >= 0 ? g.defaultScene : 0;
    if (!g.scenes.empty() && static_cast<size_t>(sceneIndex) < g.scenes.size()) {
        const auto& roots = g.scenes[static_cast<size_t>(sceneIndex)].nodes;
        // Pushed in reverse because the stack hands back the last entry first: roots 4 and 7 go in
        // as 7, 4 and are visited as 4, 7. Children are pushed the same way below.
        for (auto it = roots.rbegin(); it != roots.rend(); ++it) todo.push_back({*it, -1});
    } else {
        for (int i = static_cast<int>(g.nodes.size()) - 1; i >= 0; --i) todo.push_back({i, -1});
    }
    while (!todo.empty()) {
        auto [gi, parent] = todo.back();
        todo.pop_back();
        // A node reached a second time has two parents or sits in a cycle. Refusing it also
        // guarantees that the loop ends, as each node is accepted at most once.
        if (gi < 0 || static_cast<size_t>(gi) >= g.nodes.size() || seen[static_cast<size_t>(gi)]) {
            error = "node hierarchy is not a tree";
            return false;
        }
        seen[static_cast<size_t>(gi)] = 1;
        const tinygltf::Node& n = g.nodes[static_cast<size_t>(gi)];
        ModelNode node;
        node.name = n.name;
        node.parent = parent;
        if (n.translation.size() == 3)
            node.translation = {-static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                                static_cast<float>(n.translation[2])};
        // Under a mirrored X a rotation keeps x and w and negates y and z. A quarter turn about Y
        // that took +Z to +X now takes +Z to -X, matching the mirrored vertices.
        if (n.rotation.size() == 4)
            node.rotation = Quat{static_cast<float>(n.rotation[0]), -static_cast<float>(n.rotation[1]),
                                 -static_cast<float>(n.rotation[2]), static_cast<float>(n.rotation[3])};
        // Scale is copied as it stands, since a factor along an axis is the same on both sides of
        // the mirror.
        if (n.scale.size() == 3)
            node.scale = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]), static_cast<float>(n.scale[2])};
        if (!n.matrix.empty()) {
            error = "node \"" + n.name + "\": matrices are not supported, use translation/rotation/scale";
            return false;
        }
        if (n.mesh >= 0) {
            if (static_cast<size_t>(n.mesh) >= g.meshes.size()) {
                error = "node \"" + n.name + "\": mesh out of range";
                return false;
            }
            for (int k = 0; k < primCount[static_cast<size_t>(n.mesh)]; ++k)
                node.primitives.push_back(firstPrim[static_cast<size_t>(n.mesh)] + k);
        }
        // Taken before the push, so it is this node's own position. Children receive it as their
        // parent, which keeps every parent index below its child's.
        int self = static_cast<int>(out.nodes.size());
        out.nodes.push_back(std::move(node));
        for (auto it = n.children.rbegin(); it != n.children.rend(); ++it) todo.push_back({*it, self});
    }
    // The first point replaces the default bounds; otherwise a model lying wholly between x = 5
    // and 6 could be stretched to the defaults. A model without drawn vertices keeps them.
    bool first = true;
    for (size_t ni = 0; ni < out.nodes.size(); ++ni) {
        // With root -1 the matrix covers the whole chain of parents, so a primitive used by two
        // nodes counts at both places.
        Mat4 m = out.nodeMatrix(static_cast<int>(ni), -1);
        for (int pi : out.nodes[ni].primitives)
            for (const ModelVertex& v : out.primitives[static_cast<size_t>(pi)].vertices) {
                Vec3 p = m.transformPoint({v.px, v.py, v.pz});
                if (first) {
                    out.boundsMin = out.boundsMax = p;
                    first = false;
                }
                out.boundsMin = {std::min(out.boundsMin.x, p.x), std::min(out.boundsMin.y, p.y), std::min(out.boundsMin.z, p.z)};
                out.boundsMax = {std::max(out.boundsMax.x, p.x), std::max(out.boundsMax.y, p.y), std::max(out.boundsMax.z, p.z)};
            }
    }
    return true;
}

// Models are held by pointer, so the addresses findModel gives out stay put as the map grows.
std::unordered_map<std::string, std::unique_ptr<Model>>& cache() {
    static std::unordered_map<std::string, std::unique_ptr<Model>> c;
    return c;
}
std::unordered_map<std::string, std::string>& failures() {
    static std::unordered_map<std::string, std::string> f;
    return f;
}

// Dots and slashes are refused along with everything else outside the set, so "../car" fails. The
// cast is needed because isalnum is undefined for negative char values.
bool plainName(const std::string& name) {
    if (name.empty() || name.size() > 128) return false;
    for (char ch : name)
        if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '-')) return false;
    return true;
}

}  // namespace

// Names need not be unique: the first match in parents-first order wins, and -1 means none.
int Model::findNode(std::string_view n) const {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == n) return static_cast<int>(i);
    return -1;
}

// Climbs from node, putting each parent's transform on the left, and stops before root, whose own
// transform is left out. For a chain 0 > 1 > 3, nodeMatrix(3, 0) combines nodes 1 and 3, and
// nodeMatrix(3, -1) all three. A root that is not above node has no effect.
Mat4 Model::nodeMatrix(int node, int root) const {
    Mat4 m;
    for (int i = node; i >= 0 && i != root; i = nodes[static_cast<size_t>(i)].parent) {
        const ModelNode& n = nodes[static_cast<size_t>(i)];
        m = Mat4::trs(n.translation, n.rotation, n.scale) * m;
    }
    return m;
}

bool loadModelFile(const std::string& path, Model& out, std::string& error) {
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = "no such file " + path;
        return false;
    }
    // Checked before opening, since opening a pipe could block.
    if (!std::filesystem::is_regular_file(status)) {
        error = path + " is not a regular file";
        return false;
    }
    // The cap is applied before memory is set aside for the bytes, and it also keeps the size
    // within the unsigned that the loader takes.
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxModelBytes) {
        error = path + ": too large for a model";
        return false;
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    std::ifstream in(path, std::ios::binary);
    // A file that has become shorter since its size was taken fails here, because read reports a
    // short count as failure.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        error = "cannot read " + path;
        return false;
    }
    tinygltf::TinyGLTF loader;
    tinygltf::Model g;
    std::string err, warn;
    bool ok = false;
    try {
        ok = loader.LoadBinaryFromMemory(&g, &err, &warn, bytes.data(), static_cast<unsigned>(bytes.size()));
    } catch (const std::exception& e) {
        err = e.what();
    }
    if (!ok) {
        error = path + ": not a glTF binary: " + (err.empty() ? "unreadable" : err);
        while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
        return false;
    }
    // Failures up to this point leave the caller's out untouched; from here on it is replaced, and
    // a failed conversion hands back an empty model.
    out = Model{};
    out.name = std::filesystem::path(path).stem().string();
    bool converted = false;
    try {
        converted = convert(g, out, error);
    } catch (const std::exception& e) {  // memory for a model the checks let through: still a fault
        error = std::string("cannot be read: ") + e.what();
    }
    if (!converted) {
        out = Model{};
        error = path + ": " + error;
        return false;
    }
    return true;
}

// The returned pointer belongs to the cache and is good until clearModelCache. error may be null
// and is written only on failure.
const Model* findModel(const std::string& name, std::string* error) {
    if (auto it = cache().find(name); it != cache().end()) return it->second.get();
    if (auto it = failures().find(name); it != failures().end()) {
        if (error) *error = it->second;
        return nullptr;
    }
    std::string why;
    auto m = std::make_unique<Model>();
    // A model name is a file stem; nothing in it may climb out of the models folder.
    if (!plainName(name))
        why = "bad model name \"" + name + "\" (letters, digits, _ and - only)";
    else if (loadModelFile((Engine::get().contentDir() / "models" / (name + ".glb")).string(), *m, why))
        return cache().emplace(name, std::move(m)).first->second.get();
    // Failures are kept too, so a missing or broken model costs one attempt; a file added later is
    // not noticed until the cache is cleared.
    failures().emplace(name, why);
    if (error) *error = why;
    return nullptr;
}

// Destroys the models, so pointers from findModel must be dropped before this runs.
void clearModelCache() {
    cache().clear();
    failures().clear();
}

}  // namespace kb
