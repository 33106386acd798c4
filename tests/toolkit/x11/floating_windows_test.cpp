// The floating windows on a real X server, bare and under openbox: a borderless bar dragged by its body,
// a pop-up shown during a press, the pointer crossing a form, and a tool window kept above the main form.
// The pointer is xdotool's, so the events take the whole road: the server, Qt's window and the toolkit.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <iostream>
#include <string>
#include <vector>

#include "tests/toolkit/x11/x11_support.h"
#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/qt/control_impl.h"
#include "toolkit/qt/test_hooks.h"
#include "toolkit/screen.h"
#include "toolkit/toolbar.h"

namespace vuvo {
namespace {

using namespace x11_support;

// Real forms are shown on the X server, xdotool moves and presses the pointer, and the tests then
// check window positions, the handlers that ran and the pixels on the screen. The handlers write
// into the test's own locals and run only while events are pumped, so a step is followed by Pump
// or WaitFor before its effect is read. Screen points are worked out from the live windows after
// mapping, because a window manager may put a form elsewhere than SetBounds asked.
QWidget* WindowOf(const TForm& form) { return FormAccess::Frame(form)->window(); }

// The native window may not exist yet, so the handle is tested before it is asked whether it is
// exposed.
bool Mapped(const TForm& form) {
    QWidget* window = WindowOf(form);
    return window->windowHandle() && window->windowHandle()->isExposed();
}

// Takes screen coordinates. When xdotool has exited the motion is with the server, but no handler
// has run until the test next pumps events.
void Move(QPoint p) { XDoTool({"mousemove", QString::number(p.x()), QString::number(p.y())}); }

// Window id 0 grabs the whole screen, so a screen point indexes the image directly. The file is
// saved before anything is compared, which leaves a picture behind when a check fails.
QImage GrabScreen(const QString& name) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QImage grab = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    const QString path = GrabPath(name);
    grab.save(path);
    std::cout << "screen grab kept at " << path.toStdString() << "\n";
    return grab;
}

// TColor keeps red in its low byte and QRgb keeps it in the third: 0x0000FF becomes 0xFFFF0000.
// The result is opaque, so callers mask the top byte off both sides before comparing.
QRgb Rgb(TColor color) { return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

class FloatingWindows : public testing::Test {
protected:
    // A failed assertion here leaves only this helper; the calling test goes on.
    void ShowAndWait(TForm& form) {
        form.Show();
        ASSERT_TRUE(WaitFor([&] { return Mapped(form); })) << "a window never mapped";
        Pump(300);
    }
};

TEST_F(FloatingWindows, ABorderlessBarDraggedByItsBodyMovesUntilTheRelease) {
    TForm bar(nullptr);
    bar.SetBorderStyle(bsNone);
    bar.SetFormStyle(fsStayOnTop);
    bar.SetColor(clSkyBlue);
    bar.SetBounds(100, 100, 96, 24);
    auto* tools = new TToolBar(&bar);
    tools->SetParent(&bar);
    // The tool bar starts at x = 24, so columns 0 to 23 stay the form's own body. The grip at (10,
    // 12) and the colour probe at (12, 12) both rely on that strip.
    tools->SetBounds(24, 0, 71, 24);
    std::vector<std::string> log;
    bar.OnMouseDown = [&](TObject*, TMouseButton button, TShiftState, int, int) {
        log.push_back("down");
        // The move has to start while the button is still down, hence from inside the press
        // handler.
        if (button == mbLeft) bar.BeginSystemMove();
    };
    bar.OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("up"); };
    ShowAndWait(bar);
    const QPoint start = WindowOf(bar)->pos();
    const QPoint grip = WindowOf(bar)->mapToGlobal(QPoint(10, 12));
    Move(grip);
    Pump(100);
    XDoTool({"mousedown", "1"});
    Pump(200);
    for (int i = 1; i <= 10; ++i) {
        // Ten steps of (20, 15) end at grip + (200, 150), the same offset that the expected
        // position adds to the start.
        Move(grip + QPoint(20 * i, 15 * i));
        Pump(40);
    }
    XDoTool({"mouseup", "1"});
    const QPoint moved = start + QPoint(200, 150);
    EXPECT_TRUE(WaitFor([&] { return WindowOf(bar)->pos() == moved; }))
        << "the bar is at " << WindowOf(bar)->x() << "," << WindowOf(bar)->y();
    // The drag ends at the release: the pointer moves on alone.
    Pump(200);
    Move(grip + QPoint(300, 300));
    Pump(500);
    EXPECT_EQ(WindowOf(bar)->pos(), moved);
    EXPECT_FALSE(bar.Moving());
    // Only the first entry is checked, so the test does not depend on whether the release that
    // ends a system move also reaches OnMouseUp.
    EXPECT_EQ(log.front(), "down");
    const QImage grab = GrabScreen("borderless_drag");
    const QPoint body = WindowOf(bar)->mapToGlobal(QPoint(12, 12));
    EXPECT_EQ(grab.pixel(body) & 0xFFFFFF, Rgb(clSkyBlue) & 0xFFFFFF) << "the screen shows the bar where it went";
    // The bar is 96 by 24 and has moved by (200, 150), so its old and new places cannot overlap.
    EXPECT_NE(grab.pixel(start + QPoint(12, 12)) & 0xFFFFFF, Rgb(clSkyBlue) & 0xFFFFFF) << "and not where it was";
    // A press on the bar's buttons moves nothing.
    const TPoint barPoint = tools->ClientToScreen({30, 10});
    // (30, 10) in the tool bar is (54, 10) in the form, well past the bare strip.
    const QPoint onBar(barPoint.x, barPoint.y);
    Move(onBar);
    Pump(100);
    XDoTool({"mousedown", "1"});
    Move(onBar + QPoint(50, 50));
    Pump(100);
    XDoTool({"mouseup", "1"});
    Pump(300);
    EXPECT_EQ(WindowOf(bar)->pos(), moved);
}

TEST_F(FloatingWindows, APopupShownDuringAPressLeavesTheReleaseToTheFirstForm) {
    TForm control(nullptr);
    control.SetBorderStyle(bsToolWindow);
    control.SetBounds(100, 100, 220, 160);
    TForm picker(nullptr);
    picker.SetBorderStyle(bsNone);
    picker.SetFormStyle(fsStayOnTop);
    picker.SetPopup(true);
    picker.SetColor(clWhite);
    picker.SetClientWidth(200);
    picker.SetClientHeight(150);
    std::vector<std::string> log;
    TPoint released{};
    control.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
        log.push_back("control down");
        // Beside the pointer, over the right part of the form and beyond it.
        const TPoint at = Mouse->CursorPos();
        picker.SetBounds(at.x + 10, at.y - 20, picker.Width(), picker.Height());
        picker.Show();
    };
    control.OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
        log.push_back("control up");
        released = {x, y};
        picker.Hide();
    };
    picker.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("picker down"); };
    picker.OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("picker up"); };
    ShowAndWait(control);
    WindowOf(control)->activateWindow();
    // The form must hold the focus first, or the later check that the pop-up did not take it would
    // show little. A bare server has no window manager to hand the focus out, hence the explicit
    // activation.
    ASSERT_TRUE(WaitFor([&] { return QGuiApplication::focusWindow() == WindowOf(control)->windowHandle(); }))
        << "the form never got the focus";
    const TPoint press = control.ClientToScreen({150, 60});
    Move({press.x, press.y});
    Pump(100);
    XDoTool({"mousedown", "1"});
    ASSERT_TRUE(WaitFor([&] { return Mapped(picker); })) << "the pop-up never showed";
    Pump(200);
    // Over the pop-up, outside the first form.
    const TPoint over = picker.ClientToScreen({150, 100});
    Move({over.x, over.y});
    Pump(200);
    GrabScreen("popup_during_press");
    EXPECT_NE(QGuiApplication::focusWindow(), WindowOf(picker)->windowHandle()) << "the pop-up took the focus";
    XDoTool({"mouseup", "1"});
    ASSERT_TRUE(WaitFor([&] { return log.size() >= 2; }));
    // Leaves time for a stray third entry, which the exact comparison of the log would then catch.
    Pump(200);
    EXPECT_EQ(log, (std::vector<std::string>{"control down", "control up"}));
    const TPoint want = control.ScreenToClient(over);
    EXPECT_EQ(released, want) << "the release in the first form's pixels";
    EXPECT_GT(released.x, control.ClientWidth()) << "outside it";
}

TEST_F(FloatingWindows, ThePointerCrossingAFormEntersAndLeavesItOnce) {
    TForm form(nullptr);
    form.SetBorderStyle(bsNone);
    form.SetBounds(300, 300, 200, 150);
    int enters = 0, leaves = 0;
    form.OnMouseEnter = [&](TObject*) { ++enters; };
    form.OnMouseLeave = [&](TObject*) { ++leaves; };
    // The pointer is parked outside first, so that mapping the form does not count as an enter.
    Move({50, 50});
    ShowAndWait(form);
    // The stops run from 250 to 550. The form covers x from 300 to 499, so the seven from 310 to
    // 490 fall inside and must not add further enters.
    for (int x = 250; x <= 560; x += 30) {
        Move({x, 370});
        Pump(30);
    }
    Pump(300);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(leaves, 1);
}

TEST_F(FloatingWindows, AToolWindowStaysAboveTheMainFormAfterAClickOnIt) {
    TForm* main = nullptr;
    Application->CreateForm(main);
    main->SetColor(clRed);
    main->SetBounds(50, 50, 600, 450);
    auto* tool = new TForm(nullptr);
    tool->SetBorderStyle(bsToolWindow);
    tool->SetFormStyle(fsStayOnTop);
    tool->SetColor(clBlue);
    tool->SetBounds(200, 200, 220, 160);
    ShowAndWait(*main);
    ShowAndWait(*tool);
    // Owned: the server knows the main window as the tool window's transient parent.
    QProcess xprop;
    // xprop is a separate client, so the answer is what the server holds and not what Qt believes.
    xprop.start("xprop", {"-id", QString::number(WindowOf(*tool)->winId()), "WM_TRANSIENT_FOR"});
    ASSERT_TRUE(xprop.waitForFinished(kX11WaitMs));
    const QString transient = QString::fromLatin1(xprop.readAllStandardOutput());
    // xprop prints window ids in hexadecimal, so the main window's id is formatted in base 16
    // before the search.
    EXPECT_TRUE(transient.contains(QString::number(WindowOf(*main)->winId(), 16)))
        << transient.toStdString() << " (main " << std::hex << WindowOf(*main)->winId() << ")";
    // Near the main form's corner, clear of the tool window, so the click lands on the main form
    // alone.
    const TPoint onMain = main->ClientToScreen({20, 20});
    Move({onMain.x, onMain.y});
    Pump(100);
    XDoTool({"click", "1"});
    Pump(800);
    const QImage grab = GrabScreen("tool_window_above_main");
    // The tool window's centre lies within the main form's area, so a main form raised by the
    // click would show red here.
    const TPoint inTool = tool->ClientToScreen({tool->ClientWidth() / 2, tool->ClientHeight() / 2});
    EXPECT_EQ(grab.pixel(inTool.x, inTool.y) & 0xFFFFFF, Rgb(clBlue) & 0xFFFFFF) << "the tool window shows on top";
    EXPECT_EQ(grab.pixel(onMain.x, onMain.y) & 0xFFFFFF, Rgb(clRed) & 0xFFFFFF);
    delete tool;
    delete main;
}

}  // namespace
}  // namespace vuvo
