#include <gtest/gtest.h>

#include <cmath>

#include "core/geometry/units.h"
#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "view/overlay/view_aux.h"
#include "view/view.h"

namespace vuvo {
namespace {

constexpr TBpp32 kOverlayGrey = Bpp32(0xFF808080u);

class ViewOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(doc.Initialize(64, 48, kLayer32));
        view.Initialize(&doc);
        view.ResizeView(300, 200);
        image.Resize(600, 600);
        image.Fill(kOverlayGrey);
    }
    void Render(double zoom, double cz) {
        view.info->zoom = zoom;
        view.cz = cz;
        view.images.overlayOriginX = view.images.overlayOriginY = 0.0;
        image.Fill(kOverlayGrey);
        const NRECT clip(0, 0, image.width, image.height);
        view.aux->DrawGrid(&image, &clip);
    }
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc{&align, &system};
    CDidudView view;
    CImage32 image;
};

// The pixel grid from zoom 6: black lines with a white twin, darker every GridZoom and GridZoom^2 lines,
// nothing on the canvas's left and top edges.
TEST_F(ViewOverlayTest, PixelGridFromZoomSixWithEmphasisedLines) {
    system.gridZoom = 4;
    Render(8.0, 8.0);
    const int y = 20;
    EXPECT_EQ(image.PixelGet(0, y), kOverlayGrey);  // left edge: no line
    EXPECT_EQ(image.PixelGet(4, y), kOverlayGrey);  // inside a pixel
    const int plain = image.PixelGet(8, y).R(), every4 = image.PixelGet(32, y).R(),
              every16 = image.PixelGet(128, y).R();
    EXPECT_LT(plain, 0x80);
    EXPECT_LT(every4, plain);
    EXPECT_LT(every16, every4);
    EXPECT_GT(image.PixelGet(9, y).R(), 0x80);  // the white twin
    EXPECT_EQ(image.PixelGet(5, 0), kOverlayGrey);     // top edge: no row
    EXPECT_LT(image.PixelGet(5, 8).R(), 0x80);
    // Beyond the canvas (64 x 8 = 512 across, 48 x 8 = 384 down) nothing.
    EXPECT_EQ(image.PixelGet(520, y), kOverlayGrey);
    EXPECT_EQ(image.PixelGet(8, 390), kOverlayGrey);

    system.grid.shown = false;
    Render(5.99, 8.0);
    for (int x = 0; x < 600; ++x) ASSERT_EQ(image.PixelGet(x, y), kOverlayGrey) << x;
    system.gridZoomEnabled = false;
    Render(8.0, 8.0);
    for (int x = 0; x < 600; ++x) ASSERT_EQ(image.PixelGet(x, y), kOverlayGrey) << x;
}

TEST_F(ViewOverlayTest, PixelSpacedBlueGridDarkerEveryTenthLine) {
    system.grid = {0, true, 5, 6, 1.0, 1.0};
    Render(2.0, 2.0);
    const TBpp32 line = image.PixelGet(10, 3), tenth = image.PixelGet(100, 3);
    EXPECT_GT(line.B(), line.R());
    EXPECT_LT(tenth.R(), line.R());
    EXPECT_EQ(image.PixelGet(11, 3), kOverlayGrey);  // no twin
    EXPECT_EQ(image.PixelGet(0, 3), kOverlayGrey);
    EXPECT_NE(image.PixelGet(3, 12), kOverlayGrey);  // row k = 1 at 6 x 2
    EXPECT_EQ(image.PixelGet(3, 11), kOverlayGrey);
}

TEST_F(ViewOverlayTest, CentimetreGridAtTheDocumentResolution) {
    doc.SetDpi(254);  // 100 pixels a centimetre
    ASSERT_TRUE(doc.Initialize(300, 250, kLayer32));
    doc.SetDpi(254);
    system.grid = {1, true, 100, 100, 1.0, 1.0};
    Render(1.0, 1.0);
    EXPECT_NE(image.PixelGet(100, 50), kOverlayGrey);
    EXPECT_NE(image.PixelGet(200, 50), kOverlayGrey);
    EXPECT_EQ(image.PixelGet(150, 50), kOverlayGrey);  // millimetres only above 100 window pixels a centimetre
    Render(2.0, 2.0);
    EXPECT_NE(image.PixelGet(20, 50), kOverlayGrey);  // millimetre
    const int mm = image.PixelGet(20, 50).R(), half = image.PixelGet(100, 50).R(), cm = image.PixelGet(200, 50).R();
    EXPECT_LT(half, mm);
    EXPECT_LT(cm, half);
}

TEST_F(ViewOverlayTest, SkipGridWhileASnapRulerIsActive) {
    system.skipGrid = true;
    align.SetBrush(kAlignBrushParallel);
    Render(8.0, 8.0);
    EXPECT_EQ(image.PixelGet(8, 20), kOverlayGrey);
    align.SetBrush(kAlignBrushOff);
    Render(8.0, 8.0);
    EXPECT_NE(image.PixelGet(8, 20), kOverlayGrey);
}

// ---- Comic guide and crop marks --------------------------------------------------------------------------

class ComicGuideTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(doc.Initialize(600, 600, kLayer32));
        doc.SetDpi(254);  // 100 pixels a centimetre
        doc.outerWidth = 3.0;
        doc.outerHeight = 4.0;
        doc.innerWidth = 2.0;
        doc.innerHeight = 3.0;
        doc.nuritashi = 0.3;
        view.Initialize(&doc);
        view.ResizeView(800, 800);
        view.info->zoom = 1.0;
        view.info->SetView(0, 0);
        image.Resize(800, 800);
        image.Fill(Bpp32(0xFFFFFFFFu));
        view.aux->GetCenter(&cx, &cy);
    }
    // The pixel where the turned-line rule puts window point (x, y) at rotation 0.
    TBpp32 At(double x, double y) const {
        return image.PixelGet(static_cast<int>(std::ceil(x)) - 1, static_cast<int>(std::ceil(y)) - 1);
    }
    static bool IsGuide(TBpp32 c) { return c.R() < c.G() && c.G() > 0xE0 && c.B() > 0xE0; }
    // A thin side at a whole position may fall on either neighbour of it.
    bool NearGuide(double x, double y) const {
        return IsGuide(At(x, y)) || IsGuide(At(x, y + 1)) || IsGuide(At(x + 1, y));
    }
    static constexpr TBpp32 kPaper = Bpp32(0xFFFFFFFFu);
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc{&align, &system};
    CDidudView view;
    CImage32 image;
    double cx = 0.0, cy = 0.0;
};

TEST_F(ComicGuideTest, SinglePageBoxesInTheGuideColourAndCropMarksInBlack) {
    EXPECT_EQ(CDidudViewAux::ComicColor(), Bpp32(0xFF4DE2E2u));
    EXPECT_EQ(CDidudViewAux::ComicAlpha(), 196);
    view.aux->DrawComicTemplate(&image);
    // Box sides land within a pixel of their centimetre positions (100 pixels a centimetre).
    EXPECT_TRUE(NearGuide(cx + 10, cy - 200));  // finish box top
    EXPECT_TRUE(NearGuide(cx + 10, cy - 230));  // bleed box top
    EXPECT_TRUE(NearGuide(cx - 100, cy + 10));  // inner box left
    EXPECT_EQ(At(cx + 10, cy - 215), kPaper);   // between the boxes
    // Crop marks, thick: bleed box corner (cx - 180, cy - 230), marks of L = min(1200 / 20, 200) = 60.
    const TBpp32 black = Bpp32(0xFF000000u);
    EXPECT_EQ(At(cx - 180 - 30, cy - 229.5), black);         // outward along the top side
    EXPECT_EQ(At(cx - 179.5, cy - 230 - 30), black);         // outward along the left side
    EXPECT_EQ(At(cx - 179.5 + 30, cy - 230 - 30), black);    // a bleed toward the page
    EXPECT_EQ(At(cx - 180 - 30, cy - 229.5 + 30), black);    // a bleed toward the page
    EXPECT_EQ(At(cx + 0.5, cy - 230 - 30), black);           // centre mark on the top side
    EXPECT_EQ(At(cx + 180 + 30, cy + 0.5), black);           // centre mark on the right side
    EXPECT_EQ(At(cx - 180 + 10, cy - 230 - 10), kPaper);     // nothing inside the corner
}

TEST_F(ComicGuideTest, SpreadPagesSitEitherSideOfTheSpine) {
    doc.spread = true;
    doc.spineWidth = 1.0;
    view.aux->DrawComicTemplate(&image);
    // Left page centre 2 cm left of the centre; its finish box runs 1.5 cm either side.
    EXPECT_TRUE(NearGuide(cx - 200 - 150, cy + 10));
    EXPECT_TRUE(NearGuide(cx + 200 + 150, cy + 10));
    EXPECT_TRUE(NearGuide(cx - 50, cy + 100));  // spine box
    EXPECT_EQ(At(cx + 50.5, cy - 230 - 30), Bpp32(0xFF000000u));  // spine mark
    EXPECT_EQ(At(cx + 0.5, cy - 230 - 30), Bpp32(0xFF000000u));   // centre mark
}

// ---- Rulers ------------------------------------------------------------------------------------------------

class RulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(doc.Initialize(2000, 2000, kLayer32));
        doc.SetDpi(254);
        view.Initialize(&doc);
        view.ResizeView(400, 300);
        view.SetPointer(-100, -100);
    }
    // Top of the black tick in column x of the horizontal ruler (20 when none).
    int TickTop(int x) const {
        int y = 19;
        while (y > 0 && view.aux->rulerH.PixelGet(x, y - 1) == Bpp32(0xFF000000u)) --y;
        return y == 18 ? 20 : y;
    }
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc{&align, &system};
    CDidudView view;
};

TEST_F(RulerTest, TicksByCentimetreHalfAndMillimetre) {
    view.info->zoom = 1.0;  // 100 pixels a centimetre
    view.SetViewAt(0, 0, 40, 40);
    view.aux->UpdateRuler();
    struct Case {
        int dx, top;
    } cases[] = {{0, 4}, {1, 4}, {10, 14}, {50, 9}, {100, 4}, {101, 20}, {5, 20}, {-10, 14}};
    for (const Case& c : cases) EXPECT_EQ(TickTop(40 + c.dx), c.top) << c.dx;
    // Below 50 pixels a centimetre only whole centimetres.
    view.info->zoom = 0.25;
    view.SetViewAt(0, 0, 40, 40);
    view.aux->UpdateRuler();
    EXPECT_EQ(TickTop(40 + 25), 4);
    EXPECT_EQ(TickTop(40 + 12), 20);
    // The vertical ruler: the same steps down the window.
    view.info->zoom = 1.0;
    view.SetViewAt(0, 0, 40, 40);
    view.aux->UpdateRuler();
    EXPECT_EQ(view.aux->rulerV.PixelGet(14, 50), Bpp32(0xFF000000u));
    EXPECT_EQ(view.aux->rulerV.PixelGet(13, 50), Bpp32(0xFFFFFFFFu));
    EXPECT_EQ(view.aux->rulerV.PixelGet(9, 90), Bpp32(0xFF000000u));
}

TEST_F(RulerTest, MirroredRulerInvertsColoursAndBlankingLeavesItEmpty) {
    view.info->zoom = 1.0;
    view.info->mirrorX = -1.0;
    view.aux->UpdateRuler();
    int black = 0;
    for (int x = 0; x < 400; ++x) {
        ASSERT_EQ(view.aux->rulerH.PixelGet(x, 19), Bpp32(0xFFFFFFFFu)) << x;
        black += view.aux->rulerH.PixelGet(x, 16) == Bpp32(0xFF000000u);
    }
    EXPECT_GT(black, 300);  // black ground, white ticks
    view.info->mirrorX = 1.0;
    view.aux->rulerBlank = 1;
    view.aux->UpdateRuler();
    for (int x = 0; x < 400; ++x) ASSERT_EQ(view.aux->rulerH.PixelGet(x, 19), Bpp32(0xFFFFFFFFu));
}

TEST_F(RulerTest, RulersAreCopiedIntoTheWindowLeavingTheCorner) {
    view.Window()->Fill(kOverlayGrey);
    view.DrawRulerAll();
    EXPECT_EQ(view.Window()->PixelGet(5, 5), kOverlayGrey);
    EXPECT_EQ(view.Window()->PixelGet(100, 19), Bpp32(0xFF000000u));
    EXPECT_EQ(view.Window()->PixelGet(19, 100), Bpp32(0xFF000000u));
    EXPECT_EQ(view.Window()->PixelGet(100, 100), kOverlayGrey);
    system.rulerShow = false;
    view.Window()->Fill(kOverlayGrey);
    view.DrawRulerAll();
    EXPECT_EQ(view.Window()->PixelGet(100, 19), kOverlayGrey);
}

}  // namespace
}  // namespace vuvo
