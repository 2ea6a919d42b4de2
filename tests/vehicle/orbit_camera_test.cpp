// The orbit camera's maths and its input handling: where an orbit puts the camera, the ease,
// starting from the camera's own place, limits that cross, input left over between frames.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "vehicle/OrbitCamera.h"

using namespace kb;

namespace {

// Each axis is compared on its own, so a failure names the one that is off. The default tolerance
// suits plain maths; callers pass a looser one for values read back from a transform.
void expectNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Every test starts from a fresh engine, with the center at (10, 0, 5) and the camera aimed one
// unit above it. Smoothing is 0, so a single follow call arrives at the wanted pose and no test
// has to wait for the ease.
class OrbitCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::get().reset();
        Input::reset();
        center = GameObject::create("center");
        center->transform().setPosition({10, 0, 5});
        orbit = GameObject::create("cam")->addComponent<OrbitCamera>();
        orbit->targetOffset = {0, 1, 0};
        orbit->smoothing = 0;
    }
    // Engine and input state outlive a test, so both are cleared again here and nothing leaks into
    // whatever runs next.
    void TearDown() override {
        Engine::get().reset();
        Input::reset();
    }
    GameObject* center = nullptr;
    OrbitCamera* orbit = nullptr;
};

}  // namespace

TEST(OrbitMaths, PositionAroundTheCenter) {
    // The last row shows how the angles combine: at pitch 30 and distance 2 the height is 2 * sin
    // 30 = 1 and the level part 2 * cos 30 = 1.732, which yaw -90 puts along +X.
    struct Case {
        float yaw, pitch, distance;
        Vec3 want;
    } cases[] = {
        {0, 0, 10, {0, 0, -10}},     // behind, looking along +Z
        {90, 0, 10, {-10, 0, 0}},
        {180, 0, 4, {0, 0, 4}},
        {0, 90, 3, {0, 3, 0}},       // straight above
        {-90, 30, 2, {1.7320508f, 1, 0}},
    };
    for (const Case& c : cases) expectNear(orbitPosition({}, c.yaw, c.pitch, c.distance), c.want);
    // The center is simply added: one unit behind (1, 2, 3) is (1, 2, 2).
    expectNear(orbitPosition({1, 2, 3}, 0, 0, 1), {1, 2, 2});
}

TEST(OrbitMaths, EaseFraction) {
    EXPECT_EQ(easeFraction(0, 0.016f), 1.0f);   // smoothing off: there at once
    EXPECT_EQ(easeFraction(-3, 0.016f), 1.0f);
    EXPECT_EQ(easeFraction(8, 0), 0.0f);         // no time, no way
    EXPECT_EQ(easeFraction(8, -1), 0.0f);
    // Two half steps cover what one whole step does: frame-rate independent.
    const float half = easeFraction(8, 0.05f), whole = easeFraction(8, 0.1f);
    // What is left after a step is 1 minus its fraction, and what is left after two steps is the
    // product of both.
    EXPECT_NEAR(1 - (1 - half) * (1 - half), whole, 1e-6f);
}

TEST_F(OrbitCameraTest, BeginsFromTheCamerasPlaceWithoutAJump) {
    const Vec3 c = center->transform().position() + orbit->targetOffset;
    const Vec3 start = orbitPosition(c, 123, 35, 12);
    orbit->transform().setPosition(start);
    // The limits are opened wide around 12, so clamping the distance cannot be what moves the
    // camera.
    orbit->minDistance = 1;
    orbit->maxDistance = 50;
    orbit->follow(*center, 1.0f / 60);
    expectNear(orbit->transform().position(), start, 1e-3f);
    EXPECT_NEAR(orbit->wantedYaw(), 123, 1e-2f);
    EXPECT_NEAR(orbit->wantedPitch(), 35, 1e-2f);
    EXPECT_NEAR(orbit->wantedDistance(), 12, 1e-3f);
    // And it looks at the center.
    expectNear(orbit->transform().forward(), normalize(c - start), 1e-3f);
}

TEST_F(OrbitCameraTest, InputTurnsTiltsAndZoomsWithinLimits) {
    orbit->transform().setPosition(orbitPosition(center->transform().position() + orbit->targetOffset, 0, 20, 10));
    orbit->xSensitivity = 0.5f;
    orbit->ySensitivity = 0.25f;
    orbit->zoomSensitivity = 2;
    orbit->minDistance = 4;
    orbit->maxDistance = 12;
    // This first call, made before any input, takes yaw 0, pitch 20 and distance 10 from the
    // camera's place; the numbers below are measured from there.
    orbit->follow(*center, 0.02f);
    Input::addOrbitDrag(100, 40);
    Input::addZoom(1);
    orbit->follow(*center, 0.02f);
    // Yaw goes from 0 by 100 * 0.5 to 50, pitch from 20 by 40 * 0.25 to 30, and distance from 10
    // by 1 * 2 down to 8: positive zoom moves closer.
    EXPECT_NEAR(orbit->wantedYaw(), 50, 1e-3f);
    EXPECT_NEAR(orbit->wantedPitch(), 30, 1e-3f);
    EXPECT_NEAR(orbit->wantedDistance(), 8, 1e-3f);
    // This asks for a distance of 8 + 20 = 28 and a pitch far beyond vertical, so both have to
    // stop at their upper limits.
    Input::addZoom(-10);
    Input::addOrbitDrag(0, 1e6f);
    orbit->follow(*center, 0.02f);
    EXPECT_EQ(orbit->wantedDistance(), 12);
    EXPECT_EQ(orbit->wantedPitch(), orbit->maxPitch);
    // Limits that cross settle on the minimum.
    orbit->maxDistance = 2;
    orbit->follow(*center, 0.02f);
    EXPECT_EQ(orbit->wantedDistance(), 4);
}

TEST_F(OrbitCameraTest, InputLeftAtTheEndOfAFrameIsDropped) {
    Input::addOrbitDrag(500, 0);
    Input::addZoom(3);
    // The drag and zoom were added before this call, so the follow below must find none and keep
    // the yaw and distance of the place the camera was put.
    Input::endFrame();
    orbit->transform().setPosition(orbitPosition(center->transform().position() + orbit->targetOffset, 0, 20, 10));
    orbit->follow(*center, 0.02f);
    EXPECT_NEAR(orbit->wantedYaw(), 0, 1e-2f);
    EXPECT_NEAR(orbit->wantedDistance(), 10, 1e-3f);
}
