/*
 * Drives CDidudUndo against a real document and checks both the pixels and the history's counters
 * after pushes, undos, redos and failures. Most tests share a fixture whose Edit records a
 * rectangle and then paints it, so PopUndo has the older pixels to put back and PopRedo the
 * painted ones. Undone steps stay held, and can be redone, until a push or DropRedo discards them.
 * The memory tests fill the layer with noise, which makes packed sizes predictable enough to check
 * the byte budget and the reuse of dropped blocks.
 */
#include "engine/undo/undo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/image/image_alloc.h"
#include "engine/settings/system.h"
#include "platform/random.h"
#include "platform/threads.h"
#include "stack_builder.h"

namespace vuvo {
namespace {

// Both colours are opaque, so neither can be mistaken for Bpp32(0), the value the tests expect
// where nothing has been painted.
constexpr TBpp32 kUndoRed = Bpp32(0xFFFF0000);
constexpr TBpp32 kUndoBlue = Bpp32(0xFF0000FF);

void PaintHistory(CImageTile32& img, int x, int y, int w, int h, TBpp32 c) {
    CFillInfo<TBpp32> info;
    info.color = c;
    img.Fill(&info, x, y, w, h);
}

// The document keeps pointers to align and system, so both are declared before it: members are
// built in order and destroyed in reverse. The 300 x 200 layer spans three columns and two rows of
// 128-pixel cells, the right and bottom ones only partly inside the picture.
class UndoHistoryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(doc.Initialize(300, 200, kLayer32)); }
    CImageTile32& Pixels() { return doc.ActiveLayer()->image32; }
    // One brush-like step: record the rectangle, then paint it.
    void Edit(const NRECT& r, TBpp32 c, const std::string& label) {
        // The push has to come before the paint, because the record takes the pixels as they are
        // at that moment. With the order swapped, an undo would write the new colour back.
        undo.PushUndoRect(Pixels(), &r, doc.ActiveIndex(), label);
        PaintHistory(Pixels(), r.x, r.y, r.w, r.h, c);
    }
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc{&align, &system};
    test::ScopedLanguage english{kLanguageEnglish};
    CDidudUndo undo;
};

TEST_F(UndoHistoryTest, RingKeeps128StepsAndDropsTheOldest) {
    // This makes 129 pushes, labelled "dpi 0" to "dpi 128", one more than the ring has slots.
    for (int i = 0; i < kUndoSteps + 1; ++i) undo.PushUndoDpi(i, i + 1, "dpi " + std::to_string(i));
    EXPECT_EQ(undo.Count(), kUndoSteps);
    // The position is a slot number and wraps: 129 pushes into 128 slots leave it at 1. The oldest
    // step is then looked up at 1 - 128 = -127, so UndoRecord has to accept negative numbers and
    // wrap them as well, here to slot 1.
    EXPECT_EQ(undo.Position(), 1);
    // ModifiedCount and Serial are not limited by the ring; they still count the step that was
    // overwritten.
    EXPECT_EQ(undo.ModifiedCount(), kUndoSteps + 1);
    EXPECT_EQ(undo.Serial(), uint64_t{kUndoSteps + 1});
    EXPECT_EQ(undo.NextUndo()->label, "dpi 128");
    // The oldest held step is the second pushed; the first was overwritten by the 129th.
    EXPECT_EQ(undo.UndoRecord(undo.Position() - undo.Count()).label, "dpi 1");
}

// A step taken back because its command failed goes: nothing to redo, the earlier steps stay as they were.
TEST_F(UndoHistoryTest, DroppingTheUndoneStepsKeepsTheRest) {
    Edit(NRECT(10, 10, 20, 20), kUndoRed, "Brush");
    Edit(NRECT(40, 40, 10, 10), kUndoBlue, "Fill");
    Edit(NRECT(0, 0, 5, 5), kUndoBlue, "Import");
    ASSERT_TRUE(undo.PopUndo(doc));
    ASSERT_TRUE(undo.PopUndo(doc));
    // Import and Fill are undone at this point, so dropping them leaves Brush as the only held
    // step.
    undo.DropRedo();
    EXPECT_FALSE(undo.CanRedo());
    EXPECT_EQ(undo.Count(), 1);
    ASSERT_NE(undo.NextUndo(), nullptr);
    EXPECT_EQ(undo.NextUndo()->label, "Brush");
    // A push after the drop must land directly behind Brush. The two undos that follow walk over
    // Next and then Brush, which shows that the ring has no gap.
    Edit(NRECT(60, 60, 5, 5), kUndoBlue, "Next");
    EXPECT_EQ(undo.Count(), 2);
    ASSERT_TRUE(undo.PopUndo(doc));
    ASSERT_TRUE(undo.PopUndo(doc));
    EXPECT_EQ(Pixels().PixelGet(15, 15).c, 0u) << "the first step still undoes";
    EXPECT_FALSE(undo.CanUndo());
    // With nothing undone it changes nothing.
    CDidudUndo fresh;
    fresh.DropRedo();
    EXPECT_EQ(fresh.Count(), 0);
}

TEST_F(UndoHistoryTest, UndoRedoRestoresPixelsAndAPushAfterUndosDropsRedo) {
    Edit(NRECT(10, 10, 20, 20), kUndoRed, "Brush");
    Edit(NRECT(200, 100, 50, 50), kUndoBlue, "Fill");
    Edit(NRECT(0, 0, 5, 5), kUndoBlue, "Brush");
    const uint64_t before = undo.Serial();

    // These two undos take back the last Brush and then Fill. Pixel (220, 120) lies in the Fill
    // rectangle and (15, 15) in the first one, so the checks tell the steps apart.
    ASSERT_TRUE(undo.PopUndo(doc));
    ASSERT_TRUE(undo.PopUndo(doc));
    EXPECT_EQ(Pixels().PixelGet(220, 120), Bpp32(0)) << "the fill is undone";
    EXPECT_EQ(Pixels().PixelGet(15, 15), kUndoRed) << "the first step stays";
    // Undone counts downwards from 0: two undos give -2, and one redo brings it to -1.
    // ModifiedCount follows it, 3 - 2 = 1, while Serial moves forward on an undo too.
    EXPECT_EQ(undo.Undone(), -2);
    EXPECT_EQ(undo.ModifiedCount(), 1);
    EXPECT_EQ(undo.Serial(), before + 2);
    ASSERT_NE(undo.NextRedo(), nullptr);
    // Redo runs in the reverse order of undo, so the step undone last is offered first.
    EXPECT_EQ(undo.NextRedo()->label, "Fill");

    ASSERT_TRUE(undo.PopRedo(doc));
    EXPECT_EQ(Pixels().PixelGet(220, 120), kUndoBlue) << "redo puts the fill back";
    EXPECT_EQ(undo.Undone(), -1);

    Edit(NRECT(50, 50, 4, 4), kUndoRed, "Line");
    // Three steps are held with one undone. The push discards that one and adds its own: 3 - 1 + 1
    // = 3.
    EXPECT_EQ(undo.Count(), 3) << "the undone step is discarded before the new one is added";
    EXPECT_FALSE(undo.CanRedo());
    EXPECT_EQ(undo.NextRedo(), nullptr);
    EXPECT_EQ(undo.NextUndo()->label, "Line");
}

TEST_F(UndoHistoryTest, CanUndoAndNextRecordsAgreeAtTheEnds) {
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_EQ(undo.NextUndo(), nullptr);
    // Both steps cover the same pixels, so (1, 1) shows which of them is in effect: 0 with both
    // undone, blue with both redone.
    Edit(NRECT(1, 1, 2, 2), kUndoRed, "a");
    Edit(NRECT(1, 1, 2, 2), kUndoBlue, "b");
    ASSERT_TRUE(undo.PopUndo(doc));
    ASSERT_TRUE(undo.PopUndo(doc));
    // Count covers held steps whether undone or not, so it stays at 2 while CanUndo is already
    // false.
    EXPECT_EQ(undo.Count(), 2);
    EXPECT_FALSE(undo.CanUndo()) << "every held step is undone";
    EXPECT_EQ(undo.NextUndo(), nullptr);
    EXPECT_FALSE(undo.PopUndo(doc));
    EXPECT_TRUE(undo.CanRedo());
    EXPECT_EQ(Pixels().PixelGet(1, 1), Bpp32(0));
    ASSERT_TRUE(undo.PopRedo(doc));
    ASSERT_TRUE(undo.PopRedo(doc));
    EXPECT_EQ(Pixels().PixelGet(1, 1), kUndoBlue);
    EXPECT_FALSE(undo.CanRedo());
    EXPECT_EQ(undo.NextRedo(), nullptr);
    EXPECT_EQ(undo.ModifiedCount(), 2);
}

TEST_F(UndoHistoryTest, EmptyRectangleLeavesTheHistoryUntouched) {
    Edit(NRECT(1, 1, 2, 2), kUndoRed, "a");
    ASSERT_TRUE(undo.PopUndo(doc));
    const uint64_t serial = undo.Serial();
    // A default NRECT has no area. The push must return before it discards the undone step,
    // otherwise a click that changes nothing would cost the user the redo.
    const NRECT empty;
    undo.PushUndoRect(Pixels(), &empty, 0, "nothing");
    EXPECT_TRUE(undo.CanRedo()) << "not even the undone steps are discarded";
    EXPECT_EQ(undo.Count(), 1);
    EXPECT_EQ(undo.ModifiedCount(), 0);
    EXPECT_EQ(undo.Serial(), serial);
}

TEST_F(UndoHistoryTest, BudgetDropsOldStepsButKeepsTheNewestAlone) {
    // Noise does not compress, so each 128 x 128 cell packs to about 64 KiB.
    CRandom rnd(3);
    // The alpha byte is forced to 0xFF and the other three bytes are random. TileAlloc is called
    // for each pixel because the cells of a new layer may not have tiles yet.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            Pixels().TileAlloc(x / 128, y / 128)->PixelSetNC(x % 128, y % 128, Bpp32(rnd.Next() | 0xFF000000u));
    // The budget is in bytes. A cell is 128 x 128 x 4 = 65536 bytes, so three take 192 KiB of the
    // 200 and a fourth would make 256.
    undo.SetCutSize(200 * 1024);
    for (int i = 0; i < 5; ++i) {
        const NRECT cell(0, 0, 128, 128);
        undo.PushUndoRect(Pixels(), &cell, 0, "cell");
    }
    EXPECT_EQ(undo.Count(), 3) << "three cells fit in 200 KiB, a fourth does not";
    EXPECT_LE(undo.Size(), uint64_t{200 * 1024});

    // Even the pixels inside the picture alone come to 300 x 200 x 4 = 240000 bytes, against a
    // budget of 204800. The older cells are all dropped, but the newest step is kept whatever its
    // size, so the last edit can still be undone.
    const NRECT whole(0, 0, 300, 200);  // six cells, over the budget by itself
    undo.PushUndoRect(Pixels(), &whole, 0, "big");
    EXPECT_EQ(undo.Count(), 1);
    EXPECT_EQ(undo.NextUndo()->label, "big");
    EXPECT_GT(undo.Size(), uint64_t{200 * 1024});
    ASSERT_TRUE(undo.PopUndo(doc)) << "the lone step still undoes";
}

// Dropped steps lend their blocks to later pushes: the kept memory stays within what the budget leaves
// plus the newest step, a push into reused memory packs the same bytes as one into new memory, and Clear
// lets everything go.
TEST(UndoHistoryMemory, DroppedStepsLendTheirBlocksWithinTheBudget) {
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine big{&align, &system};
    test::ScopedLanguage english{kLanguageEnglish};
    ASSERT_TRUE(big.Initialize(1024, 1024, kLayer32));  // 64 cells of noise
    SetWorkerLimit(1);  // one run of cells: one block of the kind that is kept
    CImageTile32& pixels = big.ActiveLayer()->image32;
    CRandom rnd(9);
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 1024; ++x)
            pixels.TileAlloc(x / 128, y / 128)->PixelSetNC(x % 128, y % 128, Bpp32(rnd.Next() | 0xFF000000u));
    CDidudUndo undo;
    // One step holds 1024 x 1024 x 4 bytes, about 4 MiB. Two would need 8, so with 6 MiB each push
    // drops the one before it.
    undo.SetCutSize(6 << 20);  // one whole-layer step fits, two do not
    ASSERT_NE(undo.Pool(), nullptr);
    const NRECT whole(0, 0, 1024, 1024);
    // Checks the pool's kept memory against its limit: the unused part of the budget plus the undo
    // and redo records of the latest push. With 4 MiB held out of 6, that is 2 + 4 = 6 MiB. The
    // sizes are unsigned, so the subtraction is made only when the budget is larger than what is
    // held.
    auto withinBudget = [&] {
        const int newest = undo.Position() - 1;
        const uint64_t last = CDidudUndo::Size(&undo.UndoRecord(newest)) + CDidudUndo::Size(&undo.RedoRecord(newest));
        const uint64_t held = undo.Size(), budget = 6 << 20;
        return undo.Pool()->Held() <= (budget > held ? budget - held : 0) + last;
    };
    for (int i = 0; i < 4; ++i) {
        PaintHistory(pixels, 0, i, 1024, 1, kUndoRed);  // each step differs from the one before
        undo.PushUndoRect(pixels, &whole, 0, "Layer");
        EXPECT_EQ(undo.Count(), 1);
        EXPECT_TRUE(withinBudget()) << i;
    }
    EXPECT_GT(undo.Pool()->Held(), 0u) << "the dropped step's block is kept for the next push";

    // This packer is given nothing from the undo's pool, and the picture has not changed since the
    // last push. Its output is therefore the reference for the record that was packed into a
    // reused block.
    CTilePacker32 plain;
    ASSERT_TRUE(plain.Inflate(pixels, &whole));
    CBitStream fresh(1024), reused(1024);
    ASSERT_TRUE(plain.WriteTo(fresh));
    ASSERT_TRUE(undo.NextUndo()->packed32->WriteTo(reused));
    // The lengths are asserted first, because memcmp reads that many bytes from both buffers.
    ASSERT_EQ(fresh.Length(), reused.Length());
    EXPECT_EQ(std::memcmp(fresh.Buffer(), reused.Buffer(), static_cast<size_t>(fresh.Length())), 0);

    const TBpp32 before = pixels.PixelGet(500, 300);
    // The whole layer is overpainted, so both pixels below can only be right if the undo restored
    // them. Pixel (500, 300) was noise, and row 3 was painted red by the last pass of the loop.
    PaintHistory(pixels, 0, 0, 1024, 1024, kUndoBlue);
    ASSERT_TRUE(undo.PopUndo(big));
    EXPECT_EQ(pixels.PixelGet(500, 300), before);
    EXPECT_EQ(pixels.PixelGet(7, 3), kUndoRed);
    EXPECT_TRUE(withinBudget()) << "the redo record counts too";

    undo.Clear();
    EXPECT_EQ(undo.Pool()->Held(), 0u);
    SetWorkerLimit(0);
}

TEST_F(UndoHistoryTest, FailedRestoreIsNotCountedAsUndone) {
    PaintHistory(Pixels(), 0, 0, 128, 128, kUndoRed);
    Pixels().TileAlloc(0, 0)->PixelSetNC(5, 5, kUndoBlue);  // a varied tile: restoring needs a tile
    const NRECT cell(0, 0, 128, 128);
    undo.PushUndoRect(Pixels(), &cell, 0, "Erase");
    Pixels().Clear();

    // All allocations that the restore attempts are to fail. The setting is taken back right after
    // PopUndo, before the checks, so that the second attempt finds memory again.
    FailNextImageAllocationsForTesting(1000);
    const bool undone = undo.PopUndo(doc);
    FailNextImageAllocationsForTesting(0);
    EXPECT_FALSE(undone);
    // A failed undo must leave the counters as they were. If it counted as undone, the step would
    // be offered for redo although its pixels never came back.
    EXPECT_EQ(undo.Undone(), 0);
    EXPECT_FALSE(undo.CanRedo());
    EXPECT_EQ(undo.ModifiedCount(), 1);

    ASSERT_TRUE(undo.PopUndo(doc)) << "with memory back the same step undoes";
    EXPECT_EQ(Pixels().PixelGet(5, 5), kUndoBlue);
}

TEST_F(UndoHistoryTest, SelectionAndDocumentStepsRoundTrip) {
    CDidudSelect* sel = doc.ActiveSelect();
    const NRECT r(0, 0, 300, 200);
    // The mask and its type are recorded while the selection is still empty, since undoing this
    // step has to bring both back.
    undo.PushUndoSelectRect(sel->mask, &r, 0, sel->selectType, "Select (All)");
    sel->mask.Fill(Bpp8(255));
    sel->selectType = kSelectAll;
    undo.PushUndoCore(doc, "Resize");
    // The resize and the loss of the layers happen after PushUndoCore, so one undo has to restore
    // both the 300-pixel width and the single layer.
    doc.OnResize(100, 100);
    doc.layers.clear();

    ASSERT_TRUE(undo.PopUndo(doc));
    EXPECT_EQ(doc.width, 300);
    EXPECT_EQ(doc.layers.count, 1);
    ASSERT_TRUE(undo.PopUndo(doc));
    EXPECT_EQ(doc.ActiveSelect()->mask.PixelGet(10, 10), Bpp8(0));
    EXPECT_EQ(doc.ActiveSelect()->selectType, kSelectNone);
    ASSERT_TRUE(undo.PopRedo(doc));
    EXPECT_EQ(doc.ActiveSelect()->mask.PixelGet(10, 10), Bpp8(255));
    // The type after the redo is expected to be kSelectShape, not the kSelectAll that was set
    // before; the mask itself returns at full value.
    EXPECT_EQ(doc.ActiveSelect()->selectType, kSelectShape);
}

TEST_F(UndoHistoryTest, ClearEmptiesAndAdvancesTheSerial) {
    Edit(NRECT(1, 1, 2, 2), kUndoRed, "a");
    const uint64_t serial = undo.Serial();
    undo.Clear();
    EXPECT_EQ(undo.Count(), 0);
    EXPECT_EQ(undo.Size(), 0u);
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_EQ(undo.Serial(), serial + 1) << "auto-save sees the change even though position is 0 again";
}

}  // namespace
}  // namespace vuvo
