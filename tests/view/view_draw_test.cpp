/*
 * Checks the pixels the view's compositor produces, either by comparing entire images byte for
 * byte or by sampling single points. Banded drawing is held against one plain call, and the view's
 * handling of layer stacks against the engine's own compositor. Further tests cover what lies
 * around the layers: checkered paper, onion skin, selection tint and the filter preview. Most
 * build a small document, wrap it in a view and draw at a chosen origin and level. The document
 * has to outlive that wrapper, because the view is initialized with a pointer to it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/composite/animation.h"
#include "engine/selection/select.h"
#include "platform/threads.h"
#include "tests/support/b4_page.h"
#include "tests/support/small_doc.h"
#include "view/draw/view_draw.h"
#include "view/draw/view_filter.h"
#include "view/floating/floating.h"
#include "view/view.h"

namespace vuvo {
namespace {

// Unequal sizes return false before any row is read. Rows are compared separately over their
// visible width, so padding between them plays no part.
bool DrawSameBytes(const CImage32& a, const CImage32& b) {
    if (a.width != b.width || a.height != b.height) return false;
    for (int y = 0; y < a.height; ++y)
        if (std::memcmp(a.PixelAddressNC(0, y), b.PixelAddressNC(0, y), sizeof(TBpp32) * a.width) != 0) return false;
    return true;
}

// Drops the top byte, the alpha, so that results can be compared with plain 0xRRGGBB values.
uint32_t Rgb(TBpp32 c) { return c.c & 0x00FFFFFFu; }

// A view over a document; the compositor is reached through it.
struct TViewOf {
    explicit TViewOf(CDidudEngine* doc) {
        view.Initialize(doc);
        view.ResizeView(64, 64);
    }
    // The size of the result comes from w and h, not from the 64 by 64 view; the rectangle
    // supplies the origin. The scale follows from the level: level 2 gives 1 / 4 = 0.25.
    CImage32 Draw(const NRECT& r, int level, int w, int h) {
        CImage32 out(w, h);
        view.draw->DrawCanvas(&out, r, level, 1.0 / (1 << level), false, -1, 0);
        return out;
    }
    CDidudView view;
};

// The reference page at a tenth of its size: folders (one of them pass-through), clipped layers, blend
// modes, a halftone layer, 1-, 8- and 32-bit layers, with every mip level built; a selection shown in
// colour on top.
TEST(ViewDrawTest, TwelveBandsEqualOneCallByteForByteAtLevelsZeroAndTwo) {
    fixture::TB4PageOptions options;
    options.scale = 0.1;
    options.derived = true;
    fixture::CB4Page page(options);
    CDidudEngine& doc = page.Doc();
    int index = 0;
    // Reuses the document's active selection if there is one and adds an 8-bit one otherwise.
    // Either way it is then initialized to the document's size.
    CDidudSelect* select = doc.ActiveSelect() ? doc.ActiveSelect() : doc.AddSelect8(&index);
    select->Initialize(doc.width, doc.height);
    CFillInfo<TBpp8> fill;
    // A value below 255 gives a partly selected area, so the tint is compared at an intermediate
    // strength too.
    fill.color = Bpp8(200);
    select->mask.Fill(&fill, 50, 60, 200, 300);
    select->OnUpdate();
    doc.system->selectView = 3;
    TViewOf v(&doc);
    // The first height, 257, is 12 * 21 + 5, so the bands cannot all be equally tall. The second
    // case draws the entire page at a quarter of its size.
    struct TCase {
        int level;
        NRECT rect;
        int w, h;
    } cases[] = {
        {0, NRECT(37, 91, 0, 0), 331, 257},  // a height that is no multiple of twelve
        {2, NRECT(0, 0, 0, 0), doc.width / 4, doc.height / 4},
        {2, NRECT(64, 128, 0, 0), 101, 5},  // five rows: seven bands draw nothing
    };
    for (const TCase& c : cases) {
        const CImage32 one = v.Draw(c.rect, c.level, c.w, c.h);
        // The number of workers may change who draws a band but not a single byte of the result,
        // so one reference serves all three limits.
        for (int workers : {1, 3, 0}) {
            SetWorkerLimit(workers);
            CImage32 banded(c.w, c.h);
            v.view.draw->DrawCanvasMT(&banded, c.rect, c.level, 1.0 / (1 << c.level), false);
            EXPECT_TRUE(DrawSameBytes(one, banded)) << "level " << c.level << " workers " << workers;
        }
        // Restores the limit before the next reference is drawn and before other tests run.
        SetWorkerLimit(0);
    }
}

// Folder, clipping and pass-through rules: the view draws each stack as the engine's compositor does
// (level 0, the whole canvas, on an opaque paper), and a few results are spelled out.
TEST(ViewDrawTest, StackRulesMatchTheEngineCompositor) {
    // Each build function fills an empty 16 by 16 document. Since 0 means no expectation, a black
    // pixel cannot be spelled out in this table.
    struct TCase {
        const char* name;
        void (*build)(fixture::CSmallDoc&);
        int x, y;
        uint32_t expected;  // 0: only compared with the engine
    };
    const TCase cases[] = {
        {"pass-through folder 128 over a layer at 128 draws it at 64",
         [](fixture::CSmallDoc& d) {
             // In these cases the number given to a layer inside a folder equals the folder's
             // place in the order of creation: 2 here, 3 where two layers are made before the
             // folder.
             CDidudLayer* red = d.Colour(Bpp32(0xFFFF0000u), 2);
             red->alpha = 128;
             d.Folder(-1, kModeThrough)->alpha = 128;
         },
         4, 4, 0},
        {"hidden pass-through folder hides its layers",
         [](fixture::CSmallDoc& d) {
             d.Colour(Bpp32(0xFFFF0000u), 2);
             d.Folder(-1, kModeThrough)->visible = false;
         },
         4, 4, 0xFFFFFF},
        {"hidden group base hides the layers clipped to it",
         [](fixture::CSmallDoc& d) {
             // The base covers the left half, so the sampled point (2, 2) lies inside it. White
             // paper there shows that hiding the base removed the blue layer as well.
             d.ColourRect(Bpp32(0xFF00FF00u), 0, 0, 8, 16)->visible = false;
             d.Colour(Bpp32(0xFF0000FFu))->clipping = true;
         },
         2, 2, 0xFFFFFF},
        {"a clipped layer draws only over its base",
         [](fixture::CSmallDoc& d) {
             // The sample at (2, 2) is over the base and must be blue. The right half, where blue
             // must not appear, is covered by the comparison with the engine.
             d.ColourRect(Bpp32(0xFF00FF00u), 0, 0, 8, 16);
             d.Colour(Bpp32(0xFF0000FFu))->clipping = true;
         },
         2, 2, 0x0000FF},
        {"a clipped layer at the bottom of its folder is not drawn",
         [](fixture::CSmallDoc& d) {
             // Blue is the sole layer in its folder and so has no base there. The green layer
             // below the folder must not serve as one, and it stays visible.
             d.Colour(Bpp32(0xFF00FF00u));
             d.Colour(Bpp32(0xFF0000FFu), 3)->clipping = true;
             d.Folder(-1, kModeNormal);
         },
         2, 2, 0x00FF00},
        {"layers clipped to a pass-through folder are not shown",
         [](fixture::CSmallDoc& d) {
             d.ColourRect(Bpp32(0xFF00FF00u), 0, 0, 8, 8, 2);
             d.Folder(-1, kModeThrough);
             d.Colour(Bpp32(0xFF0000FFu))->clipping = true;
         },
         12, 12, 0},
        {"a normal folder blends its contents with its own mode and opacity",
         [](fixture::CSmallDoc& d) {
             d.ColourRect(Bpp32(0xFF808080u), 0, 0, 16, 16);
             d.Colour(Bpp32(0xFF404040u), 3);
             d.Folder(-1, kModeMultiply)->alpha = 200;
         },
         5, 5, 0},
        {"a masking layer erases its base",
         [](fixture::CSmallDoc& d) {
             // The mask covers the corner from (0, 0) to (3, 3). At (1, 1) the green is erased and
             // the white paper shows through.
             d.Colour(Bpp32(0xFF00FF00u));
             d.InkRect(255, Bpp32(0xFF000000u), 0, 0, 4, 4)->masking = true;
         },
         1, 1, 0xFFFFFF},
    };
    for (const TCase& c : cases) {
        fixture::CSmallDoc d(16, 16);
        c.build(d);
        d.doc.checkerBG = false;
        // Both sides need the same opaque paper: the view takes it from the document, the engine's
        // compositor from the options. A difference here would fail each case, whatever its layers
        // do.
        d.doc.bgColor = Bpp32(0xFFFFFFFFu);
        CRasterizeOption opt;
        opt.bgColor = d.doc.bgColor;
        opt.includeDraft = true;
        const CImage32 engine = d.Compose(opt);
        TViewOf v(&d.doc);
        const CImage32 shown = v.Draw(NRECT(0, 0, 0, 0), 0, 16, 16);
        EXPECT_TRUE(DrawSameBytes(engine, shown)) << c.name;
        if (c.expected != 0) {
            EXPECT_EQ(Rgb(shown.PixelGet(c.x, c.y)), c.expected) << c.name;
        }
    }
    // The pass-through case against a single layer at 128 * 128 / 255 = 64.
    fixture::CSmallDoc a(8, 8), b(8, 8);
    a.Colour(Bpp32(0xFFFF0000u), 2)->alpha = 128;
    a.Folder(-1, kModeThrough)->alpha = 128;
    b.Colour(Bpp32(0xFFFF0000u))->alpha = 64;
    // Plain paper in both documents, so that the comparison is about the layers alone.
    for (CDidudEngine* doc : {&a.doc, &b.doc}) doc->checkerBG = false;
    TViewOf va(&a.doc), vb(&b.doc);
    EXPECT_TRUE(DrawSameBytes(va.Draw(NRECT(), 0, 8, 8), vb.Draw(NRECT(), 0, 8, 8)));
}

TEST(ViewDrawTest, CheckerSquaresAreEightPixelsFixedToTheImageOrigin) {
    fixture::CSmallDoc d(64, 64);
    d.doc.checkerBG = true;
    TViewOf v(&d.doc);
    const uint32_t light = 0xF8F8F8, dark = 0xE8E8E8;
    struct TCase {
        NRECT rect;
        int level, x, y;
        uint32_t expected;
    } cases[] = {
        {NRECT(0, 0, 0, 0), 0, 0, 0, light}, {NRECT(0, 0, 0, 0), 0, 7, 7, light},
        {NRECT(0, 0, 0, 0), 0, 8, 0, dark},  {NRECT(0, 0, 0, 0), 0, 0, 8, dark},
        {NRECT(0, 0, 0, 0), 0, 8, 8, light}, {NRECT(3, 0, 0, 0), 0, 4, 0, light},
        {NRECT(3, 0, 0, 0), 0, 5, 0, dark},  {NRECT(0, 0, 0, 0), 1, 7, 0, light},
        {NRECT(0, 0, 0, 0), 1, 8, 0, dark},
    };
    // Squares are counted from the image origin, not the output's corner. With origin x = 3,
    // output column 4 is image column 7 and light, while column 5 is image column 8 and dark. At
    // level 1 the change still comes at output column 8, so squares keep their size in drawn
    // pixels.
    for (const TCase& c : cases) {
        const CImage32 out = v.Draw(c.rect, c.level, 32, 32);
        EXPECT_EQ(Rgb(out.PixelGet(c.x, c.y)), c.expected)
            << "rect x " << c.rect.x << " level " << c.level << " at " << c.x << "," << c.y;
    }
    // Twelve bands keep the squares where one call puts them.
    CImage32 banded(32, 29);
    // 29 rows do not divide by twelve and the origin (5, 3) is off the grid, so bands start in the
    // middle of squares. A band that counted from its own top would shift the pattern.
    v.view.draw->DrawCanvasMT(&banded, NRECT(5, 3, 0, 0), 0, 1.0, false);
    EXPECT_TRUE(DrawSameBytes(banded, v.Draw(NRECT(5, 3, 0, 0), 0, 32, 29)));
}

TEST(ViewDrawTest, OnionSkinLiesOverThePaperAndUnderTheLayers) {
    fixture::CSmallDoc d(32, 32);
    d.doc.checkerBG = false;
    // Blue covers the right half only, which leaves the left half free for sampling the onion
    // skin.
    d.ColourRect(Bpp32(0xFF0000FFu), 16, 0, 16, 32);
    CDidudEngineAnimation& anim = *d.doc.animation;
    anim.enabled = true;
    anim.current = 0;
    CFillInfo<TBpp8> full;
    full.color = Bpp8(255);
    // The previous frame's ink fills the upper half and the next frame's the lower half, so the
    // two never overlap and each can be sampled alone.
    anim.prevInk.Resize(32, 32);
    anim.prevInk.Fill(&full, 0, 0, 32, 16);
    anim.nextInk.Resize(32, 32);
    anim.nextInk.Fill(&full, 0, 16, 32, 16);
    TViewOf v(&d.doc);
    const CImage32 out = v.Draw(NRECT(), 0, 32, 32);
    const TBpp32 prev = out.PixelGet(4, 4), next = out.PixelGet(4, 20);
    EXPECT_EQ(prev.c >> 16 & 0xFF, 255u);
    EXPECT_NEAR(static_cast<int>(prev.c >> 8 & 0xFF), 255 - 64, 1);  // red at opacity 64 over white
    // The next frame is tinted green: red falls to about 255 - 64 = 191 while green stays at 255.
    EXPECT_NEAR(static_cast<int>(next.c >> 16 & 0xFF), 255 - 64, 1);
    EXPECT_EQ(next.c >> 8 & 0xFF, 255u);
    EXPECT_EQ(Rgb(out.PixelGet(20, 4)), 0x0000FFu);  // the layer of the current frame covers it
    anim.current = 5;                                 // no layer in that frame: only the onion skin
    // Column 20 was under the blue layer before. In row 28 it now shows the next frame's tint,
    // equal to the sample taken at (4, 20).
    EXPECT_EQ(Rgb(v.Draw(NRECT(), 0, 32, 32).PixelGet(20, 28)), Rgb(next));
}

TEST(ViewDrawTest, SelectionTintAndQuickMask) {
    fixture::CSmallDoc d(32, 32);
    d.doc.checkerBG = false;
    int index = 0;
    CDidudSelect* select = d.doc.ActiveSelect() ? d.doc.ActiveSelect() : d.doc.AddSelect8(&index);
    select->Initialize(32, 32);
    TViewOf v(&d.doc);
    CDidudSystem& sys = *d.doc.system;
    sys.selectView = 2;
    // The mask has its size but nothing has been filled in yet. An empty selection must not tint
    // the entire page as being outside.
    EXPECT_EQ(Rgb(v.Draw(NRECT(), 0, 32, 32).PixelGet(1, 1)), 0xFFFFFFu) << "no allocated tile, no tint";
    CFillInfo<TBpp8> fill;
    fill.color = Bpp8(255);
    select->mask.Fill(&fill, 0, 0, 8, 8);
    // Reports the direct change of the mask to the selection before the next drawing.
    select->OnUpdate();
    CImage32 out = v.Draw(NRECT(), 0, 32, 32);
    EXPECT_EQ(Rgb(out.PixelGet(1, 1)), 0xFFFFFFu) << "inside the selection";
    const TBpp32 outside = out.PixelGet(20, 20);
    // A blue tint over white lowers red and leaves blue at 255.
    EXPECT_LT(outside.c >> 16 & 0xFF, 255u) << "outside tinted blue";
    EXPECT_EQ(outside.c & 0xFF, 255u);
    sys.selectView = 1;
    EXPECT_EQ(Rgb(v.Draw(NRECT(), 0, 32, 32).PixelGet(20, 20)), 0xFFFFFFu) << "ants only: no tint";
    sys.selectPen = true;  // the quick mask: the selected area tinted red, the selection colour not drawn
    out = v.Draw(NRECT(), 0, 32, 32);
    // The roles are now reversed: the point outside the selection stays white and the one inside
    // takes the tint.
    EXPECT_EQ(Rgb(out.PixelGet(20, 20)), 0xFFFFFFu);
    const TBpp32 inside = out.PixelGet(1, 1);
    EXPECT_EQ(inside.c >> 16 & 0xFF, 255u);
    // Red at opacity 96 over white brings blue down to about 255 - 96 = 159.
    EXPECT_NEAR(static_cast<int>(inside.c & 0xFF), 255 - 96, 1);
}

TEST(ViewDrawTest, FilterPreviewDrawsTheWorkCopyInPlaceOfTheLayer) {
    double scale = 0;
    // The level picked is the coarsest whose scale is not below the zoom: 0.3 lies between 0.25
    // and 0.5 and takes 0.5, level 1, while exactly 0.25 takes level 2.
    EXPECT_EQ(FilterPreviewLevel(0.3, &scale), 1);
    EXPECT_EQ(scale, 0.5);
    EXPECT_EQ(FilterPreviewLevel(0.6, &scale), 0);
    EXPECT_EQ(FilterPreviewLevel(0.25, &scale), 2);

    fixture::CSmallDoc d(64, 64);
    d.doc.checkerBG = false;
    CDidudLayer* ink = d.InkRect(255, Bpp32(0xFF000000u), 0, 0, 64, 64);
    ink->SetHalftone(kHalftoneCircle, 60, true);
    ink->UpdateHalftone();
    d.doc.SetActive(0);
    TViewOf v(&d.doc);
    // Zoom 1 selects level 0, which is why the work copy below is as wide as the document.
    v.view.info->SetZoom(1.0);
    // Drawn with the halftone dots, as the reference for the state after the preview ends.
    const CImage32 before = v.Draw(NRECT(), 0, 64, 64);
    v.view.filter->WorkUpdate();
    ASSERT_TRUE(v.view.filter->previewing);
    EXPECT_EQ(v.view.filter->work8.width, 64);
    // The dialog filters the copy: half of it cleared. The layer itself keeps its pixels.
    CFillInfo<TBpp8> clear;
    clear.color = Bpp8(0);
    // Clears columns 32 to 63 of the copy, so (40, 10) must show paper and (10, 10) solid ink.
    v.view.filter->work8.Fill(&clear, 32, 0, 32, 64);
    const CImage32 preview = v.Draw(NRECT(), 0, 64, 64);
    EXPECT_EQ(Rgb(preview.PixelGet(40, 10)), 0xFFFFFFu);
    EXPECT_EQ(Rgb(preview.PixelGet(10, 10)), 0x000000u) << "density, not the screen's dots, while previewing";
    // Ending the preview must bring back the layer and its halftone exactly, which also proves
    // that the fill above never reached the layer.
    v.view.filter->WorkClear();
    EXPECT_TRUE(DrawSameBytes(v.Draw(NRECT(), 0, 64, 64), before));
}

}  // namespace
}  // namespace vuvo
