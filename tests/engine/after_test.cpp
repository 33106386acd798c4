/*
 * Checks that painted coverage is committed to the active layer and recorded for undo. The
 * CommitTest fixture owns a document, an undo store and one coverage image of the same size. A
 * test calls Start with a layer kind, paints coverage with Cover and then calls Commit, which
 * picks the fill for that kind and returns the changed rectangle. Start has to come first, since
 * it gives both the document and the coverage their size. The last test needs no document and runs
 * the masked copies directly on small images.
 */
#include "engine/undo/after.h"

#include <gtest/gtest.h>

#include "engine/settings/system.h"
#include "stack_builder.h"

namespace vuvo {
namespace {

constexpr TBpp32 kBlack = Bpp32(0xFF000000);
constexpr TBpp32 kWhite = Bpp32(0xFFFFFFFF);
constexpr TBpp32 kClear = Bpp32(0);

class CommitTest : public ::testing::Test {
protected:
    // Returns void because ASSERT_TRUE leaves the function with a bare return; a failure ends
    // Start, not the test that called it.
    void Start(int32_t type) {
        ASSERT_TRUE(doc.Initialize(300, 300, type));
        ASSERT_TRUE(coverage.Resize(300, 300));
    }
    void Cover(int x, int y, int w, int h, uint8_t v = 255) {
        CFillInfo<TBpp8> info;
        info.color = Bpp8(v);
        coverage.Fill(&info, x, y, w, h);
    }
    // The fill must match the layer's kind: a mismatched one returns a null rectangle and records
    // no undo, as EmptyCoverageChangesNothing shows.
    NRECT Commit(TBpp32 c) {
        switch (doc.ActiveLayer()->type) {
            case kLayer32: return CDidudAfter::Fill32_(c, coverage, doc, undo, "Fill");
            case kLayer8: return CDidudAfter::Fill8_(c, coverage, doc, undo, "Fill");
            default: return CDidudAfter::Fill1_(c, coverage, doc, undo, "Fill");
        }
    }
    // The layer's pixel as ink: alpha of 32-bit, density of 8-bit, the bit of 1-bit.
    int Ink(int x, int y) {
        const CDidudLayer* l = doc.ActiveLayer();
        switch (l->type) {
            case kLayer32: return l->image32.PixelGet(x, y).A();
            case kLayer8: return l->image8.PixelGet(x, y).c;
            default: return l->image1.PixelGet(x, y).c;
        }
    }
    CDidudAlign align;
    CDidudSystem system;
    // doc holds pointers to align and system, so both are declared before it: they are built first
    // and destroyed after it.
    CDidudEngine doc{&align, &system};
    test::ScopedLanguage english{kLanguageEnglish};
    CDidudUndo undo;
    CImageTile8 coverage;
};

TEST_F(CommitTest, BlackPaintsAndColourZeroErasesOnEveryKind) {
    struct Case {
        int32_t type;
        // Ink of a fully painted pixel; a 1-bit layer can give no more than 1.
        int full;
    } cases[] = {{kLayer32, 255}, {kLayer8, 255}, {kLayer1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Start(c.type);
        Cover(10, 10, 50, 50);
        const NRECT u = Commit(kBlack);
        // The painted square spans 10 to 59, yet the reported rectangle is the whole 128-pixel
        // cell that holds it.
        EXPECT_EQ(u, NRECT(0, 0, 128, 128)) << "the coverage's allocated cells";
        EXPECT_EQ(Ink(30, 30), c.full);
        EXPECT_EQ(Ink(70, 30), 0);
        EXPECT_EQ(undo.Count(), 1);
        EXPECT_EQ(undo.NextUndo()->type, c.type == kLayer32 ? kUndoRect32 : c.type == kLayer8 ? kUndoRect8 : kUndoRect1);

        // Coverage still left from the black commit would make the erase reach (15, 15), which has
        // to keep its ink.
        coverage.Clear();
        Cover(20, 20, 10, 10);
        Commit(kClear);
        EXPECT_EQ(Ink(25, 25), 0) << "transparent erases";
        EXPECT_EQ(Ink(15, 15), c.full) << "outside the coverage stays";

        ASSERT_TRUE(undo.PopUndo(doc));
        EXPECT_EQ(Ink(25, 25), c.full) << "the erase is undoable";
        // Drops the record of the black commit, so that the next kind again finds exactly one
        // after its first commit.
        undo.Clear();
    }
}

TEST_F(CommitTest, ColourRulesOfEachKind) {
    Start(kLayer8);
    Cover(0, 0, 10, 10);
    Commit(Bpp32(0xFF808080));
    EXPECT_EQ(Ink(5, 5), 127) << "mid grey is density 255 - 128";

    Start(kLayer1);
    Cover(0, 0, 10, 10);
    Commit(kWhite);
    EXPECT_EQ(Ink(5, 5), 0) << "a light colour clears bits";
    Cover(0, 0, 10, 10, 127);
    Commit(kBlack);
    EXPECT_EQ(Ink(5, 5), 0) << "coverage below 128 sets nothing";

    Start(kLayer32);
    CDidudLayer* layer = doc.ActiveLayer();
    layer->protectAlpha = true;
    // Pixel (5, 5) is half-transparent red and its neighbours stay at alpha 0. The black commit
    // may change the colour part but not the alpha: 0x80FF0000 becomes 0x80000000.
    layer->image32.TileAlloc(0, 0)->PixelSetNC(5, 5, Bpp32(0x80FF0000));
    Cover(0, 0, 20, 20);
    Commit(kBlack);
    EXPECT_EQ(layer->image32.PixelGet(5, 5), Bpp32(0x80000000)) << "protected alpha keeps the alpha";
    EXPECT_EQ(layer->image32.PixelGet(6, 5).A(), 0) << "and paints nothing where there was none";
}

TEST_F(CommitTest, SelectionLimitsTheChangeAndTheUndoRectangle) {
    Start(kLayer32);
    CDidudLayer* layer = doc.ActiveLayer();
    layer->ofsx = -128;  // layer coordinates are canvas + 128
    // 300 + 128 = 428, so the shifted layer still reaches the right edge of the canvas.
    layer->Initialize(428, 300);
    CDidudSelect* sel = doc.ActiveSelect();
    CFillInfo<TBpp8> all;
    all.color = Bpp8(255);
    sel->mask.Fill(&all, 140, 0, 20, 300);  // one column of cells: x 128 .. 256
    Cover(0, 0, 300, 40);
    // The coverage touches the cell columns starting at 0, 128 and 256, the mask just the one at
    // 128. Their common cell at canvas x 128 is moved by the layer offset: 128 + 128 = 256.
    const NRECT u = Commit(kBlack);
    EXPECT_EQ(u, NRECT(256, 0, 128, 128)) << "the coverage cut to the selection's cells, moved into the layer";
    EXPECT_EQ(layer->image32.PixelGet(150 + 128, 10).A(), 255);
    EXPECT_EQ(layer->image32.PixelGet(100 + 128, 10).A(), 0) << "nothing outside the selection";
    // Canvas x 200 shares a cell with the mask but lies outside its 140 to 159, so the limit must
    // hold per pixel and not just per cell.
    EXPECT_EQ(layer->image32.PixelGet(200 + 128, 10).A(), 0);
    EXPECT_EQ(undo.NextUndo()->rect, u);
}

TEST_F(CommitTest, EmptyCoverageChangesNothing) {
    Start(kLayer32);
    EXPECT_TRUE(Commit(kBlack).IsNull());
    EXPECT_EQ(undo.Count(), 0);
    Start(kLayer8);
    Cover(0, 0, 5, 5);
    EXPECT_TRUE(CDidudAfter::Fill32_(kBlack, coverage, doc, undo, "Fill").IsNull()) << "wrong layer kind";
    EXPECT_EQ(undo.Count(), 0);
}

TEST_F(CommitTest, HalftoneCommitSetsDotsOnlyInsideTheSelection) {
    Start(kLayer1);
    Cover(0, 0, 128, 128, 128);
    CDidudSelect* sel = doc.ActiveSelect();
    CFillInfo<TBpp8> half;
    half.color = Bpp8(255);
    // The coverage is 128 wide and the mask 64, so the right half has coverage but no selection.
    sel->mask.Fill(&half, 0, 0, 64, 128);
    CDidudAfter::Fill1HT_(kBlack, coverage, 70, 300, doc, undo, "Effect");
    int left = 0, right = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) (x < 64 ? left : right) += Ink(x, y);
    // Ink is 0 or 1 here, so each sum counts dots. Half of the 8192 selected pixels would be 4096;
    // the bounds 2048 and 6144 leave room for the dot pattern.
    EXPECT_GT(left, 64 * 128 / 4) << "half density gives dots";
    EXPECT_LT(left, 64 * 128 * 3 / 4);
    EXPECT_EQ(right, 0);
    EXPECT_EQ(undo.Count(), 1);
}

TEST(MaskedCopy, OnlyMaskedPixelsChangeAndNoTileForUnchangedCells) {
    CImageTile8 src, dst, mask;
    ASSERT_TRUE(src.Resize(256, 10) && dst.Resize(256, 10) && mask.Resize(300, 20));
    src.Fill(Bpp8(200));
    mask.TileAlloc(0, 0);
    mask.Tile(0, 0)->PixelSetNC(15, 12, Bpp8(255));
    mask.Tile(0, 0)->PixelSetNC(16, 12, Bpp8(128));
    // The last two arguments shift image to mask: pixel (5, 2) reads mask (15, 12) and is copied
    // whole, (6, 2) reads 128 and gets 200 * 128 / 255 = 100, (7, 2) reads 0 and stays. Image tile
    // (1, 0) maps to mask x from 138 on, where no mask tile exists, so none is made in dst either.
    CDidudAfter::ApplyWithMask8(NRECT(0, 0, 256, 10), src, dst, mask, 10, 10);
    EXPECT_EQ(dst.PixelGet(5, 2), Bpp8(200));
    EXPECT_EQ(dst.PixelGet(6, 2), Bpp8(200 * 128 / 255));
    EXPECT_EQ(dst.PixelGet(7, 2), Bpp8(0));
    EXPECT_EQ(dst.Tile(1, 0), nullptr);

    CImageTile1 bits, out;
    ASSERT_TRUE(bits.Resize(20, 20) && out.Resize(20, 20));
    bits.Fill(Bpp8(0xFF));
    // The rectangle sticks out of the 20 x 20 images on all four sides and has to be cut to them.
    // A bit cannot be scaled, so mask 128 copies it whole.
    CDidudAfter::ApplyWithMask1(NRECT(-5, -5, 30, 30), bits, out, mask, 10, 10);
    EXPECT_EQ(out.PixelGet(5, 2).c, 1);
    EXPECT_EQ(out.PixelGet(6, 2).c, 1);
    EXPECT_EQ(out.PixelGet(7, 2).c, 0);
}

}  // namespace
}  // namespace vuvo
