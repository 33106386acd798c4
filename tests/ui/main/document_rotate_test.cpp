// Turning the canvas and the active layer through the real main window: where a pixel lands for each
// code and kind, the undo step and its numbering, the layers that are left alone, and the free angle.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/layer/layer_kind.h"
#include "engine/undo/undo.h"
#include "tests/ui/main/document_fixture.h"
#include "tiles/screen/halftone.h"
#include "toolkit/action.h"
#include "ui/main/document/document_rotate.h"

namespace vuvo::main_test {
namespace {

// Whether the layer holds ink at the canvas point, whatever its kind.
bool RotateTestInk(const CDidudLayer& layer, int x, int y) {
    // The generic lambda picks the image that matches the layer's type and passes its answer out
    // through this variable. Callers give canvas coordinates, from which the layer offset is
    // subtracted.
    bool ink = false;
    DispatchByLayerKind(layer, [&](auto kind) {
        ink = kind.Image(layer).PixelGet(x - layer.ofsx, y - layer.ofsy).c != 0;
    });
    return ink;
}

// Sets a single pixel in the image of the active layer's own type. The point is used as an image
// coordinate without the offset, so it equals the canvas point only while the layer starts at (0,
// 0), as the tests expect of a fresh document.
void RotateTestPaint(CDidudEngine& doc, int x, int y) {
    CDidudLayer* layer = doc.ActiveLayer();
    if (layer->type == kLayer32) layer->image32.DrawXLine(x, x, y, Bpp32(0xFF204080u), 255);
    if (layer->type == kLayer8) layer->image8.DrawXLine(x, x, y, Bpp8(200), 255);
    if (layer->type == kLayer1) layer->image1.DrawXLine(x, x, y, Bpp1(1), 255);
    // The layer is updated first and the document's working copy afterwards, so the copy is
    // refreshed once the pixel is in place.
    layer->OnUpdate();
    doc.UpdateCopy();
}

// Adds nothing to the base fixture. The free angle test is the one that opens the frame, and it
// does so itself.
class DocumentRotate : public DocumentCommandTest {};

// With W = 100 and H = 50, a right turn sends (x, y) to (H - 1 - y, x), so (10, 5) lands at (44,
// 10). A left turn gives (y, W - 1 - x) = (5, 89), the mirror (W - 1 - x, y) = (89, 5), upside
// down (x, H - 1 - y) = (10, 44), and 180 degrees (89, 44).
TEST_F(DocumentRotate, CanvasTurnsPassTheirCodeAndUndoByTheRecordsNumbering) {
    struct Case {
        const char16_t* action;
        int w, h;  // canvas after the turn of a 100 x 50 canvas
        int x, y;  // where (10, 5) lands
        const char* label;
        TUndoRotType recorded;
    };
    const Case cases[] = {
        {u"ActionEditRotateRight", 50, 100, 44, 10, "Rotate (Right)", kUndoRotRight},
        {u"ActionEditRotateLeft", 50, 100, 5, 89, "Rotate (Left)", kUndoRotLeft},
        {u"ActionEditRotateMirror", 100, 50, 89, 5, "Rotate (Mirror)", kUndoMirror},
        {u"ActionEditRotateUpside", 100, 50, 10, 44, "Rotate (Upside Down)", kUndoUpsideDown},
        {u"ActionEditRotate180", 100, 50, 89, 44, "Rotate (180deg)", kUndo180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        NewDocument(100, 50);
        RotateTestPaint(Doc(), 10, 5);
        // Cleared so that the first and last events checked below belong to the turn alone.
        progress.events.clear();
        ASSERT_TRUE(form->Action(c.action)->Execute());
        EXPECT_EQ(Doc().width, c.w);
        EXPECT_EQ(Doc().height, c.h);
        EXPECT_TRUE(RotateTestInk(*Doc().LayerAt(0), c.x, c.y));
        // The starting pixel must be empty after the turn, unless it is also where the pixel
        // lands. None of the present rows has that overlap; the condition allows for rows that do.
        EXPECT_FALSE(RotateTestInk(*Doc().LayerAt(0), 10, 5) && (c.x != 10 || c.y != 5));
        ASSERT_EQ(History().Count(), 1);
        EXPECT_EQ(LastLabel(), c.label);
        // Read before the undo, while the record is still the next one to be taken back.
        EXPECT_EQ(History().NextUndo()->rotType, c.recorded);
        EXPECT_EQ(progress.events.front(), "begin");
        EXPECT_EQ(progress.events.back(), "end");
        ASSERT_TRUE(History().PopUndo(Doc()));
        EXPECT_EQ(Doc().width, 100);
        EXPECT_EQ(Doc().height, 50);
        EXPECT_TRUE(RotateTestInk(*Doc().LayerAt(0), 10, 5)) << "undo turns it back";
        while (form->MDIChildCount() > 0) delete form->MDIChildren(0);
    }
}

TEST_F(DocumentRotate, LayerTurnsEachKindInsideItsImage) {
    struct Turn {
        int kind;
        int x, y;  // where (10, 5) of a 100 x 60 layer lands
    };
    // These follow the canvas formulas with H = 60, for example 60 - 1 - 5 = 54 for the right
    // turn. The left turn lands at y 89, below the 60 rows of the canvas, so the layer's image has
    // to reach past the canvas to keep it.
    const Turn turns[] = {{kLayerTurnRight, 54, 10}, {kLayerTurnLeft, 5, 89}, {kLayerTurn180, 89, 54}};
    for (const int32_t type : {kLayer32, kLayer8, kLayer1}) {
        for (const Turn& t : turns) {
            SCOPED_TRACE(testing::Message() << "type " << type << " turn " << t.kind);
            NewDocument(100, 60, type);
            RotateTestPaint(Doc(), 10, 5);
            RotateLayer(t.kind);
            const CDidudLayer& layer = *Doc().LayerAt(0);
            EXPECT_TRUE(RotateTestInk(layer, t.x, t.y));
            EXPECT_FALSE(RotateTestInk(layer, 10, 5));
            EXPECT_EQ(Doc().width, 100) << "the canvas stays";
            // Fitted round the content again: the layer's images keep one size, which holds the canvas.
            EXPECT_EQ(layer.image1.width, layer.image32.width);
            EXPECT_EQ(layer.image8.height, layer.image32.height);
            // Offset plus size is the image's far edge in canvas coordinates, which must not fall
            // short of the canvas.
            EXPECT_GE(layer.image32.width + layer.ofsx, 100);
            EXPECT_GE(layer.image32.height + layer.ofsy, 60);
            ASSERT_EQ(History().Count(), 1);
            EXPECT_EQ(LastLabel(), "Layer (Rotate)");
            EXPECT_TRUE(Doc().edited);
            // The working copy follows, so the next stroke starts from the turned layer.
            DispatchByLayerKind(layer, [&](auto kind) {
                EXPECT_NE(kind.WorkingCopy(Doc()).PixelGet(t.x - layer.ofsx, t.y - layer.ofsy).c, 0);
            });
            ASSERT_TRUE(History().PopUndo(Doc()));
            // The layer is fetched again after the undo instead of using the reference taken
            // before it.
            EXPECT_TRUE(RotateTestInk(*Doc().LayerAt(0), 10, 5));
            while (form->MDIChildCount() > 0) delete form->MDIChildren(0);
        }
    }
}

// A layer whose content fills its canvas-sized image turns in place: the turned content starts at (0, 0)
// with its sides swapped, and the opposite turn gives back the layer as it was, also after undo and redo.
TEST_F(DocumentRotate, ATurnAndItsOppositeKeepTheLayerInPlace) {
    struct Case {
        int w, h;        // canvas and layer
        int first;       // the turn; the second is the opposite
        // For 256 x 128 a right turn gives (127 - 20, 10) = (107, 10) and a left turn (20, 255 -
        // 10) = (20, 245). With the sides exchanged the results are (235, 10) and (20, 117).
        int markX, markY;  // where the mark at (10, 20) lies after the first turn
    };
    const Case cases[] = {
        {256, 128, kLayerTurnRight, 107, 10}, {256, 128, kLayerTurnLeft, 20, 245},
        {128, 256, kLayerTurnRight, 235, 10}, {128, 256, kLayerTurnLeft, 20, 117},
    };
    // The content rectangle comes in image coordinates and is shifted by the layer offset, so that
    // it can be compared with rectangles on the canvas.
    const auto contentOf = [](const CDidudLayer& layer) {
        NRECT r;
        DispatchByLayerKind(layer, [&](auto kind) { r = kind.Image(layer).AllocatedRectDetail(); });
        return NRECT(r.x + layer.ofsx, r.y + layer.ofsy, r.w, r.h);
    };
    // Widens the raw pixel of either kind to 32 bits, which lets colour and grey layers share the
    // same checks.
    const auto value = [](const CDidudLayer& layer, int x, int y) {
        uint32_t v = 0;
        DispatchByLayerKind(layer, [&](auto kind) { v = kind.Image(layer).PixelGet(x - layer.ofsx, y - layer.ofsy).c; });
        return v;
    };
    for (const int32_t type : {kLayer32, kLayer8}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "type " << type << " " << c.w << " x " << c.h << " turn " << c.first);
            NewDocument(c.w, c.h, type);
            CDidudLayer* layer = Doc().ActiveLayer();
            if (type == kLayer32) layer->image32.Fill(Bpp32(0xFF808080u));
            if (type == kLayer8) layer->image8.Fill(Bpp8(100));
            RotateTestPaint(Doc(), 10, 20);
            const uint32_t mark = value(*layer, 10, 20), ground = value(*layer, 0, 0);
            // If the mark equalled the ground, the position checks below would pass wherever it
            // landed.
            ASSERT_NE(mark, ground);
            const NRECT whole(0, 0, c.w, c.h), turned(0, 0, c.h, c.w);
            // Fetches the layer anew at each call, because the same checks run after turns, undos
            // and redos.
            const auto expectTurned = [&](const char* when) {
                const CDidudLayer& l = *Doc().LayerAt(0);
                EXPECT_EQ(contentOf(l), turned) << when;
                EXPECT_EQ(value(l, c.markX, c.markY), mark) << when;
                EXPECT_EQ(value(l, c.h - 1, c.w - 1), ground) << when;
                // Column c.h is the first one to the right of the turned content. For 256 x 128
                // that is x 128, still on the canvas, where old pixels would remain if the turn
                // did not clear them.
                EXPECT_EQ(value(l, c.h, 0), 0u) << when << ": nothing beside the turned image";
                // A turned 256 x 128 layer has content only 128 wide, so the image must be wider
                // than its content to hold the canvas.
                EXPECT_GE(l.Width() + l.ofsx, c.w) << when << ": the image still holds the canvas";
                EXPECT_GE(l.Height() + l.ofsy, c.h) << when;
            };
            const auto expectBack = [&](const char* when) {
                const CDidudLayer& l = *Doc().LayerAt(0);
                EXPECT_EQ(contentOf(l), whole) << when;
                EXPECT_EQ(value(l, 10, 20), mark) << when;
                EXPECT_EQ(value(l, c.w - 1, c.h - 1), ground) << when;
            };
            RotateLayer(c.first);
            expectTurned("turned");
            ASSERT_TRUE(History().PopUndo(Doc()));
            expectBack("undone");
            ASSERT_TRUE(History().PopRedo(Doc()));
            expectTurned("redone");
            // The opposite turn starts from the redone state, so it also shows that a redo leaves
            // a layer that can be turned further.
            RotateLayer(c.first == kLayerTurnRight ? kLayerTurnLeft : kLayerTurnRight);
            expectBack("turned back");
            EXPECT_EQ(LayerPlacement(*Doc().LayerAt(0)), whole) << "fitted to the canvas again";
            ASSERT_TRUE(History().PopUndo(Doc()));
            expectTurned("turn back undone");
            while (form->MDIChildCount() > 0) delete form->MDIChildren(0);
        }
    }
}

// Each refusal is checked by an empty history, so a turn that does nothing must not leave a step
// for the user to undo.
TEST_F(DocumentRotate, LayersATurnCannotChangeGetNoStep) {
    NewDocument(100, 100, kLayerVector);
    RotateLayer(kLayerTurnRight);
    // Given an angle, this turns directly without asking the dialog.
    RotateLayerRad(0.5);
    EXPECT_EQ(History().Count(), 0) << "a vector layer";
    NewDocument(100, 100, kLayer32);
    Doc().LayerAt(0)->locked = true;
    RotateLayer(kLayerTurnRight);
    EXPECT_EQ(History().Count(), 0) << "a locked layer";
    // Unlocked again, or the lock would explain why the unknown codes below push nothing.
    Doc().LayerAt(0)->locked = false;
    RotateLayer(3);
    RotateLayer(-1);
    EXPECT_EQ(History().Count(), 0) << "an unknown turn";
}

TEST_F(DocumentRotate, AHalftoneIsRebuiltFromTheTurnedDensities) {
    NewDocument(100, 100, kLayer8);
    CDidudLayer* layer = Doc().ActiveLayer();
    layer->SetHalftone(kHalftoneCircle, 60, true);
    // The block covers x 10 to 29 and y 0 to 19. A right turn on a height of 100 sends x to 99 -
    // y, so it moves to x 80 to 99 and y 10 to 29, the square counted at the end.
    for (int y = 0; y < 20; ++y) layer->image8.DrawXLine(10, 29, y, Bpp8(128), 255);
    layer->OnUpdate();
    Doc().UpdateCopy();
    // Counts the set dots of the 1-bit image in a 20 x 20 square at a canvas position. The test
    // paints only the 8-bit densities, so these dots come from the halftone.
    const auto dots = [&](int x0, int y0) {
        int n = 0;
        const CDidudLayer& l = *Doc().LayerAt(0);
        for (int y = y0; y < y0 + 20; ++y)
            for (int x = x0; x < x0 + 20; ++x) n += l.image1.PixelGet(x - l.ofsx, y - l.ofsy).c;
        return n;
    };
    // Without dots here at the start, the later check for none would prove nothing.
    ASSERT_GT(dots(10, 0), 0) << "the screen shows the block";
    RotateLayer(kLayerTurnRight);
    EXPECT_EQ(dots(10, 0), 0) << "no dots where the block was";
    EXPECT_GT(dots(80, 10), 0) << "dots where it went";
}

TEST_F(DocumentRotate, FreeAngleFromTheDialog) {
    FakeRotateDialog dialog;
    OpenFrame();
    NewDocument(200, 100, kLayer8);
    CDidudLayer* layer = Doc().ActiveLayer();
    // A 20 x 20 block round the centre of the 200 x 100 layer. It supplies the ink for the
    // preview's centre pixel and maps onto itself in the quarter turn at the end.
    for (int y = 40; y < 60; ++y) layer->image8.DrawXLine(90, 109, y, Bpp8(255), 255);
    layer->OnUpdate();
    Doc().UpdateCopy();
    dialog.answer = TRotateChoice{0.0, true};
    // Without an argument the angle comes from the dialog, which gets a preview at half size, 100
    // x 50.
    RotateLayerRad();
    EXPECT_EQ(dialog.asked, 1);
    EXPECT_EQ(dialog.previewW, 100) << "the layer fitted into the box";
    EXPECT_EQ(dialog.previewH, 50);
    EXPECT_EQ(dialog.previewCentre, 0xFF000000u) << "grey layers preview as black ink on white";
    EXPECT_EQ(History().Count(), 0) << "0 degrees changes nothing";
    dialog.ok = false;
    // A real angle this time, so the missing step can only be due to Cancel.
    dialog.answer = TRotateChoice{1.0, true};
    RotateLayerRad();
    EXPECT_EQ(History().Count(), 0) << "Cancel";
    dialog.ok = true;
    // A quarter turn clockwise (negative) of the block about the layer's centre moves its corner.
    for (int y = 0; y < 10; ++y) layer->image8.DrawXLine(0, 9, y, Bpp8(255), 255);
    layer->OnUpdate();
    Doc().UpdateCopy();
    // About the centre (100, 50) a clockwise quarter turn carries (2, 2) to about (148, -48),
    // above the canvas, so the top-left corner has to end up empty.
    dialog.answer = TRotateChoice{-std::numbers::pi / 2, true};
    RotateLayerRad();
    ASSERT_EQ(History().Count(), 1);
    EXPECT_EQ(LastLabel(), "Layer (Rotate)");
    const CDidudLayer& turned = *Doc().LayerAt(0);
    EXPECT_FALSE(RotateTestInk(turned, 2, 2)) << "the corner block left the top-left corner";
    EXPECT_TRUE(RotateTestInk(turned, 100, 50)) << "the centre stays inked";
}

}  // namespace
}  // namespace vuvo::main_test
