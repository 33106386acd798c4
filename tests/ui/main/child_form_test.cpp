// The document window inside the real main window: File > New through the dialog, drawing with the
// mouse, the busy guard, zoom and the scroll bars, the close question with its messages, and the pop-up
// each click opens.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/geometry/layer_geometry.h"
#include "engine/layer/layer.h"
#include "engine/material/material.h"
#include "engine/services/window_services.h"
#include "operations/material/material_ops.h"
#include "platform/clock.h"
#include "tests/ui/main/main_frame.h"
#include "tests/ui/main/main_window_fixture.h"
#include "toolkit/action.h"
#include "toolkit/button.h"
#include "toolkit/combobox.h"
#include "view/commands/view_event.h"
#include "engine/tool/didud_tool.h"
#include "toolkit/edit.h"
#include "toolkit/menu.h"
#include "toolkit/scrollbar.h"
#include "toolkit/statusbar.h"
#include "ui/languages/own_texts.h"
#include "input/tablet.h"
#include "engine/text/engine_strings.h"
#include <QFontMetrics>
#include "toolkit/testing/driver.h"
#include "ui/dialogs/new_form.h"
#include "ui/main/child_form.h"
#include "engine/services/view_services.h"
#include "view/view_window_services.h"
#include "vector/object/vector_object.h"
#include "vector/service/vector_object_services.h"
#include "vector/object/vector_prop.h"
#include "toolkit/panel.h"
#include "view/floating/floating.h"
#include "ui/main/form_resource.h"
#include "view/overlay/view_aux.h"
#include "ui/main/main_timers.h"
#include "ui/main/window_interfaces.h"
#include "toolkit/memo.h"
#include "toolkit/timer.h"
#include "ui/objects/dialogs/object_text_form.h"
#include "ui/objects/object_form.h"
#include "ui/main/window_table.h"

namespace vuvo::main_test {
namespace {

// Runs document windows inside a real main window and checks what mouse, keys, menus, timers and
// dialogs do to the document, its history and its view. Most tests open the frame, create one or
// more documents, send events at client points worked out from image points, and then read pixels,
// history records or widget states. The main window, the New dialog, the current tool, the clock
// and the installed services are shared state, so a test that replaces the tool, the clock or the
// services puts it back at its end. Modal answers are registered before the action that opens the
// dialog.
class ChildWindow : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Binding makes this dialog the one FormNew points to, which is what the File > New action
        // asks. It is made before any frame is opened and deleted last in TearDown.
        newForm.reset(BindWindow(new TFormNew(nullptr)));
    }
    void TearDown() override {
        // Documents are closed while the main window still exists, before the base teardown runs.
        CloseDocumentWindows(form.get());
        MainWindowTest::TearDown();
        newForm.reset();
    }
    // The main window as start-up makes it: the application's main form, an MDI frame.
    TMainForm& OpenFrame() { return MakeMainFrame(form); }
    std::unique_ptr<TFormNew> newForm;
    TMDIChild& NewDocument(int w, int h) {
        OpenFrame();
        // 300 dpi, a layer of type 2, an opaque white paper and, by the -1, no comic preset.
        TMDIChild* child = CreateDocument(w, h, 300, 2, true, TBpp32{0xFFFFFFFFu}, -1);
        EXPECT_NE(child, nullptr);
        EXPECT_EQ(form->AC(), child);
        // Right clicks record the menu's name instead of opening it, so a test can go on without
        // having to close a menu.
        child->popups.ShowPopup = [this](TPopupMenu* menu, int, int) { popups.push_back(menu->Name()); };
        return *child;
    }
    std::vector<UnicodeString> popups;
};

TEST_F(ChildWindow, FileNewByTheDialogMakesTheDocumentItDescribes) {
    OpenFrame();
    ASSERT_EQ(FormNew, newForm.get());
    driver::Session session;
    // Registered before the action below, because Execute returns only once the dialog has been
    // answered.
    driver::ExpectModal(u"FormNew", [](TForm& dialog) {
        auto& f = static_cast<TFormNew&>(dialog);
        driver::Select(*f.ComboBoxDpi, 4);  // 300
        // The field is emptied first, so the typed digits do not join a number the dialog already
        // shows.
        f.EditWidth->SetText(u"");
        driver::TypeText(*f.EditWidth, u"640");
        f.EditHeight->SetText(u"");
        driver::TypeText(*f.EditHeight, u"480");
        driver::Select(*f.ComboBoxLayer, 1);
        driver::Select(*f.ComboBoxAlpha, 1);
        // The colour is given with an alpha of 0: 0x00336699 has to arrive in the document as
        // 0xFF336699.
        f.paperColour = TBpp32{0x00336699u};
        driver::Click(*f.BitBtnOk);
    });
    form->Action(u"ActionFileNew")->Execute();
    auto* child = ActiveChild();
    ASSERT_NE(child, nullptr);
    CDidudEngine& doc = *child->Engine();
    EXPECT_EQ(doc.width, 640);
    EXPECT_EQ(doc.height, 480);
    EXPECT_EQ(doc.Dpi(), 300);
    ASSERT_EQ(doc.layers.count, 1);
    EXPECT_EQ(doc.LayerAt(0)->type, 1);
    EXPECT_FALSE(doc.checkerBG);
    EXPECT_EQ(doc.bgColor.c, 0xFF336699u) << "the paper is always opaque";
    EXPECT_EQ(doc.name, u"Untitled");
    // Making the document is not a step that can be undone.
    EXPECT_EQ(child->Undo.Count(), 0);
    // Accepting the dialog also keeps its values as one style, here with a width of 640.
    ASSERT_EQ(FormNew->styles.styles.size(), 1u);
    EXPECT_EQ(FormNew->styles.styles[0].width, 640.0);
    EXPECT_EQ(child->StatusBar->Panels(1)->Text(), u"640 * 480 pixel");
    EXPECT_EQ(child->StatusBar->Panels(3)->Text(), u"300dpi");
}

// The status bars show their texts whole in each language's face: the document window's size, resolution
// and zoom, and the main window's pen text, which names what this platform looks for.
TEST_F(ChildWindow, StatusPanelsShowTheirTextsWholeInEachLanguage) {
    for (const char* lang : {"ja_JP.UTF-8", "en_US.UTF-8", "zh_CN.UTF-8"}) {
        // The language is set before the frame is built, and the frame is deleted at the end of
        // each round, so every language gets windows of its own.
        setenv("LANG", lang, 1);
        OpenFrame();
        TStatusBar& main = *form->StatusBar();
        // The text is expected only when no tablet is open, so this check depends on the machine.
        // Further down the same text is set by hand, and its width is measured either way.
        if (!form->pen.Tablet->open) {
            EXPECT_EQ(main.Panels(0)->Text(), UnicodeString(OwnStr(kOwnTabletMissing))) << lang;
        }
        TMDIChild& child = *CreateDocument(1240, 1754, 300, 2, true, TBpp32{0xFFFFFFFFu}, -1);
        form->Show();
        child.UpdateCaption();
        driver::ProcessMessages();
        EXPECT_EQ(Utf8Of(child.StatusBar->Panels(1)->Text()), "1240 * 1754 pixel") << lang;
        const QFontMetrics metrics(driver::WidgetFor(*child.StatusBar)->font());
        // A panel fits when it is at least 5 pixels wider than its text measured in the font of
        // the document window's bar. The same metrics serve for the main window's bar.
        const auto fits = [&](TStatusBar& bar, int i) {
            return bar.ShownWidth(i) >= metrics.horizontalAdvance(ToQString(bar.Panels(i)->Text())) + 5;
        };
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(fits(*child.StatusBar, i)) << lang << " panel " << i;
        EXPECT_EQ(Utf8Of(OwnStr(kOwnTabletMissing)).find("wintab"), std::string::npos) << lang;
        main.Panels(0)->SetText(OwnStr(kOwnTabletMissing));
        EXPECT_TRUE(fits(main, 0)) << lang;
        // A panel keeps its width once grown, and never goes below the set one.
        const int grown = child.StatusBar->ShownWidth(1);
        child.StatusBar->Panels(1)->SetText(u"1");
        EXPECT_EQ(child.StatusBar->ShownWidth(1), grown) << lang;
        EXPECT_GE(child.StatusBar->ShownWidth(3), child.StatusBar->Panels(3)->Width()) << lang;
        CloseDocumentWindows(form.get());
        form.reset();
        // The locale goes back to Japanese after each round, so the last language tried does not
        // stay for later tests.
        SetSLocale(kLanguageJapanese);
    }
}

TEST_F(ChildWindow, AWidthThatIsNoNumberMakesNothing) {
    OpenFrame();
    driver::Session session;
    driver::ExpectModal(u"FormNew", [](TForm& dialog) {
        auto& f = static_cast<TFormNew&>(dialog);
        // OK is pressed on a width that cannot be read. No document appears and the style list
        // stays empty, where an accepted dialog would have added an entry.
        f.EditWidth->SetText(u"abc");
        driver::Click(*f.BitBtnOk);
    });
    form->Action(u"ActionFileNew")->Execute();
    EXPECT_EQ(ActiveChild(), nullptr);
    EXPECT_TRUE(FormNew->styles.styles.empty());
}

// At zoom 1, the window points of a horizontal row across a 400 x 300 page, from x 50 to 350 at y 150.
std::array<double, 4> ChildFormStrokeRow(TMDIChild& child) {
    // The zoom is set first because the client points depend on it; points taken before a zoom
    // would hit other pixels.
    child.Zoom(1.0);
    std::array<double, 4> row{};
    child.View.ImageToClient(50, 150, &row[0], &row[1]);
    child.View.ImageToClient(350, 150, &row[2], &row[3]);
    return row;
}

TEST_F(ChildWindow, ADragDrawsAndTheBusyEngineDropsPressesAndReleases) {
    TMDIChild& child = NewDocument(400, 300);
    CDidudEngine& doc = *child.Engine();
    const auto [x0, y0, x1, y1] = ChildFormStrokeRow(child);
    // While a long operation runs a press does nothing and a move only records the pointer.
    doc.busy = true;
    child.FormMouseDown(mbLeft, {}, int(x0), int(y0));
    child.FormMouseMove({}, int(x1), int(y1));
    child.FormMouseUp(mbLeft, {}, int(x1), int(y1));
    doc.busy = false;
    EXPECT_EQ(child.Undo.Count(), 0);
    EXPECT_EQ(doc.LayerAt(0)->image32.PixelGet(200, 150).A(), 0);
    child.FormMouseDown(mbLeft, {}, int(x0), int(y0));
    // Twenty moves carry the pointer in steps of 15 image pixels: the first reaches x 65, the last
    // x 350. The pixel read below, at x 200, lies in the middle of the row.
    for (int i = 1; i <= 20; ++i) child.FormMouseMove({}, int(x0 + (x1 - x0) * i / 20), int(y0));
    child.FormMouseUp(mbLeft, {}, int(x1), int(y1));
    EXPECT_EQ(child.Undo.Count(), 1);
    EXPECT_GT(doc.LayerAt(0)->image32.PixelGet(200, 150).A(), 0) << "the stroke reached the layer";
    // This pixel is 130 above the stroke and shows that the ink stayed near the row.
    EXPECT_EQ(doc.LayerAt(0)->image32.PixelGet(200, 20).A(), 0);
    EXPECT_TRUE(child.CanUndo());
    // While polygon points are being clicked undo waits, even with steps in the history.
    child.Event.polygon.push_back({10, 10});
    EXPECT_FALSE(child.CanUndo());
    child.Event.polygon.clear();
    EXPECT_FALSE(child.CanRedo());
}

TEST_F(ChildWindow, WheelZoomUpdatesCaptionAndScrollBars) {
    // A page of 2000 x 2000 at zoom 1 leaves the scroll bars room to move.
    TMDIChild& child = NewDocument(2000, 2000);
    child.Zoom(1.0);
    EXPECT_EQ(child.Caption(), u"Untitled ( 100% )");
    child.ZoomOut(true);
    const double zoom = child.View.info->zoom;
    EXPECT_LT(zoom, 1.0);
    // The expected caption is built from the zoom the view really has, so the test does not depend
    // on the size of one zoom step.
    EXPECT_EQ(child.Caption(), UnicodeString(ChildCaption(u"Untitled", zoom, false)));
    TScrollBarModel h, v;
    ScrollBarsOf(child.View, &h, &v);
    EXPECT_EQ(child.ScrollBarX->Max(), h.maximum);
    EXPECT_EQ(child.ScrollBarX->Position(), h.position);
    EXPECT_EQ(child.ScrollBarY->Max(), v.maximum);
    // A bar moved by the user moves the view.
    const double before = child.View.info->viewX;
    child.ScrollBarX->SetPosition(h.position + 100);
    // Setting the position is followed by a direct call of the scroll handler, which carries the
    // bar's value over to the view.
    child.ScrollBarScroll();
    EXPECT_NE(child.View.info->viewX, before);
    child.FitWindow();
    // The view's own client size goes into the formula, so the result holds for any window size
    // the platform gives.
    EXPECT_NEAR(child.View.info->zoom,
                ChildFitZoom(child.View.clientWidth, child.View.clientHeight, 2000, 2000, child.Engine()->system->rulerShow, 0.0),
                1e-9);
}

TEST_F(ChildWindow, CloseQuestionThroughTheWindow) {
    TMDIChild& child = NewDocument(100, 100);
    // The document is made changed by hand, with the edited flag and one history step opened and
    // closed without any drawing.
    child.Engine()->edited = true;
    child.Undo.BeforePushed(kUndoLayer, "Brush");
    child.Undo.AfterPushed();
    ASSERT_NE(child.Undo.ModifiedCount(), 0);
    int savesAs = 0;
    // The two save callbacks are replaced, so no file dialog opens and no file is written. This
    // one only counts, which leaves the document unsaved and the window open.
    child.fileState.SaveProjectAs = [&] { ++savesAs; };
    dialogs.ScriptAnswer(MessageResult::Yes);
    EXPECT_FALSE(child.CloseQuery()) << "an untitled document goes the save-as road and stays";
    EXPECT_EQ(savesAs, 1);
    // With a path as its name the document takes the plain save road, which fails here. Yes
    // answers the question and Ok the failure message, so with the first question three messages
    // have been shown.
    child.Engine()->name = u"/tmp/x.pmp";
    child.fileState.SaveProject = [](const std::u16string&) { return TSaveResult::Failed; };
    dialogs.ScriptAnswer(MessageResult::Yes);
    dialogs.ScriptAnswer(MessageResult::Ok);
    EXPECT_FALSE(child.CloseQuery());
    ASSERT_GE(dialogs.Shown().size(), 3u);
    EXPECT_EQ(dialogs.Shown().back().text, form->Str(46)) << "a failed save says so";
    // No answer is scripted for this call, and the count of messages taken just before must not
    // change.
    child.Engine()->busy = true;
    const size_t shown = dialogs.Shown().size();
    EXPECT_FALSE(child.CloseQuery());
    EXPECT_EQ(dialogs.Shown().size(), shown) << "a busy document refuses without a word";
    child.Engine()->busy = false;
    // No gives up the changes, so the window may close although nothing was saved.
    dialogs.ScriptAnswer(MessageResult::No);
    EXPECT_TRUE(child.CloseQuery());
}

TEST_F(ChildWindow, RightClickOpensTheToolsPopupAndOnlyAtThePressPoint) {
    TMDIChild& child = NewDocument(300, 300);
    CDidudTool& tool = DidudTool();
    // The reference is the live tool and this is a copy of it; the loop overwrites the live one in
    // each round, and the copy is written back at the end.
    const CDidudTool saved = tool;
    struct Case {
        TToolKind kind;
        int dx;
        const char16_t* menu;
    };
    // The last case is the first with the release one pixel to the right: the brush's menu opens
    // at a distance of 0 and stays closed at 1. The view tool has no pop-up even on the press
    // point.
    for (const Case& c : {Case{tkBrush, 0, u"PopupMenuBrush"}, Case{tkSelect, 0, u"PopupMenuShape"},
                          Case{tkText, 0, u"PopupMenuDiv"}, Case{tkView, 0, nullptr}, Case{tkBrush, 1, nullptr}}) {
        tool = CDidudTool{};
        tool.kind = c.kind;
        popups.clear();
        child.FormMouseDown(mbRight, {}, 100, 100);
        child.FormMouseUp(mbRight, {}, 100 + c.dx, 100);
        if (c.menu) {
            ASSERT_EQ(popups.size(), 1u) << c.kind;
            EXPECT_EQ(popups[0], UnicodeString(c.menu));
            // No frame lies under the point: the division items are off.
            EXPECT_FALSE(dynamic_cast<TMenuItem*>(child.FindComponent(u"KomaDivItem3"))->Enabled());
        } else {
            EXPECT_TRUE(popups.empty()) << c.kind << " " << c.dx;
        }
    }
    tool = saved;
}

}  // namespace
}  // namespace vuvo::main_test

namespace vuvo::main_test {
namespace {

// A clock that moves only when a test adds to it, so waiting times can be hit to the millisecond
// without sleeping.
uint64_t gTimersTestNow = 100000;
uint64_t TimersTestTick() { return gTimersTestNow; }

TEST(MainTimerRules, AntIntervalAndEdgeShift) {
    struct Ant {
        uint64_t dt;
        unsigned interval;
    };
    // The limits belong to the shorter interval: 100 still gives 200 and 101 gives 500, 200 still
    // gives 500 and 201 gives 1000.
    for (const Ant& c : {Ant{0, 200}, Ant{100, 200}, Ant{101, 500}, Ant{150, 500}, Ant{200, 500}, Ant{201, 1000},
                         Ant{300, 1000}, Ant{350, 1500}}) {
        EXPECT_EQ(AntIntervalFor(c.dt), c.interval) << c.dt;
    }
    struct Edge {
        int x, y, dx, dy;
    };
    // On an area of 100 x 200, x 2 scrolls by 40 and x 3 does not, x 98 scrolls back and x 97 does
    // not. Each axis is decided alone, so a point outside both, such as (-5, 500), moves both.
    for (const Edge& c : {Edge{2, 50, 40, 0}, Edge{3, 50, 0, 0}, Edge{98, 50, -40, 0}, Edge{97, 50, 0, 0},
                          Edge{50, -10, 0, 40}, Edge{50, 300, 0, -40}, Edge{-5, 500, 40, -40}}) {
        // Both start at 1, so an expected 0 shows that the function wrote it and did not just
        // leave the value alone.
        int dx = 1, dy = 1;
        EdgeScrollShift(c.x, c.y, 100, 200, &dx, &dy);
        EXPECT_EQ(dx, c.dx) << c.x << "," << c.y;
        EXPECT_EQ(dy, c.dy) << c.x << "," << c.y;
    }
    EXPECT_FALSE(QuietSince(2000, 1000, 1000)) << "exactly one second is not yet quiet";
    EXPECT_TRUE(QuietSince(2001, 1000, 1000));
    // Here the clock is behind the noted time. A plain unsigned difference would wrap to a huge
    // number and look like a long pause, so the answer must be false.
    EXPECT_FALSE(QuietSince(500, 1000, 1000));
}

// The click that brings a window (or the program) to the front may begin a stroke before the watch timer
// sees the new window in front: the stroke goes on and ends with its own record.
TEST_F(ChildWindow, WatchTimerKeepsTheStrokeTheFrontWindowAlreadyBegan) {
    TMDIChild& child = NewDocument(400, 300);
    CDidudEngine& doc = *child.Engine();
    const auto [x0, y0, x1, y1] = ChildFormStrokeRow(child);
    CMainTimers timers;
    child.FormMouseDown(mbLeft, {}, int(x0), int(y0));
    child.FormMouseMove({}, int((x0 + x1) / 2), int(y0));
    // The timer has not seen this window yet, so this call does the refresh for a new front window
    // in the middle of the drag, which must leave the brush drawing.
    timers.Watch();
    EXPECT_EQ(timers.watchRefreshes, 1);
    EXPECT_TRUE(child.Event.brush.Drawing());
    child.FormMouseMove({}, int(x1), int(y1));
    child.FormMouseUp(mbLeft, {}, int(x1), int(y1));
    EXPECT_EQ(child.Undo.Count(), 1);
    // x 330 lies beyond the middle at 200, where the pointer stood when the timer ran, so ink
    // there can only come from the later move.
    EXPECT_GT(doc.LayerAt(0)->image32.PixelGet(330, 150).A(), 0) << "the stroke went on after the timer";
    delete &child;
    // The window the timer last saw is gone by now, and the call must cope with that.
    timers.Watch();
}

TEST_F(ChildWindow, WatchTimerFollowsTheActiveDocumentAndWaitsForAPause) {
    // The histogram pause is measured on this clock, so it is put in place before the document is
    // made and taken out at the end; otherwise later tests would run on a clock that stands still.
    SetTickSourceForTesting(TimersTestTick);
    TMDIChild& child = NewDocument(200, 200);
    CMainTimers timers;
    form->SetInfoStatus(u"info");
    timers.Watch();
    EXPECT_EQ(timers.watchRefreshes, 1);
    EXPECT_EQ(form->StatusBar()->Panels(0)->Text(), u"") << "a new active document clears the status";
    timers.Watch();
    EXPECT_EQ(timers.watchRefreshes, 1) << "the same window again refreshes nothing";
    CDidudLayer& layer = *child.Engine()->ActiveLayer();
    layer.edited = true;
    layer.editTime = gTimersTestNow;
    // The edit is now exactly 1000 old, which does not count as quiet yet.
    gTimersTestNow += 1000;
    timers.Watch();
    EXPECT_TRUE(layer.edited) << "histograms wait for more than a second of quiet";
    child.Event.mouse.pressed = true;
    // One more makes 1001, long enough, so only the pressed button still holds the update back.
    // Once it is released, the same moment is enough and the layer's edited mark goes.
    gTimersTestNow += 1;
    timers.Watch();
    EXPECT_TRUE(layer.edited) << "nor during a drag";
    child.Event.mouse.pressed = false;
    timers.Watch();
    EXPECT_FALSE(layer.edited);
    delete &child;
    timers.Watch();
    // The count was 1 after the first call and stayed there through all the calls for the same
    // window; only the change to no document adds the second refresh.
    EXPECT_EQ(timers.watchRefreshes, 2) << "closing the last document refreshes once more";
    SetTickSourceForTesting(nullptr);
}

}  // namespace
}  // namespace vuvo::main_test

namespace vuvo::main_test {
namespace {

TEST_F(ChildWindow, MenusFollowTheDocumentInFront) {
    OpenFrame();
    struct Item {
        const char16_t* menu;
        const char16_t* item;
        bool withoutDocument, withDocument;
    };
    // The 50% zoom item is enabled even without a document. The two Edit items stay off in both
    // rounds: the new document has nothing to undo and only one layer.
    const Item items[] = {
        {u"File", u"FileCloseItem", false, true},     {u"File", u"FileSaveItem", false, true},
        {u"View", u"ViewZoomInItem", false, true},    {u"View", u"ViewFitWindowItem", false, true},
        {u"View", u"ViewZoom50Item", true, true},     {u"Edit", u"EditUndoItem", false, false},
        {u"Edit", u"EditLayerMergeItem", false, false},
    };
    // Items get their state when their menu is opened, so the matching click handler runs before
    // each check; without it the state of the previous opening would be read.
    auto open = [this](const std::u16string& menu) {
        if (menu == u"File") form->FileItemClick();
        if (menu == u"View") form->ViewItemClick();
        if (menu == u"Edit") form->EditItemClick();
    };
    for (const Item& c : items) {
        open(c.menu);
        EXPECT_EQ(form->MenuItem(c.item)->Enabled(), c.withoutDocument) << Utf8Of(c.item);
    }
    TMDIChild* child = CreateDocument(300, 200, 300, 2, false, TBpp32{0xFFFFFFFFu}, -1);
    for (const Item& c : items) {
        open(c.menu);
        EXPECT_EQ(form->MenuItem(c.item)->Enabled(), c.withDocument) << Utf8Of(c.item);
    }
    form->ViewItemClick();
    EXPECT_TRUE(form->MenuItem(u"ViewCheckerItem")->Checked()) << "a transparent paper";
    // One stroke, then Undo from the menu gives the layer back.
    child->Zoom(1.0);
    double x0, y0, x1, y1;
    child->View.ImageToClient(20, 100, &x0, &y0);
    child->View.ImageToClient(280, 100, &x1, &y1);
    child->FormMouseDown(mbLeft, {}, int(x0), int(y0));
    for (int i = 1; i <= 10; ++i) child->FormMouseMove({}, int(x0 + (x1 - x0) * i / 10), int(y0));
    child->FormMouseUp(mbLeft, {}, int(x1), int(y1));
    // An assertion, because the checks of Undo below mean nothing unless the stroke has left ink
    // at the middle of its row.
    ASSERT_GT(child->Engine()->LayerAt(0)->image32.PixelGet(150, 100).A(), 0);
    form->EditItemClick();
    EXPECT_TRUE(form->MenuItem(u"EditUndoItem")->Enabled());
    form->Action(u"ActionEditUndo")->Execute();
    EXPECT_EQ(child->Engine()->LayerAt(0)->image32.PixelGet(150, 100).A(), 0);
    // The menu is opened again, since the state read above dates from before the undo. Now Undo is
    // off and Redo is on.
    form->EditItemClick();
    EXPECT_FALSE(form->MenuItem(u"EditUndoItem")->Enabled());
    EXPECT_TRUE(form->MenuItem(u"EditRedoItem")->Enabled());
    form->Action(u"ActionViewConst50")->Execute();
    EXPECT_EQ(child->Caption(), u"Untitled ( 50% )");
}

}  // namespace
}  // namespace vuvo::main_test

namespace vuvo::main_test {
namespace {

TEST_F(ChildWindow, EveryDocumentViewGetsTheFiveMaterialIcons) {
    // The icons come from the resource window, so it is bound before the document whose view takes
    // them is made.
    TFormResource resource(nullptr);
    BindWindow(&resource);
    TMDIChild& child = NewDocument(100, 100);
    std::vector<uint64_t> sums;
    for (int i = 0; i < 5; ++i) {
        const CImage32& icon = child.View.aux->materialIcons[i];
        ASSERT_EQ(icon.width, 30) << i;
        ASSERT_EQ(icon.height, 30) << i;
        uint64_t sum = 0;
        int opaque = 0;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 30; ++x) {
                // The sum depends on the order of the pixels as well as on their values, so two
                // icons with the same colours in other places still differ. It may wrap, which is
                // well defined for unsigned numbers.
                sum = sum * 31 + icon.PixelGet(x, y).c;
                opaque += icon.PixelGet(x, y).A() > 0;
            }
        }
        EXPECT_GT(opaque, 30) << "icon " << i << " is drawn";
        sums.push_back(sum);
    }
    // Sorting comes first because std::unique only finds equal neighbours. With five different
    // sums it removes nothing and returns the end.
    std::sort(sums.begin(), sums.end());
    EXPECT_EQ(std::unique(sums.begin(), sums.end()), sums.end()) << "five different icons, in their slots";
}

}  // namespace
}  // namespace vuvo::main_test

namespace vuvo::main_test {
namespace {

TEST_F(ChildWindow, TransformBarsApplyDiscardAndAsk) {
    TMDIChild& child = NewDocument(200, 200);
    CDidudLayer& layer = *child.Engine()->ActiveLayer();
    layer.image32.Fill(TBpp32{0xFF102030u});
    // The bar must take its choice from the stored setting, so the list is expected at index 2
    // once the transform begins.
    form->mainConfig.TransformFilter = 2;
    child.transformBars.BeginTransforming(0);
    ASSERT_TRUE(child.transformBars.Transforming());
    EXPECT_TRUE(child.transformBars.PanelTransform->Visible());
    EXPECT_EQ(child.transformBars.ComboBoxFilter->ItemIndex(), 2) << "the last interpolation chosen";
    EXPECT_TRUE(child.transformBars.ComboBoxFilter->Enabled());
    EXPECT_FALSE(child.transformBars.BitBtnOk->Enabled());
    // Unchanged: ending it discards without a question.
    const size_t shown = dialogs.Shown().size();
    EXPECT_TRUE(child.transformBars.EndTransforming());
    EXPECT_EQ(dialogs.Shown().size(), shown);
    EXPECT_FALSE(child.transformBars.Transforming());
    EXPECT_EQ(layer.image32.PixelGet(100, 100).c, 0xFF102030u);
    // Turned: the question; Cancel keeps the bar, Yes applies with one history record.
    child.transformBars.BeginTransforming(0);
    // A quarter is not assumed here: what counts is that the turn makes the transform a changed
    // one, which switches OK on and brings up the question at the end.
    child.transformBars.TransformRot(true);
    EXPECT_TRUE(child.transformBars.BitBtnOk->Enabled());
    dialogs.ScriptAnswer(MessageResult::Cancel);
    // Cancel makes EndTransforming return false and the transform stays open, so the next call can
    // ask again and be answered with Yes.
    EXPECT_FALSE(child.transformBars.EndTransforming());
    EXPECT_TRUE(child.transformBars.PanelTransform->Visible());
    dialogs.ScriptAnswer(MessageResult::Yes);
    EXPECT_TRUE(child.transformBars.EndTransforming());
    EXPECT_FALSE(child.transformBars.Transforming());
    // The discarded transform and the cancelled question have left no record; the applied one
    // leaves exactly one.
    ASSERT_EQ(child.Undo.Count(), 1);
    EXPECT_EQ(child.Undo.NextUndo()->label, "Layer Transform");
    // The mesh bar shows the floating mesh's size; on a 1-bit layer the interpolation list is off.
    child.Engine()->Initialize(200, 200, 0);
    child.transformBars.BeginTransforming(1);
    EXPECT_TRUE(child.transformBars.PanelMesh->Visible());
    EXPECT_FALSE(child.transformBars.ComboBoxFilter2->Enabled());
    // The list starts at a mesh width of 2, so the index is the width less 2: a width of 4 would
    // be entry 2.
    EXPECT_EQ(child.transformBars.ComboBoxMeshX->ItemIndex(), child.View.floating->MeshWidth() - 2);
    // Cancelling directly asks nothing, so no answer is scripted for it.
    child.transformBars.CancelTransform();
    EXPECT_FALSE(child.transformBars.PanelMesh->Visible());
}

}  // namespace
}  // namespace vuvo::main_test

namespace vuvo::main_test {
namespace {

TEST_F(ChildWindow, ComicPresetsAddTheTemplateLayerBelowTheFirst) {
    OpenFrame();
    // Start-up installs the vector objects; so does this test, and puts back what was there.
    VectorServices* before = InstallVectorObjectServices();
    struct Case {
        int kind;
        bool spread;
        double innerWidth;  // professional and fan-book pages differ in size
    };
    TComicTemplate pro, doujin;
    InitComicTemplatePro(&pro);
    InitComicTemplateDoujin(&doujin);
    // Kinds 0 and 1 are single pages and 2 and 3 spreads, while even kinds take the professional
    // measures and odd ones the fan-book measures.
    for (const Case& c : {Case{0, false, pro.innerWidth}, Case{1, false, doujin.innerWidth},
                          Case{2, true, pro.innerWidth}, Case{3, true, doujin.innerWidth}}) {
        TMDIChild* child = CreateDocument(800, 1000, 350, 2, false, TBpp32{0xFFFFFFFFu}, c.kind);
        CDidudEngine& doc = *child->Engine();
        ASSERT_EQ(doc.layers.count, 2) << c.kind;
        EXPECT_EQ(doc.LayerAt(0)->type, 4) << "the template layer at the bottom";
        EXPECT_EQ(doc.LayerAt(0)->name, form->Str(31));
        EXPECT_EQ(doc.LayerAt(1)->type, 2);
        // The template goes in below, so the layer to draw on moves up to index 1 and has to stay
        // the active one.
        EXPECT_EQ(doc.ActiveIndex(), 1);
        // Layer 0, object 0. The cast gives null for an object of another class, so the check
        // comes before its properties are read.
        auto* comic = dynamic_cast<CDidudVector*>(doc.VectorAt(0, 0));
        ASSERT_NE(comic, nullptr);
        EXPECT_EQ(comic->prop.type, kVectorComic);
        EXPECT_EQ(comic->prop.comic.open, c.spread) << c.kind;
        EXPECT_EQ(comic->prop.comic.innerWidth, c.innerWidth) << c.kind;
        // The template layer belongs to the new document and is no step that could be undone.
        EXPECT_EQ(child->Undo.Count(), 0);
    }
    // Other presets (an A4 paper, none) add nothing.
    for (int kind : {-1, 4, 9}) {
        TMDIChild* child = CreateDocument(100, 100, 350, 2, false, TBpp32{0xFFFFFFFFu}, kind);
        EXPECT_EQ(child->Engine()->layers.count, 1) << kind;
    }
    InstallVectorServices(before);
}

TEST_F(ChildWindow, NewChildHoldsTheImageWithoutAFile) {
    OpenFrame();
    CImage32 image(40, 30);
    image.Fill(TBpp32{0});
    // One green pixel on an otherwise clear image shows that the picture arrives at the right
    // place, which the size alone would not tell.
    image.PixelSet(5, 6, TBpp32{0xFF00FF00u});
    TMDIChild* child = CreateNewChild(&image, nullptr, nullptr, 0);
    CDidudEngine& doc = *child->Engine();
    EXPECT_EQ(doc.width, 40);
    EXPECT_EQ(doc.height, 30);
    EXPECT_EQ(doc.Dpi(), 600) << "a resolution of 0 becomes 600";
    EXPECT_EQ(doc.LayerAt(0)->image32.PixelGet(5, 6).c, 0xFF00FF00u);
    // Without a file the name stays empty, unlike the Untitled that File > New gives, and the
    // caption is built from the empty name.
    EXPECT_EQ(doc.name, u"");
    EXPECT_EQ(form->AC(), child);
    EXPECT_EQ(child->Caption(), UnicodeString(ChildCaption(u"", child->View.info->zoom, false)));
}

}  // namespace
}  // namespace vuvo::main_test

namespace vuvo::main_test {
namespace {

TEST_F(ChildWindow, CtrlNOpensTheNewDocumentDialog) {
    OpenFrame();
    form->Show();
    driver::Session session;
    // Cancel leaves no trace in the program, so the flag is what proves that the dialog was opened
    // at all.
    bool asked = false;
    driver::ExpectModal(u"FormNew", [&](TForm& dialog) {
        asked = true;
        driver::Click(*static_cast<TFormNew&>(dialog).BitBtnCancel);
    });
    driver::PressKey(*form, 'N', TShiftState() << ssCtrl);
    EXPECT_TRUE(asked);
    EXPECT_EQ(ActiveChild(), nullptr) << "Cancel makes nothing";
}

// Without a window manager nothing inside the main window has the keyboard until a click: Qt then gives the
// keys to the outer window itself. The first activation gives the window the keyboard, so Ctrl+N sent where
// Qt sends it reaches the window's shortcuts.
TEST_F(ChildWindow, CtrlNReachesTheFreshlyShownWindowBeforeAnyClick) {
    OpenFrame();
    form->Show();
    // The events of showing the window are handled first, since the keyboard focus is read from it
    // right afterwards.
    QApplication::processEvents();
    QWidget* outer = WidgetOf(*form)->window();
    // The key goes to the widget with the focus or, if there is none, to the outer window.
    QWidget* target = outer->focusWidget() ? outer->focusWidget() : outer;
    driver::Session session;
    bool asked = false;
    driver::ExpectModal(u"FormNew", [&](TForm& dialog) {
        asked = true;
        driver::Click(*static_cast<TFormNew&>(dialog).BitBtnCancel);
    });
    QKeyEvent press(QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier);
    // sendEvent delivers before it returns, so the event may live on the stack and the flag can be
    // checked on the next line.
    QApplication::sendEvent(target, &press);
    EXPECT_TRUE(asked);
}

}  // namespace
}  // namespace vuvo::main_test

namespace vuvo::main_test {
namespace {

// The engine's redraw marks reach the view of the document in front, whichever window closes first.
TEST_F(ChildWindow, DocumentServicesFollowTheActiveWindowAndLeaveWithIt) {
    OpenFrame();
    TMDIChild* a = CreateDocument(100, 100, 300, 2, false, TBpp32{0xFFFFFFFFu}, -1);
    TMDIChild* b = CreateDocument(120, 100, 300, 2, false, TBpp32{0xFFFFFFFFu}, -1);
    NRECT rect;
    bool whole = false;
    // Creating the windows has left marks of its own. Taking them here empties both views, so a
    // later true can only come from the mark set below.
    a->View.TakeDirty(&rect, &whole);
    b->View.TakeDirty(&rect, &whole);
    CurrentViewServices().AddDirty(1, 1, 5, 5);
    EXPECT_FALSE(a->View.TakeDirty(&rect, &whole));
    EXPECT_TRUE(b->View.TakeDirty(&rect, &whole)) << "the mark reached the window in front";
    delete a;  // the first window closes while the second is in front
    // Closing the window behind must not take away the services of the one in front: the mark
    // still has to reach b.
    CurrentViewServices().AddDirty(1, 1, 5, 5);
    EXPECT_TRUE(b->View.TakeDirty(&rect, &whole));
    delete b;
    // Addresses are compared: with the last window closed, both slots must hold their default
    // objects again.
    EXPECT_EQ(&CurrentViewServices(), &ViewServicesSlot::Default()) << "nothing of a closed window stays";
    EXPECT_EQ(&CurrentViewWindowServices(), &ViewWindowServicesSlot::Default());
}

}  // namespace
}  // namespace vuvo::main_test

namespace vuvo::main_test {
namespace {

// A clock of its own for the key test, which sets the time that has to turn up in KeyTick.
uint64_t gHookTestNow = 5000;
uint64_t HookTestTick() { return gHookTestNow; }

// A key released on a bar's list is the window's key: its time is noted as for any key of the window.
TEST_F(ChildWindow, KeysOnTheBarsListsReachTheWindow) {
    SetTickSourceForTesting(HookTestTick);
    TMDIChild& child = NewDocument(100, 100);
    child.input.KeyTick = 0;
    gHookTestNow = 7000;
    for (TComboBox* box : {child.transformBars.ComboBoxFilter, child.transformBars.ComboBoxFilter2}) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, "b");
        // The key is sent to the list's own widget and not to the window, so the noted time shows
        // that it was passed on.
        QApplication::sendEvent(WidgetOf(*box), &release);
        EXPECT_EQ(child.input.KeyTick, 7000u);
        // Set back to 0, so that the second list is judged by its own key and not by the first
        // one's.
        child.input.KeyTick = 0;
    }
    SetTickSourceForTesting(nullptr);
}

}  // namespace
}  // namespace vuvo::main_test

namespace vuvo::main_test {
namespace {

// A press on each icon of the current material's bar, through the window's own mouse events, reaches the
// canvas input: 0 turns the picture (a drag), 1 and 2 move it up and down the list, 3 deletes it, 4 (the
// properties, which have no dialog) does nothing. The bar shows the resource window's icons.
TEST_F(ChildWindow, EachMaterialIconPressReachesTheCanvasInput) {
    TFormResource resource(nullptr);
    BindWindow(&resource);
    const CDidudTool kept = DidudTool();
    DidudTool().SetPath();
    OpenFrame();
    const struct {
        const char* what;
        int icon;
        int growth;
        const char* label;
        std::vector<int> order;  // the pictures' places afterwards, by the order they were added
    } rows[] = {
        {"rotate", 0, 1, "Material (Rotate)", {0, 1, 2}}, {"up", 1, 1, "Upper", {0, 2, 1}},
        {"down", 2, 1, "Lower", {1, 0, 2}},                {"delete", 3, 1, "Delete Material", {0, 2}},
        {"properties", 4, 0, "", {0, 1, 2}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TMDIChild* child = CreateDocument(300, 240, 300, 2, true, TBpp32{0xFFFFFFFFu}, -1);
        child->popups.ShowPopup = [](TPopupMenu*, int, int) {};
        child->Zoom(1.0);
        CImage32 picture(20, 20);
        picture.Fill(TBpp32{0xFFCC0000u});
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(EventAddMaterial(child->Event.OperationContext(), picture, 60 + 70 * i, 60));
        auto& list = child->Engine()->ActiveLayer()->materials->materials;
        // The pictures stand at different x places, so the remembered values identify them after
        // the list has been reordered.
        std::vector<double> xs;
        for (int i = 0; i < 3; ++i) xs.push_back(list.get(i)->x);
        // The middle one of three is made current, because it can move both up and down. The index
        // is set in both places that hold it.
        list.current = list.flags.current = 1;
        // The bar's rectangle and the window's pixels are read next, so the view is brought up to
        // date first.
        child->UpdateView();
        const NRECT bar = child->View.aux->materialBar;
        // Five icons of 30 pixels side by side.
        ASSERT_EQ(bar.w, 150);
        const CImage32 icon = resource.MaterialIcon(row.icon);
        int shown = 0, opaque = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x) {
                // Only fully opaque pixels are compared, as the others would be mixed with the
                // canvas below. At least 21 of them are needed for the comparison to say
                // something.
                if (icon.PixelGet(x, y).A() != 255) continue;
                ++opaque;
                shown += child->View.Window()->PixelGet(bar.x + 30 * row.icon + x, bar.y + y) == icon.PixelGet(x, y);
            }
        EXPECT_GT(opaque, 20);
        if (row.icon < 4) {
            EXPECT_EQ(shown, opaque) << "the icon of the resource window, at full strength";
        }
        const int before = child->Undo.Count();
        // The middle of the icon: for icon 2 that is 60 + 15 = 75 pixels from the left end of the
        // bar.
        const int x = bar.x + 30 * row.icon + 15, y = bar.y + 15;
        const double rotBefore = list.get(1)->rot;
        driver::MouseDown(*child, mbLeft, {}, x, y);
        driver::MouseMove(*child, TShiftState() << ssLeft, x + 6, y);
        // The pointer ends 60 pixels to the right and 80 above, well off the icon. For the turn
        // this is the drag; for the others it shows that the press alone chose the action.
        driver::MouseMove(*child, TShiftState() << ssLeft, x + 60, y - 80);
        driver::MouseUp(*child, mbLeft, {}, x + 60, y - 80);
        EXPECT_EQ(child->Undo.Count() - before, row.growth);
        if (row.growth > 0) {
            ASSERT_NE(child->Undo.NextUndo(), nullptr);
            EXPECT_EQ(child->Undo.NextUndo()->label, row.label);
        }
        // An assertion, since the loop below reads the list by index and a deletion leaves it one
        // shorter.
        ASSERT_EQ(list.count, static_cast<int>(row.order.size()));
        for (size_t i = 0; i < row.order.size(); ++i)
            EXPECT_EQ(list.get(static_cast<int>(i))->x, xs[static_cast<size_t>(row.order[i])]) << "place " << i;
        if (row.icon == 0) {
            EXPECT_NE(list.get(1)->rot, rotBefore) << "the picture turned";
            form->Action(u"ActionEditUndo")->Execute();
            EXPECT_EQ(list.get(1)->rot, rotBefore) << "and undo through the window turns it back";
        }
        // The window goes before the next round opens its own, so each round works on a single
        // document.
        delete child;
    }
    DidudTool() = kept;
}

// The window's history is bound to its document, new or swapped in: a layer dragged with the move tool
// through the window comes back to its place and pixels on undo.
TEST_F(ChildWindow, ALayerMovedThroughTheWindowComesBackInPlaceOnUndo) {
    const CDidudTool kept = DidudTool();
    DidudTool().SetMove();
    OpenFrame();
    const struct {
        const char* what;
        // The two ways of getting a document are held as functions, so each is opened only when
        // its round begins.
        std::function<TMDIChild*()> open;
    } rows[] = {
        {"a new document", [] { return CreateDocument(200, 160, 300, 2, false, TBpp32{0xFFFFFFFFu}, -1); }},
        {"a document swapped in",
         [] {
             CImage32 image(200, 160);
             image.Fill(TBpp32{0u});
             return CreateNewChild(&image, nullptr, nullptr, 300);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TMDIChild* child = row.open();
        child->Zoom(1.0);
        CDidudLayer* layer = child->Engine()->ActiveLayer();
        ASSERT_NE(layer, nullptr);
        CFillInfo<TBpp32> ink;
        ink.color = TBpp32{0xFF000000u};
        // The square is written straight into the layer's pixels, covering 50 to 69 both ways, and
        // OnUpdate then tells the layer of the change.
        layer->image32.Fill(&ink, 50, 50, 20, 20);
        layer->OnUpdate();
        // Takes canvas points: subtracting the layer's offset gives the same answer whether a move
        // shifts the offset or the pixels.
        auto alphaAt = [layer](int x, int y) { return layer->image32.PixelGet(x - layer->ofsx, y - layer->ofsy).A(); };
        const NRECT place = LayerPlacement(*layer);
        const int before = child->Undo.Count();
        double x0, y0, x1, y1;
        // From (60, 60) to (90, 80) is a move of 30 and 20. The square then covers x 80 to 99 and
        // y 70 to 89, so (85, 75) is inked and (55, 55) is clear.
        child->View.ImageToClient(60, 60, &x0, &y0);
        child->View.ImageToClient(90, 80, &x1, &y1);
        driver::MouseDown(*child, mbLeft, {}, int(x0), int(y0));
        for (int i = 1; i <= 10; ++i)
            driver::MouseMove(*child, TShiftState() << ssLeft, int(x0 + (x1 - x0) * i / 10),
                              int(y0 + (y1 - y0) * i / 10));
        driver::MouseUp(*child, mbLeft, {}, int(x1), int(y1));
        ASSERT_EQ(child->Undo.Count() - before, 1);
        EXPECT_EQ(child->Undo.NextUndo()->label, "Move Layer");
        EXPECT_EQ(alphaAt(85, 75), 255) << "the square moved by (30, 20)";
        EXPECT_EQ(alphaAt(55, 55), 0);
        form->Action(u"ActionEditUndo")->Execute();
        // The layer pointer from before the move is used on purpose of the check: undo must
        // restore that same layer.
        EXPECT_EQ(LayerPlacement(*layer), place) << "the same layer, back in its place";
        EXPECT_EQ(alphaAt(55, 55), 255);
        EXPECT_EQ(alphaAt(85, 75), 0);
        delete child;
    }
    DidudTool() = kept;
}

// A step undone on the document of a window behind marks that window's view, not the view of the window
// in front.
TEST_F(ChildWindow, TheDocumentOfAWindowBehindMarksItsOwnView) {
    OpenFrame();
    TMDIChild* behind = CreateDocument(100, 100, 300, 2, false, TBpp32{0xFFFFFFFFu}, -1);
    TMDIChild* front = CreateDocument(120, 100, 300, 2, false, TBpp32{0xFFFFFFFFu}, -1);
    ASSERT_EQ(form->AC(), front);
    CDidudEngine& doc = *behind->Engine();
    CDidudLayer* layer = doc.ActiveLayer();
    const NRECT r(10, 10, 20, 20);
    // The old pixels of the rectangle are saved before the fill overwrites them; the other way
    // round undo would bring back the black square.
    behind->Undo.PushUndoRect(layer->image32, &r, 0, "Brush");
    CFillInfo<TBpp32> ink;
    ink.color = TBpp32{0xFF000000u};
    layer->image32.Fill(&ink, 10, 10, 20, 20);
    NRECT rect;
    bool whole = false;
    behind->View.TakeDirty(&rect, &whole);
    front->View.TakeDirty(&rect, &whole);
    // The step is undone on the history of the window behind, not through the menu, which acts on
    // the window in front.
    ASSERT_TRUE(behind->Undo.PopUndo(doc));
    EXPECT_TRUE(behind->View.TakeDirty(&rect, &whole));
    EXPECT_FALSE(front->View.TakeDirty(&rect, &whole));
    delete front;
    delete behind;
}

// Counts the progress brackets it is asked to show.
class ChildFormCountingProgress : public WindowServices {
public:
    void BeginProgress() override { ++begins; }
    bool ReportProgress(const CProgressCallbackInfo&) override { return true; }
    void EndProgress() override { ++ends; }
    // Two counters, so a bracket that is opened but not closed shows up as a difference.
    int begins = 0, ends = 0;
};

// A long operation on a window's document shows its progress in the window services that window was
// given, and keeps them when a new engine is swapped in; a window given none uses the process-wide ones.
TEST_F(ChildWindow, LongOperationsReportToTheWindowOfTheirDocument) {
    const CDidudTool kept = DidudTool();
    DidudTool().SetFillBucket();
    ChildFormCountingProgress installed, own;
    // Declared after the two counting objects, so it is released before they are destroyed.
    ScopedWindowServices scope(&installed);
    OpenFrame();
    TMDIChild* a = CreateDocument(120, 100, 300, 2, true, TBpp32{0xFFFFFFFFu}, -1);
    TMDIChild* b = CreateDocument(120, 100, 300, 2, true, TBpp32{0xFFFFFFFFu}, -1);
    // Only the first window gets services of its own; the second is left with the installed ones,
    // for comparison.
    a->SetWindowServices(&own);
    auto fillIn = [](TMDIChild* child) {
        child->Zoom(1.0);
        double x, y;
        child->View.ImageToClient(60, 50, &x, &y);
        child->FormMouseDown(mbLeft, {}, int(x), int(y));
        child->FormMouseUp(mbLeft, {}, int(x), int(y));
        // The label proves that the fill really ran, so a count of 0 progress brackets cannot come
        // from a click that did nothing.
        EXPECT_EQ(child->Undo.NextUndo() ? child->Undo.NextUndo()->label : std::string(), "Fill (Bucket)");
    };
    fillIn(a);
    EXPECT_EQ(own.begins, 1);
    EXPECT_EQ(own.ends, 1);
    EXPECT_EQ(installed.begins, 0);
    fillIn(b);
    EXPECT_EQ(installed.begins, 1);
    EXPECT_EQ(own.begins, 1);
    // The new engine shares the alignment and the system of the old one and is handed over with a
    // move, so the window owns it from then on.
    auto swapped = std::make_unique<CDidudEngine>(a->Engine()->align, a->Engine()->system);
    ASSERT_TRUE(swapped->Initialize(80, 60, 2));
    a->SetCore(std::move(swapped));
    EXPECT_EQ(&a->Engine()->Windows(), &own) << "the swapped-in document gets them too";
    // The windows are deleted inside the test, while the services object the first one points to
    // still exists.
    delete a;
    delete b;
    DidudTool() = kept;
}

// A document swapped into a window starts a history of its own: the steps of the one it replaced held layers
// of a document that is gone, and counting the history's memory (the layer window's status) read them.
TEST_F(ChildWindow, ASwappedInDocumentStartsWithAnEmptyHistory) {
    OpenFrame();
    TMDIChild* child = CreateDocument(120, 100, 300, 2, false, TBpp32{0xFFFFFFFFu}, -1);
    int index = -1;
    ASSERT_NE(child->Engine()->AddLayer32(&index, false, false), nullptr);
    // One step is pushed by hand, and its presence is asserted, so that there is a history to lose
    // when the document is replaced.
    child->Undo.PushUndoLayerAdd(child->Engine()->ActiveIndex(), "Layer Add");
    ASSERT_TRUE(child->Undo.CanUndo());
    auto swapped = std::make_unique<CDidudEngine>(child->Engine()->align, child->Engine()->system);
    ASSERT_TRUE(swapped->Initialize(80, 60, 2));
    child->SetCore(std::move(swapped));
    EXPECT_FALSE(child->Undo.CanUndo());
    EXPECT_FALSE(child->Undo.CanRedo());
    EXPECT_EQ(child->Undo.Size(), 0u);
    delete child;
}

}  // namespace
}  // namespace vuvo::main_test

namespace vuvo::main_test {
namespace {

// Stands in for the object window: records where the document window asks for a text.
class RecordingObjectWindow : public TForm, public IObjectWindowCommands {
public:
    RecordingObjectWindow() : TForm(Application) { SetName(u"FormObject"); }
    void SetClipboardCut() override {}
    void SetClipboardCopy() override {}
    void PasteClipboard() override {}
    void ChangeCutState() override {}
    void ObjectDeleteItemClick() override {}
    bool ClipboardIsVector() const override { return false; }
    // Answers true as if a text had been added but leaves the layer alone, so the cases below do
    // not change the document for each other.
    bool AddText(int x, int y) override {
        asked.push_back({x, y});
        return true;
    }
    std::vector<std::pair<int, int>> asked;
};

// The text tool adds a text where it is let go, only when both its press and its release may take one.
TEST_F(ChildWindow, TheTextToolsReleaseAsksTheObjectWindowForAText) {
    ScopedVectorServices services{&TheVectorObjectServices()};
    OpenFrame();
    CDidudTool& tool = DidudTool();
    const CDidudTool saved = tool;
    TMDIChild* child = CreateDocument(200, 150, 300, kLayerVector, true, TBpp32{0xFFFFFFFFu}, -1);
    ASSERT_NE(child, nullptr);
    child->popups.ShowPopup = [](TPopupMenu*, int, int) {};
    child->Zoom(1.0);
    const auto client = [&](double ix, double iy) {
        double cx = 0, cy = 0;
        child->View.ImageToClient(ix, iy, &cx, &cy);
        // Client points are rounded here, not cut, and callers pass pixel centres such as 40.5 to
        // stay clear of the border between two pixels.
        return TPoint{static_cast<int>(std::lround(cx)), static_cast<int>(std::lround(cy))};
    };
    // A text object at (100, 20).
    CDidudLayer* layer = child->Engine()->ActiveLayer();
    auto* text = dynamic_cast<CDidudVector*>(layer->vectors.add()->object.get());
    ASSERT_NE(text, nullptr);
    text->SetParent(child->Engine());
    text->SetText(u"t");
    text->balloon.lines = {u"MMMM"};
    text->balloon.charSize = 40;
    // The lines and the size are written directly, so the text has to be laid out again before its
    // rectangle can be used. Being wider than 10 pixels, the object at (100, 20) covers the press
    // at x 105.
    text->UpdateText();
    text->SetOffset(100, 20);
    ASSERT_GT(text->rect.w, 10);
    struct Case {
        const char* what;
        TToolKind kind;
        TMouseButton button;
        TPoint press, release;  // canvas points
        bool locked;
        bool asked;
    } const cases[] = {
        {"inside the canvas", tkText, mbLeft, {40, 60}, {51, 70}, false, true},
        {"another tool", tkBrush, mbLeft, {40, 60}, {40, 60}, false, false},
        {"released past the canvas", tkText, mbLeft, {40, 60}, {260, 70}, false, false},
        {"on a text object, which it edits instead", tkText, mbLeft, {105, 25}, {106, 26}, false, false},
        {"a locked layer", tkText, mbLeft, {40, 60}, {40, 60}, true, false},
    };
    auto recorder = std::make_unique<RecordingObjectWindow>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tool = CDidudTool{};
        tool.kind = c.kind;
        // The lock is set anew in each round, so the last case does not depend on the order of the
        // cases.
        layer->locked = c.locked;
        recorder->asked.clear();
        const TPoint from = client(c.press.x + 0.5, c.press.y + 0.5), to = client(c.release.x + 0.5, c.release.y + 0.5);
        child->FormMouseDown(c.button, {}, from.x, from.y);
        child->FormMouseMove(TShiftState() << ssLeft, to.x, to.y);
        child->FormMouseUp(c.button, {}, to.x, to.y);
        if (c.asked) {
            ASSERT_EQ(recorder->asked.size(), 1u);
            EXPECT_EQ(recorder->asked[0], std::make_pair(c.release.x, c.release.y)) << "the release point, cut to whole pixels";
        } else {
            EXPECT_TRUE(recorder->asked.empty());
        }
    }
    layer->locked = false;
    // The recorder bears the name FormObject, so it is deleted before the real object window is
    // made.
    recorder.reset();

    // The real object window asks in its text dialog and adds the text where the tool was let go.
    form->Show();
    std::unique_ptr<TFormObject> objects(BindWindow(new TFormObject(Application)));
    tool = CDidudTool{};
    tool.kind = tkText;
    const int before = layer->VectorNum();
    {
        driver::Session session;
        // The dialog opens during the release further down, so its answer is registered first. The
        // dialog's timer is fired by hand after typing, which spares the test the wait.
        driver::ExpectModal(u"FormObjectText", [](TForm& f) {
            auto& d = dynamic_cast<TFormObjectText&>(f);
            driver::TypeText(*d.Memo, u"pimola");
            driver::FireTimer(*d.Timer);
            driver::Click(*d.BitBtnOk);
        });
        const TPoint at = client(30.5, 90.5);
        child->FormMouseDown(mbLeft, {}, at.x, at.y);
        child->FormMouseUp(mbLeft, {}, at.x, at.y);
    }
    ASSERT_EQ(layer->VectorNum(), before + 1);
    const auto* added = dynamic_cast<const CDidudVector*>(layer->Vector(layer->vectors.current));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->prop.name, u"pimola");
    // The click at (30.5, 90.5) has to come out as the whole pixel (30, 90).
    EXPECT_EQ(added->OfsX(), 30);
    EXPECT_EQ(added->OfsY(), 90);
    EXPECT_EQ(child->Undo.NextUndo()->label, "Vector (Add Text)");
    tool = saved;
}

}  // namespace
}  // namespace vuvo::main_test
