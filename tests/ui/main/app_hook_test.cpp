// The main window's message hook with the pen: tablet events through the toolkit into the document's
// canvas, the hint text without a document, the eraser end, Alt and Space, leaving for another program and
// coming back, and the tablet commands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/brush_info/brush_info.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "input/tablet.h"
#include "platform/clock.h"
#include "platform/pen.h"
#include "tests/ui/main/main_window_fixture.h"
#include "toolkit/action.h"
#include "toolkit/install.h"
#include "toolkit/qt/qt_surface_presenter.h"
#include "toolkit/statusbar.h"
#include "toolkit/testing/driver.h"
#include "ui/dialogs/new_form.h"
#include "ui/languages/message_tables.h"
#include "ui/main/child_form.h"
#include "ui/main/window_table.h"
#include "ui/toolwindows/tool_form.h"

namespace vuvo::main_test {
namespace {

using Kind = driver::TabletSample::Kind;

class PenHook : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        SetPenServiceInstalled(true);
        newForm.reset(BindWindow(new TFormNew(nullptr)));
        DidudTool() = CDidudTool{};
        TMainForm* raw = nullptr;
        Application->CreateForm(raw);
        form.reset(raw);
        form->SetClientWidth(800);
        form->SetClientHeight(600);
        form->Show();
        ASSERT_TRUE(form->pen.Tablet->open);
        // The tool window keeps the tool the eraser end gives back.
        tools = BindWindow(new TFormToolbar(Application));
        // A 10-pixel black pen that draws at full strength wherever the pressure is above 0.
        CBrushInfo& pen = *form->DidudControl->BrushNormal();
        pen.SetPen();
        pen.size = 10.0;
        pen.pressWidth = false;
        pen.pressTrans = false;
        pen.correction = 0;
        form->DidudControl->SetColor(Bpp32(0xFF000000u));
    }
    void TearDown() override {
        SetTickSourceForTesting(nullptr);
        while (form && form->MDIChildCount() > 0) delete form->MDIChildren(0);
        delete tools;
        tools = nullptr;
        MainWindowTest::TearDown();
        newForm.reset();
        SetPenServiceInstalled(false);
        SetPenPresentImmediate(false);
        DidudTool() = CDidudTool{};
    }

    TMDIChild& Document() {
        TMDIChild* child = CreateDocument(200, 200, 300, 2, true, TBpp32{0xFFFFFFFFu}, -1);
        EXPECT_NE(child, nullptr);
        child->SetBounds(0, 0, 320, 320);
        child->Zoom(1.0);
        child->View.SetViewCenter(100, 100);
        child->View.info->AlignView();
        driver::ProcessMessages();
        return *child;
    }
    // The client point of an image point, in whole pixels as the mouse has them.
    static QPointF At(TMDIChild& child, double x, double y) {
        double cx = 0, cy = 0;
        child.View.ImageToClient(x, y, &cx, &cy);
        return {std::floor(cx), std::floor(cy)};
    }
    static void Pen(TForm& target, Kind kind, QPointF at, double pressure = 0, bool eraser = false, double xTilt = 0) {
        driver::TabletSample s;
        s.kind = kind;
        s.x = at.x();
        s.y = at.y();
        s.pressure = pressure;
        s.eraser = eraser;
        s.xTilt = xTilt;
        driver::Tablet(target, s);
    }
    // The pen enters, presses at the first image point, moves through the others, and (unless told not to)
    // lifts.
    void Stroke(TMDIChild& child, const std::vector<QPointF>& image, bool lift = true) {
        Pen(child, Kind::Enter, {});
        Pen(child, Kind::Press, At(child, image[0].x(), image[0].y()), 1.0);
        for (size_t i = 1; i < image.size(); ++i) Pen(child, Kind::Move, At(child, image[i].x(), image[i].y()), 1.0);
        if (lift) Pen(child, Kind::Release, At(child, image.back().x(), image.back().y()));
    }
    static uint32_t Pixel(TMDIChild& child, int x, int y) {
        return child.Engine()->LayerAt(0)->image32.PixelGet(x, y).c;
    }
    static std::vector<uint32_t> Row(TMDIChild& child, int y) {
        std::vector<uint32_t> row;
        for (int x = 0; x < 200; ++x) row.push_back(Pixel(child, x, y));
        return row;
    }
    std::unique_ptr<TFormNew> newForm;
    TFormToolbar* tools = nullptr;
    ScopedSurfacePresenter presenter{&QtSurfacePresenter()};
};

const std::vector<QPointF> kAppHookLine = {{20, 100}, {40, 100}, {60, 100}, {80, 100}};

// A pen stroke through the toolkit draws what the same mouse stroke draws, with one record; the mouse
// events Qt makes of the pen's events add nothing of their own.
TEST_F(PenHook, APenStrokeDrawsOnceLikeTheMouse) {
    TMDIChild& pen = Document();
    Stroke(pen, kAppHookLine);
    ASSERT_EQ(pen.Undo.Count(), 1);
    EXPECT_EQ(pen.Undo.NextUndo()->label, "Brush");
    EXPECT_FALSE(pen.Event.brush.Drawing());
    EXPECT_EQ(Pixel(pen, 50, 100), 0xFF000000u);
    EXPECT_EQ(Pixel(pen, 50, 108), 0u);
    EXPECT_EQ(Pixel(pen, 12, 100), 0u);
    Pen(pen, Kind::Leave, {});

    TMDIChild& mouse = Document();
    const QPointF first = At(mouse, 20, 100);
    mouse.FormMouseDown(mbLeft, {}, int(first.x()), int(first.y()));
    for (size_t i = 1; i < kAppHookLine.size(); ++i) {
        const QPointF p = At(mouse, kAppHookLine[i].x(), kAppHookLine[i].y());
        mouse.FormMouseMove({}, int(p.x()), int(p.y()));
    }
    const QPointF last = At(mouse, 80, 100);
    mouse.FormMouseUp(mbLeft, {}, int(last.x()), int(last.y()));
    ASSERT_EQ(mouse.Undo.Count(), 1);
    for (int y : {95, 100, 104}) EXPECT_EQ(Row(mouse, y), Row(pen, y)) << "row " << y;
}

// The position drawn is the event's own: a packet far from the last one draws where it is, not where the
// previous packet was.
TEST_F(PenHook, EachPacketDrawsAtItsOwnPosition) {
    TMDIChild& child = Document();
    Stroke(child, {{30, 60}, {30, 80}, {30, 100}, {30, 120}, {30, 140}});
    ASSERT_EQ(child.Undo.Count(), 1);
    EXPECT_EQ(Pixel(child, 30, 139), 0xFF000000u) << "the last packet was drawn";
}

// Leaving for another program, or the pen leaving the tablet, in the middle of a stroke: the stroke
// closes with exactly one record; leaving also forgets the keys held.
TEST_F(PenHook, AStrokeNeverOutlivesTheApplicationOrThePen) {
    struct Row {
        const char* what;
        bool deactivate;
    };
    for (const Row& row : {Row{"application inactive", true}, Row{"pen leaves", false}}) {
        SCOPED_TRACE(row.what);
        TMDIChild& child = Document();
        Stroke(child, kAppHookLine, false);
        dialogs.SetKeyDown(vk::Shift, true);
        driver::KeyDown(child, vk::Shift);
        ASSERT_TRUE(child.Event.brush.Drawing());
        if (row.deactivate) {
            QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
            QCoreApplication::sendEvent(QCoreApplication::instance(), &inactive);
        } else {
            Pen(child, Kind::Leave, {});
        }
        EXPECT_FALSE(child.Event.brush.Drawing());
        EXPECT_EQ(child.Undo.Count(), 1);
        EXPECT_EQ(Pixel(child, 50, 100), 0xFF000000u);
        EXPECT_EQ(child.Event.NoKeydown(), row.deactivate);
        // What comes after the close adds nothing: the mouse release, the pen's lift.
        const QPointF end = At(child, 80, 100);
        child.FormMouseUp(mbLeft, {}, int(end.x()), int(end.y()));
        Pen(child, Kind::Release, end);
        EXPECT_EQ(child.Undo.Count(), 1);
        QApplicationStateChangeEvent active(Qt::ApplicationActive);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &active);
        dialogs.SetKeyDown(vk::Shift, false);
        driver::KeyUp(child, vk::Shift);
        delete &child;
    }
}

// With low latency and the pen near, the stroke filter lets every packet through and each accepted sample
// is on the screen before the next packet comes (after the touch the brush runs two samples behind, shown
// meanwhile as pending ink, and the close draws those two); without it the samples are filtered and shown with the next frame.
TEST_F(PenHook, LowLatencyPresentsEverySample) {
    struct Row {
        bool lowLatency;
        int64_t timeLimit;
        double distanceLimit;
    };
    for (const Row& row : {Row{true, 0, 0.0}, Row{false, 25, 1.0}}) {
        SCOPED_TRACE(row.lowLatency ? "low latency" : "filtered");
        form->DidudControl->lowLatency = row.lowLatency;
        TMDIChild& child = Document();
        std::vector<QPointF> line;
        for (int i = 0; i < 12; ++i) line.push_back(QPointF(20 + 3 * i, 100 + (i % 2)));
        const uint64_t start = QtSurfacePresenterImpl::immediateRepaints;
        Pen(child, Kind::Enter, {});
        std::vector<uint64_t> perPacket;
        for (size_t i = 0; i < line.size(); ++i) {
            const uint64_t before = QtSurfacePresenterImpl::immediateRepaints;
            Pen(child, i == 0 ? Kind::Press : Kind::Move, At(child, line[i].x(), line[i].y()), 1.0);
            perPacket.push_back(QtSurfacePresenterImpl::immediateRepaints - before);
        }
        EXPECT_EQ(form->DidudControl->stroke.timeLimit, row.timeLimit);
        EXPECT_EQ(form->DidudControl->stroke.distanceLimit, row.distanceLimit);
        const int accepted = form->DidudControl->stroke.Count();
        Pen(child, Kind::Release, At(child, line.back().x(), line.back().y()));
        Pen(child, Kind::Leave, {});
        EXPECT_EQ(child.Undo.Count(), 1);
        if (row.lowLatency) {
            EXPECT_EQ(accepted, static_cast<int>(line.size()));
            // The two samples the brush holds back show as pending ink, so every packet presents once, and the
            // close presents the two real segments.
            EXPECT_EQ(QtSurfacePresenterImpl::immediateRepaints - start, static_cast<uint64_t>(accepted) + 2u);
            EXPECT_EQ(perPacket[0], 1u) << "the touch shows at once";
            for (size_t i = 1; i < perPacket.size(); ++i) EXPECT_EQ(perPacket[i], 1u) << "packet " << i;
        } else {
            EXPECT_EQ(QtSurfacePresenterImpl::immediateRepaints - start, 0u);
        }
        EXPECT_FALSE(PenPresentImmediate()) << "the mouse's strokes are presented as usual again";
        delete &child;
    }
}

// A key held down repeats as the desktop sends it (release and press pairs flagged as repeats): the hand
// mode of Space holds throughout and ends with the real release. A lone Alt, sent as the window system
// does (shortcut override first), reaches the canvas and leaves the menu bar alone.
TEST_F(PenHook, HeldSpaceKeepsItsModeAndALoneAltLeavesTheMenuBarAlone) {
    TMDIChild& child = Document();
    dialogs.SetKeyDown(vk::Space, true);
    driver::KeyDown(child, vk::Space);
    EXPECT_EQ(child.Event.keyMode, 1);
    for (int i = 0; i < 3; ++i) {
        driver::SendKeyEvent(child, QEvent::KeyRelease, vk::Space, {}, true);
        EXPECT_EQ(child.Event.keyMode, 1) << "repeat " << i;
        driver::KeyDown(child, vk::Space, {}, true);
        EXPECT_EQ(child.Event.keyMode, 1) << "repeat " << i;
    }
    dialogs.SetKeyDown(vk::Space, false);
    driver::KeyUp(child, vk::Space);
    EXPECT_EQ(child.Event.keyMode, 0);

    auto* bar = WidgetOf(*form)->window()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    // A style whose menu bar takes a lone Alt for its keyboard mode.
    std::unique_ptr<QStyle> style(QStyleFactory::create("Windows"));
    ASSERT_NE(style, nullptr);
    bar->setStyle(style.get());
    ASSERT_TRUE(bar->style()->styleHint(QStyle::SH_MenuBar_AltKeyNavigation, nullptr, bar));
    QWidget* target = driver::KeyTarget(child);
    dialogs.SetKeyDown(vk::Menu, true);
    QKeyEvent overrideAlt(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier);
    QApplication::sendEvent(target, &overrideAlt);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QApplication::sendEvent(target, &press);
    const int altMode = child.Event.keyMode;
    dialogs.SetKeyDown(vk::Menu, false);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
    driver::ProcessMessages();
    EXPECT_EQ(altMode, 5) << "the brush's eyedropper while Alt is held";
    EXPECT_EQ(child.Event.keyMode, 0);
    EXPECT_EQ(bar->activeAction(), nullptr);
    EXPECT_FALSE(bar->hasFocus());
    bar->setStyle(nullptr);
}

// Without a document the hint panel shows the pen's values (positions cut to whole pixels), and that the
// pen is not recognised once it leaves; with a document the canvas has the panel.
TEST_F(PenHook, TheHintShowsThePenWithoutADocument) {
    const QPointF at(10.7, 20.2);
    const QPointF global = WidgetOf(*form)->mapToGlobal(at);
    const std::u16string position = u" x " + utf8_to_unicode(std::to_string(static_cast<long long>(global.x()))) +
                                    u" y " + utf8_to_unicode(std::to_string(static_cast<long long>(global.y())));
    const std::u16string head = MainStr(24) + u" :  p ";
    struct Row {
        const char* what;
        Kind kind;
        double pressure;
        bool eraser;
        double xTilt;
        std::u16string hint;
    };
    const Row rows[] = {
        {"half pressure", Kind::Move, 0.5, false, 0, head + u"512/1024" + position + u" alt 1.000"},
        {"eraser end", Kind::Move, 0.25, true, 0, head + u"256/1024" + position + u" alt -1.000"},
        {"tilted by 60 degrees", Kind::Move, 1.0, false, 60, head + u"1024/1024" + position + u" alt 0.333"},
        {"pen gone", Kind::Leave, 0, false, 0, MainStr(25)},
    };
    Pen(*form, Kind::Enter, {});
    for (const Row& row : rows) {
        Pen(*form, row.kind, at, row.pressure, row.eraser, row.xTilt);
        EXPECT_EQ(form->StatusBar()->Panels(1)->Text(), row.hint) << row.what;
    }
    // A pen plugged in after start-up: its first packet opens the reader.
    form->pen.Tablet->open = false;
    Pen(*form, Kind::Enter, {});
    EXPECT_FALSE(form->pen.Tablet->open);
    Pen(*form, Kind::Move, at, 0.5);
    EXPECT_TRUE(form->pen.Tablet->open);
    EXPECT_EQ(form->StatusBar()->Panels(1)->Text(), rows[0].hint);

    TMDIChild& child = Document();
    form->SetHintStatus(u"");
    Pen(child, Kind::Enter, {});
    Pen(child, Kind::Move, At(child, 50, 50), 0.5);
    EXPECT_EQ(form->StatusBar()->Panels(1)->Text(), u"");
    Pen(child, Kind::Leave, {});
}

// Tail mode: the pen's eraser end switches to the eraser, unless a mouse drag runs; with the selection pen
// the tool stays and the switch is only noted. Turning the pen back gives the tool chosen last, also one
// chosen by its shortcut, also while the eraser end was in use.
TEST_F(PenHook, TheEraserEndSwitchesToTheEraserAndBack) {
    TMDIChild& child = Document();
    TAction* fill = form->Action(u"ActionToolFillRect");
    fill->OnExecute = [](TObject*) {
        DidudTool().SetFillRect();
        MainForm->FormUpdate(RefreshActiveTool);
    };
    fill->SetEnabled(true);
    fill->OnUpdate = nullptr;  // a stand-in command: the tool window its rule needs is not built
    const TShortCut fillKey = 0x7A | 0x6000;  // Ctrl+Shift+F11
    fill->SetShortCut(fillKey);
    auto chooseBrush = [&] {
        DidudTool().SetBrushNormal();
        form->FormUpdate(RefreshActiveTool);
    };
    auto chooseSelectPen = [&] {
        DidudTool().SetSelectPen();
        form->FormUpdate(RefreshActiveTool);
    };
    auto chooseFillByKey = [&] { driver::PressKey(child, 0x7A, TShiftState() << ssCtrl << ssShift); };
    struct Row {
        const char* what;
        std::function<void()> choose;
        int tailMode;
        bool selectPen;
        bool drag;
        std::function<void()> chooseMeanwhile;
        bool erasing;    // the tool while the eraser end is used
        bool noted;      // EraserByTail
        int32_t kindBack, modeBack;
    };
    const Row rows[] = {
        {"tail mode off", chooseBrush, 0, false, false, nullptr, false, false, tkBrush, bmNormal},
        {"eraser end", chooseBrush, 1, false, false, nullptr, true, true, tkBrush, bmNormal},
        {"during a mouse drag", chooseBrush, 1, false, true, nullptr, false, false, tkBrush, bmNormal},
        {"selection pen", chooseSelectPen, 1, true, false, nullptr, false, true, tkSelect, smPen},
        {"fill chosen by its shortcut", chooseFillByKey, 1, false, false, nullptr, true, true, tkFill, fmRect},
        {"fill chosen while erasing", chooseBrush, 1, false, false, chooseFillByKey, true, true, tkFill, fmRect},
        {"dot set without telling the windows", [] { DidudTool().SetBrushDot(); }, 1, false, false, nullptr, true,
         true, tkBrush, bmDot},
    };
    const QPointF over = At(child, 150, 150);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.choose();
        form->mainConfig.TailMode = row.tailMode;
        form->system.selectPen = row.selectPen;
        if (row.drag) child.FormMouseDown(mbLeft, {}, int(over.x()), int(over.y()));
        Pen(child, Kind::Enter, {});
        Pen(child, Kind::Move, over, 0, true);
        EXPECT_EQ(DidudTool().IsBrushErase(), row.erasing);
        EXPECT_EQ(form->pen.EraserByTail, row.noted);
        if (row.drag) child.FormMouseUp(mbLeft, {}, int(over.x()), int(over.y()));
        if (row.chooseMeanwhile) row.chooseMeanwhile();
        Pen(child, Kind::Move, over, 0, false);
        EXPECT_EQ(DidudTool().kind, row.kindBack);
        EXPECT_EQ(DidudTool().GetMode(DidudTool().kind), row.modeBack);
        EXPECT_FALSE(form->pen.EraserByTail);
        Pen(child, Kind::Leave, {});
        child.Undo.Clear();
    }
    form->system.selectPen = false;
}

uint64_t gAppHookNow = 0;
uint64_t AppHookNow() { return gAppHookNow; }

// Alt released soon after the document window's own key handling is the window's; later (the focus was
// elsewhere, a mode ran) the hook gives the release to the canvas. Alt with Space held reaches the canvas
// through the hook.
TEST_F(PenHook, AltReachesTheCanvasThroughTheHookOrTheWindow) {
    TMDIChild& child = Document();
    SetTickSourceForTesting(&AppHookNow);
    struct Row {
        const char* what;
        uint64_t heldMs;
        bool hookReleases;
    };
    for (const Row& row : {Row{"released after 200 ms", 200, false}, Row{"released after 500 ms", 500, true}}) {
        SCOPED_TRACE(row.what);
        gAppHookNow = 10000;
        dialogs.SetKeyDown(vk::Menu, true);
        driver::KeyDown(child, vk::Menu, TShiftState() << ssAlt);
        EXPECT_EQ(child.input.KeyTick, 10000u);
        EXPECT_EQ(child.Event.keyMode, 5);
        gAppHookNow += row.heldMs;
        dialogs.SetKeyDown(vk::Menu, false);
        driver::KeyUp(child, vk::Menu);
        EXPECT_EQ(child.Event.keyMode, 0);
        EXPECT_TRUE(child.Event.NoKeydown());
        // The window's own handling notes the time; the hook's leaves it.
        EXPECT_EQ(child.input.KeyTick, row.hookReleases ? 10000u : 10000u + row.heldMs);
    }
    DidudTool().SetSelectRect();
    gAppHookNow = 20000;
    dialogs.SetKeyDown(vk::Space, true);
    driver::KeyDown(child, vk::Space);
    dialogs.SetKeyDown(vk::Menu, true);
    gAppHookNow = 20100;
    driver::KeyDown(child, vk::Menu, TShiftState() << ssAlt);
    EXPECT_EQ(child.Event.keyMode, 4) << "Space and Alt with the selection";
    EXPECT_NE(child.input.KeyTick, 20100u) << "the hook took the key";
    dialogs.SetKeyDown(vk::Menu, false);
    dialogs.SetKeyDown(vk::Space, false);
    driver::KeyUp(child, vk::Menu);
    driver::KeyUp(child, vk::Space);
    EXPECT_EQ(child.Event.keyMode, 0);
}

// Restoring the window and the application going inactive: no stroke or held key survives, a stroke ends
// with one record; a restore without a stroke starts the reader afresh. The application coming back leaves
// the stroke alone: the click that brings it back may have begun it.
TEST_F(PenHook, RestoreAndDeactivateEndStrokesAndKeys) {
    auto inactive = [] {
        QApplicationStateChangeEvent event(Qt::ApplicationInactive);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
    };
    auto active = [] {
        QApplicationStateChangeEvent event(Qt::ApplicationActive);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
    };
    struct Row {
        const char* what;
        std::function<void()> before, act;
        bool endsStroke = true;
    };
    const Row rows[] = {
        {"another program takes the focus", nullptr, inactive},
        {"the focus comes back", inactive, active, false},
        {"the main window restored",
         [this] {
             form->SetWindowState(wsMinimized);
             driver::ProcessMessages();
         },
         [this] {
             form->SetWindowState(wsNormal);
             driver::ProcessMessages();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TMDIChild& child = Document();
        if (row.before) row.before();
        Stroke(child, kAppHookLine, false);
        dialogs.SetKeyDown(vk::Shift, true);
        driver::KeyDown(child, vk::Shift);
        dialogs.SetKeyDown(vk::Shift, false);
        ASSERT_TRUE(child.Event.brush.Drawing());
        ASSERT_FALSE(child.Event.NoKeydown());
        row.act();
        EXPECT_EQ(child.Event.brush.Drawing(), !row.endsStroke);
        if (!row.endsStroke) inactive();
        EXPECT_FALSE(child.Event.brush.Drawing());
        EXPECT_EQ(child.Undo.Count(), 1);
        EXPECT_TRUE(child.Event.NoKeydown());
        EXPECT_EQ(child.Event.keyMode, 0);
        // With no stroke open a restore starts the reader afresh: the pen counts as away.
        Pen(child, Kind::Move, At(child, 150, 150), 0);
        ASSERT_TRUE(form->pen.Tablet->proximity);
        form->pen.AppRestore();
        EXPECT_FALSE(form->pen.Tablet->proximity);
        active();
        delete &child;
    }
}

// The File menu's tablet commands: each re-applies the reader's settings and says so, none while a stroke
// is open; the mouse-coordinates switch stops the pen drawing and is kept in the settings.
TEST_F(PenHook, TheTabletCommands) {
    TMDIChild& child = Document();
    struct Row {
        const char* what;
        const char16_t* action;
        int modeBefore;
        bool hqBefore;
        bool strokeOpen;
        int modeAfter;
        bool hqAfter;
        bool announced;
    };
    const Row rows[] = {
        {"initialise", u"ActionFileTabletInit", 0, true, false, 0, true, true},
        {"standard mapping", u"ActionFileTabletStd", 1, true, false, 0, true, true},
        {"primary display", u"ActionFileTabletPrimary", 0, true, false, 1, true, true},
        {"high precision off", u"ActionFileTabletHigh", 0, true, false, 0, false, true},
        {"high precision on", u"ActionFileTabletHigh", 0, false, false, 0, true, true},
        {"initialise during a stroke", u"ActionFileTabletInit", 0, true, true, 0, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        form->mainConfig.TabletMode = row.modeBefore;
        form->mainConfig.TabletHQ = row.hqBefore;
        form->SetInfoStatus(u"");
        if (row.strokeOpen) {
            Stroke(child, kAppHookLine, false);
        } else {
            Pen(child, Kind::Move, At(child, 150, 150), 0);
        }
        ASSERT_TRUE(form->pen.Tablet->proximity);
        TAction* action = form->Action(row.action);
        ASSERT_TRUE(action->Enabled());
        action->Execute();
        EXPECT_EQ(form->mainConfig.TabletMode, row.modeAfter);
        EXPECT_EQ(form->mainConfig.TabletHQ, row.hqAfter);
        EXPECT_EQ(form->StatusBar()->Panels(0)->Text(), row.announced ? MainStr(22) : std::u16string());
        EXPECT_EQ(form->pen.Tablet->proximity, !row.announced);
        if (row.announced) {
            EXPECT_EQ(form->pen.Tablet->mode, row.modeAfter);
            EXPECT_EQ(form->pen.Tablet->highPrecision, row.hqAfter);
        }
        if (row.strokeOpen) Pen(child, Kind::Release, At(child, 80, 100));
        child.Undo.Clear();
    }

    TAction* mouse = form->Action(u"ActionFileTabletMouse");
    ASSERT_FALSE(mouse->Checked());
    mouse->Execute();
    EXPECT_TRUE(mouse->Checked());
    EXPECT_TRUE(form->DidudControl->tabletAsMouse);
    Pen(child, Kind::Enter, {});
    Pen(child, Kind::Press, At(child, 20, 100), 1.0);
    Pen(child, Kind::Move, At(child, 60, 100), 1.0);
    EXPECT_FALSE(child.Event.brush.Drawing() && child.Event.brush.Source() == TStrokeSource::Tablet)
        << "the pen's packets draw nothing";
    Pen(child, Kind::Release, At(child, 60, 100));
    Pen(child, Kind::Leave, {});
    delete &child;
    // Kept as "MouseCoordinates" when the window closes (a window that is not the application's main
    // form, whose close would end the program).
    form.reset();
    Open().Action(u"ActionFileTabletMouse")->Execute();
    CloseAndForget();
    Open();
    EXPECT_NE(ReadFile("config.xml").find("MouseCoordinates"), std::string::npos);
    EXPECT_TRUE(form->Action(u"ActionFileTabletMouse")->Checked());
    EXPECT_TRUE(form->DidudControl->tabletAsMouse);
}

}  // namespace
}  // namespace vuvo::main_test
