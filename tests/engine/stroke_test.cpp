/*
 * Checks a recorded pen stroke from input to output: which samples Add takes, how its sliding
 * window averages them, and what interpolation, prediction, smoothing, thinning and tapering make
 * of the stored points. Many tests build their stroke with forced adds through StrokeOf, so that
 * the time and distance filter cannot drop a point, and compare with values worked out by hand.
 * The filter tests run on a fake clock.
 */
#include "engine/stroke/stroke.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../core/fake_clock.h"
#include "platform/random.h"

namespace vuvo {
namespace {

TStrokePoint P(double x, double y, double pressure = 0.5, int64_t time = 0) {
    TStrokePoint p;
    p.x = x;
    p.y = y;
    p.pressure = pressure;
    p.time = time;
    return p;
}

// Forced and without the repeated first sample, so each given point is stored once, provided that
// it differs from the one before it: Add refuses a duplicate even when forced.
CStroke StrokeOf(std::initializer_list<TStrokePoint> pts) {
    CStroke s;
    for (TStrokePoint p : pts) s.Add(p, 1.0, true, false);
    return s;
}

TEST(StrokePoint, ForceClampsEachRangeAndAddSumsEveryValue) {
    TStrokePoint p = P(1, 2, 1.5);
    p.azimuth = -0.2;
    p.altitude = -3;
    p.twist = 7;
    ForceStrokePoint(p);
    EXPECT_EQ(p.pressure, 1.0);
    EXPECT_EQ(p.azimuth, 0.0);
    EXPECT_EQ(p.altitude, -1.0);
    EXPECT_EQ(p.twist, 1.0);
    TStrokePoint a = P(1, 2, 0.25, 10);
    AddStrokePoint(a, P(3, 4, 0.5, 5));
    EXPECT_EQ(a.x, 4);
    EXPECT_EQ(a.y, 6);
    EXPECT_EQ(a.pressure, 0.75);
    EXPECT_EQ(a.time, 15);
}

TEST(StrokeAdd, FirstSampleIsRepeatedSevenTimesOnlyWhenAsked) {
    CStroke s;
    TStrokePoint p = P(3, 4);
    EXPECT_TRUE(s.Add(p, 1.0, false, true));
    ASSERT_EQ(s.Count(), 7);
    for (const TStrokePoint& q : s.points) EXPECT_EQ(q.x, 3);
    s.Clear();
    EXPECT_TRUE(s.Add(p, 1.0, false, false));
    EXPECT_EQ(s.Count(), 1);
}

TEST(StrokeAdd, DuplicatesAreRefusedEvenWhenForcedUnlessKept) {
    CStroke s;
    TStrokePoint p = P(3, 4);
    s.Add(p, 1.0, true, false);
    EXPECT_FALSE(s.Add(p, 1.0, true, false));
    EXPECT_EQ(s.Count(), 1);
    s.keepDuplicates = true;
    EXPECT_TRUE(s.Add(p, 1.0, true, false));
    EXPECT_EQ(s.Count(), 2);
}

TEST(StrokeAdd, TimeAndDistanceFilterSparesTheFirstEightAndForcedSamples) {
    FakeClock clock(1000);
    CStroke s;
    s.timeLimit = 50;
    s.distanceLimit = 5.0;
    for (int i = 0; i < 8; ++i) {
        // Steps of 0.1 with the clock standing still fail both limits; these samples get in only
        // because fewer than eight points are stored.
        TStrokePoint p = P(i * 0.1, 0, 0.5, 1000);
        EXPECT_TRUE(s.Add(p, 1.0, false, false)) << i;
    }
    TStrokePoint near = P(1.0, 0, 0.5, 1000);
    // The last stored point is at 0.7, so this one is 0.3 away: under the limit of 5 at zoom 1,
    // but 30 at zoom 100.
    EXPECT_FALSE(s.Add(near, 1.0, false, false));      // soon and near
    EXPECT_TRUE(s.Add(near, 100.0, false, false));     // near in the image, far on screen at zoom 100
    TStrokePoint near2 = P(1.1, 0);
    EXPECT_TRUE(s.Add(near2, 1.0, true, false));       // forced
    clock.Advance(60);
    TStrokePoint late = P(1.2, 0);
    // The clock has moved 60, past the limit of 50, so time alone lets in a sample only 0.1 from
    // the last one.
    EXPECT_TRUE(s.Add(late, 1.0, false, false));       // late enough
    EXPECT_EQ(s.Count(), 11);
}

TEST(StrokeAdd, LowLatencyLimitsKeepEverySample) {
    FakeClock clock(1000);
    CStroke s;
    s.timeLimit = 0;
    s.distanceLimit = 0.0;
    for (int i = 0; i < 20; ++i) {
        TStrokePoint p = P(i * 0.01, 0, 0.5, 1000);
        EXPECT_TRUE(s.Add(p, 1.0, false, false)) << i;
    }
}

TEST(StrokeAdd, HandShakeCorrectionAveragesASlidingWindow) {
    CStroke s;
    // With correction 3 a stored point is the mean of the last four raw samples, and the first
    // sample stands in for those not there yet: x is (0 + 0 + 0 + 4) / 4 = 1 after b, (0 + 0 + 4 +
    // 8) / 4 = 3 after c and (0 + 4 + 8 + 12) / 4 = 6 after d.
    s.correction = 3;
    s.keepDuplicates = true;
    TStrokePoint a = P(0, 0, 0.0), b = P(4, 8, 0.4), c = P(8, 0, 0.8), d = P(12, 4, 0.0);
    s.Add(a, 1.0, true, false);
    EXPECT_EQ(s.points[0].x, 0);  // three copies of the first sample: unchanged
    s.Add(b, 1.0, true, false);   // window 0,0,0,4
    EXPECT_DOUBLE_EQ(s.points[1].x, 1.0);
    EXPECT_DOUBLE_EQ(s.points[1].y, 2.0);
    EXPECT_DOUBLE_EQ(s.points[1].pressure, 0.1);
    s.Add(c, 1.0, true, false);   // window of four: 0,0,4,8
    EXPECT_DOUBLE_EQ(s.points[2].x, 3.0);
    s.Add(d, 1.0, true, false);   // 0,4,8,12
    EXPECT_DOUBLE_EQ(s.points[3].x, 6.0);
    EXPECT_EQ(s.rawPoints.size(), 4u);
    EXPECT_EQ(s.lastInput.x, 12);  // as it came in
}

TEST(StrokeInterpolate, EndsOfASegmentAreItsPointsInBothForms) {
    CStroke s = StrokeOf({P(0, 0, 0.2), P(10, 0, 0.4), P(20, 10, 0.6), P(30, 10, 0.8)});
    for (bool bezier : {false, true}) {
        s.bezier = bezier;
        double x, y, pr, len;
        ASSERT_TRUE(s.GetInterpolate(1, 0.0, &x, &y, &pr, &len));
        EXPECT_DOUBLE_EQ(x, 10);
        EXPECT_DOUBLE_EQ(y, 0);
        EXPECT_DOUBLE_EQ(pr, 0.4);
        // The length is the straight distance between the segment's two points, not the length of
        // the curve, so both forms give the same value.
        EXPECT_DOUBLE_EQ(len, std::hypot(10, 10));
        ASSERT_TRUE(s.GetInterpolate(1, 1.0, &x, &y, &pr, &len));
        EXPECT_DOUBLE_EQ(x, 20);
        EXPECT_DOUBLE_EQ(y, 10);
        EXPECT_DOUBLE_EQ(pr, 0.6);
        // The last segment clamps i + 1 and i + 2 to the last point.
        ASSERT_TRUE(s.GetInterpolate(3, 1.0, &x, &y, &pr, &len));
        EXPECT_DOUBLE_EQ(x, 30);
        EXPECT_DOUBLE_EQ(y, 10);
        EXPECT_DOUBLE_EQ(len, 0);
    }
}

TEST(StrokeInterpolate, BezierHandlesFollowTheNeighbours) {
    CStroke s = StrokeOf({P(0, 0), P(10, 0), P(20, 10), P(30, 10)});
    double x, y, pr, len;
    // Each inner control point lies 0.2 of the distance between its end's two neighbours away from
    // that end. At t = 0.5 the four points weigh 1/8, 3/8, 3/8 and 1/8.
    s.GetInterpolateBezier(1, 0.5, &x, &y, &pr, &len);
    // c0 = 10, c1 = 10 + 0.2 * 20 = 14, c2 = 20 - 0.2 * 20 = 16, c3 = 20 in x; y: 0, 2, 8, 10.
    EXPECT_DOUBLE_EQ(x, 0.125 * 10 + 0.375 * 14 + 0.375 * 16 + 0.125 * 20);
    EXPECT_DOUBLE_EQ(y, 0.375 * 2 + 0.375 * 8 + 0.125 * 10);
    s.GetInterpolateLinear(1, 0.5, &x, &y, &pr, &len);
    EXPECT_DOUBLE_EQ(x, 15);
    EXPECT_DOUBLE_EQ(y, 5);
    s.GetInterpolateCatmullRom(1, 0.5, &x, &y, &pr, &len);
    EXPECT_DOUBLE_EQ(x, 15);  // evenly spaced in x: the spline stays on the chord's midpoint
}

TEST(StrokePredict, ContinuesAStraightLineByFourTenthsOfTheLastStep) {
    CStroke s = StrokeOf({P(0, 0, 0.1, 0), P(10, 0, 0.2, 10), P(20, 0, 0.3, 20), P(30, 0, 0.4, 30)});
    // Index 4 is one past the end. The position goes on by 0.4 * 10 = 4, while pressure and time
    // go on by their whole last step: 0.4 + 0.1 and 30 + 10.
    TStrokePoint f = s.GetPredictPos(4);
    EXPECT_DOUBLE_EQ(f.x, 34);
    EXPECT_NEAR(f.y, 0, 1e-12);
    EXPECT_DOUBLE_EQ(f.pressure, 0.5);
    EXPECT_EQ(f.time, 40);
    TStrokePoint b = s.GetPredictPos(-2);
    EXPECT_DOUBLE_EQ(b.x, -8);
    EXPECT_DOUBLE_EQ(b.pressure, 0.0);  // 0.1 - 2 * 0.1 clamped
    EXPECT_EQ(s.GetPredictPos(2).x, 20);
    CStroke two = StrokeOf({P(0, 0), P(10, 0)});
    // Two points show no turn to continue, so the index is clamped to the nearest end instead.
    EXPECT_EQ(two.GetPredictPos(5).x, 10);
    EXPECT_EQ(two.GetPredictPos(-5).x, 0);
}

TEST(StrokePredict, KeepsTurningByTheLastTurn) {
    CStroke s = StrokeOf({P(0, 0), P(10, 0), P(10, 10)});  // a quarter turn to the left
    TStrokePoint f = s.GetPredictPos(3);                    // one more quarter turn: heading -x
    EXPECT_NEAR(f.x, 6, 1e-9);
    EXPECT_NEAR(f.y, 10, 1e-9);
}

TEST(StrokeSmooth, AveragesNeighboursFromTheUnsmoothedValues) {
    CStroke s = StrokeOf({P(0, 0, 0.0), P(3, 0, 0.3), P(9, 3, 0.9)});
    TStrokePoint a = s.GetAverage3(0);  // the end counts itself twice
    EXPECT_DOUBLE_EQ(a.x, 1.0);
    // Point 1 becomes (0 + 3 + 9) / 3 = 4. Had it read the already smoothed point 0, it would be
    // (1 + 3 + 9) / 3, about 4.33.
    s.SetAverage3();
    EXPECT_DOUBLE_EQ(s.points[0].x, 1.0);
    EXPECT_DOUBLE_EQ(s.points[1].x, 4.0);
    EXPECT_DOUBLE_EQ(s.points[1].y, 1.0);
    EXPECT_DOUBLE_EQ(s.points[1].pressure, 0.4);
    EXPECT_DOUBLE_EQ(s.points[2].x, 7.0);
    s.SetAverage3(1);
    EXPECT_DOUBLE_EQ(s.points[1].x, 4.0);
}

TEST(StrokeThin, KeepsBothEndsAndDropsNearPoints) {
    CStroke s = StrokeOf({P(0, 0), P(1, 0), P(5, 0), P(5.5, 0), P(6, 0)});
    s.CutNearPoint(2.0);
    ASSERT_EQ(s.Count(), 3);
    EXPECT_EQ(s.points[1].x, 5);
    EXPECT_EQ(s.points[2].x, 6);  // the end stays although it is within 2 of point 5
}

TEST(StrokeTaper, RampsBothEndsOfFiveOrMorePoints) {
    CStroke four = StrokeOf({P(0, 0, 0.8), P(1, 0, 0.8), P(2, 0, 0.8), P(3, 0, 0.8)});
    four.SetIriNuki();
    for (const TStrokePoint& p : four.points) EXPECT_EQ(p.pressure, 0.8);
    CStroke five = StrokeOf({P(0, 0, 0.5), P(1, 0, 0.8), P(2, 0, 0.1), P(3, 0, 0.2), P(4, 0, 0.3)});
    five.SetIriNuki();
    // The ends drop to 0, and points 2 and 3 rise to 0.8 from 0.1 and 0.2, so the taper can raise
    // a pressure as well as lower it.
    const double want[] = {0, 0.4, 0.8, 0.8, 0};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(five.points[i].pressure, want[i], 1e-12) << i;
}

TEST(StrokeTaper, RandomTaperFollowsTheSeedAndItsRanges) {
    CStroke s;
    for (int i = 0; i < 10; ++i) {
        TStrokePoint p = P(i, 0);
        s.Add(p, 1.0, true, false);
    }
    srand(7);
    s.SetIriNukiRand();
    srand(7);
    for (int i = 0; i < 10; ++i) {
        // One rand() is drawn per point in index order. Points 0, 1, 8 and 9 get the weaker range,
        // the six between them the stronger one.
        const double r = rand() / 32767.0;
        const double want = (i < 2 || i >= 8) ? 0.2 + 0.3 * r : 0.3 + 0.7 * r;
        EXPECT_DOUBLE_EQ(s.points[i].pressure, want) << i;
    }
}

TEST(StrokeEmpty, ReadsNeverTouchMemoryBeforeTheFirstPoint) {
    CStroke s;
    double x = 1, y = 1, pr = 1, len = 1;
    // On an empty stroke the call fails but still writes its outputs: x was 1 and comes back 0, so
    // a caller that ignores the result reads no stale value.
    EXPECT_FALSE(s.GetInterpolate(0, 0.5, &x, &y, &pr, &len));
    EXPECT_EQ(x, 0);
    EXPECT_FALSE(s.GetInterpolateCatmullRom(3, 0.5, &x, &y, &pr, &len));
    EXPECT_EQ(s.GetClampPos(-1).x, 0);
    EXPECT_EQ(s.GetClampPosP(5)->x, 0);
    EXPECT_EQ(s.GetPredictPos(3).x, 0);
    EXPECT_EQ(s.GetAverage3(0).x, 0);
    s.SetAverage3(0);
    s.SetAverage3();
    s.SetIriNuki();
    s.SetIriNukiRand();
    s.CutNearPoint(1);
    EXPECT_EQ(s.Count(), 0);
}

TEST(StrokeCopy, CopiesPointsAndSettingsButNotTheRawWindow) {
    CStroke a;
    a.correction = 2;
    a.bezier = false;
    a.timeLimit = 7;
    TStrokePoint p = P(1, 1);
    a.Add(p, 1, true, false);
    CStroke b;
    b.Copy(&a);
    EXPECT_EQ(b.Count(), 1);
    EXPECT_EQ(b.correction, 2);
    EXPECT_FALSE(b.bezier);
    EXPECT_EQ(b.timeLimit, 7);
    // The averaging window stays behind, so samples added to the copy are not averaged with those
    // of the source.
    EXPECT_TRUE(b.rawPoints.empty());
    EXPECT_EQ(b.lastInput.x, 0);
}

}  // namespace
}  // namespace vuvo
