/*
 * Exercises the commands that turn the canvas, mirror or flip one layer, crop, flatten, and delete
 * draft layers. A test marks a few pixels, runs a command, then compares the returned flags, the
 * undo label and the places where the marks landed; many also pop the undo record and look for the
 * old state. A result of 0 means that the command refused, and those cases check that the document
 * was left as it was. A second fixture builds a fixed stack with two folders for the draft tests.
 */
#include "operations/mirror/canvas_commands.h"
#include "operations/mirror/layer_mirror.h"

#include "tests/operations/operation_fixture.h"

namespace vuvo {
namespace {

constexpr TBpp32 kMirrorRed = Bpp32(0xFFFF0000);
constexpr TBpp32 kBlue = Bpp32(0xFF0000FF);

class MirrorTest : public OperationTest {
public:
    // Looks the layer up on each call, since undo can replace the object and a held pointer would
    // then be stale.
    CDidudLayer* Layer() { return doc.ActiveLayer(); }
    // Writes straight into image32, so it suits 32-bit layers only and adds no undo record. The
    // rotation test relies on that when it expects a count of 1.
    void Paint(int x, int y, int w, int h, TBpp32 c) {
        CFillInfo<TBpp32> info;
        info.color = c;
        Layer()->image32.Fill(&info, x, y, w, h);
    }
    uint32_t Pixel(int x, int y) { return Layer()->image32.PixelGet(x, y).c; }
};

TEST_F(MirrorTest, RotationArgumentsTurnTheCanvasUnderTheirLabelsAndUndoTurnsBack) {
    struct Case {
        int argument;
        const char* label;
        TUndoRotType recorded;
        int w, h, x, y;  // canvas size and where the pixel from (10, 20) lands
    };
    // On the 200 by 100 canvas a right turn sends (x, y) to (99 - y, x), so (10, 20) lands on (79,
    // 10). A left turn sends it to (y, 199 - x), which is (20, 189). The mirror gives 199 - 10 =
    // 189, the flip gives 99 - 20 = 79, and the half turn does both. The unequal sides make a
    // missed swap of width and height visible.
    const Case cases[] = {
        {0, "Rotate (Right)", kUndoRotRight, 100, 200, 79, 10},
        {1, "Rotate (Left)", kUndoRotLeft, 100, 200, 20, 189},
        {2, "Rotate (Mirror)", kUndoMirror, 200, 100, 189, 20},
        {3, "Rotate (Upside Down)", kUndoUpsideDown, 200, 100, 10, 79},
        {4, "Rotate (180deg)", kUndo180, 200, 100, 189, 79},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Start(200, 100);
        Paint(10, 20, 1, 1, kMirrorRed);
        EXPECT_EQ(RotateLabel(c.argument), c.label);
        EXPECT_EQ(EventRotate(context, c.argument), 0xAA0);
        ASSERT_EQ(undo.Count(), 1);
        EXPECT_EQ(LastLabel(), c.label);
        EXPECT_EQ(undo.NextUndo()->type, kUndoRotate);
        EXPECT_EQ(undo.NextUndo()->rotType, c.recorded);
        EXPECT_EQ(doc.width, c.w);
        EXPECT_EQ(doc.height, c.h);
        EXPECT_EQ(Pixel(c.x, c.y), kMirrorRed.c);
        EXPECT_TRUE(doc.edited);
        ASSERT_TRUE(undo.PopUndo(doc));
        EXPECT_EQ(doc.width, 200);
        EXPECT_EQ(Pixel(10, 20), kMirrorRed.c);
    }
    // The values just before and just after the valid range 0 to 4, and one far beyond it.
    for (const int bad : {-1, 5, 40}) {
        SCOPED_TRACE(bad);
        Start(200, 100);
        Paint(10, 20, 1, 1, kMirrorRed);
        // Cleared by hand so that the check below can only see a change made by the refused
        // command.
        doc.edited = false;
        EXPECT_EQ(RotateLabel(bad), "");
        EXPECT_EQ(EventRotate(context, bad), 0);
        EXPECT_EQ(undo.Count(), 0);
        EXPECT_FALSE(doc.edited);
        EXPECT_EQ(Pixel(10, 20), kMirrorRed.c);
    }
}

TEST_F(MirrorTest, RectangleSelectionMirrorsInsideItsBoundsAndKeepsTheMask) {
    Start(64, 64);
    Paint(0, 0, 64, 64, kMirrorRed);
    Paint(12, 12, 1, 1, kBlue);
    SelectBox(10, 10, 20, 10);
    // SelectBox marks the selection as a free shape, so the type has to be set after it. A
    // rectangle mirrored within its own bounds covers the same pixels, which is why the mask may
    // stay as it is.
    doc.ActiveSelect()->selectType = kSelectRect;
    EXPECT_EQ(EventLayerMirror(context), 0x121);
    EXPECT_EQ(LastLabel(), "Layer Edit (Mirror)");
    EXPECT_EQ(Pixel(27, 12), kBlue.c);  // 10 + (29 - 12)
    EXPECT_EQ(Pixel(12, 12), kMirrorRed.c);
    EXPECT_EQ(MaskAt(12, 12), 255);
    EXPECT_EQ(MaskAt(30, 12), 0);
    ASSERT_TRUE(undo.PopUndo(doc));
    EXPECT_EQ(Pixel(12, 12), kBlue.c);

    // The undo put blue back at (12, 12), so the flip starts from the same picture as the mirror
    // did.
    EXPECT_EQ(EventLayerUpsideDown(context), 0x121);
    EXPECT_EQ(LastLabel(), "Layer Edit (Upside Down)");
    EXPECT_EQ(Pixel(12, 17), kBlue.c);  // 10 + (19 - 12)
}

TEST_F(MirrorTest, FreeSelectionMovesPixelsAndMaskTogether) {
    Start(64, 64);
    Paint(0, 0, 64, 64, kMirrorRed);
    Paint(10, 15, 1, 1, kBlue);
    // An L: the top bar (10..19, 10..11) and the left leg (10..11, 12..19).
    SelectBox(10, 10, 10, 2);
    // This fill adds to the mask already there. The bounds of the L are columns and rows 10 to 19,
    // so the mirror sends column x to 29 - x, and the leg moves from columns 10 and 11 to columns
    // 19 and 18.
    SelectBox(10, 12, 2, 8);
    EXPECT_EQ(EventLayerMirror(context), 0x121);
    EXPECT_EQ(Pixel(19, 15), kBlue.c);  // moved with the leg
    EXPECT_EQ(Pixel(10, 15), 0u);       // the leg's old place is cut out
    EXPECT_EQ(Pixel(15, 15), kMirrorRed.c);   // unselected pixels stay
    EXPECT_EQ(Pixel(18, 12), kMirrorRed.c);   // the red of the leg, mirrored
    EXPECT_EQ(MaskAt(19, 15), 255);
    EXPECT_EQ(MaskAt(10, 15), 0);
    // The bar spans the full width of the bounds, so it maps onto itself and this corner stays
    // selected.
    EXPECT_EQ(MaskAt(10, 10), 255);
    ASSERT_TRUE(undo.PopUndo(doc));
    EXPECT_EQ(Pixel(10, 15), kBlue.c);
    EXPECT_EQ(Pixel(19, 15), kMirrorRed.c);
    EXPECT_EQ(MaskAt(10, 15), 255);
    EXPECT_EQ(MaskAt(19, 15), 0);
}

TEST_F(MirrorTest, FreeSelectionMirrorOnEveryDepth) {
    for (const int32_t type : {kLayer32, kLayer8, kLayer1}) {
        SCOPED_TRACE(type);
        Start(64, 64, type);
        // Undo of a whole-layer step puts a new layer object in the slot: look it up each time.
        auto ink = [&](int x, int y) -> uint32_t {
            // The depths keep their pixels in different image members; reducing them to one plain
            // number lets the same checks serve all three.
            const CDidudLayer* l = Layer();
            return type == kLayer32 ? l->image32.PixelGet(x, y).c
                                    : type == kLayer8 ? l->image8.PixelGet(x, y).c : l->image1.PixelGet(x, y).c;
        };
        // Ink under the leg of the L and beside the selection.
        for (const int x : {10, 30}) {
            CDidudLayer* l = Layer();
            if (type == kLayer32) Paint(x, 15, 1, 1, kBlue);
            CFillInfo<TBpp8> d;
            d.color = TBpp8{200};
            if (type == kLayer8) l->image8.Fill(&d, x, 15, 1, 1);
            CFillInfo<TBpp1> b;
            b.color = TBpp1{1};
            if (type == kLayer1) l->image1.Fill(&b, x, 15, 1, 1);
        }
        // Read back from the layer instead of written as a constant, because the stored value
        // differs with the depth.
        const uint32_t on = ink(10, 15);
        SelectBox(10, 10, 10, 2);
        SelectBox(10, 12, 2, 8);
        EXPECT_EQ(EventLayerUpsideDown(context), 0x121);
        // Flipped within rows 10..19: row 15 goes to row 14; the leg now runs over rows 10..17, the bar
        // below it.
        EXPECT_EQ(ink(10, 14), on);
        // Row 15 now holds what row 14 had, and row 14 was never inked.
        EXPECT_EQ(ink(10, 15), 0u);
        EXPECT_EQ(ink(30, 15), on);
        EXPECT_EQ(MaskAt(10, 19), 255);
        ASSERT_TRUE(undo.PopUndo(doc));
        EXPECT_EQ(ink(10, 15), on);
        EXPECT_EQ(EventLayerMirror(context), 0x121);
        EXPECT_EQ(ink(19, 15), on);
        // The source of column 10 is column 19, which is not selected at row 15, so nothing comes
        // in to replace the ink that left.
        EXPECT_EQ(ink(10, 15), 0u);
        EXPECT_EQ(ink(30, 15), on);
    }
}

TEST_F(MirrorTest, WholeLayerTurnsAboutItsCentreAndLockedLayersStay) {
    Start(300, 100, kLayer8);
    CFillInfo<TBpp8> ink;
    ink.color = TBpp8{77};
    Layer()->image8.Fill(&ink, 0, 5, 1, 1);
    // With no selection the mirror covers the whole layer, and column 0 goes to 299 - 0 = 299.
    EXPECT_EQ(EventLayerMirror(context), 0x121);
    EXPECT_EQ(Layer()->image8.PixelGet(299, 5).c, 77);
    EXPECT_EQ(Layer()->image8.PixelGet(0, 5).c, 0);
    ASSERT_TRUE(undo.PopUndo(doc));
    EXPECT_EQ(Layer()->image8.PixelGet(0, 5).c, 77);

    Layer()->locked = true;
    // Drops what the first half left in the history, so that a count of 0 speaks for the two
    // refused commands alone.
    undo.Clear();
    EXPECT_EQ(EventLayerMirror(context), 0);
    EXPECT_EQ(EventLayerUpsideDown(context), 0);
    EXPECT_EQ(undo.Count(), 0);
    EXPECT_EQ(Layer()->image8.PixelGet(0, 5).c, 77);
}

TEST_F(MirrorTest, CropToARectangleDropsTheSelectionAndToAnEllipseKeepsIt) {
    Start(200, 100);
    Paint(10, 20, 1, 1, kMirrorRed);
    SelectBox(10, 20, 30, 40);
    doc.ActiveSelect()->selectType = kSelectRect;
    // The crop takes the bounds of the selection, so the canvas becomes 30 by 40 and the pixel at
    // (10, 20) moves to the origin.
    EXPECT_EQ(EventTrim(context, nullptr), 0x11);
    EXPECT_EQ(doc.width, 30);
    EXPECT_EQ(doc.height, 40);
    EXPECT_EQ(Pixel(0, 0), kMirrorRed.c);
    // Once cropped, the rectangle would cover the entire canvas, so the mask is left with nothing
    // allocated.
    EXPECT_TRUE(doc.ActiveSelect()->mask.AllocatedRect().IsNull());
    // The crop has to end with the edit lock off, since a lock left on would make the next crop
    // refuse.
    EXPECT_FALSE(EventLocked());

    Start(200, 100);
    CImageTile8& mask = Mask();
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            // An ellipse centred on (100, 50) with half axes 40 and 20. Adding 0.5 tests the
            // middle of a pixel, which keeps the shape symmetrical: it covers columns 60 to 139
            // and rows 30 to 69, hence the crop to 80 by 40.
            const double dx = (x + 0.5 - 100) / 40, dy = (y + 0.5 - 50) / 20;
            if (dx * dx + dy * dy <= 1.0) {
                CFillInfo<TBpp8> info;
                info.color = TBpp8{255};
                mask.Fill(&info, x, y, 1, 1);
            }
        }
    doc.ActiveSelect()->selectType = kSelectShape;
    EXPECT_EQ(EventTrim(context, nullptr), 0x11);
    EXPECT_EQ(doc.width, 80);
    EXPECT_EQ(doc.height, 40);
    EXPECT_EQ(MaskAt(0, 20), 255);  // the ellipse now touches the left edge
    // The corner lies outside the ellipse, which shows that the mask kept its shape instead of
    // becoming the bounding box.
    EXPECT_EQ(MaskAt(0, 0), 0);
}

TEST_F(MirrorTest, CropRefusesAnEmptySelectionAndTheEditLock) {
    Start(200, 100);
    EXPECT_EQ(EventTrim(context, nullptr), 0);
    EXPECT_EQ(doc.width, 200);
    // A tile without a selected pixel is no crop rectangle either.
    ASSERT_NE(Mask().TileAlloc(1, 0), nullptr);
    EXPECT_EQ(EventTrim(context, nullptr), 0);
    EXPECT_EQ(doc.width, 200);
    EXPECT_FALSE(EventLocked());

    SelectBox(5, 5, 3, 3);
    // The box above could be cropped, so the lock is the only ground left for refusing. TearDown
    // takes the lock off again.
    SetEventLocked(true);
    EXPECT_EQ(EventTrim(context, nullptr), 0);
    EXPECT_EQ(doc.width, 200);
}

TEST_F(MirrorTest, FlattenKeepsTheTextLayersAboveTheMergedPicture) {
    Start(64, 64);
    doc.dpi = 350;
    Paint(5, 5, 1, 1, kMirrorRed);
    int index = 0;
    CDidudLayer* text = doc.AddLayerText(&index, false);
    ASSERT_NE(text, nullptr);
    text->name = u"words";
    doc.AddLayer32(&index, false);
    Paint(6, 5, 1, 1, kBlue);
    EXPECT_EQ(EventMergeWithoutTextLayer(context), 0xAA0);
    EXPECT_EQ(LastLabel(), "Merge");
    // The two raster layers become one at the bottom and the text layer moves above it, although
    // one of them lay over the text before.
    ASSERT_EQ(doc.layers.count, 2);
    EXPECT_EQ(doc.LayerAt(0)->type, kLayer32);
    EXPECT_EQ(doc.LayerAt(0)->image32.PixelGet(5, 5).c, kMirrorRed.c);
    EXPECT_EQ(doc.LayerAt(0)->image32.PixelGet(6, 5).c, kBlue.c);
    EXPECT_EQ(doc.LayerAt(1)->type, kLayerText);
    EXPECT_EQ(doc.LayerAt(1)->name, u"words");
    // Folder membership refers to layers by id, so the merged layer must not share the id of a
    // layer that was kept.
    EXPECT_NE(doc.LayerAt(0)->id, doc.LayerAt(1)->id);
    EXPECT_EQ(doc.dpi, 350);
    EXPECT_TRUE(doc.CheckLayerStack(false));
    ASSERT_TRUE(undo.PopUndo(doc));
    EXPECT_EQ(doc.layers.count, 3);
}

class DraftTest : public OperationTest {
public:
    // Slots bottom to top: base, inner (in F1), F1 (draft folder), kept (in F2), draft (in F2), F2, top.
    void Build() {
        Start(64, 64);
        int index = 0;
        for (int i = 0; i < 6; ++i) doc.AddLayer32(&index, false);
        // Plain layers are turned into folders by hand. A folder sits above its contents, so its
        // children have lower indices, and the CheckLayerStack call at the end confirms that the
        // arrangement is valid.
        Layer(2)->type = kLayerFolder;
        Layer(5)->type = kLayerFolder;
        // Parents are named by id, not by slot, so these links still hold when a deletion shifts
        // the slots.
        Layer(1)->parentId = Layer(2)->id;
        Layer(3)->parentId = Layer(5)->id;
        Layer(4)->parentId = Layer(5)->id;
        Layer(2)->draft = true;
        Layer(4)->draft = true;
        Layer(0)->name = u"base";
        Layer(3)->name = u"kept";
        Layer(6)->name = u"top";
        ASSERT_TRUE(doc.CheckLayerStack(false));
    }
    CDidudLayer* Layer(int i) { return doc.LayerAt(i); }
};

TEST_F(DraftTest, DraftFoldersAndNestedDraftsGoAndTheTopBecomesActive) {
    Build();
    // The bottom layer is made active so that the change to the top one can be seen.
    doc.SetActive(0);
    EXPECT_TRUE(CanDraftDelete(context));
    EXPECT_EQ(EventDraftDelete(context), 0xAA0);
    EXPECT_EQ(LastLabel(), "Delete Draft");
    // Three of the seven layers go: the draft folder F1, the layer inside it although it is not
    // marked itself, and the draft inside F2. F2 stays with its remaining child.
    ASSERT_EQ(doc.layers.count, 4);
    EXPECT_EQ(Layer(0)->name, u"base");
    EXPECT_EQ(Layer(1)->name, u"kept");
    EXPECT_TRUE(Layer(2)->TypeFolder());
    EXPECT_EQ(Layer(3)->name, u"top");
    EXPECT_EQ(doc.ActiveIndex(), 3);
    EXPECT_TRUE(system.antsShown);
    ASSERT_TRUE(undo.PopUndo(doc));
    EXPECT_EQ(doc.layers.count, 7);
}

TEST_F(DraftTest, TheStackIsNeverEmptied) {
    Start(64, 64);
    EXPECT_FALSE(CanDraftDelete(context));  // no draft
    doc.ActiveLayer()->draft = true;
    EXPECT_FALSE(CanDraftDelete(context));  // every layer a draft
    EXPECT_EQ(EventDraftDelete(context), 0);
    EXPECT_EQ(doc.layers.count, 1);
    EXPECT_EQ(undo.Count(), 0);

    // The only plain layer lies in a draft folder: removing the folder would take it along.
    Build();
    for (const int i : {0, 2, 3, 4, 5, 6}) Layer(i)->draft = true;
    EXPECT_FALSE(CanDraftDelete(context));
    EXPECT_EQ(EventDraftDelete(context), 0);
    EXPECT_EQ(doc.layers.count, 7);
}

}  // namespace
}  // namespace vuvo
