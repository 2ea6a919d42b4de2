// Euler angles, quaternions and transforms under rotated, non-uniformly scaled parents.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

using namespace kb;

namespace {

::testing::AssertionResult near(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
    if (distance(a, b) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

// Angles compare modulo 360.
::testing::AssertionResult nearAngles(const Vec3& a, const Vec3& b, float tol = 1e-2f) {
    // The three differences are summed, so tol bounds the total error over all axes. deltaAngle
    // takes the short way round: 359.99 against 0 counts as 0.01.
    float d = std::fabs(deltaAngle(a.x, b.x)) + std::fabs(deltaAngle(a.y, b.y)) + std::fabs(deltaAngle(a.z, b.z));
    if (d <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

TEST(Math, EulerRoundTripReadsBackIn0To360) {
    struct Case {
        Vec3 in, readBack;
    };
    // Angles come back wrapped: (-10, -20, 370) reads (350, 340, 10). A pitch of 180 returns as
    // (0, 180, 180), the same rotation written as half a turn of yaw and half a turn of roll.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},          {{10, 20, 30}, {10, 20, 30}},      {{0, 90, 0}, {0, 90, 0}},
        {{350, 10, 5}, {350, 10, 5}},    {{-10, -20, 370}, {350, 340, 10}}, {{45, 135, 270}, {45, 135, 270}},
        {{0, 0, 180}, {0, 0, 180}},      {{180, 0, 0}, {0, 180, 180}},      {{0, -90, 0}, {0, 270, 0}},
        {{89, 0, 0}, {89, 0, 0}},        {{271, 359, 1}, {271, 359, 1}},    {{0, 720.5f, 0}, {0, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        Vec3 back = toEuler(fromEuler(c.in));
        EXPECT_TRUE(nearAngles(back, c.readBack)) << c.in.x << "," << c.in.y << "," << c.in.z;
        // The range is half open: a whole turn must read 0, and an angle a rounding error below 0
        // must not come out as 360.
        for (float v : {back.x, back.y, back.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
        EXPECT_LT(angleBetween(fromEuler(c.in), fromEuler(back)), 0.01f);
    }
    // Gimbal lock: the rotation survives even though the angles are not unique.
    for (Vec3 e : {Vec3{90, 30, 40}, Vec3{270, 10, 20}, Vec3{-90, 0, 45}})
        EXPECT_LT(angleBetween(fromEuler(e), fromEuler(toEuler(fromEuler(e)))), 0.05f);
}

TEST(Math, EulerAppliesZThenXThenY) {
    const Vec3 e{30, 50, 70};
    // The product applies its rightmost factor first: roll about z, pitch about x, then yaw about
    // y. Three different nonzero angles make a wrong order show.
    Quat manual = angleAxis(e.y, Vec3::up()) * angleAxis(e.x, Vec3::right()) * angleAxis(e.z, Vec3::forward());
    EXPECT_LT(angleBetween(fromEuler(e), manual), 1e-3f);
    // Axis conventions: yaw 90 turns forward to right, pitch 90 turns it down, roll 90 turns right up.
    EXPECT_TRUE(near(fromEuler({0, 90, 0}) * Vec3::forward(), Vec3::right()));
    EXPECT_TRUE(near(fromEuler({90, 0, 0}) * Vec3::forward(), -Vec3::up()));
    EXPECT_TRUE(near(fromEuler({0, 0, 90}) * Vec3::right(), Vec3::up()));
    // The direction has length 1.41, so lookRotation must cope with one that is not normalized.
    // Equal x and z parts lie halfway from forward to right, hence yaw 45.
    EXPECT_TRUE(nearAngles(toEuler(lookRotation({1, 0, 1})), {0, 45, 0}));
}

// A parent (position, Euler, scale) holding a child (local position, Euler): where the child is
// in the world, worked out by hand.
struct TransformCase {
    const char* name;
    Vec3 parentPos, parentEuler, parentScale;
    Vec3 childLocal, childEuler;
    Vec3 wantWorld, wantEuler;
};

class TransformTable : public ::testing::Test {
protected:
    void SetUp() override { Engine::get().reset(); }
    void TearDown() override { Engine::get().reset(); }
};

TEST_F(TransformTable, WorldAndLocalUnderRotatedScaledParents) {
    // Yaw 90 sends (x, y, z) to (z, y, -x), so (0, 0, 5) lands on (5, 0, 0). Scale moves the
    // child's position but not its angles, as the 30 degree yaw under scale (2, 1, 3) shows. The
    // last row points straight down, where yaw and roll turn about the same line: the whole turn
    // has to read back as yaw 90 with roll 0.
    const TransformCase cases[] = {
        {"translated", {10, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 5}, {0, 0, 0}, {10, 0, 5}, {0, 0, 0}},
        {"yawed 90", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {0, 0, 5}, {0, 0, 0}, {5, 0, 0}, {0, 90, 0}},
        {"pitched 90", {0, 0, 0}, {90, 0, 0}, {1, 1, 1}, {0, 0, 2}, {0, 0, 0}, {0, -2, 0}, {90, 0, 0}},
        {"rolled 90", {0, 0, 0}, {0, 0, 90}, {1, 1, 1}, {3, 0, 0}, {0, 0, 0}, {0, 3, 0}, {0, 0, 90}},
        {"scaled non-uniformly", {0, 0, 0}, {0, 0, 0}, {2, 1, 3}, {1, 1, 1}, {0, 30, 0}, {2, 1, 3}, {0, 30, 0}},
        // Scale (2,1,3) first: (2,0,3); yaw 90 maps (x,y,z) to (z,y,-x): (3,0,-2); then + (1,2,3).
        {"scaled, yawed, moved", {1, 2, 3}, {0, 90, 0}, {2, 1, 3}, {1, 0, 1}, {0, 10, 0}, {4, 2, 1}, {0, 100, 0}},
        {"yawed child of yawed parent", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {0, 0, 1}, {0, 90, 0}, {1, 0, 0},
         {0, 180, 0}},
        {"negative yaw reads back positive", {0, 0, 0}, {0, -90, 0}, {1, 1, 1}, {0, 0, 1}, {0, 0, 0}, {-1, 0, 0},
         {0, 270, 0}},
        {"pitch then yaw", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {0, 0, 0}, {90, 0, 0}, {0, 0, 0}, {90, 90, 0}},
    };
    for (const TransformCase& tc : cases) {
        SetUp();
        GameObject* p = GameObject::create("parent");
        GameObject* c = GameObject::create("child");
        p->transform().setLocalPosition(tc.parentPos);
        p->transform().setLocalEulerAngles(tc.parentEuler);
        p->transform().setLocalScale(tc.parentScale);
        c->transform().setParent(&p->transform(), false);
        c->transform().setLocalPosition(tc.childLocal);
        c->transform().setLocalEulerAngles(tc.childEuler);

        Transform& t = c->transform();
        EXPECT_TRUE(near(t.position(), tc.wantWorld)) << tc.name;
        EXPECT_TRUE(nearAngles(t.eulerAngles(), tc.wantEuler)) << tc.name;
        // The child's local position is a point in the parent's space, so transforming it by the
        // parent gives the child's world position, and the inverse leads back.
        EXPECT_TRUE(near(p->transform().transformPoint(tc.childLocal), tc.wantWorld)) << tc.name;
        EXPECT_TRUE(near(p->transform().inverseTransformPoint(tc.wantWorld), tc.childLocal)) << tc.name;

        // Writing world values gives back the local ones.
        t.setLocalPosition({});
        t.setLocalRotation({});
        // The local pose was just cleared, so the values checked below can only come from the two
        // world setters. For the moved row, (4, 2, 1) minus (1, 2, 3) is (3, 0, -2); turned back
        // it is (2, 0, 3), and divided by the scale (1, 0, 1).
        t.setPosition(tc.wantWorld);
        t.setEulerAngles(tc.wantEuler);
        EXPECT_TRUE(near(t.localPosition(), tc.childLocal)) << tc.name;
        EXPECT_TRUE(nearAngles(t.localEulerAngles(), tc.childEuler)) << tc.name;

        // Re-parenting with the world pose kept, and back.
        t.setParent(nullptr, true);
        EXPECT_TRUE(near(t.localPosition(), tc.wantWorld)) << tc.name;
        EXPECT_TRUE(nearAngles(t.localEulerAngles(), tc.wantEuler)) << tc.name;
        t.setParent(&p->transform(), true);
        EXPECT_TRUE(near(t.localPosition(), tc.childLocal)) << tc.name;
        EXPECT_TRUE(nearAngles(t.localEulerAngles(), tc.childEuler)) << tc.name;
    }
}

TEST_F(TransformTable, GrandparentChainAndDirections) {
    GameObject* g = GameObject::create("g");
    GameObject* p = GameObject::create("p");
    GameObject* c = GameObject::create("c");
    p->transform().setParent(&g->transform(), false);
    c->transform().setParent(&p->transform(), false);
    g->transform().setLocalPosition({0, 1, 0});
    g->transform().setLocalEulerAngles({0, 90, 0});
    g->transform().setLocalScale({2, 2, 2});
    p->transform().setLocalPosition({1, 0, 0});
    p->transform().setLocalEulerAngles({0, 90, 0});
    c->transform().setLocalPosition({0, 0, 1});
    // p: (0,1,0) + yaw90 * (2,0,0) = (0,1,-2), yaw 180; c: p + yaw180 * (0,0,2) = (0,1,-4).
    EXPECT_TRUE(near(p->transform().position(), {0, 1, -2}));
    EXPECT_TRUE(near(c->transform().position(), {0, 1, -4}));
    // Yaws add along the chain, 90 + 90 = 180, which turns forward and right round to their
    // opposites. The scale of 2 set on g passes through p and c, whose own scale is 1.
    EXPECT_TRUE(nearAngles(c->transform().eulerAngles(), {0, 180, 0}));
    EXPECT_TRUE(near(c->transform().forward(), {0, 0, -1}));
    EXPECT_TRUE(near(c->transform().right(), {-1, 0, 0}));
    EXPECT_TRUE(near(c->transform().lossyScale(), {2, 2, 2}));
    EXPECT_EQ(c->transform().root(), &g->transform());
    EXPECT_EQ(g->transform().find("p/c"), &c->transform());
    EXPECT_EQ(g->transform().find("p/x"), nullptr);
}

// World poses are kept between reads: a move anywhere above, a re-parenting or a new local value
// must show in the next read, however the chain was read before.
TEST_F(TransformTable, WorldPoseFollowsEveryChangeAboveAfterBeingRead) {
    GameObject* g = GameObject::create("g");
    GameObject* p = GameObject::create("p");
    GameObject* c = GameObject::create("c");
    GameObject* other = GameObject::create("other");
    p->transform().setParent(&g->transform(), false);
    c->transform().setParent(&p->transform(), false);
    c->transform().setLocalPosition({0, 0, 1});
    Transform& t = c->transform();
    EXPECT_TRUE(near(t.position(), {0, 0, 1}));
    EXPECT_TRUE(near(p->transform().position(), {0, 0, 0}));  // the middle read too, then the top moves
    // c was read just above, so a stored pose that missed this move would still give (0, 0, 1).
    g->transform().setLocalPosition({5, 0, 0});
    EXPECT_TRUE(near(t.position(), {5, 0, 1}));
    // The child's offset (0, 0, 1) turns to (1, 0, 0) and is added to g's 5.
    g->transform().setLocalEulerAngles({0, 90, 0});
    EXPECT_TRUE(near(t.position(), {6, 0, 0}));
    EXPECT_TRUE(nearAngles(t.eulerAngles(), {0, 90, 0}));
    // Only the middle object changes. Scale 3 makes the offset (3, 0, 0), so c goes to 8.
    p->transform().setLocalScale({3, 3, 3});
    EXPECT_TRUE(near(t.position(), {8, 0, 0}));
    other->transform().setLocalPosition({0, 10, 0});
    // p takes its local scale along but loses g's move and yaw: (0, 0, 3) plus other's (0, 10, 0).
    p->transform().setParent(&other->transform(), false);
    EXPECT_TRUE(near(t.position(), {0, 10, 3}));
    EXPECT_TRUE(nearAngles(t.eulerAngles(), {0, 0, 0}));
    p->transform().setParent(nullptr, false);
    EXPECT_TRUE(near(t.position(), {0, 0, 3}));
    // The scale of p still applies after it has left its parent, so 1 up becomes 3.
    t.setLocalPosition({0, 1, 0});
    EXPECT_TRUE(near(t.position(), {0, 3, 0}));
}

}  // namespace

// nearBox: inside, within the margin, beyond it; along a turned and scaled box's own axes; a
// cylinder's taller local box.
TEST(MathNearBox, TableOfPoints) {
    struct Case {
        const char* name;
        // The matrix is built from t, euler and s; half is measured in the box's own space before
        // scaling, while p and margin are in world units.
        Vec3 t, euler, s, half, p;
        float margin;
        bool near;
    };
    const Vec3 unit{0.5f, 0.5f, 0.5f};
    // Half 0.5 at scale 2 ends at 1, and margin 0.3 moves the limit to 1.3: 1.25 is near and 1.35
    // is not. A margin scaled with the box would put the limit at 1.6. The thin box has its top at
    // y = 0, so a point at 2 is out though its x and z are well inside. A box scaled to nothing is
    // near no point, not even its own centre with margin 1.
    const Case cases[] = {
        {"inside", {0, 0, 0}, {0, 0, 0}, {2, 2, 2}, unit, {0.9f, 0, 0}, 0, true},
        {"withinMargin", {0, 0, 0}, {0, 0, 0}, {2, 2, 2}, unit, {1.25f, 0, 0}, 0.3f, true},
        {"beyondMargin", {0, 0, 0}, {0, 0, 0}, {2, 2, 2}, unit, {1.35f, 0, 0}, 0.3f, false},
        {"thinAxis", {0, -0.1f, 0}, {0, 0, 0}, {900, 0.2f, 900}, unit, {5, 2, 5}, 0.3f, false},
        // Turned 90 degrees about y: its long local x now runs along world z.
        {"turnedLong", {10, 0, 0}, {0, 90, 0}, {8, 1, 1}, unit, {10, 0, 3.5f}, 0, true},
        {"turnedShort", {10, 0, 0}, {0, 90, 0}, {8, 1, 1}, unit, {13.5f, 0, 0}, 0, false},
        {"cylinderTall", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0.5f, 1, 0.5f}, {0, 0.9f, 0}, 0, true},
        {"flattened", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, unit, {0, 0, 0}, 1, false},
    };
    for (const Case& c : cases) {
        // The turned box reaches 4 along world z and 0.5 along world x: 3.5 from the centre is
        // inside one way and outside the other.
        const Mat4 m = Mat4::trs(c.t, fromEuler(c.euler), c.s);
        EXPECT_EQ(nearBox(m, c.half, c.p, c.margin), c.near) << c.name;
    }
}
