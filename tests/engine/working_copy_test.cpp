/*
 * Checks the document's working copies, which hold an earlier state of the active layer and of the
 * selection, and the guard around the edit lock. UpdateCopy takes the layer's pixels into the copy
 * and empties the stroke layers; UnsyncCopy goes the other way and puts a rectangle of the copy
 * back. Layers are refreshed by whole cells, the selection by the exact rectangle. The tests paint
 * straight into the images, so the smaller zoom levels have to be updated by hand before they can
 * be compared.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "engine/working/edit_lock.h"
#include "stack_builder.h"

namespace vuvo {
namespace {

// The pixel type is deduced from the colour, so callers must pass the type that belongs to the
// image: Bpp32 for colour, Bpp8 for masks and grey, Bpp1 for bits.
template <class TTile, class P>
void FillRect(TTile& image, int x, int y, int w, int h, P color) {
    CFillInfo<P> info;
    info.operation = 0;
    info.color = color;
    image.Fill(&info, x, y, w, h);
}

// The document is left uninitialised here, because each test needs its own size and kind of layer.
class WorkingCopyTest : public ::testing::Test {
protected:
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc{&align, &system};
    test::ScopedLanguage english{kLanguageEnglish};
};

constexpr TBpp32 kCopyRed = Bpp32(0xFFFF0000);

TEST_F(WorkingCopyTest, RectangleRefreshCopiesOnlyTheTouchedCells) {
    ASSERT_TRUE(doc.Initialize(300, 300, kLayer32));
    CDidudLayer* layer = doc.ActiveLayer();
    // Cells are 128 pixels wide, so this block lies in cell (0, 0) and the next one, at 200 / 128
    // = 1, in cell (1, 1).
    FillRect(layer->image32, 20, 20, 2, 2, kCopyRed);
    FillRect(layer->image32, 200, 200, 2, 2, kCopyRed);
    // Leftovers of a stroke are put into both stroke layers to show that the refresh removes them
    // without changing their size.
    FillRect(doc.strokeLayer32, 0, 0, 5, 5, kCopyRed);
    FillRect(doc.strokeLayer8, 0, 0, 5, 5, Bpp8(9));

    // The rectangle ends at 14 and does not contain pixel (20, 20). That pixel still arrives in
    // the copy, because the cell around it is copied as a whole.
    doc.UpdateCopy(10, 10, 5, 5);
    EXPECT_EQ(doc.copy32.PixelGet(20, 20), kCopyRed);
    EXPECT_EQ(doc.copy32.Tile(1, 1), nullptr) << "an untouched cell must keep the copy's old state";
    EXPECT_EQ(doc.copy32.PixelGet(200, 200), Bpp32(0));
    EXPECT_EQ(doc.strokeLayer32.Tile(0, 0), nullptr);
    EXPECT_EQ(doc.strokeLayer8.Tile(0, 0), nullptr);
    EXPECT_EQ(doc.strokeLayer32.width, 300);

    // One pixel short of the whole layer still touches every cell: the same result as a whole rebuild.
    doc.UpdateCopy(0, 0, 299, 300);
    EXPECT_EQ(doc.copy32.PixelGet(200, 200), kCopyRed);
    // The result of the partial refresh is set aside, as the next UpdateCopy writes to the same
    // copy32. The loop then compares which cells have a tile, not their pixels.
    CImageTile32 whole;
    whole.Copy(doc.copy32);
    doc.UpdateCopy(0, 0, 300, 300);
    for (int r = 0; r < whole.TilesY(); ++r)
        for (int c = 0; c < whole.TilesX(); ++c)
            EXPECT_EQ(whole.Tile(c, r) != nullptr, doc.copy32.Tile(c, r) != nullptr) << c << "," << r;
}

TEST_F(WorkingCopyTest, EightAndOneBitLayersAndVectorLayers) {
    ASSERT_TRUE(doc.Initialize(260, 140, kLayer8));
    CDidudLayer* layer = doc.ActiveLayer();
    FillRect(layer->image8, 130, 0, 3, 3, Bpp8(200));
    // Pixel (129, 1) itself is unpainted, but it shares cell (1, 0) with the painted block, and
    // that is enough to bring (130, 0) over.
    doc.UpdateCopy(129, 1, 1, 1);
    EXPECT_EQ(doc.copy8.PixelGet(130, 0), Bpp8(200));

    int index = 0;
    CDidudLayer* bits = doc.AddLayer1(&index, false);
    ASSERT_NE(bits, nullptr);
    doc.SetActive(index);
    FillRect(bits->image1, 5, 5, 3, 1, Bpp1(1));
    // The bits were painted after SetActive, so the copy does not know them until it is refreshed.
    EXPECT_EQ(doc.copy1.PixelGet(5, 5), Bpp1(0));
    doc.UpdateCopy(5, 5, 1, 1);
    EXPECT_EQ(doc.copy1.PixelGet(6, 5), Bpp1(1));
    EXPECT_EQ(doc.copy8.Tile(1, 0), nullptr) << "switching to a 1-bit layer empties the 8-bit copy";

    CDidudLayer* vector = doc.AddLayerVector(&index, false);
    ASSERT_NE(vector, nullptr);
    doc.SetActive(index);
    // A vector layer has no pixels to copy. The refresh leaves the 1-bit copy without tiles and
    // gives the stroke layer the size of the vector layer.
    doc.UpdateCopy();
    EXPECT_EQ(doc.copy1.AllocatedTileCount(), 0);
    EXPECT_EQ(doc.strokeLayer32.width, vector->Width());
    EXPECT_EQ(doc.strokeLayer32.height, vector->Height());
}

TEST_F(WorkingCopyTest, UnsyncRestoresTheRectangleAndItsLevels) {
    ASSERT_TRUE(doc.Initialize(256, 256, kLayer32));
    CDidudLayer* layer = doc.ActiveLayer();
    FillRect(layer->image32, 0, 0, 64, 64, kCopyRed);
    layer->OnUpdate();
    doc.UpdateCopy();
    // A stroke paints over the red and erases part of it, and also paints outside the restored area.
    FillRect(layer->image32, 10, 10, 20, 20, Bpp32(0));
    // This block lies outside the rectangle that is restored below and must survive it.
    FillRect(layer->image32, 200, 200, 4, 4, kCopyRed);
    NRECT rect(0, 0, 100, 100);
    doc.UnsyncCopy(&rect);
    EXPECT_EQ(layer->image32.PixelGet(15, 15), kCopyRed);
    EXPECT_EQ(layer->image32.PixelGet(201, 201), kCopyRed);
    // Level 1 is half the size, so its pixel (7, 7) stands for picture pixels 14 and 15, inside
    // the erased block.
    EXPECT_EQ(layer->mipmap32.Level(1)->PixelGet(7, 7), kCopyRed);

    CDidudSelect* select = doc.ActiveSelect();
    FillRect(select->mask, 0, 0, 40, 40, Bpp8(255));
    select->mipmap.Update(0, 0, 256, 256, 7);
    doc.UpdateCopySelect();
    FillRect(select->mask, 0, 0, 40, 40, Bpp8(0));
    // The levels are brought up to date with the emptied mask, so level 1 holds 0 here. The 255
    // found at (5, 5) afterwards shows that UnsyncCopySelect updates the levels too.
    select->mipmap.Update(0, 0, 256, 256, 7);
    NRECT part(0, 0, 20, 20);
    doc.UnsyncCopySelect(&part);
    EXPECT_EQ(select->mask.PixelGet(19, 19), Bpp8(255));
    // Pixel (30, 30) is in the same cell as the restored part but outside its 20 x 20 pixels, so
    // it stays empty.
    EXPECT_EQ(select->mask.PixelGet(30, 30), Bpp8(0));
    EXPECT_EQ(select->mipmap.Level(1)->PixelGet(5, 5), Bpp8(255));
}

TEST_F(WorkingCopyTest, PartialSelectionRefreshCopiesTheExactRectangle) {
    ASSERT_TRUE(doc.Initialize(200, 200, kLayer32));
    doc.UpdateCopySelect();
    CDidudSelect* select = doc.ActiveSelect();
    FillRect(select->mask, 0, 0, 50, 50, Bpp8(255));
    // The mask is 255 up to column 49, yet only columns and rows 0 to 9 may reach the copy. Pixel
    // (10, 10) is the first one outside.
    doc.UpdateCopySelect(0, 0, 10, 10);
    EXPECT_EQ(doc.copySelect.PixelGet(9, 9), Bpp8(255));
    EXPECT_EQ(doc.copySelect.PixelGet(10, 10), Bpp8(0));
}

TEST_F(WorkingCopyTest, LayerResizeSizesTheLevelsOfItsKind) {
    ASSERT_TRUE(doc.Initialize(256, 256, kLayer1));
    CDidudLayer* layer = doc.ActiveLayer();
    FillRect(layer->image1, 0, 0, 128, 128, Bpp1(1));
    layer->OnUpdate();
    // The levels of a 1-bit layer hold 8-bit values, so a fully inked area reads 255.
    ASSERT_EQ(layer->mipmap1.Level(1)->PixelGet(3, 3), Bpp8(255));
    doc.OnLayerResize(layer);
    EXPECT_EQ(layer->mipmap1.Level(1)->PixelGet(3, 3), Bpp8(255)) << "1-bit levels are not emptied";
    EXPECT_EQ(doc.strokeDensity1.width, 256);

    int index = 0;
    CDidudLayer* grey = doc.AddLayer8(&index, false);
    // The image is resized directly, without telling the document. OnLayerResize has to bring the
    // levels to the new size, 300 / 2 = 150 for level 1.
    grey->image8.Resize(300, 100);
    FillRect(grey->image8, 0, 0, 100, 100, Bpp8(99));
    grey->OnUpdate();
    doc.OnLayerResize(grey);
    EXPECT_EQ(grey->mipmap8.Level(1)->width, 150);
    EXPECT_EQ(grey->mipmap8.Level(1)->PixelGet(3, 3), Bpp8(0)) << "8-bit levels are emptied";
}

// The lock guard: a second taker gives up, and the lock is released on every way out.
int LockedWork(bool fail, bool early) {
    // The result tells which way was taken: -1 when the lock is refused, 1 for the early return, 2
    // for the normal end, or an exception. The guard's destructor runs in each case.
    CEditLock lock;
    if (!lock) return -1;
    if (early) return 1;
    if (fail) throw std::runtime_error("failed");
    return 2;
}

TEST(EditLockTest, RefusesReentryAndIsReleasedOnEveryPath) {
    // The lock is shared state outside the test, so a lock still held from elsewhere would make
    // the checks below meaningless.
    ASSERT_FALSE(EventLocked());
    {
        CEditLock outer;
        EXPECT_TRUE(outer.Owns());
        EXPECT_TRUE(EventLocked());
        EXPECT_EQ(LockedWork(false, false), -1);
        EXPECT_TRUE(EventLocked()) << "a refused taker must not release the holder's lock";
    }
    EXPECT_FALSE(EventLocked());
    EXPECT_EQ(LockedWork(false, true), 1);
    EXPECT_FALSE(EventLocked());
    // The exception leaves LockedWork while its guard is alive, and unwinding the stack releases
    // the lock.
    EXPECT_THROW(LockedWork(true, false), std::runtime_error);
    EXPECT_FALSE(EventLocked());
    EXPECT_EQ(LockedWork(false, false), 2);
    EXPECT_FALSE(EventLocked());
}

}  // namespace
}  // namespace vuvo
