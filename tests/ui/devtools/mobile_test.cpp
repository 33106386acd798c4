// The reduced engine facade: its stack as built, the records and labels of its operations, the rotation
// map, merge and filter guards, preview scaling, Gamma, selection transforms, checked layer indexes, the
// layer a property record names, and the order it releases its objects in.
#include "ui/devtools/mobile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "algorithms/blur/gauss_blur.h"
#include "algorithms/effect/mosaic.h"
#include "algorithms/filter_frame.h"
#include "core/image/image_view.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/settings/system.h"
#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "engine/undo/undo.h"
#include "input/event.h"
#include "ui/devtools/bench_timing.h"
#include "ui/panels/navi_view.h"
#include "view/commands/view_event.h"
#include "view/draw/view_filter.h"
#include "view/floating/floating.h"
#include "view/geometry/view_info.h"
#include "view/view.h"

namespace vuvo {
namespace {

// A pattern of unequal pixels over part of the active layer, so that filters and turns show.
void MobilePaint(CDidudMobile& m) {
    // Draws straight into the active layer's image. Anything other than kLayer8 is written to
    // image32, so the caller must have an 8-bit or 32-bit raster layer active, not a folder or a
    // text layer.
    CDidudLayer* layer = m.Engine()->ActiveLayer();
    // Both ends of DrawXLine are drawn, so each row gets runs of 4 pixels with 3 untouched between
    // them: 30 to 33, 37 to 40, and so on up to 254 to 257. The 32-bit colour stays opaque because
    // its varying part is at most 254 * 977 + 299 * 131 = 287327, which never reaches the alpha
    // byte.
    for (int y = 40; y < 300; ++y)
        for (int x = 30; x < 260; x += 7) {
            if (layer->type == kLayer8)
                layer->image8.DrawXLine(x, x + 3, y, TBpp8{static_cast<uint8_t>((x * 3 + y) & 0xFF)}, 255);
            else
                layer->image32.DrawXLine(x, x + 3, y, TBpp32{0xFF000000u | static_cast<uint32_t>(x * 977 + y * 131)},
                                         255);
        }
    // The pixels were changed behind the engine's back, so the layer and then the engine's copy
    // are told about it before a test goes on to use them.
    layer->OnUpdate();
    m.Engine()->UpdateCopy();
}

// A second 32-bit layer, active, with the history emptied after it.
void MobileSecondLayer(CDidudMobile& m) {
    // Clearing drops the record that AddLayer32 pushes, so a test that counts records afterwards
    // sees only those of the operation it is about.
    m.AddLayer32();
    m.History()->Clear();
}

// A negative index means the active layer. Layers that are not 8-bit are digested through image32,
// so the result says something about pixels only for 8-bit and 32-bit layers.
uint64_t MobileLayerDigest(const CDidudMobile& m, int i = -1) {
    const CDidudLayer* layer = m.Engine()->LayerAt(i < 0 ? m.Engine()->ActiveIndex() : i);
    if (layer->type == kLayer8) return DevBenchDigest(layer->image8);
    return DevBenchDigest(layer->image32);
}

TEST(Mobile, AFreshFacadeHoldsOneThirtyTwoBitLayerAndAnEmptyHistory) {
    CDidudMobile m;
    EXPECT_EQ(m.Engine()->width, 500);
    EXPECT_EQ(m.Engine()->height, 700);
    EXPECT_EQ(m.Engine()->layers.count, 1);
    EXPECT_EQ(m.GetLayerBpp(0), 32);
    EXPECT_FALSE(m.CanUndo());
    EXPECT_FALSE(m.CanRedo());
    // -1 is the answer for an empty history. When there is a record, the same call returns the
    // kind of the record it undid, as the rotation and merge tests check.
    EXPECT_EQ(m.Undo(nullptr), -1);
    EXPECT_EQ(m.Redo(nullptr), -1);
    EXPECT_EQ(m.Navigator()->view.width, 128);
    EXPECT_EQ(m.Navigator()->view.height, 128);
    EXPECT_FALSE(m.System()->grid.shown);
    EXPECT_FALSE(m.System()->rulerShow);
    EXPECT_EQ(m.Control()->bezier, 0);
    // Compares addresses: the event side must work with the one shared tool object, not with a
    // tool of its own.
    EXPECT_EQ(m.Event()->Tool(), &DidudTool());
    // The engine points at the facade's own settings and align objects rather than at copies, so
    // both have to outlive it. The release order test at the end of the file holds the facade to
    // that.
    EXPECT_EQ(m.Engine()->system, m.System());
    EXPECT_EQ(m.Engine()->align, m.Align());
}

TEST(Mobile, EachOperationPushesItsRecordUnderItsLabel) {
    // Each row is one call on a new facade. The kind and label are compared only when records is
    // not 0, and an empty label in a row with a record means that the record must carry no label.
    const struct {
        const char* name;
        std::function<void(CDidudMobile&)> run;
        int records;  // pushed by the operation
        TUndoType kind;
        std::string label;
    } cases[] = {
        {"rotate left", [](CDidudMobile& m) { m.CanvasRotate(kMobileRotateLeft); }, 1, kUndoRotate, ""},
        {"rotate 5", [](CDidudMobile& m) { m.CanvasRotate(5); }, 0, 0, ""},
        {"resize", [](CDidudMobile& m) { m.CanvasResize(300, 200, 4); }, 1, kUndoCore, ""},
        {"resolution", [](CDidudMobile& m) { m.CanvasResolution(250, 350, 300); }, 1, kUndoCore, ""},
        {"crop without selection", [](CDidudMobile& m) { m.CanvasCrop(); }, 0, 0, ""},
        {"add 32", [](CDidudMobile& m) { m.AddLayer32(); }, 1, kUndoLayerAdd, "Layer Add (32bpp)"},
        {"add 8", [](CDidudMobile& m) { m.AddLayer8(); }, 1, kUndoLayerAdd, "Layer Add (8bpp)"},
        {"add 1", [](CDidudMobile& m) { m.AddLayer1(); }, 1, kUndoLayerAdd, "Layer Add (1bpp)"},
        {"add folder", [](CDidudMobile& m) { m.AddLayerFolder(); }, 1, kUndoLayerAdd, "Layer Add (Folder)"},
        {"add text", [](CDidudMobile& m) { m.AddLayerText(); }, 1, kUndoLayerAdd, "Layer Add (Text)"},
        {"delete", [](CDidudMobile& m) { MobileSecondLayer(m); m.DeleteLayer(); }, 1, kUndoLayerDelete, "Layer (Delete)"},
        {"duplicate", [](CDidudMobile& m) { m.LayerDuplicate(); }, 1, kUndoLayerAdd, "Layer (Copy)"},
        {"lower", [](CDidudMobile& m) { MobileSecondLayer(m); m.LayerLower(); }, 1, kUndoLayerInserts, "Layer (Inserts)"},
        {"merge down at the bottom", [](CDidudMobile& m) { m.LayerMergeDown(); }, 0, 0, ""},
        {"merge folder on a raster layer", [](CDidudMobile& m) { m.LayerMergeFolder(); }, 1, kUndoCore, ""},
        {"alpha", [](CDidudMobile& m) { m.SetLayerAlpha(0, 100); }, 1, kUndoLayerProp, ""},
        {"blend", [](CDidudMobile& m) { m.SetLayerBlend(0, 3); }, 1, kUndoLayerProp, ""},
        {"colour", [](CDidudMobile& m) { m.SetLayerColor(0, TBpp32{0xFF00FF00u}); }, 1, kUndoLayerProp, ""},
        {"name", [](CDidudMobile& m) { m.SetLayerName(0, u"ink"); }, 1, kUndoLayerProp, ""},
        {"clipping", [](CDidudMobile& m) { m.SetLayerClipping(0, true); }, 1, kUndoLayerProp, ""},
        {"lock alpha", [](CDidudMobile& m) { m.SetLayerLockAlpha(0, true); }, 1, kUndoLayerProp, ""},
        {"effect", [](CDidudMobile& m) { m.SetLayerEffect(0, 1, 4); }, 1, kUndoLayerProp, ""},
        {"visible", [](CDidudMobile& m) { m.SetLayerVisible(0, false); }, 0, 0, ""},
        {"folder open", [](CDidudMobile& m) { m.SetFolderOpen(0, true); }, 0, 0, ""},
        {"bad index", [](CDidudMobile& m) { m.SetLayerAlpha(7, 10); m.SetLayerName(-1, u"x"); }, 0, 0, ""},
        {"done without transform", [](CDidudMobile& m) { m.DoneSelectTransform(1); }, 0, 0, ""},
    };
    for (const auto& c : cases) {
        // A new facade for each row keeps the count exact, since its history starts empty. Rows
        // that need a second layer go through MobileSecondLayer, so "delete" counts 1 and not 2.
        CDidudMobile m;
        m.OnResize(400, 300);
        // Taken before the operation runs, and used only by the folder merge row below.
        const uint64_t before = MobileLayerDigest(m, 0);
        c.run(m);
        EXPECT_EQ(m.History()->Count(), c.records) << c.name;
        if (c.records == 0) continue;
        const TUndoData* d = m.History()->NextUndo();
        // A fatal check, because the lines after it read through the pointer.
        ASSERT_NE(d, nullptr) << c.name;
        EXPECT_EQ(d->type, c.kind) << c.name;
        EXPECT_EQ(d->label, c.label) << c.name;
        // Merging a folder while a raster layer is active still pushes a record, but must leave
        // both the layer count and the pixels as they were. The name is wrapped in a string so
        // that its text is compared and not its address.
        if (std::string(c.name) == "merge folder on a raster layer") {
            EXPECT_EQ(m.Engine()->layers.count, 1);
            EXPECT_EQ(MobileLayerDigest(m, 0), before);
        }
    }
}

TEST(Mobile, NewCanvasesReplaceTheDocumentAndEmptyTheHistory) {
    const struct {
        const char* name;
        std::function<void(CDidudMobile&)> run;
        int width, height, bpp, dpi;
    } cases[] = {
        {"32-bit", [](CDidudMobile& m) { m.CanvasNew(640, 480, 350); }, 640, 480, 32, 350},
        {"32-bit, no dpi", [](CDidudMobile& m) { m.CanvasNew(64, 48, 0); }, 64, 48, 32, 600},
        {"1-bit", [](CDidudMobile& m) { m.CanvasNew1(320, 200); }, 320, 200, 1, 72},
        {"8-bit", [](CDidudMobile& m) { m.CanvasNew8(200, 320); }, 200, 320, 8, 72},
        {"image", [](CDidudMobile& m) {
             // The canvas must take its size from the image, here 90 by 60, since the call is
             // given no other size.
             CImageViewWin32 image;
             image.Resize(90, 60);
             image.Fill(TBpp32{0xFF0000FFu});
             m.CanvasNew(nullptr, image);
         }, 90, 60, 32, 72},
    };
    for (const auto& c : cases) {
        CDidudMobile m;
        m.OnResize(300, 200);
        // The rows for 1-bit, 8-bit and image canvases pass no dpi and expect this 72 afterwards.
        // The row that passes 0 expects 600 instead, so a zero dpi does not mean keeping the
        // current one.
        m.Engine()->SetDpi(72);
        // Gives the old document a second layer and an undo record, so that a canvas call which
        // kept either would fail the checks on the layer count and the history.
        m.AddLayer8();
        // The mirror and the rotation are moved away from 1.0 and 0.0 so that the reset done by
        // the new canvas can be seen.
        m.View()->info->mirrorX = -1.0;
        m.View()->info->SetRot(1.0);
        c.run(m);
        EXPECT_FALSE(m.CanUndo()) << c.name;
        EXPECT_EQ(m.Engine()->width, c.width) << c.name;
        EXPECT_EQ(m.Engine()->height, c.height) << c.name;
        EXPECT_EQ(m.Engine()->layers.count, 1) << c.name;
        EXPECT_EQ(m.GetLayerBpp(0), c.bpp) << c.name;
        EXPECT_EQ(m.Engine()->Dpi(), c.dpi) << c.name;
        EXPECT_EQ(m.View()->info->mirrorX, 1.0) << c.name;
        EXPECT_EQ(m.View()->info->rot, 0.0) << c.name;
    }
}

// The expected positions follow from one pixel at (10, 20) on a 500 by 700 canvas. Left gives (y,
// 499 - x) = (20, 489), right gives (699 - y, x) = (679, 10), mirror gives (499 - x, y) = (489,
// 20). Upside down gives (x, 699 - y) = (10, 679), so it is a vertical flip and not a half turn,
// which would land on (489, 679).
TEST(Mobile, RotationKindsMapToTheirTurnsAndRecords) {
    const struct {
        int kind;
        TUndoRotType recorded;
        int width, height, x, y;
    } cases[] = {
        {kMobileRotateLeft, kUndoRotLeft, 700, 500, 20, 489},
        {kMobileRotateRight, kUndoRotRight, 700, 500, 679, 10},
        {kMobileMirror, kUndoMirror, 500, 700, 489, 20},
        {kMobileUpsideDown, kUndoUpsideDown, 500, 700, 10, 679},
    };
    for (const auto& c : cases) {
        CDidudMobile m;
        // Start and end are the same column, so this draws a single pixel. It lies off both centre
        // lines, which makes the four results differ.
        m.Engine()->ActiveLayer()->image32.DrawXLine(10, 10, 20, TBpp32{0xFF123456u}, 255);
        m.CanvasRotate(c.kind);
        EXPECT_EQ(m.History()->NextUndo()->rotType, c.recorded) << c.kind;
        EXPECT_EQ(m.Engine()->width, c.width) << c.kind;
        EXPECT_EQ(m.Engine()->height, c.height) << c.kind;
        EXPECT_EQ(m.Engine()->ActiveLayer()->image32.PixelGet(c.x, c.y).c, 0xFF123456u) << c.kind;
        // Undo must bring back the size as well as the pixels, so the pixel is looked up at its
        // first position again.
        EXPECT_EQ(m.Undo(nullptr), kUndoRotate);
        EXPECT_EQ(m.Engine()->width, 500);
        EXPECT_EQ(m.Engine()->ActiveLayer()->image32.PixelGet(10, 20).c, 0xFF123456u) << c.kind;
    }
    // Kind 5 is not a rotation. It must leave the canvas size and also the view centre alone, so
    // the centre is first moved to a known place.
    CDidudMobile m;
    m.OnResize(400, 300);
    m.View()->SetViewCenter(120.0, 340.0);
    m.CanvasRotate(5);
    double cx = 0.0, cy = 0.0;
    m.View()->GetViewCenter(&cx, &cy);
    EXPECT_NEAR(cx, 120.0, 1e-6);
    EXPECT_NEAR(cy, 340.0, 1e-6);
    EXPECT_EQ(m.Engine()->width, 500);
}

TEST(Mobile, MergeDownNeedsALayerBelow) {
    CDidudMobile m;
    // The only layer is at index 0 with nothing beneath it, so the call must return without a
    // record.
    m.LayerMergeDown();
    EXPECT_FALSE(m.CanUndo());
    m.AddLayer32();
    ASSERT_EQ(m.Engine()->ActiveIndex(), 1);
    MobilePaint(m);
    // Removes the record of the added layer, so that the count of 1 below belongs to the merge
    // alone.
    m.History()->Clear();
    m.LayerMergeDown();
    ASSERT_EQ(m.History()->Count(), 1);
    EXPECT_EQ(m.History()->NextUndo()->type, kUndoLayerMerge);
    EXPECT_EQ(m.History()->NextUndo()->label, "");
    EXPECT_EQ(m.Engine()->layers.count, 1);
    EXPECT_EQ(m.Undo(nullptr), kUndoLayerMerge);
    EXPECT_EQ(m.Engine()->layers.count, 2);
}

TEST(Mobile, CropCutsTheCanvasToTheSelectionInUse) {
    CDidudMobile m;
    CDidudSelect* select = m.Engine()->ActiveSelect();
    // The selection is written straight into the mask, which pushes no record. Columns 50 to 249
    // and rows 100 to 149 are all included, which gives the 200 by 50 canvas expected below.
    for (int y = 100; y < 150; ++y) select->mask.DrawXLine(50, 249, y, TBpp8{255}, 255);
    m.CanvasCrop();
    EXPECT_EQ(m.History()->Count(), 1);
    EXPECT_EQ(m.History()->NextUndo()->type, kUndoCore);
    EXPECT_EQ(m.Engine()->width, 200);
    EXPECT_EQ(m.Engine()->height, 50);
}

TEST(Mobile, PropertySettersRecordTheLayerTheyChange) {
    // The layer changed is not the active one: undo must give back layer 0, not the active layer 1.
    CDidudMobile m;
    // The added layer becomes the active one, so the setters on layer 0 below act on a layer that
    // is not active.
    m.AddLayer32();
    ASSERT_EQ(m.Engine()->ActiveIndex(), 1);
    m.History()->Clear();
    m.SetLayerAlpha(0, 100);
    m.SetLayerName(0, u"paper");
    // i0 holds the index of the layer that the record belongs to.
    EXPECT_EQ(m.History()->NextUndo()->i0, 0);
    // Undo runs from the newest record back: the first call returns the name, the second the
    // opacity.
    m.Undo(nullptr);
    m.Undo(nullptr);
    EXPECT_EQ(m.GetLayerAlpha(0), 255);
    EXPECT_NE(m.GetLayerName(0), u"paper");
    EXPECT_EQ(m.GetLayerAlpha(1), 255);
    // Without an argument the record is made for the active layer, hence i0 is 1 here.
    m.PushUndoLayerProp();
    EXPECT_EQ(m.History()->NextUndo()->i0, 1);
}

TEST(Mobile, BadIndexesDoNothingAndGettersAnswerZero) {
    CDidudMobile m;
    // With one layer the valid range is just 0, so 1 is the first index past the end. -1 must be
    // refused too, and is not read as the active layer: PushUndoLayerProp(-1) leaves no record,
    // while the call without an argument makes one.
    for (const int i : {-1, 1, 1024}) {
        m.SetLayerVisible(i, false);
        m.SetLayerAlpha(i, 9);
        m.SetLayerBlend(i, 2);
        m.SetLayerColor(i, TBpp32{1});
        m.SetLayerName(i, u"x");
        m.SetLayerClipping(i, true);
        m.SetLayerLockAlpha(i, true);
        m.SetLayerEffect(i, 1, 3);
        m.SetFolderOpen(i, true);
        m.PushUndoLayerProp(i);
        // The depth answers -1 and not 0, because 0 is already the answer for a folder.
        EXPECT_EQ(m.GetLayerBpp(i), -1);
        EXPECT_EQ(m.GetLayerAlpha(i), 0);
        EXPECT_FALSE(m.GetLayerVisible(i));
        EXPECT_EQ(m.GetLayerName(i), u"");
        EXPECT_FALSE(m.LayerClippable(i));
        EXPECT_EQ(m.GetLayerIndent(i), 0);
    }
    EXPECT_FALSE(m.CanUndo());
    EXPECT_TRUE(m.GetLayerVisible(0));
    EXPECT_EQ(m.GetLayerAlpha(0), 255);
}

TEST(Mobile, OpacityIsClampedAndTheEffectWidthKeptInRange) {
    const struct {
        // Values are clamped, not cut to a byte: 256 must give 255 where a plain cast would give
        // 0, and -5 must give 0 where a cast would give 251.
        int given, stored;
    } alphas[] = {{300, 255}, {256, 255}, {255, 255}, {128, 128}, {0, 0}, {-5, 0}};
    CDidudMobile m;
    for (const auto& a : alphas) {
        m.SetLayerAlpha(0, a.given);
        EXPECT_EQ(m.GetLayerAlpha(0), a.stored) << a.given;
    }
    const struct {
        // The width is held between 1 and 10, so 0 is raised to 1 and 25 is lowered to 10.
        int given, stored;
    } widths[] = {{0, 1}, {1, 1}, {7, 7}, {10, 10}, {25, 10}};
    for (const auto& w : widths) {
        m.SetLayerEffect(0, 1, w.given);
        EXPECT_EQ(m.GetLayerEffectPx(0), w.stored) << w.given;
        EXPECT_EQ(m.GetLayerEffectType(0), 1);
    }
}

TEST(Mobile, LayerBppByKind) {
    CDidudMobile m;
    const struct {
        void (CDidudMobile::*add)();
        int bpp;
    } cases[] = {{&CDidudMobile::AddLayer1, 1},
                 {&CDidudMobile::AddLayer8, 8},
                 {&CDidudMobile::AddLayer32, 32},
                 {&CDidudMobile::AddLayerFolder, 0},
                 {&CDidudMobile::AddLayerText, -1}};
    // The layers pile up in one facade. This works because each added layer becomes the active
    // one, whatever kind was added before it.
    for (const auto& c : cases) {
        (m.*c.add)();
        EXPECT_EQ(m.GetLayerBpp(m.Engine()->ActiveIndex()), c.bpp);
    }
    int index = -1;
    // The vector layer is added through the engine, which hands its index back through the
    // pointer. Its depth answer is -1, the same as for a text layer.
    m.Engine()->AddLayerVector(&index, false);
    EXPECT_EQ(m.GetLayerBpp(index), -1);
}

TEST(Mobile, FiltersRunOnTheLayerKindsTheyHandleAndRecordFirst) {
    const struct {
        const char* name;
        int bpp;
        std::function<void(CDidudMobile&)> run;
        // Recorded and changed are separate, because the record is pushed before the filter runs.
        // A filter that accepts the layer but alters nothing, such as mono on 8-bit or the unknown
        // kind 7, still leaves a record; one that refuses the layer leaves none.
        bool recorded;
        bool changed;
    } cases[] = {
        {"hue on 8-bit", 8, [](CDidudMobile& m) { m.FilterHue(40, 0, 0); }, false, false},
        {"lines on 8-bit", 8, [](CDidudMobile& m) { m.FilterLines(0, 128, 255); }, false, false},
        {"mono on 8-bit", 8, [](CDidudMobile& m) { m.FilterSimple(kMobileFilterMono); }, true, false},
        {"cloud on 8-bit", 8, [](CDidudMobile& m) { m.FilterSimple(kMobileFilterCloud); }, true, true},
        {"mosaic on 8-bit", 8, [](CDidudMobile& m) { m.FilterMosaic(8); }, true, true},
        {"mosaic on 32-bit", 32, [](CDidudMobile& m) { m.FilterMosaic(8); }, true, true},
        {"gauss on 32-bit", 32, [](CDidudMobile& m) { m.FilterGauss(3.0f); }, true, true},
        {"hue on 32-bit", 32, [](CDidudMobile& m) { m.FilterHue(90, 0, 0); }, true, true},
        {"unknown simple on 32-bit", 32, [](CDidudMobile& m) { m.FilterSimple(7); }, true, false},
        {"gauss on a folder", 0, [](CDidudMobile& m) { m.FilterGauss(3.0f); }, false, false},
    };
    for (const auto& c : cases) {
        CDidudMobile m;
        if (c.bpp == 8) m.CanvasNew8(500, 700);
        // The folder becomes the active layer, which is what the filter then meets, although the
        // 32-bit layer is still in the stack.
        if (c.bpp == 0) m.AddLayerFolder();
        if (c.bpp != 0) MobilePaint(m);
        // Drops what the preparation pushed, such as the added folder, so CanUndo tells about the
        // filter alone.
        m.History()->Clear();
        // A folder has no pixels to compare, so it gets no digest and its row ends after the
        // record check.
        const uint64_t before = c.bpp != 0 ? MobileLayerDigest(m) : 0;
        c.run(m);
        EXPECT_EQ(m.CanUndo(), c.recorded) << c.name;
        if (c.recorded) {
            EXPECT_EQ(m.History()->NextUndo()->label, "") << c.name;
        }
        if (c.bpp == 0) continue;
        EXPECT_EQ(MobileLayerDigest(m) != before, c.changed) << c.name;
        if (c.recorded) {
            // Getting the old digest back shows that the record holds the pixels from before the
            // filter and not from after it.
            m.Undo(nullptr);
            EXPECT_EQ(MobileLayerDigest(m), before) << c.name;
        }
    }
}

TEST(Mobile, PreviewsScaleTheirSizeToThePreviewLevel) {
    CDidudMobile m;
    m.OnResize(400, 300);
    m.View()->event->OnZoom(nullptr, 0.25);
    MobilePaint(m);
    CDidudViewFilter& filter = *m.View()->filter;
    // What the preview should leave: a fresh preview image filtered at the scaled size.
    const auto expected = [&](auto run) {
        // Makes the work image anew, so that one expected filter does not run on top of another.
        filter.WorkUpdate();
        CFilterInfo info;
        m.SetFilterInfoPreview(&info);
        run(info, filter.work32);
        return DevBenchDigest(filter.work32);
    };
    filter.WorkUpdate();
    // Fatal, because the expected sizes rest on this scale: mosaic 8 * 0.25 = 2 and blur 4.0 *
    // 0.25 = 1.0.
    ASSERT_DOUBLE_EQ(filter.scale, 0.25);
    const uint64_t unfiltered = DevBenchDigest(filter.work32);
    const uint64_t mosaic2 = expected([](const CFilterInfo& info, CImageTile32& image) {
        // The mosaic reads from one image and writes to another, so it needs a copy of the
        // unfiltered pixels as its source.
        CImageTile32 copy;
        copy.Copy(image);
        Mosaic(&info, copy, image, 2, 2, 1);
    });
    const uint64_t gauss1 = expected([](const CFilterInfo& info, CImageTile32& image) { GaussBlurBox(&info, image, 1.0); });
    // If a mosaic of 2 left the image unchanged, the comparisons below could not tell a preview
    // that ran from one that did not.
    ASSERT_NE(mosaic2, unfiltered);

    m.FilterMosaicPreview(1);  // trunc(0.25) = 0, raised to 1
    EXPECT_EQ(DevBenchDigest(filter.work32), unfiltered);
    // The previews follow one another with no WorkUpdate between them, yet each must match a
    // filter run on a fresh image, so a preview must not build on the one before it.
    m.FilterMosaicPreview(8);
    EXPECT_EQ(DevBenchDigest(filter.work32), mosaic2);
    m.FilterGaussPreview(4.0f);
    EXPECT_EQ(DevBenchDigest(filter.work32), gauss1);
    // Previews touch only the work image and must leave nothing to undo.
    EXPECT_FALSE(m.CanUndo());
    filter.WorkClear();
}

TEST(Mobile, GammaOfTheLevelsMiddlePoint) {
    // The middle of the range gives 1.0, and both 127 and 128 count as the middle of 0 to 255.
    // Below it the value falls in proportion: 64 / 128 = 0.5, and 25 / 50 = 0.5 for 125 in 100 to
    // 199. Above it the listed values fit 1 + 4 * (mid - 128) / 128, so 192 gives 3.0 and 200
    // gives 3.25.
    const struct {
        int lo, mid, hi;
        double gamma;
    } cases[] = {
        {0, 128, 255, 1.0}, {0, 64, 255, 0.5}, {0, 192, 255, 3.0}, {0, 127, 255, 1.0},
        {0, 200, 255, 3.25}, {0, 0, 255, 0.0},   {100, 150, 199, 1.0}, {100, 125, 199, 0.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(CDidudMobile::Gamma(c.lo, c.mid, c.hi), c.gamma) << c.lo << " " << c.mid << " " << c.hi;
}

TEST(Mobile, SelectionTransformsStartOnlyOnLayersWithPixels) {
    CDidudMobile m;
    m.OnResize(400, 300);
    m.BeginSelectTransform(kMobileTransformRotate);
    EXPECT_FALSE(m.View()->floating->TransformMode());  // an empty 32-bit layer
    // Cancel reports whether there was a transform to end, so it answers false when none had
    // started.
    EXPECT_FALSE(m.CancelSelectTransform());

    int index = -1;
    m.Engine()->AddLayerVector(&index, false);
    m.BeginSelectTransform(kMobileTransformRotate);
    EXPECT_FALSE(m.View()->floating->TransformMode());

    // Back to the raster layer, now with pixels, so that the refusal of kind 99 below can only
    // come from the kind.
    m.Engine()->SetActive(0);
    MobilePaint(m);
    const uint64_t before = MobileLayerDigest(m);
    m.BeginSelectTransform(99);
    EXPECT_FALSE(m.View()->floating->TransformMode());
    m.BeginSelectTransform(kMobileTransformFree);
    ASSERT_TRUE(m.View()->floating->TransformMode());
    EXPECT_FALSE(m.View()->floating->Perspective());
    m.BeginSelectTransform(kMobileTransformFreePerspective);  // ignored while one runs
    EXPECT_FALSE(m.View()->floating->Perspective());
    EXPECT_TRUE(m.CancelSelectTransform());
    EXPECT_FALSE(m.View()->floating->TransformMode());
    // Starting and cancelling a transform must give the layer back exactly as it was.
    EXPECT_EQ(MobileLayerDigest(m), before);
    EXPECT_FALSE(m.CancelSelectTransform());
    // The same kind that was ignored above is accepted now, which shows that the running transform
    // was the reason.
    m.BeginSelectTransform(kMobileTransformFreePerspective);
    EXPECT_TRUE(m.View()->floating->Perspective());
    EXPECT_TRUE(m.CancelSelectTransform());
}

// The observer is a plain function without state, so it reaches the test's list through this
// pointer. It does not check for null, so the pointer must be set for as long as the observer is
// installed.
std::vector<std::string>* gMobileReleased = nullptr;
void MobileNoteRelease(const char* member) { gMobileReleased->push_back(member); }

TEST(Mobile, ReleasesTheViewSideBeforeTheEngineAndTheEngineBeforeItsSettings) {
    std::vector<std::string> released;
    gMobileReleased = &released;
    CDidudMobile::releaseObserver = MobileNoteRelease;
    {
        // The facade lives in a block of its own, so all its releases have been noted before the
        // order is checked.
        CDidudMobile m;
        m.OnResize(200, 200);
        m.CanvasNew(3000, 3000, 600);
        MobilePaint(m);
    }
    // The observer is static and outlasts the test. It is removed before the list pointer is
    // cleared, otherwise a later facade would report its releases through a null pointer.
    CDidudMobile::releaseObserver = nullptr;
    gMobileReleased = nullptr;
    // Gives a member's place in the release order. The failure for a missing name is needed
    // because the -1 returned would otherwise pass the "before the engine" checks.
    const auto at = [&](const char* name) {
        for (size_t i = 0; i < released.size(); ++i)
            if (released[i] == name) return static_cast<int>(i);
        ADD_FAILURE() << name << " was never released";
        return -1;
    };
    // Only the order relative to the engine is fixed; these three may be released in any order
    // among themselves.
    for (const char* viewSide : {"event", "navigator", "view"}) EXPECT_LT(at(viewSide), at("engine")) << viewSide;
    for (const char* shared : {"align", "system"}) EXPECT_GT(at(shared), at("engine")) << shared;
    // The control and the undo history must be released too, but their place in the order is left
    // open.
    EXPECT_GE(at("control"), 0);
    EXPECT_GE(at("undo"), 0);
}

}  // namespace
}  // namespace vuvo
