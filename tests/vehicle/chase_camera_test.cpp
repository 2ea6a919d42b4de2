// The chase camera: view counter and skipping, first-person hooks, boarding view, fallback.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/view/Camera.h"
#include "vehicle/CameraViewHook.h"
#include "vehicle/ChaseCamera.h"

using namespace kb;

namespace {

std::vector<std::string>& calls() {
    static std::vector<std::string> v;
    return v;
}

class CabProbe : public Component, public CameraViewHook {
public:
    void onFirstPersonView(bool entered) override { calls().push_back(entered ? "fps" : "normal"); }
    static void reflect(ClassBuilder<CabProbe>&) {}
};

class ChaseCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::get().reset();
        Input::reset();
        ChaseCamera::clearGameHooks();
        calls().clear();
        bus = GameObject::create("bus");
        bus->addComponent<CabProbe>();
        GameObject* rig = GameObject::create("rig");
        lens = GameObject::create("lens");
        lens->transform().setParent(&rig->transform(), false);
        lens->transform().setLocalPosition({0, 0.5f, -1});
        lensCam = lens->addComponent<Camera>();
        cam = rig->addComponent<ChaseCamera>();
        cam->pivot = lens;
    }
    void TearDown() override {
        Engine::get().reset();
        Input::reset();
        ChaseCamera::clearGameHooks();
    }
    std::vector<int> switches(int n) {
        std::vector<int> seen;
        for (int k = 0; k < n; ++k) {
            cam->switchView();
            seen.push_back(cam->viewCount());
        }
        return seen;
    }
    GameObject* bus = nullptr;
    GameObject* lens = nullptr;
    Camera* lensCam = nullptr;
    ChaseCamera* cam = nullptr;
};

}  // namespace

KB_COMPONENT_NAMED(CabProbe, VehicleCabProbe);

TEST_F(ChaseCameraTest, InstanceIsTheLiveCamera) {
    EXPECT_EQ(ChaseCamera::instance(), cam);
    GameObject::destroyImmediate(cam->gameObject());
    EXPECT_EQ(ChaseCamera::instance(), nullptr);
}

TEST_F(ChaseCameraTest, ViewCounterWrapsAndTellsTheVehicle) {
    cam->setTarget(bus);
    int listened = 0;
    ChaseCamera::setFirstPersonListener([&](bool entered) { listened += entered ? 10 : 1; });
    EXPECT_EQ(switches(4), (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(calls(), (std::vector<std::string>{"fps", "normal", "normal", "fps"}));
    EXPECT_EQ(listened, 10 + 1 + 1 + 10);
}

struct SkipCase {
    const char* name;
    bool firstPerson, orbit, hasTarget;
    std::vector<int> views;
};

class ViewSkipTable : public ChaseCameraTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(ViewSkipTable, UnavailableViewSkippedBySwitchingOnceMore) {
    const SkipCase& c = GetParam();
    cam->firstPersonAvailable = c.firstPerson;
    cam->orbitAvailable = c.orbit;
    if (c.hasTarget) cam->setTarget(bus);
    EXPECT_EQ(switches(static_cast<int>(c.views.size())), c.views);
}

INSTANTIATE_TEST_SUITE_P(
    Camera, ViewSkipTable,
    ::testing::Values(SkipCase{"all", true, true, true, {1, 2, 0}},
                      SkipCase{"noFirstPerson", false, true, true, {2, 0, 2}},
                      SkipCase{"noOrbit", true, false, true, {1, 0, 1}},
                      // Nothing to sit in: first-person is unavailable too.
                      SkipCase{"noTarget", true, true, false, {2, 0, 2}},
                      // Both others gone: never settles in an unavailable view.
                      SkipCase{"onlyChase", false, false, true, {0, 0, 0}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ChaseCameraTest, ResetToChaseThenSwitchReentersFirstPerson) {
    cam->setTarget(bus);
    cam->switchView();
    calls().clear();
    // What the game does when boarding ends in first-person view.
    cam->setViewCount(0);
    EXPECT_TRUE(calls().empty());
    cam->switchView();
    EXPECT_EQ(cam->viewCount(), 1);
    EXPECT_EQ(calls(), (std::vector<std::string>{"fps"}));
}

TEST_F(ChaseCameraTest, PlayerSwitchesThroughInputButNotWhileBoarding) {
    cam->setTarget(bus);
    bool boarding = false;
    ChaseCamera::setBoardingView([&] { return boarding; }, nullptr, nullptr);
    Input::pressCameraSwitch();
    Engine::get().frame(0.02f);
    EXPECT_EQ(cam->viewCount(), 1);
    boarding = true;
    Input::pressCameraSwitch();
    Engine::get().frame(0.02f);
    EXPECT_EQ(cam->viewCount(), 1);
    boarding = false;
    Engine::get().frame(0.02f);
    EXPECT_EQ(cam->viewCount(), 2);  // the press waited
}

TEST_F(ChaseCameraTest, BoardingViewMovesTowardPointLooksAndSetsLens) {
    cam->setTarget(bus);
    cam->fieldOfView = 50;
    GameObject* point = GameObject::create("campos");
    point->transform().setPosition({10, 0, 0});
    GameObject* look = GameObject::create("look");
    look->transform().setPosition({10, 0, 10});
    bool boarding = true;
    ChaseCamera::setBoardingView([&] { return boarding; }, [&] { return point; }, [&] { return look; });
    lensCam->orthographic = true;
    Transform& t = cam->transform();
    t.setPosition({0, 0, 0});

    Engine::get().frame(0.1f);  // p + (t - p) * 0.2
    EXPECT_NEAR(t.position().x, 2, 1e-4);
    Engine::get().frame(0.1f);
    EXPECT_NEAR(t.position().x, 3.6f, 1e-4);
    Vec3 fwd = t.forward();
    Vec3 want = normalize(look->transform().position() - t.position());
    EXPECT_NEAR(dot(fwd, want), 1, 1e-4);
    EXPECT_FLOAT_EQ(lensCam->fieldOfView, 60);
    EXPECT_FALSE(lensCam->orthographic);
    EXPECT_EQ(lens->transform().localPosition(), Vec3{});

    // A long frame does not overshoot: the factor stops at 1.
    Engine::get().frame(0.75f);
    EXPECT_NEAR(t.position().x, 10, 1e-4);

    // Without a look point it keeps its heading.
    ChaseCamera::setBoardingView([&] { return boarding; }, [&] { return point; }, [] { return nullptr; });
    const Quat before = t.rotation();
    Engine::get().frame(0.1f);
    EXPECT_EQ(t.rotation(), before);

    // Boarding over: it follows the bus again with its own lens.
    boarding = false;
    Engine::get().frame(0.02f);
    EXPECT_FLOAT_EQ(lensCam->fieldOfView, 50);
    EXPECT_LT(t.position().z, bus->transform().position().z);
}

TEST_F(ChaseCameraTest, FallbackTargetFollowedAtDistanceSixHeightTwo) {
    GameObject* spare = GameObject::create("spare");
    spare->transform().setPosition({5, 0, 5});
    spare->transform().setEulerAngles({0, 90, 0});  // facing +x
    ChaseCamera::setFallbackTarget([&] { return spare; });
    Engine::get().frame(0.02f);
    EXPECT_EQ(cam->followed(), spare);
    Vec3 p = cam->transform().position();
    EXPECT_NEAR(p.x, 5 - 6, 1e-3);
    EXPECT_NEAR(p.y, 2, 1e-3);
    EXPECT_NEAR(p.z, 5, 1e-3);
    // A target of its own wins; when it goes, the fallback is back.
    cam->setTarget(bus);
    EXPECT_EQ(cam->followed(), bus);
    GameObject::destroyImmediate(bus);
    EXPECT_EQ(cam->followed(), spare);
    ChaseCamera::setFallbackTarget(nullptr);
    EXPECT_EQ(cam->followed(), nullptr);
    Engine::get().frame(0.02f);  // nothing to follow: stays put
}

// The first-person view leaves out the vehicle's shell layer and nothing else; leaving it (for
// another view or the boarding view) gives back only what it took, so a layer the scene keeps
// off the lens stays off.
TEST_F(ChaseCameraTest, FirstPersonLeavesOutTheShellLayerOnly) {
    cam->setTarget(bus);
    const int shell = 1 << ChaseCamera::kShellLayer;
    const int map = 1 << 20;
    lensCam->cullingMask = ~map;
    Engine::get().frame(0.02f);
    EXPECT_EQ(lensCam->cullingMask, ~map);
    cam->switchView();  // first person
    Engine::get().frame(0.02f);
    EXPECT_EQ(lensCam->cullingMask, ~map & ~shell);
    Engine::get().frame(0.02f);
    EXPECT_EQ(lensCam->cullingMask, ~map & ~shell);

    bool boarding = true;
    ChaseCamera::setBoardingView([&] { return boarding; }, nullptr, nullptr);
    Engine::get().frame(0.02f);
    EXPECT_EQ(lensCam->cullingMask, ~map);
    boarding = false;
    Engine::get().frame(0.02f);
    EXPECT_EQ(lensCam->cullingMask, ~map & ~shell);

    cam->switchView();  // orbit
    Engine::get().frame(0.02f);
    EXPECT_EQ(lensCam->cullingMask, ~map);
}

// A wall between the vehicle and the chase place pulls the camera in along the ray from the
// look point, clearance short of the wall; a trigger and the vehicle's own body do not. The
// boarding view keeps out of a wall the same way.
TEST_F(ChaseCameraTest, ViewsArePulledInFrontOfSolidGeometry) {
    cam->setTarget(bus);
    cam->distance = 8;
    cam->height = 3;
    cam->lookHeight = 1.5f;
    auto* hull = bus->addComponent<BoxCollider>();
    hull->size = {2.5f, 4, 10};
    hull->setEnabled(false);  // sizes are read when a collider comes alive
    hull->setEnabled(true);
    GameObject* wall = GameObject::create("wall");
    wall->transform().setPosition({0, 0, -6.5f});
    auto* wallBox = wall->addComponent<BoxCollider>();
    wallBox->size = {20, 20, 0.5f};
    wallBox->setEnabled(false);
    wallBox->setEnabled(true);
    Engine::get().frame(0.02f);
    // Look point (0, 1.5, 0), place (0, 3, -8): the wall's face at z = -6.25 is 6.36 along the ray,
    // and the place pulled in from it is still clear of the vehicle's body.
    const Vec3 look{0, 1.5f, 0};
    const Vec3 dir = normalize(Vec3{0, 1.5f, -8});
    const Vec3 pulled = look + dir * (6.25f / -dir.z - cam->clearance);
    Vec3 at = cam->transform().position();
    EXPECT_NEAR(at.z, pulled.z, 1e-3);
    EXPECT_NEAR(at.y, pulled.y, 1e-3);

    wallBox->isTrigger = true;
    wall->setActive(false);
    wall->setActive(true);
    for (int k = 0; k < 120; ++k) Engine::get().frame(0.02f);
    at = cam->transform().position();
    EXPECT_NEAR(at.z, -8, 1e-2);
    EXPECT_NEAR(at.y, 3, 1e-2);

    // Boarding toward a point behind a solid wall on the vehicle's right.
    wallBox->isTrigger = false;
    wall->setActive(false);
    wall->transform().setPosition({5, 0, 0});
    wall->transform().setEulerAngles({0, 90, 0});
    wall->setActive(true);
    GameObject* point = GameObject::create("campos");
    point->transform().setPosition({10, 1.5f, 0});
    ChaseCamera::setBoardingView([] { return true; }, [&] { return point; }, nullptr);
    cam->transform().setPosition({0, 1.5f, 0});
    for (int k = 0; k < 60; ++k) Engine::get().frame(0.05f);
    EXPECT_NEAR(cam->transform().position().x, 4.75f - cam->clearance, 1e-3);
}

namespace {

// How far a point lies outside a box (0 inside), per axis the larger excess.
float outside(const Vec3& p, const Vec3& centre, const Vec3& size) {
    const Vec3 d{std::fabs(p.x - centre.x) - size.x / 2, std::fabs(p.y - centre.y) - size.y / 2,
                 std::fabs(p.z - centre.z) - size.z / 2};
    return std::max({d.x, d.y, d.z, 0.0f});
}

}  // namespace

// Backed up against a wall, a low one or a tall one, and turned at an angle to it: pulling the
// chase view in along its ray would put it inside the bus, so it climbs over the roof instead,
// clear of the body by more than the lens's near plane, and never through the wall.
TEST_F(ChaseCameraTest, ChaseViewClimbsOverTheBodyWhenBackedAgainstAWall) {
    cam->setTarget(bus);
    const Vec3 hullSize{2.5f, 2.5f, 10.5f}, hullCentre{0, 2, 0};
    auto* hull = bus->addComponent<BoxCollider>();
    hull->size = hullSize;
    hull->center = hullCentre;
    hull->setEnabled(false);
    hull->setEnabled(true);
    GameObject* wall = GameObject::create("wall");
    auto* wallBox = wall->addComponent<BoxCollider>();
    struct Case {
        float height, yaw;
    } cases[] = {{2.0f, 0}, {30, 0}, {30, 25}, {4.5f, -40}};
    for (const Case& c : cases) {
        SCOPED_TRACE("wall " + std::to_string(c.height) + " m, bus turned " + std::to_string(c.yaw));
        bus->transform().setEulerAngles({0, c.yaw, 0});
        // The wall's face 0.2 m behind the bus's tail.
        wall->setActive(false);
        wallBox->size = {40, c.height * 2, 1};
        wall->transform().setPosition(bus->transform().transformPoint({0, 0, -5.25f - 0.2f - 0.5f}));
        wall->transform().setEulerAngles({0, c.yaw, 0});
        wall->setActive(true);
        for (int k = 0; k < 120; ++k) Engine::get().frame(0.02f);
        const Vec3 at = cam->transform().position();
        const Vec3 local = bus->transform().inverseTransformPoint(at);
        EXPECT_GT(outside(local, hullCentre, hullSize), lensCam->nearClip) << "in or against the bus at " << local.z;
        EXPECT_GT(outside(wall->transform().inverseTransformPoint(at), {}, wallBox->size), 0.0f) << "in the wall";
        // Still looking at the bus.
        const Vec3 toLook = normalize(bus->transform().position() + Vec3::up() * cam->lookHeight - at);
        EXPECT_GT(dot(cam->transform().forward(), toLook), 0.99f);
    }
}
