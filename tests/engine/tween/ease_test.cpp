// The ease curves: where they start and end, a few known values, and which ones never turn back.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

namespace {

using kb::ease;

// Checks the easing function, which maps a time from 0 to 1 onto a progress value, by sampling it
// directly without an engine or objects. Curves are walked by their enum number, so the order of
// the enum matters: the plain ones come first, up to linear, and the lively ones follow. The tests
// cover the end points, the names, single values and the shape of each group.
TEST(EaseCurves, EveryCurveStartsAtZeroAndEndsAtOneButPunchSettlesBack) {
    for (int k = 0; k < kb::kEaseTypeCount; ++k) {
        auto type = static_cast<kb::EaseType>(k);
        SCOPED_TRACE(kb::EnumTraits<kb::EaseType>::info().nameOf(k));
        EXPECT_NEAR(ease(type, 0), 0, 1e-6);
        // The end is compared exactly, unlike the start, so a finished curve leaves no rounding
        // error on its target. Punch swings out and returns, so it ends at 0.
        EXPECT_EQ(ease(type, 1), type == kb::EaseType::punch ? 0.0f : 1.0f);
        // Outside 0..1 the curve holds its end values.
        EXPECT_EQ(ease(type, -0.5f), ease(type, 0));
        // Time past the end is held, so punch gives 0 at 1.5 and the other curves give 1.
        EXPECT_EQ(ease(type, 1.5f), ease(type, 1));
    }
}

TEST(EaseCurves, NamesFollowTheSceneDataNumbering) {
    const auto& info = kb::EnumTraits<kb::EaseType>::info();
    // Numbers run from 0 to 32, 33 in all. Data that stores a curve as a number would change its
    // meaning if an entry were inserted or moved.
    EXPECT_EQ(info.values.size(), 33u);
    EXPECT_STREQ(info.nameOf(0), "easeInQuad");
    EXPECT_STREQ(info.nameOf(21), "linear");
    EXPECT_STREQ(info.nameOf(22), "spring");
    EXPECT_STREQ(info.nameOf(28), "easeInOutBack");
    EXPECT_STREQ(info.nameOf(32), "punch");
    EXPECT_STREQ(kb::EnumTraits<kb::LoopType>::info().nameOf(2), "pingPong");
}

TEST(EaseCurves, KnownValues) {
    struct Case {
        kb::EaseType type;
        float t;
        float want;
    };
    // The values follow from the usual formulas: easeInQuint at 0.5 is 0.5^5 = 0.03125, and
    // easeInCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2. In and out curves mirror each other as out(t)
    // = 1 - in(1 - t), so the two bounce values add up to 1, as do easeOutElastic at 0.1 and
    // easeInElastic at 0.9: 1.25 - 0.25.
    const Case cases[] = {
        {kb::EaseType::linear, 0.3f, 0.3f},
        {kb::EaseType::easeInQuad, 0.5f, 0.25f},
        {kb::EaseType::easeOutQuad, 0.5f, 0.75f},
        {kb::EaseType::easeInCubic, 0.5f, 0.125f},
        {kb::EaseType::easeOutCubic, 0.5f, 0.875f},
        {kb::EaseType::easeInQuart, 0.5f, 0.0625f},
        {kb::EaseType::easeInQuint, 0.5f, 0.03125f},
        {kb::EaseType::easeInSine, 0.5f, 1 - std::sqrt(0.5f)},
        {kb::EaseType::easeOutSine, 0.5f, std::sqrt(0.5f)},
        {kb::EaseType::easeInExpo, 0.5f, 1.0f / 32},
        {kb::EaseType::easeOutExpo, 0.5f, 1 - 1.0f / 32},
        {kb::EaseType::easeInCirc, 0.6f, 0.2f},
        {kb::EaseType::easeOutCirc, 0.4f, 0.8f},
        {kb::EaseType::easeOutBounce, 0.5f, 0.765625f},
        {kb::EaseType::easeInBounce, 0.5f, 0.234375f},
        {kb::EaseType::easeInBack, 0.5f, -0.0876975f},
        {kb::EaseType::easeOutBack, 0.5f, 1.0876975f},
        {kb::EaseType::easeInOutCubic, 0.25f, 0.0625f},
        {kb::EaseType::easeInOutQuad, 0.75f, 0.875f},
        {kb::EaseType::easeOutElastic, 0.1f, 1.25f},  // overshoots early
        {kb::EaseType::easeInElastic, 0.9f, -0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kb::EnumTraits<kb::EaseType>::info().nameOf(static_cast<int>(c.type)));
        EXPECT_NEAR(ease(c.type, c.t), c.want, 1e-4);
    }
    // Every in-out curve is half way at half time.
    for (int k = 0; k < kb::kEaseTypeCount; ++k) {
        std::string name = kb::EnumTraits<kb::EaseType>::info().nameOf(k);
        // Matches the start of the name, so an in-out curve added to the enum later is tested
        // without a change here.
        if (name.rfind("easeInOut", 0) == 0) {
            EXPECT_NEAR(ease(static_cast<kb::EaseType>(k), 0.5f), 0.5f, 1e-5) << name;
        }
    }
}

TEST(EaseCurves, PlainCurvesNeverTurnBackAndTheLivelyOnesDo) {
    // Samples 1001 points and compares each with the one before. The small allowance keeps float
    // rounding on a flat stretch from counting as a step back.
    auto monotonic = [](kb::EaseType type) {
        float last = ease(type, 0);
        for (int i = 1; i <= 1000; ++i) {
            float v = ease(type, static_cast<float>(i) / 1000.0f);
            if (v < last - 1e-6f) return false;
            last = v;
        }
        return true;
    };
    // Leaving the range is a different property from turning back: a bounce turns back but stays
    // inside, while an overshoot goes past 0 or 1.
    auto inRange = [](kb::EaseType type) {
        for (int i = 0; i <= 1000; ++i) {
            float v = ease(type, static_cast<float>(i) / 1000.0f);
            if (v < -1e-6f || v > 1 + 1e-6f) return false;
        }
        return true;
    };
    // Relies on linear being number 21 with the plain curves before it, so this covers 22 curves.
    // A lively curve numbered below linear would fail here.
    for (int k = 0; k <= static_cast<int>(kb::EaseType::linear); ++k) {
        auto type = static_cast<kb::EaseType>(k);
        SCOPED_TRACE(kb::EnumTraits<kb::EaseType>::info().nameOf(k));
        EXPECT_TRUE(monotonic(type));
        EXPECT_TRUE(inRange(type));
    }
    for (kb::EaseType type : {kb::EaseType::spring, kb::EaseType::easeOutBack, kb::EaseType::easeInOutBack,
                          kb::EaseType::easeOutElastic, kb::EaseType::easeInOutElastic, kb::EaseType::punch}) {
        SCOPED_TRACE(kb::EnumTraits<kb::EaseType>::info().nameOf(static_cast<int>(type)));
        EXPECT_FALSE(inRange(type));
    }
    for (kb::EaseType type : {kb::EaseType::easeOutBounce, kb::EaseType::easeInBounce})
        EXPECT_FALSE(monotonic(type)) << static_cast<int>(type);
    // Shows that the bounce falls back without ever passing its target, which is why it is missing
    // from the list of overshooting curves above.
    EXPECT_TRUE(inRange(kb::EaseType::easeOutBounce));
}

// 99 lies outside the 33 known numbers. The time comes back unchanged, so a bad number in data
// still gives a movement that starts and ends properly.
TEST(EaseCurves, AnUnknownTypeEasesLinearly) { EXPECT_FLOAT_EQ(ease(static_cast<kb::EaseType>(99), 0.4f), 0.4f); }

}  // namespace
