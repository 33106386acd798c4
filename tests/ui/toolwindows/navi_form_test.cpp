// The navigator inside the real main window: drags on the thumbnail pan or zoom by button and keys, the tool
// buttons act on the view, the status bar names the next undo and redo steps and averages the drawing time,
// the developer log gets its timing lines, and the thumbnail is redrawn only when the document changed.
#include "core/text/text_encoding.h"
#pragma push_macro("slots")
#undef slots
#include "engine/composite/merged.h"
#pragma pop_macro("slots")
#include "engine/document/engine.h"
#include "engine/settings/bench.h"
#include "engine/tool/didud_tool.h"
#include "input/event.h"
#include "platform/clock.h"
#include "tests/ui/main/actions_fixture.h"
#include "toolkit/memo.h"
#include "toolkit/statusbar.h"
#include "toolkit/string_list.h"
#include "toolkit/testing/driver.h"
#include "toolkit/toolbar.h"
#include "ui/devtools/debug_log.h"
#include "ui/main/windows.h"
#include "ui/toolwindows/navi_form.h"
#include "view/view.h"

namespace vuvo::main_test {
namespace {

// Windows virtual-key codes: 17 is Ctrl, 32 is the space bar. The tests use them both for the key
// state kept by dialogs and for the key events sent to a document window.
constexpr uint16_t kNaviTestCtrl = 17;
constexpr uint16_t kNaviTestSpace = 32;

// The rate is 1000 divided by the milliseconds, cut to a whole number: 1000 / 3 gives 333. Zero
// milliseconds has no rate, so the text is empty.
TEST(NaviWindowRules, DrawingTimeText) {
    EXPECT_EQ(NaviFpsText(20), u"20 [ms] / 50 [fps] ");
    EXPECT_EQ(NaviFpsText(5), u"5 [ms] / 200 [fps] ");
    EXPECT_EQ(NaviFpsText(3), u"3 [ms] / 333 [fps] ") << "whole frames per second, cut";
    EXPECT_EQ(NaviFpsText(0), u"");
}

// Fixture with the navigator standing beside a shown main window. It holds navi as a raw pointer
// and deletes it itself, so a test must not delete the window.
class NaviWindow : public ActionsTest {
protected:
    // The main window exists and is shown before the navigator is built, because the navigator
    // takes its first position from the main window's bounds (see PlaceAndSettings).
    void SetUp() override {
        ActionsTest::SetUp();
        OpenFrame().Show();
        navi = BindWindow(new TFormNavi(Application));
    }
    // Both keys are let go whatever state the test left them in, and the navigator goes before the
    // base class takes down the main window it was built beside.
    void TearDown() override {
        dialogs.SetKeyDown(kNaviTestCtrl, false);
        dialogs.SetKeyDown(kNaviTestSpace, false);
        delete navi;
        ActionsTest::TearDown();
    }
    // Opens a document and brings the navigator up to date with it by hand. The tool bar is hidden
    // while no document is open, so its state and the window's layout are refreshed before a test
    // asks for thumbnail positions.
    TMDIChild& Document(int w = 400, int h = 300) {
        TMDIChild& child = NewDocument(w, h);
        navi->UpdateToolbar();
        navi->FormResize();
        return child;
    }
    // The image point at the centre of the document window.
    static std::pair<double, double> Centre(TMDIChild& child) {
        double x = 0, y = 0;
        child.View.info->ClientToImage(child.View.ClientWidth() * 0.5, child.View.ClientHeight() * 0.5, &x, &y);
        return {x, y};
    }
    static double ZoomOf(TMDIChild& child) { return child.View.info->zoom; }
    // A point of the thumbnail at a fraction of the document, in the window's client pixels.
    TPoint OnThumb(TMDIChild& child, double fx, double fy) const {
        // NaviImgPos gives the thumbnail's corner within the navigator's view, which starts
        // topOffset pixels down the window, so the offset is added to y alone. The fractions are
        // cut to whole thumbnail pixels, which costs the callers some precision in image pixels.
        int px = 0, py = 0;
        navi->NaviView.NaviImgPos(&child.View, &px, &py);
        const CImage32& preview = *child.Engine()->preview;
        return {px + int(fx * preview.width), navi->NaviView.topOffset + py + int(fy * preview.height)};
    }
    // Panel 0 holds the next undo step and panel 1 the next redo step.
    std::u16string Panel(int i) const { return navi->StatusBar->Panels(i)->Text(); }
    TFormNavi* navi = nullptr;
};

TEST_F(NaviWindow, LeftDragsPanOtherDragsZoom) {
    TMDIChild& child = Document();
    // Enlarged four times, the 400 x 300 document measures 1600 x 1200 on screen, which gives the
    // pan room to move.
    child.Zoom(4.0);
    // A left drag scrolls the document to the point under the pointer, wherever the drag goes.
    for (const auto& [fx, fy] : {std::pair{0.2, 0.25}, std::pair{0.8, 0.7}}) {
        // Both points are worked out before the press, from a thumbnail that is still in its
        // resting state. The first round aims at image point (80, 75), the second at (320, 210).
        const TPoint start = OnThumb(child, 0.5, 0.5), end = OnThumb(child, fx, fy);
        driver::MouseDown(*navi, mbLeft, TShiftState() << ssLeft, start.x, start.y);
        driver::MouseMove(*navi, TShiftState() << ssLeft, end.x, end.y);
        driver::MouseUp(*navi, mbLeft, TShiftState(), end.x, end.y);
        const auto [cx, cy] = Centre(child);
        // The tolerance is in image pixels. The pointer moves in whole thumbnail pixels, and one
        // of these can cover several pixels of the image, so an exact match can't be expected.
        EXPECT_NEAR(cx, fx * 400, 12) << fx;
        EXPECT_NEAR(cy, fy * 300, 12) << fy;
        EXPECT_DOUBLE_EQ(ZoomOf(child), 4.0) << "a pan keeps the zoom";
    }
    struct Case {
        const char* name;
        TMouseButton button;
        TShiftStateItem held;
        // Holds both keys for the whole drag, which turns a left drag from a pan into a zoom.
        bool ctrlSpace;
        bool zooms;
        // Cursor 15 is the zoom cursor. The middle button zooms as well but shows the hand while
        // pressed, so the cursor can't be derived from the zooms field.
        TCursor pressedCursor;
    };
    for (const Case& c : {Case{"right", mbRight, ssRight, false, true, 15}, Case{"middle", mbMiddle, ssMiddle, false, true, crHandPoint},
                          Case{"left with Ctrl+Space", mbLeft, ssLeft, true, true, 15},
                          Case{"left", mbLeft, ssLeft, false, false, crHandPoint}}) {
        // Back to 1.0 for every case, so that any other zoom after the drag must come from that
        // drag.
        child.Zoom(1.0);
        dialogs.SetKeyDown(kNaviTestCtrl, c.ctrlSpace);
        dialogs.SetKeyDown(kNaviTestSpace, c.ctrlSpace);
        const TPoint at = OnThumb(child, 0.5, 0.5);
        const auto before = Centre(child);
        driver::MouseDown(*navi, c.button, TShiftState() << c.held, at.x, at.y);
        EXPECT_EQ(navi->Cursor(), c.pressedCursor) << c.name << ": the cursor at the press";
        // The pointer goes 30 pixels straight up. Only a change of zoom is checked afterwards, not
        // its direction.
        driver::MouseMove(*navi, TShiftState() << c.held, at.x, at.y - 30);
        driver::MouseUp(*navi, c.button, TShiftState(), at.x, at.y - 30);
        EXPECT_EQ(ZoomOf(child) != 1.0, c.zooms) << c.name;
        // A zooming drag must hold the image point at the middle of the view, within two pixels
        // for rounding. The plain left drag is left out, since a pan is meant to move that point.
        if (c.zooms) {
            const auto after = Centre(child);
            EXPECT_NEAR(after.first, before.first, 2) << c.name << ": about the centre at the press";
            EXPECT_NEAR(after.second, before.second, 2) << c.name;
        }
        // After the release PressButton reads 1 again, whichever button made the drag.
        EXPECT_EQ(navi->PressButton, 1) << c.name;
        // With no button down the cursor depends on the keys alone. The right drag falls back from
        // 15 to the hand, while the Ctrl+Space case stays at 15 because the keys are still held.
        EXPECT_EQ(navi->Cursor(), c.ctrlSpace ? 15 : crHandPoint) << c.name << ": the cursor after the release";
    }
}

TEST_F(NaviWindow, CtrlSpaceOverTheDocumentShowsTheZoomCursor) {
    TMDIChild& child = Document();
    ASSERT_EQ(navi->Cursor(), crHandPoint);
    // A key press takes two steps here: SetKeyDown sets the state of the key, and FormKeyDown
    // delivers the event. The event goes to the document window, yet the navigator's cursor is the
    // one that must change.
    dialogs.SetKeyDown(kNaviTestCtrl, true);
    child.FormKeyDown(kNaviTestCtrl);
    EXPECT_EQ(navi->Cursor(), crHandPoint) << "Ctrl alone";
    dialogs.SetKeyDown(kNaviTestSpace, true);
    child.FormKeyDown(kNaviTestSpace);
    EXPECT_EQ(navi->Cursor(), 15);
    // Letting go of Space alone is enough to bring the hand back, though Ctrl is still down.
    dialogs.SetKeyDown(kNaviTestSpace, false);
    child.FormKeyUp(kNaviTestSpace);
    EXPECT_EQ(navi->Cursor(), crHandPoint);
    dialogs.SetKeyDown(kNaviTestCtrl, false);
    child.FormKeyUp(kNaviTestCtrl);
}

TEST_F(NaviWindow, ToolButtonsActOnTheView) {
    navi->UpdateToolbar();
    EXPECT_FALSE(navi->ToolBar->Visible()) << "no document, no tool bar";
    TMDIChild& child = Document();
    EXPECT_TRUE(navi->ToolBar->Visible());
    struct Case {
        // A pointer to member lets the table name a button without a window; it is resolved
        // against navi inside the loop.
        TToolButton* TFormNavi::*button;
        std::function<bool(const CDidudViewInfo&)> done;
    };
    child.Zoom(1.0);
    navi->UpdateControl();
    EXPECT_FALSE(navi->ToolButtonZoomDefault->Enabled()) << "at 100 %";
    EXPECT_FALSE(navi->ToolButtonDefault->Enabled()) << "neither turned nor mirrored";
    const double z0 = ZoomOf(child);
    // The order of the cases matters, as each one starts from the view the previous one left.
    // Right then Left must cancel out to a turn of exactly 0.0. The second Left turns past zero,
    // which may be stored as a negative angle or wrapped to just under a full turn, hence the test
    // for more than 3.2.
    for (const Case& c : {
             Case{&TFormNavi::ToolButtonZoomIn, [z0](const CDidudViewInfo& v) { return v.zoom > z0; }},
             Case{&TFormNavi::ToolButtonZoomDefault, [](const CDidudViewInfo& v) { return v.zoom == 1.0; }},
             Case{&TFormNavi::ToolButtonZoomOut, [z0](const CDidudViewInfo& v) { return v.zoom < z0; }},
             Case{&TFormNavi::ToolButtonRight, [](const CDidudViewInfo& v) { return v.rot > 0.0; }},
             Case{&TFormNavi::ToolButtonLeft, [](const CDidudViewInfo& v) { return v.rot == 0.0; }},
             Case{&TFormNavi::ToolButtonLeft, [](const CDidudViewInfo& v) { return v.rot < 0.0 || v.rot > 3.2; }},
             Case{&TFormNavi::ToolButtonDefault, [](const CDidudViewInfo& v) { return !v.UseRM(); }},
             Case{&TFormNavi::ToolButtonFlip, [](const CDidudViewInfo& v) { return v.mirrorX == -1.0 && v.rot == 0.0; }},
             Case{&TFormNavi::ToolButtonDefault, [](const CDidudViewInfo& v) { return !v.UseRM(); }},
         }) {
        TToolButton* button = navi->*c.button;
        navi->UpdateControl();
        if (!button->Enabled()) button->SetEnabled(true);  // the check below is of the action, not the state
        // The buttons act on the press, so no release is sent.
        driver::MouseDown(*button, mbLeft, TShiftState(), 3, 3);
        const std::string name = unicode_to_utf8(button->Name());
        EXPECT_TRUE(c.done(*child.View.info)) << name << " zoom " << ZoomOf(child) << " rot " << child.View.info->rot;
        navi->UpdateControl();
        // Each reset button is enabled exactly while it has something to reset: a zoom other than
        // 1.0, or a turn or mirror.
        EXPECT_EQ(navi->ToolButtonZoomDefault->Enabled(), ZoomOf(child) != 1.0) << name;
        EXPECT_EQ(navi->ToolButtonDefault->Enabled(), child.View.info->UseRM()) << name;
    }
    // A double click on the thumbnail clears the turn and the mirror.
    driver::MouseDown(*navi->ToolButtonRight, mbLeft, TShiftState(), 3, 3);
    // Without a turn in place the double click would have nothing to clear, and the last check
    // would pass for no reason.
    ASSERT_TRUE(child.View.info->UseRM());
    const TPoint at = OnThumb(child, 0.5, 0.5);
    driver::DblClick(*navi, at.x, at.y);
    EXPECT_FALSE(child.View.info->UseRM());
}

TEST_F(NaviWindow, StatusBarNamesTheNextUndoAndRedo) {
    navi->UpdateControl();
    EXPECT_EQ(Panel(0), u"");
    EXPECT_EQ(Panel(1), u"");
    TMDIChild& child = Document(60, 60);
    navi->UpdateControl();
    EXPECT_EQ(Panel(0), u"") << "no step yet";
    // The fill comes after the selection, so it is the step the undo panel names first.
    Run(u"ActionSelectAll");
    Run(u"ActionEditFill");
    navi->UpdateControl();
    const std::u16string fill = Panel(0);
    ASSERT_EQ(fill.substr(0, 3), u"<< ");
    EXPECT_GT(fill.size(), 3u);
    EXPECT_EQ(Panel(1), u"");
    Run(u"ActionEditUndo");
    navi->UpdateControl();
    // substr(3) drops the "<< " mark and leaves the bare step name, which must come back unchanged
    // behind ">> ".
    EXPECT_EQ(Panel(1), u">> " + fill.substr(3)) << "the step undone is the next redo";
    EXPECT_NE(Panel(0), fill);
    EXPECT_EQ(navi->StatusBar->Panels(0)->Width(), navi->ClientWidth() / 2);
    // Another document window: its own history.
    delete &child;
    // The child reference is dead after the delete above, so from here on the new document is
    // checked through the navigator only.
    Document(30, 30);
    navi->UpdateControl();
    EXPECT_EQ(Panel(0), u"");
    EXPECT_EQ(Panel(1), u"");
}

TEST_F(NaviWindow, DrawingTimeAveragesTheLastEightFrames) {
    // With no document open the time is neither shown nor stored: a 40 kept in the ring would
    // shift all the averages worked out below.
    navi->FpsCaption(40);
    EXPECT_FALSE(navi->StatusBar->SimplePanel()) << "without a document nothing";
    EXPECT_EQ(navi->FrameTimes[1], 0);
    Document();
    // One drawing time fed in and the text expected after it. The steps build on each other,
    // because the ring keeps the earlier times.
    struct Step {
        int ms;
        const char16_t* shown;  // null: the bar keeps what it showed
    };
    // The first frames average with the zeros of the ring; a zero average keeps the text; the ring wraps
    // (the ninth and tenth frames drop the 4 and the 40).
    const Step steps[] = {{4, nullptr}, {40, u"5 [ms] / 200 [fps] "}, {0, u"5 [ms] / 200 [fps] "},
                          {20, u"8 [ms] / 125 [fps] "}, {20, u"10 [ms] / 100 [fps] "}, {20, u"13 [ms] / 76 [fps] "},
                          {20, u"15 [ms] / 66 [fps] "}, {20, u"18 [ms] / 55 [fps] "}, {20, u"20 [ms] / 50 [fps] "},
                          {20, u"17 [ms] / 58 [fps] "}};
    // The sum is always divided by eight, even before eight frames have come. After 4 and 40 it is
    // 44 / 8 = 5, and 1000 / 5 = 200. The eighth frame makes 144 / 8 = 18; the ninth replaces the
    // 4, giving 160 / 8 = 20, and the tenth replaces the 40, giving 140 / 8 = 17.
    for (const Step& s : steps) {
        navi->FpsCaption(s.ms);
        // Only the first step comes here: 4 / 8 is cut to 0, and a zero average has no text to
        // show.
        if (!s.shown) {
            EXPECT_FALSE(navi->StatusBar->SimplePanel()) << s.ms;
            continue;
        }
        EXPECT_TRUE(navi->StatusBar->SimplePanel()) << s.ms;
        EXPECT_EQ(navi->StatusBar->SimpleText(), s.shown) << s.ms;
    }
    navi->ClearCaption();
    EXPECT_FALSE(navi->StatusBar->SimplePanel());
    EXPECT_EQ(navi->StatusBar->SimpleText(), u"");
}

// Kept outside the test because the clock is installed as a plain function pointer, which can
// carry no state of its own. It is not reset, and need not be, since only differences between
// readings count.
uint64_t gNaviTestTick = 0;
// Every read of the clock is 5 ms later than the one before.
uint64_t NaviTestClock() { return gNaviTestTick += 5; }

TEST_F(NaviWindow, ADocumentsHandScrollShowsItsStepTimes) {
    TMDIChild& child = Document(400, 300);
    child.Zoom(4.0);
    // A copy, not a reference: DidudTool() is shared by the whole program, and the next line
    // changes it.
    const CDidudTool kept = DidudTool();
    DidudTool().SetViewMove();
    child.Event.InitStates(true);
    // With the real clock a quick step could measure 0 ms, and a zero average shows no text. Here
    // any two readings lie at least 5 ms apart.
    SetTickSourceForTesting(&NaviTestClock);
    child.FormMouseDown(mbLeft, {}, 100, 100);
    // Eight moves of 5 pixels each, x going from 105 to 140, match the eight places of the ring.
    for (int i = 1; i <= 8; ++i) child.FormMouseMove(TShiftState() << ssLeft, 100 + 5 * i, 100);
    // Both values are copied while the button is still down, since the release below ends the
    // readout.
    const bool shown = navi->StatusBar->SimplePanel();
    const std::u16string text = navi->StatusBar->SimpleText();
    child.FormMouseUp(mbLeft, {}, 140, 100);
    // The real clock and the former tool are put back before the checks, so nothing that runs
    // later sees the test's versions.
    SetTickSourceForTesting(nullptr);
    DidudTool() = kept;
    EXPECT_TRUE(shown) << "the step times of the hand scroll";
    EXPECT_NE(text.find(u" [ms] / "), std::u16string::npos) << driver::Utf8(text);
    EXPECT_FALSE(navi->StatusBar->SimplePanel()) << "the release ends the readout";
}

TEST_F(NaviWindow, HandLogWritesTheViewTimings) {
    TFormDebugLog* log = BindWindow(new TFormDebugLog(Application));
    CDidudBench& bench = DidudBench();
    // Every slot gets 100 plus its own index, so a number in the log tells which slot it was read
    // from: 104 is slot 4.
    const auto fillSlots = [&bench] {
        for (int i = 0; i < kBenchSlots; ++i) bench.total[static_cast<size_t>(i)] = 100 + i;
    };
    struct Case {
        bool shown;
        int viewMode;
        std::vector<std::string> lines;
    };
    for (const Case& c : {
             Case{false, 0, {}},
             Case{true, 0, {"rsz tmp 104, rsz show 105, vector 106 , draw show 107", "show tmp 108, tmp dest 109, post 110", ""}},
             Case{true, 3, {"rsz tmp 118, raster 119, disp 120", ""}},
         }) {
        // AddHandLog appends to the log and zeroes some slots, so each case starts with an empty
        // memo and freshly filled slots.
        log->Memo->Lines()->Clear();
        log->SetVisible(c.shown);
        form->DevViewMode = c.viewMode;
        fillSlots();
        navi->AddHandLog();
        std::vector<std::string> lines;
        // The expected lists end with an empty string because each written block closes with a
        // blank line. A hidden log gets no lines at all.
        for (int i = 0; i < log->Memo->Lines()->Count(); ++i) lines.push_back(unicode_to_utf8(log->Memo->Lines()->Strings(i)));
        EXPECT_EQ(lines, c.lines) << c.viewMode;
        // The view-update slots are cleared in every case, the others kept.
        for (const int slot : {4, 10, 18, 20}) EXPECT_EQ(bench.Ms(slot), 0) << slot;
        // Slots 3 and 11 lie right beside the cleared 4 and 10, so clearing a range instead of
        // single slots would show here.
        EXPECT_EQ(bench.Ms(3), 103);
        EXPECT_EQ(bench.Ms(11), 111);
    }
    // The timings are shared with the rest of the program, so they go back to their initial
    // values, as does the view mode.
    form->DevViewMode = 0;
    bench = CDidudBench{};
    delete log;
}

TEST_F(NaviWindow, CheckDirtyRedrawsOnlyAfterAChange) {
    navi->CheckDirty();  // no document: nothing to do, nothing to crash on
    TMDIChild& child = Document(64, 48);
    CDidudEngine& doc = *child.Engine();
    CImage32& preview = *doc.preview;
    // Plants a colour in the middle of the thumbnail that no redraw would leave there. If it is
    // gone after CheckDirty, the thumbnail was redrawn.
    const auto mark = [&preview] { preview.PixelSet(preview.width / 2, preview.height / 2, Bpp32(0xFF123456u)); };
    const auto marked = [&preview] { return preview.PixelGet(preview.width / 2, preview.height / 2).c == 0xFF123456u; };
    struct Case {
        const char* name;
        bool dirty;
        bool busy;
        bool redrawn;
    };
    for (const Case& c : {Case{"clean", false, false, false}, Case{"busy", true, true, false},
                          Case{"changed", true, false, true}}) {
        mark();
        // The rectangle is emptied first because the busy case leaves its own behind.
        doc.Merged()->DirtyRect().SetNull();
        // The changed corner is far from the document's centre at (32, 24), where the mark sits,
        // so a lost mark also shows that the redraw reaches beyond the changed rectangle.
        if (c.dirty) doc.Merged()->DirtyRect().Set(0, 0, 10, 10);
        doc.busy = c.busy;
        navi->CheckDirty();
        doc.busy = false;
        EXPECT_EQ(!marked(), c.redrawn) << c.name;
        // A redraw uses up the rectangle. While the engine is busy it must stay, so that a later
        // check still knows about the change.
        EXPECT_EQ(doc.Merged()->DirtyRect().IsNull(), !c.dirty || c.redrawn) << c.name;
    }
    // The paper shows through: white over a transparent background, the paper colour otherwise.
    doc.checkerBG = false;
    doc.bgColor = Bpp32(0xFF2040A0u);
    // The rectangle is set again before each check, because the redraw before it has emptied it
    // and CheckDirty would do nothing.
    doc.Merged()->DirtyRect().Set(0, 0, 64, 48);
    navi->CheckDirty();
    EXPECT_EQ(preview.PixelGet(preview.width / 2, preview.height / 2).c, 0xFF2040A0u);
    doc.checkerBG = true;
    doc.Merged()->DirtyRect().Set(0, 0, 64, 48);
    navi->CheckDirty();
    EXPECT_EQ(preview.PixelGet(preview.width / 2, preview.height / 2).c, 0xFFFFFFFFu);
}

TEST_F(NaviWindow, PlaceAndSettings) {
    // First start: 230 x 200, two pixels inside the main window's top right corner.
    EXPECT_TRUE(navi->Visible());
    EXPECT_EQ(navi->Width(), 230);
    EXPECT_EQ(navi->Height(), 200);
    // The right edge lands 2 pixels inside the main window's: Left + 230 equals the main window's
    // right edge minus 2.
    EXPECT_EQ(navi->Left(), form->Left() + form->Width() - 2 - 230);
    navi->SetBounds(50, 60, 300, 260);
    // Differs from the first-start state, so the second window can only be hidden because the
    // setting was read back.
    navi->SetRememberedVisible(false);
    CConfigFile config;
    navi->SaveConfig(config);
    // A second window on the stack, without an owner, reads what the first one saved; it is
    // destroyed when the test ends.
    TFormNavi again(nullptr);
    again.RestoreSettings(config, ToolWindowScreen(*form), nullptr);
    EXPECT_EQ(std::tuple(again.Left(), again.Top(), again.Width(), again.Height()), std::tuple(50, 60, 300, 260));
    EXPECT_FALSE(again.Visible());
    // Window > Navigator reaches the window built from its row.
    EXPECT_EQ(Windows().Get<IRefreshTarget>(u"FormNavi"), static_cast<IRefreshTarget*>(navi));
}

}  // namespace
}  // namespace vuvo::main_test
