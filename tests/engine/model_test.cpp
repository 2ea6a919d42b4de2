// Models: every shipped .glb loads with the nodes the game addresses, mirrored into the game's
// axes; a missing, broken or misnamed model is a scene fault, not a crash.
#include <gtest/gtest.h>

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
        if (name.rfind("bus_", 0) != 0) continue;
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
    EXPECT_EQ(kb::findModel("../scenes/LEVEL1_R", &why), nullptr);
    EXPECT_NE(why.find("bad model name"), std::string::npos) << why;
}

TEST_F(ModelTest, ASceneNamingAMissingModelIsAFault) {
    fs::path file = dir_ / "scene.json";
    std::ofstream(file) << R"({ "name": "S", "objects": [
        { "name": "Good", "components": [ { "type": "MeshRenderer", "model": "cone" } ] },
        { "name": "Bad", "components": [ { "type": "MeshRenderer", "model": "no_such_model" } ] } ] })";
    std::vector<std::string> faults = kb::validateSceneFile(file);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("object \"Bad\": MeshRenderer.model: model \"no_such_model\": no such file"),
              std::string::npos)
        << faults[0];
}

}  // namespace
