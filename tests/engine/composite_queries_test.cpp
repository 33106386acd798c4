// Pixel queries, the line cache, the merged-image cache and overlays, and the onion skin.
#include <gtest/gtest.h>

#include <vector>

#include "core/image/image_alloc.h"
#include "engine/composite/animation.h"
#include "engine/composite/merged.h"
#include "engine/composite/raster.h"
#include "engine/document/engine.h"
#include "tests/support/small_doc.h"

namespace vuvo {
namespace {

using fixture::CSmallDoc;

constexpr TBpp32 kQueryWhite = Bpp32(0xFFFFFFFFu);
constexpr TBpp32 kRed = Bpp32(0xFFFF0000u);
constexpr TBpp32 kBlue = Bpp32(0xFF0000FFu);
constexpr TBpp32 kQueryBlack = Bpp32(0xFF000000u);

// ---- Clipping-group questions ---------------------------------------------------------------------------

TEST(CompositeGroups, ClipBaseMergeClippingAndIgnoredColor) {
    CSmallDoc d;
    d.Colour(kBlue);                      // 0 base of nothing
    d.Colour(kQueryWhite);                     // 1 base of 2, 3
    d.Colour(kRed)->clipping = true;      // 2
    d.Colour(kRed)->masking = true;       // 3 ends the group
    d.Colour(kRed);                       // 4
    // Clipping and masking both tie a layer to the base below it. Layer 0 is no base because layer
    // 1 above it is plain. MergeClipping answers the base at the last layer of the group, here 3,
    // and -1 elsewhere, which lets a caller merge the group once, when it is complete.
    const CDidudEngine& e = d.doc;
    EXPECT_FALSE(e.ClipBase(0));
    EXPECT_TRUE(e.ClipBase(1));
    EXPECT_FALSE(e.ClipBase(2));
    EXPECT_FALSE(e.ClipBase(4));
    EXPECT_FALSE(e.ClipBase(99));
    EXPECT_EQ(e.MergeClipping(e.layers.items[1], 1), -1);
    EXPECT_EQ(e.MergeClipping(e.layers.items[2], 2), -1);
    EXPECT_EQ(e.MergeClipping(e.layers.items[3], 3), 1);
    bool found = false;
    EXPECT_EQ(e.BaseLayer(2, &found), 1);
    EXPECT_TRUE(found);
    // A plain layer has no base and needs none, so the index is -1 while found stays true. The
    // flag turns false for a clipped layer with nothing to clip to, as in the next test.
    EXPECT_EQ(e.BaseLayer(4, &found), -1);
    EXPECT_TRUE(found);

    // The split lies at 128: 0x7F turns black and 0x80 white. The result is opaque even when the
    // input alpha is 0.
    EXPECT_EQ(CDidudEngine::IgnoredColor(Bpp32(0xFF7F7F7Fu)).c, kQueryBlack.c);
    EXPECT_EQ(CDidudEngine::IgnoredColor(Bpp32(0x00808080u)).c, kQueryWhite.c);
}

TEST(CompositeGroups, GroupAtTheTopOfAFolderEndsAtItsLastLayer) {
    CSmallDoc d;
    // The layers name their folder before it exists. The folder is the fourth item added and gets
    // id 4, so adding another item before it would break the link.
    d.Colour(kQueryWhite, 4);                  // 0 base inside folder id 4
    d.Colour(kRed, 4)->clipping = true;   // 1
    d.Colour(kRed, 4)->clipping = true;   // 2
    d.Folder(-1, kModeNormal);            // 3, id 4
    EXPECT_EQ(d.doc.MergeClipping(d.doc.layers.items[1], 1), -1);
    EXPECT_EQ(d.doc.MergeClipping(d.doc.layers.items[2], 2), 0);
    d.doc.layers.items[0]->clipping = true;  // no base left in the folder
    // Starts as true so that the check below proves the call writes false.
    bool found = true;
    EXPECT_EQ(d.doc.BaseLayer(0, &found), -1);
    EXPECT_FALSE(found);
}

// ---- Pixel queries --------------------------------------------------------------------------------------

TEST(CompositeQueries, EyedropperComposesOverWhiteOrThePaper) {
    CSmallDoc d;
    d.ColourRect(Bpp32(0x80000000u), 0, 0, 4, 4);
    d.doc.checkerBG = true;
    const TBpp32 transparent = d.doc.PixelGetDetail(1, 1, false, false);
    // Black at alpha 128 over white leaves 255 - 128 = 127; the tolerance of 1 allows for
    // rounding.
    EXPECT_EQ(transparent.A(), 255);
    EXPECT_NEAR(transparent.R(), 127, 1);
    EXPECT_EQ(d.doc.PixelGetDetail(9, 9, false, false).c, kQueryWhite.c);
    d.doc.checkerBG = false;
    d.doc.bgColor = kBlue;
    EXPECT_EQ(d.doc.PixelGetDetail(9, 9, false, false).c, kBlue.c);
    d.InkRect(255, Bpp32(0xFFC0C0C0u), 6, 6, 2, 2);  // forced colours replace the colour of ink layers
    EXPECT_EQ(d.doc.PixelGetDetail(6, 6, true, false).c, kQueryBlack.c);
    // The light grey ink answers white, and so does the empty point below, although the paper is
    // blue at this stage.
    EXPECT_EQ(d.doc.PixelGetBucketProtect(6, 6).c, kQueryWhite.c);
    EXPECT_EQ(d.doc.PixelGetBucketProtect(12, 12).c, kQueryWhite.c);
}

TEST(CompositeQueries, PixelGetReadsTheTileCacheUntilCleared) {
    CSmallDoc d(200, 200);
    // x 130 lies in the second 128-pixel tile, so the lookup has to pick the right tile as well as
    // the right pixel.
    CDidudLayer* layer = d.ColourRect(kRed, 130, 0, 10, 10);
    EXPECT_EQ(d.doc.PixelGet(131, 1).c, kRed.c);
    EXPECT_EQ(d.doc.PixelGet(-1, 1).c, 0u);
    EXPECT_EQ(d.doc.PixelGet(200, 1).c, 0u);
    layer->visible = false;
    EXPECT_EQ(d.doc.PixelGet(131, 1).c, kRed.c);  // cached
    // Setting visible directly does not invalidate cached tiles. Code that changes a layer this
    // way has to clear the cache, or readers keep getting the earlier red.
    d.doc.ClearCache();
    EXPECT_EQ(d.doc.PixelGet(131, 1).c, 0u);
}

TEST(CompositeQueries, LayerPixelApproximateCompositeAndLayersUnderAPoint) {
    CSmallDoc d;
    d.ColourRect(kBlue, 0, 0, 8, 8);
    d.ColourRect(kRed, 0, 0, 8, 8)->mode = kModeSoftLight;   // ignored by the approximate composite
    bool is32 = false;
    // An empty point of the layer reads as white, not as transparent.
    EXPECT_EQ(d.doc.PixelGetFromLayer(12, 12, is32).c, kQueryWhite.c);
    EXPECT_TRUE(is32);
    EXPECT_EQ(d.doc.PixelGetFromLayer(1, 1, is32).c, kRed.c);
    // Red on top is skipped because of its mode, so the blue beneath it answers.
    EXPECT_EQ(d.doc.PixelGetB(1, 1).c, kBlue.c);
    EXPECT_EQ(d.doc.PixelGetB(12, 12).c, kQueryWhite.c);

    // A clipped layer whose base is empty at the point is not under it.
    CDidudLayer* clipped = d.Colour(kQueryBlack);
    clipped->clipping = true;
    std::vector<int> out;
    EXPECT_FALSE(d.doc.PixelGetExist(12, 12, false, out));
    EXPECT_TRUE(d.doc.PixelGetExist(1, 1, false, out));
    // Hits are listed from the top layer down.
    EXPECT_EQ(out, (std::vector<int>{2, 1, 0}));
    d.doc.layers.items[0]->visible = false;  // the base of the clipped layer is layer 1
    out.clear();
    d.doc.PixelGetExist(1, 1, false, out);
    EXPECT_EQ(out, (std::vector<int>{2, 1}));
}

TEST(CompositeQueries, PreviewScaleAndGetOverlay3D) {
    CSmallDoc d(4000, 40);
    d.doc.ResizePreview(300, 200);
    // At 1/8 the width is 4000 / 8 = 500, which still covers the requested 300; 1/16 would give
    // just 250.
    EXPECT_DOUBLE_EQ(d.doc.previewScale, 1.0 / 8);
    EXPECT_EQ(d.doc.previewSmall->width, 500);
    CSmallDoc small;
    small.ColourRect(kRed, 0, 0, 8, 16);
    CImage32 backdrop;
    // Each backdrop pixel stands for 4 x 4 canvas pixels. Pixel 1 covers x 4 to 7 and is red,
    // pixel 2 covers 8 to 11, past the painted area, and is white.
    small.doc.GetOverlay3D(NRECT(0, 0, 16, 16), NRECT(0, 0, 4, 4), backdrop);
    EXPECT_EQ(backdrop.PixelGet(1, 0).c, kRed.c);
    EXPECT_EQ(backdrop.PixelGet(2, 0).c, kQueryWhite.c);
}

// ---- Line cache -----------------------------------------------------------------------------------------

TEST(CompositeLineCache, RowsAreComposedOnceAndNeverHandedOutUncomposed) {
    CSmallDoc d(32, 100);
    d.ColourRect(kRed, 0, 70, 32, 2);
    EXPECT_EQ(d.doc.CacheLine(-1, false), nullptr);
    EXPECT_EQ(d.doc.CacheLine(100, false), nullptr);

    // Without memory for the block nothing is answered, and the next request composes the row.
    ResetImageMallocForTesting();
    // Makes a single allocation fail. If the row were marked as held in spite of that, the next
    // request would return memory that was never composed.
    FailNextImageAllocationsForTesting(1);
    EXPECT_EQ(d.doc.CacheLine(70, false), nullptr);
    ResetImageMallocForTesting();
    const TBpp32* row = d.doc.CacheLine(70, false);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row[5].c, kRed.c);
    // The same address shows that the second request is served from the cache.
    EXPECT_EQ(d.doc.CacheLine(70, false), row);
    ASSERT_NE(d.doc.CacheLine(99, false), nullptr);

    // Marking the selection without one answers null and caches nothing.
    d.doc.ClearCache();
    EXPECT_EQ(d.doc.CacheLine(3, true), nullptr);
    // A row marked as held here would be handed out as finished by the next plain request.
    EXPECT_FALSE(d.doc.pixelCache.HoldsRow(3));
}

// ---- Merged cache and overlays --------------------------------------------------------------------------

TEST(CompositeMerged, DirtyRectangleValidityAndRebuilds) {
    CSmallDoc d(300, 200);
    CDidudEngineMerged& m = *d.doc.merged;
    EXPECT_TRUE(m.DirtyRect().IsNull());
    EXPECT_FALSE(m.enabled);
    EXPECT_FALSE(m.MergedReady());
    m.AddDirty(10, 20, 5, 5);
    EXPECT_EQ(m.DirtyRect(), NRECT(10, 20, 5, 5));
    // Dirty areas are kept as one bounding rectangle: from x 10 to 105, so 95 wide, including the
    // clean gap between the two.
    m.AddDirty(100, 20, 5, 5);
    EXPECT_EQ(m.DirtyRect(), NRECT(10, 20, 95, 5));

    d.ColourRect(kRed, 130, 0, 4, 4);
    m.enabled = true;
    d.doc.OnResize(300, 200);
    // Starts at -1 so that the 0 expected below must have been written by the call.
    int percent = -1;
    EXPECT_FALSE(m.BuildMerged(&percent));
    EXPECT_EQ(percent, 0);
    // BuildMerged works in steps and returns false until nothing is left; this call runs the build
    // to its end.
    m.BuildMergedAll();
    EXPECT_TRUE(m.BuildMerged(&percent));
    EXPECT_EQ(percent, 100);
    EXPECT_TRUE(m.MergedReady());
    EXPECT_EQ(m.merged.Tile(0, 0), nullptr);   // transparent: no tile, no frame
    ASSERT_NE(m.merged.Tile(1, 0), nullptr);
    EXPECT_EQ(m.merged.PixelGet(131, 1).c, kRed.c);
    EXPECT_EQ(m.merged.PixelGet(200, 100).c, 0u);  // no frame outside benchmarks

    // One dirty pixel is enough to make the merged image count as not ready.
    m.AddDirty(129, 1, 1, 1);
    EXPECT_FALSE(m.MergedReady());
}

TEST(CompositeMerged, AtMostEightOverlaysCopiedWithTheDocument) {
    CSmallDoc d;
    CImage32 picture(3, 3);
    picture.Fill(kRed);
    for (int i = 0; i < kMaxOverlays; ++i) ASSERT_NE(d.doc.overlay->AddOverlay(&picture), nullptr);
    EXPECT_EQ(d.doc.overlay->AddOverlay(), nullptr);
    EXPECT_EQ(d.doc.overlay->OverlayNum(), 8);
    // Moves the last overlay, so that the copy has to carry over its position as well as its
    // pixels.
    d.doc.overlay->Overlay(7)->SetOfs(5, 6);
    CSmallDoc copy;
    copy.doc.Copy(d.doc);
    ASSERT_EQ(copy.doc.overlay->OverlayNum(), 8);
    EXPECT_EQ(copy.doc.overlay->Overlay(7)->x, 5);
    EXPECT_EQ(copy.doc.overlay->Overlay(7)->image.PixelGet(1, 1).c, kRed.c);
    // Returns how many overlays were removed; after that even index 0 answers null.
    EXPECT_EQ(d.doc.overlay->ClearOverlay(), 8);
    EXPECT_EQ(d.doc.overlay->Overlay(0), nullptr);
}

// ---- Onion skin -----------------------------------------------------------------------------------------

TEST(CompositeOnion, FramesInksAndTheCurrentFrameOnly) {
    CSmallDoc d;
    d.InkRect(255, kRed, 0, 0, 2, 2);        // frame 0
    d.ColourRect(kBlue, 4, 4, 2, 2, 4);      // frame 1: the folder id 4 and its content
    d.ColourRect(kQueryBlack, 6, 6, 2, 2, 4);
    d.Folder(-1, kModeThrough);
    d.InkRect(255, kBlue, 10, 10, 2, 2);     // frame 2
    CDidudEngineAnimation& anim = *d.doc.animation;
    // A frame is a top-level item, and a folder forms one frame together with its content. Layer
    // indexes 0, 1 to 3 and 4 thus make frames 0, 1 and 2. LayerIndex goes the other way and
    // answers the folder itself, 3, for frame 1.
    EXPECT_EQ(anim.FrameIndex(2), 1);
    EXPECT_EQ(anim.FrameIndex(3), 1);
    EXPECT_EQ(anim.FrameIndex(4), 2);
    EXPECT_EQ(anim.FrameIndex(9), -1);
    EXPECT_EQ(anim.LayerIndex(1), 3);
    EXPECT_EQ(anim.LayerIndex(3), -1);
    EXPECT_EQ(anim.GetExportLayerIndex(), (std::vector<int>{0, 3, 4}));

    anim.enabled = true;
    // Selecting a layer inside the folder makes the folder's frame current. The neighbours are
    // given as layer indexes, not frame numbers: the next one is 4, although its frame is 2.
    d.doc.SetActive(1);
    EXPECT_EQ(anim.current, 1);
    EXPECT_EQ(anim.PrevIndex(), 0);
    EXPECT_EQ(anim.NextIndex(), 4);
    // Ink of the neighbours: density 255 - luminance where they draw, whatever their colour.
    EXPECT_EQ(anim.prevInk.PixelGet(1, 1).c, 255);
    // The blue square belongs to the current frame, so it must not show up in the ink of a
    // neighbour.
    EXPECT_EQ(anim.prevInk.PixelGet(5, 5).c, 0);
    EXPECT_EQ(anim.nextInk.PixelGet(10, 10).c, 255);
    // Only the current frame is composed.
    CRasterizeOption opt;
    const CImage32 shown = d.Compose(opt);
    EXPECT_EQ(shown.PixelGet(1, 1).c, 0u);
    EXPECT_EQ(shown.PixelGet(4, 4).c, kBlue.c);
    EXPECT_EQ(shown.PixelGet(10, 10).c, 0u);

    d.doc.SetActive(0);
    EXPECT_EQ(anim.PrevIndex(), -1);
    // Without a previous frame the tiles are released, not merely filled with zero.
    EXPECT_EQ(anim.prevInk.AllocatedTileCount(), 0);
    EXPECT_EQ(anim.prevInk.PixelGet(1, 1).c, 0);
    d.doc.SetActive(4);
    EXPECT_EQ(anim.nextInk.PixelGet(10, 10).c, 0);
    // The folder is now the previous frame. Its blue comes from a colour layer and is converted by
    // luminance, while the red ink layer above counted with its full density of 255.
    EXPECT_EQ(anim.prevInk.PixelGet(4, 4).c, 255 - ARGB2Y(kBlue));

    EXPECT_EQ(CDidudEngineAnimation::ColorPrev().c, 0xFFFF0000u);
    EXPECT_EQ(CDidudEngineAnimation::ColorNext().c, 0xFF00FF00u);
    EXPECT_EQ(CDidudEngineAnimation::Alpha(), 64);
    // With no current frame the filter is off and even an index past the list passes; with one
    // set, such an index is rejected.
    anim.current = -1;
    EXPECT_TRUE(anim.LayerVisible(99));
    anim.current = 0;
    EXPECT_FALSE(anim.LayerVisible(99));
}

// A single top-level layer is the first and the last frame at once, so both directions answer -1.
TEST(CompositeOnion, OneFrameHasNoNeighbours) {
    CSmallDoc d;
    d.InkRect(255, kRed, 0, 0, 2, 2);
    d.doc.SetActive(0);
    EXPECT_EQ(d.doc.animation->NextIndex(), -1);
    EXPECT_EQ(d.doc.animation->PrevIndex(), -1);
}

}  // namespace
}  // namespace vuvo
