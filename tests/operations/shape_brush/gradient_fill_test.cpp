/*
 * Runs the gradient and texture fills on a small document, then checks pixels, undo steps and the
 * event lock. StartGrad builds the layer and hands the fixture's control to the command context,
 * so a test sets layer offset, layer lock or selection after that call. Under a selection the
 * recorded rectangle follows whole 128-pixel cells in layer coordinates, and is therefore larger
 * than the painted area.
 */
#include "operations/shape_brush/gradient_fill.h"

#include "algorithms/effect/gradation.h"
#include "engine/tool/didud_control.h"
#include "operations/selection/select_commands.h"
#include "tests/operations/bucket/ops_probe.h"
#include "tests/operations/operation_fixture.h"

namespace vuvo {
namespace {

class GradientTest : public OperationTest {
public:
    void StartGrad(int32_t type, int w = 256, int h = 64) {
        Start(w, h, type);
        control.SetColor(Bpp32(0xFF000000));
        control.SetColorBG(Bpp32(0xFFFFFFFF));
        control.gradType = kGradationLinear;
        control.gradWrap = kGradationClamp;
        control.gradFill = kGradationForeBack;
        context.control = &control;
        doc.UpdateCopy();
    }
    CDidudLayer* Layer() { return doc.ActiveLayer(); }

    CDidudControl control;
};

TEST_F(GradientTest, EqualPointsDoNothingAtAll) {
    StartGrad(kLayer32);
    EventFillGrad(context, 40, 10, 40, 10, nullptr);
    EXPECT_EQ(undo.Count(), 0);
    EXPECT_EQ(Layer()->image32.PixelGet(40, 10).c, 0u);
    EXPECT_FALSE(EventLocked());
}

TEST_F(GradientTest, OneBitGradientIsTheDitherOfTheDensityRamp) {
    StartGrad(kLayer1);
    EventFillGrad(context, 0, 0, 255, 0, nullptr);
    ASSERT_EQ(undo.Count(), 1);
    EXPECT_EQ(LastLabel(), "Gradation");
    // The same ramp through the application's screen, drawn directly.
    CImageTile1 want;
    ASSERT_TRUE(want.Resize(256, 64));
    const NRECT all(0, 0, 256, 64);
    ASSERT_TRUE(DrawGrad1(want, nullptr, &all, 0, 0, 255, 255, 0, 0, 0, 0, kGradationLinear, kGradationClamp,
                          kGradationForeBack, &system.dither, nullptr));
    int dark = 0, light = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x) {
            ASSERT_EQ(Layer()->image1.PixelGet(x, y).c, want.PixelGet(x, y).c) << x << "," << y;
            // The outer strips are 32 columns by 64 rows, 2048 pixels: over 1536 must be set at
            // the foreground end and under 512 at the background end.
            if (x < 32) dark += Layer()->image1.PixelGet(x, y).c;
            if (x >= 224) light += Layer()->image1.PixelGet(x, y).c;
        }
    EXPECT_GT(dark, 32 * 64 * 3 / 4);
    EXPECT_LT(light, 32 * 64 / 4);
    EXPECT_GT(dark + light, 0);
    ASSERT_TRUE(undo.PopUndo(doc));
    EXPECT_EQ(Layer()->image1.PixelGet(0, 0).c, 0);
}

TEST_F(GradientTest, UniformSelectionCoversTheWholeLayerAndTilesLimitIt) {
    StartGrad(kLayer8, 300, 64);
    EventSelectAll(context);  // only uniform cells: no limit
    undo.Clear();
    EventFillGrad(context, 0, 0, 299, 0, nullptr);
    EXPECT_EQ(undo.NextUndo()->rect, NRECT(0, 0, 300, 64));
    // At x = 1 the ramp has lost about 1/299 of 255, leaving roughly 254; at x = 200 about 84
    // remains. The two samples lie in different cells.
    EXPECT_GT(Layer()->image8.PixelGet(1, 60).c, 250);
    EXPECT_GT(Layer()->image8.PixelGet(200, 60).c, 0);

    StartGrad(kLayer8, 300, 64);
    SelectBox(140, 10, 10, 10);
    EventFillGrad(context, 0, 0, 299, 0, nullptr);
    // The box covers x 140 to 149, inside the cell from 128 to 255. The record keeps 128 rows
    // although the layer has 64.
    EXPECT_EQ(undo.NextUndo()->rect, NRECT(128, 0, 128, 128));  // whole cells
    EXPECT_GT(Layer()->image8.PixelGet(145, 15).c, 0);
    // Row 25 is in the recorded cell but below the box, whose last row is 19, so the mask must
    // still hold back pixels within a cell.
    EXPECT_EQ(Layer()->image8.PixelGet(145, 25).c, 0);
    EXPECT_EQ(Layer()->image8.PixelGet(5, 5).c, 0);
}

TEST_F(GradientTest, CancelLeavesLayerCopyAndHistoryAsTheyWere) {
    StartGrad(kLayer32, 512, 512);
    const test::CancelProbe probe(1);
    EventFillGrad(context, 0, 0, 511, 511, &test::CancelProbe::Callback);
    // Shows that the fill got as far as the callback, so the empty results below come from a
    // cancel and not from an early refusal.
    EXPECT_GT(probe.Calls(), 0);
    EXPECT_EQ(undo.Count(), 0);
    EXPECT_EQ(Layer()->image32.PixelGet(5, 5).c, 0u);
    EXPECT_EQ(doc.copy32.PixelGet(5, 5).c, 0u);
    EXPECT_EQ(doc.copy32.PixelGet(500, 500).c, 0u);
    EXPECT_FALSE(EventLocked());
}

TEST_F(GradientTest, LockedOrHiddenLayersAndTheEditLockRefuse) {
    for (const int which : {0, 1, 2}) {
        SCOPED_TRACE(which);
        StartGrad(kLayer32);
        if (which == 0) Layer()->locked = true;
        if (which == 1) Layer()->visible = false;
        if (which == 2) SetEventLocked(true);
        EventFillGrad(context, 0, 0, 100, 0, nullptr);
        EXPECT_EQ(undo.Count(), 0);
        // A refused fill must leave a lock it did not take. The lock would carry over to the next
        // round, so it is released by hand.
        EXPECT_EQ(EventLocked(), which == 2);
        SetEventLocked(false);
    }
}

TEST_F(GradientTest, TextureCoversTheWholeLayerOrTheSelectionCells) {
    CImageTile32 texture;
    ASSERT_TRUE(texture.Resize(8, 8));
    texture.Fill(Bpp32(0xFF00FF00));
    for (const bool selection : {false, true}) {
        SCOPED_TRACE(selection);
        StartGrad(kLayer32, 300, 64);
        Layer()->ofsx = 128;
        if (selection) SelectBox(140, 10, 10, 10);
        CFilterTextureInfo info;
        EventFillTexture(context, &texture, nullptr, nullptr, &info);
        ASSERT_EQ(undo.Count(), 1);
        EXPECT_EQ(LastLabel(), "Fill (Texture)");
        EXPECT_EQ(info.maskOffsetX, 128);
        // With an offset of 128 the canvas starts at layer x -128, while the box at canvas x 140
        // to 149 falls on layer x 12 to 21, in the first cell.
        EXPECT_EQ(undo.NextUndo()->rect, selection ? NRECT(0, 0, 128, 128) : NRECT(-128, 0, 300, 64));
        // Canvas (145, 15) is layer (17, 15).
        EXPECT_EQ(Layer()->image32.PixelGet(17, 15).c, 0xFF00FF00u);
        EXPECT_EQ(Layer()->image32.PixelGet(17, 25).c, selection ? 0u : 0xFF00FF00u);
        EXPECT_EQ(Layer()->image32.PixelGet(200, 25).c, 0u);  // canvas x 328: past the canvas
    }
}

}  // namespace
}  // namespace vuvo
