// The layer list's mouse: what a press reports and changes per column and modifier, the visibility drag,
// the drops a release makes (into open folders, below closed ones, refused ones), the double click and
// the gear. Rows of the fixture: 0 T, 1 F1, 2 e, 3 F2, 4 d, 5 c (clipped), 6 B; 40 pixels each at 1x.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/panels/layer_list_fixture.h"

namespace vuvo::panel_test {
namespace {

// Columns of a row with indentation left: the indentation before it, visibility from left, link from
// left + 20, a folder's toggle from left + 36 to left + 76, the body beyond.
enum TLayerPressColumn : int { kPressAtIndent, kPressAtVisible, kPressAtLink, kPressAtToggle, kPressAtBody };

// Gives the x to press for a column of a row whose indentation is `left`. The offsets land inside
// the bands: with left 20 the toggle press is at x 65, between 56 and 96. The body uses a fixed
// 200, which lies beyond left + 76 for the largest indentation here, 50. The indentation column
// only makes sense for a row with more than 5 pixels of it.
int LayerPressColumnX(int left, TLayerPressColumn column) {
    switch (column) {
        case kPressAtIndent: return left - 5;
        case kPressAtVisible: return left + 5;
        case kPressAtLink: return left + 25;
        case kPressAtToggle: return left + 45;
        default: return 200;
    }
}

// Each case presses the middle of one row in a new document where B is active, compares the
// returned flags, the event, the drag state and the active layer, then releases at the same point.
// The flags are compared as a whole value, so a case fails on any additional or missing bit.
TEST_F(LayerListTest, PressFlagsPerColumnAndModifier) {
    struct Case {
        const char* what;
        // `left` is the indentation the row is expected to have: 20 for each enclosing folder and
        // 10 more for a clipped layer, so d in F2 in F1 has 40 and c has 50.
        int row, left;
        TLayerPressColumn column;
        bool shift, ctrl, alt;
        int button;
        int flags;
        // Both are -1 where the press reports nothing. Press() resets the event before it sends
        // the button, so a value from an earlier press cannot satisfy the check.
        int evKind, evSlot;
        bool drag;
        // Stays kB where the press does not activate a layer, because the fixture makes B active.
        int activeAfter;
    } cases[] = {
        {"Ctrl does nothing", 0, 0, kPressAtBody, false, true, false, 1, 0, -1, -1, false, kB},
        {"plain press activates and arms a drag", 0, 0, kPressAtBody, false, false, false, 1, 0x181, -1, -1, true, kT},
        {"press on the active row arms a drag", 6, 0, kPressAtBody, false, false, false, 1, 0x100, -1, -1, true, kB},
        {"indentation counts as the body", 4, 40, kPressAtIndent, false, false, false, 1, 0x181, -1, -1, true, kD},
        {"link column reports a link", 0, 0, kPressAtLink, false, false, false, 1, 0xA1, kLayerEventLink, kT, false, kB},
        {"Shift on the body reports a link", 0, 0, kPressAtBody, true, false, false, 1, 0x1A1, kLayerEventLink, kT, false,
         kB},
        {"Alt on a clipped layer", 5, 50, kPressAtBody, false, false, true, 1, 0x120, kLayerEventClipping, kC, false, kB},
        {"Alt where a base lies below", 4, 40, kPressAtBody, false, false, true, 1, 0x120, kLayerEventClipping, kD, false,
         kB},
        {"Alt on the bottom layer: nothing to clip to", 6, 0, kPressAtBody, false, false, true, 1, 0x100, -1, -1, false,
         kB},
        {"Alt+Shift masks", 4, 40, kPressAtBody, true, false, true, 1, 0x120, kLayerEventMasking, kD, false, kB},
        {"Alt+Shift on the bottom layer", 6, 0, kPressAtBody, true, false, true, 1, 0x100, -1, -1, false, kB},
        {"Alt+Shift on a clipped layer", 5, 50, kPressAtBody, true, false, true, 1, 0x100, -1, -1, false, kB},
        {"folder toggle closes and activates", 3, 20, kPressAtToggle, false, false, false, 1, 0x900, -1, -1, false, kF2},
        {"Alt on a folder's visibility column toggles and reports", 1, 0, kPressAtVisible, false, false, true, 1, 0x920,
         kLayerEventClipping, kF1, false, kF1},
        {"right button", 0, 0, kPressAtBody, false, false, false, 2, 0, -1, -1, false, kB},
        {"middle button", 0, 0, kPressAtBody, false, false, false, 4, 0, -1, -1, false, kB},
        {"below the rows", 8, 0, kPressAtBody, false, false, false, 1, 0, -1, -1, false, kB},
    };
    // A new world per case keeps closed folders and a changed active layer from shifting the rows
    // of the next one.
    for (const Case& c : cases) {
        LayerListWorld w;
        w.Hold(c.shift, c.ctrl, c.alt);
        // Both folders start open, so closing either one turns this combined value from true to
        // false.
        const bool folderOpen = w.At(kF2)->OpenFolder() && w.At(kF1)->OpenFolder();
        EXPECT_EQ(w.Press(LayerPressColumnX(c.left, c.column), LayerListWorld::RowY(c.row, 1), c.button), c.flags) << c.what;
        EXPECT_EQ(w.ev.kind, c.evKind) << c.what;
        EXPECT_EQ(w.ev.index, c.evSlot) << c.what;
        EXPECT_EQ(w.list.dragArmed, c.drag) << c.what;
        // An armed drag starts from the pressed layer, which is active by then, so one table
        // column serves both checks. Without a drag the source is -1.
        EXPECT_EQ(w.list.dragSource, c.drag ? c.activeAfter : -1) << c.what;
        EXPECT_EQ(w.doc.ActiveIndex(), c.activeAfter) << c.what;
        // Holds even for presses that do nothing, such as Ctrl, the right button or the space
        // below the rows (row 8 is at y 340, the rows end at 280).
        EXPECT_TRUE(w.list.pressed) << c.what;
        // No press changes visibility off the visibility column; only the toggles open or close folders.
        for (int i = 0; i < w.doc.layers.count; ++i) EXPECT_TRUE(w.At(i)->visible) << c.what << " " << i;
        // A folder is toggled in two ways here: by its toggle column (F2) and by Alt on its
        // visibility column (F1, row 1).
        const bool toggled = c.column == kPressAtToggle || (c.alt && c.row == 1);
        EXPECT_EQ(w.At(kF2)->OpenFolder() && w.At(kF1)->OpenFolder(), folderOpen != toggled) << c.what;
        // The row is still at the same y after a folder was closed, since closing hides only rows
        // below it. Release() sends the left button, also in the cases pressed with another one.
        w.Release(LayerPressColumnX(c.left, c.column), LayerListWorld::RowY(c.row, 1));
        EXPECT_FALSE(w.list.pressed) << c.what;
        EXPECT_EQ(w.list.dragSource, -1) << c.what;
        // An armed drag released where it began is not a drop, so it must leave no undo step.
        EXPECT_EQ(w.undo.CanUndo(), false) << c.what;
    }
}

// Whether Alt reports a clipping change depends on the layer's present state as well as its
// position: an existing clipping can be reported even where no layer lies below, while a masked
// layer reports none.
TEST_F(LayerListTest, AClippedLayerReportsAtTheBottomAndAMaskedOneDoesNot) {
    LayerListWorld w;
    w.At(kB)->clipping = true;
    w.Hold(false, false, true);
    // B is clipped now, so its indentation is 10.
    w.Press(200, LayerListWorld::RowY(6, 1));
    EXPECT_EQ(w.ev.kind, kLayerEventClipping);
    EXPECT_EQ(w.ev.index, kB);
    w.Release(200, LayerListWorld::RowY(6, 1));
    // The table above shows that Alt on d reports clipping while d is not masked, so the mask
    // alone makes the difference here.
    w.At(kD)->masking = true;
    w.Press(200, LayerListWorld::RowY(4, 1));
    EXPECT_EQ(w.ev.kind, kLayerEventNone);
    w.Release(200, LayerListWorld::RowY(4, 1));
    // Already masked, the bottom layer may be unmasked.
    w.At(kB)->clipping = false;
    // The clipping had to be cleared first, because Alt+Shift on a clipped layer reports nothing.
    w.At(kB)->masking = true;
    w.Hold(true, false, true);
    w.Press(200, LayerListWorld::RowY(6, 1));
    EXPECT_EQ(w.ev.kind, kLayerEventMasking);
    EXPECT_EQ(w.ev.index, kB);
}

TEST_F(LayerListTest, VisibilityDragInvertsEachCrossedLayerOnce) {
    LayerListWorld w;
    // Cleared so that the press itself must set it again.
    w.doc.edited = false;
    // Only the press must hit the visibility column; the drag follows the rows whatever the column.
    EXPECT_EQ(w.Press(5, LayerListWorld::RowY(0, 1)), 0x120);
    EXPECT_FALSE(w.At(kT)->visible);
    EXPECT_TRUE(w.doc.edited);
    EXPECT_TRUE(w.list.visDragging);
    struct Step {
        int x, row;
        int flags;
    } steps[] = {{5, 0, 0}, {5, 1, 0x220}, {25, 2, 0x220}, {25, 3, 0x220}, {25, 2, 0}, {5, 1, 0}, {5, 0, 0}};
    // Going down, rows 1 to 3 are each inverted on first entry. On the way back the same rows
    // answer 0, so a layer already crossed is not inverted a second time.
    for (const Step& s : steps) EXPECT_EQ(w.Move(s.x, LayerListWorld::RowY(s.row, 1)), s.flags) << s.row;
    for (int slot : {kT, kF1, kE, kF2}) EXPECT_FALSE(w.At(slot)->visible) << slot;
    for (int slot : {kB, kC, kD}) EXPECT_TRUE(w.At(slot)->visible) << slot;
    EXPECT_EQ(w.Release(5, LayerListWorld::RowY(0, 1)), 0);
    EXPECT_FALSE(w.list.visDragging);
    // After the release moves invert nothing.
    EXPECT_EQ(w.Move(5, LayerListWorld::RowY(6, 1)), 0);
    EXPECT_TRUE(w.At(kB)->visible);
    // A second drag starts from the states as they are now.
    w.Press(5, LayerListWorld::RowY(1, 1));
    // F1 and T were both left hidden by the first drag, so pressing one and crossing the other
    // shows them. This also runs the drag upwards.
    w.Move(5, LayerListWorld::RowY(0, 1));
    EXPECT_TRUE(w.At(kF1)->visible);
    EXPECT_TRUE(w.At(kT)->visible);
}

// With Shift the pressed layer keeps its visibility and the others are inverted, not simply
// hidden: d starts hidden and ends visible. Layers inside a closed folder take part although they
// have no row.
TEST_F(LayerListTest, ShiftPressInvertsEveryOtherLayerAndMarksTheDocument) {
    LayerListWorld w;
    w.At(kF2)->SetOpenFolder(false);
    w.At(kD)->visible = false;
    w.doc.edited = false;
    w.Hold(true, false, false);
    // B is row 4 of the list now: T, F1, e, F2, B.
    EXPECT_EQ(w.Press(5, LayerListWorld::RowY(4, 1)), 0x120);
    EXPECT_TRUE(w.At(kB)->visible);
    for (int slot : {kC, kF2, kE, kF1, kT}) EXPECT_FALSE(w.At(slot)->visible) << slot;
    EXPECT_TRUE(w.At(kD)->visible);  // hidden inside the closed folder, inverted too
    // The change is saved with the document.
    EXPECT_TRUE(w.doc.edited);
    // Moving on after a Shift press must not invert rows, so no drag may begin.
    EXPECT_FALSE(w.list.visDragging);
}

// A visibility drag must not carry on with slot numbers that now name other layers. The reordering
// case keeps seven layers, so comparing the layer count alone would not notice it.
TEST_F(LayerListTest, AVisibilityDragEndsWhenTheStackChangesUnderIt) {
    struct Case {
        const char* what;
        bool add;  // add a layer at the bottom; else move B to the top (same count, other slots)
    } cases[] = {{"a layer added", true}, {"layers reordered", false}};
    for (const Case& c : cases) {
        LayerListWorld w;
        w.Press(5, LayerListWorld::RowY(0, 1));
        ASSERT_FALSE(w.At(kT)->visible);
        if (c.add) {
            w.Put(kLayer32, u"N", -1);
            // The destination slot comes first: the new layer goes from the top to slot 0 and the
            // others all move up by one.
            w.doc.MoveLayerSlot(0, w.doc.layers.count - 1);
        } else {
            w.doc.MoveLayerSlot(w.doc.layers.count - 1, 0);
        }
        // Taken after the change, because T's hidden state has moved to another slot with it.
        std::vector<bool> before;
        for (int i = 0; i < w.doc.layers.count; ++i) before.push_back(w.At(i)->visible);
        for (int row = 1; row <= 6; ++row) EXPECT_EQ(w.Move(5, LayerListWorld::RowY(row, 1)), 0) << c.what;
        for (int i = 0; i < w.doc.layers.count; ++i) EXPECT_EQ(w.At(i)->visible, before[i]) << c.what << " " << i;
        EXPECT_FALSE(w.list.visDragging) << c.what;
    }
}

// Each case drags one row and checks the order, the parent, the active layer and the undo step. A
// folder takes its members along, and a drop below a closed folder goes beneath the members it
// hides, so that the stack stays valid.
TEST_F(LayerListTest, DropsMoveLayersAsOneUndoStep) {
    struct Case {
        const char* what;
        bool closeF2;
        // Both are list coordinates with 40 pixels to a row, and the third of the row decides the
        // place. With F2 closed it is row 3: y 140 is 20 pixels into it, the middle, so T goes
        // into F2; y 158 is 38 pixels in, the lower third, so T goes below it.
        int pressY;
        int dropY;
        // 0 marks a refused drop. In the half-row case the pointer moves from 161 to 146, 15
        // pixels and less than the 20 needed for a drop into the folder at the same place.
        int flags;
        std::vector<std::u16string> order;  // bottom up after the drop
        std::u16string moved, parent;       // the moved layer's parent by name, empty for the root
        const char* label;
    } cases[] = {
        {"d into the open folder F1", false, 180, 60, 0x920, {u"B", u"c", u"F2", u"e", u"d", u"F1", u"T"}, u"d", u"F1",
         "Layer (Insert)"},
        {"T below the closed folder F2 and its hidden members", true, 20, 158, 0x920,
         {u"B", u"T", u"c", u"d", u"F2", u"e", u"F1"}, u"T", u"", "Layer (Insert)"},
        {"T into the closed folder F2", true, 20, 140, 0x920, {u"B", u"c", u"d", u"T", u"F2", u"e", u"F1"}, u"T",
         u"F2", "Layer (Insert)"},
        {"F1 with its members below B", false, 60, 278, 0x920, {u"c", u"d", u"F2", u"e", u"F1", u"B", u"T"}, u"F1",
         u"", "Layer (Inserts)"},
        {"into F2 at its own place, less than half a row away", false, 161, 146, 0, {u"B", u"c", u"d", u"F2", u"e", u"F1", u"T"}, u"d", u"F2", ""},
        {"onto its own place", false, 180, 158, 0, {u"B", u"c", u"d", u"F2", u"e", u"F1", u"T"}, u"d", u"F2", ""},
        {"F1 onto its member e", false, 60, 118, 0, {u"B", u"c", u"d", u"F2", u"e", u"F1", u"T"}, u"F1", u"", ""},
    };
    for (const Case& c : cases) {
        LayerListWorld w;
        // Must come before the press, since the y values of these cases count the shorter list.
        if (c.closeF2) w.At(kF2)->SetOpenFolder(false);
        const std::vector<int32_t> before = w.Ids();
        w.Press(200, c.pressY);
        w.Move(200, c.dropY);
        EXPECT_EQ(w.Release(200, c.dropY), c.flags) << c.what;
        std::vector<std::u16string> order;
        for (int i = 0; i < w.doc.layers.count; ++i) order.push_back(w.At(i)->name);
        EXPECT_EQ(order, c.order) << c.what;
        EXPECT_TRUE(w.doc.CheckLayerStack(false)) << c.what;
        const CDidudLayer* moved = nullptr;
        const CDidudLayer* parent = nullptr;
        // Found by name, because a drop changes the slots that the fixture's constants stand for.
        for (int i = 0; i < w.doc.layers.count; ++i) {
            if (w.At(i)->name == c.moved) moved = w.At(i);
            if (!c.parent.empty() && w.At(i)->name == c.parent) parent = w.At(i);
        }
        ASSERT_NE(moved, nullptr) << c.what;
        EXPECT_EQ(moved->parentId, parent ? parent->id : -1) << c.what;
        // A refused drop ends here: the order and parent were checked above, and no undo step may
        // exist.
        if (c.flags == 0) {
            EXPECT_FALSE(w.undo.CanUndo()) << c.what;
            continue;
        }
        EXPECT_EQ(w.doc.ActiveLayer(), moved) << c.what;
        ASSERT_NE(w.undo.NextUndo(), nullptr);
        EXPECT_EQ(w.undo.NextUndo()->label, c.label) << c.what;
        // One undo must restore the whole order, also for F1, where five layers moved together.
        ASSERT_TRUE(w.undo.PopUndo(w.doc)) << c.what;
        EXPECT_EQ(w.Ids(), before) << c.what;
    }
}

TEST_F(LayerListTest, BelowAClosedFolderThatIsTheLowestRow) {
    LayerListWorld w;
    w.doc.EraseLayerAt(kB);  // the stack: c, d, F2, e, F1, T; rows T, F1 once F1 is closed
    // With B erased the slots are one lower than the fixture's constants, so F1 is slot 4 and kF1
    // would name T.
    w.At(4)->SetOpenFolder(false);
    ASSERT_EQ(w.Names(), (std::vector<std::u16string>{u"T", u"F1"}));
    w.Press(200, LayerListWorld::RowY(0, 1));
    w.Move(200, LayerListWorld::RowY(1, 2));
    EXPECT_EQ(w.Release(200, LayerListWorld::RowY(1, 2)), 0x920);
    // Slot 0 is beneath c, d, F2 and e, which F1 hides, although only F1's row was visible at the
    // drop.
    EXPECT_EQ(w.At(0)->name, u"T");
    EXPECT_EQ(w.At(0)->parentId, -1);
    EXPECT_TRUE(w.doc.CheckLayerStack(false));
}

TEST_F(LayerListTest, DoubleClickOpensPropertiesAndSwallowsTheSecondPress) {
    LayerListWorld w;
    const int y = LayerListWorld::RowY(0, 1);
    // OnDoubleClick takes no coordinates and works from the last mouse move, so the pointer has to
    // be placed first.
    w.list.OnMouseMove(&w.cview, 200, y, w.held);
    EXPECT_EQ(w.list.OnDoubleClick(w.host.Window(), &w.cview), kT);
    EXPECT_EQ(w.Press(200, y), 0);
    EXPECT_FALSE(w.list.dragArmed);
    // Unlike a press that merely has no effect, a swallowed one does not even count as pressed.
    EXPECT_FALSE(w.list.pressed);
    EXPECT_EQ(w.doc.ActiveIndex(), kB);
    // The next press is a press again.
    w.Release(200, y);
    EXPECT_EQ(w.Press(200, y), 0x181);
    w.Release(200, y);
    // On the visibility column a double click is two presses; Alt turns it off on the body.
    w.list.OnMouseMove(&w.cview, 5, y, w.held);
    // With -1 there is no double click to complete, so the next press is not swallowed and hides
    // T.
    EXPECT_EQ(w.list.OnDoubleClick(w.host.Window(), &w.cview), -1);
    EXPECT_EQ(w.Press(5, y), 0x120);
    EXPECT_FALSE(w.At(kT)->visible);
    w.Release(5, y);
    w.Hold(false, false, true);
    w.list.OnMouseMove(&w.cview, 200, y, w.held);
    EXPECT_EQ(w.list.OnDoubleClick(w.host.Window(), &w.cview), -1);
}

TEST_F(LayerListTest, ReleaseOverTheGearReportsTheRow) {
    LayerListWorld w;
    CImageViewWin32 gear(18, 18);
    gear.Fill(Bpp32(0xFF808080));
    w.list.SetGearIcon(&gear);
    // For this 18-pixel icon that is 300 - 4 - 18 = 278, and the offset below is 12 in a row of
    // 40.
    EXPECT_EQ(w.list.GearLeft(), LayerListWorld::kWidth - 4 - 18);
    EXPECT_EQ(w.list.GearOfsY(), 20 - 9 + 1);
    const int x = w.list.GearLeft() + 3;
    w.Press(x, LayerListWorld::RowY(2, 1));
    // The flags are 0 although the gear was hit, so the caller has to read the event to learn of
    // it.
    EXPECT_EQ(w.Release(x, LayerListWorld::RowY(2, 1)), 0);
    EXPECT_EQ(w.ev.kind, kLayerEventGear);
    EXPECT_EQ(w.ev.index, kE);
    // Left of the gear nothing is reported.
    w.Press(x - 10, LayerListWorld::RowY(2, 1));
    // x is 271 here, 7 pixels left of the icon but still on the row's body.
    w.Release(x - 10, LayerListWorld::RowY(2, 1));
    EXPECT_EQ(w.ev.kind, kLayerEventNone);
}

// At most one predicate is true for a combination, and Ctrl turns all four off: Alt alone means
// clipping, Ctrl+Alt means nothing.
TEST_F(LayerListTest, ModifierPredicates) {
    struct Case {
        bool shift, ctrl, alt;
        bool clipping, masking, linking, activing;
    } cases[] = {
        {false, false, false, false, false, false, true}, {false, false, true, true, false, false, false},
        {true, false, true, false, true, false, false},   {true, false, false, false, false, true, false},
        {false, true, true, false, false, false, false},  {true, true, false, false, false, false, false},
    };
    LayerListWorld w;
    for (const Case& c : cases) {
        w.Hold(c.shift, c.ctrl, c.alt);
        EXPECT_EQ(CDidudViewLayer::KeyClipping(w.held), c.clipping);
        EXPECT_EQ(CDidudViewLayer::KeyMasking(w.held), c.masking);
        EXPECT_EQ(CDidudViewLayer::KeyLinking(w.held), c.linking);
        EXPECT_EQ(CDidudViewLayer::KeyActiving(w.held), c.activing);
    }
}

}  // namespace
}  // namespace vuvo::panel_test
