/*
 * Checks the arithmetic that ties image points to window points: zoom steps, the split of a zoom
 * into a mip level and a remainder, rotation, mirroring and the view offset. The fixture uses a
 * 1000 by 700 document in an 800 by 600 view, so with a zero offset image point (500, 350) falls
 * on window point (400, 300). Values read from tables or simple formulas are compared exactly,
 * while those that pass through a rotation get a small tolerance. Some tests write the zoom field
 * directly to reach values that SetZoom would clamp.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "view/overlay/view_aux.h"
#include "view/view.h"

namespace vuvo {
namespace {

constexpr double kGeometryPi = std::numbers::pi;

class ViewGeometryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(doc.Initialize(1000, 700, kLayer32));
        view.Initialize(&doc);
        view.ResizeView(800, 600);
    }
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc{&align, &system};
    CDidudView view;
    // Shorthand for the view's own info object; changes made through it act on the view at once.
    CDidudViewInfo& info() { return *view.info; }
};

TEST_F(ViewGeometryTest, ZoomStepsWalkTheWholeTableBothWaysAndStopAtItsEnds) {
    const std::vector<double>& t = system.zoomTable;
    ASSERT_EQ(t.size(), 25u);
    // Starts at the smallest entry, 1/64, so that 24 steps in must visit each of the others in
    // turn.
    info().SetZoom(t.front());
    for (size_t i = 1; i < t.size(); ++i) {
        info().ZoomIn();
        EXPECT_EQ(info().zoom, t[i]) << "step in to entry " << i;
    }
    // A step beyond the last entry leaves the zoom at 64; the same is checked for 1/64 at the
    // other end.
    info().ZoomIn();
    EXPECT_EQ(info().zoom, 64.0);
    // The decrement sits in the condition, so the body sees 23 down to 0. Entry 24 is where the
    // walk begins, and the unsigned index is never tested below zero.
    for (size_t i = t.size() - 1; i-- > 0;) {
        info().ZoomOut();
        EXPECT_EQ(info().zoom, t[i]) << "step out to entry " << i;
    }
    info().ZoomOut();
    EXPECT_EQ(info().zoom, 1.0 / 64);
}

TEST_F(ViewGeometryTest, ZoomStepsFromBetweenEntriesAndClamps) {
    struct Case {
        double from;
        bool in;
        double to;
    } cases[] = {{1.2, true, 1.5}, {1.2, false, 1.0}, {0.665, true, 1.0}, {1.0, false, 0.665},
                 {0.3, true, 0.3325}, {0.3, false, 0.25}, {100.0, true, 64.0}};
    for (const Case& c : cases) {
        // Set directly, because SetZoom would clamp 100 to 64 before the step is taken. From
        // between two entries a step goes to the next one in its direction: 1.2 goes in to 1.5 and
        // out to 1.0.
        info().zoom = c.from;
        if (c.in)
            info().ZoomIn();
        else
            info().ZoomOut();
        EXPECT_EQ(info().zoom, c.to) << c.from << (c.in ? " in" : " out");
    }
    info().SetZoom(1000);
    EXPECT_EQ(info().zoom, 64.0);
    info().SetZoom(0.001);
    EXPECT_EQ(info().zoom, 1.0 / 64);
    info().SetZoom(2.7);
    EXPECT_EQ(info().zoom, 2.7) << "a zoom inside the range is not snapped";
}

TEST_F(ViewGeometryTest, NearestAndConstantReadTheTable) {
    int index = -1;
    // Starts as true so that the inexact lookup has to write false.
    bool exact = true;
    EXPECT_EQ(info().ZoomNearest(2.5, &index, &exact), 2.0);
    EXPECT_EQ(index, 14);
    EXPECT_FALSE(exact);
    EXPECT_EQ(info().ZoomNearest(0.665, &index, &exact), 0.665);
    EXPECT_EQ(index, 11);
    EXPECT_TRUE(exact);
    // An index outside the table is held to its ends: -3 reads the first entry and 99 the last.
    EXPECT_EQ(info().ZoomConstant(-3), 1.0 / 64);
    EXPECT_EQ(info().ZoomConstant(12), 1.0);
    EXPECT_EQ(info().ZoomConstant(99), 64.0);
}

TEST_F(ViewGeometryTest, MipLevelAndRestPerZoom) {
    struct Case {
        double zoom, scale, rest;
        int level;
    } cases[] = {{4.0, 1, 4.0, 0},          {0.6, 1, 0.6, 0},          {0.5, 0.5, 1.0, 1},
                 {0.3325, 0.5, 0.665, 1},   {0.25, 0.25, 1.0, 2},      {0.16625, 0.25, 0.665, 2},
                 {1.0 / 64, 1.0 / 64, 1, 6}, {1.0 / 128, 1.0, 1.0, -1}, {0.001, 1.0, 1.0, -1}};
    // Where a level exists, scale times rest gives the zoom back: 0.3325 = 0.5 * 0.665 at level 1.
    // A zoom of 0.6 stays at level 0, since level 1 would have to be enlarged. Below 1/64 there is
    // no level, which is reported as -1 with scale and rest both 1.
    for (const Case& c : cases) {
        info().zoom = c.zoom;
        const TMipInfo m = info().MipInfo();
        EXPECT_EQ(m.level, c.level) << c.zoom;
        EXPECT_DOUBLE_EQ(m.scale, c.scale) << c.zoom;
        EXPECT_DOUBLE_EQ(m.rest, c.rest) << c.zoom;
    }
}

TEST_F(ViewGeometryTest, DisplayScaleSplit) {
    struct Case {
        double zoom, cz, mz;
    } cases[] = {{3, 4, 0.75}, {2, 2, 1}, {48, 64, 0.75}, {64, 64, 1}, {100, 128, 100.0 / 128}, {1, 1, 1},
                 {0.3, 0.5, 0.6}, {0.665, 1, 0.665}};
    // The product cz * mz is again the zoom, with mz no larger than 1 in these cases. Above full
    // size cz is the next power of two, so 3 becomes 4 * 0.75; at or below full size the two are
    // the mip scale and its rest.
    for (const Case& c : cases) {
        info().zoom = c.zoom;
        const TMipInfo m = info().MipInfo();
        const TCzMz s = CDidudView::GetCzMz(m.scale, m.rest, c.zoom);
        EXPECT_DOUBLE_EQ(s.cz, c.cz) << c.zoom;
        EXPECT_DOUBLE_EQ(s.mz, c.mz) << c.zoom;
    }
}

TEST_F(ViewGeometryTest, RotationIsNormalisedOnceEachWay) {
    struct Case {
        double in, out;
    } cases[] = {{-kGeometryPi / 2, 3 * kGeometryPi / 2}, {2 * kGeometryPi, 0.0}, {0.5, 0.5}, {3 * kGeometryPi, kGeometryPi}, {-0.0001, 2 * kGeometryPi - 0.0001}};
    // The result lies in the half-open range from 0 to a full turn, so a full turn itself becomes
    // 0. These inputs need at most one turn added or removed: 3 pi becomes pi.
    for (const Case& c : cases) {
        info().SetRot(c.in);
        EXPECT_NEAR(info().rot, c.out, 1e-12) << c.in;
        EXPECT_GE(info().rot, 0.0);
        EXPECT_LT(info().rot, 2 * kGeometryPi);
    }
}

TEST_F(ViewGeometryTest, AlignViewTruncatesOnlyBelowFullSize) {
    info().zoom = 0.5;
    info().SetView(-3.7, 2.9);
    // Truncation is towards zero, so -3.7 becomes -3 and not -4. At full size the fractions are
    // kept, as the second half shows.
    info().AlignView();
    EXPECT_EQ(info().viewX, -3.0);
    EXPECT_EQ(info().viewY, 2.0);
    info().zoom = 1.0;
    info().SetView(-3.7, 2.9);
    info().AlignView();
    EXPECT_EQ(info().viewX, -3.7);
    EXPECT_EQ(info().viewY, 2.9);
}

TEST_F(ViewGeometryTest, ResizeViewSizesItsImages) {
    EXPECT_EQ(view.Window()->width, 800);
    EXPECT_EQ(view.Window()->height, 600);
    // The image for fast panning is 512 larger than the client area each way: 800 + 512 and 600 +
    // 512.
    EXPECT_EQ(view.fastPan.image->width, 1312);
    EXPECT_EQ(view.fastPan.image->height, 1112);
    EXPECT_EQ(view.scrollCache.count, 252);
    EXPECT_EQ(view.ViewCache()->width, 800);
    EXPECT_EQ(view.aux->rulerH.width, 800);
    EXPECT_EQ(view.aux->rulerH.height, 20);
    EXPECT_EQ(view.aux->rulerV.width, 20);
    EXPECT_EQ(view.aux->rulerV.height, 600);
    EXPECT_EQ(view.ClientWidth(), 800);
    // The setting takes effect at the next resize, which then leaves a one-pixel image in place of
    // the large one.
    view.fastPan.enabled = false;
    view.ResizeView(300, 200);
    EXPECT_EQ(view.fastPan.image->width, 1);
    EXPECT_EQ(view.fastPan.image->height, 1);
    int w = 0, h = 0;
    // Shrinks the window image to free memory during a save and hands back its former size. The
    // caller has to keep both numbers, since the matching call afterwards rebuilds the image from
    // them.
    view.ArrangeHeapBeforeSave(&w, &h);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 200);
    EXPECT_EQ(view.Window()->width, 1);
    view.ArrangeHeapAfterSave(w, h);
    EXPECT_EQ(view.Window()->width, 300);
}

// A point taken to the window and back lands where it started, for every rotation, zoom and mirror.
TEST_F(ViewGeometryTest, WindowToImageAndBackOverSeededRandomViews) {
    // A fixed seed repeats the same views on each run, so a failing trial number can be looked at
    // again.
    std::mt19937 rng(20261217);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double mirrors[] = {1.0, -1.0};
    for (int trial = 0; trial < 2000; ++trial) {
        info().zoom = system.zoomTable[rng() % system.zoomTable.size()];
        info().SetRot(unit(rng) * 2 * kGeometryPi);
        info().mirrorX = mirrors[rng() % 2];
        info().mirrorY = mirrors[rng() % 2];
        info().SetView(unit(rng) * 4000 - 2000, unit(rng) * 4000 - 2000);
        const double x = unit(rng) * 800, y = unit(rng) * 600;
        double ix = 0, iy = 0, bx = 0, by = 0;
        view.ClientToImage(x, y, &ix, &iy);
        view.ImageToClient(ix, iy, &bx, &by);
        // The tolerance is in window pixels and absorbs rounding from the rotation and its
        // inverse. ASSERT ends the test at the first bad trial instead of reporting up to 2000.
        ASSERT_NEAR(bx, x, 1e-6) << "trial " << trial;
        ASSERT_NEAR(by, y, 1e-6) << "trial " << trial;
    }
}

TEST_F(ViewGeometryTest, TurnedMapsOnATableOfViews) {
    // The canvas centre sits at the window centre moved by the offset; the image x axis runs along the
    // turned, mirrored window axis.
    struct Case {
        double rot, zoom, mx, my;
        double ex, ey;  // window position of image point (600, 350)
    } cases[] = {
        {0, 1, 1, 1, 500, 300},          {kGeometryPi / 2, 1, 1, 1, 400, 200},  {kGeometryPi, 2, 1, 1, 200, 300},
        {0, 1, -1, 1, 300, 300},         {0, 1, 1, -1, 500, 300},       {kGeometryPi / 2, 0.5, -1, 1, 400, 250},
        {3 * kGeometryPi / 2, 4, 1, -1, 400, -100},
    };
    // The turn comes first and the mirror second, along the window's axes. In the sixth case 100
    // image pixels become 50 at zoom 0.5, a quarter turn points them upwards, and mirroring x
    // changes nothing: (400, 300 - 50). In the last, three quarters of a turn point 400 pixels
    // down and mirroring y flips them up: 300 - 400 = -100.
    for (const Case& c : cases) {
        info().SetRot(c.rot);
        info().zoom = c.zoom;
        info().mirrorX = c.mx;
        info().mirrorY = c.my;
        info().SetView(0, 0);
        double x = 0, y = 0;
        view.ImageToClient(600, 350, &x, &y);  // 100 px right of the canvas centre (500, 350)
        EXPECT_NEAR(x, c.ex, 1e-9) << c.rot << " " << c.zoom << " " << c.mx << " " << c.my;
        EXPECT_NEAR(y, c.ey, 1e-9) << c.rot << " " << c.zoom << " " << c.mx << " " << c.my;
    }
}

TEST_F(ViewGeometryTest, UnturnedViewUsesThePlainMapsExactly) {
    info().zoom = 1.5;
    info().SetView(13.25, -7.5);
    double a = 0, b = 0, c = 0, d = 0;
    view.ClientToImage(123.5, 77.25, &a, &b);
    info().ClientToImage(123.5, 77.25, &c, &d);
    // Compared exactly, because without turn or mirror both calls must do the same arithmetic; a
    // detour through sine and cosine could differ in the last bits.
    EXPECT_EQ(a, c);
    EXPECT_EQ(b, d);
    // Measured from the window centre: half the client width, 400, and the offset are subtracted,
    // the zoom is divided out and half the document width, 500, is added. The result is about
    // 306.83.
    EXPECT_DOUBLE_EQ(a, 500 + (123.5 - 400 - 13.25) / 1.5);
}

TEST_F(ViewGeometryTest, SetViewAtPutsThePointUnderThePointer) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int trial = 0; trial < 200; ++trial) {
        info().zoom = system.zoomTable[rng() % system.zoomTable.size()];
        info().SetRot(unit(rng) * 2 * kGeometryPi);
        info().mirrorX = trial % 2 ? -1.0 : 1.0;
        const double ix = unit(rng) * 1000, iy = unit(rng) * 700;
        const int x = static_cast<int>(rng() % 800), y = static_cast<int>(rng() % 600);
        // Zoom, rotation and mirror have to be set beforehand, since the offset that brings the
        // point under the pointer depends on all three.
        view.SetViewAt(ix, iy, x, y);
        double bx = 0, by = 0;
        view.ClientToImage(x, y, &bx, &by);
        ASSERT_NEAR(bx, ix, 1e-6);
        ASSERT_NEAR(by, iy, 1e-6);
    }
}

TEST_F(ViewGeometryTest, DragMovesTheCanvasWithThePointer) {
    info().SetRot(1.1);
    info().mirrorX = -1.0;
    info().zoom = 3.0;
    double ix = 0, iy = 0;
    view.ClientToImage(300, 200, &ix, &iy);
    // The step is given in window pixels, so rotation, mirror and zoom must not bend or scale it:
    // the point at (300, 200) moves to (317, 191).
    info().AddViewOnWindow(17, -9);
    double x = 0, y = 0;
    view.ImageToClient(ix, iy, &x, &y);
    EXPECT_NEAR(x, 317, 1e-9);
    EXPECT_NEAR(y, 191, 1e-9);
}

TEST_F(ViewGeometryTest, CanvasPointsAndCopies) {
    info().zoom = 2.0;
    info().SetView(-10, 5);
    double cx = 0, cy = 0;
    info().ImageToCanvas(2, 3, &cx, &cy);
    EXPECT_EQ(cx, 4.0 - 10) << "a negative offset is added";
    EXPECT_EQ(cy, 6.0) << "a positive one is not";
    // The longer form takes the offset from its arguments and follows the same rule: x ignores 7
    // and gives 2 * 2 = 4, y adds -3 and gives 3 * 2 - 3 = 3.
    info().ImageToCanvas(7, -3, 2, 3, &cx, &cy);
    EXPECT_EQ(cx, 4.0);
    EXPECT_EQ(cy, 3.0);
    info().SetRot(1.0);
    info().mirrorX = -1.0;
    CDidudView other;
    // Copies the state but not the link to the owning view; sharing that link would tie the copy
    // to the wrong view.
    other.info->Copy(&info());
    EXPECT_EQ(other.info->view, &other) << "the copy keeps its own owner";
    EXPECT_EQ(other.info->zoom, 2.0);
    EXPECT_EQ(other.info->viewX, -10.0);
    EXPECT_EQ(other.info->rot, 1.0);
    EXPECT_EQ(other.info->mirrorX, -1.0);
    EXPECT_TRUE(other.info->UseRM());
    EXPECT_TRUE(other.info->UseMirror());
}

TEST_F(ViewGeometryTest, ShownClientOfAWholeCanvasWithMarginIsTheCanvas) {
    info().zoom = 0.5;
    // At zoom 0.5 the window has room for 1600 by 1200 image pixels, more than the document has,
    // so the result is cut to the canvas.
    const NRECT r = view.ShownClient();
    EXPECT_EQ(r, NRECT(0, 0, 1000, 700));
    info().zoom = 2.0;
    // At zoom 2 the window shows 400 by 300 image pixels around the centre (500, 350), which puts
    // the corner at (300, 200).
    EXPECT_EQ(view.ShownClient(), NRECT(300, 200, 400, 300));
}

}  // namespace
}  // namespace vuvo
