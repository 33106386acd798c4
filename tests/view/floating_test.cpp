/*
 * Tests the floating selection: pixels are lifted from a layer through the mask, dragged or
 * transformed, and then stamped, restored or cancelled. A move runs BeginMovePart, AddMovePartOfs,
 * then either Commit or CancelMovePart, and the tests read the layer's pixels at each stage. The
 * same path is checked on 32-bit, 8-bit and 1-bit layers and on a folder whose layers move
 * together. Restoring must give back the exact pixels from before the cut.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/image/image32.h"
#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "tiles/tile/tile_blit.h"
#include "view/floating/floating.h"
#include "view/view.h"

namespace vuvo {
namespace {

constexpr TBpp32 kRed = Bpp32(0xFFFF0000);

// The pixel type P has to match the tile's, since the fill info is built from it: TBpp32, TBpp8 or
// TBpp1.
template <class TTile, class P>
void FillRect(TTile& image, int x, int y, int w, int h, P value) {
    CFillInfo<P> info;
    info.operation = 0;
    info.color = value;
    image.Fill(&info, x, y, w, h);
}

// Compares through PixelGet, so two images with the same pixels are equal however their tiles are
// stored.
template <class TTile>
bool SamePixels(const TTile& a, const TTile& b) {
    if (a.width != b.width || a.height != b.height) return false;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (!(a.PixelGet(x, y) == b.PixelGet(x, y))) return false;
    return true;
}

class FloatingTest : public ::testing::Test {
protected:
    // Some tests call this in a loop. The layer and mask pointers belong to the document, so they
    // are fetched again after every Initialize.
    void Open(int32_t type) {
        ASSERT_TRUE(doc.Initialize(300, 200, type));
        view.Initialize(&doc);
        layer = doc.ActiveLayer();
        mask = &doc.ActiveSelect()->mask;
        ASSERT_EQ(mask->width, 300);
    }
    CDidudViewFloating& floating() { return *view.floating; }
    // The commit of a move as the move operation makes it: restore, then stamp.
    void Commit() {
        // The restore puts the cut pixels back, yet the source ends up empty after a committed
        // move, so EndMovePart takes them out again itself before it stamps.
        floating().RestoreFloating(doc.ActiveLayer());
        floating().EndMovePart();
    }

    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc{&align, &system};
    CDidudView view;
    CDidudLayer* layer = nullptr;
    CImageTile8* mask = nullptr;
};

TEST_F(FloatingTest, LiftKeepsOnlySelectedPixelsAndRestoreIsBitExactAfterACut) {
    Open(kLayer32);
    // Random colours of every alpha over the whole layer.
    CImage32 noise(300, 200);
    std::mt19937 rng(34);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) noise.PixelSet(x, y, Bpp32(static_cast<uint32_t>(rng())));
    CBltInfo<TBpp32> copy;
    BltT(&copy, &layer->image32, 0, 0, &noise, 0, 0, 300, 200);
    CImageTile32 before;
    before.Copy(layer->image32);
    // Selected block with a half-selected right column and an unselected hole.
    FillRect(*mask, 20, 30, 40, 25, Bpp8(255));
    // A strength of 128 splits a pixel between both sides: the lifted copy loses 255 - 128 = 127
    // of its alpha and the layer loses 128. An alpha of 200 becomes 73 in the copy and 72 in the
    // layer.
    FillRect(*mask, 60, 30, 1, 25, Bpp8(128));
    FillRect(*mask, 25, 35, 5, 5, Bpp8(0));

    floating().CreateFloating(layer, doc.ActiveSelect(), true, false);
    // The bounds include the half-selected column: x runs from 20 to 60, which is 41 columns.
    // Floating pixel (0, 0) is layer pixel (20, 30), so (6, 6) falls in the hole at (26, 36).
    EXPECT_EQ(floating().LiftedRect(), NRECT(20, 30, 41, 25));
    EXPECT_EQ(floating().floating32.width, 41);
    EXPECT_EQ(floating().floating32.height, 25);
    EXPECT_EQ(floating().floating32.PixelGet(0, 0), noise.PixelGet(20, 30));
    EXPECT_EQ(floating().floating32.PixelGet(6, 6), Bpp32(0)) << "the hole is not lifted";
    const TBpp32 edge = noise.PixelGet(60, 31);
    EXPECT_EQ(floating().floating32.PixelGet(40, 1).A(), std::max(0, edge.A() - 127));
    EXPECT_EQ(layer->image32.PixelGet(20, 30), Bpp32(0)) << "the cut leaves a hole";
    EXPECT_EQ(layer->image32.PixelGet(26, 36), noise.PixelGet(26, 36));
    EXPECT_EQ(layer->image32.PixelGet(60, 31).A(), std::max(0, edge.A() - 128));

    floating().RestoreFloating(layer);
    // The two parts cannot simply be added up again: an edge alpha of 100 is clamped to 0 in both.
    // An exact result needs the original pixels to have been kept.
    EXPECT_TRUE(SamePixels(layer->image32, before));
}

TEST_F(FloatingTest, RestoreIsBitExactForEightAndOneBitLayersToo) {
    for (int32_t type : {kLayer8, kLayer1}) {
        Open(type);
        std::mt19937 rng(static_cast<unsigned>(type) + 7);
        for (int y = 0; y < 200; y += 3)
            for (int x = 0; x < 300; x += 2) {
                if (type == kLayer8)
                    FillRect(layer->image8, x, y, 2, 3, Bpp8(static_cast<uint8_t>(rng())));
                else
                    FillRect(layer->image1, x, y, 2, 3, Bpp1(static_cast<uint8_t>(rng() & 1)));
            }
        CImageTile8 before8;
        CImageTile1 before1;
        before8.Copy(layer->image8);
        before1.Copy(layer->image1);
        // A ramp of strengths from 0 to 252. The column at x = 40 gets 0 and so is not selected,
        // which is why the lifted rectangle starts at 41 and is 63 wide. Column 103 has the
        // strongest value.
        for (int x = 0; x < 64; ++x) FillRect(*mask, 40 + x, 20, 1, 50, Bpp8(static_cast<uint8_t>(x * 4)));
        floating().BeginMovePart(true);
        ASSERT_EQ(floating().LiftedRect(), NRECT(41, 20, 63, 50));
        if (type == kLayer8) {
            EXPECT_EQ(layer->image8.PixelGet(103, 30).c, 0) << "a full-strength mask removes all ink";
            EXPECT_FALSE(SamePixels(layer->image8, before8));
        } else {
            EXPECT_EQ(layer->image1.PixelGet(103, 30).c & 1, 0);
            EXPECT_FALSE(SamePixels(layer->image1, before1));
        }
        floating().CancelMovePart();
        EXPECT_TRUE(type == kLayer8 ? SamePixels(layer->image8, before8) : SamePixels(layer->image1, before1))
            << "type " << type;
    }
}

TEST_F(FloatingTest, WithoutASelectionTheWholeContentIsLiftedAndRestored) {
    Open(kLayer32);
    FillRect(layer->image32, 50, 60, 10, 10, kRed);
    CImageTile32 before;
    before.Copy(layer->image32);
    // The mask is empty here, and the lift then falls back to the bounds of what is drawn on the
    // layer.
    floating().CreateFloating(layer, doc.ActiveSelect(), true, false);
    EXPECT_EQ(floating().LiftedRect(), NRECT(50, 60, 10, 10));
    EXPECT_EQ(layer->image32.PixelGet(55, 65), Bpp32(0));
    EXPECT_EQ(floating().floating32.PixelGet(9, 9), kRed);
    floating().RestoreFloating(layer);
    EXPECT_TRUE(SamePixels(layer->image32, before));
}

TEST_F(FloatingTest, TransformRectangleGrowsAndAlignsToEvenEdges) {
    Open(kLayer32);
    // The mask spans 3 to 10 across and 5 to 9 down. One pixel of margin gives 2 to 11 and 4 to
    // 10, and moving the edges outward to even numbers gives 2 to 12 and 4 to 10, hence (2, 4, 10,
    // 6).
    FillRect(*mask, 3, 5, 7, 4, Bpp8(255));
    floating().BeginTransform();
    EXPECT_TRUE(floating().TransformMode());
    EXPECT_EQ(floating().LiftedRect(), NRECT(2, 4, 10, 6));
    // An untouched rotate and zoom has nothing to apply yet, whereas the free and mesh transforms
    // below count as enabled from the start.
    EXPECT_FALSE(floating().TransformEnabled());
    floating().RestoreFloating(layer);
    floating().EndTransform();
    EXPECT_FALSE(floating().TransformMode());
    floating().BeginTransformFree();
    EXPECT_TRUE(floating().TransformEnabled());
    floating().EndTransform();
    floating().BeginTransformMesh();
    EXPECT_TRUE(floating().TransformEnabled());
}

TEST_F(FloatingTest, DragStampsAtTheRoundedAndConstrainedOffset) {
    // The expected offsets are whole pixels. Halves round upward, so -7.5 gives -7 and not -8.
    // Shift drops the smaller axis, as in (10.4, -3.6) to (10, 0), but equal axes such as (5, -5)
    // are both kept.
    struct Case {
        double dx, dy;
        bool shift;
        int ex, ey;
    } cases[] = {{10.4, -3.6, false, 10, -4}, {10.4, -3.6, true, 10, 0}, {5, -5, true, 5, -5},
                 {-7.5, 20.49, false, -7, 20}, {0.3, -0.2, false, 0, 0}};
    for (const Case& c : cases) {
        Open(kLayer32);
        FillRect(layer->image32, 100, 100, 4, 4, kRed);
        FillRect(*mask, 100, 100, 4, 4, Bpp8(255));
        floating().BeginMovePart(true);
        EXPECT_TRUE(floating().MoveMode());
        EXPECT_EQ(layer->image32.PixelGet(101, 101), Bpp32(0)) << "lifted while dragged";
        // The drag arrives in two halves to show that offsets add up unrounded: rounding 5.2 twice
        // would also give 10, but -1.8 twice would give -4 from -2 and -2, and 0.15 must stay a
        // fraction. Halving is exact in binary, so the sum equals the original value.
        floating().AddMovePartOfs(c.dx * 0.5, c.dy * 0.5);
        floating().AddMovePartOfs(c.dx * 0.5, c.dy * 0.5);
        // Commit passes no Shift argument, so the stamp takes the key's state from the document.
        // It must be set before the commit.
        doc.shiftDown = c.shift;
        // The offset is returned with its fraction. With Shift, x becomes 0 when y is strictly
        // larger.
        EXPECT_EQ(floating().MovePartOfsX(c.shift), c.shift && std::abs(c.dy) > std::abs(c.dx) ? 0.0 : c.dx);
        Commit();
        EXPECT_FALSE(floating().MoveMode());
        EXPECT_EQ(floating().floating32.Tile(0, 0), nullptr) << "the floating data is cleared";
        // Every pixel around both places is checked, so a leftover at the source fails as well as
        // a wrong stamp.
        const NRECT moved(100 + c.ex, 100 + c.ey, 4, 4);
        for (int y = 90; y < 130; ++y)
            for (int x = 85; x < 120; ++x)
                ASSERT_EQ(layer->image32.PixelGet(x, y), moved.Inside(x, y) ? kRed : Bpp32(0))
                    << x << "," << y << " drag " << c.dx << "," << c.dy << (c.shift ? " shift" : "");
    }
}

TEST_F(FloatingTest, CopyLeavesTheSourceAndRangesCoverWhatChanges) {
    Open(kLayer32);
    FillRect(layer->image32, 100, 100, 4, 4, kRed);
    FillRect(*mask, 100, 100, 4, 4, Bpp8(255));
    // False lifts a copy and leaves the layer uncut, so the source is still there after the
    // commit.
    floating().BeginMovePart(false);
    EXPECT_EQ(layer->image32.PixelGet(100, 100), kRed);
    floating().AddMovePartOfs(10.4, -3.6);
    // The offset is cut to (10, -3) and the block gets a margin of 2: 100 + 10 - 2 = 108 and 100 -
    // 3 - 2 = 95, each 8 long. The margin covers the rounded stamp, which starts at row 96.
    EXPECT_EQ(floating().RangeMovePart(layer, false), NRECT(108, 95, 8, 8));
    Commit();
    EXPECT_EQ(layer->image32.PixelGet(100, 100), kRed);
    EXPECT_EQ(layer->image32.PixelGet(110, 96), kRed);

    floating().BeginMovePart(true);
    floating().AddMovePartOfs(10.4, -3.6);
    // With a cut, the range reaches the offset in both directions from the source: x from 100 - 10
    // - 2 = 88 to 104 + 10 + 2 = 116, and y from 95 to 109. It thus includes the hole as well as
    // the new place.
    EXPECT_EQ(floating().RangeMovePart(layer, false), NRECT(88, 95, 28, 14));
    EXPECT_EQ(floating().RangeMovePart(layer, true), NRECT(88, 98, 28, 8)) << "Shift drops the smaller axis";
    floating().CancelMovePart();
    EXPECT_EQ(layer->image32.PixelGet(100, 100), kRed) << "a cancel puts the pixels back";
}

TEST_F(FloatingTest, EightBitStampCombinesByOr) {
    Open(kLayer8);
    FillRect(layer->image8, 100, 100, 4, 4, Bpp8(0x0F));
    FillRect(layer->image8, 120, 100, 4, 4, Bpp8(0xF0));
    FillRect(*mask, 100, 100, 4, 4, Bpp8(255));
    floating().BeginMovePart(true);
    // The offset of 20 puts the 0x0F block exactly on the 0xF0 block. Joined bit by bit they give
    // 0xFF, and neither replaces the other.
    floating().AddMovePartOfs(20, 0);
    Commit();
    EXPECT_EQ(layer->image8.PixelGet(121, 101).c, 0xFF);
    EXPECT_EQ(layer->image8.PixelGet(101, 101).c, 0x00);
}

TEST_F(FloatingTest, OneBitPartMoves) {
    Open(kLayer1);
    FillRect(layer->image1, 10, 10, 3, 3, Bpp1(1));
    // The selection covers columns 10 and 11 of a three-column block. A 1-bit pixel cannot be
    // split, so a strength of 200 takes it whole.
    FillRect(*mask, 10, 10, 2, 3, Bpp8(200));  // the right column stays
    floating().BeginMovePart(true);
    floating().AddMovePartOfs(5, 5);
    Commit();
    EXPECT_EQ(layer->image1.PixelGet(15, 15).c & 1, 1);
    EXPECT_EQ(layer->image1.PixelGet(17, 15).c & 1, 0) << "the unselected column was not lifted";
    EXPECT_EQ(layer->image1.PixelGet(10, 10).c & 1, 0);
    EXPECT_EQ(layer->image1.PixelGet(12, 10).c & 1, 1);
}

// A folder holding a 32-bit and an 8-bit layer, built directly: folder id 3 over layers 1 and 2.
class FolderFloatingTest : public FloatingTest {
protected:
    // The folder comes last in the list, after its two children, which name it by id 3 in
    // parentId. List positions start at 0 and ids at 1, so the two must not be mixed up.
    void SetUp() override {
        ASSERT_TRUE(doc.Initialize(64, 64));
        view.Initialize(&doc);
        const int32_t types[] = {kLayer32, kLayer8, kLayerFolder};
        for (int i = 0; i < 3; ++i) {
            CDidudLayer* l = doc.layers.add();
            l->engine = &doc;
            l->Initialize(64, 64);
            l->type = types[i];
            l->id = i + 1;
            l->parentId = i < 2 ? 3 : -1;
            if (l->TypeFolder()) l->mode = kModeThrough;
        }
        // With the folder active, a lift has to reach its children, as the folder has no pixels of
        // its own here.
        doc.SetActive(2);
        colour = doc.layers.get(0);
        ink = doc.layers.get(1);
        FillRect(colour->image32, 10, 10, 4, 4, kRed);
        FillRect(ink->image8, 10, 10, 4, 4, Bpp8(200));
        // This patch lies outside the 8 to 15 selection and must survive every lift and move.
        FillRect(ink->image8, 40, 40, 2, 2, Bpp8(90));
        mask = &doc.ActiveSelect()->mask;
        FillRect(*mask, 8, 8, 8, 8, Bpp8(255));
    }
    CDidudLayer* colour = nullptr;
    CDidudLayer* ink = nullptr;
};

TEST_F(FolderFloatingTest, LiftCutsEveryLayerAndRestorePutsEachBackById) {
    CImageTile8 inkBefore;
    inkBefore.Copy(ink->image8);
    floating().BeginMovePart(true);
    // Ink of 200 leaves 255 - 200 = 55 of the red, which is 0x37.
    EXPECT_EQ(floating().floating32.PixelGet(3, 3), Bpp32(0xFF370000)) << "the folder's picture: red under ink 200";
    EXPECT_EQ(colour->image32.PixelGet(11, 11), Bpp32(0));
    EXPECT_EQ(ink->image8.PixelGet(11, 11).c, 0);
    EXPECT_EQ(ink->image8.PixelGet(40, 40).c, 90) << "outside the selection";
    // The active layer is the folder, yet the pixels must return to the two children. The restore
    // does not end the move, so the cancel at the end does.
    floating().RestoreFloating(doc.ActiveLayer());
    EXPECT_EQ(colour->image32.PixelGet(11, 11), kRed);
    EXPECT_TRUE(SamePixels(ink->image8, inkBefore));
    floating().CancelMovePart();
}

TEST_F(FolderFloatingTest, CommittedMoveStampsEveryLayerOfTheFolder) {
    floating().BeginMovePart(true);
    // These are list positions, not ids, and the folder itself is among them.
    EXPECT_EQ(floating().MovePartLayers(), (std::vector<int>{0, 1, 2}));
    // Rounds to (20, 6), so the pixel from (11, 11) is expected at (31, 17) on both children.
    floating().AddMovePartOfs(20.2, 5.6);
    Commit();
    EXPECT_EQ(colour->image32.PixelGet(31, 17), kRed);
    EXPECT_EQ(colour->image32.PixelGet(11, 11), Bpp32(0));
    EXPECT_EQ(ink->image8.PixelGet(31, 17).c, 200);
    EXPECT_EQ(ink->image8.PixelGet(11, 11).c, 0);
    EXPECT_EQ(ink->image8.PixelGet(40, 40).c, 90);
    EXPECT_FALSE(floating().MoveMode());
}

}  // namespace
}  // namespace vuvo
