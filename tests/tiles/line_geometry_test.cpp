/*
 * Checks the geometry helpers for lines and point lists against results worked out by hand.
 * Crossings and perpendicular feet treat a line as endless, while the range test and the
 * nearest-position search respect the ends of a segment. Many cases are degenerate: coinciding
 * points, parallel lines, empty lists and indices outside the list. Output variables often start
 * with values that no result would have, which shows whether a function wrote to them or left them
 * alone.
 */
#include "tiles/geometry/line_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/tiles/vector2_printer.h"

namespace vuvo {
namespace {

using V = CVector2<double>;

// a is the line the method is called on and b its argument; the order matters once one of them is
// a single point. expected is ignored when crosses is false.
struct CrossCase {
    const char* name;
    CLine a, b;
    bool crosses;
    V expected;
};

TEST(LineGeometry, CrossPointCoversEveryOrientationPair) {
    // Lines extend beyond their points: x = 3 meets y = 2x at (3, 6), although the slanted line is
    // given by (0, 0) and (1, 2). Parallel lines report no crossing even if they coincide. A point
    // as the other line acts as a vertical beside a horizontal line, giving (5, 3), but as the
    // horizontal y = 8 beside a vertical or slanted one, where y = 2x gives (4, 8).
    const CrossCase cases[] = {
        {"horizontal x vertical", {0, 5, 10, 5}, {3, 0, 3, 9}, true, {3, 5}},
        {"vertical x horizontal", {3, 0, 3, 9}, {0, 5, 10, 5}, true, {3, 5}},
        {"horizontal x slanted", {0, 2, 10, 2}, {0, 0, 4, 4}, true, {2, 2}},
        {"vertical x slanted", {3, 0, 3, 1}, {0, 0, 1, 2}, true, {3, 6}},
        {"slanted x horizontal", {0, 0, 4, 4}, {0, 2, 10, 2}, true, {2, 2}},
        {"slanted x vertical", {0, 0, 1, 2}, {3, 0, 3, 1}, true, {3, 6}},
        {"slanted x slanted", {0, 0, 10, 10}, {0, 10, 10, 0}, true, {5, 5}},
        {"crossing beyond both segments", {0, 0, 1, 0}, {5, 1, 5, 2}, true, {5, 0}},
        {"two horizontals", {0, 1, 5, 1}, {0, 4, 5, 4}, false, {}},
        {"two horizontals on one y", {0, 1, 5, 1}, {2, 1, 9, 1}, false, {}},
        {"two verticals", {1, 0, 1, 5}, {4, 0, 4, 5}, false, {}},
        {"two verticals on one x", {1, 0, 1, 5}, {1, 2, 1, 9}, false, {}},
        {"parallel slanted", {0, 0, 2, 1}, {0, 3, 2, 4}, false, {}},
        {"the same slanted line", {0, 0, 2, 1}, {4, 2, 8, 4}, false, {}},
        // A line whose points coincide is horizontal when it is this line...
        {"point x slanted", {2, 3, 2, 3}, {0, 0, 1, 1}, true, {3, 3}},
        {"point x horizontal", {2, 3, 2, 3}, {0, 7, 1, 7}, false, {}},
        {"point x vertical", {2, 3, 2, 3}, {5, 0, 5, 9}, true, {5, 3}},
        // ...and vertical before horizontal when it is the other line.
        {"horizontal x point", {0, 3, 9, 3}, {5, 8, 5, 8}, true, {5, 3}},
        {"vertical x point", {1, 0, 1, 9}, {5, 8, 5, 8}, true, {1, 8}},
        {"slanted x point", {0, 0, 1, 2}, {5, 8, 5, 8}, true, {4, 8}},
    };
    for (const CrossCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both variants must agree on every row of the table, so a change to one has to be matched
        // in the other.
        for (bool useNew : {false, true}) {
            V out(-99, -99);
            bool r = useNew ? c.a.GetCrossPointNew(&c.b, &out) : c.a.GetCrossPoint(&c.b, &out);
            EXPECT_EQ(r, c.crosses);
            if (c.crosses) {
                EXPECT_POINT_NEAR(out, c.expected.x, c.expected.y, 1e-12);
            } else {
                EXPECT_EQ(out, V(-99, -99)) << "out must stay untouched";
            }
        }
    }
}

TEST(LineGeometry, AxisCrossingNeedsNoDivision) {
    // Values whose quotients would not be exact: the result must still be bit-exact.
    CLine h(0.1, 1.0 / 3.0, 7.7, 1.0 / 3.0), v(0.3, 0.7, 0.3, 9.1);
    V out;
    ASSERT_TRUE(h.GetCrossPoint(&v, &out));
    // Compared without tolerance: the result has to be the vertical line's x and the horizontal
    // line's y, carried over unchanged.
    EXPECT_EQ(out, V(0.3, 1.0 / 3.0));
    ASSERT_TRUE(v.GetCrossPoint(&h, &out));
    EXPECT_EQ(out, V(0.3, 1.0 / 3.0));
}

// dist is the unsigned distance from p to the endless line, and foot is the point on that line
// closest to p.
struct FootCase {
    const char* name;
    CLine line;
    V p;
    double dist;
    V foot;
};

TEST(LineGeometry, PerpendicularFoot) {
    // With coinciding points the distance is measured to that point: (5, 6) is 3 and 4 away from
    // (2, 2), hence 5. For (10, 20) and the line y = x the foot is (15, 15), well past the
    // segment, at a distance of sqrt(25 + 25).
    const FootCase cases[] = {
        {"coinciding points", {2, 2, 2, 2}, {5, 6}, 5.0, {2, 2}},
        {"vertical", {4, 0, 4, 1}, {1, 50}, 3.0, {4, 50}},
        {"vertical, point on the right", {4, 0, 4, 1}, {9, -2}, 5.0, {4, -2}},
        {"horizontal", {0, 3, 1, 3}, {-20, 7}, 4.0, {-20, 3}},
        {"slanted", {0, 0, 10, 10}, {0, 10}, std::sqrt(50.0), {5, 5}},
        {"slanted, foot beyond the segment", {0, 0, 1, 1}, {10, 20}, std::sqrt(50.0), {15, 15}},
        {"point on the line", {0, 0, 2, 1}, {4, 2}, 0.0, {4, 2}},
    };
    for (const FootCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting at -1 makes the expected distance of 0 meaningful, since it has to be written
        // by the call.
        double dist = -1, fx = -1, fy = -1;
        c.line.ToVirticalPoint(&c.p, &dist, &fx, &fy);
        EXPECT_NEAR(dist, c.dist, 1e-12);
        EXPECT_NEAR(fx, c.foot.x, 1e-12);
        EXPECT_NEAR(fy, c.foot.y, 1e-12);
    }
}

// What counts is where the point falls when projected onto the line, not how far away it lies:
// (10, -3) projects onto the end at x = 10 and is in range, (10.5, 0) lies on the line but past
// the end and is not.
TEST(LineGeometry, InRangeIncludesThePerpendicularsThroughTheEnds) {
    CLine seg(0, 0, 10, 0);
    struct {
        V p;
        bool in;
    } cases[] = {
        {{5, 3}, true},       {{0, 5}, true},     {{10, -3}, true}, {{0, 0}, true},   {{10, 0}, true},
        {{-0.001, 1}, false}, {{10.5, 0}, false}, {{-3, 0}, false}, {{11, 4}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(seg.InRange(&c.p), c.in) << c.p.x << ", " << c.p.y;

    // A segment without length has no direction to project on, and far-away points are in range as
    // well.
    CLine point(3, 3, 3, 3);
    for (V p : {V(3, 3), V(-100, 7), V(50, 50)}) EXPECT_TRUE(point.InRange(&p));
}

TEST(LineGeometry, CrossXAndCrossY) {
    V out;
    // The line through (0, 1) and (2, 5) has slope 2, so x = 3 gives y = 1 + 2 * 3 = 7, beyond
    // both points. CrossY solves the same line the other way round.
    CrossX(V(0, 1), V(2, 5), 3, out);
    EXPECT_EQ(out, V(3, 7));
    CrossY(V(0, 1), V(2, 5), 7, out);
    EXPECT_EQ(out, V(3, 7));
}

// With fewer than three points nothing is extrapolated: an index before the list gives the first
// point, one past it the last, and an empty list gives (0, 0).
TEST(LineGeometry, PredictPointOnShortListsGivesTheEnds) {
    EXPECT_EQ(PredictPoint({}, 0), V(0, 0));
    EXPECT_EQ(PredictPoint({}, -1), V(0, 0));
    CPointList one = {{4, 5}};
    CPointList two = {{1, 2}, {7, 9}};
    for (int i : {-1, -7, 1, 5}) EXPECT_EQ(PredictPoint(one, i), V(4, 5)) << i;
    for (int i : {-1, -7}) EXPECT_EQ(PredictPoint(two, i), V(1, 2)) << i;
    for (int i : {2, 9}) EXPECT_EQ(PredictPoint(two, i), V(7, 9)) << i;
    EXPECT_EQ(PredictPoint(two, 1), V(7, 9));
}

TEST(LineGeometry, PredictPointContinuesALine) {
    // The prediction lies a quarter of the last segment further on: 4 / 4 = 1, so 8 becomes 9. How
    // far the index is outside the list makes no difference, and an index inside it returns the
    // stored point.
    CPointList pts = {{0, 0}, {4, 0}, {8, 0}};
    EXPECT_POINT_NEAR(PredictPoint(pts, -1), -1, 0, 1e-12);
    EXPECT_POINT_NEAR(PredictPoint(pts, -30), -1, 0, 1e-12);
    EXPECT_POINT_NEAR(PredictPoint(pts, 3), 9, 0, 1e-12);
    EXPECT_POINT_NEAR(PredictPoint(pts, 100), 9, 0, 1e-12);
    EXPECT_EQ(PredictPoint(pts, 1), V(4, 0));
}

TEST(LineGeometry, PredictPointContinuesATurn) {
    // Segments of length 8 turning by 10 degrees each; the predicted neighbour turns another 10 degrees
    // and lies a quarter segment away.
    const double step = 10.0 * std::numbers::pi / 180.0;
    CPointList pts = {{0, 0}};
    // Three segments pointing at 0, 10 and 20 degrees make four points, so index 4 is the first
    // one past the end and should continue at 30 degrees.
    for (int k = 0; k < 3; ++k) {
        V last = pts.back();
        pts.push_back({last.x + 8 * std::cos(k * step), last.y + 8 * std::sin(k * step)});
    }
    V end = PredictPoint(pts, 4) - pts.back();
    EXPECT_NEAR(Length(end), 2.0, 1e-12);
    EXPECT_NEAR(std::atan2(end.y, end.x), 3 * step, 1e-12);
    // At the start the path is read backwards, where it turns by -10 degrees per segment.
    V start = PredictPoint(pts, -1) - pts.front();
    EXPECT_NEAR(Length(start), 2.0, 1e-12);
    // Read backwards, the last two segments point at 190 and 180 degrees, so the next one points
    // at 170, which is pi - step.
    EXPECT_NEAR(std::atan2(start.y, start.x), std::numbers::pi - step, 1e-12);
    // Coinciding end points predict the end point itself.
    CPointList still = {{3, 3}, {3, 3}, {9, 1}};
    EXPECT_EQ(PredictPoint(still, -1), V(3, 3));
}

TEST(LineGeometry, ClampPoint) {
    CPointList pts = {{1, 1}, {2, 2}, {3, 3}};
    EXPECT_EQ(ClampPoint(pts, -5), V(1, 1));
    EXPECT_EQ(ClampPoint(pts, 1), V(2, 2));
    // Index 3 equals the size of the list, the first value that has to be pulled back to the last
    // point.
    EXPECT_EQ(ClampPoint(pts, 3), V(3, 3));
    EXPECT_EQ(ClampPoint(pts, 8), V(3, 3));
    EXPECT_EQ(ClampPoint({}, 2), V(0, 0));
}

TEST(LineGeometry, NearestVertexPrefersTheLaterOfEquals) {
    int index = -1;
    // An empty list yields distance 0 and index 0, the same as a hit on the first vertex, so
    // callers have to check for emptiness themselves.
    EXPECT_EQ(NearestVertex({}, 1, 1, &index), 0.0);
    EXPECT_EQ(index, 0);
    CPointList pts = {{0, 0}, {10, 0}, {3, 4}, {20, 0}};
    EXPECT_DOUBLE_EQ(NearestVertex(pts, 0, 0, &index), 0.0);
    EXPECT_EQ(index, 0);
    EXPECT_DOUBLE_EQ(NearestVertex(pts, 18, 1, &index), std::sqrt(5.0));
    EXPECT_EQ(index, 3);
    // (5, 0) is 5 away from (0, 0), (10, 0) and (3, 4): the last of them wins.
    EXPECT_DOUBLE_EQ(NearestVertex(pts, 5, 0, &index), 4.4721359549995796);
    EXPECT_EQ(index, 2);
    // (10, 0) and (20, 0) are both exactly 5 away, and index 3 shows that the later one replaces
    // the earlier.
    EXPECT_DOUBLE_EQ(NearestVertex(pts, 15, 0, &index), 5.0);
    EXPECT_EQ(index, 3);
}

TEST(LineGeometry, NearestPosOnPolylines) {
    // Three sides of a square with the left one open. Passing true adds the side from the last
    // point back to the first, numbered 3 after its starting point.
    CPointList l = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    int seg = 7;
    double fx = -9, fy = -9;
    EXPECT_DOUBLE_EQ(NearestPos(l, false, 4, 3, &seg, &fx, &fy), 3.0);
    EXPECT_EQ(seg, 0);
    EXPECT_EQ(fx, 4.0);
    EXPECT_EQ(fy, 0.0);
    // Left of the open polyline the closing segment is not searched; closed, it wins.
    EXPECT_DOUBLE_EQ(NearestPos(l, false, -1, 5, &seg, &fx, &fy), 11.0);
    EXPECT_EQ(seg, 1);
    EXPECT_DOUBLE_EQ(NearestPos(l, true, -1, 5, &seg, &fx, &fy), 1.0);
    EXPECT_EQ(seg, 3);
    EXPECT_EQ(fx, 0.0);
    EXPECT_EQ(fy, 5.0);
    // Equally near segments: the first one wins.
    EXPECT_DOUBLE_EQ(NearestPos(l, false, 5, 5, &seg, &fx, &fy), 5.0);
    EXPECT_EQ(seg, 0);
}

TEST(LineGeometry, NearestPosWithNoSegmentInRange) {
    // A polyline whose segments all end before the point: nothing is accepted.
    CPointList l = {{0, 0}, {1, 0}, {2, 0}};
    int seg = 7;
    double fx = -9, fy = -9;
    // A return value of 0 does not mean the point lies on the polyline: seg is -1 when no segment
    // was accepted, and fx and fy then keep their old values. Callers should test seg first.
    EXPECT_EQ(NearestPos(l, false, 10, 10, &seg, &fx, &fy), 0.0);
    EXPECT_EQ(seg, -1);
    EXPECT_EQ(fx, -9.0);
    EXPECT_EQ(fy, -9.0);
    EXPECT_EQ(NearestPos({}, true, 1, 1, &seg, &fx, &fy), 0.0);
    EXPECT_EQ(seg, -1);
}

}  // namespace
}  // namespace vuvo
