/*
 * Runs copy, cut and paste on real documents and checks pixels, undo labels and the questions put
 * to the user. The fixture swaps in its own clipboard and scripted answers, so a test sees only
 * what it put there itself. Data goes from a layer through EventCopy or EventCut to the clipboard,
 * and EventPaste or EventAddImage turns it into a new layer, or into an object on a vector layer.
 * The shared settings in system remember the position, resolution and serial of the last copy,
 * which decide where a paste lands. The order of calls within a test therefore matters: each paste
 * depends on the copy before it.
 */
#include "operations/clipboard/clipboard_ops.h"

#include <cstring>
#include <memory>
#include <vector>

#include "../operation_fixture.h"
#include "core/bridge/dib.h"
#include "engine/text/engine_strings.h"
#include "operations/selection/select_commands.h"
#include "platform/clipboard.h"
#include "platform/scripted_ui_services.h"
#include "tiles/tile/clipboard_image.h"
#include "vector/object/vector_object.h"
#include "vector/service/vector_object_services.h"

namespace vuvo {
namespace {

// Opaque, so a pasted pixel can be compared whole and an untouched one told apart by its zero
// alpha.
constexpr TBpp32 kClipRed = Bpp32(0xFFFF0000);

// P must be the pixel type of TTile, since the fill record is built for that type. The box is half
// open: x = 50 with w = 30 paints columns 50 to 79.
template <class TTile, class P>
void Paint(TTile& image, int x, int y, int w, int h, P colour) {
    CFillInfo<P> fill;
    fill.operation = 0;
    fill.color = colour;
    image.Fill(&fill, x, y, w, h);
}

// The locale is global state, so the destructor puts the earlier one back even when a failed
// ASSERT leaves the test early. Tests that compare user-visible text need it.
struct LanguageGuard {
    LanguageGuard() : previous(SLocale()) { SetSLocale(kLanguageEnglish); }
    ~LanguageGuard() { SetSLocale(previous); }
    int previous;
};

class ClipboardOpsTest : public OperationTest {
public:
    // A 32-bit packed DIB of w x h pixels all of one colour, as another program would place it (no marker).
    static std::vector<uint8_t> ForeignDib(int w, int h, uint32_t argb, int claimedHeight = 0) {
        // Rows of 32-bit pixels are already multiples of four bytes, so no row padding is added: 4
        // x 3 pixels take 48 bytes after the header. The vector starts zeroed, which leaves the
        // compression field at 0, plain uncompressed pixels.
        std::vector<uint8_t> bytes(kDibInfoHeaderBytes + static_cast<size_t>(w) * h * 4);
        // memcpy writes the value without any demand on the alignment of the offset.
        auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&bytes[at], &v, 4); };
        put32(0, kDibInfoHeaderBytes);
        put32(4, static_cast<uint32_t>(w));
        // Only the header takes the claimed height; the buffer still holds h rows. That is how a
        // test gets a header that disagrees with its data.
        put32(8, static_cast<uint32_t>(claimedHeight != 0 ? claimedHeight : h));
        // Planes and bit count are 16-bit little-endian fields, so setting the low byte is enough.
        bytes[12] = 1;
        bytes[14] = 32;
        for (int i = 0; i < w * h; ++i) put32(kDibInfoHeaderBytes + static_cast<size_t>(i) * 4, argb);
        return bytes;
    }
    // Emptying first removes whatever an earlier copy left, so the DIB is the only content. A
    // failed ASSERT here returns from this helper alone, not from the calling test.
    void PlaceForeign(const std::vector<uint8_t>& dib) {
        ASSERT_TRUE(clip.Open());
        clip.Empty();
        ASSERT_TRUE(clip.SetBytes(ClipboardFormat::Dib, dib.data(), dib.size()));
        clip.Close();
    }
    CDidudLayer* Layer(int i) { return doc.LayerAt(i); }

    // Each scoped object follows the service it points to, so on destruction the scope ends before
    // its service goes away.
    InProcessClipboard clip;
    ScopedClipboard scopedClip{&clip};
    ScriptedUiServices ui;
    ScopedUiServices scopedUi{&ui};
};

TEST_F(ClipboardOpsTest, SelectedCopyPastesInPlaceInItsDocumentAndAtTheOriginElsewhere) {
    Start(300, 200);
    // The box covers x 50 to 79 and y 40 to 59. Hence (79, 59) is the last red pixel and (49, 40)
    // the first one outside on the left.
    Paint(doc.ActiveLayer()->image32, 50, 40, 30, 20, kClipRed);
    SelectBox(50, 40, 30, 20);
    ASSERT_TRUE(EventCopy(context));
    EXPECT_EQ(system.copyDpi, doc.Dpi());

    ASSERT_EQ(EventPaste(context, nullptr), kUpdateAfterPaste);
    EXPECT_TRUE(ui.Shown().empty()) << "our own copy is never asked about";
    ASSERT_EQ(doc.layers.count, 2);
    EXPECT_EQ(doc.ActiveIndex(), 1);
    EXPECT_EQ(LastLabel(), "Paste (32bpp)");
    const CImageTile32& pasted = Layer(1)->image32;
    EXPECT_EQ(pasted.PixelGet(50, 40).c, kClipRed.c);
    EXPECT_EQ(pasted.PixelGet(79, 59).c, kClipRed.c);
    EXPECT_EQ(pasted.PixelGet(49, 40).A(), 0);
    EXPECT_EQ(pasted.PixelGet(0, 0).A(), 0);

    // Another document sharing the settings gets the copy at its origin.
    CDidudEngine other{&align, &system};
    // This document has its own undo list but shares system, so it sees the recorded copy
    // position. Its serial differs from the source's, and the paste goes to (0, 0) instead of (50,
    // 40).
    CDidudUndo otherUndo;
    ASSERT_TRUE(other.Initialize(300, 200, kLayer32));
    COperationContext otherContext;
    otherContext.engine = &other;
    otherContext.undo = &otherUndo;
    ASSERT_EQ(EventPaste(otherContext, nullptr), kUpdateAfterPaste);
    EXPECT_EQ(other.LayerAt(1)->image32.PixelGet(0, 0).c, kClipRed.c);
    EXPECT_EQ(other.LayerAt(1)->image32.PixelGet(29, 19).c, kClipRed.c);
    EXPECT_EQ(other.LayerAt(1)->image32.PixelGet(30, 20).A(), 0);

    // An imported file just after the copy lands at the copy position too.
    CImage32 file;
    ASSERT_TRUE(file.Resize(2, 2));
    file.Fill(0, 0, 2, 2, Bpp32(0xFF00FF00));
    // No position is passed, so the one recorded by the copy applies and the 2 x 2 image starts at
    // (50, 40).
    ASSERT_TRUE(EventAddImage(context, &file, "Add 32bpp Image"));
    EXPECT_EQ(doc.ActiveLayer()->image32.PixelGet(50, 40).c, 0xFF00FF00u);
    EXPECT_EQ(LastLabel(), "Add 32bpp Image");
}

TEST_F(ClipboardOpsTest, WholeLayerCopyPastesAtTheOrigin) {
    Start(100, 80);
    system.copyX = 30;  // a stale position from an earlier copy
    system.copyY = 30;
    // Were the stale position used, this square would land on x and y 30 to 34, which the check of
    // (30, 30) would show.
    Paint(doc.ActiveLayer()->image32, 0, 0, 5, 5, kClipRed);
    ASSERT_TRUE(EventCopy(context));
    ASSERT_EQ(EventPaste(context, nullptr), kUpdateAfterPaste);
    EXPECT_EQ(doc.ActiveLayer()->image32.PixelGet(0, 0).c, kClipRed.c);
    EXPECT_EQ(doc.ActiveLayer()->image32.PixelGet(30, 30).A(), 0);
}

TEST_F(ClipboardOpsTest, CopySourceIsTheDocumentNotItsAddress) {
    auto first = std::make_unique<CDidudEngine>(&align, &system);
    ASSERT_TRUE(first->Initialize(100, 80, kLayer32));
    Paint(first->ActiveLayer()->image32, 20, 10, 4, 4, kClipRed);
    CFillInfo<TBpp8> sel;
    sel.color = TBpp8{255};
    // The selection is written straight into this engine's mask, as the test works on its own
    // documents and not on the fixture's doc. It matches the painted box, so the copy position
    // would be (20, 10).
    first->ActiveSelect()->mask.Fill(&sel, 20, 10, 4, 4);
    CDidudUndo firstUndo;
    COperationContext firstContext;
    firstContext.engine = first.get();
    firstContext.undo = &firstUndo;
    ASSERT_TRUE(EventCopy(firstContext));
    // Kept only to be compared with the second document's address; it is not dereferenced after
    // the reset.
    const void* oldAddress = first.get();
    // The first document must be gone before the second is created, as only then can the allocator
    // hand out the same address again.
    first.reset();

    // A document opened after the first closed, possibly at the same address, is not the copy's source.
    auto second = std::make_unique<CDidudEngine>(&align, &system);
    ASSERT_TRUE(second->Initialize(100, 80, kLayer32));
    // Starting from -1 shows that the call really writes 0 to both, rather than leaving them
    // alone.
    int x = -1, y = -1;
    system.GetCopyPosBySerial(&x, &y, second->Serial());
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    CDidudUndo secondUndo;
    COperationContext secondContext;
    secondContext.engine = second.get();
    secondContext.undo = &secondUndo;
    ASSERT_EQ(EventPaste(secondContext, nullptr), kUpdateAfterPaste);
    EXPECT_EQ(second->ActiveLayer()->image32.PixelGet(0, 0).c, kClipRed.c)
        << (oldAddress == second.get() ? "same address reused" : "different address");
    EXPECT_EQ(second->ActiveLayer()->image32.PixelGet(20, 10).A(), 0);
}

TEST_F(ClipboardOpsTest, ForeignImagesAskAboutOpacity) {
    LanguageGuard english;
    struct Case {
        MessageResult answer;
        int alpha;
    };
    // Closing the question without an answer counts as No: the pixels become opaque. Only Yes
    // keeps the alpha of 0x80.
    for (const Case& c : {Case{MessageResult::Yes, 0x80}, Case{MessageResult::No, 255}, Case{MessageResult::Closed, 255}}) {
        Start(40, 30);
        ui.ScriptAnswer(c.answer);
        // The list of shown messages belongs to the fixture and grows over the three rounds, so
        // each round checks for one more than before.
        const size_t shownBefore = ui.Shown().size();
        PlaceForeign(ForeignDib(4, 3, 0x80102030));
        ASSERT_EQ(EventPaste(context, nullptr), kUpdateAfterPaste);
        ASSERT_EQ(ui.Shown().size(), shownBefore + 1);
        EXPECT_EQ(ui.Shown().back().text, u"Keep the opacity?");
        // (3, 2) is the last pixel of the 4 x 3 image and (4, 3) lies just past its corner. The
        // answer changes the alpha only; the colour bits 0x102030 stay as they were placed.
        const TBpp32 p = doc.ActiveLayer()->image32.PixelGet(3, 2);
        EXPECT_EQ(p.A(), c.alpha) << static_cast<int>(c.answer);
        EXPECT_EQ(p.c & 0xFFFFFF, 0x102030u);
        EXPECT_EQ(doc.ActiveLayer()->image32.PixelGet(4, 3).A(), 0);
    }
}

TEST_F(ClipboardOpsTest, UnusableClipboardDataChangesNothing) {
    Start(40, 30);
    // Nothing on the clipboard; a header that claims more rows than its data holds; a side past 32760.
    EXPECT_EQ(EventPaste(context, nullptr), 0);
    // The header claims 5000 rows of 16 bytes, while the data ends after 3.
    PlaceForeign(ForeignDib(4, 3, 0xFF000000, 5000));
    EXPECT_EQ(EventPaste(context, nullptr), 0);
    std::vector<uint8_t> wide = ForeignDib(1, 1, 0xFF000000);
    const uint32_t tooWide = 40000;
    // Offset 4 is the width field. Only the header changes, so the data still holds a single
    // pixel.
    std::memcpy(&wide[4], &tooWide, 4);
    PlaceForeign(wide);
    EXPECT_EQ(EventPaste(context, nullptr), 0);
    EXPECT_EQ(doc.layers.count, 1);
    EXPECT_FALSE(undo.CanUndo());
    // Refusal comes before the opacity question, so the user is not asked about an image that
    // cannot be pasted.
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(ClipboardOpsTest, WidePastesGrowTheNewLayerWithinTheCanvasLimit) {
    Start(300, 200);
    CImage32 image;
    ASSERT_TRUE(image.Resize(500, 10));
    image.Fill(0, 0, 500, 10, kClipRed);
    // The layer grows to hold the whole image: 250 + 500 = 750 wide and 195 + 10 = 205 high,
    // though the canvas is 300 x 200.
    ASSERT_TRUE(EventAddImage(context, &image, 250, 195, "Paste (32bpp)"));
    const CDidudLayer* layer = doc.ActiveLayer();
    EXPECT_EQ(layer->image32.width, 750);
    EXPECT_EQ(layer->image32.height, 205);
    EXPECT_EQ(layer->image32.PixelGet(749, 204).c, kClipRed.c);
    EXPECT_EQ(layer->image32.PixelGet(250, 195).c, kClipRed.c);
    EXPECT_EQ(layer->image32.PixelGet(249, 195).A(), 0);

    // A paste that would take a layer past 32760 pixels is refused before the layer is added.
    Start(32760, 100);
    ASSERT_TRUE(image.Resize(100, 10));
    // 32700 + 100 = 32800 is past the limit, while 32660 + 100 further down is exactly 32760 and
    // still accepted.
    EXPECT_FALSE(EventAddImage(context, &image, 32700, 0, "Paste (32bpp)"));
    EXPECT_EQ(doc.layers.count, 1);
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_TRUE(EventAddImage(context, &image, 32660, 0, "Paste (32bpp)"));
    EXPECT_EQ(doc.ActiveLayer()->image32.width, 32760);

    // Memory that runs out for the grown image leaves the document as it was.
    Start(300, 200);
    // The image is 100 wide here, so at x = 250 the layer would need 350 columns and has to be
    // enlarged. The result is kept in a variable so that the failure switch can be turned off
    // before any check runs.
    FailImageTileAllocationForTesting(0);
    const bool added = EventAddImage(context, &image, 250, 0, "Paste (32bpp)");
    FailImageTileAllocationForTesting(-1);
    EXPECT_FALSE(added);
    EXPECT_EQ(doc.layers.count, 1);
    EXPECT_FALSE(undo.CanUndo());
}

TEST_F(ClipboardOpsTest, PastesKeepTheirDepth) {
    Start(64, 64, kLayer8);
    Paint(doc.ActiveLayer()->image8, 0, 0, 8, 8, TBpp8{200});
    ASSERT_TRUE(EventCopy(context));
    ASSERT_EQ(EventPaste(context, nullptr), kUpdateAfterPaste);
    EXPECT_EQ(doc.ActiveLayer()->type, kLayer8);
    EXPECT_EQ(LastLabel(), "Paste (8bpp)");
    EXPECT_EQ(doc.ActiveLayer()->image8.PixelGet(7, 7).c, 200);

    Start(64, 64, kLayer1);
    // Bits 3 and 4 are set in both directions, so (4, 4) is the last set pixel and (5, 4) the
    // first clear one beside it.
    Paint(doc.ActiveLayer()->image1, 3, 3, 2, 2, TBpp1{1});
    ASSERT_TRUE(EventCopy(context));
    ASSERT_EQ(EventPaste(context, nullptr), kUpdateAfterPaste);
    EXPECT_EQ(doc.ActiveLayer()->type, kLayer1);
    EXPECT_EQ(LastLabel(), "Paste (1bpp)");
    EXPECT_EQ(doc.ActiveLayer()->image1.PixelGet(4, 4).c, 1);
    EXPECT_EQ(doc.ActiveLayer()->image1.PixelGet(5, 4).c, 0);
}

TEST_F(ClipboardOpsTest, VectorPasteAddsANamedImageObjectAndMarksTheDocumentEdited) {
    LanguageGuard english;
    ScopedVectorServices vectors(&TheVectorObjectServices());
    Start(100, 80, kLayerVector);
    // Cleared after Start, so that the flag seen at the end can only come from the paste.
    doc.edited = false;
    CImage8 image;
    ASSERT_TRUE(image.Resize(6, 4));
    ASSERT_TRUE(EventAddImage(context, &image, 12, 7, "Paste (8bpp)"));
    CDidudLayer* layer = doc.ActiveLayer();
    ASSERT_EQ(layer->vectors.count, 1);
    // The item keeps ownership of the object. The cast gives null for any other kind of object,
    // which the next line catches.
    auto* object = dynamic_cast<CDidudVector*>(layer->vectors.items[0]->object.get());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->prop.type, kVectorImageObject);
    EXPECT_EQ(object->prop.name, u"Paste");
    EXPECT_EQ(object->OfsX(), 12);
    EXPECT_EQ(object->OfsY(), 7);
    EXPECT_TRUE(doc.edited);
    EXPECT_EQ(LastLabel(), "Paste (8bpp)");
    // On a vector layer the image joins the active layer, so the layer count stays at 1.
    EXPECT_EQ(doc.layers.count, 1);
}

TEST_F(ClipboardOpsTest, CutFadesBySelectionOnEveryDepth) {
    // A soft selection (value 128) over the left half of a painted square.
    {
        Start(64, 64);
        Paint(doc.ActiveLayer()->image32, 0, 0, 16, 16, kClipRed);
        // 128 of 255 is about half: a cut leaves an alpha near 127 and puts one near 128 on the
        // clipboard. The bounds 100 and 155 leave room for rounding.
        SelectBox(0, 0, 8, 16, 128);
        ASSERT_EQ(EventCut(context), kUpdateAfterCut);
        EXPECT_EQ(LastLabel(), "Cut");
        const int left = doc.ActiveLayer()->image32.PixelGet(2, 2).A();
        EXPECT_GT(left, 100);
        EXPECT_LT(left, 155);
        EXPECT_EQ(doc.ActiveLayer()->image32.PixelGet(8, 2).A(), 255);
        ASSERT_EQ(EventPaste(context, nullptr), kUpdateAfterPaste);
        // The paste made a new active layer, so this reads the copied part and not what the cut
        // left behind.
        const int copied = doc.ActiveLayer()->image32.PixelGet(2, 2).A();
        EXPECT_GT(copied, 100);
        EXPECT_LT(copied, 155);
    }
    {
        Start(64, 64, kLayer8);
        Paint(doc.ActiveLayer()->image8, 0, 0, 16, 16, TBpp8{255});
        SelectBox(0, 0, 8, 16, 128);
        ASSERT_EQ(EventCut(context), kUpdateAfterCut);
        // The 8-bit result is checked exactly: 255 - 128 = 127.
        EXPECT_EQ(doc.ActiveLayer()->image8.PixelGet(2, 2).c, 127);
        EXPECT_EQ(doc.ActiveLayer()->image8.PixelGet(8, 2).c, 255);
    }
    {
        // On bits the selection is a threshold at 128.
        Start(64, 64, kLayer1);
        Paint(doc.ActiveLayer()->image1, 0, 0, 16, 16, TBpp1{1});
        SelectBox(0, 0, 4, 16, 128);
        // Columns 0 to 3 have the value 128 and are cut; columns 4 to 7 have 127, one below the
        // threshold, and stay. The paste then shows the reverse, as only the cut bits reached the
        // clipboard.
        SelectBox(4, 0, 4, 16, 127);
        ASSERT_EQ(EventCut(context), kUpdateAfterCut);
        EXPECT_EQ(doc.ActiveLayer()->image1.PixelGet(2, 2).c, 0);
        EXPECT_EQ(doc.ActiveLayer()->image1.PixelGet(5, 2).c, 1);
        ASSERT_EQ(EventPaste(context, nullptr), kUpdateAfterPaste);
        EXPECT_EQ(doc.ActiveLayer()->image1.PixelGet(2, 2).c, 1);
        EXPECT_EQ(doc.ActiveLayer()->image1.PixelGet(5, 2).c, 0);
    }
}

TEST_F(ClipboardOpsTest, FailedClipboardWritesAreReportedAndACutThenErasesNothing) {
    Start(64, 64);
    Paint(doc.ActiveLayer()->image32, 0, 0, 16, 16, kClipRed);
    SelectBox(0, 0, 8, 8);
    // The first half makes the clipboard unavailable, the second lets it refuse the data. In both
    // a cut must leave the pixels alone, as they would otherwise be lost with no copy to paste.
    clip.SetHeldElsewhere(true);
    EXPECT_FALSE(EventCopy(context));
    EXPECT_FALSE(EventCopyCombined(context));
    // Starts as true, so false afterwards shows that the cut reported the failure itself.
    bool written = true;
    EXPECT_EQ(EventCut(context, &written), 0);
    EXPECT_FALSE(written);
    EXPECT_EQ(doc.ActiveLayer()->image32.PixelGet(2, 2).c, kClipRed.c);
    EXPECT_FALSE(undo.CanUndo());

    clip.SetHeldElsewhere(false);
    clip.SetRefuseData(true);
    EXPECT_FALSE(EventCopy(context));
    EXPECT_EQ(EventCut(context, &written), 0);
    EXPECT_FALSE(written);
    EXPECT_EQ(doc.ActiveLayer()->image32.PixelGet(2, 2).c, kClipRed.c);
}

TEST_F(ClipboardOpsTest, CutWithoutSelectedContentOnlyRecordsTheSource) {
    Start(64, 64);
    doc.SetDpi(350);
    Paint(doc.ActiveLayer()->image32, 0, 0, 16, 16, kClipRed);
    // With nothing selected the cut returns 0 and makes no undo record, yet the resolution and the
    // document's serial are still noted in system.
    EXPECT_EQ(EventCut(context), 0);
    EXPECT_EQ(system.copyDpi, 350);
    EXPECT_EQ(system.copySerial, doc.Serial());
    EXPECT_EQ(doc.ActiveLayer()->image32.PixelGet(2, 2).c, kClipRed.c);
    EXPECT_FALSE(undo.CanUndo());
}

// Select all holds no tile, only cells selected as a whole: a cut takes the whole layer.
TEST_F(ClipboardOpsTest, CutAfterSelectAllTakesTheWholeLayer) {
    Start(300, 200);
    Paint(doc.ActiveLayer()->image32, 0, 0, 300, 200, kClipRed);
    EventSelectAll(context);
    // Guards the premise of the test: if the mask held a tile, the path for cells selected as a
    // whole would not be exercised.
    ASSERT_FALSE(doc.ActiveSelect()->mask.HasAnyTile());
    ASSERT_EQ(EventCut(context), kUpdateAfterCut);
    EXPECT_EQ(LastLabel(), "Cut");
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{150, 100}, std::pair{299, 199}})
        EXPECT_EQ(doc.ActiveLayer()->image32.PixelGet(x, y).A(), 0) << x << "," << y;
    ASSERT_EQ(EventPaste(context, nullptr), kUpdateAfterPaste);
    const CImageTile32& pasted = doc.ActiveLayer()->image32;
    EXPECT_EQ(pasted.PixelGet(0, 0).c, kClipRed.c);
    EXPECT_EQ(pasted.PixelGet(299, 199).c, kClipRed.c);
}

TEST_F(ClipboardOpsTest, LayerMovedUpAndLeftCopiesFromItsContent) {
    Start(64, 64);
    CDidudLayer* layer = doc.ActiveLayer();
    layer->ofsx = -10;
    layer->ofsy = -6;
    // Layer pixel (12, 9) shows on the canvas at (12 - 10, 9 - 6) = (2, 3). The paste must start
    // with the red block itself at (0, 0), at neither of those two positions.
    Paint(layer->image32, 12, 9, 3, 3, kClipRed);
    ASSERT_TRUE(EventCopy(context));
    ASSERT_EQ(EventPaste(context, nullptr), kUpdateAfterPaste);
    const CImageTile32& pasted = doc.ActiveLayer()->image32;
    EXPECT_EQ(pasted.PixelGet(0, 0).c, kClipRed.c);
    EXPECT_EQ(pasted.PixelGet(2, 2).c, kClipRed.c);
    EXPECT_EQ(pasted.PixelGet(3, 3).A(), 0);
}

TEST_F(ClipboardOpsTest, FolderCopiesItsComposite) {
    Start(64, 64);
    int index = 0;
    CDidudLayer* folder = doc.AddLayerFolder(&index, false);
    ASSERT_NE(folder, nullptr);
    const int folderId = folder->id;
    CDidudLayer* inner = doc.AddLayer32(&index, true);
    ASSERT_NE(inner, nullptr);
    // The new layer must be inside the folder, or the folder's composite would be empty and the
    // copy would prove nothing.
    ASSERT_EQ(inner->parentId, folderId);
    Paint(inner->image32, 10, 10, 8, 8, kClipRed);
    doc.SetActiveByID(folderId);
    ASSERT_TRUE(doc.ActiveLayer()->TypeFolder());
    // The selection covers 12 to 21 and the paint 10 to 17, so 12 to 17 is copied. (18, 18) is
    // selected but empty; (10, 10) is painted but not selected.
    SelectBox(12, 12, 10, 10);
    ASSERT_TRUE(EventCopy(context));
    ASSERT_EQ(EventPaste(context, nullptr), kUpdateAfterPaste);
    const CImageTile32& pasted = doc.ActiveLayer()->image32;
    EXPECT_EQ(pasted.PixelGet(12, 12).c, kClipRed.c);
    EXPECT_EQ(pasted.PixelGet(17, 17).c, kClipRed.c);
    EXPECT_EQ(pasted.PixelGet(18, 18).A(), 0);
    EXPECT_EQ(pasted.PixelGet(10, 10).A(), 0) << "outside the selection";
}

TEST_F(ClipboardOpsTest, MergedCopyTakesTheComposite) {
    Start(64, 64);
    Paint(doc.ActiveLayer()->image32, 0, 0, 10, 10, kClipRed);
    int index = 0;
    CDidudLayer* top = doc.AddLayer32(&index, false);
    ASSERT_NE(top, nullptr);
    Paint(top->image32, 5, 5, 10, 10, Bpp32(0xFF0000FF));
    // The selection covers 4 to 7. At (4, 4) only the lower red layer has paint, at (5, 5) the
    // blue one covers it, and (8, 8) is blue but just outside.
    SelectBox(4, 4, 4, 4);
    ASSERT_TRUE(EventCopyCombined(context));
    ASSERT_EQ(EventPaste(context, nullptr), kUpdateAfterPaste);
    const CImageTile32& pasted = doc.ActiveLayer()->image32;
    EXPECT_EQ(pasted.PixelGet(4, 4).c, kClipRed.c);
    EXPECT_EQ(pasted.PixelGet(5, 5).c, 0xFF0000FFu);
    EXPECT_EQ(pasted.PixelGet(8, 8).A(), 0);
}

}  // namespace
}  // namespace vuvo
