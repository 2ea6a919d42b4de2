// The drivetrain's and the steering's tuning curves, read at the points that set the feel.
#include <gtest/gtest.h>

#include "vehicle/BrakeRamp.h"
#include "vehicle/Gearbox.h"
#include "vehicle/SteeringFeel.h"

using namespace kb;

TEST(SteeringFeel, LockAndRatesFollowSpeed) {
    struct Row {
        float kmh, lock, turn, centre;
    };
    // Full lock standing, a fifth of it at 50 km/h; backing up reads as the same speed forward.
    for (Row r : {Row{0, 1.0f, 1.0f, 0.8f}, Row{-5, 0.9375f, 0.9333f, 0.875f}, Row{30, 0.38f, 0.6f, 1.2667f},
                  Row{50, 0.22f, 0.45f, 1.6f}, Row{200, 0.14f, 0.35f, 1.8f}}) {
        SCOPED_TRACE(r.kmh);
        EXPECT_NEAR(steerLockShare(r.kmh), r.lock, 1e-3f);
        EXPECT_NEAR(steerTurnRate(r.kmh), r.turn, 1e-3f);
        EXPECT_NEAR(steerCentreRate(r.kmh), r.centre, 1e-3f);
    }
    for (float kmh = 0; kmh < 100; kmh += 5) EXPECT_GE(steerLockShare(kmh), steerLockShare(kmh + 5));
}

TEST(SteeringFeel, StepTurnsInAndEasesOut) {
    struct Row {
        float current, input, kmh;
        bool autoCentre;
        float want;
    };
    const float dt = 0.1f, speed = 3;
    for (Row r : {Row{0, 1, 0, true, 0.3f},        // turning in at 3 x 1.0 a second
                  Row{0, 1, 50, true, 0.135f},     // slower at speed
                  Row{0.5f, 0, 0, true, 0.26f},    // let go: back at 3 x 0.8
                  Row{0.5f, 0, 50, true, 0.02f},   // faster at speed
                  Row{0.5f, 0, 50, false, 0.5f},   // no auto-centre: it stays
                  Row{0.5f, -1, 50, true, 0.02f},  // swung over: eases out first
                  Row{0.1f, 1, 0, true, 0.4f}}) {
        SCOPED_TRACE(testing::Message() << r.current << " -> " << r.input << " at " << r.kmh);
        EXPECT_NEAR(stepPlayerSteer(r.current, r.input, r.kmh, speed, r.autoCentre, dt), r.want, 1e-4f);
    }
}

TEST(Gearbox, TorqueCurveAndShiftPoints) {
    struct Curve {
        float revs, share;
    };
    for (Curve c : {Curve{0.1f, 1.0f}, Curve{0.3f, 1.0f}, Curve{0.55f, 1.05f}, Curve{0.9f, 0.91f}, Curve{1.0f, 0.85f}})
        EXPECT_NEAR(engineTorqueShare(c.revs), c.share, 1e-3f) << c.revs;
    // Full throttle changes up at 90 % revs, a light foot sooner; down again well below, so a
    // change never lands in the next one's window.
    EXPECT_NEAR(upshiftRevs(1), 0.9f, 1e-5f);
    EXPECT_NEAR(upshiftRevs(0), 0.55f, 1e-5f);
    for (int g = 1; g < kForwardGears; ++g)
        for (float throttle : {0.15f, 0.5f, 1.0f})
            EXPECT_GT(upshiftRevs(throttle) * gearTopKmh(g) / gearTopKmh(g + 1), downshiftRevs(throttle))
                << g << " " << throttle;
    struct Shift {
        int gear;
        float kmh, throttle;
        int after;
    };
    for (Shift s : {Shift{1, 17, 1, 1}, Shift{1, 18.5f, 1, 2}, Shift{1, 12.5f, 0.15f, 2}, Shift{2, 30, 0, 2},
                    Shift{3, 20, 1, 2}, Shift{3, 14, 0, 2}, Shift{5, 100, 1, 5}, Shift{2, 5, 0, 1}}) {
        Gearbox box;
        box.gear = s.gear;
        stepGearbox(box, s.kmh, s.throttle, 0.02f);
        EXPECT_EQ(box.gear, s.after) << "gear " << s.gear << " at " << s.kmh << " km/h, throttle " << s.throttle;
        if (s.after != s.gear) {
            // The change cuts the pull for a moment, and the box does not change again at once.
            EXPECT_LT(gearboxPull(box, s.kmh), 0.5f * gearPull(box.gear));
            stepGearbox(box, s.after > s.gear ? 200.0f : 0.6f, s.throttle, 0.02f);
            EXPECT_EQ(box.gear, s.after);
        }
    }
}

TEST(BrakeRamp, TapBitesGentlyHoldReachesFull) {
    struct Row {
        float held, share;
    };
    for (Row r : {Row{0, 0.3f}, Row{0.15f, 0.3778f}, Row{0.3f, 0.6111f}, Row{0.45f, 1}, Row{2, 1}})
        EXPECT_NEAR(brakeRampShare(r.held, 0.3f, 0.45f), r.share, 1e-3f) << r.held;
    EXPECT_EQ(brakeRampShare(0, 0.3f, 0), 1);
}
