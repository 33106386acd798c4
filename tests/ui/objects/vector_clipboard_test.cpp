// Cut, copy and paste of vector objects through the object window: within a document and between two, the
// undo records on both sides, cut marks, references gone stale, a cut pasted once, a full destination
// layer, and blocks that are not ours or do not hold together. The main window's Edit commands reach the
// real window on a vector layer.
#include <functional>

#include "tests/ui/objects/object_fixture.h"
#include "ui/objects/vector_clipboard.h"

namespace vuvo::main_test {
namespace {

// The payload of a block with the given header fields (the window, the layer, the count, n) and indices.
std::vector<uint8_t> ClipRecord(uint32_t window, int32_t layer, int32_t count, int32_t n, std::vector<int32_t> indices) {
    // Four header numbers of four bytes each, then four bytes per index, lowest byte first. The n
    // in the header is written as given and not taken from the vector, so a test can make the two
    // disagree.
    std::vector<uint8_t> out(16 + 4 * indices.size());
    // The casts to unsigned keep the bit pattern, so a layer of -1 is stored as four bytes of 0xFF
    // and the shifts below work on unsigned values.
    const uint32_t head[4] = {window, static_cast<uint32_t>(layer), static_cast<uint32_t>(count), static_cast<uint32_t>(n)};
    for (int i = 0; i < 4; ++i)
        for (int b = 0; b < 4; ++b) out[4 * i + b] = static_cast<uint8_t>(head[i] >> (8 * b));
    for (size_t k = 0; k < indices.size(); ++k)
        for (int b = 0; b < 4; ++b) out[16 + 4 * k + b] = static_cast<uint8_t>(static_cast<uint32_t>(indices[k]) >> (8 * b));
    return out;
}

// Gives 0 to n - 1, a list in valid order, so that a block made from it can be refused for its
// length alone.
std::vector<int32_t> Ascending(int n) {
    std::vector<int32_t> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = i;
    return v;
}

void PlaceBlock(int32_t kind, const std::vector<uint8_t>& payload) {
    TClipboardHeader header;
    header.kind = kind;
    header.size = static_cast<int32_t>(payload.size());
    // A failed ASSERT leaves only this helper, not the test that called it; the test then goes on
    // with the clipboard as it was.
    ASSERT_TRUE(SetClipboardOwn(&header, payload.data(), true));
}

int32_t BlockKind() {
    // Only the header is read. The result is -1 when there is no block of our own at all, which
    // differs from kClipKindNone, the kind of a block that was cleared.
    TClipboardHeader header;
    return GetClipboardOwn(&header, nullptr) ? header.kind : -1;
}

class VectorClipboard : public ObjectWindowTest {};

// The strings have one character per object, from the bottom up. Objects a and c are copied, land
// above the other document's own a, and are the ones selected: "aac" and "011". PasteClipboard
// takes no target and goes to the document made last, which is the active one.
TEST_F(VectorClipboard, CopyBetweenDocumentsPastesOnTopEachTime) {
    TMDIChild& a = VectorDocument(3);
    Select(a, "101");
    win->SetClipboardCopy();
    EXPECT_EQ(BlockKind(), kClipKindObjectsCopied);
    EXPECT_TRUE(win->ClipboardIsVector());
    TMDIChild& b = VectorDocument(1);
    win->PasteClipboard();
    EXPECT_EQ(Names(b), "aac");
    EXPECT_EQ(Selected(b), "011");
    EXPECT_EQ(Layer(b).vectors.current, 1) << "the first pasted is current";
    EXPECT_EQ(LastLabel(b), "Paste Vector");
    EXPECT_EQ(At(b, 2)->rect.x, 20) << "a full copy";
    EXPECT_EQ(At(b, 1)->core, b.Engine()) << "bound to its new document";
    win->PasteClipboard();
    EXPECT_EQ(Names(b), "aacac");
    EXPECT_EQ(b.Undo.Count(), 2);
    EXPECT_EQ(Names(a), "abc") << "a copy leaves its source";
    EXPECT_EQ(a.Undo.Count(), 0);
    // Each paste is a record of its own, so one undo takes away the second pair and leaves the
    // first.
    UndoIn(b);
    EXPECT_EQ(Names(b), "aac");
}

TEST_F(VectorClipboard, CutWithinADocumentIsOneStepAndPastesOnce) {
    TMDIChild& a = VectorDocument(3);
    int index = 0;
    a.Engine()->AddLayerVector(&index, false);
    // Goes back to the first layer, where the three objects are; index keeps the number of the
    // new, empty one for the paste.
    a.Engine()->SetActive(0);
    Select(a, "110");
    win->SetClipboardCut();
    // A cut only sets marks. The objects leave their layer when the paste succeeds, which is why
    // both halves can be one undo record.
    EXPECT_EQ(Cut(a), "110") << "marked, not removed";
    a.Engine()->SetActive(index);
    win->PasteClipboard();
    EXPECT_EQ(Names(a), "ab");
    EXPECT_EQ(LastLabel(a), "Cut/Paste Vector");
    EXPECT_EQ(a.Undo.Count(), 1);
    EXPECT_EQ(unicode_to_utf8(dynamic_cast<CDidudVector*>(a.Engine()->LayerAt(0)->Vector(0))->prop.name), "c");
    EXPECT_EQ(BlockKind(), kClipKindNone) << "a cut is pasted once";
    EXPECT_FALSE(win->ClipboardIsVector());
    win->PasteClipboard();
    EXPECT_EQ(Names(a), "ab");
    UndoIn(a);
    EXPECT_EQ(a.Engine()->LayerAt(0)->VectorNum(), 3) << "one undo brings both layers back";
    EXPECT_EQ(a.Engine()->LayerAt(index)->VectorNum(), 0);
}

// The pasted object goes to the top and its original leaves the bottom, so "abc" becomes "bca" and
// the current index is 2, counted after the removal.
TEST_F(VectorClipboard, CutIntoTheSameLayerMovesTheObjectsOnTop) {
    TMDIChild& a = VectorDocument(3);
    Select(a, "100");
    win->SetClipboardCut();
    win->PasteClipboard();
    EXPECT_EQ(Names(a), "bca");
    EXPECT_EQ(Selected(a), "001");
    EXPECT_EQ(Layer(a).vectors.current, 2);
}

// Two documents have two undo lists, so the removal is recorded in the source and the paste in the
// destination.
TEST_F(VectorClipboard, CutBetweenDocumentsRecordsOnBothSides) {
    TMDIChild& a = VectorDocument(2);
    int index = 0;
    a.Engine()->AddLayerVector(&index, false);
    a.Engine()->SetActive(0);
    Select(a, "01");
    win->SetClipboardCut();
    TMDIChild& b = VectorDocument(0);
    win->PasteClipboard();
    EXPECT_EQ(Names(b), "b");
    EXPECT_EQ(LastLabel(b), "Paste Vector");
    EXPECT_EQ(LastLabel(a), "Cut Vector");
    EXPECT_EQ(a.Engine()->LayerAt(0)->VectorNum(), 1);
    // Undo in A brings the object back to the layer it came from, with another layer active.
    a.Engine()->SetActive(index);
    // The record has to know its own layer, since the active one is now the empty one. Undoing
    // here does not reach the other document, so the object then exists in both.
    UndoIn(a);
    EXPECT_EQ(a.Engine()->LayerAt(0)->VectorNum(), 2);
    EXPECT_EQ(Names(b), "b");
}

// The block holds references to objects (window, layer, object count and indices), not the objects
// themselves. So any change in the number of objects, as from 2 to 3 or to 1, makes it stale, and
// so does closing the window.
TEST_F(VectorClipboard, StaleReferencesPasteNothingAndAreDropped) {
    struct Case {
        const char* name;
        std::function<void(TMDIChild& source)> change;
    } const cases[] = {
        {"an object added to the source", [this](TMDIChild& s) { AddRect(s, u"z", 0, 0, 5, 5); }},
        {"an object deleted", [this](TMDIChild& s) { Layer(s).vectors.erase(0), Layer(s).vectors.flags.erase(0); }},
        {"the source closed", [](TMDIChild& s) { delete &s; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMDIChild& a = VectorDocument(2);
        win->SetClipboardCopy();
        // The last case deletes the document, so a must not be used after this call.
        c.change(a);
        TMDIChild& b = VectorDocument(1);
        win->PasteClipboard();
        EXPECT_EQ(Names(b), "a");
        EXPECT_EQ(b.Undo.Count(), 0) << "nothing recorded";
        EXPECT_EQ(BlockKind(), kClipKindNone) << "dropped";
        delete &b;
    }
}

// Nothing is selected, so the copy has no indices, yet it is a valid block. The paste adds no
// object but still deselects and leaves an undo record.
TEST_F(VectorClipboard, AnEmptyCopyStillRecordsAndClearsTheSelection) {
    TMDIChild& a = VectorDocument(2);
    Select(a, "00");
    win->SetClipboardCopy();
    TMDIChild& b = VectorDocument(2);
    win->PasteClipboard();
    EXPECT_EQ(Names(b), "ab");
    EXPECT_EQ(Selected(b), "00");
    EXPECT_EQ(LastLabel(b), "Paste Vector");
}

TEST_F(VectorClipboard, CutIntoAFullLayerRemovesOnlyWhatWasPasted) {
    TMDIChild& a = VectorDocument(3);
    Select(a, "111");
    win->SetClipboardCut();
    TMDIChild& b = VectorDocument(0);
    // Leaves room for two of the three cut objects. So a and b move over, while c stays in the
    // source and loses its cut mark.
    for (int i = 0; i < kLayerMaxVectors - 2; ++i) AddRect(b, u"f", 0, 0, 1, 1);
    win->PasteClipboard();
    EXPECT_EQ(Layer(b).VectorNum(), kLayerMaxVectors);
    EXPECT_EQ(Names(a), "c") << "the object that found no room stays in its layer";
    EXPECT_EQ(Cut(a), "0");
}

TEST_F(VectorClipboard, CutMarksFollowTheClipboard) {
    TMDIChild& a = VectorDocument(2);
    Select(a, "11");
    win->SetClipboardCut();
    EXPECT_EQ(Cut(a), "11");
    win->SetClipboardCopy();
    EXPECT_EQ(Cut(a), "00") << "a copy replaced the cut";
    // Sets the marks again after the copy cleared them, so that the pixel copy below has something
    // to clear.
    win->SetClipboardCut();
    // A pixel copy on another layer empties the clipboard and the marks go; the objects stay.
    TMDIChild& pixels = NewDocument(40, 40, kLayer32);
    Run(u"ActionSelectAll");
    Run(u"ActionEditCopy");
    EXPECT_EQ(Cut(a), "00");
    EXPECT_EQ(Names(a), "ab");
    EXPECT_FALSE(win->ClipboardIsVector());
    (void)pixels;
}

// A valid block here would name this window, layer 0, 3 objects and ascending indices below 3.
// Each object row breaks one of these rules, and the paste must then change neither document nor
// record an undo step.
TEST_F(VectorClipboard, BlocksThatAreNotOursOrDoNotFitPasteNothing) {
    TMDIChild& a = VectorDocument(3);
    const uint32_t id = a.WindowId();
    struct Case {
        const char* name;
        int32_t kind;
        std::vector<uint8_t> payload;
        // This answer goes by the kind alone, so it is true even for blocks whose contents a paste
        // refuses.
        bool vector;  // ClipboardIsVector
    } const cases[] = {
        {"a window that is not open", kClipKindObjectsCopied, ClipRecord(id ^ 1u, 0, 3, 1, {0}), true},
        {"a layer past the end", kClipKindObjectsCopied, ClipRecord(id, 5, 3, 1, {0}), true},
        {"no layer", kClipKindObjectsCopied, ClipRecord(id, -1, 3, 1, {0}), true},
        {"another object count", kClipKindObjectsCopied, ClipRecord(id, 0, 4, 1, {3}), true},
        {"n past the payload", kClipKindObjectsCut, ClipRecord(id, 0, 3, 3, {0}), true},
        {"indices not ascending", kClipKindObjectsCopied, ClipRecord(id, 0, 3, 2, {2, 1}), true},
        {"an index past the count", kClipKindObjectsCut, ClipRecord(id, 0, 3, 1, {3}), true},
        {"n above any layer", kClipKindObjectsCopied, ClipRecord(id, 0, 5000, 1025, Ascending(1025)), true},
        {"the cleared block", kClipKindNone, {}, false},
        {"the image mark", kClipKindLocalBitmap, {}, false},
    };
    TMDIChild& b = VectorDocument(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceBlock(c.kind, c.payload);
        // Asked before the paste, because a refused paste may drop the block and change the
        // answer.
        EXPECT_EQ(win->ClipboardIsVector(), c.vector);
        win->PasteClipboard();
        EXPECT_EQ(Names(b), "a");
        EXPECT_EQ(Names(a), "abc");
        EXPECT_EQ(Cut(a), "000");
        EXPECT_EQ(b.Undo.Count(), 0);
    }
    // The same block fits while this process owns the clipboard, and names no window once another does.
    PlaceBlock(kClipKindObjectsCopied, ClipRecord(id, 0, 3, 1, {1}));
    clip.SetOwnedElsewhere(true);
    win->PasteClipboard();
    EXPECT_EQ(Names(b), "a") << "a block of another process";
    clip.SetOwnedElsewhere(false);
    // The same bytes are placed again and now paste object b, which shows that the owner alone
    // made the difference.
    PlaceBlock(kClipKindObjectsCopied, ClipRecord(id, 0, 3, 1, {1}));
    win->PasteClipboard();
    EXPECT_EQ(Names(b), "ab");
}

TEST_F(VectorClipboard, StartUpForgetsOurBlockButLeavesAnotherOwnersCopy) {
    VectorDocument(1);
    win->SetClipboardCopy();
    {
        // Only the construction matters: a new object window clears a block left on the clipboard
        // by this process, since its references may point to nothing.
        TFormObject second(nullptr);
        EXPECT_EQ(BlockKind(), kClipKindNone) << "this process owned it: cleared";
    }
    // The window above cleared the block, so there has to be a new one before ownership is
    // switched.
    win->SetClipboardCopy();
    std::vector<uint8_t> before;
    {
        // The session ends with this scope, before the next window is made, so the clipboard is
        // not still held open while that window looks at it.
        ClipboardSession s;
        s->GetBytes(ClipboardFormat::Private, &before);
    }
    clip.SetOwnedElsewhere(true);
    TFormObject third(nullptr);
    std::vector<uint8_t> after;
    {
        ClipboardSession s;
        s->GetBytes(ClipboardFormat::Private, &after);
    }
    EXPECT_EQ(after, before) << "another program's clipboard is not taken";
    EXPECT_TRUE(clip.OwnedHere() == false);
}

// The steps build on each other: the pasted object is selected, so the cut marks it without a
// Select, and the clear then deletes it.
TEST_F(VectorClipboard, EditCommandsOnAVectorLayerReachTheWindow) {
    TMDIChild& a = VectorDocument(2);
    Select(a, "10");
    ASSERT_TRUE(Run(u"ActionEditCopy"));
    EXPECT_EQ(BlockKind(), kClipKindObjectsCopied);
    TMDIChild& b = VectorDocument(0);
    ASSERT_TRUE(Run(u"ActionEditPaste"));
    EXPECT_EQ(Names(b), "a");
    ASSERT_TRUE(Run(u"ActionEditCut"));
    EXPECT_EQ(Cut(b), "1");
    ASSERT_TRUE(Run(u"ActionEditClear"));
    EXPECT_EQ(Names(b), "");
    EXPECT_EQ(LastLabel(b), "Vector (Delete)");
    // A locked layer refuses the cut with the engine's message.
    driver::Activate(a);
    // Object a is still selected from the start, so the lock is the only thing that stops the cut:
    // no mark is set and a message is shown.
    Layer(a).locked = true;
    RunCommand(u"ActionEditCut");
    EXPECT_EQ(Cut(a), "00");
    EXPECT_FALSE(dialogs.Shown().empty());
}

}  // namespace
}  // namespace vuvo::main_test
