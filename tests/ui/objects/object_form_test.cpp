// The object window: its caption and menus by what the active layer holds, the rules of every Object menu
// item, the Select menu, its place and settings, the halftone pop-up of a 1-bit layer, scrolling while an
// object is dragged past the list, and Window > LayerInfo/Object.
#include "engine/settings/system.h"
#include "tests/ui/objects/object_fixture.h"
#include "tiles/screen/dither.h"
#include "toolkit/scroll_bar_fit.h"
#include "toolkit/scrollbar.h"
#include "ui/languages/message_tables.h"
#include "ui/objects/object_menu_rules.h"

namespace vuvo::main_test {
namespace {

// The rules over a document built in place: layer kind, lock, objects, selection and the current kind.
class ObjectMenuRulesTest : public ObjectWindowTest {};

// Each case builds its own document, asks ObjectMenuRules for the state and packs nine answers
// into a string of 0 and 1 that is compared by position. For the empty vector layer, "100010001"
// reads add, import and comic on and the other six off. A new flag therefore needs a new column in
// the struct's comment, in each row and in got, all in the same order.
TEST_F(ObjectMenuRulesTest, EveryItemByLayerLockCountSelectionAndKind) {
    struct Case {
        const char* name;
        int32_t layerType;
        bool locked;
        int objects;
        // One character per object, bottom first, so "01" selects the upper of two. It must cover
        // all the objects, because Select and the loop below index it by object number.
        const char* selected;
        TVectorType currentKind;  // the kind given to the current object
        bool comicElsewhere;      // a comic template in another vector layer
        // add dup transform convert import export property delete comic
        const char* expect;
    } const cases[] = {
        {"bitmap layer", kLayer32, false, 0, "", kVectorRect, false, "000000000"},
        {"empty vector layer", kLayerVector, false, 0, "", kVectorRect, false, "100010001"},
        {"empty and locked", kLayerVector, true, 0, "", kVectorRect, false, "000000001"},
        {"one selected rectangle", kLayerVector, false, 2, "01", kVectorRect, false, "111101111"},
        {"locked with one selected", kLayerVector, true, 2, "01", kVectorRect, false, "000101001"},
        {"two selected rectangles", kLayerVector, false, 3, "011", kVectorRect, false, "101001011"},
        {"two selected texts", kLayerVector, false, 3, "011", kVectorText, false, "101001111"},
        {"none selected", kLayerVector, false, 2, "00", kVectorRect, false, "101001011"},
        {"a comic template exists", kLayerVector, false, 1, "1", kVectorRect, true, "111101110"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMDIChild& child = NewDocument(100, 100, c.layerType);
        CDidudEngine& doc = *child.Engine();
        // The template goes into a second vector layer, and SetActive(0) then makes the first
        // layer the active one. AddRect, Select and At all reach their layer through ActiveLayer,
        // so without that call the objects of the case could end up beside the template.
        if (c.comicElsewhere) {
            int index = 0;
            CDidudLayer* other = doc.AddLayerVector(&index, false);
            dynamic_cast<CDidudVector*>(other->vectors.add()->object.get())->prop.type = kVectorComic;
            doc.SetActive(0);
        }
        for (int i = 0; i < c.objects; ++i) AddRect(child, u"o", i, i, 5, 5);
        if (c.objects > 0) {
            Select(child, c.selected);
            // The kind goes to each selected object, not just to the current one. With "011" both
            // upper objects become texts, and property is then on where two rectangles leave it
            // off. With "00" nothing is retyped, and Select leaves the current object as it was.
            for (int i = 0; i < c.objects; ++i)
                if (c.selected[i] == '1') At(child, i)->prop.type = c.currentKind;
        }
        Layer(child).locked = c.locked;
        // The second argument is the state from before, from which the rules can carry flags over.
        // A default one keeps each case independent of the others.
        const TObjectMenuState s = ObjectMenuRules(&doc, TObjectMenuState{});
        const bool got[] = {s.add, s.duplicate, s.transform, s.convert, s.import, s.exportFile, s.property, s.remove, s.addComic};
        std::string flags;
        for (bool b : got) flags += b ? '1' : '0';
        EXPECT_EQ(flags, c.expect);
        delete &child;
    }
    EXPECT_EQ(ObjectMenuRules(nullptr, TObjectMenuState{}), TObjectMenuState{}) << "no document";
}

// The expected string has five places: the four conversions, then one digit for the six transforms
// together. "10101" for the rectangular frame means polygon, frame rectangle and transforms.
// Moving its second corner from y 20 to y 25 slants the top edge, and the frame rectangle
// conversion drops out, leaving "10001".
TEST_F(ObjectMenuRulesTest, ConversionsAndTransformsByCurrentKind) {
    struct Case {
        const char* name;
        TVectorType kind;
        CPointList vertices;
        // polygon frame frameRect image, then the six transforms
        const char* expect;
    } const cases[] = {
        {"polygon", kVectorPolygon, {{0, 0}, {5, 0}, {2, 5}}, "01001"},
        {"frame rectangle", kVectorFrameRect, {}, "01001"},
        {"rectangular frame", kVectorFrame, {{10, 20}, {210, 20}, {210, 120}, {10, 120}}, "10101"},
        {"slanted frame", kVectorFrame, {{10, 20}, {210, 25}, {210, 120}, {10, 120}}, "10001"},
        {"image", kVectorImageObject, {}, "00011"},
        {"text", kVectorText, {}, "00011"},
        {"comic template", kVectorComic, {}, "00000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMDIChild& child = VectorDocument(1);
        // Kind and vertices are written straight into the object, past the setters, so that a case
        // differs from the next in just the values the rules are to judge.
        At(child, 0)->prop.type = c.kind;
        At(child, 0)->vertices = c.vertices;
        TObjectMenuState before;
        const TObjectMenuState s = ObjectMenuRules(child.Engine(), before);
        const bool transforms = s.move && s.center && s.mirror && s.upside && s.stretch && s.stretchFixed;
        // The left side needs all six flags, the right side just move or stretchFixed. If either
        // of those is on while another of the six is off, the two sides differ and the check
        // fails.
        EXPECT_EQ(transforms, s.move || s.stretchFixed) << "the six go together";
        const bool got[] = {s.convertPolygon, s.convertFrame, s.convertFrameRect, s.convertImage, transforms};
        std::string flags;
        for (bool b : got) flags += b ? '1' : '0';
        EXPECT_EQ(flags, c.expect);
        delete &child;
    }
    // On a locked layer the conversions that change the object are not offered; the pixel copy is.
    TMDIChild& locked = VectorDocument(1);
    // The same upright corners gave "10101" on an unlocked layer above, so here the lock alone
    // accounts for the two conversions being off.
    At(locked, 0)->SetFrame({{10, 20}, {210, 20}, {210, 120}, {10, 120}}, 3);
    Layer(locked).locked = true;
    TObjectMenuState s = ObjectMenuRules(locked.Engine(), TObjectMenuState{});
    EXPECT_TRUE(s.convert);
    EXPECT_FALSE(s.convertPolygon || s.convertFrameRect);
    At(locked, 0)->prop.type = kVectorText;
    s = ObjectMenuRules(locked.Engine(), TObjectMenuState{});
    EXPECT_TRUE(s.convertImage);
    // A conversion called past the menu refuses too.
    At(locked, 0)->SetFrame({{10, 20}, {210, 20}, {210, 120}, {10, 120}}, 3);
    // The handler is called directly, so the disabled menu item does not stand in the way. The
    // handler has to look at the lock itself, leave the kind alone and record no undo step.
    win->ObjectConvertFrameRectItemClick();
    EXPECT_EQ(At(locked, 0)->prop.type, kVectorFrame);
    EXPECT_EQ(locked.Undo.Count(), 0);
    delete &locked;
    // Without a current object the six keep what they had.
    TMDIChild& empty = VectorDocument(0);
    // The flags switched on here are input to the rules, not results. They come back on because
    // there is no object to judge them by, while transform, off in the input, stays off.
    TObjectMenuState on;
    on.move = on.stretch = true;
    const TObjectMenuState kept = ObjectMenuRules(empty.Engine(), on);
    EXPECT_TRUE(kept.move && kept.stretch);
    EXPECT_FALSE(kept.transform);
}

// Three captions in turn: before the test makes a document, with an 8-bit layer active, and with a
// vector layer active. The window is refreshed by an explicit call before each check, and the
// Object and Select menus are enabled just for the last of the three.
TEST_F(ObjectWindowTest, CaptionAndMenuBarFollowTheActiveLayer) {
    win->FormResize();
    EXPECT_EQ(win->Caption(), ObjectStr(0));
    EXPECT_FALSE(win->ObjectItem->Enabled());
    NewDocument(50, 50, kLayer8);
    win->UpdateView();
    EXPECT_EQ(win->Caption(), ObjectStr(1));
    EXPECT_FALSE(win->SelectItem->Enabled());
    VectorDocument(2);
    win->UpdateView();
    EXPECT_EQ(win->Caption(), ObjectStr(2));
    EXPECT_TRUE(win->ObjectItem->Enabled() && win->SelectItem->Enabled());
}

TEST_F(ObjectWindowTest, ObjectMenuAppliesItsRulesWhenItDropsDown) {
    TMDIChild& child = VectorDocument(2);
    Layer(child).locked = true;
    driver::Session session;
    // The menu is reached and every item shows its rule; a disabled item cannot be chosen.
    EXPECT_FALSE(driver::ChooseMenu(*win->ObjectCopyItem));
    EXPECT_TRUE(win->ObjectExportItem->Enabled());
    EXPECT_TRUE(win->ObjectConvertItem->Enabled()) << "one selected, even locked";
    EXPECT_FALSE(win->ObjectDeleteItem->Enabled());
    EXPECT_FALSE(win->ObjectTransformItem->Enabled());
    EXPECT_FALSE(win->ObjectImportItem->Enabled());
    Layer(child).locked = false;
    // Nothing refreshes the menu between the unlocking and this call, so success shows that the
    // rules are worked out again at each opening.
    EXPECT_TRUE(driver::ChooseMenu(*win->ObjectCopyItem));
    driver::ProcessMessages();
    // Object b was the selected one; its copy keeps the name and lies above it, so "ab" becomes
    // "abb".
    EXPECT_EQ(Names(child), "abb");
}

TEST_F(ObjectWindowTest, SelectAllAndInverse) {
    TMDIChild& child = VectorDocument(3);
    // Select also makes the topmost chosen object current, here index 1. The inverse "101" must
    // therefore move the current index to 2.
    Select(child, "010");
    driver::Session session;
    ASSERT_TRUE(driver::ChooseMenu(*win->SelectInverseItem));
    driver::ProcessMessages();
    EXPECT_EQ(Selected(child), "101");
    EXPECT_EQ(Layer(child).vectors.current, 2) << "the topmost selected object becomes current";
    // Set apart from the topmost object on purpose: had select all moved the current index as the
    // inverse does, it would read 2 below.
    Layer(child).vectors.current = 0;
    ASSERT_TRUE(driver::ChooseMenu(*win->SelectAllItem));
    driver::ProcessMessages();
    EXPECT_EQ(Selected(child), "111");
    EXPECT_EQ(Layer(child).vectors.current, 0) << "select all keeps the current object";
    // Everything selected: neither item is offered.
    EXPECT_FALSE(driver::ChooseMenu(*win->SelectAllItem));
    EXPECT_FALSE(win->SelectInverseItem->Enabled());
}

TEST_F(ObjectWindowTest, PlaceAndSettings) {
    // First start: 212 x 225 beside the layer window's default place, shown.
    EXPECT_TRUE(win->Visible() && win->RememberedVisible());
    EXPECT_EQ(win->Width(), 212);
    EXPECT_EQ(win->Height(), 225);
    const TToolWindowScreen screen = ToolWindowScreen(*form);
    const NRECT layer = ToolWindowDefaultPlace(TToolWindowKind::Layer, 230, 390, screen, nullptr);
    // The object window's own width, 212, is taken from the layer window's left edge, so the two
    // stand side by side without overlapping.
    EXPECT_EQ(win->Left(), layer.x - 212);
    // Moved, closed by the user, written and read back hidden at its place.
    win->SetBounds(321, 234, 250, 300);
    // Closing has to clear the remembered visibility before SaveConfig runs, since the "Visible"
    // entry checked below is expected to be false.
    win->Close();
    EXPECT_FALSE(win->RememberedVisible());
    CConfigFile config;
    win->SaveConfig(config);
    int n = 0;
    // Starts as true, so that a false afterwards can only have been read from the configuration.
    bool visible = true;
    EXPECT_TRUE(ConfigGetNum(config, "ObjectWindow", "Height", n) && n == 300);
    EXPECT_TRUE(ConfigGetBool(config, "ObjectWindow", "Visible", visible) && !visible);
    TFormObject again(Application);
    again.RestoreSettings(config, screen, nullptr);
    EXPECT_EQ(again.Left(), 321);
    EXPECT_EQ(again.Width(), 250);
    EXPECT_FALSE(again.Visible());
    // "Left" without "Visible" shows the window.
    CConfigFile onlyLeft;
    // The window being restored is still hidden from the step before, so its becoming visible is
    // the work of this configuration.
    ConfigSetNum(onlyLeft, "ObjectWindow", "Left", 40);
    again.RestoreSettings(onlyLeft, screen, nullptr);
    EXPECT_TRUE(again.Visible());
    EXPECT_EQ(again.Left(), 40);
}

TEST_F(ObjectWindowTest, WindowMenuShowsAndHidesIt) {
    // Hiding the window and clearing what is remembered are two separate states; both are reset so
    // that the first run of the action starts from a window that is off in either sense.
    win->Hide();
    win->SetRememberedVisible(false);
    ASSERT_TRUE(Run(u"ActionWindowLayerInfo"));
    EXPECT_TRUE(win->Visible());
    ASSERT_TRUE(Run(u"ActionWindowLayerInfo"));
    EXPECT_FALSE(win->Visible());
}

TEST_F(ObjectWindowTest, HalftonePopupOnOneBitLayers) {
    // The screen settings belong to the main form and outlive each document, which is why every
    // pass puts back 60 lines, 600 dpi and the halftone kind at its end.
    CDither& dither = form->system.dither;
    dither.SetHalftoneInfo(60, 600);
    dither.SetType(kDitherHalftone);
    struct Case {
        const char* name;
        int32_t layerType;
        TDither kind;
        TMouseButton button;
        bool ctrl;
        bool pops;
    } const cases[] = {
        {"right click on a 1-bit layer", kLayer1, kDitherHalftone, mbRight, false, true},
        {"left click", kLayer1, kDitherHalftone, mbLeft, false, false},
        {"left click with Ctrl", kLayer1, kDitherHalftone, mbLeft, true, true},
        {"another dither kind", kLayer1, static_cast<TDither>(1), mbRight, false, false},
        {"an 8-bit layer", kLayer8, kDitherHalftone, mbRight, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMDIChild& child = NewDocument(60, 60, c.layerType);
        win->FormResize();
        dither.SetType(c.kind);
        driver::Session session;
        // Queued before the click, because the pop-up opens and is answered while the mouse events
        // are handled.
        if (c.pops) driver::ExpectPopup(u"PopupMenu", u"L80Item");
        // Ctrl is reported through the faked key state; the shift state handed to the mouse calls
        // stays empty. The key is let go after the release so that it does not leak into the next
        // case.
        dialogs.SetKeyDown(17, c.ctrl);
        driver::MouseDown(*win, c.button, TShiftState(), 50, 50);
        driver::MouseUp(*win, c.button, TShiftState(), 50, 50);
        dialogs.SetKeyDown(17, false);
        driver::ProcessMessages();
        if (c.pops) {
            EXPECT_EQ(dither.Lines(), 80);
            EXPECT_EQ(dither.Dpi(), 300) << "the document's resolution";
            EXPECT_TRUE(win->HalftoneItems[2]->Checked()) << "60 lines was marked when it opened";
        }
        dither.SetHalftoneInfo(60, 600);
        dither.SetType(kDitherHalftone);
        delete &child;
    }
    // Without a document the resolution is 600.
    win->SetHalftoneLine(40);
    EXPECT_EQ(dither.Lines(), 40);
    EXPECT_EQ(dither.Dpi(), 600);
}

// Two ways of scrolling are driven here, a direct AutoScroll call and the timer's tick. AutoScroll
// takes no point and goes by the mouse pointer, so the pointer is scripted in screen coordinates,
// ten pixels above the list.
TEST_F(ObjectWindowTest, DraggingPastTheListScrollsTwentyPixelsATick) {
    TMDIChild& child = VectorDocument(30);
    win->SetClientHeight(200);
    win->FormResize();
    ASSERT_TRUE(win->ScrollBarY->Enabled());
    ForceSetScrollBar(win->ScrollBarY, 50);
    const int x = 100;
    driver::MouseMove(*win, TShiftState(), x, 20);
    driver::MouseDown(*win, mbLeft, TShiftState(), x, 20);
    // The press must have picked up a row; without a drag source the steps below would have
    // nothing to scroll for.
    ASSERT_NE(win->ListView.dragSource, -1);
    driver::ScriptedPointer pointer(win->ClientToScreen(TPoint{x, -10}));
    win->AutoScroll();
    EXPECT_EQ(win->ScrollBarY->Position(), 30);
    EXPECT_EQ(Layer(child).objectScroll, 30) << "kept per layer";
    // From 30 the tick goes to 10, and the call after it would reach -10 but stops at 0. Had the
    // tick not scrolled, 10 would be left.
    driver::FireTimer(*win->TimerScroll);
    win->AutoScroll();
    EXPECT_EQ(win->ScrollBarY->Position(), 0) << "never below 0";
    driver::SetCursorPos(win->ClientToScreen(TPoint{x, 100}));
    win->AutoScroll();
    EXPECT_EQ(win->ScrollBarY->Position(), 0) << "inside the list nothing scrolls";
    driver::MouseUp(*win, mbLeft, TShiftState(), x, 100);
    driver::SetCursorPos(win->ClientToScreen(TPoint{x, -10}));
    win->AutoScroll();
    EXPECT_EQ(win->ScrollBarY->Position(), 0);
}

TEST_F(ObjectWindowTest, LeavingTheListClearsItsHoverRow) {
    VectorDocument(3);
    driver::MouseMove(*win, TShiftState(), 100, 10);
    EXPECT_NE(win->ListView.hoverIndex, -1);
    win->TrackCursor(TPoint{100, 10});
    // Five pixels below the list's view. The call before it puts the tracked pointer inside, so
    // this one is a real step from inside to outside.
    win->TrackCursor(TPoint{100, win->ListView.view.height + 5});
    EXPECT_EQ(win->ListView.hoverIndex, -1);
}

}  // namespace
}  // namespace vuvo::main_test
