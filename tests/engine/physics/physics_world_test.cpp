// Bodies, drag, kinematic switching, triggers, contacts, rays, layers and the world's lifetime.
#include <cmath>
#include <limits>

#include "engine/physics/CapsuleCollider.h"
#include "tests/engine/physics/physics_test_support.h"

KB_COMPONENT_NAMED(kbtest::ContactProbe, PhysicsContactProbe);

using namespace kb;
using kbtest::physicsEvents;
using kbtest::PhysicsTest;
using Events = std::vector<std::string>;

namespace {

Events take() {
    Events e = physicsEvents();
    physicsEvents().clear();
    return e;
}

}  // namespace

struct DragCase {
    const char* name;
    float drag;
    float seconds;
    float wantRatio;  // speed afterwards / speed before
    float tol;
};

class DragTable : public PhysicsTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragTable, ScalesVelocityEachStep) {
    const DragCase c = GetParam();
    Rigidbody* rb = sphereBody("ball", {0, 10, 0}, 0.5f, false);
    rb->drag = c.drag;
    rb->setVelocity({15, 0, 0});
    steps(static_cast<int>(std::lround(c.seconds / Time::fixedDeltaTime())));
    EXPECT_NEAR(length(rb->velocity()) / 15.0f, c.wantRatio, c.tol);
    EXPECT_NEAR(rb->velocity().y, 0, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Physics, DragTable,
                         ::testing::Values(DragCase{"heavy", 1000, 0.2f, 0, 1e-3f},     // at rest within 0.2 s
                                           DragCase{"light", 0.05f, 1, 0.951f, 0.003f},  // (1/1.001)^50
                                           DragCase{"none", 0, 1, 1, 1e-6f}),
                         [](const ::testing::TestParamInfo<DragCase>& i) { return std::string(i.param.name); });

TEST_F(PhysicsTest, AngularDragAndMaximumAngularVelocity) {
    Physics::gravity = {};
    Rigidbody* rb = sphereBody("spinner", {0, 0, 0});
    rb->angularDrag = 0;
    rb->maxAngularVelocity = 3;
    rb->constantRelativeTorque = {0, 50, 0};
    steps(100);
    EXPECT_NEAR(length(rb->angularVelocity()), 3, 1e-3);  // capped, not still climbing
    rb->constantRelativeTorque = {};
    rb->angularDrag = 1000;
    steps(10);
    EXPECT_LT(length(rb->angularVelocity()), 1e-3);
}

TEST_F(PhysicsTest, KinematicBodyStopsInPlaceAndFallsAgainWhenDynamic) {
    Rigidbody* rb = sphereBody("ball", {0, 50, 0});
    steps(25);
    EXPECT_LT(rb->velocity().y, -4);
    rb->setKinematic(true);
    const Vec3 held = rb->transform().position();
    steps(25);
    EXPECT_EQ(rb->transform().position(), held);
    EXPECT_EQ(rb->velocity(), Vec3{});
    rb->setKinematic(false);
    steps(25);
    EXPECT_LT(rb->transform().position().y, held.y - 1);
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.5f, 0.05f);
}

// A car queued behind a held one is held and released again within one frame; that must not
// stop it. A hold still given in the frame reads as stopped at once, and a velocity given right
// after a release is kept.
TEST_F(PhysicsTest, KinematicSwitchWithinAFrameTakesTheLastValue) {
    Rigidbody* rb = sphereBody("ball", {0, 50, 0});
    steps(25);
    const float falling = rb->velocity().y;
    rb->setKinematic(true);
    EXPECT_EQ(rb->velocity(), Vec3{});
    rb->setKinematic(false);
    EXPECT_FLOAT_EQ(rb->velocity().y, falling);
    steps(1);
    EXPECT_LT(rb->velocity().y, falling);  // still falling, a little faster

    rb->setKinematic(true);
    steps(1);
    rb->setKinematic(false);
    rb->setVelocity({0, 3, 0});
    steps(1);
    EXPECT_NEAR(rb->velocity().y, 3 - 9.81f * Time::fixedDeltaTime(), 0.02f);
}

TEST_F(PhysicsTest, TeleportZeroesVelocityAndMovedTransformMovesBody) {
    Rigidbody* rb = sphereBody("ball", {0, 50, 0});
    steps(10);
    rb->teleport({5, 20, 5}, Quat{});
    EXPECT_EQ(rb->velocity(), Vec3{});
    steps(1);
    EXPECT_NEAR(rb->transform().position().x, 5, 1e-5);
    EXPECT_NEAR(rb->transform().position().y, 20, 0.01);
    // Game code moving the transform carries the body along; its velocity stays.
    rb->transform().setPosition({-3, 30, 0});
    steps(1);
    EXPECT_NEAR(rb->transform().position().x, -3, 1e-5);
    EXPECT_NEAR(rb->transform().position().y, 30, 0.05);
    EXPECT_LT(rb->velocity().y, -0.3f);
}

// A pose that is no finite number (a teleport to infinity, a transform set to NaN by game code,
// a static collider moved there) never reaches a body: it stays where it was and goes on
// simulating, and the transform is put back.
TEST_F(PhysicsTest, ANonFinitePoseIsRefusedAndTheBodyStaysWhereItWas) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    Rigidbody* rb = sphereBody("ball", {0, 50, 0});
    GameObject* wall = staticBox("wall", {10, 0, 0}, {1, 1, 1}, false);
    steps(5);
    const Vec3 before = rb->transform().position();
    rb->teleport({0, inf, 0}, Quat{});
    EXPECT_EQ(rb->transform().position(), before);
    rb->teleport({0, 10, 0}, Quat{nan, 0, 0, 1});
    EXPECT_EQ(rb->transform().position(), before);
    rb->transform().setPosition({nan, 0, 0});
    wall->transform().setPosition({inf, 0, 0});
    steps(5);
    EXPECT_TRUE(isFinite(rb->transform().position()) && isFinite(rb->transform().rotation()));
    EXPECT_LT(rb->transform().position().y, before.y) << "still falling";
    EXPECT_EQ(wall->transform().position(), (Vec3{10, 0, 0}));
    rb->teleport({1, 2, 3}, Quat{});
    steps(1);
    EXPECT_NEAR(rb->transform().position().x, 1, 1e-5) << "a finite teleport still works";
}

// A ball flies through a trigger box; both sides hear enter, stay while inside, exit once.
TEST_F(PhysicsTest, TriggerReportsEnterStayExitInOrderToBothSides) {
    Physics::gravity = {};
    GameObject* zone = staticBox("zone", {0, 0, 0}, {2, 2, 2}, true);
    zone->addComponent<kbtest::ContactProbe>();
    Rigidbody* rb = sphereBody("ball", {-3, 0, 0}, 0.25f, false);
    rb->gameObject()->addComponent<kbtest::ContactProbe>();
    rb->setVelocity({5, 0, 0});
    steps(100);  // 10 m: well past the zone
    Events e = take();
    Events zoneSide, ballSide;
    for (auto& s : e) (s.rfind("zone:", 0) == 0 ? zoneSide : ballSide).push_back(s);
    ASSERT_GE(zoneSide.size(), 4u);
    EXPECT_EQ(zoneSide.front(), "zone:enter:ball");
    EXPECT_EQ(zoneSide.back(), "zone:exit:ball");
    for (size_t k = 1; k + 1 < zoneSide.size(); ++k) EXPECT_EQ(zoneSide[k], "zone:stay:ball");
    // About (2 + 2 * 0.25) m at 5 m/s = 25 steps inside.
    EXPECT_NEAR(static_cast<int>(zoneSide.size()) - 2, 25, 3);
    ASSERT_EQ(ballSide.size(), zoneSide.size());
    EXPECT_EQ(ballSide.front(), "ball:enter:zone");
    EXPECT_EQ(ballSide.back(), "ball:exit:zone");
    // The trigger does not stop the ball.
    EXPECT_NEAR(rb->velocity().x, 5, 1e-4);
}

TEST_F(PhysicsTest, ReportsReachTheBodyObjectForAChildCollider) {
    Physics::gravity = {};
    GameObject* zone = staticBox("zone", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* car = GameObject::create("car");
    car->transform().setPosition({0, 0, 0});
    auto* rb = car->addComponent<Rigidbody>();
    rb->setUseGravity(false);
    car->addComponent<kbtest::ContactProbe>();
    GameObject* bumper = GameObject::create("bumper");
    bumper->transform().setParent(&car->transform(), false);
    bumper->addComponent<BoxCollider>();
    bumper->addComponent<kbtest::ContactProbe>();
    ASSERT_EQ(bumper->getComponent<BoxCollider>()->attachedRigidbody(), rb);
    steps(1);
    EXPECT_EQ(take(), (Events{"bumper:enter:zone", "car:enter:zone"}));
    (void)zone;
}

TEST_F(PhysicsTest, DisabledTriggerIsSilentAndRaysMissIt) {
    Physics::gravity = {};
    GameObject* zone = staticBox("zone", {0, 0, 0}, {2, 2, 2}, true);
    zone->addComponent<kbtest::ContactProbe>();
    auto* box = zone->getComponent<BoxCollider>();
    box->setEnabled(false);
    Rigidbody* rb = sphereBody("ball", {-3, 0, 0}, 0.25f, false);
    rb->setVelocity({5, 0, 0});
    steps(100);
    EXPECT_TRUE(take().empty());
    RaycastHit hit;
    EXPECT_FALSE(Physics::raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
}

TEST_F(PhysicsTest, DisablingEndsContactsSilentlyAndEnablingReportsEnterNextStep) {
    Physics::gravity = {};
    GameObject* zone = staticBox("zone", {0, 0, 0}, {4, 4, 4}, true);
    zone->addComponent<kbtest::ContactProbe>();
    auto* box = zone->getComponent<BoxCollider>();
    sphereBody("ball", {0, 0, 0}, 0.25f, false);
    steps(2);
    EXPECT_EQ(take(), (Events{"zone:enter:ball", "zone:stay:ball"}));
    box->setEnabled(false);
    steps(3);
    EXPECT_TRUE(take().empty());  // no exit
    box->setEnabled(true);
    EXPECT_TRUE(take().empty());
    steps(1);
    EXPECT_EQ(take(), (Events{"zone:enter:ball"}));
    zone->setActive(false);
    steps(2);
    EXPECT_TRUE(take().empty());
    zone->setActive(true);
    steps(1);
    EXPECT_EQ(take(), (Events{"zone:enter:ball"}));

    // A sleeping body inside a newly enabled zone is reported too.
    box->setEnabled(false);
    Rigidbody* ball = GameObject::find("ball")->getComponent<Rigidbody>();
    ball->sleep();
    steps(2);
    ASSERT_TRUE(ball->isSleeping());
    box->setEnabled(true);
    steps(1);
    EXPECT_EQ(take(), (Events{"zone:enter:ball"}));
    EXPECT_TRUE(ball->isSleeping());
}

// Reports are handed out after the step: a callback may destroy the other side or itself.
class Destroyer : public Component {
public:
    void OnTriggerEnter(Collider& other) override {
        ++enters;
        GameObject::destroyImmediate(other.gameObject());
    }
    int enters = 0;
    static void reflect(ClassBuilder<Destroyer>&) {}
};
KB_COMPONENT_NAMED(Destroyer, PhysicsDestroyer);

TEST_F(PhysicsTest, DestroyingInsideAReportIsSafe) {
    Physics::gravity = {};
    GameObject* zone = staticBox("zone", {0, 0, 0}, {4, 4, 4}, true);
    auto* d = zone->addComponent<Destroyer>();
    zone->addComponent<kbtest::ContactProbe>();
    sphereBody("a", {0, 0, 0}, 0.25f, false);
    sphereBody("b", {0.5f, 0, 0}, 0.25f, false);
    steps(3);
    // The first enter destroys "a"; "b" is reported; nothing about "a" after it went.
    EXPECT_EQ(d->enters, 2);
    EXPECT_EQ(PhysicsWorld::get().bodyCount(), 0);
}

struct RayCase {
    const char* name;
    float face;      // distance of the box's near face along +Z
    float length;
    bool trigger;
    int layer;
    bool wantHit;
};

class RayTable : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayTable, HitsWithinLength) {
    const RayCase c = GetParam();
    GameObject* g = staticBox("target", {0, 0, c.face + 0.5f}, {1, 1, 1}, c.trigger);
    g->layer = c.layer;
    RaycastHit hit;
    const bool got = Physics::raycast({0, 0, 0}, {0, 0, 1}, c.length, hit);
    ASSERT_EQ(got, c.wantHit);
    if (!got) return;
    EXPECT_NEAR(hit.distance, c.face, 1e-3);
    EXPECT_NEAR(hit.point.z, c.face, 1e-3);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3);
    EXPECT_EQ(hit.gameObject, g);
    EXPECT_EQ(hit.collider, g->getComponent<Collider>());
}

INSTANTIATE_TEST_SUITE_P(Physics, RayTable,
                         ::testing::Values(RayCase{"inside", 4.9f, 5, false, 0, true},
                                           RayCase{"beyond", 5.1f, 5, false, 0, false},
                                           RayCase{"trigger", 4.9f, 5, true, 0, true},
                                           RayCase{"ignoreRaycast", 4.9f, 5, false, 2, false},
                                           RayCase{"layer8", 3, 5, false, 8, true}),
                         [](const auto& test) { return std::string(test.param.name); });

// Exact hits on each primitive, turned and offset.
TEST_F(PhysicsTest, RayHitsSphereCapsuleAndTurnedBoxExactly) {
    GameObject* ball = GameObject::create("ball");
    ball->transform().setPosition({0, 0, 10});
    ball->addComponent<SphereCollider>()->radius = 2;
    ball->getComponent<SphereCollider>()->setEnabled(false);
    ball->getComponent<SphereCollider>()->setEnabled(true);
    GameObject* pill = GameObject::create("pill");
    pill->transform().setPosition({10, 0, 0});
    auto* cap = pill->addComponent<CapsuleCollider>();
    cap->direction = 2;  // along z: 2 m long, radius 0.5
    cap->setEnabled(false);
    cap->setEnabled(true);
    GameObject* crate = GameObject::create("crate");
    crate->transform().setPosition({-10, 0, 0});
    crate->transform().setEulerAngles({0, 45, 0});
    crate->addComponent<BoxCollider>()->center = {0, 0, 0};
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_EQ(hit.gameObject, ball);
    EXPECT_NEAR(hit.distance, 8, 1e-4);
    ASSERT_TRUE(Physics::raycast({10, 0, 5}, {0, 0, -1}, 20, hit));  // onto the cap end
    EXPECT_EQ(hit.gameObject, pill);
    EXPECT_NEAR(hit.distance, 4, 1e-4);
    ASSERT_TRUE(Physics::raycast({10, 5, 0.3f}, {0, -1, 0}, 20, hit));  // onto the side
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4);
    ASSERT_TRUE(Physics::raycast({-15, 0, 0}, {1, 0, 0}, 20, hit));  // onto a corner-on edge
    EXPECT_EQ(hit.gameObject, crate);
    EXPECT_NEAR(hit.distance, 5 - std::sqrt(0.5f), 1e-4);
}

TEST_F(PhysicsTest, RayPicksNearestSkipsItsStartColliderAndMaskedLayers) {
    GameObject* near = staticBox("near", {0, 0, 3}, {1, 1, 1});
    GameObject* far = staticBox("far", {0, 0, 10}, {1, 1, 1});
    GameObject* around = staticBox("around", {0, 0, 0}, {1, 1, 1});
    (void)around;
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 50, hit));
    EXPECT_EQ(hit.gameObject, near);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3);
    near->layer = 5;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 50, hit, ~(1u << 5)));
    EXPECT_EQ(hit.gameObject, far);
    // The rigid body's object is reported for a collider on its child.
    GameObject* car = GameObject::create("car");
    car->transform().setPosition({0, 10, 0});
    car->addComponent<Rigidbody>()->setKinematic(true);
    GameObject* part = GameObject::create("part");
    part->transform().setParent(&car->transform(), false);
    part->addComponent<CapsuleCollider>();
    ASSERT_TRUE(Physics::raycast({0, 20, 0}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.gameObject, car);
    EXPECT_EQ(hit.collider, part->getComponent<Collider>());
    EXPECT_NEAR(hit.distance, 9, 1e-3);  // capsule top at 10 + 1
}

TEST_F(PhysicsTest, ALastingContactIsReportedEveryStepAfterItsEnter) {
    staticBox("ground", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody* a = sphereBody("a", {0, 0.5f, 0});
    a->gameObject()->addComponent<kbtest::ContactProbe>()->stays = true;
    steps(4);
    EXPECT_EQ(take(), (Events{"a:hit:ground", "a:touch:ground", "a:touch:ground", "a:touch:ground"}));
    // Asleep on the ground it still touches it.
    a->sleep();
    steps(3);
    EXPECT_EQ(take(), (Events{"a:touch:ground", "a:touch:ground", "a:touch:ground"}));
    // Lifted off: nothing more.
    a->teleport({0, 5, 0}, {});
    steps(3);
    EXPECT_TRUE(take().empty());
}

TEST_F(PhysicsTest, CollisionEnterOncePerNewContactNoneForIgnoredLayers) {
    GameObject* ground = staticBox("ground", {0, -0.5f, 0}, {20, 1, 20});
    ground->addComponent<kbtest::ContactProbe>();
    Rigidbody* a = sphereBody("a", {-3, 2, 0});
    a->gameObject()->addComponent<kbtest::ContactProbe>();
    steps(100);
    EXPECT_EQ(take(), (Events{"ground:hit:a", "a:hit:ground"}));  // pairs in creation order
    EXPECT_NEAR(a->transform().position().y, 0.5f, 0.05f);
    EXPECT_GT(a->gameObject()->getComponent<kbtest::ContactProbe>()->lastNormal.y, 0.9f);

    // Bounced off and back down: a new contact, a new report.
    a->setVelocity({0, 5, 0});
    steps(100);
    EXPECT_EQ(take(), (Events{"ground:hit:a", "a:hit:ground"}));  // pairs in creation order

    // A ball on a layer the ground's layer ignores falls through without a word.
    Physics::ignoreLayerCollision(0, 9);
    Rigidbody* b = sphereBody("b", {3, 2, 0});
    b->gameObject()->layer = 9;
    steps(50);
    EXPECT_TRUE(take().empty());
    EXPECT_LT(b->transform().position().y, -1);

    // Moving a resting ball onto an ignored layer drops it through.
    Rigidbody* c = sphereBody("c", {0, 2, 3});
    steps(100);
    ASSERT_NEAR(c->transform().position().y, 0.5f, 0.05f);
    take();
    c->gameObject()->layer = 9;
    steps(25);
    EXPECT_LT(c->transform().position().y, -0.5f);

    // Switching a pair off while resting on it takes effect at the next step.
    Physics::ignoreLayerCollision(0, 0);
    steps(25);
    EXPECT_LT(a->transform().position().y, -0.5f);
    EXPECT_TRUE(take().empty());

    // Switched back on, an overlap that was ignored is found without anything moving.
    Physics::gravity = {};
    GameObject* zone = staticBox("zone", {0, 20, 0}, {2, 2, 2}, true);
    zone->layer = 9;
    zone->addComponent<kbtest::ContactProbe>();
    Rigidbody* d = sphereBody("d", {0, 20, 0}, 0.25f, false);
    steps(2);
    EXPECT_TRUE(take().empty());
    Physics::ignoreLayerCollision(0, 9, false);
    steps(1);
    EXPECT_EQ(take(), (Events{"zone:enter:d"}));
    (void)d;
}

TEST_F(PhysicsTest, StaticAndKinematicSolidsDoNotReportToEachOther) {
    staticBox("wall", {0, 0, 0}, {2, 2, 2});
    GameObject* g = GameObject::create("mover");
    auto* rb = g->addComponent<Rigidbody>();
    rb->setKinematic(true);
    g->addComponent<BoxCollider>();
    g->addComponent<kbtest::ContactProbe>();
    steps(5);
    EXPECT_TRUE(take().empty());
    // A kinematic body does enter a static trigger.
    GameObject* zone = staticBox("zone", {0, 5, 0}, {2, 2, 2}, true);
    (void)zone;
    g->transform().setPosition({0, 5, 0});
    steps(2);
    EXPECT_EQ(take(), (Events{"mover:enter:zone", "mover:stay:zone"}));
}

TEST_F(PhysicsTest, WorldGoesWithItsLastBodyAndComesBackFresh) {
    Rigidbody* rb = sphereBody("ball", {0, 5, 0});
    ASSERT_NE(PhysicsWorld::existing(), nullptr);
    steps(3);
    EXPECT_EQ(PhysicsWorld::get().stepCount(), 3u);
    (void)rb;
    Engine::get().reset();
    EXPECT_EQ(PhysicsWorld::existing(), nullptr);
    RaycastHit hit;
    EXPECT_FALSE(Physics::raycast({0, 10, 0}, {0, -1, 0}, 100, hit));
    sphereBody("again", {0, 5, 0});
    EXPECT_EQ(PhysicsWorld::get().stepCount(), 0u);
}

// A report that takes away everything physical leaves the world standing for the rest of the
// hand-out; the engine lets it go once the step is over.
class Clearer : public Component {
public:
    void OnTriggerEnter(Collider& other) override {
        GameObject::destroyImmediate(other.gameObject());
        GameObject::destroyImmediate(gameObject());
    }
    static void reflect(ClassBuilder<Clearer>&) {}
};
KB_COMPONENT_NAMED(Clearer, PhysicsClearer);

TEST_F(PhysicsTest, EmptiedByItsOwnReportTheWorldGoesAfterTheStep) {
    Physics::gravity = {};
    GameObject* zone = staticBox("zone", {0, 0, 0}, {4, 4, 4}, true);
    zone->addComponent<Clearer>();
    sphereBody("a", {0, 0, 0}, 0.25f, false);
    ASSERT_NE(PhysicsWorld::existing(), nullptr);
    steps(1);
    EXPECT_EQ(PhysicsWorld::existing(), nullptr);
}

// The same scene and inputs give the same bits, run after run.
namespace {
uint64_t runPile() {
    Engine::get().reset();
    GameObject* ground = GameObject::create("ground");
    ground->transform().setPosition({0, -0.5f, 0});
    ground->addComponent<BoxCollider>()->size = {40, 1, 40};
    ground->getComponent<BoxCollider>()->setEnabled(false);
    ground->getComponent<BoxCollider>()->setEnabled(true);
    for (int k = 0; k < 30; ++k) {
        GameObject* g = GameObject::create("box" + std::to_string(k));
        g->transform().setPosition({static_cast<float>(k % 5) * 0.7f, 1.0f + static_cast<float>(k) * 1.1f,
                                    static_cast<float>(k % 3) * 0.4f});
        g->transform().setEulerAngles({static_cast<float>(k) * 13, static_cast<float>(k) * 7, 0});
        auto* rb = g->addComponent<Rigidbody>();
        rb->drag = 0.1f;
        if (k % 2) g->addComponent<BoxCollider>();
        else g->addComponent<SphereCollider>();
    }
    for (int k = 0; k < 300; ++k) Engine::get().frame(Time::fixedDeltaTime());
    return PhysicsWorld::get().stateHash();
}
}  // namespace

TEST_F(PhysicsTest, SameSceneSameBits) {
    const uint64_t first = runPile();
    const uint64_t second = runPile();
    EXPECT_EQ(first, second);
}

// Colliders below a body make one compound; with the body switched off they stay behind as
// static colliders, and come back to it when it is on again.
TEST_F(PhysicsTest, ChildCollidersFollowTheirBodyAndStayWhenItGoes) {
    staticBox("ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* cart = GameObject::create("cart");
    cart->transform().setPosition({0, 3, 0});
    auto* rb = cart->addComponent<Rigidbody>();
    for (float x : {-1.0f, 1.0f}) {
        GameObject* part = GameObject::create("part");
        part->transform().setParent(&cart->transform(), false);
        part->transform().setLocalPosition({x, 0, 0});
        part->addComponent<BoxCollider>();
    }
    steps(150);
    // Resting level on both parts: bottoms on the ground.
    EXPECT_NEAR(cart->transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(cart->transform().eulerAngles().z, 0, 0.5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({1, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.gameObject, cart);
    EXPECT_NEAR(hit.distance, 4, 0.05f);

    rb->setEnabled(false);
    EXPECT_EQ(PhysicsWorld::get().bodyCount(), 0);
    ASSERT_TRUE(Physics::raycast({1, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.gameObject->name, "part");  // static now: the collider's own object
    // Lifted, the parts stay where they are put: nothing moves them any more.
    cart->transform().setPosition({0, 6, 0});
    steps(10);
    EXPECT_NEAR(cart->transform().position().y, 6, 1e-5);
    ASSERT_TRUE(Physics::raycast({1, 10, 0}, {0, -1, 0}, 10, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3);

    rb->setEnabled(true);
    steps(100);
    EXPECT_NEAR(cart->transform().position().y, 0.5f, 0.05f);
    ASSERT_TRUE(Physics::raycast({-1, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.gameObject, cart);
}

namespace {

kb::Rigidbody* longBox(const char* name, kb::Vec3 pos, bool kinematic) {
    GameObject* g = GameObject::create(name);
    g->transform().setPosition(pos);
    auto* rb = g->addComponent<Rigidbody>();
    rb->setKinematic(kinematic);
    auto* box = g->addComponent<BoxCollider>();
    box->size = {1, 1, 4};
    box->setEnabled(false);
    box->setEnabled(true);
    return rb;
}

}  // namespace

// The step skips reading back the rotation of a body that did not turn; a rotation game code
// or a teleport gives it must still reach the body and stay on the transform, including a
// return to the very rotation the body had before.
TEST_F(PhysicsTest, RotationsGivenToANonTurningBodyAreFollowedAndKept) {
    Physics::gravity = {};
    Rigidbody* rb = longBox("beam", {0, 0, 0}, false);
    steps(3);
    RaycastHit hit;
    auto crossesAtZ = [&hit] { return Physics::raycast({-5, 0, 1.5f}, {1, 0, 0}, 10, hit); };
    ASSERT_TRUE(crossesAtZ());  // lengthwise along z: the ray at z = 1.5 meets it
    const Quat turned = fromEuler(Vec3{0, 90, 0});
    rb->transform().setRotation(turned);
    steps(2);
    EXPECT_FALSE(crossesAtZ());
    EXPECT_NEAR(std::fabs(dot(rb->transform().rotation(), turned)), 1, 1e-6);
    rb->transform().setRotation(Quat{});
    steps(2);
    EXPECT_TRUE(crossesAtZ());
    EXPECT_NEAR(std::fabs(rb->transform().rotation().w), 1, 1e-6);
    rb->teleport({0, 0, 0}, turned);
    steps(2);
    EXPECT_FALSE(crossesAtZ());
    EXPECT_NEAR(std::fabs(dot(rb->transform().rotation(), turned)), 1, 1e-6);
    rb->teleport({0, 0, 0}, Quat{});
    steps(1);
    EXPECT_TRUE(crossesAtZ());
    // The negated quaternion is the same rotation, the same basis bit for bit: the body still
    // hands back its own quaternion, as it did before it was given this one.
    const Quat q0 = rb->transform().rotation();
    rb->transform().setRotation(Quat{-q0.x, -q0.y, -q0.z, -q0.w});
    steps(1);
    EXPECT_TRUE(rb->transform().rotation() == q0);
}

// Held, a body meets nothing solid (the pair filter refuses a kinematic body and the ground), and
// its bounds do not move; set free where it stands, it must find the ground at once and rest on
// it, and meet the other held body once that is set free too.
TEST_F(PhysicsTest, BodyFreedWhereItWasHeldStandsOnTheGroundAndPushes) {
    staticBox("ground", {0, -0.5f, 0}, {40, 1, 40});
    // Made in one batch, so each body enters the world held and never had a pair with the ground.
    Engine::get().beginCreation();
    Rigidbody* freed = longBox("freed", {0, 0.5f, 0}, true);
    Rigidbody* held = longBox("held", {0, 0.5f, 4.0f}, true);
    Engine::get().endCreation();
    steps(10);
    EXPECT_NEAR(freed->transform().position().y, 0.5f, 1e-5);
    freed->setKinematic(false);
    // Falling, it would find the ground only once it left its bounds' margin: lower than it stands.
    float lowest = 1;
    for (int k = 0; k < 50; ++k) {
        steps(1);
        lowest = std::min(lowest, freed->transform().position().y);
    }
    EXPECT_GT(lowest, 0.49f) << "stands on the ground from the first step";
    EXPECT_NEAR(freed->transform().position().y, 0.5f, 0.01f);
    held->setKinematic(false);
    freed->setVelocity({0, 0, 3});
    steps(25);
    EXPECT_GT(held->transform().position().z, 4.2f) << "the first pushed the second";
    EXPECT_NEAR(held->transform().position().y, 0.5f, 0.02f);
}

// A held (kinematic) body teleported behind another held body sees it with its next ray: the
// teleport and the kinematic switches keep both bodies' bounds where the bodies are.
TEST_F(PhysicsTest, TeleportedHeldBodySeesTheHeldBodyAhead) {
    Rigidbody* ahead = longBox("ahead", {0, 0.5f, 30}, false);
    Rigidbody* behind = longBox("behind", {0, 0.5f, 0}, false);
    Physics::gravity = {};
    ahead->setVelocity({0, 0, 1});
    behind->setVelocity({0, 0, 1});
    steps(5);
    ahead->setKinematic(true);
    behind->setKinematic(true);
    steps(2);
    behind->teleport({0, 0.5f, -4}, Quat{});
    RaycastHit hit;
    const Vec3 front = behind->transform().position() + Vec3{0, 0, 2.5f};
    ASSERT_TRUE(Physics::raycast(front, {0, 0, 1}, 50, hit));
    EXPECT_EQ(hit.gameObject, ahead->gameObject());
    steps(1);
    ASSERT_TRUE(Physics::raycast(front, {0, 0, 1}, 50, hit));
    EXPECT_EQ(hit.gameObject, ahead->gameObject());
    EXPECT_NEAR(hit.distance, ahead->transform().position().z - 2 - front.z, 1e-3);
}
