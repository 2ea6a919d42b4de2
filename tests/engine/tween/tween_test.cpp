// Tween timing on the engine's frames: delay, time, exact end values, loops, stop, replacement,
// a paused game, value callbacks by operation name and objects that go away.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/tween/Tween.h"

namespace {

// Drives tweens by stepping the engine's frames by hand and then reads the transform or the values
// a callback received. A tween is started on an object, is advanced by each frame, and writes to
// the object or calls an operation by its reflected name. Tweens, time scale and captured log are
// shared by the whole process, so the fixture resets them around each test. The probe records what
// it is called with, so both the values and the number of calls can be checked.
class TweenProbe : public kb::Component {
public:
    std::vector<float> got;
    void Take(float v) { got.push_back(v); }
    static void reflect(kb::ClassBuilder<TweenProbe>& c) { c.op("Take", &TweenProbe::Take); }
};
// Registers the component with the engine; the name "Take" given in its reflect function is what
// the value tweens below look up.
KB_COMPONENT(TweenProbe);

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        kb::Engine::get().reset();
        kb::Tweens::clear();
        kb::Time::setTimeScale(1);
        kb::log::clearCapture();
        // Created last, since the engine reset above would otherwise clear it away. Its scale
        // starts at 1 and its position at 0, which several tests rely on.
        go = kb::GameObject::create("Panel");
    }
    void TearDown() override {
        // Tweens are dropped while their objects still exist, before the reset takes the objects
        // away.
        kb::Tweens::clear();
        kb::Time::setTimeScale(1);
        kb::Engine::get().reset();
    }
    void run(float seconds, float dt = 0.05f) {
        // Adding a half rounds to the nearest whole frame. A division such as 0.3 / 0.05 may come
        // out just under 6 in floats, and cutting it off would lose a frame.
        int n = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < n; ++i) kb::Engine::get().frame(dt);
    }
    kb::GameObject* go = nullptr;
};

TEST_F(TweenTest, MoveFromJumpsWaitsForItsDelayAndLandsExactlyHome) {
    go->transform().setLocalPosition({1, 2.3f, 3});
    // Starts from 10 on the y axis and runs to where the object stands, 2.3, over one second after
    // a wait of half a second.
    kb::Tweens::moveFrom(*go, kb::TweenAxis::y, 10, 1, 0.5f, true, kb::EaseType::linear);
    EXPECT_FLOAT_EQ(go->transform().localPosition().y, 10);  // at once, before any frame
    run(0.5f);
    EXPECT_FLOAT_EQ(go->transform().localPosition().y, 10);  // still waiting
    run(0.5f);
    // One second has passed, half of it waiting, so the move is half done: 10 + (2.3 - 10) * 0.5 =
    // 6.15.
    EXPECT_NEAR(go->transform().localPosition().y, 6.15f, 1e-4);
    EXPECT_TRUE(kb::Tweens::isTweening(*go));
    run(0.5f);
    // Compared without a tolerance: the last step has to restore the rest position itself, not a
    // sum that comes close to it.
    EXPECT_EQ(go->transform().localPosition(), (kb::Vec3{1, 2.3f, 3}));
    EXPECT_FALSE(kb::Tweens::isTweening(*go));
    EXPECT_EQ(kb::Tweens::running(), 0u);
}

TEST_F(TweenTest, MoveFromInWorldSpaceUnderAMovedParent) {
    kb::GameObject* parent = kb::GameObject::create("Canvas");
    parent->transform().setPosition({100, 0, 0});
    go->transform().setParent(&parent->transform(), false);
    go->transform().setLocalPosition({5, 0, 0});
    // The false asks for world space. The object's home is 100 + 5 = 105 in the world, so starting
    // at world 0 means a local x of -100.
    kb::Tweens::moveFrom(*go, kb::TweenAxis::x, 0, 1, 0, false, kb::EaseType::easeOutQuad);
    EXPECT_FLOAT_EQ(go->transform().position().x, 0);
    EXPECT_FLOAT_EQ(go->transform().localPosition().x, -100);
    run(0.5f);
    // easeOutQuad gives 0.75 at half time, so the object stands at 105 * 0.75 = 78.75 in world
    // space.
    EXPECT_NEAR(go->transform().position().x, 105 * 0.75f, 1e-3);
    run(0.5f);
    EXPECT_FLOAT_EQ(go->transform().localPosition().x, 5);
}

TEST_F(TweenTest, ScaleFromGrowsXAndYAndLeavesZ) {
    go->transform().setLocalScale({2, 3, 4});
    kb::Tweens::scaleFrom(*go, 0, 0, 0.5f, 0, true, kb::EaseType::linear);
    EXPECT_EQ(go->transform().localScale(), (kb::Vec3{0, 0, 4}));
    run(0.25f);
    EXPECT_NEAR(go->transform().localScale().x, 1, 1e-4);
    EXPECT_NEAR(go->transform().localScale().y, 1.5f, 1e-4);
    run(0.25f);
    EXPECT_EQ(go->transform().localScale(), (kb::Vec3{2, 3, 4}));
}

TEST_F(TweenTest, ScaleToRepeatsAsItsLoopTypeSays) {
    struct Case {
        kb::LoopType loop;
        float at;
        float want;
        bool running;
    };
    // Each tween goes from 1 to 2 in one second. With loop, 2.75 s is 0.75 into the third pass,
    // giving 1.75. With pingPong the second pass runs backwards, so 1.25 s gives 2 - 0.25 = 1.75,
    // and 2.25 s is on the way up again at 1.25.
    const Case cases[] = {
        {kb::LoopType::none, 0.5f, 1.5f, true},      {kb::LoopType::none, 1.5f, 2, false},
        {kb::LoopType::loop, 1.25f, 1.25f, true},    {kb::LoopType::loop, 2.75f, 1.75f, true},
        {kb::LoopType::pingPong, 1.25f, 1.75f, true}, {kb::LoopType::pingPong, 2.25f, 1.25f, true},
        {kb::LoopType::pingPong, 3.5f, 1.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.loop));
        SCOPED_TRACE(c.at);
        // The looping cases never end by themselves, so the tween of the case before has to be
        // stopped before the scale is put back.
        kb::Tweens::stop(*go);
        go->transform().setLocalScale({1, 1, 1});
        kb::Tweens::scaleTo(*go, 2, 2, 1, kb::EaseType::linear, c.loop);
        run(c.at);
        EXPECT_NEAR(go->transform().localScale().x, c.want, 1e-4);
        EXPECT_NEAR(go->transform().localScale().y, c.want, 1e-4);
        EXPECT_EQ(go->transform().localScale().z, 1);
        EXPECT_EQ(kb::Tweens::isTweening(*go), c.running);
    }
}

TEST_F(TweenTest, StopLeavesThePropertyWhereItStandsAndANewTweenReplacesTheOld) {
    go->transform().setLocalScale({1, 1, 1});
    kb::Tweens::scaleTo(*go, 3, 3, 1, kb::EaseType::linear, kb::LoopType::none);
    run(0.5f);
    EXPECT_TRUE(kb::Tweens::stop(*go));
    // The second call finds nothing left to stop and says so by returning false.
    EXPECT_FALSE(kb::Tweens::stop(*go));
    run(1);
    EXPECT_NEAR(go->transform().localScale().x, 2, 1e-4);

    kb::Tweens::scaleTo(*go, 4, 4, 1, kb::EaseType::linear, kb::LoopType::none);
    kb::Tweens::moveFrom(*go, kb::TweenAxis::x, 7, 1, 0, true, kb::EaseType::linear);
    // An object has one tween at a time, even when the two change different properties: starting
    // the move ends the scaling before it has run a frame.
    EXPECT_EQ(kb::Tweens::running(), 1u);
    run(2);
    EXPECT_NEAR(go->transform().localScale().x, 2, 1e-4);  // the scale was replaced
    EXPECT_FLOAT_EQ(go->transform().localPosition().x, 0);
}

TEST_F(TweenTest, APausedGameFreezesTweensAndTheyCarryOnAfterwards) {
    kb::Tweens::scaleTo(*go, 2, 1, 1, kb::EaseType::linear, kb::LoopType::none);
    run(0.5f);
    kb::Time::setTimeScale(0);
    run(3);
    EXPECT_NEAR(go->transform().localScale().x, 1.5f, 1e-4);
    // Half a second of tween is left after the pause, and 1 s of frames at half speed supplies
    // just that.
    kb::Time::setTimeScale(0.5f);  // half speed: one second of frames is half a second of tween
    run(1);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 2);
}

TEST_F(TweenTest, ValueTweenCallsTheOperationByNameWithEachValueAndEndsOnTheTarget) {
    auto* probe = go->addComponent<TweenProbe>();
    kb::Tweens::value(*go, 1, 0, 0.2f, 0.1f, kb::EaseType::linear, *go, "Take", true);
    run(0.3f);
    // Calls come at 0.1, 0.15, 0.2, 0.25 and 0.3 s with 1, 0.75, 0.5, 0.25 and 0. The frame that
    // uses up the delay already delivers the start value.
    ASSERT_EQ(probe->got.size(), 5u);  // 0.05 s frames: nothing while the first 0.1 s wait
    EXPECT_NEAR(probe->got[0], 1, 1e-4);
    EXPECT_NEAR(probe->got[2], 0.5f, 1e-4);
    EXPECT_EQ(probe->got.back(), 0);
    run(0.5f);
    // More frames bring no more calls, so the target value is delivered once.
    EXPECT_EQ(probe->got.size(), 5u);
}

TEST_F(TweenTest, ZeroTimeGoesStraightToTheEndAfterTheDelay) {
    auto* probe = go->addComponent<TweenProbe>();
    kb::Tweens::value(*go, 0, 0.7f, 0, 0.1f, kb::EaseType::spring, *go, "Take", true);
    run(0.05f);
    EXPECT_TRUE(probe->got.empty());
    run(0.05f);
    // The delay still counts with a time of zero: the first frame only waits, and the second makes
    // a single call with the end value and no steps between.
    ASSERT_EQ(probe->got.size(), 1u);
    EXPECT_FLOAT_EQ(probe->got[0], 0.7f);
    // A looping tween of no time does not spin: it ends too.
    kb::Tweens::scaleTo(*go, 2, 2, 0, kb::EaseType::linear, kb::LoopType::pingPong);
    run(0.05f);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 2);
    EXPECT_FALSE(kb::Tweens::isTweening(*go));
}

TEST_F(TweenTest, AnUnknownCallbackIsLoggedOnceAndTheNumberStillRuns) {
    kb::Tweens::value(*go, 0, 1, 0.1f, 0, kb::EaseType::linear, *go, "Nope", false);
    // Started twice with the same unknown name, so the count below shows that the message is not
    // repeated.
    kb::Tweens::value(*go, 0, 1, 0.1f, 0, kb::EaseType::linear, *go, "Nope", false);
    int lines = 0;
    for (const auto& l : kb::log::captured()) lines += l.find("\"Nope\"") != std::string::npos;
    EXPECT_EQ(lines, 1);
    // A missing callback does not cancel the tween; it runs its time and ends as usual.
    EXPECT_TRUE(kb::Tweens::isTweening(*go));
    run(0.2f);
    EXPECT_FALSE(kb::Tweens::isTweening(*go));
}

TEST_F(TweenTest, AHiddenObjectsTweenHoldsUntilItIsShownAgain) {
    kb::Tweens::scaleTo(*go, 2, 2, 1, kb::EaseType::linear, kb::LoopType::none);
    run(0.5f);
    go->setActive(false);
    go->transform().setLocalScale({1, 1, 1});  // put back at rest while hidden
    run(1);
    // Still 1 after a second of frames, so a hidden object's tween neither moves on nor writes
    // over what others set.
    EXPECT_EQ(go->transform().localScale().x, 1);
    go->setActive(true);
    run(0.25f);
    // Goes on from 0.5 s to 0.75 s and gives 1.75. The value is worked out from the tween's own
    // start and end, so the scale set while hidden has no effect on it.
    EXPECT_NEAR(go->transform().localScale().x, 1.75f, 1e-4);
}

TEST_F(TweenTest, ATweenWhoseObjectIsDestroyedIsDropped) {
    kb::GameObject* other = kb::GameObject::create("Other");
    // Both tweens loop, so neither can end by itself in this test; a count of one can only come
    // from the destroyed object.
    kb::Tweens::scaleTo(*other, 2, 2, 1, kb::EaseType::linear, kb::LoopType::loop);
    kb::Tweens::scaleTo(*go, 2, 2, 1, kb::EaseType::linear, kb::LoopType::loop);
    kb::GameObject::destroy(other);
    run(0.1f);
    EXPECT_EQ(kb::Tweens::running(), 1u);
    EXPECT_TRUE(kb::Tweens::isTweening(*go));
}

}  // namespace
