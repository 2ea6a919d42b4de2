// The ease curves: where they start and end, a few known values, and which ones never turn back.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

namespace {

using kb::ease;

TEST(EaseCurves, EveryCurveStartsAtZeroAndEndsAtOneButPunchSettlesBack) {
    for (int k = 0; k < kb::kEaseTypeCount; ++k) {
        auto type = static_cast<EaseType>(k);
        SCOPED_TRACE(kb::EnumTraits<EaseType>::info().nameOf(k));
        // The start may be off by rounding, as some curves reach zero through powers or sines, but
        // the end below is compared exactly, so a finished ease must land on its target.
        EXPECT_NEAR(ease(type, 0), 0, 1e-6);
        EXPECT_EQ(ease(type, 1), type == EaseType::punch ? 0.0f : 1.0f);
        // Outside 0..1 the curve holds its end values.
        EXPECT_EQ(ease(type, -0.5f), ease(type, 0));
        // Holding the ends means a time step that overruns, such as 1.5, gives the same value as
        // 1.
        EXPECT_EQ(ease(type, 1.5f), ease(type, 1));
    }
}

TEST(EaseCurves, NamesFollowTheSceneDataNumbering) {
    const auto& info = kb::EnumTraits<EaseType>::info();
    // Entries run from 0 to 32. The names checked along the table catch an insertion or swap that
    // would shift later numbers, and the size catches one appended after punch.
    EXPECT_EQ(info.values.size(), 33u);
    EXPECT_STREQ(info.nameOf(0), "easeInQuad");
    EXPECT_STREQ(info.nameOf(21), "linear");
    EXPECT_STREQ(info.nameOf(22), "spring");
    EXPECT_STREQ(info.nameOf(28), "easeInOutBack");
    EXPECT_STREQ(info.nameOf(32), "punch");
    EXPECT_STREQ(kb::EnumTraits<LoopType>::info().nameOf(2), "pingPong");
}

TEST(EaseCurves, KnownValues) {
    struct Case {
        EaseType type;
        float t;
        float want;
    };
    // Times are picked for results that can be worked by hand: easeInCirc at 0.6 is 1 - sqrt(1 -
    // 0.36) = 0.2. An ease-out mirrors its ease-in, out(t) = 1 - in(1 - t), so easeOutBack's
    // 1.0876975 pairs with easeInBack's -0.0876975.
    const Case cases[] = {
        {EaseType::linear, 0.3f, 0.3f},
        {EaseType::easeInQuad, 0.5f, 0.25f},
        {EaseType::easeOutQuad, 0.5f, 0.75f},
        {EaseType::easeInCubic, 0.5f, 0.125f},
        {EaseType::easeOutCubic, 0.5f, 0.875f},
        {EaseType::easeInQuart, 0.5f, 0.0625f},
        {EaseType::easeInQuint, 0.5f, 0.03125f},
        {EaseType::easeInSine, 0.5f, 1 - std::sqrt(0.5f)},
        {EaseType::easeOutSine, 0.5f, std::sqrt(0.5f)},
        {EaseType::easeInExpo, 0.5f, 1.0f / 32},
        {EaseType::easeOutExpo, 0.5f, 1 - 1.0f / 32},
        {EaseType::easeInCirc, 0.6f, 0.2f},
        {EaseType::easeOutCirc, 0.4f, 0.8f},
        {EaseType::easeOutBounce, 0.5f, 0.765625f},
        {EaseType::easeInBounce, 0.5f, 0.234375f},
        {EaseType::easeInBack, 0.5f, -0.0876975f},
        {EaseType::easeOutBack, 0.5f, 1.0876975f},
        {EaseType::easeInOutCubic, 0.25f, 0.0625f},
        {EaseType::easeInOutQuad, 0.75f, 0.875f},
        {EaseType::easeOutElastic, 0.1f, 1.25f},  // overshoots early
        {EaseType::easeInElastic, 0.9f, -0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kb::EnumTraits<EaseType>::info().nameOf(static_cast<int>(c.type)));
        EXPECT_NEAR(ease(c.type, c.t), c.want, 1e-4);
    }
    // Every in-out curve is half way at half time.
    for (int k = 0; k < kb::kEaseTypeCount; ++k) {
        std::string name = kb::EnumTraits<EaseType>::info().nameOf(k);
        // Matching on the name's prefix takes in every in-out curve, wherever it is numbered.
        if (name.rfind("easeInOut", 0) == 0) {
            EXPECT_NEAR(ease(static_cast<EaseType>(k), 0.5f), 0.5f, 1e-5) << name;
        }
    }
}

TEST(EaseCurves, PlainCurvesNeverTurnBackAndTheLivelyOnesDo) {
    // Compares each of 1000 steps with the one before. Flat stretches pass, and the 1e-6 slack
    // absorbs float rounding.
    auto monotonic = [](EaseType type) {
        float last = ease(type, 0);
        for (int i = 1; i <= 1000; ++i) {
            float v = ease(type, static_cast<float>(i) / 1000.0f);
            if (v < last - 1e-6f) return false;
            last = v;
        }
        return true;
    };
    auto inRange = [](EaseType type) {
        for (int i = 0; i <= 1000; ++i) {
            float v = ease(type, static_cast<float>(i) / 1000.0f);
            if (v < -1e-6f || v > 1 + 1e-6f) return false;
        }
        return true;
    };
    // Relies on the numbering: every type up to linear (21) must be a plain curve.
    for (int k = 0; k <= static_cast<int>(EaseType::linear); ++k) {
        auto type = static_cast<EaseType>(k);
        SCOPED_TRACE(kb::EnumTraits<EaseType>::info().nameOf(k));
        EXPECT_TRUE(monotonic(type));
        EXPECT_TRUE(inRange(type));
    }
    // Leaving 0..1 is proof enough of turning back, since each of these must still return to its
    // end value.
    for (EaseType type : {EaseType::spring, EaseType::easeOutBack, EaseType::easeInOutBack,
                          EaseType::easeOutElastic, EaseType::easeInOutElastic, EaseType::punch}) {
        SCOPED_TRACE(kb::EnumTraits<EaseType>::info().nameOf(static_cast<int>(type)));
        EXPECT_FALSE(inRange(type));
    }
    // A bounce falls back without leaving 0..1, so the range check cannot tell it from a plain
    // curve.
    for (EaseType type : {EaseType::easeOutBounce, EaseType::easeInBounce})
        EXPECT_FALSE(monotonic(type)) << static_cast<int>(type);
    EXPECT_TRUE(inRange(EaseType::easeOutBounce));
}

// 99 is past the last type, 32, and the time comes back unchanged.
TEST(EaseCurves, AnUnknownTypeEasesLinearly) { EXPECT_FLOAT_EQ(ease(static_cast<EaseType>(99), 0.4f), 0.4f); }

}  // namespace
