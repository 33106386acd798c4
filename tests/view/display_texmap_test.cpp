/*
 * Checks the texture mappers that draw a tiled source through a polygon or mesh onto a plain
 * image, and the banded drawing of the floating selection built on the same idea. The mapper tests
 * use seeded random sources, so a sample taken from the wrong place shows up as a different
 * colour. The band tests prepare one draw record, run it as one band and as twelve, and compare
 * the stitched pictures. Preparation must come before the bands, since they share the record and
 * the floating object.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/image/image32.h"
#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "platform/threads.h"
#include "tiles/tile/tile_blit.h"
#include "view/floating/floating.h"
#include "view/floating/floating_display.h"
#include "view/texmap/display_texmap.h"
#include "view/view.h"

namespace vuvo {
namespace {

// A w x h tiled source of random opaque colours (seeded).
void RandomSource(CImageTile32* src, int w, int h, unsigned seed) {
    // The noise is made on a plain image, which can be set pixel by pixel, and then blitted into
    // the tiles. Alpha is forced to 255, so blending cannot change a copied colour.
    CImage32 plain(w, h);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) plain.PixelSet(x, y, Bpp32(0xFF000000u | (rng() & 0xFFFFFFu)));
    src->Resize(w, h);
    CBltInfo<TBpp32> copy;
    BltT(&copy, src, 0, 0, &plain, 0, 0, w, h);
}

// Each row is one corner: destination x and y, then source x and y. Corners go around the outline
// in order.
CTexMapVertex Quad(const double (&p)[4][4]) {
    CTexMapVertex q;
    for (const auto& v : p) q.Add(v[0], v[1], v[2], v[3]);
    return q;
}

// Sizes are compared first, so the pixel loop never reads outside the second image.
bool SameImage(const CImage32& a, const CImage32& b) {
    if (a.width != b.width || a.height != b.height) return false;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (!(a.PixelGet(x, y) == b.PixelGet(x, y))) return false;
    return true;
}

// Stricter than a test for transparency: a pixel with alpha 0 but leftover colour bits also counts
// as drawn.
bool Blank(const CImage32& a) {
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (!(a.PixelGet(x, y) == Bpp32(0))) return false;
    return true;
}

// The fill gives every test a known zero background, which Blank relies on.
CImage32 Clear(int w, int h) {
    CImage32 img(w, h);
    img.Fill(Bpp32(0));
    return img;
}

TEST(DisplayTexmapTest, IdentityCopiesEachPixelForNearestAndFilteredSampling) {
    CImageTile32 src;
    RandomSource(&src, 16, 16, 1);
    // Destination and source corners are equal, so even the filtering modes must return the exact
    // source colour, with no half-pixel shift blending in a neighbour.
    const CTexMapVertex q = Quad({{0, 0, 0, 0}, {16, 0, 16, 0}, {16, 16, 16, 16}, {0, 16, 0, 16}});
    for (int mode : {0, 1, 2}) {
        CImage32 dst = Clear(16, 16);
        CTexmapInfo info;
        info.sampling = mode;
        EXPECT_TRUE(Texmap(&dst, &src, &q, &info));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) ASSERT_EQ(dst.PixelGet(x, y), src.PixelGet(x, y)) << x << "," << y << " mode " << mode;
    }
}

TEST(DisplayTexmapTest, PolygonsOutsideOrDegenerateDrawNothing) {
    CImageTile32 src;
    RandomSource(&src, 8, 8, 2);
    CTexmapInfo info;
    // The last shape lies within the image but is empty by the row rule: 3.1 and 3.8 both floor to
    // 3, and a run from 3 to before 3 has no pixels.
    const double far[4][4][4] = {
        {{-20, -20, 0, 0}, {-10, -20, 8, 0}, {-10, -12, 8, 8}, {-20, -12, 0, 8}},  // above and left
        {{40, 5, 0, 0}, {50, 5, 8, 0}, {50, 9, 8, 8}, {40, 9, 0, 8}},              // right
        {{5, 40, 0, 0}, {9, 40, 8, 0}, {9, 50, 8, 8}, {5, 50, 0, 8}},              // below
        {{3.1, 2, 0, 0}, {3.8, 2, 8, 0}, {3.8, 6, 8, 8}, {3.1, 6, 0, 8}},          // both ends in one pixel
    };
    for (const auto& p : far) {
        CImage32 dst = Clear(16, 16);
        const CTexMapVertex q = Quad(p);
        // Drawing nothing still counts as success. False is the answer for a polygon that cannot
        // be drawn at all, such as the two-corner one below.
        EXPECT_TRUE(Texmap(&dst, &src, &q, &info));
        EXPECT_TRUE(Blank(dst));
    }
    CTexMapVertex two;
    two.Add(0, 0, 0, 0);
    two.Add(5, 5, 5, 5);
    CImage32 dst = Clear(16, 16);
    EXPECT_FALSE(Texmap(&dst, &src, &two, &info));
}

TEST(DisplayTexmapTest, RowsRunFromFloorOfLeftToBeforeFloorOfRightAndClipAtTheEdges) {
    CImageTile32 src;
    RandomSource(&src, 16, 16, 3);
    CTexmapInfo info;
    CImage32 dst = Clear(10, 4);
    // The left edge 2.7 floors to 2 and the right edge 5.2 floors to 5, which is excluded, so
    // columns 2, 3 and 4 are drawn. Neighbouring polygons that share an edge therefore neither
    // overlap nor leave a gap.
    const CTexMapVertex span = Quad({{2.7, 0, 2.7, 0}, {5.2, 0, 5.2, 0}, {5.2, 4, 5.2, 4}, {2.7, 4, 2.7, 4}});
    Texmap(&dst, &src, &span, &info);
    for (int x = 0; x < 10; ++x) EXPECT_EQ(dst.PixelGet(x, 1).A() != 0, x >= 2 && x <= 4) << x;

    // Shifted left by 4 and running past the right edge: column 0 shows source column 4, column 9 column 13.
    CImage32 clip = Clear(10, 4);
    const CTexMapVertex wide = Quad({{-4, 0, 0, 0}, {12, 0, 16, 0}, {12, 4, 16, 4}, {-4, 4, 0, 4}});
    Texmap(&clip, &src, &wide, &info);
    EXPECT_EQ(clip.PixelGet(0, 2), src.PixelGet(4, 2));
    EXPECT_EQ(clip.PixelGet(9, 2), src.PixelGet(13, 2));
}

TEST(DisplayTexmapTest, OneAndEightBitSourcesDrawTheInfoColour) {
    const CTexMapVertex q = Quad({{0, 0, 0, 0}, {4, 0, 4, 0}, {4, 1, 4, 1}, {0, 1, 0, 1}});
    CTexmapInfo info;
    info.color = Bpp32(0xFF2040C0);
    CImageTile1 bits;
    bits.Resize(4, 1);
    CFillInfo<TBpp1> set;
    set.color = Bpp1(1);
    // Sets the single bit at x = 1. The other three stay clear and show what a clear source bit
    // does to different backgrounds.
    bits.Fill(&set, 1, 0, 1, 1);
    for (int mode : {0, 1, 2}) {
        info.sampling = mode;
        CImage32 dst = Clear(4, 1);
        // An opaque and a half-transparent background pixel lie under clear bits; both must come
        // through unchanged, alpha included.
        dst.PixelSet(2, 0, Bpp32(0xFF00FF00));
        dst.PixelSet(3, 0, Bpp32(0x8000FF00));
        Texmap(&dst, &bits, &q, &info);
        EXPECT_EQ(dst.PixelGet(0, 0).A(), 0) << "clear over transparent stays transparent";
        EXPECT_EQ(dst.PixelGet(1, 0), Bpp32(0xFF2040C0)) << "mode " << mode;
        EXPECT_EQ(dst.PixelGet(2, 0), Bpp32(0xFF00FF00));
        EXPECT_EQ(dst.PixelGet(3, 0), Bpp32(0x8000FF00));
    }
    CImageTile8 ink;
    ink.Resize(4, 1);
    CFillInfo<TBpp8> half;
    half.color = Bpp8(128);
    ink.Fill(&half, 0, 0, 4, 1);
    info.sampling = 0;
    CImage32 dst = Clear(4, 1);
    Texmap(&dst, &ink, &q, &info);
    // The 8-bit value acts as alpha while the colour comes from the info: 128 becomes 0x80 in
    // front of 2040C0.
    EXPECT_EQ(dst.PixelGet(2, 0), Bpp32(0x802040C0));
}

TEST(DisplayTexmapTest, RotatedRectangleTurnsAboutTheCentre) {
    CImageTile32 src;
    RandomSource(&src, 8, 8, 4);
    CTexmapInfo info;
    CImage32 dst = Clear(16, 16);
    // Half a turn about (8, 8): destination (8 + d) shows source (7 - d).
    Texmap(&dst, 8, 8, std::numbers::pi, 1.0, 1.0, &src, 0, 0, 8, 8, &info);
    // The 8 x 8 picture centred on (8, 8) covers 4 to 11 on both axes. Half a turn reverses them,
    // so column 4 shows source column 7 and column 11 shows column 0, while (2, 2) lies outside.
    EXPECT_EQ(dst.PixelGet(4, 4), src.PixelGet(7, 7));
    EXPECT_EQ(dst.PixelGet(11, 4), src.PixelGet(0, 7));
    EXPECT_EQ(dst.PixelGet(2, 2), Bpp32(0));
}

// The perspective split of a parallelogram is the even split: both mappers agree pixel for pixel.
TEST(DisplayTexmapTest, ParallelogramPerspectiveAgreesWithBilinear) {
    CImageTile32 src;
    RandomSource(&src, 32, 32, 5);
    // Opposite corners add up to the same point, (55, 50), which makes this a true parallelogram.
    const CTexMapVertex q = Quad({{10, 5, 0, 0}, {50, 15, 32, 0}, {45, 45, 32, 32}, {5, 35, 0, 32}});
    for (int depth : {0, 2, 3}) {
        CImage32 a = Clear(64, 64), b = Clear(64, 64);
        CTexmapInfo info;
        CFreeTextureTransform2<CImage32, CImageTile32> perspective;
        perspective.depth = depth;
        ASSERT_TRUE(perspective.Blt(&a, &src, &q, &info));
        CFreeTextureTransform<CImage32, CImageTile32> bilinear;
        // The perspective mapper halves the shape depth times, while the bilinear one takes the
        // number of pieces per side. Depths 0, 2 and 3 match counts of 1, 4 and 8.
        bilinear.count = 1 << depth;
        bilinear.Blt(&b, &src, &q, &info);
        EXPECT_FALSE(Blank(a));
        EXPECT_TRUE(SameImage(a, b)) << "depth " << depth;
    }
}

TEST(DisplayTexmapTest, BowTieIsRefusedByThePerspectiveMapperWithNothingDrawn) {
    CImageTile32 src;
    RandomSource(&src, 32, 32, 6);
    // These are the parallelogram's points with the last two exchanged, so two sides cross.
    const CTexMapVertex bowTie = Quad({{10, 5, 0, 0}, {50, 15, 32, 0}, {5, 35, 32, 32}, {45, 45, 0, 32}});
    CTexmapInfo info;
    CImage32 a = Clear(64, 64);
    CFreeTextureTransform2<CImage32, CImageTile32> perspective;
    EXPECT_FALSE(perspective.Blt(&a, &src, &bowTie, &info));
    EXPECT_TRUE(Blank(a));
    CFreeTextureTransform<CImage32, CImageTile32> bilinear;
    // The refused call left the image blank, so it can be reused: whatever shows now was drawn by
    // the bilinear mapper.
    bilinear.Blt(&a, &src, &bowTie, &info);
    EXPECT_FALSE(Blank(a)) << "the bilinear fallback still draws it, folded";
}

TEST(DisplayTexmapTest, TwoByTwoMeshOverARectangleCopiesTheSource) {
    CImageTile32 src;
    RandomSource(&src, 32, 32, 7);
    // The mesh is a list of vertex rows, and a cell needs two rows and two columns. This one has
    // exactly one cell, covering the whole source.
    const TTexMesh mesh = {{{0, 0, 0, 0}, {32, 0, 32, 0}}, {{0, 32, 0, 32}, {32, 32, 32, 32}}};
    CImage32 dst = Clear(32, 32);
    CTexmapInfo info;
    CFreeTextureTransformCat<CImage32, CImageTile32> cat;
    cat.Blt(&dst, &src, mesh, &info);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(dst.PixelGet(x, y), src.PixelGet(x, y)) << x << "," << y;
    CImage32 none = Clear(32, 32);
    cat.Blt(&none, &src, TTexMesh{{{0, 0, 0, 0}, {32, 0, 32, 0}}}, &info);
    EXPECT_TRUE(Blank(none)) << "a single row has no cell";
}

// The display's bands share one prepared record; drawn on the pool, the bands make the same picture as one
// pass, and the floating selection is not written while they run.
class FloatingBandsTest : public ::testing::Test {
protected:
    // The content must be on the layer before BeginTransform, which lifts it into the floating
    // selection that the tests then change.
    void SetUp() override {
        ASSERT_TRUE(doc.Initialize(200, 160, kLayer32));
        view.Initialize(&doc);
        CImageTile32 content;
        RandomSource(&content, 60, 40, 8);
        CBltInfo<TBpp32> copy;
        BltTT(&copy, &doc.ActiveLayer()->image32, 30, 40, &content, 0, 0, 60, 40);
        view.floating->BeginTransform();
    }
    CImage32 DrawOnBands(int bands, const TFloatingDrawState& state) {
        const int h = 120, w = 160;
        // Rounds up so that the bands cover the whole height. One band gets 120 rows and twelve
        // get 10 each.
        const int rows = (h + bands - 1) / bands;
        std::vector<CImage32> parts(bands);
        // Each band resizes and draws its own entry of parts, which is sized beforehand, so the
        // bands share no target. The second argument of DrawFloatingBand is the band's top row in
        // the whole picture.
        RunBands(bands, [&](int band, int) {
            parts[band].Resize(w, rows);
            parts[band].Fill(Bpp32(0));
            DrawFloatingBand(&parts[band], band * rows, state, *view.floating, info);
        });
        CImage32 whole = Clear(w, h);
        for (int b = 0; b < bands; ++b) whole.Blt(0, b * rows, &parts[b]);
        return whole;
    }
    // The document is given pointers to align and system, and the view one to the document.
    // Members are destroyed in reverse order, so this order keeps each alive as long as its user.
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc{&align, &system};
    CDidudView view;
    CTexmapInfo info;
};

TEST_F(FloatingBandsTest, BandsDrawTheSamePictureAsOnePass) {
    CDidudViewFloating& f = *view.floating;
    // The three cases change the same floating object one after another, with no reset between
    // them, so their order is part of the test.
    for (int type : {0, 1, 2}) {
        if (type == 0) {
            f.SetTransformRot(0.4);
            f.SetTransformZoom(1.3, 0.8);
        } else if (type == 1) {
            f.SetTransformType(kTransformFree);
            f.StoreTransformV();
            f.FreeV(2) = f.FreeV(2) + CVector2<double>{25, 10};
        } else {
            f.MeshResize(4, 3);
            f.Mesh(1, 1) = f.Mesh(1, 1) + CVector2<double>{-6, 9};
        }
        const TFloatingDrawState state = PrepareFloatingDraw(f, 0.75, 10, 20, 0);
        ASSERT_TRUE(state.active) << "type " << type;
        // The corners are read after the preparation, which may itself bring them up to date. From
        // here on, drawing must leave them as they are.
        std::vector<CVector2<double>> cornersBefore;
        f.GetTransformAnchor4(cornersBefore);
        const CImage32 one = DrawOnBands(1, state);
        const CImage32 twelve = DrawOnBands(12, state);
        // Two blank pictures would also compare equal, so this makes the comparison below mean
        // something.
        EXPECT_FALSE(Blank(one));
        EXPECT_TRUE(SameImage(one, twelve)) << "type " << type;
        std::vector<CVector2<double>> cornersAfter;
        f.GetTransformAnchor4(cornersAfter);
        EXPECT_EQ(cornersBefore, cornersAfter);
    }
}

TEST_F(FloatingBandsTest, PreparingARotateZoomBringsTheCornersUpToDateOnce) {
    CDidudViewFloating& f = *view.floating;
    f.SetTransformOfs(5, 0);
    const TFloatingDrawState state = PrepareFloatingDraw(f, 1.0, 0, 0, 0);
    // A rotate and zoom is drawn as a single cell. Its first corner must already include the
    // offset of 5, although nothing but the preparation ran after SetTransformOfs.
    ASSERT_EQ(state.cells.size(), 1u);
    EXPECT_DOUBLE_EQ(f.FreeV(0).x, f.LiftedRect().x + 5.0);
    EXPECT_DOUBLE_EQ(state.cells[0][0].x, f.FreeV(0).x);
    f.EndTransform();
    EXPECT_FALSE(PrepareFloatingDraw(f, 1.0, 0, 0, 0).active) << "nothing to draw outside a transform";
}

}  // namespace
}  // namespace vuvo
