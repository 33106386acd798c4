/*
 * Checks the one-coordinate cubic segment and the helpers that pair two of them, one for x and one
 * for y, into a plane curve. Evaluation, range and shifting work on a single coordinate, while
 * length and fitting through points need both.
 */
#include "tiles/geometry/bezier.h"

#include <gtest/gtest.h>

namespace vuvo {
namespace {

TEST(Bezier, SegmentValues) {
    CBezier b;
    EXPECT_EQ(b, CBezier());
    EXPECT_EQ(b.GetPos(0.5), 0.0);
    b.SetParams(1.1, 7.3, -2.9, 4.7);
    // The ends are exact; the middle is the average weighted 1 3 3 1.
    EXPECT_EQ(b.GetPos(0.0), 1.1);
    EXPECT_EQ(b.GetPos(1.0), 4.7);
    EXPECT_DOUBLE_EQ(b.GetPos(0.5), (1.1 + 3 * 7.3 + 3 * -2.9 + 4.7) / 8);
    // t is not clamped: a straight cubic extrapolates its line.
    CBezier line;
    // Evenly spaced control points make the position 3t, so t = 2 gives 6 and t = -1 gives -3.
    line.SetParams(0, 1, 2, 3);
    EXPECT_DOUBLE_EQ(line.GetPos(2.0), 6.0);
    EXPECT_DOUBLE_EQ(line.GetPos(-1.0), -3.0);

    double lo, hi;
    b.GetRange(&lo, &hi);
    // The range spans the control points, handles included, so it can be wider than the curve
    // itself.
    EXPECT_EQ(lo, -2.9);
    EXPECT_EQ(hi, 7.3);
    b.Move(1.0);
    double p0, p1, p2, p3;
    b.GetParams(&p0, &p1, &p2, &p3);
    EXPECT_DOUBLE_EQ(p0, 2.1);
    EXPECT_DOUBLE_EQ(p1, 8.3);
    EXPECT_DOUBLE_EQ(p2, -1.9);
    EXPECT_DOUBLE_EQ(p3, 5.7);
}

// Linear means each handle equals its own end exactly; 0, 1, 5, 5 fails on the first handle alone.
TEST(Bezier, IsLinearComparesHandlesWithEnds) {
    struct {
        double p0, p1, p2, p3;
        bool linear;
    } cases[] = {{0, 0, 5, 5, true}, {3, 3, 3, 3, true}, {0, 1, 5, 5, false}, {0, 0, 4, 5, false}};
    for (const auto& c : cases) {
        CBezier b;
        b.SetParams(c.p0, c.p1, c.p2, c.p3);
        EXPECT_EQ(b.IsLinear(), c.linear) << c.p0 << " " << c.p1 << " " << c.p2 << " " << c.p3;
    }
}

TEST(Bezier, LengthByChords) {
    CBezier x, y;
    x.SetParams(0, 0, 30, 30);
    y.SetParams(0, 0, 40, 40);
    EXPECT_NEAR(BezierLength(&x, &y, 5), 50.0, 1e-9);
    EXPECT_EQ(BezierLength(&x, &y, 0), 0.0);
    EXPECT_EQ(BezierLength(&x, &y, -3), 0.0);
    // A quarter circle of radius 10: the record form gives the same length as the two coordinates.
    CBezierPos arc{0, 5.5228, 10, 10, 10, 10, 5.5228, 0};
    x.SetParams(0, 5.5228, 10, 10);
    y.SetParams(10, 10, 5.5228, 0);
    EXPECT_NEAR(BezierLength(&arc, 64), 5 * 3.14159265, 0.01);
    // Exact equality, so both forms must do the same arithmetic; the record lists the four x
    // values before the four y values.
    EXPECT_EQ(BezierLength(&arc, 7), BezierLength(&x, &y, 7));
}

TEST(Bezier, PointsToBezierFollowsTheNeighbours) {
    CVector2<double> p0(0, 0), p1(10, 0), p2(20, 10), p3(20, 30);
    CBezier bx, by;
    PointsToBezier(&p0, &p1, &p2, &p3, &bx, &by, 0.25);
    CBezier ex, ey;
    // The curve runs from p1 to p2 only. The handle at p1 follows p2 - p0 and the one at p2
    // follows p3 - p1, so x gets 15 and 17.5.
    ex.SetParams(10, 10 + 20 * 0.25, 20 - 10 * 0.25, 20);
    ey.SetParams(0, 0 + 10 * 0.25, 10 - 30 * 0.25, 10);
    EXPECT_EQ(bx, ex);
    EXPECT_EQ(by, ey);
}

}  // namespace
}  // namespace vuvo
