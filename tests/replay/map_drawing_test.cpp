// The run map: shapes land where the level has them, the path takes its colour from the speed,
// the marks show over the path, and a ghost's path is drawn beside it.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/MapDrawing.h"
#include "menus/LevelTable.h"
#include "tests/support/InProcessGame.h"

namespace {

using namespace kb::app;

struct Image {
    int w = 0, h = 0;
    stbi_uc* px = nullptr;
    ~Image() { stbi_image_free(px); }
    const stbi_uc* at(int x, int y) const { return px + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3; }
};

TEST(MapDrawing, DrawsShapesPathBySpeedAndMarks) {
    LevelLayout l;
    MapShape road;  // a grey strip along z, 10 m wide, from z = 0 to z = 200
    const float corners[4][2] = {{-5, 0}, {5, 0}, {5, 200}, {-5, 200}};
    std::copy(&corners[0][0], &corners[0][0] + 8, &road.pts[0][0]);
    road.r = road.g = road.b = 0.5f;
    l.shapes.push_back(road);
    l.features.push_back({MapFeature::Kind::Stop, 0, 0});
    l.features.push_back({MapFeature::Kind::Finish, 0, 200});
    RunTrace t;
    for (int z = 0; z <= 200; z += 5) t.path.push_back({0, static_cast<float>(z), z < 100 ? 1.0f : 30.0f});
    t.marks.push_back({TraceMark::Kind::RedLight, 0, 50});
    // The best run's ghost drove 3 m to the left at 10 m/s.
    GhostTrack best;
    for (int z = 0; z <= 200; z += 2) best.poses.push_back({z / 10.0, {-3, 0, static_cast<float>(z)}, {}});
    t.ghost = ghostPath(best);
    ASSERT_GT(t.ghost.size(), 10u);
    EXPECT_NEAR(t.ghost[5].speed, 10, 1e-3) << "the ghost's speed is its poses' distance over their time";

    const auto file = std::filesystem::temp_directory_path() / ("kb_map_" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(writeMapPng(l, &t, file, error)) << error;
    Image img;
    int n = 0;
    img.px = stbi_load(file.string().c_str(), &img.w, &img.h, &n, 3);
    std::filesystem::remove(file);
    ASSERT_NE(img.px, nullptr);
    // 200 m plus the margins on the long side, at 1000 px for the longest side.
    EXPECT_EQ(img.h, 1000);
    const float scale = 1000.0f / 260.0f;
    // The ghost's path, 3 m left of the stop, is the westmost thing drawn: the picture starts 30 m beyond it.
    auto px = [&](float x, float z) { return img.at(static_cast<int>((x + 33) * scale), static_cast<int>((230 - z) * scale)); };

    const stbi_uc* onRoad = px(3.5f, 120);  // beside the path, on the road
    EXPECT_NEAR(onRoad[0], 128, 2);
    EXPECT_EQ(onRoad[0], onRoad[2]);
    const stbi_uc* slow = px(0, 30);
    EXPECT_GT(slow[2], slow[0]) << "a slow stretch is drawn blue-green";
    const stbi_uc* fast = px(0, 150);
    EXPECT_GT(fast[0], 200) << "a fast stretch is drawn red";
    EXPECT_LT(fast[2], 50);
    const stbi_uc* red = px(0, 50);  // the mark over the slow stretch
    EXPECT_GT(red[0], 200);
    EXPECT_LT(red[1], 60);
    const stbi_uc* ghost = px(-3, 120);
    EXPECT_GT(ghost[2], ghost[0]) << "the ghost's path is drawn purple beside the run's";
    EXPECT_GT(ghost[0], ghost[1]);
    const stbi_uc* outside = px(-25, 100);
    EXPECT_EQ(outside[0], 30) << "off the level's shapes is the backdrop";
}

class LevelMaps : public kbtest::InProcessGame {
protected:
    LevelMaps() : InProcessGame(KB_TEST_DATA_DIR, "kb_level_maps") {}
};

// A point `at` metres along leg `leg` of a route of map points [x, z(, height)].
std::pair<float, float> alongRoute(const nlohmann::json& route, int leg, float at) {
    const float ax = route[leg][0], az = route[leg][1], bx = route[leg + 1][0], bz = route[leg + 1][1];
    const float len = std::hypot(bx - ax, bz - az);
    return {ax + (bx - ax) * at / len, az + (bz - az) * at / len};
}

// Each level's map is drawn from its own scene: its stops and its finish stand where the level
// table puts them (beside the route, in their bays), and a level past the table is refused.
TEST_F(LevelMaps, EveryLevelOfTheTableIsDrawnWithItsOwnStopsAndFinish) {
    std::ifstream in(std::string(KB_CONTENT_DIR) + "/levels.json");
    const nlohmann::json table = nlohmann::json::parse(in);
    const auto& levels = table.at("levels");
    ASSERT_EQ(levelThemes().size(), levels.size()) << "the level list and the level table disagree";
    const auto file = std::filesystem::temp_directory_path() / ("kb_level_map_" + std::to_string(::getpid()) + ".png");
    constexpr float kNear = 10;  // a bay lies a lane or two beside the route
    for (const auto& level : levels) {
        const int n = level.at("number");
        SCOPED_TRACE("level " + std::to_string(n));
        ASSERT_EQ(runMapCommand(n, file.string()), 0);
        EXPECT_TRUE(std::filesystem::exists(file));
        std::filesystem::remove(file);
        const LevelLayout layout = captureLevelLayout(n);
        std::vector<std::pair<float, float>> stops, finish;
        for (const MapFeature& f : layout.features) {
            if (f.kind == MapFeature::Kind::Stop) stops.emplace_back(f.x, f.z);
            if (f.kind == MapFeature::Kind::Finish) finish.emplace_back(f.x, f.z);
        }
        auto near = [&](const std::vector<std::pair<float, float>>& drawn, std::pair<float, float> want) {
            for (const auto& d : drawn)
                if (std::hypot(d.first - want.first, d.second - want.second) < kNear) return true;
            return false;
        };
        const auto& route = level.at("route");
        EXPECT_EQ(stops.size(), level.at("stops").size());
        for (const auto& stop : level.at("stops"))
            EXPECT_TRUE(near(stops, alongRoute(route, stop.at("leg"), stop.at("at"))))
                << "no stop drawn at leg " << stop.at("leg") << ", " << stop.at("at") << " m";
        ASSERT_EQ(finish.size(), 1u);
        EXPECT_TRUE(near(finish, alongRoute(route, level.at("finish").at("leg"), level.at("finish").at("at"))));
    }
    EXPECT_EQ(runMapCommand(static_cast<int>(levels.size()) + 1, file.string()), 2);  // a refusal
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
