#include "tiles/geometry/catmull_rom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "tests/tiles/vector2_printer.h"
#include "tiles/geometry/step_count.h"

namespace vuvo {
namespace {

using V = CVector2<double>;

TEST(CatmullRom, InterpOfConstantAndEquallySpacedValues) {
    for (double t : {-1.0, 0.0, 0.3, 1.0, 2.5}) {
        EXPECT_DOUBLE_EQ(CCatmullRom::Interp(7, 7, 7, 7, t), 7.0) << t;
        // Equally spaced values make the spline linear, also outside 0 .. 1 (t is not clamped).
        EXPECT_DOUBLE_EQ(CCatmullRom::Interp(0, 1, 2, 3, t), 1.0 + t) << t;
        V p = CCatmullRom::Interp(V(0, 5), V(1, 5), V(2, 5), V(3, 5), t);
        EXPECT_DOUBLE_EQ(p.x, 1.0 + t);
        EXPECT_DOUBLE_EQ(p.y, 5.0);
    }
    // The segment runs from p1 to p2 whatever the neighbours.
    EXPECT_EQ(CCatmullRom::Interp(-4, 3, 11, 50, 0.0), 3.0);
    EXPECT_DOUBLE_EQ(CCatmullRom::Interp(-4, 3, 11, 50, 1.0), 11.0);
}

TEST(CatmullRom, SubdivNumBoundaries) {
    struct {
        double length;
        int count;
    } cases[] = {{0, 1},
                 {1.5, 1},
                 {2, 5},
                 {15, 5},
                 {15.5, 7},
                 {30, 15},
                 {30.5, 6},
                 {100, 20},
                 {1e300, kMaxSegmentSteps},
                 {std::numeric_limits<double>::quiet_NaN(), 1}};
    for (const auto& c : cases) EXPECT_EQ(CCatmullRom::SubdivNum(c.length), c.count) << c.length;
}

TEST(CatmullRom, GetPosAtTheStartOfASegmentIsItsPoint) {
    CPointList pts = {{0, 0}, {10, 3}, {14, 20}, {-5, 7}};
    for (int i = 0; i < 4; ++i) {
        double x = -1, y = -1;
        EXPECT_TRUE(CCatmullRom::GetPosClamp(pts, i, 0.0, &x, &y));
        EXPECT_EQ(V(x, y), pts[i]) << i;
        EXPECT_TRUE(CCatmullRom::GetPosPredict(pts, i, 0.0, &x, &y));
        EXPECT_EQ(V(x, y), pts[i]) << i;
    }
    double x, y;
    CCatmullRom::GetPosClamp(pts, 2, 1.0, &x, &y);
    EXPECT_POINT_NEAR(V(x, y), -5, 7, 1e-12);
    // Clamped and predicted end neighbours differ on the first segment.
    double px, py;
    CCatmullRom::GetPosClamp(pts, 0, 0.5, &x, &y);
    CCatmullRom::GetPosPredict(pts, 0, 0.5, &px, &py);
    EXPECT_NE(V(x, y), V(px, py));
}

TEST(CatmullRom, CreateStrokeOfTooFewPointsIsEmpty) {
    CPointList out = {{1, 1}, {2, 2}};
    CCatmullRom::CreateStroke({}, out);
    EXPECT_TRUE(out.empty());
    out = {{1, 1}};
    CCatmullRom::CreateStroke({{5, 5}}, out);
    EXPECT_TRUE(out.empty());
}

TEST(CatmullRom, CreateStrokeOfTwoPoints) {
    CPointList out;
    CCatmullRom::CreateStroke({{0, 0}, {10, 0}}, out);
    // The predicted neighbours are the end points themselves; the 5-chord length 10 gives 5 samples.
    ASSERT_EQ(out.size(), 6u);
    for (int k = 0; k < 5; ++k) {
        double t = k * 0.2;
        EXPECT_POINT_NEAR(out[k], CCatmullRom::Interp(0, 0, 10, 10, t), 0.0, 1e-12);
    }
    EXPECT_EQ(out[5], V(10, 0));
}

TEST(CatmullRom, CreateStrokePassesThroughEveryPoint) {
    CPointList in = {{0, 0}, {40, 10}, {45, 80}, {100, 100}, {101, 101}};
    CPointList out;
    CCatmullRom::CreateStroke(in, out);
    for (const V& p : in) EXPECT_NE(std::find(out.begin(), out.end(), p), out.end()) << p.x << ", " << p.y;
    EXPECT_EQ(out.front(), in.front());
    EXPECT_EQ(out.back(), in.back());
}

TEST(CatmullRom, CreateStrokeOfCoincidingPoints) {
    CPointList out;
    CCatmullRom::CreateStroke({{3, 3}, {3, 3}, {3, 3}}, out);
    EXPECT_EQ(out, CPointList({{3, 3}}));

    // A zero-length segment between distinct neighbours still has tangents: it spikes out along the
    // incoming direction and back, so points lie between its two (equal) ends.
    CCatmullRom::CreateStroke({{0, 0}, {100, 0}, {100, 0}, {200, 0}}, out);
    auto first = std::find(out.begin(), out.end(), V(100, 0));
    ASSERT_NE(first, out.end());
    auto second = std::find(first + 1, out.end(), V(100, 0));
    ASSERT_NE(second, out.end());
    EXPECT_EQ(second - first, 9);  // a 5-chord length of 19.2 gives 9 samples
    EXPECT_GT((first + 1)->x, 100.0);
}

TEST(CatmullRom, CreateStrokeOfAbsurdCoordinatesStaysBounded) {
    CPointList out;
    CCatmullRom::CreateStroke({{0, 0}, {1e300, 0}}, out);
    EXPECT_EQ(out.size(), static_cast<size_t>(kMaxSegmentSteps) + 1);
    double nan = std::numeric_limits<double>::quiet_NaN();
    CCatmullRom::CreateStroke({{0, 0}, {nan, 5}, {3, 3}}, out);
    EXPECT_EQ(out.back(), V(3, 3));
}

}  // namespace
}  // namespace vuvo
