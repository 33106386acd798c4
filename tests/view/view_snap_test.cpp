#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "engine/snap/align.h"
#include "engine/tool/didud_tool.h"
#include "view/overlay/view_aux.h"
#include "view/view.h"

namespace vuvo {
namespace {

constexpr TBpp32 kBlack = Bpp32(0xFF000000u);

// Drawn over black, a red guide pixel has only red and its white twin equal red, green and blue.
bool IsSnapRed(TBpp32 p) { return p.R() > 0 && p.G() == 0 && p.B() == 0; }
bool White(TBpp32 p) { return p.G() > 0 && p.R() == p.G() && p.G() == p.B(); }
bool Untouched(TBpp32 p) { return p == kBlack; }
// IsSnapRed blended over a white square.
bool RedOverWhite(TBpp32 p) { return p.R() > p.G() && p.G() > 0 && p.G() == p.B(); }

// A 200 x 150 canvas shown whole in a 200 x 150 window at 100 %, drawn at render scale 1 with the canvas
// at the image origin.
class ViewSnapTest : public ::testing::Test {
protected:
    void SetUp() override {
        tool.SetBrushNormal();
        ASSERT_TRUE(doc.Initialize(200, 150, kLayer32));
        view.Initialize(&doc);
        view.SetTool(&tool);
        view.ResizeView(200, 150);
        view.SetViewCenter();
        view.cz = 1.0;
        view.mz = 1.0;
        image.Resize(200, 150);
        image.Fill(kBlack);
    }
    void Draw(bool skip = false) { view.aux->DrawBrushSnap(&image, &clip, skip); }

    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc{&align, &system};
    CDidudTool tool;
    CDidudView view;
    CImage32 image;
    NRECT clip{0, 0, 200, 150};
};

TEST_F(ViewSnapTest, EachRulerKindDrawsItsGuides) {
    struct Case {
        const char* what;
        std::function<void()> set;
        std::vector<std::pair<int, int>> red, white, clear;
    };
    const Case cases[] = {
        // Across the view centre (100, 75) and every 50 pixels from it, the white twin below.
        {"parallel", [&] { align.SetBrush(kAlignBrushParallel), align.angle = 0.0; },
         {{10, 75}, {150, 25}, {190, 125}}, {{10, 76}, {150, 26}}, {{10, 50}, {10, 100}}},
        // Steep lines repeat across instead, the twin to the right.
        {"parallel, steep", [&] { align.SetBrush(kAlignBrushParallel), align.angle = 1.5; },
         {}, {}, {{100, 2}}},
        // A 100-pixel lattice, here shifted by a target offset of 30 pixels across.
        {"cross", [&] { align.SetBrush(kAlignBrushCrisscross), view.images.overlayTargetX = 30; },
         {{70, 50}, {170, 50}, {50, 100}}, {{71, 50}, {50, 101}}, {{100, 50}, {0, 50}}},
        // 32 rays from 25 pixels out, a cross of +-5 at the centre.
        {"radial", [&] { align.SetBrush(kAlignBrushRadial), align.centerX = 100, align.centerY = 75; },
         {{150, 75}, {100, 75}, {105, 75}, {100, 140}}, {{150, 76}}, {{115, 75}, {110, 70}}},
        // Circles every 30 pixels as tangent ticks; the innermost is a cross of +-4.
        {"circles", [&] { align.SetBrush(kAlignBrushCircle), align.centerX = 100, align.centerY = 75; },
         {{130, 75}, {130, 79}, {100, 79}, {104, 75}}, {{131, 75}}, {{130, 81}, {106, 75}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        align = CDidudAlign();
        view.images.overlayTargetX = view.images.overlayTargetY = 0;
        image.Fill(kBlack);
        c.set();
        Draw();
        for (auto [x, y] : c.red) EXPECT_TRUE(IsSnapRed(image.PixelGet(x, y))) << x << "," << y;
        for (auto [x, y] : c.white) EXPECT_TRUE(White(image.PixelGet(x, y))) << x << "," << y;
        for (auto [x, y] : c.clear) EXPECT_TRUE(Untouched(image.PixelGet(x, y))) << x << "," << y;
    }
    // The steep parallel lines: columns every 50 pixels from the centre.
    align = CDidudAlign();
    align.SetBrush(kAlignBrushParallel);
    align.angle = 1.5;
    image.Fill(kBlack);
    Draw();
    int redColumns = 0;
    for (int x = 0; x < 200; ++x) redColumns += IsSnapRed(image.PixelGet(x, 75));
    EXPECT_GE(redColumns, 3);
}

TEST_F(ViewSnapTest, NothingForOtherToolsOrWhenSkipped) {
    align.SetBrush(kAlignBrushRadial);
    align.centerX = 100;
    align.centerY = 75;
    Draw(true);
    EXPECT_TRUE(Untouched(image.PixelGet(150, 75)));
    tool.SetFillRect();
    Draw();
    EXPECT_TRUE(Untouched(image.PixelGet(150, 75)));
    tool.SetSelectPen();
    Draw();
    EXPECT_TRUE(IsSnapRed(image.PixelGet(150, 75))) << "the selection pen follows the rulers";
}

// The guides follow the tool this view was given, whatever the program's current tool is; a view given
// no tool draws none.
TEST_F(ViewSnapTest, TheGuidesFollowTheToolTheViewIsGiven) {
    align.SetBrush(kAlignBrushRadial);
    align.centerX = 100;
    align.centerY = 75;
    const CDidudTool kept = DidudTool();
    const struct {
        const char* what;
        bool programBrush, viewTool, viewBrush, drawn;
    } cases[] = {
        {"program on a shape, view on the brush", false, true, true, true},
        {"program on the brush, view on a shape", true, true, false, false},
        {"program on the brush, view without a tool", true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        image.Fill(kBlack);
        c.programBrush ? DidudTool().SetBrushNormal() : DidudTool().SetFillRect();
        c.viewBrush ? tool.SetBrushNormal() : tool.SetFillRect();
        view.SetTool(c.viewTool ? &tool : nullptr);
        Draw();
        EXPECT_EQ(IsSnapRed(image.PixelGet(150, 75)), c.drawn);
        CImage32 marker(200, 150);
        marker.Fill(kBlack);
        view.brushSnapMark = true;
        align.marks[0] = TAlignPoint{50, 50};
        view.aux->DrawBrushSnapGPU(&marker, &clip);
        EXPECT_EQ(!Untouched(marker.PixelGet(50, 50)), c.drawn) << "the snap marker of the tile-cache path";
        view.brushSnapMark = false;
    }
    DidudTool() = kept;
}

TEST_F(ViewSnapTest, RadialGuidesAreBrighterWhileEditing) {
    align.SetBrush(kAlignBrushRadial);
    align.centerX = 100;
    align.centerY = 75;
    Draw();
    const int idle = image.PixelGet(150, 75).R();
    image.Fill(kBlack);
    align.editing = true;
    Draw();
    EXPECT_EQ(idle, 96);
    EXPECT_EQ(image.PixelGet(150, 75).R(), 196);
}

TEST_F(ViewSnapTest, VanishingPointIsStoredOrClearedWhenTheLinesAreParallel) {
    align.SetBrush(kAlignBrushVanish);
    align.vanishPoints = {TAlignPoint{0, 0}, TAlignPoint{40, 20}, TAlignPoint{0, 100}, TAlignPoint{40, 80}};
    align.vanishState = {4, 0, 0};
    Draw();
    EXPECT_EQ(align.vanishState[0], 4);
    EXPECT_EQ(align.vanishState[1], 100);
    EXPECT_EQ(align.vanishState[2], 50);
    EXPECT_TRUE(IsSnapRed(image.PixelGet(100, 50))) << "the rays start at the vanishing point";

    image.Fill(kBlack);
    align.vanishPoints = {TAlignPoint{0, 0}, TAlignPoint{40, 20}, TAlignPoint{0, 100}, TAlignPoint{40, 120}};
    Draw();
    EXPECT_EQ(align.vanishState[0], 0) << "parallel lines clear the ruler";
    for (int y = 0; y < 150; y += 5)
        for (int x = 0; x < 200; x += 5) ASSERT_TRUE(Untouched(image.PixelGet(x, y))) << x << "," << y;

    // While being placed: the line to the pointer from the last point.
    align.vanishPoints[0] = TAlignPoint{20, 20};
    align.vanishState = {1, 0, 0};
    view.aux->snapEdit.pointer = TAlignPoint{120, 20};
    Draw();
    EXPECT_TRUE(IsSnapRed(image.PixelGet(70, 20)));
    EXPECT_TRUE(White(image.PixelGet(70, 21)));
}

TEST_F(ViewSnapTest, MarkerSquaresAtRenderScaleAndInTheTilePath) {
    view.brushSnapMark = true;
    align.marks[0] = TAlignPoint{50, 40};
    view.cz = 2.0;
    view.images.overlayOriginX = -20;  // (50, 40) lands at (80, 80)
    Draw();
    EXPECT_TRUE(White(image.PixelGet(77, 77))) << "7 x 7 white square";
    EXPECT_TRUE(RedOverWhite(image.PixelGet(78, 78))) << "5 x 5 red square inside";
    EXPECT_TRUE(IsSnapRed(image.PixelGet(108, 80))) << "cross of +-30";
    EXPECT_TRUE(Untouched(image.PixelGet(112, 80)));

    image.Fill(kBlack);
    view.images.vectorCacheX = 10;
    view.images.vectorCacheY = 0;
    view.mz = 0.75;  // the tile path's cross reaches 30 / 0.75 = 40
    view.aux->DrawBrushSnapGPU(&image, &clip);  // (50, 40) at (110, 80)
    EXPECT_TRUE(RedOverWhite(image.PixelGet(110, 80)));
    EXPECT_TRUE(IsSnapRed(image.PixelGet(130, 80)));
    EXPECT_TRUE(IsSnapRed(image.PixelGet(150, 80)));
    EXPECT_TRUE(Untouched(image.PixelGet(152, 80)));

    image.Fill(kBlack);
    align.marks[0] = TAlignPoint{-1.0, 40};
    Draw();
    view.aux->DrawBrushSnapGPU(&image, &clip);
    EXPECT_TRUE(Untouched(image.PixelGet(18, 80))) << "no marker while it is unset";
}

TEST_F(ViewSnapTest, CurveRulerHandlesCurveAndControlFrame) {
    align.SetBrush(kAlignBrushCurve);
    align.curve = {TAlignPoint{40, 60}, TAlignPoint{60, 70}, TAlignPoint{80, 60}};
    for (int i = 0; i < 4; ++i) {
        view.aux->snapEdit.curveIcons[i].Resize(20, 20);
        view.aux->snapEdit.curveIcons[i].Fill(Bpp32(0xFF00FF00u));
    }
    align.curveWork = align.curve;
    view.aux->DrawBrushSnapCurve(&image, &clip, false);
    // Strokes follow the record in image pixels: the drawing, in window pixels, leaves it alone.
    EXPECT_EQ(align.curveWork, align.curve);
    // The points span 40 x 10; with the 15-pixel margin 70 wide, widened to 150 about the same middle.
    const TSnapRulerEdit& s = view.aux->snapEdit;
    EXPECT_EQ(s.curveBar, NRECT(-15, 21, 150, 24));
    EXPECT_EQ(s.curveIconRects[0], NRECT(-13, 23, 20, 20));
    EXPECT_EQ(s.curveIconRects[2], NRECT(31, 23, 20, 20));
    EXPECT_EQ(s.curveIconRects[3], NRECT(113, 23, 20, 20));
    EXPECT_EQ(s.curveHandles[0], NRECT(135, 57, 16, 16));
    EXPECT_EQ(s.curveHandles[1], NRECT(52, 85, 16, 16));
    EXPECT_EQ(s.curveHandles[2], NRECT(135, 85, 16, 16));
    EXPECT_EQ(image.PixelGet(120, 30), Bpp32(0xFF00FF00u)) << "the last icon is copied in";
    EXPECT_TRUE(White(image.PixelGet(143, 65))) << "round handle: white disc inside a red one";
    EXPECT_TRUE(IsSnapRed(image.PixelGet(143, 58)));
    EXPECT_TRUE(RedOverWhite(image.PixelGet(40, 60))) << "a handle at each curve point";

    // Editing: no frame, and the pointer joins the curve as its last handle.
    image.Fill(kBlack);
    align.editing = true;
    view.aux->snapEdit.pointer = TAlignPoint{150, 100};
    view.aux->DrawBrushSnapCurve(&image, &clip, false);
    EXPECT_EQ(align.curveWork, align.curve) << "the pointer joins the drawing, not the record";
    EXPECT_TRUE(Untouched(image.PixelGet(120, 30)));
    EXPECT_TRUE(RedOverWhite(image.PixelGet(149, 99)));
    EXPECT_TRUE(White(image.PixelGet(152, 102)));

    // Other kinds, or skipped: nothing, and the polyline is left alone.
    image.Fill(kBlack);
    align.SetBrush(kAlignBrushRadial);
    view.aux->DrawBrushSnapCurve(&image, &clip, false);
    EXPECT_TRUE(Untouched(image.PixelGet(149, 99)));
    EXPECT_FALSE(align.curveWork.empty());
    align.SetBrush(kAlignBrushCurve);
    view.aux->DrawBrushSnapCurve(&image, &clip, true);
    EXPECT_TRUE(Untouched(image.PixelGet(149, 99)));
}

}  // namespace
}  // namespace vuvo
