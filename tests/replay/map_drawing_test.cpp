// The run map: shapes land where the level has them, the path takes its colour from the speed,
// and the marks show over the path.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/MapDrawing.h"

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
    auto px = [&](float x, float z) { return img.at(static_cast<int>((x + 30) * scale), static_cast<int>((230 - z) * scale)); };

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
    const stbi_uc* outside = px(-25, 100);
    EXPECT_EQ(outside[0], 30) << "off the level's shapes is the backdrop";
}

}  // namespace
