#include "tiles/geometry/shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "tests/tiles/vector2_printer.h"
#include "tiles/geometry/line_geometry.h"
#include "tiles/geometry/point_list.h"

namespace vuvo {
namespace {

using V = CVector2<double>;
constexpr double kShapePi = std::numbers::pi;

void ExpectPointsNear(const CPointList& got, const CPointList& expected, double tol) {
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_POINT_NEAR(got[i], expected[i].x, expected[i].y, tol);
    }
}

TEST(Shape, RectanglesFromTheTopLeftClockwise) {
    CShape s;
    EXPECT_TRUE(s.rect.IsNull());
    s.Rect(10, 20, 8, 4, 0);
    EXPECT_EQ(s.points, CPointList({{6, 18}, {14, 18}, {14, 22}, {6, 22}}));
    EXPECT_EQ(ClockWise(s.points), -1);
    s.Rect8(10, 20, 8, 4, 0);
    EXPECT_EQ(s.points, CPointList({{6, 18}, {10, 18}, {14, 18}, {14, 20}, {14, 22}, {10, 22}, {6, 22}, {6, 20}}));
    // A quarter turn clockwise on screen puts the top-left corner at the top-right.
    s.Rect(10, 20, 8, 4, kShapePi / 2);
    ExpectPointsNear(s.points, {{12, 16}, {12, 24}, {8, 24}, {8, 16}}, 1e-12);
}

TEST(Shape, RoundRectVertexCounts) {
    struct {
        double w, h, ratio;
        size_t count;
    } cases[] = {
        {100, 60, 0.0, 68},       // n stays 16 for r = 0
        {400, 200, 1.0, 80},      // r = 100, n = trunc(100 pi / 16) = 19
        {4000, 4000, 1.0, 1028},  // n capped at 256
        {1e300, 1e300, 1.0, 1028}, {std::numeric_limits<double>::quiet_NaN(), 5, 1.0, 68},
    };
    for (const auto& c : cases) {
        CShape s;
        s.RoundRect(0, 0, c.w, c.h, 0, c.ratio);
        EXPECT_EQ(s.points.size(), c.count) << c.w << " x " << c.h << " ratio " << c.ratio;
    }
}

TEST(Shape, RoundRectGeometry) {
    CPointList list = {{1, 1}};
    CShape::SetRoundRect(list, 200, 100, 400, 200, 1.0);
    ASSERT_EQ(list.size(), 80u);
    EXPECT_EQ(list[0], V(100, 0));
    EXPECT_EQ(list[1], V(300, 0));
    // Every arc point lies on its corner circle of radius 100.
    for (size_t i = 2; i < 20; ++i) EXPECT_NEAR(Length(list[i] - V(300, 100)), 100.0, 1e-9) << i;
    EXPECT_EQ(list[20], V(400, 100));
    EXPECT_EQ(ClockWise(list), -1);

    // Ratio 0: each arc collapses onto its corner.
    CShape::SetRoundRect(list, 0, 0, 10, 6, 0.0);
    EXPECT_EQ(list[0], V(-5, -3));
    for (size_t i = 1; i < 17; ++i) EXPECT_EQ(list[i], V(5, -3)) << i;

    // RoundRect is SetRoundRect turned about the centre.
    CShape s;
    s.RoundRect(10, 20, 40, 30, 0.3, 0.5);
    CShape::SetRoundRect(list, 10, 20, 40, 30, 0.5);
    Rotate(list, 10, 20, 0.3);
    EXPECT_EQ(s.points, list);
}

TEST(Shape, EllipseVertexCounts) {
    struct {
        double w, h;
        size_t count;
    } cases[] = {{40, 40, 32},
                 {1000, 10, 392},
                 {10, 1000, 392},
                 {10000, 5, 512},
                 {1e300, 1, 512},
                 {-50, -50, 32},
                 {std::numeric_limits<double>::quiet_NaN(), 1, 32}};
    for (const auto& c : cases) {
        CShape s;
        s.Ellipse(0, 0, c.w, c.h, 0.2);
        EXPECT_EQ(s.points.size(), c.count) << c.w << " x " << c.h;
    }
    CShape s;
    s.Ellipse(0, 0, 100.0);
    EXPECT_EQ(s.points.size(), 78u);  // trunc(2 pi 100 / 8)
}

TEST(Shape, EllipseStartsAtTheTurnedXSemiAxis) {
    CShape s;
    s.Ellipse(50, 40, 200, 100, kShapePi / 2);
    EXPECT_POINT_NEAR(s.points[0], 50, 140, 1e-12);
    // Every point satisfies the ellipse equation in the turned frame.
    for (const V& p : s.points) {
        double u = p.y - 40, v = -(p.x - 50);
        EXPECT_NEAR(u * u / (100.0 * 100.0) + v * v / (50.0 * 50.0), 1.0, 1e-12);
    }
    s.Ellipse(5, 5, 10.0);
    ASSERT_EQ(s.points.size(), 32u);
    EXPECT_EQ(s.points[0], V(15, 5));
    EXPECT_POINT_NEAR(s.points[8], 5, 15, 1e-12);
}

TEST(Shape, NAngleAppends) {
    CShape s;
    s.NAngle(0, 0, 2, 10, 0);
    EXPECT_TRUE(s.points.empty());
    s.NAngle(10, 10, 6, 5, 0);
    ASSERT_EQ(s.points.size(), 6u);
    EXPECT_POINT_NEAR(s.points[0], 10, 5, 1e-12);  // straight up
    s.NAngle(10, 10, 6, 5, kShapePi / 2);
    ASSERT_EQ(s.points.size(), 12u);
    EXPECT_POINT_NEAR(s.points[6], 15, 10, 1e-12);
    for (const V& p : s.points) EXPECT_NEAR(Length(p - V(10, 10)), 5.0, 1e-12);
}

TEST(Shape, SegmentOutlines) {
    // Travelling in +x the normal is +y, the right-hand side on screen.
    CShape s;
    s.NLine(0, 0, 2, 10, 0, 3);
    ExpectPointsNear(s.points, {{0, 2}, {0, -2}, {10, -3}, {10, 3}}, 1e-12);
    s.NLineCap(0, 0, 2, 10, 0, 3);
    ExpectPointsNear(s.points, {{-2, 2}, {-2, -2}, {13, -3}, {13, 3}}, 1e-12);
    s.NLineTri(0, 0, 10, 0, 2);
    ExpectPointsNear(s.points, {{0, 2}, {0, -2}, {10, 0}}, 1e-12);
    s.NLineDia(0, 0, 10, 0, 2, 0.25);
    ExpectPointsNear(s.points, {{0, 0}, {2.5, 2}, {10, 0}, {2.5, -2}}, 1e-12);
    // Travelling down the screen the right-hand side is -x.
    s.NLine(0, 0, 1, 0, 10, 1);
    ExpectPointsNear(s.points, {{-1, 0}, {1, 0}, {1, 10}, {-1, 10}}, 1e-12);
    // A segment of zero length has no direction: every point falls on it.
    s.NLineCap(4, 4, 2, 4, 4, 2);
    EXPECT_EQ(s.points, CPointList(4, V(4, 4)));
}

TEST(Shape, ThickPolyline) {
    CShape s;
    s.NLine(CPointList{{0, 0}, {10, 0}, {20, 0}}, 4);
    // The middle points come from the no-crossing rule: both shifted segments are horizontal.
    ExpectPointsNear(s.points, {{0, 2}, {10, 2}, {20, 2}, {20, -2}, {10, -2}, {0, -2}}, 1e-15);

    s.NLine(CPointList{{0, 0}, {10, 0}, {10, 10}}, 2);
    ExpectPointsNear(s.points, {{0, 1}, {9, 1}, {9, 10}, {11, 10}, {11, -1}, {0, -1}}, 1e-12);

    // A slanted turn: the corner is where the shifted segments cross, width / 2 from both.
    CPointList zig = {{0, 0}, {10, 5}, {20, -3}};
    s.NLine(zig, 6);
    ASSERT_EQ(s.points.size(), 6u);
    for (size_t k : {1u, 4u}) {
        double dist, fx, fy;
        CLine(&zig[0], &zig[1]).ToVirticalPoint(&s.points[k], &dist, &fx, &fy);
        EXPECT_NEAR(dist, 3.0, 1e-9);
        CLine(&zig[1], &zig[2]).ToVirticalPoint(&s.points[k], &dist, &fx, &fy);
        EXPECT_NEAR(dist, 3.0, 1e-9);
    }

    // Fewer than 2 points leave the previous outline.
    CPointList before = s.points;
    s.NLine(CPointList{{1, 1}}, 4);
    EXPECT_EQ(s.points, before);
    // The shape's own list can be thickened in place.
    s.points = {{0, 0}, {10, 0}};
    s.NLine(s.points, 2);
    ExpectPointsNear(s.points, {{0, 1}, {10, 1}, {10, -1}, {0, -1}}, 1e-12);
}

TEST(Shape, GearAndCloseVertex) {
    CShape s;
    s.Gear(0, 0, 10, 0.5, 4);
    ASSERT_EQ(s.points.size(), 8u);
    EXPECT_POINT_NEAR(s.points[0], 0, -10, 1e-12);
    EXPECT_POINT_NEAR(s.points[1], 5 * std::cos(-kShapePi / 4), 5 * std::sin(-kShapePi / 4), 1e-12);
    EXPECT_POINT_NEAR(s.points[2], 10, 0, 1e-12);
    s.CloseVertex();
    ASSERT_EQ(s.points.size(), 9u);
    EXPECT_EQ(s.points.back(), s.points.front());
    s.Gear(0, 0, 10, 0.5, 0);
    EXPECT_TRUE(s.points.empty());
    s.CloseVertex();
    EXPECT_TRUE(s.points.empty());
}

TEST(Shape, FrameInsideARectangleInEitherDirection) {
    const CPointList clockwise = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const CPointList anticlockwise = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    CShape2 f;
    f.Frame(clockwise, 2, true);
    ASSERT_EQ(f.lists.size(), 2u);
    ExpectPointsNear(f.lists[0], {{2, 2}, {8, 2}, {8, 8}, {2, 8}}, 1e-12);
    ExpectPointsNear(f.lists[1], clockwise, 1e-12);
    f.Frame(anticlockwise, 2, true);
    ExpectPointsNear(f.lists[0], {{2, 2}, {2, 8}, {8, 8}, {8, 2}}, 1e-12);
    ExpectPointsNear(f.lists[1], anticlockwise, 1e-12);

    // Centred: half inside, half outside, with a clockwise traversal.
    f.Frame(clockwise, 2, false);
    ExpectPointsNear(f.lists[0], {{1, 1}, {9, 1}, {9, 9}, {1, 9}}, 1e-12);
    ExpectPointsNear(f.lists[1], {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}}, 1e-12);

    f.Frame({}, 2, true);
    ASSERT_EQ(f.lists.size(), 2u);
    EXPECT_TRUE(f.lists[0].empty());
    EXPECT_TRUE(f.lists[1].empty());
}

TEST(Shape, FrameOfASlantedPolygon) {
    // An anticlockwise triangle: each inner vertex lies width away from both of its edges.
    const CPointList tri = {{0, 0}, {20, 40}, {40, 5}};
    ASSERT_EQ(ClockWise(tri), 1);
    CShape2 f;
    f.Frame(tri, 3, true);
    ASSERT_EQ(f.lists[0].size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const V& prev = tri[(i + 2) % 3];
        const V& next = tri[(i + 1) % 3];
        double dist, fx, fy;
        CLine(&prev, &tri[i]).ToVirticalPoint(&f.lists[0][i], &dist, &fx, &fy);
        EXPECT_NEAR(dist, 3.0, 1e-9) << i;
        CLine(&tri[i], &next).ToVirticalPoint(&f.lists[0][i], &dist, &fx, &fy);
        EXPECT_NEAR(dist, 3.0, 1e-9) << i;
    }
    ExpectPointsNear(f.lists[1], tri, 1e-9);
    // The frame of a frame's own list replaces the lists safely.
    f.Frame(f.lists[1], 1, true);
    EXPECT_EQ(f.lists[0].size(), 3u);
    // A polygon with a straight corner uses the shift of its incoming edge there.
    f.Frame({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}, 1, true);
    EXPECT_POINT_NEAR(f.lists[0][1], 5, 1, 1e-12);
}

}  // namespace
}  // namespace vuvo
