#include "tiles/geometry/bezier_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "tests/core/rect_printer.h"
#include "tests/tiles/vector2_printer.h"
#include "tiles/geometry/step_count.h"

namespace vuvo {
namespace {

using V = CVector2<double>;

CBezier B(double a, double b, double c, double d) {
    CBezier z;
    z.SetParams(a, b, c, d);
    return z;
}

TEST(BezierPath, CommandsBuildSegmentsFromTheCurrentPoint) {
    CBezierPath p;
    p.SetM(10, 20);
    EXPECT_EQ(p.Count(), 0);
    p.AddL(30, 40);
    p.AddC(1, 2, 3, 4, 5, 6);
    p.AddV(7, 8, 9, 10);
    p.AddY(11, 12, 13, 14);
    p.AddM(50, 60);
    p.AddSide(true);
    p.AddSide(false);
    struct {
        CBezier x, y;
        bool start;
    } expected[] = {
        {B(10, 10, 30, 30), B(20, 20, 40, 40), false},
        {B(30, 1, 3, 5), B(40, 2, 4, 6), false},
        {B(5, 5, 7, 9), B(6, 6, 8, 10), false},
        {B(9, 11, 13, 13), B(10, 12, 14, 14), false},
        {B(50, 50, 50, 50), B(60, 60, 60, 60), true},
        {CBezier(), CBezier(), true},
        {CBezier(), CBezier(), false},
    };
    ASSERT_EQ(p.Count(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(*p.X(i), expected[i].x) << i;
        EXPECT_EQ(*p.Y(i), expected[i].y) << i;
        EXPECT_EQ(p.IsSubPathStart(i), expected[i].start) << i;
    }
    // AddSide leaves the current point at the last command's end.
    EXPECT_EQ(p.CurrentX(), 50.0);
    EXPECT_EQ(p.CurrentY(), 60.0);
    EXPECT_TRUE(p.ManyParts());
}

TEST(BezierPath, AccessOutsideThePath) {
    CBezierPath p(1, 2);
    p.AddL(5, 2);
    EXPECT_EQ(p.X(-1), nullptr);
    EXPECT_EQ(p.Y(1), nullptr);
    EXPECT_EQ(p.Length(1, 5), 0.0);
    EXPECT_EQ(p.Length(-1, 5), 0.0);
    EXPECT_EQ(p.SubdivNum(3), 0);
    EXPECT_TRUE(p.PathRect(2).IsNull());
    double x = -7, y = -7;
    EXPECT_FALSE(p.GetPos(1, 0.5, &x, &y));
    EXPECT_FALSE(p.Vertical(-1, 0.5, 1, &x, &y));
    EXPECT_EQ(x, -7.0);
    EXPECT_EQ(y, -7.0);
    EXPECT_TRUE(p.GetPos(0, 1.0, &x, &y));
    EXPECT_EQ(V(x, y), V(5, 2));
    CPointList list = {{9, 9}};
    p.PushVertex(4, list);
    EXPECT_EQ(list.size(), 1u);
}

TEST(BezierPath, ClearCopyAndResize) {
    CBezierPath p(3, 4);
    NRECT view(0, 0, 100, 50);
    p.SetViewRect(&view);
    p.SetSubdivQuality(1);
    p.AddM(1, 1);
    p.AddL(2, 2);

    CBezierPath copy(p);
    EXPECT_EQ(copy.SubdivQuality(), 0);
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_TRUE(copy.ManyParts());
    EXPECT_EQ(copy.ViewRect(), view);
    EXPECT_EQ(copy.CurrentX(), 2.0);

    CBezierPath target;
    target.SetSubdivQuality(1);
    target.AddL(9, 9);
    target.Copy(copy);
    EXPECT_EQ(target.SubdivQuality(), 1);
    EXPECT_EQ(*target.X(1), *p.X(1));

    p.Clear();
    EXPECT_EQ(p.Count(), 0);
    EXPECT_FALSE(p.ManyParts());
    EXPECT_EQ(p.SubdivQuality(), 0);
    EXPECT_EQ(p.CurrentX(), 2.0);
    EXPECT_EQ(p.ViewRect(), view);

    // Resize touches the segments only: the stale flag still marks segment 0.
    copy.Resize(4);
    EXPECT_EQ(copy.Count(), 4);
    EXPECT_EQ(*copy.X(3), CBezier());
    EXPECT_TRUE(copy.IsSubPathStart(0));
    EXPECT_FALSE(copy.IsSubPathStart(3));
    copy.Resize(-2);
    EXPECT_EQ(copy.Count(), 0);
}

TEST(BezierPath, PathRectTruncatesTowardZero) {
    CBezierPath p;
    EXPECT_TRUE(p.PathRect().IsNull());
    p.SetM(-1.5, 2.7);
    p.AddC(3.9, 2.7, 3.9, 8.2, 0.5, 0.5);
    p.AddL(20.5, -3.5);
    EXPECT_EQ(p.PathRect(0), NRECT(-1, 0, 5, 9));
    EXPECT_EQ(p.PathRect(1), NRECT(0, -3, 21, 4));
    EXPECT_EQ(p.PathRect(), NRECT(-1, -3, 22, 12));
    // Absurd coordinates saturate instead of overflowing.
    p.AddL(1e300, -1e300);
    EXPECT_FALSE(p.PathRect(2).IsNull());
}

TEST(BezierPath, StraightSegmentExportsItsEnds) {
    CBezierPath p;
    p.SetM(10, 20);
    p.AddL(30, 40);
    CPointList list;
    p.PushVertex(0, list);
    EXPECT_EQ(list, CPointList({{10, 20}, {30, 40}}));
}

TEST(BezierPath, ExportWithSubPaths) {
    CBezierPath p;
    p.AddM(0, 0);
    p.AddL(10, 0);
    p.AddM(50, 50);
    p.AddL(60, 50);
    EXPECT_TRUE(p.ManyParts());
    CPointList one;
    p.ExportVertex(one);
    EXPECT_EQ(one, CPointList({{0, 0}, {0, 0}, {10, 0}, {50, 50}, {60, 50}}));
    std::vector<CPointList> lists = {{{1, 1}}};
    p.ExportVertex(lists);
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_TRUE(lists[0].empty());
    EXPECT_EQ(lists[1], CPointList({{0, 0}, {10, 0}}));
    EXPECT_EQ(lists[2], CPointList({{50, 50}, {60, 50}}));

    // A path begun with SetM is one sub-path without flags.
    CBezierPath q;
    q.SetM(1, 2);
    q.AddL(3, 4);
    q.AddL(5, 6);
    EXPECT_FALSE(q.ManyParts());
    q.ExportVertex(lists);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0], CPointList({{1, 2}, {3, 4}, {5, 6}}));
}

TEST(BezierPath, CurvedSegmentSubdivision) {
    // Curves along the x axis (a non-linear handle layout) whose 5-chord length is their x extent.
    struct {
        double length;
        int quality;
        int added;
    } cases[] = {{39.5, 0, 5}, {45, 0, 4}, {39.5, 1, 15}, {45, 1, 12}, {120, 0, 12}};
    for (const auto& c : cases) {
        CBezierPath p;
        p.SetSubdivQuality(c.quality);
        p.SetM(0, 0);
        p.AddC(1, 0, c.length - 1, 0, c.length, 0);
        CPointList list;
        p.ExportVertex(list);
        ASSERT_EQ(static_cast<int>(list.size()), 1 + c.added) << c.length << " quality " << c.quality;
        EXPECT_EQ(list.front(), V(0, 0));
        EXPECT_EQ(list.back(), V(c.length, 0));
        double t = 1.0 / c.added;
        EXPECT_EQ(list[1], V(p.X(0)->GetPos(t), 0.0));
    }
}

TEST(BezierPath, SubdivNumWithADefault) {
    struct {
        double length;
        int count;
    } cases[] = {{3, 1}, {10, 3}, {15, 3}, {20, 4}, {30, 6}, {31, 3}, {1e300, kMaxSegmentSteps}};
    for (const auto& c : cases) {
        CBezierPath p;
        p.AddL(c.length, 0);
        EXPECT_EQ(p.SubdivNum(0, 3), c.count) << c.length;
        p.SetSubdivQuality(1);
        EXPECT_EQ(p.SubdivNum(0, 3), 3 * c.count) << c.length;
    }
    CBezierPath nan;
    nan.AddL(std::numeric_limits<double>::quiet_NaN(), 0);
    EXPECT_EQ(nan.SubdivNum(0, 3), 1);
    EXPECT_EQ(nan.SubdivNum(0), 5);
}

TEST(BezierPath, CreateShapeClosesThroughThePoints) {
    CBezierPath p;
    p.AddL(1, 1);
    p.CreateShape({{0, 0}, {10, 0}}, 1.0);
    EXPECT_EQ(p.Count(), 1);
    CPointList pts = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    p.CreateShape(pts, 1.0);
    ASSERT_EQ(p.Count(), 4);
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(V(p.X(s)->p0, p.Y(s)->p0), pts[s]);
        EXPECT_EQ(V(p.X(s)->p3, p.Y(s)->p3), pts[(s + 1) % 4]);
    }
    // Segment 0, (0,0) -> (10,0): the handle at P runs along (10,0) - (0,10), the one at Q along
    // (10,10) - (0,0), each 0.7 x half the chord = 3.5 long.
    double h = 3.5 / std::sqrt(2.0);
    EXPECT_NEAR(p.X(0)->p1, h, 1e-12);
    EXPECT_NEAR(p.Y(0)->p1, -h, 1e-12);
    EXPECT_NEAR(p.X(0)->p2, 10 - h, 1e-12);
    EXPECT_NEAR(p.Y(0)->p2, -h, 1e-12);
    // The current point is not moved by fitting.
    EXPECT_EQ(p.CurrentX(), 1.0);

    // A repeated point gives a zero-length segment with both handles on it.
    p.CreateShape({{0, 0}, {5, 5}, {5, 5}}, 1.0);
    EXPECT_EQ(*p.X(1), B(5, 5, 5, 5));
}

TEST(BezierPath, CreateStrokeOpenCurve) {
    CBezierPath p;
    p.CreateStroke({{3, 3}}, 1.0);
    EXPECT_EQ(p.Count(), 0);
    p.CreateStroke({{0, 0}, {10, 5}}, 1.0);
    ASSERT_EQ(p.Count(), 1);
    EXPECT_TRUE(p.X(0)->IsLinear() && p.Y(0)->IsLinear());
    EXPECT_EQ(*p.X(0), B(0, 0, 10, 10));

    CPointList pts = {{0, 0}, {10, 0}, {20, 10}};
    p.CreateStroke(pts, 1.0);
    ASSERT_EQ(p.Count(), 2);
    EXPECT_FALSE(p.X(1)->IsLinear());
    EXPECT_EQ(V(p.X(1)->p3, p.Y(1)->p3), pts[2]);
    // At the middle point the handles of both segments lie on one line (0.6 x half the chord each).
    V in(p.X(0)->p2 - 10, p.Y(0)->p2);
    V out(p.X(1)->p1 - 10, p.Y(1)->p1);
    EXPECT_NEAR(in.x * out.y - in.y * out.x, 0.0, 1e-12);
    EXPECT_NEAR(Length(in), 3.0, 1e-12);
    EXPECT_NEAR(Length(out), 0.3 * std::sqrt(200.0), 1e-12);
}

TEST(BezierPath, CreateStroke2MarksCorners) {
    CBezierPath p;
    std::vector<bool> corners = {true};
    p.CreateStroke2({{1, 1}}, 1.0, corners);
    EXPECT_EQ(corners, std::vector<bool>({true}));

    // A right-angled zigzag: every inner handle collapses onto its anchor, but 90 degrees is no corner.
    CPointList zig = {{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}};
    p.CreateStroke2(zig, 1.0, corners);
    ASSERT_EQ(p.Count(), 4);
    EXPECT_EQ(corners, std::vector<bool>(5, false));
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(p.X(s)->p1, zig[s].x) << s;
        EXPECT_EQ(p.Y(s)->p1, zig[s].y) << s;
        EXPECT_EQ(p.X(s)->p2, zig[s + 1].x) << s;
        EXPECT_EQ(p.Y(s)->p2, zig[s + 1].y) << s;
    }

    // A hairpin turn is a corner; a gentle bend keeps its handles.
    p.CreateStroke2({{0, 0}, {20, 0}, {40, 0}, {20, 1}, {0, 1}}, 1.0, corners);
    EXPECT_EQ(corners, std::vector<bool>({false, false, true, false, false}));
    // The predicted neighbours continue the turn of the end segments, so three points making a hairpin
    // are corners at both ends too.
    p.CreateStroke2({{0, 0}, {20, 0}, {0, 2}}, 1.0, corners);
    EXPECT_EQ(corners, std::vector<bool>({true, true, true}));
    p.CreateStroke2({{0, 0}, {20, 0}, {40, 3}, {60, 8}}, 1.0, corners);
    EXPECT_EQ(corners, std::vector<bool>(4, false));
    EXPECT_NE(p.X(1)->p1, 20.0);
}

TEST(BezierPath, VerticalLiesRightOfTravel) {
    CBezierPath p;
    p.AddL(10, 0);
    p.AddL(10, 10);
    double x, y;
    ASSERT_TRUE(p.Vertical(0, 0.5, 5, &x, &y));
    EXPECT_NEAR(y, 5.0, 1e-12);
    EXPECT_DOUBLE_EQ(x, p.X(0)->GetPos(0.5));
    // t = 1 moves on to the next segment, which runs downwards: its right side is -x.
    ASSERT_TRUE(p.Vertical(0, 1.0, 5, &x, &y));
    EXPECT_POINT_NEAR(V(x, y), 5, 0, 1e-9);
    // On the last segment t = 1 stays, its direction taken just beyond the end.
    CBezierPath c;
    c.AddC(5, 5, 10, 5, 10, 10);
    ASSERT_TRUE(c.Vertical(0, 1.0, 5, &x, &y));
    EXPECT_POINT_NEAR(V(x, y), 5, 10, 1e-2);
    // A zero-length segment has no direction: the point itself.
    CBezierPath m;
    m.AddM(4, 4);
    ASSERT_TRUE(m.Vertical(0, 0.5, 5, &x, &y));
    EXPECT_EQ(V(x, y), V(4, 4));
}

TEST(BezierPath, TransformsMoveControlPointsOnly) {
    CBezierPath p;
    p.AddL(1, 0);
    p.Rotate(std::numbers::pi / 2);
    EXPECT_POINT_NEAR(V(p.X(0)->p3, p.Y(0)->p3), 0, 1, 1e-15);
    EXPECT_EQ(p.CurrentX(), 1.0);

    CBezierPath c;
    c.AddL(10, 0);
    c.MoveCenter();
    EXPECT_EQ(*c.X(0), B(-5, -5, 5, 5));
    EXPECT_EQ(*c.Y(0), B(0, 0, 0, 0));
    c.Move(1, 2);
    c.Mul(2, -3);
    EXPECT_EQ(*c.X(0), B(-8, -8, 12, 12));
    EXPECT_EQ(*c.Y(0), B(-6, -6, -6, -6));
    EXPECT_EQ(c.CurrentX(), 10.0);
    CBezierPath empty;
    empty.MoveCenter();
    EXPECT_EQ(empty.Count(), 0);
}

TEST(BezierPath, NearestPos) {
    CBezierPath p;
    int seg = 9;
    double t = 9;
    EXPECT_EQ(NearestPos(&p, 1, 1, &seg, &t), 0.0);
    EXPECT_EQ(seg, 0);
    EXPECT_EQ(t, 0.0);

    p.AddL(100, 0);
    p.AddL(100, 100);
    EXPECT_NEAR(NearestPos(&p, 37, 5, &seg, &t), 5.0, 0.3);
    EXPECT_EQ(seg, 0);
    EXPECT_NEAR(p.X(0)->GetPos(t), 37.0, 0.5);
    EXPECT_NEAR(NearestPos(&p, 104, 62, &seg, &t), 4.0, 0.3);
    EXPECT_EQ(seg, 1);
    EXPECT_NEAR(p.Y(1)->GetPos(t), 62.0, 0.5);
    // A zero-length segment has no fine search: its coarse sample stands.
    CBezierPath m;
    m.AddM(3, 4);
    EXPECT_DOUBLE_EQ(NearestPos(&m, 0, 0, &seg, &t), 5.0);
    EXPECT_EQ(seg, 0);
}

TEST(BezierPath, NearestPosX) {
    CBezierPath p;
    p.AddL(100, 50);
    p.AddL(200, 0);
    int seg = 9;
    double t = 9;
    EXPECT_EQ(NearestPosX(&p, -50, 0, &seg, &t), 50.0);  // left of the curve: segment 0 at t = 0
    EXPECT_EQ(seg, 0);
    EXPECT_EQ(t, 0.0);
    EXPECT_LT(NearestPosX(&p, 150, 1000, &seg, &t), 1.0);
    EXPECT_EQ(seg, 1);
    EXPECT_NEAR(p.X(1)->GetPos(t), 150.0, 1.0);
    CBezierPath empty;
    EXPECT_EQ(NearestPosX(&empty, 5, 5, &seg, &t), 0.0);
    EXPECT_EQ(seg, 0);
}

}  // namespace
}  // namespace vuvo
