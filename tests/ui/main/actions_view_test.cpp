// The View and Snap commands on real documents: the display switches from a key before the menu ever
// opened, the fixed zooms, view mirror and turns, the paper commands and the onion skin; the snap kinds of
// the shared rulers, stroking the curve snap, and the document's snap presets.
#include <cmath>
#include <numbers>

#include "engine/composite/animation.h"
#include "engine/undo/undo.h"
#include "tests/ui/main/actions_fixture.h"
#include "ui/languages/message_tables.h"
#include "ui/main/commands/snap_presets.h"
#include "engine/text/engine_strings.h"

namespace vuvo::main_test {
namespace {

class ViewActions : public ActionsTest {
protected:
    // Opens no document, so a test can also run a command without one, as some rows of
    // BrushSnapKinds do.
    void SetUp() override {
        ActionsTest::SetUp();
        AddAllWindows();
        OpenFrame();
    }
};

// Each switch inverts its setting itself, so a key works before the View menu was ever opened; the menu
// then shows the setting.
TEST_F(ViewActions, SwitchesInvertTheSettingNotTheMark) {
    struct Case {
        const char16_t* action;
        const char16_t* item;
        // Points into form->system, so the test reads the value the command wrote and not the
        // menu's mark.
        bool* setting;
    };
    CDidudSystem& s = form->system;
    const Case cases[] = {
        {u"ActionViewGrid", u"ViewGridItem", &s.grid.shown},
        {u"ActionViewPixelGrid", u"ViewPixelGridItem", &s.gridZoomEnabled},
        {u"ActionViewOpenFit", u"ViewOpenFitItem", &s.fitZoom},
        {u"ActionViewLayerPreview", u"ViewLayerPreviewItem", &s.layerPreview},
        {u"ActionViewMT", u"ViewMultiThreadItem", &s.multiThread},
        {u"ActionViewRuler", u"ViewRulerItem", &s.rulerShow},
        {u"ActionViewBrushSize", u"ViewBrushSizeItem", &s.brushSizeShow},
    };
    for (const Case& c : cases) {
        // Both starting values are needed: a command that just switched its setting on would pass
        // from false and fail from true. With start true and an item still unticked, inverting the
        // mark would give true where false is expected.
        for (const bool start : {true, false}) {
            *c.setting = start;
            ASSERT_TRUE(Run(c.action)) << Utf8Of(c.action);
            EXPECT_EQ(*c.setting, !start) << Utf8Of(c.action);
            // Marks are brought up to date when the menu opens, so this has to come before Checked
            // is read. It also comes after the setting was checked, so opening the menu cannot
            // help the command pass.
            form->ViewItemClick();
            EXPECT_EQ(form->MenuItem(c.item)->Checked(), !start) << Utf8Of(c.item);
        }
    }
}

TEST_F(ViewActions, FixedZoomsMirrorAndTurns) {
    TMDIChild& child = NewDocument(200, 100);
    Run(u"ActionViewConst33");
    // An exact comparison is meant: the command must store the same double that 1.0 / 3 gives, and
    // a rounded zoom such as 0.33 would fail.
    EXPECT_EQ(child.View.info->zoom, 1.0 / 3) << "one third exactly, not a step of the table";
    Run(u"ActionViewConst100");
    Run(u"ActionViewFlip");
    EXPECT_TRUE(child.View.info->UseMirror());
    Run(u"ActionViewFlipInit");
    EXPECT_FALSE(child.View.info->UseRM());
    // The step of one turn, in degrees, while the view keeps radians: 30 degrees is pi / 6, about
    // 0.5236.
    form->system.viewRotDeg = 30;
    log.clear();
    Run(u"ActionViewRight");
    EXPECT_NEAR(child.View.info->rot, std::numbers::pi / 6, 1e-9);
    EXPECT_TRUE(Logged("FormNavi.UpdateView"));
    // From +30 degrees the first turn comes back to 0 and the second goes below it. The angle
    // wraps instead of turning negative: -30 degrees is stored as 330, about 5.7596 radians.
    Run(u"ActionViewLeft");
    Run(u"ActionViewLeft");
    EXPECT_NEAR(child.View.info->rot, 2 * std::numbers::pi - std::numbers::pi / 6, 1e-9);
}

// The transparent background and the paper colour are one undo step each; a cancelled paper dialog puts
// back the colour it showed live.
TEST_F(ViewActions, PaperCommands) {
    TMDIChild& child = NewDocument(20, 20);
    CDidudEngine& doc = *child.Engine();
    // The starting state is read rather than assumed, so the test holds for either default.
    const bool checker = doc.checkerBG;
    Run(u"ActionViewTransBG");
    EXPECT_EQ(doc.checkerBG, !checker);
    ASSERT_EQ(child.Undo.Count(), 1);
    EXPECT_EQ(child.Undo.NextUndo()->label, "BG Color");
    Run(u"ActionEditUndo");
    EXPECT_EQ(doc.checkerBG, checker);

    // Written straight into the document, which pushes no step. The undo above has emptied the
    // history, so a step found later can come only from the dialog command.
    doc.bgColor = TBpp32{0xFFFFFFFFu};
    bgColor->ok = false;
    Run(u"ActionViewBGColor");
    EXPECT_EQ(doc.bgColor.c, 0xFFFFFFFFu) << "cancelled";
    bgColor->ok = true;
    // Checks the cancelled run before the next one starts: it must have left no undo step.
    EXPECT_FALSE(child.CanUndo());
    Run(u"ActionViewBGColor");
    EXPECT_EQ(doc.bgColor.c, 0xFF102030u);
    ASSERT_TRUE(child.CanUndo());
    EXPECT_EQ(child.Undo.NextUndo()->label, "BG Color");
    // The dialog has already changed the document when it closes, so the step has to hold the
    // colour from before it opened. A step taken too late would bring back 0xFF102030 instead of
    // white.
    Run(u"ActionEditUndo");
    EXPECT_EQ(doc.bgColor.c, 0xFFFFFFFFu) << "one step back to the colour before the dialog";
}

TEST_F(ViewActions, OnionSkinToggles) {
    TMDIChild& child = NewDocument(20, 20);
    CDidudEngineAnimation& animation = *child.Engine()->Animation();
    const bool before = animation.enabled;
    Run(u"ActionViewOnion");
    EXPECT_EQ(animation.enabled, !before);
    Run(u"ActionViewOnion");
    EXPECT_EQ(animation.enabled, before);
}

// The brush snap kinds: ending the parallel direction setting needs a document; the curve keeps it.
TEST_F(ViewActions, BrushSnapKinds) {
    struct Case {
        const char16_t* action;
        bool document;
        // Loaded into align.editing before the command; pendingAfter is what must be left there.
        bool pendingBefore;
        TDidudAlignBrush kind;
        bool pendingAfter;
    };
    const Case cases[] = {
        {u"ActionSnapBrushXY", false, true, kAlignBrushCrisscross, true},
        {u"ActionSnapBrushXY", true, true, kAlignBrushCrisscross, false},
        {u"ActionSnapBrushVanish", true, true, kAlignBrushVanish, false},
        {u"ActionSnapBrushRadial", true, true, kAlignBrushRadial, false},
        {u"ActionSnapBrushCircle", true, true, kAlignBrushCircle, false},
        {u"ActionSnapBrush3D", true, true, kAlignBrush3D, false},
        {u"ActionSnapBrushCurve", true, true, kAlignBrushCurve, true},
        {u"ActionSnapBrushPara", false, false, kAlignBrushParallel, false},
        {u"ActionSnapBrushPara", true, false, kAlignBrushParallel, true},  // the direction setting starts
        {u"ActionSnapBrushPara", true, true, kAlignBrushCurve, false},     // a second press ends it, nothing else
        {u"ActionSnapOff", true, true, kAlignBrushOff, false},
        {u"ActionSnapOff", false, true, kAlignBrushOff, true},
    };
    for (const Case& c : cases) {
        // Rows without a document leave this null, and the delete at the end of the loop is then a
        // no-op. That delete also matters for the next row, which may rely on no document being
        // open.
        TMDIChild* child = c.document ? &NewDocument(20, 20) : nullptr;
        CDidudAlign& align = SharedAlign();
        // Every row starts from the curve and the grid. In the row for the second press of the
        // parallel command, the expected curve therefore means that the kind was left alone.
        align.SetBrush(kAlignBrushCurve);
        align.SetShape(kAlignShapeGrid);
        // Set after the kind and the shape, so the pending state is the row's own whatever those
        // two calls do to it.
        align.editing = c.pendingBefore;
        log.clear();
        Run(c.action);
        EXPECT_EQ(align.Brush(), c.kind) << Utf8Of(c.action) << " document " << c.document;
        EXPECT_EQ(align.editing, c.pendingAfter) << Utf8Of(c.action) << " document " << c.document;
        // The snap window is refreshed in every row, with or without a document.
        EXPECT_TRUE(Logged("FormAlign.UpdateControl"));
        if (std::u16string_view(c.action) == u"ActionSnapOff") {
            EXPECT_EQ(align.Shape(), kAlignShapeOff);
        }
        delete child;
    }
    // The loop above has closed its documents, so this also shows that the shape kinds need none.
    for (auto [action, shape] : {std::pair{u"ActionSnapShapeGrid", kAlignShapeGrid},
                                 std::pair{u"ActionSnapShapeCm", kAlignShapeCm},
                                 std::pair{u"ActionSnapShapeMm", kAlignShapeMm}}) {
        Run(action);
        EXPECT_EQ(SharedAlign().Shape(), shape);
    }
}

TEST_F(ViewActions, CurveSnapIsDrawnWithTheBrush) {
    TMDIChild& child = NewDocument(100, 100);
    CDidudAlign& align = SharedAlign();
    align.SetBrush(kAlignBrushCurve);
    // The first point, 10, 50, is the pixel read at the end; alpha above zero there shows that the
    // stroke reached the layer.
    align.curve = {{10, 50}, {50, 20}, {90, 50}};
    log.clear();
    Run(u"ActionSnapDraw");
    // Drawing resizes the layer and navigator windows but must leave the object window alone,
    // hence the negative check below.
    EXPECT_TRUE(Logged("FormLayer.FormResize"));
    EXPECT_TRUE(Logged("FormNavi.FormResize"));
    EXPECT_FALSE(Logged("FormObject.FormResize"));
    ASSERT_EQ(child.Undo.Count(), 1);
    EXPECT_EQ(child.Undo.NextUndo()->label, "Brush (Shape)");
    EXPECT_GT(child.Engine()->ActiveLayer()->image32.PixelGet(10, 50).A(), 0);
}

// The Snap menu offers saving and drawing as the curve snap allows.
TEST_F(ViewActions, SnapMenuFollowsTheCurve) {
    NewDocument(50, 50);
    CDidudAlign& align = SharedAlign();
    struct Case {
        const char* name;
        TDidudAlignBrush kind;
        size_t points;
        bool ellipse, pending;
        bool add, draw, drawTaper;
    };
    // The rows mark the limits. Two points can be saved but not drawn; an ellipse can be drawn but
    // not with a taper; a pending direction blocks all three commands even with a usable curve; a
    // radial snap can be saved but not drawn; crisscross offers nothing.
    const Case cases[] = {
        {"open curve", kAlignBrushCurve, 3, false, false, true, true, true},
        {"ellipse", kAlignBrushCurve, 33, true, false, true, true, false},
        {"two points", kAlignBrushCurve, 2, false, false, true, false, false},
        {"pending direction", kAlignBrushCurve, 3, false, true, false, false, false},
        {"radial", kAlignBrushRadial, 0, false, false, true, false, false},
        {"crisscross", kAlignBrushCrisscross, 0, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        align.SetBrush(c.kind);
        // The points are identical because the menu is checked here for how many there are, not
        // where they lie.
        align.curve.assign(c.points, TAlignPoint{1, 1});
        align.ellipse = c.ellipse;
        align.editing = c.pending;
        // Opening the menu works out the enabled states, so it must follow the changes to the
        // rulers in each row.
        form->SnapItemClick();
        EXPECT_EQ(form->MenuItem(u"SnapAddItem")->Enabled(), c.add) << c.name;
        EXPECT_EQ(form->MenuItem(u"SnapDrawItem")->Enabled(), c.draw) << c.name;
        EXPECT_EQ(form->MenuItem(u"SnapDrawIriItem")->Enabled(), c.drawTaper) << c.name;
    }
    // Crisscross was the last row, so its item has to carry the mark now.
    EXPECT_TRUE(form->MenuItem(u"SnapBrushXyItem")->Checked());
}

TEST(SnapPresetList, InsertUseAndCaption) {
    std::vector<CSnapData> list;
    // Eleven presets named 0 to 10 go in at the front of a list that keeps ten. The last one, 10,
    // leads, 0 falls off the end and 1 becomes the last.
    for (int i = 0; i < 11; ++i) {
        CSnapData p;
        p.name = utf8_to_unicode(std::to_string(i));
        SnapPresetInsert(list, p);
    }
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list.front().name, u"10");
    EXPECT_EQ(list.back().name, u"1") << "the oldest went";
    list.resize(5);  // 10 9 8 7 6
    CSnapData used;
    // Index 3 of 10 9 8 7 6 is 7. It is copied out and moved to the front, and the others keep
    // their order behind it.
    ASSERT_TRUE(SnapPresetUse(list, 3, &used));
    EXPECT_EQ(used.name, u"7");
    std::u16string order;
    for (const CSnapData& p : list) order += p.name + u" ";
    EXPECT_EQ(order, u"7 10 9 8 6 ");
    // The list has five entries, so 5 is the first index past the end; it and a negative index are
    // refused.
    EXPECT_FALSE(SnapPresetUse(list, 5, &used));
    EXPECT_FALSE(SnapPresetUse(list, -1, &used));
    struct Case {
        int index;
        int32_t kind;
        std::u16string caption;
    };
    // The key digit is the index plus one, except that index 9 gets 0. The last row uses a kind
    // without a name: its text is empty, which leaves two spaces in "&2  : n".
    const Case cases[] = {{0, kSnapParallel, u"&1 " + S(83) + u" : n"}, {4, kSnapRadial, u"&5 " + S(86) + u" : n"},
                          {8, kSnapCircle, u"&9 " + S(87) + u" : n"},   {9, kSnapCurve, u"&0 " + S(88) + u" : n"},
                          {2, kSnapVanish, u"&3 " + S(89) + u" : n"},   {1, 9, u"&2  : n"}};
    for (const Case& c : cases) {
        CSnapData p;
        p.kind = c.kind;
        p.name = u"n";
        EXPECT_EQ(SnapPresetCaption(c.index, p), c.caption);
    }
}

// A preset saved from the curve snap keeps its points; choosing it from the Snap menu brings them back
// and moves it to the front.
TEST_F(ViewActions, SnapPresetsThroughTheMenu) {
    TMDIChild& child = NewDocument(50, 50);
    CDidudAlign& align = SharedAlign();
    align.SetBrush(kAlignBrushCurve);
    align.curve = {{1, 2}, {3, 4}, {5, 6}};
    nameDialog->answer = u"arc";
    Run(u"ActionSnapSave");
    // The name dialog was offered a default text, which the scripted answer then replaced.
    EXPECT_EQ(nameDialog->shown, MainStr(39));
    // Saved second, so it goes in front of the arc. That puts the arc at index 1, which is
    // Snap1Item with the key digit 2.
    align.SetBrush(kAlignBrushRadial);
    align.centerX = 7;
    nameDialog->answer = u"rays";
    Run(u"ActionSnapSave");
    nameDialog->ok = false;
    Run(u"ActionSnapSave");
    ASSERT_EQ(child.Engine()->snaps.size(), 2u) << "cancel saves nothing";
    form->SnapItemClick();
    EXPECT_TRUE(form->MenuItem(u"Snap1Item")->Visible());
    // Two presets fill the items 0 and 1, so item 2 must stay hidden.
    EXPECT_FALSE(form->MenuItem(u"Snap2Item")->Visible());
    EXPECT_EQ(form->MenuItem(u"Snap1Item")->Caption(), u"&2 " + S(88) + u" : arc");
    // With the curve emptied and the kind still radial, the three points checked below can come
    // only from the stored preset.
    align.curve.clear();
    log.clear();
    form->MenuItem(u"Snap1Item")->Click();
    EXPECT_EQ(align.Brush(), kAlignBrushCurve);
    ASSERT_EQ(align.curve.size(), 3u);
    EXPECT_EQ(align.curve[2].x, 5);
    // Using the arc moved it ahead of the rays, which had been in front as the later one saved.
    EXPECT_EQ(child.Engine()->snaps.front().name, u"arc");
    EXPECT_TRUE(Logged("FormAlign.UpdateControl"));
}

}  // namespace
}  // namespace vuvo::main_test
