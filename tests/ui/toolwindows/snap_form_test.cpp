// The snap window inside the real main window: its mode cells on both pages, the page following the tool,
// the caption, the set-up flag and button across modes and placed points, the set-up itself, and the Snap
// menu and keys reaching the window's own rulers, which every new document is built with.
#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/text/engine_strings.h"
#include "engine/tool/didud_tool.h"
#include "input/event.h"
#include "tests/ui/main/actions_fixture.h"
#include "toolkit/action.h"
#include "toolkit/paintbox.h"
#include "toolkit/speedbutton.h"
#include "toolkit/testing/driver.h"
#include "ui/languages/translator_rows.h"
#include "ui/main/child_form.h"
#include "ui/toolwindows/snap_form.h"
#include "ui/toolwindows/tool_form.h"
#include "view/overlay/view_aux.h"
#include "view/view.h"

namespace vuvo::main_test {
namespace {

// Cells are 18 pixels wide, so the mode is x / 18 + 1: 53 gives 3 and 54 gives 4. Page 0 has seven
// cells and ends at 125, page 1 has three and ends at 53, and anything beyond gives -1. Negative x
// needs its own check, since -1 / 18 is cut to 0 and would look like the first cell.
TEST(SnapWindowRules, StripCellsAndSetupState) {
    struct Cell {
        int page, x, mode;
    };
    for (const Cell& c : {Cell{0, 0, 1}, Cell{0, 17, 1}, Cell{0, 18, 2}, Cell{0, 53, 3}, Cell{0, 54, 4}, Cell{0, 89, 5},
                          Cell{0, 90, 6}, Cell{0, 107, 6}, Cell{0, 108, 7}, Cell{0, 125, 7}, Cell{0, 126, -1},
                          Cell{1, 17, 1}, Cell{1, 35, 2}, Cell{1, 53, 3}, Cell{1, 54, -1}, Cell{1, 125, -1},
                          Cell{0, -1, -1}}) {
        EXPECT_EQ(SnapStripMode(c.page, c.x), c.mode) << c.page << " " << c.x;
    }
    // A ruler's state and what the window should make of it. An incomplete curve or perspective
    // counts as being set up even when the flag is off.
    struct Setup {
        int mode;
        bool flag;
        int curvePoints;
        int vanishPoints;
        bool document;
        // The two are never true together: the button starts a set-up, so it is disabled while one
        // runs.
        bool setup, button;
    };
    for (const Setup& s : {
             Setup{0, true, 0, 0, true, false, false},    // off: no set-up, flag cleared
             Setup{2, true, 0, 0, true, false, false},    // crisscross likewise
             Setup{1, false, 0, 0, true, false, true},    // parallel, complete: the button starts it again
             Setup{1, true, 0, 0, true, true, false},     // being set up: disabled
             Setup{4, false, 0, 0, false, false, false},  // no document: disabled whatever the mode
             Setup{6, false, 1, 0, true, true, false},    // a curve of one point is incomplete
             Setup{6, false, 2, 0, true, false, true},
             Setup{3, false, 0, 3, true, true, false},    // three vanishing points are not enough
             Setup{3, false, 0, 4, true, false, true},
             Setup{7, false, 0, 0, true, false, true},
         }) {
        CDidudAlign align;
        align.SetBrush(static_cast<TDidudAlignBrush>(s.mode));
        align.editing = s.flag;
        // All the points are the same, because only their number decides whether the curve is
        // complete.
        align.curve.assign(static_cast<size_t>(s.curvePoints), TAlignPoint{5.0, 5.0});
        // The first entry of vanishState counts the points placed so far; 4 complete mode 3.
        align.vanishState[0] = s.vanishPoints;
        const TSnapControlState state = SnapControlState(align, s.document);
        EXPECT_EQ(state.setup, s.setup) << s.mode << " " << s.curvePoints << " " << s.vanishPoints;
        EXPECT_EQ(state.buttonEnabled, s.button) << s.mode << " " << s.curvePoints << " " << s.vanishPoints;
    }
}

// Fixture with the snap window beside the main window. Its SnapRulers are the very object that
// documents work with, which is why the order of deletion in TearDown matters.
class SnapWindow : public ActionsTest {
protected:
    void SetUp() override {
        ActionsTest::SetUp();
        // The tool is shared by the whole program and several tests change it, so a copy is kept
        // and put back in TearDown.
        keptTool = DidudTool();
        // The tests compare English captions, so the language is set before the snap window is
        // built.
        SetSLocale(kLanguageEnglish);
        OpenFrame().Show();
        snap = BindWindow(new TFormAlign(Application));
    }
    void TearDown() override {
        DidudTool() = keptTool;
        SetSLocale(kLanguageJapanese);
        // The documents go before the rulers they were built with.
        CloseDocumentWindows(form.get());
        delete snap;
        ActionsTest::TearDown();
    }
    // Whether the cell at x of the paint box shows its icon undimmed.
    static bool Bright(TPaintBox* box, const CImageViewWin32& icon, int x) {
        // Compares one pixel, the middle of the 18-pixel cell, with the same pixel of the icon. A
        // dimmed icon differs from its source there.
        return box->Surface().PixelGet(x + 9, 9).c == icon.PixelGet(9, 9).c;
    }
    // The cells act on the press, so no release is sent.
    void Click(TPaintBox* box, int x) { driver::MouseDown(*box, mbLeft, TShiftState() << ssLeft, x, 5); }
    std::string Caption() const { return unicode_to_utf8(snap->Caption()); }
    TFormAlign* snap = nullptr;
    CDidudTool keptTool;
};

TEST_F(SnapWindow, FirstStartAndTheModeCells) {
    EXPECT_EQ(Caption(), "Snap: off");
    EXPECT_TRUE(Bright(snap->PaintBoxBrushOff, snap->SnapIcons[0], 0));
    // Icon 0 belongs to the separate "off" cell, which is why cell i of the strip uses icon i + 1.
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(Bright(snap->PaintBoxBrush, snap->SnapIcons[size_t(i + 1)], i * 18)) << i;
    EXPECT_FALSE(snap->SpeedButtonBrush->Enabled());
    struct Case {
        int x;
        int brush;
        const char* caption;
    };
    for (const Case& c : {Case{100, 6, "Snap: Curve"}, Case{20, 2, "Snap: Crisscross"}, Case{60, 4, "Snap: Radial"},
                          Case{115, 7, "Snap: 3D Perspective"}, Case{5, 1, "Snap: Parallel"}}) {
        // Turned on before every click to show that choosing a mode works the flag out anew. It
        // stays on only for the curve, which has no points yet.
        snap->SnapRulers.editing = true;
        // The x values fall inside cells, not on their edges: 100 / 18 is 5, so mode 6, and 115 /
        // 18 is 6, so mode 7.
        Click(snap->PaintBoxBrush, c.x);
        EXPECT_EQ(snap->SnapRulers.Brush(), c.brush) << c.x;
        EXPECT_EQ(Caption(), c.caption);
        EXPECT_EQ(snap->SnapRulers.editing, c.brush == 6) << c.caption << ": only the incomplete curve sets up";
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(Bright(snap->PaintBoxBrush, snap->SnapIcons[size_t(i + 1)], i * 18), i + 1 == c.brush) << c.caption << " " << i;
        }
        EXPECT_FALSE(Bright(snap->PaintBoxBrushOff, snap->SnapIcons[0], 0));
    }
    Click(snap->PaintBoxBrushOff, 3);
    EXPECT_EQ(snap->SnapRulers.Brush(), 0);
    EXPECT_EQ(Caption(), "Snap: off");
}

TEST_F(SnapWindow, PageFollowsTheToolAndChoosesShapeModes) {
    DidudTool().SetBrushNormal();
    snap->UpdateSnapView();
    EXPECT_EQ(snap->SnapPage, 0);
    DidudTool().SetFillRect();
    snap->UpdateSnapView();
    EXPECT_EQ(snap->SnapPage, 1);
    EXPECT_FALSE(snap->SpeedButtonBrush->Visible()) << "no set-up on the shape page";
    // The hand belongs to neither page, so the one chosen by the last drawing tool stays.
    DidudTool().SetViewMove();
    snap->UpdateSnapView();
    EXPECT_EQ(snap->SnapPage, 1) << "the hand keeps the page";
    struct Case {
        int x;
        int shape;
        const char* caption;
    };
    // The order matters for x = 80: it lies to the right of the three shape cells, so the shape
    // remains the 3 chosen by the case before it.
    for (const Case& c : {Case{30, 2, "Snap: Ruler (cm)"}, Case{40, 3, "Snap: Ruler (mm)"}, Case{80, 3, "Snap: Ruler (mm)"},
                          Case{2, 1, "Snap: Grid"}}) {
        snap->SnapRulers.editing = true;
        Click(snap->PaintBoxBrush, c.x);
        EXPECT_EQ(snap->SnapRulers.Shape(), c.shape) << c.x;
        EXPECT_EQ(Caption(), c.caption) << c.x;
        EXPECT_FALSE(snap->SnapRulers.editing) << "a click clears the set-up, even beside the icons";
        for (int i = 0; i < 3; ++i) {
            // The shape icons start at index 9, after those of the brush modes.
            EXPECT_EQ(Bright(snap->PaintBoxBrush, snap->SnapIcons[size_t(9 + i)], i * 18), i + 1 == c.shape) << c.x << " " << i;
        }
    }
    EXPECT_EQ(snap->SnapRulers.Brush(), 0) << "the brush snap is left alone";
    DidudTool().SetSelectPen();
    snap->UpdateSnapView();
    EXPECT_EQ(snap->SnapPage, 0) << "the selection pen follows the brush rulers";
    EXPECT_TRUE(snap->SpeedButtonBrush->Visible());
}

// The tool window's tool change turns the page, as the mode cells of the new tool need.
TEST_F(SnapWindow, AToolChangeInTheToolWindowTurnsThePage) {
    // The test never calls UpdateSnapView itself; the page has to turn as part of SetActiveTool.
    TFormToolbar* tools = BindWindow(new TFormToolbar(Application));
    tools->SetActiveTool(0, false);
    EXPECT_EQ(snap->SnapPage, 0);
    tools->SetActiveTool(4, false);
    EXPECT_TRUE(DidudTool().IsFillRect());
    EXPECT_EQ(snap->SnapPage, 1) << "the filled rectangle snaps as a shape";
    tools->SetActiveTool(0, false);
    EXPECT_EQ(snap->SnapPage, 0);
    delete tools;
}

TEST_F(SnapWindow, SetupButtonStartsPlacingTheRuler) {
    snap->SnapRulers.SetBrush(kAlignBrushRadial);
    snap->UpdateControl();
    EXPECT_FALSE(snap->SpeedButtonBrush->Enabled()) << "no document";
    // Called directly, because the disabled button would not let a click through. The method must
    // refuse on its own account when no document is open.
    snap->BeginSetting();
    EXPECT_FALSE(snap->SnapRulers.editing) << "nothing without a document";
    TMDIChild& child = NewDocument(200, 100);
    snap->UpdateControl();
    ASSERT_TRUE(snap->SpeedButtonBrush->Enabled());
    // Leftover points from an earlier ruler, there to show that starting a set-up throws them
    // away.
    snap->SnapRulers.curve = {{1, 1}, {5, 5}, {9, 1}};
    snap->SnapRulers.vanishState = {3, 1, 1};
    driver::Click(*snap->SpeedButtonBrush);
    EXPECT_TRUE(snap->SnapRulers.editing);
    EXPECT_TRUE(snap->SnapRulers.curve.empty());
    EXPECT_EQ(snap->SnapRulers.vanishState[0], 0);
    EXPECT_FALSE(snap->SpeedButtonBrush->Enabled()) << "set-up runs";
    // The parallel ruler starts its direction at the view's centre.
    snap->SnapRulers.SetBrush(kAlignBrushParallel);
    // The radial set-up is still running and would keep the button disabled, so it is ended by
    // hand.
    snap->SnapRulers.editing = false;
    snap->UpdateControl();
    ASSERT_TRUE(snap->SpeedButtonBrush->Enabled());
    driver::Click(*snap->SpeedButtonBrush);
    double cx = 0, cy = 0;
    child.View.GetViewCenter(&cx, &cy);
    EXPECT_TRUE(snap->SnapRulers.editing);
    // The centre is cut to whole pixels before it becomes the start of the direction, so the
    // expected values are cut the same way.
    EXPECT_EQ(child.Event.rulerSetup.DirectionStart().x, double(int(cx)));
    EXPECT_EQ(child.Event.rulerSetup.DirectionStart().y, double(int(cy)));
    // Closed, with no document left, the button is disabled for every mode.
    delete &child;
    // The curve and the vanishing points are filled in as complete for every mode, so the missing
    // document is what keeps the button disabled.
    for (int mode = 0; mode < 8; ++mode) {
        snap->SnapRulers.SetBrush(static_cast<TDidudAlignBrush>(mode));
        snap->SnapRulers.curve = {{1, 1}, {5, 5}};
        snap->SnapRulers.vanishState[0] = 4;
        snap->UpdateControl();
        EXPECT_FALSE(snap->SpeedButtonBrush->Enabled()) << mode;
    }
}

TEST_F(SnapWindow, MenuAndKeysReachTheWindowsRulers) {
    TMDIChild& child = NewDocument(80, 60);
    // Compares addresses, not values: a mode chosen in the window reaches open documents at once
    // because both use one object.
    EXPECT_EQ(child.Engine()->align, &snap->SnapRulers) << "documents are built with the window's rulers";
    EXPECT_EQ(&SharedAlign(), &snap->SnapRulers);
    Run(u"ActionSnapBrushCircle");
    EXPECT_EQ(snap->SnapRulers.Brush(), kAlignBrushCircle);
    EXPECT_EQ(Caption(), "Snap: Circle");
    // Circle is mode 5, so its icon is number 5 and its cell the fifth, starting at x = 72.
    EXPECT_TRUE(Bright(snap->PaintBoxBrush, snap->SnapIcons[5], 4 * 18));
    TAction* curve = form->Action(u"ActionSnapBrushCurve");
    // The key is assigned here, so the test does not depend on a default shortcut. It is then
    // pressed in the document window, not in the snap window.
    curve->SetShortCut(TShortCut('7'));
    driver::PressKey(child, '7');
    EXPECT_EQ(snap->SnapRulers.Brush(), kAlignBrushCurve);
    EXPECT_EQ(Caption(), "Snap: Curve");
    EXPECT_TRUE(snap->SnapRulers.editing) << "the curve without points is being set up";
    Run(u"ActionSnapShapeGrid");
    EXPECT_EQ(snap->SnapRulers.Shape(), kAlignShapeGrid);
    // Switches off the brush and shape snaps together, whichever page is showing.
    Run(u"ActionSnapOff");
    EXPECT_EQ(snap->SnapRulers.Brush(), kAlignBrushOff);
    EXPECT_EQ(snap->SnapRulers.Shape(), kAlignShapeOff);
    EXPECT_EQ(Caption(), "Snap: off");
    // The curve ruler's control icons reach every new document's view.
    TMDIChild& second = NewDocument(50, 50);
    // The icons are read through aux below, so the test must stop here if the view has none.
    ASSERT_NE(second.View.aux, nullptr);
    EXPECT_EQ(second.View.aux->snapEdit.curveIcons[1].width, snap->CurveIcons[1].width);
    // Two icons that both failed to load would have equal widths of 0 and pass the comparison
    // above.
    EXPECT_GT(snap->CurveIcons[1].width, 0);
}

// Looks at the form name of each table and at the component of each row, so a row for the button
// would be found even in another form's table.
TEST(SnapWindowTexts, NoTranslatorNamesTheWindow) {
    for (const TranslatorTable& table : kTranslatorTables) {
        EXPECT_NE(table.form, u"FormAlign") << table.name;
        for (const TranslationRow& row : table.rows) EXPECT_NE(row.component, u"SpeedButtonBrush") << table.name;
    }
}

}  // namespace
}  // namespace vuvo::main_test
