/*
 * Checks the arithmetic of CDidudVector objects: canvas turns and mirrors, displayed sizes,
 * enclosing rectangles, resampling, moves, rotation and anchor points. The objects come from
 * VectorDoc::Make, which ties them to a core of known width, height and resolution; turns,
 * template rectangles and image sizes depend on those values. Most tests set up a shape, apply one
 * operation and compare exact numbers. The anchor test has to render first, since its points come
 * from the outline collected during rendering.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "vector_fixture.h"

namespace vuvo {
namespace {

TEST(VectorGeometry, CanvasTurnsMoveRectanglesAndPoints) {
    VectorDoc doc(800, 600);
    struct Case {
        void (CDidudVector::*op)();
        NRECT rect;
        CVector2<double> point;  // where (10, 20) goes
    };
    // On the 800 x 600 canvas a right turn takes (x, y) to (600 - y, x), so (10, 20) goes to (580,
    // 10), and a left turn takes it to (y, 800 - x) = (20, 790). A rectangle also subtracts its
    // own extent to get its new top-left corner: a right turn gives x = 600 - 20 - 50 = 530 and
    // swaps width and height.
    const Case cases[] = {
        {&CDidudVector::RotRight, NRECT(530, 10, 50, 100), {580, 10}},
        {&CDidudVector::RotLeft, NRECT(20, 690, 50, 100), {20, 790}},
        {&CDidudVector::Rot180, NRECT(690, 530, 100, 50), {790, 580}},
        {&CDidudVector::Mirror, NRECT(690, 20, 100, 50), {790, 20}},
        {&CDidudVector::UpsideDown, NRECT(10, 530, 100, 50), {10, 580}},
    };
    for (const Case& c : cases) {
        auto r = doc.Make();
        r->SetRect(10, 20, 100, 50);
        (r.get()->*c.op)();
        EXPECT_EQ(r->rect, c.rect);
        auto text = doc.Make();
        text->SetText(u"t");
        text->rect = NRECT(10, 20, 100, 50);
        (text.get()->*c.op)();
        EXPECT_EQ(text->rect, c.rect) << "a text object moves its rectangle only";
        auto poly = doc.Make();
        ASSERT_TRUE(poly->SetPolygon({{10, 20}}, false, 1.0));
        (poly.get()->*c.op)();
        EXPECT_EQ(poly->vertices[0], c.point);
        auto stroke = doc.Make();
        ASSERT_TRUE(stroke->SetStroke({{10, 20, 0.7}}, 3, 0, true));
        (stroke.get()->*c.op)();
        EXPECT_EQ(stroke->strokePoints[0].x, c.point.x);
        EXPECT_EQ(stroke->strokePoints[0].y, c.point.y);
        // The third value of a stroke point is not a coordinate, so a turn must leave it alone.
        EXPECT_EQ(stroke->strokePoints[0].p, 0.7);
    }
}

TEST(VectorGeometry, ImageObjectsTurnTheirPixelsAndUseTheirDisplayedSize) {
    VectorDoc doc(2000, 1000, 600);
    auto image = doc.Make();
    CImage32 pixels = Blank(300, 200, Bpp32(0xFFFFFFFF));
    pixels.PixelSet(0, 0, Bpp32(0xFFFF0000));
    ASSERT_TRUE(image->SetImg32(&pixels, kVectorImageObject));
    image->prop.dpi = 300;
    image->rect.x = 100;
    // The object is 300 dpi on a 600 dpi document, so its 300 pixels cover 300 * 600 / 300 = 600.
    EXPECT_EQ(image->DisplayWidth(), 600.0);
    image->Mirror();
    // The mirrored position uses the displayed width, 2000 - 100 - 600 = 1300, while rect.w goes
    // on holding the 300 stored pixels.
    EXPECT_EQ(image->rect, NRECT(1300, 0, 300, 200));
    EXPECT_EQ(image->img32.PixelGet(299, 0), Bpp32(0xFFFF0000));
    EXPECT_EQ(image->img32.PixelGet(0, 0), Bpp32(0xFFFFFFFF));
    image->RotRight();
    EXPECT_EQ(image->img32.width, 200);
    EXPECT_EQ(image->img32.height, 300);
    EXPECT_EQ(image->img32.PixelGet(199, 299), Bpp32(0xFFFF0000));
    // The displayed height is 200 * 2 = 400, so the right turn gives x = 1000 - 0 - 400 = 600; y
    // is the former x, 1300.
    EXPECT_EQ(image->rect, NRECT(600, 1300, 200, 300));

    VectorDoc doc350(2000, 1000, 350);
    auto small = doc350.Make();
    ASSERT_TRUE(small->SetImg32(&pixels, kVectorImageObject));
    // No dpi is set on this object; 175 is 300 * 350 / 600.
    EXPECT_EQ(small->DisplayWidth(), 175.0);
}

TEST(VectorGeometry, TurnsFollowTheThumbnailWithoutRedrawing) {
    VectorDoc doc(800, 600);
    auto r = doc.Make();
    r->SetRect(0, 0, 100, 50);
    r->ResizeThumb();
    r->UpdateThumb();
    ASSERT_EQ(r->thumb.width, 40);
    ASSERT_EQ(r->thumb.height, 20);
    // UpdateThumb is not called again after the turn, so the swapped 20 x 40 size must come from
    // RotLeft itself.
    r->RotLeft();
    EXPECT_EQ(r->thumb.width, 20);
    EXPECT_EQ(r->thumb.height, 40);
}

TEST(VectorGeometry, RegionRectangles) {
    VectorDoc doc(300, 200);
    struct Case {
        const char* what;
        std::function<void(CDidudVector&)> set;
        NRECT expected;
    };
    // Points count as whole pixels, so 0..9 is 10 wide. A round polygon grows by 1 on each side,
    // and a line or stroke by its line width: the stroke point at 10 with width 3 covers 7..13. A
    // frame does not grow. Sides of zero length and objects without a shape still report at least
    // 1 x 1.
    const Case cases[] = {
        {"polygon", [](CDidudVector& v) { v.SetPolygon({{0, 0}, {9, 9}}, false, 1); }, NRECT(0, 0, 10, 10)},
        {"round polygon", [](CDidudVector& v) { v.SetPolygon({{0, 0}, {9, 9}}, true, 1); }, NRECT(-1, -1, 12, 12)},
        {"line", [](CDidudVector& v) { v.SetLine({{5, 5}, {9, 5}}, false, 1, 2); }, NRECT(3, 3, 9, 5)},
        {"frame", [](CDidudVector& v) { v.SetFrame({{5, 5}, {9, 5}}, 4); }, NRECT(5, 5, 5, 1)},
        {"empty frame", [](CDidudVector& v) { v.SetFrame({}, 4); }, NRECT(0, 0, 1, 1)},
        {"stroke", [](CDidudVector& v) { v.SetStroke({{10, 10, 1}}, 3, 0, true); }, NRECT(7, 7, 7, 7)},
        {"flat rect", [](CDidudVector& v) { v.SetRect(4, 5, 6, 0); }, NRECT(4, 5, 6, 1)},
        {"template", [](CDidudVector& v) { v.SetComic(u"c"); }, NRECT(0, 0, 300, 200)},
        {"nothing", [](CDidudVector&) {}, NRECT(0, 0, 1, 1)},
    };
    for (const Case& c : cases) {
        auto v = doc.Make();
        c.set(*v);
        EXPECT_EQ(v->RegionRect(), c.expected) << c.what;
    }
    auto image = doc.Make();
    CImage32 pixels = Blank(30, 20);
    image->SetImg32(&pixels, kVectorImageObject);
    image->prop.zoomx = 2.0;
    image->prop.repeaty = 3;
    // The width is 30 * 2 for the zoom, and the height is 20 * 3 for the repeats.
    EXPECT_EQ(image->RegionRect(), NRECT(0, 0, 60, 60));
    EXPECT_EQ(image->RectVertexRect(), NRECT(0, 0, 60, 20)) << "handles leave the repeats out";
}

TEST(VectorGeometry, ResampleScalesPositionsSizesAndWidths) {
    VectorDoc doc;
    auto frame = doc.Make();
    frame->SetFrameRect(40, 60, 100, 50, 3);
    frame->Resample(0.5, 0.5, false);
    EXPECT_EQ(frame->rect, NRECT(20, 30, 50, 25));
    // Half of 3 is 1.5, and the width is cut down to 1.
    EXPECT_EQ(frame->prop.lineWidth, 1);
    auto poly = doc.Make();
    poly->SetPolygon({{10, 20}, {30, 20}, {30, 50}}, false, 1);
    poly->Resample(2, 2, true);
    EXPECT_EQ(poly->vertices, (CPointList{{10, 20}, {50, 20}, {50, 80}}));
}

TEST(VectorGeometry, MovesAndRotationsByKind) {
    VectorDoc doc;
    auto comic = doc.Make();
    comic->SetComic(u"c");
    comic->MoveOffset(5, -3);
    EXPECT_TRUE(comic->rect.IsNull());
    auto poly = doc.Make();
    poly->SetPolygon({{0, 0}, {10, 0}}, false, 1);
    poly->rect = NRECT(7, 8, 0, 0);
    poly->SetOffset(1, 1);
    // For a polygon SetOffset changes neither the rectangle nor the vertices: the quarter turn
    // below still finds the second vertex at (10, 0).
    EXPECT_EQ(poly->OfsX(), 7);
    poly->AddRoting(std::acos(-1.0) / 2, 0, 0);
    EXPECT_NEAR(poly->vertices[1].x, 0.0, 1e-9);
    EXPECT_NEAR(poly->vertices[1].y, 10.0, 1e-9) << "positive angles turn clockwise on screen";
}

TEST(VectorGeometry, AnchorsAreTheOutlineAndItsEdgeMidpoints) {
    VectorDoc doc;
    auto v = doc.Make();
    v->SetRect(0, 0, 10, 10);
    CImage32 target = Blank(20, 20);
    CRenderVectorInfo info;
    info.collectOutline = true;
    // Anchor2 works on the outline that this call collects, so rendering with collectOutline set
    // has to come first.
    v->RenderObject(&target, &info);
    const CPointList a = v->Anchor2();
    ASSERT_EQ(a.size(), 18u) << "nine outline points, nine midpoints";
    EXPECT_EQ(a[17], (CVector2<double>{0, 0})) << "the last joins the last point to the first";
    // Midpoints follow the nine outline points, so index 9 is the first of them. An x of 2.5 fits
    // an edge from (0, 0) to (5, 0), half of the side of 10.
    EXPECT_EQ(a[9], (CVector2<double>{2.5, 0}));
}

}  // namespace
}  // namespace vuvo
