// The compositor's rules: folders, clipping groups, masks, drafts, blend modes, overlays, vector layers,
// and that the banded rendering on the worker pool gives the same bytes as the single-threaded one.
#include <gtest/gtest.h>

#include <vector>

#include "core/blit/blt_row.h"
#include "engine/composite/merged.h"
#include "engine/composite/raster.h"
#include "engine/document/engine.h"
#include "platform/threads.h"
#include "tests/support/b4_page.h"
#include "tests/support/small_doc.h"

namespace vuvo {
namespace {

using fixture::CSmallDoc;

// Colours are packed as 0xAARRGGBB, so kCompClear is fully transparent and differs from kCompBlack
// in the alpha byte alone.
constexpr TBpp32 kCompWhite = Bpp32(0xFFFFFFFFu);
constexpr TBpp32 kCompRed = Bpp32(0xFFFF0000u);
constexpr TBpp32 kCompBlue = Bpp32(0xFF0000FFu);
constexpr TBpp32 kCompBlack = Bpp32(0xFF000000u);
constexpr TBpp32 kCompClear = Bpp32(0);

// Returns the packed value, so one EXPECT_EQ compares alpha and the three colour channels
// together.
uint32_t Px(CSmallDoc& d, int x, int y, const CRasterizeOption& opt = {}) { return d.At(x, y, opt).c; }

// ---- Folders ------------------------------------------------------------------------------------------------

TEST(CompositeFolders, PassThroughFoldsOpacityAndVisibilityIntoItsContents) {
    // A layer of opacity 255 in two pass-through folders of opacity 128 is composed at 64. Ids are slot + 1.
    CSmallDoc d;
    // Layers are added from the bottom up, and the second argument of Colour names the parent by
    // id. Here red is id 2 inside folder 3, and folder 3 sits inside folder 4. The opacities
    // multiply on the way out: 255 * 128 / 255 = 128, then 128 * 128 / 255 = 64.
    d.Colour(kCompWhite);
    d.Colour(kCompRed, 3);
    d.Folder(4)->alpha = 128;
    d.Folder(-1)->alpha = 128;
    CSmallDoc flat;
    flat.Colour(kCompWhite);
    flat.Colour(kCompRed)->alpha = 64;
    EXPECT_EQ(Px(d, 5, 5), Px(flat, 5, 5));

    // A hidden pass-through folder hides what it holds.
    d.doc.layers.items[2]->visible = false;
    // Slot 2 is the inner folder. Red's own visible flag is still set, so white shows here because
    // the parents are consulted too.
    EXPECT_EQ(Px(d, 5, 5), kCompWhite.c);
}

TEST(CompositeFolders, NormalFolderComposesItsContentsAlone) {
    // Multiply blue by red: black through a pass-through folder, but red inside a folder of its own,
    // whose buffer starts transparent.
    for (int32_t folderMode : {kModeThrough, kModeNormal}) {
        CSmallDoc d;
        d.Colour(kCompBlue);
        d.Colour(kCompRed, 3, kModeMultiply);
        // The folder takes id 3, the parent that red was given before the folder existed.
        // Multiplied channel by channel, red FF0000 and blue 0000FF share no channel, hence black.
        // Over a transparent buffer there is nothing to multiply with, so red stays red and then
        // covers blue.
        d.Folder(-1, folderMode);
        EXPECT_EQ(Px(d, 1, 1), folderMode == kModeThrough ? kCompBlack.c : kCompRed.c) << folderMode;
    }
}

TEST(CompositeFolders, HiddenNormalFolderAndEmptyFolderDrawNothing) {
    CSmallDoc d;
    d.Colour(kCompBlue);
    d.Colour(kCompRed, 3);
    CDidudLayer* folder = d.Folder(-1, kModeNormal);
    folder->visible = false;
    EXPECT_EQ(Px(d, 1, 1), kCompBlue.c);

    CSmallDoc empty;
    empty.Colour(kCompBlue);
    // The folder has no contents, so its buffer stays transparent, and blending that in difference
    // mode must leave blue as it was.
    empty.Folder(-1, kModeDifference);
    EXPECT_EQ(Px(empty, 1, 1), kCompBlue.c);
}

TEST(CompositeFolders, FolderOnlyRenderingShowsOneFoldersContentsWithItsMode) {
    CSmallDoc d;
    d.Colour(kCompBlue);                         // outside the folder
    d.Colour(kCompRed, 3);
    CDidudLayer* folder = d.Folder(-1, kModeNormal);
    folder->alpha = 255;
    // The output is handed over without a size, unlike the images that the band tests resize
    // before rendering into them.
    CImageTile32 out;
    d.doc.raster->RasterizeFolder(&out, folder);
    EXPECT_EQ(out.PixelGet(2, 2).c, kCompRed.c);
    // Opaque red would cover blue in any case, so the hidden folder is the telling half: the
    // result is clear, not blue, which shows that layers outside the folder stay out. The same
    // image is reused, so the red of the first call must be wiped as well.
    folder->visible = false;
    d.doc.raster->RasterizeFolder(&out, folder);
    EXPECT_EQ(out.PixelGet(2, 2).c, kCompClear.c);

    // A single 8-bit layer alone is drawn in black whatever its colour.
    CDidudLayer* ink = d.InkRect(255, kCompRed, 0, 0, 4, 4);
    // A plain layer can be passed in place of a folder. The ink covers columns and rows 0 to 3, so
    // (1, 1) is inside it and (8, 8) is outside.
    d.doc.raster->RasterizeFolder(&out, ink);
    EXPECT_EQ(out.PixelGet(1, 1).c, kCompBlack.c);
    EXPECT_EQ(out.PixelGet(8, 8).c, kCompClear.c);
}

// ---- Clipping groups and masks --------------------------------------------------------------------------

TEST(CompositeClipping, ClippedLayerShowsOnlyWhereItsBaseHasPixels) {
    CSmallDoc d;
    d.ColourRect(kCompBlue, 0, 0, 8, 16);  // base: left half
    // The clipped layer fills the whole canvas, but the base ends at column 7. Column 12 therefore
    // stays clear instead of turning red.
    d.Colour(kCompRed)->clipping = true;
    EXPECT_EQ(Px(d, 2, 2), kCompRed.c);
    EXPECT_EQ(Px(d, 12, 2), kCompClear.c);
}

TEST(CompositeClipping, GroupsThatDrawNothing) {
    struct TCase {
        const char* name;
        void (*build)(CSmallDoc&);
    };
    // Each case puts blue at the bottom and a clipped red layer above it. Red covers the canvas,
    // so if the group were drawn after all, (3, 3) would not be blue.
    const TCase cases[] = {
        {"clipped layer with no base below it in its folder",
         [](CSmallDoc& d) {
             // Blue is a root layer while red lives in folder 3. The search for a base must stop
             // at the folder's edge, or red would be clipped onto blue and show everywhere.
             d.Colour(kCompBlue);
             CDidudLayer* clipped = d.Colour(kCompRed, 3);
             clipped->clipping = true;
             d.Folder(-1, kModeNormal);
         }},
        {"hidden base",
         [](CSmallDoc& d) {
             d.Colour(kCompBlue);
             // The hidden white layer remains the base and takes the clipped layer down with it.
             // Passing over it to blue as the next base would show red.
             d.Colour(kCompWhite)->visible = false;
             d.Colour(kCompRed)->clipping = true;
         }},
        {"clipped onto a pass-through folder",
         [](CSmallDoc& d) {
             // Red must not fall back to the blue layer under the folder as its base.
             d.Colour(kCompBlue);
             d.Folder(-1, kModeThrough);  // empty pass-through folder as the base
             d.Colour(kCompRed)->clipping = true;
         }},
    };
    for (const TCase& c : cases) {
        // A fresh document for each case keeps the ids starting at 1, which the parent id 3 in the
        // first case depends on.
        CSmallDoc d;
        c.build(d);
        EXPECT_EQ(Px(d, 3, 3), kCompBlue.c) << c.name;
    }
}

TEST(CompositeClipping, PassThroughFolderAsBaseStillShowsItsContents) {
    CSmallDoc d;
    d.Colour(kCompBlue);
    d.ColourRect(kCompWhite, 0, 0, 4, 4, 3);
    d.Folder(-1, kModeThrough);
    // The folder's contents have pixels at (1, 1), so clipping onto them would give red there.
    // White shows instead: the clipped layer is dropped while the folder is drawn as usual.
    d.Colour(kCompRed)->clipping = true;
    EXPECT_EQ(Px(d, 1, 1), kCompWhite.c);
    EXPECT_EQ(Px(d, 9, 9), kCompBlue.c);
}

TEST(CompositeClipping, MaskingTypesEraseOrKeepTheBase) {
    for (int type : {0, 1}) {
        // The mask covers the left half of a red base.
        CSmallDoc e;
        e.Colour(kCompBlue);
        e.Colour(kCompRed);
        CDidudLayer* m = e.InkRect(255, kCompBlack, 0, 0, 8, 16);
        // With masking set, the ink acts through its coverage and its black is not painted. It
        // changes the red layer beneath it but not the blue one, which is why blue appears
        // wherever red is taken away.
        m->masking = true;
        m->maskingType = type;
        const uint32_t left = Px(e, 2, 2), right = Px(e, 12, 2);
        if (type == 0) {
            EXPECT_EQ(left, kCompBlue.c);   // erased where the mask has coverage
            EXPECT_EQ(right, kCompRed.c);
        } else {
            EXPECT_EQ(left, kCompRed.c);    // kept only there
            EXPECT_EQ(right, kCompBlue.c);
        }
    }
}

TEST(CompositeClipping, GroupBlendsWithTheBasesMode) {
    // Base in multiply mode with a clipped layer: the group (red clipped onto white) multiplies blue.
    CSmallDoc d;
    d.Colour(kCompBlue);
    // White multiplied onto blue would leave blue unchanged, so the base alone has no visible
    // effect. Red first replaces white inside the group, and the group then multiplies blue to
    // black. Red drawn straight onto the page in its own normal mode would give red.
    d.Colour(kCompWhite, -1, kModeMultiply);
    d.Colour(kCompRed)->clipping = true;
    EXPECT_EQ(Px(d, 1, 1), kCompBlack.c);
}

// ---- Drafts, overlays, options --------------------------------------------------------------------------

TEST(CompositeOptions, DraftsBlackAndWhiteAndBackground) {
    CSmallDoc d;
    d.Colour(Bpp32(0xFF202020u));
    d.Colour(kCompRed)->draft = true;
    CRasterizeOption opt;
    // A draft layer is left out under the default options, so the dark grey below it shows until
    // includeDraft is set.
    EXPECT_EQ(Px(d, 1, 1, opt), 0xFF202020u);
    opt.includeDraft = true;
    EXPECT_EQ(Px(d, 1, 1, opt), kCompRed.c);

    CSmallDoc ink;
    ink.InkRect(255, Bpp32(0xFFC0C0C0u), 0, 0, 4, 4);
    CRasterizeOption bw;
    // The ink's light grey, C0 or 192 of 255 in each channel, becomes pure white. When forceBlack
    // is set as well, it takes precedence and the same pixel turns black.
    bw.forceBlackWhite = true;
    EXPECT_EQ(Px(ink, 1, 1, bw), kCompWhite.c);
    bw.forceBlack = true;
    EXPECT_EQ(Px(ink, 1, 1, bw), kCompBlack.c);

    CRasterizeOption bg;
    // The pixel (10, 10) lies outside the 4 by 4 ink, where the background is all there is to see.
    bg.bgColor = kCompBlue;
    EXPECT_EQ(Px(ink, 10, 10, bg), kCompBlue.c);
}

TEST(CompositeOptions, HalftoneLayerShowsDotsUnlessIgnored) {
    CSmallDoc d(128, 128);
    d.doc.SetDpi(600);
    // A uniform density of 128 makes the two renderings easy to tell apart: as a screen it must
    // break into opaque and clear pixels, and as plain density it must give alpha 128 at every
    // pixel.
    CDidudLayer* ink = d.InkRect(128, kCompBlack, 0, 0, 128, 128);
    ink->SetHalftone(1, 60, true);
    ink->UpdateHalftone();
    CRasterizeOption opt;
    const CImage32 dots = d.Compose(opt);
    opt.ignoreHalftone = true;
    const CImage32 density = d.Compose(opt);
    int opaque = 0, clear = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const uint32_t a = dots.PixelGet(x, y).A();
            // Partly covered pixels are tolerated, since the checks below ask just for some fully
            // opaque and some fully clear ones.
            opaque += a == 255, clear += a == 0;
            EXPECT_EQ(density.PixelGet(x, y).A(), 128);
        }
    EXPECT_GT(opaque, 0);
    EXPECT_GT(clear, 0);
}

TEST(CompositeOptions, OverlaysAreDrawnAboveEverythingEvenWithoutLayers) {
    CSmallDoc d;
    CImage32 picture(2, 2);
    picture.Fill(kCompRed);
    COverlayImage* o = d.doc.overlay->AddOverlay(&picture);
    ASSERT_NE(o, nullptr);
    // The 2 by 2 picture now covers columns 4 and 5 and rows 5 and 6. Pixel (3, 5) is one column
    // to its left and shows the background.
    o->SetOfs(4, 5);
    CRasterizeOption opt;
    opt.bgColor = kCompBlue;
    EXPECT_EQ(Px(d, 4, 5, opt), kCompRed.c);
    EXPECT_EQ(Px(d, 3, 5, opt), kCompBlue.c);
}

// A vector object that paints the canvas rectangle it holds, moved by the request's offset.
class CRectObject : public CPlainVectorObject {
public:
    void Render(CImage32* target, const TVectorRenderRequest& r) const override {
        // Without an offset the rectangle covers columns 2 to 5 and rows 3 to 6. The target may be
        // a part of the canvas, so the offset has to be added, or the rectangle would appear again
        // at the same place in each part.
        target->Fill(static_cast<int>(2 + r.offsetX), static_cast<int>(3 + r.offsetY), 4, 4, kCompRed);
    }
};
class CRectServices : public HeadlessVectorServices {
public:
    std::unique_ptr<CVectorObject> NewObject() override { return std::make_unique<CRectObject>(); }
};

TEST(CompositeOptions, VectorLayersAreDrawnThroughTheVectorServices) {
    // The order of these declarations matters. Locals are destroyed in reverse, so the document
    // goes first, then the scope, and the services object the scope points to outlives both.
    CRectServices services;
    ScopedVectorServices scope(&services);
    // The canvas is 300 rows high so that it spans several bands. With bands of 128 rows, canvas
    // row 131 is row 3 of the second band, and an object painted without its offset would show red
    // there.
    CSmallDoc d(16, 300);
    d.Colour(kCompBlue);
    CDidudLayer* vector = d.Add(kLayerVector);
    vector->vectors.add();
    EXPECT_EQ(Px(d, 3, 4), kCompRed.c);
    EXPECT_EQ(Px(d, 8, 4), kCompBlue.c);
    // The second band sees the object at its canvas place too (nothing there).
    EXPECT_EQ(Px(d, 3, 131), kCompBlue.c);
}

// ---- Blend modes ----------------------------------------------------------------------------------------

TEST(CompositeModes, EachModeBlendsTheLayerOntoWhatLiesBelowAtItsOpacity) {
    const TBpp32 below = Bpp32(0xFF3C7896u), above = Bpp32(0xFFD05020u);
    for (int mode = kModeNormal; mode < kLayerModeCount; ++mode) {
        for (int alpha : {255, 100}) {
            CSmallDoc d;
            d.Colour(below);
            CDidudLayer* top = d.Colour(above, -1, mode);
            top->alpha = static_cast<uint8_t>(alpha);
            // The expected colour comes from blending one pixel with the row blitter, using the
            // operation that LayerMergeOp gives for the mode. This ties the compositor to the
            // blitter for each mode, at full and at partial opacity, without a table of colours.
            CBltInfo<TBpp32> info;
            info.operation = LayerMergeOp(mode);
            info.opacity = static_cast<uint8_t>(alpha);
            TBpp32 expected = below;
            Blt(&info, &above, 0, &expected, 0, 1);
            EXPECT_EQ(Px(d, 7, 7), expected.c) << "mode " << mode << " alpha " << alpha;
        }
    }
}

// The test above takes its expectations from the blitter, so these literal colours pin down the
// blend formulas independently.
TEST(CompositeModes, KnownResults) {
    struct TCase {
        int32_t mode;
        TBpp32 below, above, result;
    };
    // Columns are mode, below, above, result, all opaque. Multiply by white returns the layer: FF
    // * 80 / FF = 80. Screen over black returns it too. Add and lighten both join blue and red
    // into FF00FF, darken takes the smaller channel and gives black, and difference gives FF - FF
    // = 00 for red and FF - 00 = FF for green and blue.
    const TCase cases[] = {
        {kModeNormal, kCompBlue, kCompRed, kCompRed},
        {kModeMultiply, kCompWhite, Bpp32(0xFF808080u), Bpp32(0xFF808080u)},
        {kModeMultiply, kCompBlue, kCompRed, kCompBlack},
        {kModeScreen, kCompBlack, Bpp32(0xFF336699u), Bpp32(0xFF336699u)},
        {kModeAdd, kCompBlue, kCompRed, Bpp32(0xFFFF00FFu)},
        {kModeLighten, kCompBlue, kCompRed, Bpp32(0xFFFF00FFu)},
        {kModeDarken, kCompBlue, kCompRed, kCompBlack},
        {kModeDifference, kCompWhite, kCompRed, Bpp32(0xFF00FFFFu)},
    };
    for (const TCase& c : cases) {
        CSmallDoc d;
        d.Colour(c.below);
        d.Colour(c.above, -1, c.mode);
        EXPECT_EQ(Px(d, 0, 0), c.result.c) << "mode " << c.mode;
    }
}

// ---- Bands and threads ----------------------------------------------------------------------------------

void ExpectBandedEqualsSingleThreaded(double scale) {
    fixture::CB4Page page({.scale = scale});
    CDidudEngine& doc = page.Doc();
    // A width that is not a multiple of 128 forces a partly filled last tile column. As this is a
    // fatal check in a helper, it ends the helper and not the calling test.
    ASSERT_NE(doc.width % 128, 0);
    CRasterizeOption opt;
    opt.bgColor = kCompWhite;
    CImageTile32 single;
    single.Resize(doc.width, doc.height);
    doc.raster->Rasterize(&single, &opt);
    CImageTile8 single8;
    single8.Resize(doc.width, doc.height);
    doc.raster->Rasterize(&single8, &opt, 0, doc.height, nullptr);
    // The worker limit is shared state that outlives this helper. The checks inside the loop are
    // non-fatal, so the reset to 0 after it is reached even when a comparison fails.
    for (int limit : {1, 3, 0}) {
        SetWorkerLimit(limit);
        CImageTile32 banded;
        CImageTile8 banded8;
        // Every pixel of the outputs starts as poison, so a pixel left unwritten shows.
        banded.Resize(doc.width, doc.height);
        banded8.Resize(doc.width, doc.height);
        banded.Fill(Bpp32(0x12345678u));
        banded8.Fill(Bpp8(77));
        banded.TileAllocPosRect(0, 0, doc.width, doc.height);
        banded8.TileAllocPosRect(0, 0, doc.width, doc.height);
        // One call fills both the 32-bit and the 8-bit output, whereas the references above come
        // from two separate renderings.
        RasterizeFast(&banded, &banded8, &doc, &opt, nullptr);
        // Differing pixels are counted and checked once, so a failure reports a total rather than
        // one message per pixel.
        int diff = 0, diff8 = 0;
        for (int y = 0; y < doc.height; ++y)
            for (int x = 0; x < doc.width; ++x) {
                diff += banded.PixelGet(x, y) != single.PixelGet(x, y);
                diff8 += banded8.PixelGet(x, y) != single8.PixelGet(x, y);
            }
        EXPECT_EQ(diff, 0) << "worker limit " << limit << " width " << doc.width;
        EXPECT_EQ(diff8, 0) << "worker limit " << limit << " width " << doc.width;
    }
    SetWorkerLimit(0);
    // The page is not blank: the strokes and the background show.
    int coloured = 0;
    // Two blank pages would compare equal too. Sampling every third pixel in both directions must
    // find more than 100 that are not white.
    for (int y = 0; y < doc.height; y += 3)
        for (int x = 0; x < doc.width; x += 3) coloured += single.PixelGet(x, y) != kCompWhite;
    EXPECT_GT(coloured, 100);
}

TEST(CompositeBands, BandedOnThePoolEqualsSingleThreadedOnTheReferencePage) {
    // Narrower than one strip of the banded rendering, and wider; neither a whole number of tiles.
    ExpectBandedEqualsSingleThreaded(0.06);
    ExpectBandedEqualsSingleThreaded(0.2);
}

TEST(CompositeBands, ShortcutsGiveThePlainAlgorithmsBytes) {
    // Lazily cleared buffers and direct tile reads against whole buffers and row buffers, on the reference
    // page (every kind, folder and group) with a few layers moved off the tile grid and a masking layer.
    fixture::CB4Page page({.scale = 0.05});
    CDidudEngine& doc = page.Doc();
    doc.layers.items[3]->ofsx = -37;
    doc.layers.items[3]->ofsy = 21;
    doc.layers.items[9]->ofsx = 50;
    doc.layers.items[29]->masking = true;
    doc.layers.items[29]->maskingType = 1;
    doc.layers.items[44]->masking = true;
    CRasterizeOption opt;
    CImage32 fast(doc.width, doc.height), plain(doc.width, doc.height);
    doc.raster->Rasterize(&fast, &opt, nullptr);
    // This switch is global, so it must be turned on again before the test ends, or later tests
    // would run without the shortcuts. The comparison waits until that is done.
    SetCompositeShortcutsForTesting(false);
    doc.raster->Rasterize(&plain, &opt, nullptr);
    SetCompositeShortcutsForTesting(true);
    int diff = 0;
    for (int y = 0; y < doc.height; ++y)
        for (int x = 0; x < doc.width; ++x) diff += fast.PixelGet(x, y) != plain.PixelGet(x, y);
    EXPECT_EQ(diff, 0);
}

TEST(CompositeBands, ReferencePageHasTheDescribedStack) {
    fixture::CB4Page page({.scale = 0.02});
    const CDidudEngine& doc = page.Doc();
    int by[7] = {}, folders = 0, through = 0, clipped = 0, moded = 0, screened = 0;
    for (int i = 0; i < doc.layers.count; ++i) {
        const CDidudLayer* l = doc.layers.items[i];
        // Folders are counted apart and skipped, so the clipping, mode and halftone totals below
        // speak of drawable layers alone.
        if (l->TypeFolder()) {
            ++folders;
            through += l->mode == kModeThrough;
            continue;
        }
        ++by[l->type];
        clipped += l->clipping;
        moded += l->mode != kModeNormal;
        screened += l->halftoneType != 0;
    }
    EXPECT_EQ(by[kLayer32], 10);
    EXPECT_EQ(by[kLayer8], 30);
    EXPECT_EQ(by[kLayer1], 10);
    EXPECT_EQ(folders, 5);
    EXPECT_EQ(through, 1);
    EXPECT_EQ(clipped, 3);
    EXPECT_EQ(moded, 10);
    EXPECT_EQ(screened, 1);
    TLayerStackReport report;
    // The check needs a non-const engine. Passing false asks for a verdict without mending the
    // stack.
    EXPECT_TRUE(const_cast<CDidudEngine&>(doc).CheckLayerStack(false, &report));
    // The same seed gives the same page.
    fixture::CB4Page again({.scale = 0.02});
    for (int i = 0; i < doc.layers.count; ++i)
        EXPECT_EQ(doc.layers.items[i]->image8.AllocatedTileCount(),
                  again.Doc().layers.items[i]->image8.AllocatedTileCount());
}

TEST(CompositeBands, RasterizeTileAndPrintBands) {
    CSmallDoc d(300, 200);
    d.ColourRect(kCompRed, 130, 130, 10, 10);
    CImage32 tile(128, 128);
    const CRasterizeOption opt;
    // Tile (1, 1) starts at canvas (128, 128), so its pixel (2, 2) is canvas (130, 130), the first
    // red one. Pixel (20, 20) is canvas (148, 148), past the rectangle's last column and row, 139.
    d.doc.raster->RasterizeTile(&tile, &opt, 1, 1);
    EXPECT_EQ(tile.PixelGet(2, 2).c, kCompRed.c);
    EXPECT_EQ(tile.PixelGet(20, 20).c, kCompClear.c);
    CImage32 odd(64, 64);
    odd.Fill(kCompBlue);
    // An image that is not 128 by 128 is refused and left untouched, so the blue fill survives.
    d.doc.raster->RasterizeTile(&odd, &opt, 1, 1);
    EXPECT_EQ(odd.PixelGet(0, 0).c, kCompBlue.c);

    CImageTile32 print;
    // Print band 1 spans the page width from row 128 on, so (132, 2) is canvas (132, 130). Band 2
    // would start at row 256, below the page's 200 rows, and the call returns false.
    EXPECT_TRUE(d.doc.raster->RasterizePrint(&print, 1, &opt));
    EXPECT_EQ(print.PixelGet(132, 2).c, kCompRed.c);
    EXPECT_FALSE(d.doc.raster->RasterizePrint(&print, 2, &opt));
}

// ---- Damaged stacks -------------------------------------------------------------------------------------

TEST(CompositeFaults, AFolderCycleCannotHangAComposite) {
    CSmallDoc d;
    d.Colour(kCompRed, 3);
    CDidudLayer* a = d.Folder(3, kModeNormal);  // id 2 inside id 3
    CDidudLayer* b = d.Folder(2, kModeThrough); // id 3 inside id 2: a cycle
    // The cycle exists only if the folders really received ids 2 and 3, so this is checked before
    // anything is rendered.
    ASSERT_EQ(a->id, 2);
    ASSERT_EQ(b->id, 3);
    CImageTile32 out;
    out.Resize(d.doc.width, d.doc.height);
    const CRasterizeOption opt;
    // No pixel is checked: the test passes when both the plain and the banded rendering return.
    d.Compose(opt);
    RasterizeFast(&out, nullptr, &d.doc, &opt, nullptr);
    SUCCEED();
}

}  // namespace
}  // namespace vuvo
