/*
 * Checks three helpers on point lists: Rotate, which turns the points in place about a centre,
 * IsRect, which recognises axis-parallel rectangles, and ClockWise, which reports the turning
 * sense. The y axis points down, so the senses are those seen on screen.
 */
#include "tiles/geometry/point_list.h"

#include <gtest/gtest.h>

#include <numbers>

#include "tests/tiles/vector2_printer.h"

namespace vuvo {
namespace {

using V = CVector2<double>;

TEST(PointList, RotateAboutACentre) {
    CPointList pts = {{10, 0}, {5, 5}};
    // (10, 0) lies at (5, -5) from the centre. A quarter turn makes that (5, 5), hence (10, 10).
    // The tolerance is needed because the cosine of the rounded angle is not exactly 0.
    Rotate(pts, 5, 5, std::numbers::pi / 2);
    EXPECT_POINT_NEAR(pts[0], 10, 10, 1e-12);
    EXPECT_POINT_NEAR(pts[1], 5, 5, 1e-12);
    CPointList empty;
    Rotate(empty, 1, 1, 1);
    EXPECT_TRUE(empty.empty());
}

TEST(PointList, IsRectRecognisesBothTraversals) {
    struct {
        const char* name;
        CPointList pts;
        bool rect;
        double x, y, w, h;
    } cases[] = {
        {"along x first", {{0, 0}, {10, 0}, {10, 5}, {0, 5}}, true, 0, 0, 10, 5},
        {"along x, backwards", {{10, 5}, {0, 5}, {0, 0}, {10, 0}}, true, 0, 0, 10, 5},
        {"along y first", {{10, 20}, {10, 5}, {30, 5}, {30, 20}}, true, 10, 5, 20, 15},
        {"along y, the other way", {{30, 5}, {30, 20}, {10, 20}, {10, 5}}, true, 10, 5, 20, 15},
        {"a point four times", {{3, 4}, {3, 4}, {3, 4}, {3, 4}}, true, 3, 4, 0, 0},
        {"turned square", {{5, 0}, {10, 5}, {5, 10}, {0, 5}}, false, 0, 0, 0, 0},
        {"trapezoid", {{0, 0}, {10, 0}, {9, 5}, {0, 5}}, false, 0, 0, 0, 0},
        {"three points", {{0, 0}, {10, 0}, {10, 5}}, false, 0, 0, 0, 0},
        {"closed by a fifth point", {{0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}}, false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No expected rectangle holds -1, so a value still at -1 shows that a refused list leaves
        // the outputs alone.
        double x = -1, y = -1, w = -1, h = -1;
        EXPECT_EQ(IsRect(c.pts, &x, &y, &w, &h), c.rect);
        if (c.rect) {
            EXPECT_EQ(x, c.x);
            EXPECT_EQ(y, c.y);
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        } else {
            EXPECT_EQ(x, -1.0);
            EXPECT_EQ(w, -1.0);
        }
    }
}

// The result is the sign of the vote, not its size. The L shape has five corners turning clockwise
// and one against, so it still gives -1; the bow tie has two of each and gives 0.
TEST(PointList, ClockWiseVotesOnCorners) {
    struct {
        const char* name;
        CPointList pts;
        int sense;
    } cases[] = {
        {"clockwise on screen", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, -1},
        {"anticlockwise on screen", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 1},
        {"clockwise L shape (one reflex corner)", {{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}, -1},
        {"triangle", {{0, 0}, {5, 8}, {10, 0}}, 1},
        {"bow tie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, 0},
        {"collinear", {{0, 0}, {5, 5}, {10, 10}}, 0},
        {"repeated points do not vote", {{0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 10}}, -1},
        {"two points", {{0, 0}, {10, 3}}, 0},
        {"empty", {}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ClockWise(c.pts), c.sense) << c.name;
}

}  // namespace
}  // namespace vuvo
