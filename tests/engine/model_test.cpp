// Models: every shipped .glb loads with the nodes the game addresses, mirrored into the game's
// axes; a missing, broken or misnamed model is a scene fault, not a crash.
#include <gtest/gtest.h>

#include <cstring>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Engine.h"
#include "engine/model/Model.h"
#include "engine/scene/SceneLoader.h"
#include "engine/view/MeshRenderer.h"

namespace fs = std::filesystem;

namespace {

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = kb::Engine::get().contentDir();
        // The content folder is engine-wide state, so the old one is remembered above. The cache
        // is cleared after the switch, or a model found earlier could be returned without being
        // loaded from this folder.
        kb::Engine::get().setContentDir(KB_CONTENT_DIR);
        kb::clearModelCache();
        dir_ = fs::temp_directory_path() / ("kb_model_" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        kb::clearModelCache();
        if (!previous_.empty()) kb::Engine::get().setContentDir(previous_);
    }
    fs::path dir_;
    fs::path previous_;
};

// An articulated bus's halves are cut from its whole model (which the garage shows and these
// tests check): each carries its share of the body, the front its wheels and the rear its brake lamps.
bool isHalf(const std::string& name) {
    auto ends = [&](const char* s) { return name.size() > std::strlen(s) && name.compare(name.size() - std::strlen(s), std::string::npos, s) == 0; };
    return ends("_front") || ends("_rear");
}

TEST_F(ModelTest, AnArticulatedBusIsCutIntoTwoHalvesAtItsJoint) {
    const kb::Model* whole = kb::findModel("bus_articulated");
    const kb::Model* front = kb::findModel("bus_articulated_front");
    const kb::Model* rear = kb::findModel("bus_articulated_rear");
    ASSERT_TRUE(whole && front && rear);
    EXPECT_GE(front->findNode("wheel_FL"), 0);
    EXPECT_GE(rear->findNode("lamp_brake"), 0);
    EXPECT_LT(front->findNode("lamp_brake"), 0);
    // The front reaches as far forward as the whole; the rear, in the frame of the joint (its
    // object stands there), starts at the joint and reaches as far back as the whole, with the
    // joint somewhere along the bus.
    EXPECT_NEAR(front->boundsMax.z, whole->boundsMax.z, 0.05);
    EXPECT_NEAR(rear->boundsMax.z, 0, 0.05);
    const float joint = whole->boundsMin.z - rear->boundsMin.z;
    EXPECT_GT(joint, whole->boundsMin.z + 2);
    EXPECT_LT(joint, whole->boundsMax.z - 2);
}

TEST_F(ModelTest, ShippedVehiclesHaveTheirPartsOnTheRightSides) {
    int vehicles = 0;
    for (const auto& e : fs::directory_iterator(fs::path(KB_CONTENT_DIR) / "models")) {
        std::string name = e.path().stem().string();
        SCOPED_TRACE(name);
        std::string why;
        const kb::Model* m = kb::findModel(name, &why);
        ASSERT_NE(m, nullptr) << why;
        EXPECT_GE(m->findNode("body"), 0);
        if (name.rfind("bus_", 0) != 0 && name.rfind("car_", 0) != 0) continue;
        if (isHalf(name)) continue;
        ++vehicles;
        // The game's +X is right and +Z forward: the front-left wheel is left of and ahead of the centre.
        int fl = m->findNode("wheel_FL"), rr = m->findNode("wheel_RR");
        ASSERT_GE(fl, 0);
        ASSERT_GE(rr, 0);
        EXPECT_LT(m->nodes[static_cast<size_t>(fl)].translation.x, 0);
        EXPECT_GT(m->nodes[static_cast<size_t>(fl)].translation.z, 0);
        EXPECT_GT(m->nodes[static_cast<size_t>(rr)].translation.x, 0);
        EXPECT_LT(m->nodes[static_cast<size_t>(rr)].translation.z, 0);
        EXPECT_GE(m->findNode("lamp_brake"), 0);
        // Standing on the road, longer than wide.
        EXPECT_NEAR(m->boundsMin.y, 0, 0.05);
        EXPECT_GT(m->boundsMax.z - m->boundsMin.z, m->boundsMax.x - m->boundsMin.x);
    }
    EXPECT_EQ(vehicles, 13 + 11);  // the garage's buses and the AI vehicles
}

// A bus's flanks are its paint: no single dark trim panel on the outside of a flank is larger
// than its livery's stripe (arches, the bumper line and an articulated bus's bellows are
// smaller), so no dark slab stands out of a side.
TEST_F(ModelTest, NoDarkSlabOnABusFlank) {
    for (const auto& e : fs::directory_iterator(fs::path(KB_CONTENT_DIR) / "models")) {
        const std::string name = e.path().stem().string();
        if (name.rfind("bus_", 0) != 0 || isHalf(name)) continue;
        SCOPED_TRACE(name);
        const kb::Model* m = kb::findModel(name);
        ASSERT_NE(m, nullptr);
        const int body = m->findNode("body");
        ASSERT_GE(body, 0);
        float largest = 0;
        for (int p : m->nodes[static_cast<size_t>(body)].primitives) {
            const kb::ModelPrimitive& prim = m->primitives[static_cast<size_t>(p)];
            // Trim is a dark grey; a dark paint (the night bus's blue) is paint.
            const kb::Color& k = prim.color;
            const float hi = std::max({k.r, k.g, k.b}), lo = std::min({k.r, k.g, k.b});
            if (hi >= 0.2f || hi - lo >= 0.05f) continue;
            // Faces are quads of two triangles, written one after the other (corners a b c, a c d).
            for (size_t i = 0; i + 5 < prim.indices.size(); i += 6) {
                const kb::ModelVertex& a = prim.vertices[prim.indices[i]];
                const kb::ModelVertex& b = prim.vertices[prim.indices[i + 1]];
                const kb::ModelVertex& d = prim.vertices[prim.indices[i + 5]];
                if (std::fabs(a.nx) < 0.9f) continue;
                const kb::Vec3 ab{b.px - a.px, b.py - a.py, b.pz - a.pz}, ad{d.px - a.px, d.py - a.py, d.pz - a.pz};
                largest = std::max(largest, kb::length(kb::cross(ab, ad)));
            }
        }
        EXPECT_LT(largest, 3.5f) << "a dark panel of " << largest << " m2 on a flank";
    }
}

TEST_F(ModelTest, BadFilesAndNamesAreRefusedWithTheReason) {
    std::ifstream in(fs::path(KB_CONTENT_DIR) / "models" / "cone.glb", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Half of a real model begins like a proper file, so the loader has to notice that the rest is
    // missing; it reports this in the same words as for plain text.
    std::ofstream(dir_ / "truncated.glb", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    std::ofstream(dir_ / "text.glb") << "not a model";
    fs::create_directory(dir_ / "folder.glb");
    struct Case {
        std::string file, reason;
    } cases[] = {{"truncated.glb", "not a glTF binary"},
                 {"text.glb", "not a glTF binary"},
                 {"folder.glb", "not a regular file"},
                 {"absent.glb", "no such file"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        kb::Model m;
        std::string why;
        EXPECT_FALSE(kb::loadModelFile((dir_ / c.file).string(), m, why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
    std::string why;
    // The name is refused for its form: the reason speaks of the name and not of an absent file.
    EXPECT_EQ(kb::findModel("../scenes/LEVEL1_R", &why), nullptr);
    EXPECT_NE(why.find("bad model name"), std::string::npos) << why;
}

// A glTF binary of one triangle mesh whose accessors the case describes, over a 36-byte buffer.
std::string glb(const std::string& accessors, const std::string& view = R"({"buffer": 0, "byteLength": 36})") {
    std::string json = R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 36}], "bufferViews": [)" + view +
                       R"(], "accessors": [)" + accessors +
                       R"(], "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}], "nodes": [{"name": "body", "mesh": 0}]})";
    while (json.size() % 4) json += ' ';
    const std::string bin(36, '\0');
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    std::string out = "glTF" + u32(2) + u32(static_cast<uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
    out += u32(static_cast<uint32_t>(json.size())) + "JSON" + json;
    out += u32(static_cast<uint32_t>(bin.size())) + std::string("BIN\0", 4) + bin;
    return out;
}

TEST_F(ModelTest, AccessorFiguresThatWrapAroundAreRefused) {
    const std::string pos = R"("componentType": 5126, "type": "VEC3")";
    struct Case {
        const char* name;
        std::string accessors, view;
    } cases[] = {
        // (count - 1) * 12 wraps to 0 in 64 bits: it once passed the check and aborted in resize.
        {"count 2^62+1", "{\"bufferView\": 0, \"count\": 4611686018427387905, " + pos + "}", ""},
        {"count one too many", "{\"bufferView\": 0, \"count\": 4, " + pos + "}", ""},
        {"offset past the view", "{\"bufferView\": 0, \"byteOffset\": 40, \"count\": 1, " + pos + "}", ""},
        {"view past the buffer", "{\"bufferView\": 0, \"count\": 1, " + pos + "}",
         R"({"buffer": 0, "byteOffset": 24, "byteLength": 18446744073709551600})"},
        {"stride below the element", "{\"bufferView\": 0, \"count\": 3, " + pos + "}",
         R"({"buffer": 0, "byteLength": 36, "byteStride": 4})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir_ / "hostile.glb";
        std::ofstream(file, std::ios::binary) << (c.view.empty() ? glb(c.accessors) : glb(c.accessors, c.view));
        kb::Model m;
        std::string why;
        EXPECT_FALSE(kb::loadModelFile(file.string(), m, why));
        EXPECT_FALSE(why.empty());
    }
    // The same file with its true count is a model.
    std::ofstream(dir_ / "fine.glb", std::ios::binary) << glb("{\"bufferView\": 0, \"count\": 3, " + pos + "}");
    kb::Model m;
    std::string why;
    EXPECT_TRUE(kb::loadModelFile((dir_ / "fine.glb").string(), m, why)) << why;
    EXPECT_EQ(m.primitives.size(), 1u);
}

TEST_F(ModelTest, ATextureThatIsNotAPictureIsAFault) {
    // A content folder of its own: the shipped textures and three broken ones beside them.
    const fs::path content = dir_ / "content";
    fs::create_directories(content / "textures");
    fs::copy_file(fs::path(KB_CONTENT_DIR) / "textures" / "brick.png", content / "textures" / "brick.png");
    std::ofstream(content / "textures" / "empty.png");
    std::ofstream(content / "textures" / "text.png") << "not a picture, but long enough to be one";
    {
        std::ifstream in(content / "textures" / "brick.png", std::ios::binary);
        std::string head(20, '\0');
        in.read(head.data(), 20);
        std::ofstream(content / "textures" / "cut.png", std::ios::binary) << head;
    }
    kb::Engine::get().setContentDir(content);
    const fs::path file = dir_ / "scene.json";
    std::ofstream(file) << R"({ "name": "S", "objects": [
        { "name": "Good", "components": [ { "type": "MeshRenderer", "texture": "brick" } ] },
        { "name": "Empty", "components": [ { "type": "MeshRenderer", "texture": "empty" } ] },
        { "name": "Text", "components": [ { "type": "MeshRenderer", "texture": "text" } ] },
        { "name": "Cut", "components": [ { "type": "MeshRenderer", "texture": "cut" } ] } ] })";
    const std::vector<std::string> faults = kb::validateSceneFile(file);
    ASSERT_EQ(faults.size(), 3u);
    EXPECT_NE(faults[0].find("\"Empty\": MeshRenderer.texture: texture \"empty\": cannot be read as a PNG"), std::string::npos) << faults[0];
    EXPECT_NE(faults[1].find("texture \"text\": not a PNG picture"), std::string::npos) << faults[1];
    EXPECT_NE(faults[2].find("texture \"cut\": cannot be read as a PNG"), std::string::npos) << faults[2];
}

TEST_F(ModelTest, ASoundThatCannotBeReadIsAFault) {
    const fs::path content = dir_ / "content";
    fs::create_directories(content / "audio");
    const fs::path shipped = fs::path(KB_CONTENT_DIR) / "audio";
    for (const auto& e : fs::directory_iterator(shipped)) {
        fs::copy_file(e.path(), content / "audio" / ("good" + e.path().extension().string()));
        break;
    }
    std::ofstream(content / "audio" / "text.wav") << "not a sound at all";
    std::ofstream(content / "audio" / "empty.ogg");
    kb::Engine::get().setContentDir(content);
    const fs::path file = dir_ / "scene.json";
    std::ofstream(file) << R"({ "name": "S", "objects": [
        { "name": "Good", "components": [ { "type": "AudioSource", "clip": "good" } ] },
        { "name": "None", "components": [ { "type": "AudioSource" } ] },
        { "name": "Text", "components": [ { "type": "AudioSource", "clip": "text" } ] },
        { "name": "Empty", "components": [ { "type": "AudioSource", "clip": "empty" } ] },
        { "name": "Absent", "components": [ { "type": "AudioSource", "clip": "absent" } ] } ] })";
    const std::vector<std::string> faults = kb::validateSceneFile(file);
    ASSERT_EQ(faults.size(), 3u);
    for (const char* name : {"text", "empty", "absent"}) {
        const std::string want = std::string("audio clip \"") + name + "\": cannot be read";
        EXPECT_TRUE(std::any_of(faults.begin(), faults.end(), [&](const std::string& f) { return f.find(want) != std::string::npos; }))
            << want;
    }
}

TEST_F(ModelTest, ASceneNamingAMissingModelIsAFault) {
    fs::path file = dir_ / "scene.json";
    std::ofstream(file) << R"({ "name": "S", "objects": [
        { "name": "Good", "components": [ { "type": "MeshRenderer", "model": "cone" } ] },
        { "name": "Bad", "components": [ { "type": "MeshRenderer", "model": "no_such_model" } ] } ] })";
    // The good object uses a model from the content folder chosen in SetUp, so a single fault
    // shows that only the bad object is reported, by object, component, field and model name.
    std::vector<std::string> faults = kb::validateSceneFile(file);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("object \"Bad\": MeshRenderer.model: model \"no_such_model\": no such file"),
              std::string::npos)
        << faults[0];
}

}  // namespace
