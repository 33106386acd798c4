// An MDI document window on a real X server: what the screen shows of its surface, and the keys a real
// keyboard gives (auto-repeat, punctuation).
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <iostream>
#include <string>
#include <vector>

#include "core/image/image_view.h"
#include "platform/surface_presenter.h"
#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/install.h"
#include "toolkit/menu.h"
#include "toolkit/testing/driver.h"
#include "toolkit/trackbar.h"
#include "toolkit/qt/control_impl.h"
#include "toolkit/qt/test_hooks.h"
#include "tests/toolkit/x11/x11_support.h"

namespace vuvo {
namespace {

using namespace x11_support;

// Checks an MDI child's surface against the screen pixel by pixel, the key codes the child
// receives, and a modal dialog's shortcut and track bar. X11 builds the frame and child and waits
// until the frame is exposed; X11Keys adds the focus and two key logs; X11Dialog stands apart,
// with a form of its own. Input enters at the server through xdotool and reaches the handlers only
// while events are pumped. Where an exact count matters, a further short pump follows the wait, so
// that surplus events are counted too.
class X11 : public testing::Test {
protected:
    void SetUp() override {
        // On another platform plugin the windows would not be on the X server, and xdotool's input
        // could not reach them.
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        Application->CreateForm(frame_);
        frame_->SetName(u"MainForm");
        frame_->SetFormStyle(fsMDIForm);
        frame_->SetBounds(0, 0, 700, 560);
        frame_->Show();
        child_ = new TForm(Application);
        child_->SetName(u"MDIChild");
        child_->SetFormStyle(fsMDIChild);
        child_->SetBounds(10, 10, 420, 330);
        QWidget* window = WidgetOf(*frame_)->window();
        // The native window can appear later than Show, so its handle is tested on each pass
        // before its exposure.
        ASSERT_TRUE(WaitFor([&] { return window->windowHandle() && window->windowHandle()->isExposed(); }))
            << "waited two minutes for the frame to be mapped and exposed";
        Pump(200);
    }
    void TearDown() override {
        // The child goes before the frame that hosts it. Both pointers start null, so this also
        // holds when SetUp stopped at its first assertion, after which TearDown still runs.
        delete child_;
        delete frame_;
    }

    TForm* frame_ = nullptr;
    TForm* child_ = nullptr;
};

TEST_F(X11, TheScreenShowsTheDocumentSurfacePixelForPixel) {
    const ScopedSurfacePresenter presenter(&QtSurfacePresenter());
    const int w = child_->ClientWidth();
    const int h = child_->ClientHeight();
    ASSERT_GT(w, 100);
    ASSERT_GT(h, 100);
    // A pattern no scaling, offset or channel swap leaves unchanged.
    CImageViewWin32 view(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Neighbours differ both ways: (0, 0) gives r, g, b of 0, 0, 0, while (1, 0) gives 7,
            // 0, 1 and (0, 1) gives 1, 5, 1.
            const uint32_t r = (x * 7 + y) & 0xFF, g = (y * 5) & 0xFF, b = (x ^ y) & 0xFF;
            view.PixelSetNC(x, y, TBpp32{0xFF000000u | (r << 16) | (g << 8) | b});
        }
    }
    view.Display(child_->Handle());
    QWidget* client = WidgetOf(*child_);
    const QPoint origin = client->mapToGlobal(QPoint(0, 0));
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // Grabbed until the screen shows the surface (the X server draws it when it gets to it); the last grab
    // is the one checked.
    QImage grab;
    // The result is deliberately not checked: after a timeout the loops below still run on the
    // last grab and name the pixels that differ.
    WaitFor([&] {
        grab = screen->grabWindow(0, origin.x(), origin.y(), w, h).toImage().convertToFormat(QImage::Format_RGB32);
        // Tested before the pixels are read, as a smaller grab would be indexed outside its
        // bounds.
        if (grab.size() != QSize(w, h)) return false;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Only the colour bytes count; the top byte is masked off on both sides.
                if ((view.PixelGetNC(x, y).c & 0xFFFFFF) != (grab.pixel(x, y) & 0xFFFFFF)) return false;
            }
        }
        return true;
    });
    const QString path = GrabPath("mdi_child_surface");
    grab.save(path);
    std::cout << "screen grab kept at " << path.toStdString() << "\n";
    ASSERT_EQ(grab.size(), QSize(w, h));
    int wrong = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t want = view.PixelGetNC(x, y).c & 0xFFFFFF;
            const uint32_t got = grab.pixel(x, y) & 0xFFFFFF;
            // The increment runs for every differing pixel, but only the first five are printed,
            // so the total stays right without flooding the log.
            if (want != got && wrong++ < 5) ADD_FAILURE() << "at " << x << "," << y << std::hex << " " << got << " != " << want;
        }
    }
    EXPECT_EQ(wrong, 0);
}

class X11Keys : public X11 {
protected:
    void SetUp() override {
        X11::SetUp();
        // The handlers only record; key is passed by reference and left as it came.
        child_->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) { downs_.push_back(key); };
        child_->OnKeyUp = [this](TObject*, uint16_t& key, TShiftState) { ups_.push_back(key); };
        QWidget* client = WidgetOf(*child_);
        QWidget* window = client->window();
        window->activateWindow();
        // Two focuses are needed: the window must be the active one on the server, and the client
        // must be the focus widget within it. The wait below checks for both.
        client->setFocus();
        const QPoint centre = client->mapToGlobal(client->rect().center());
        XDoTool({"mousemove", QString::number(centre.x()), QString::number(centre.y())});
        ASSERT_TRUE(WaitFor([&] { return QGuiApplication::focusWindow() != nullptr && client->hasFocus(); }))
            << "waited two minutes for the document window to get the focus";
        Pump(100);
    }

    // Works on its own copy, so the logs themselves stay complete.
    std::vector<uint16_t> Without(std::vector<uint16_t> keys, uint16_t drop) {
        keys.erase(std::remove(keys.begin(), keys.end(), drop), keys.end());
        return keys;
    }

    std::vector<uint16_t> downs_;
    std::vector<uint16_t> ups_;
};

TEST_F(X11Keys, AHeldKeyRepeatsItsKeyDownAndGivesOneKeyUp) {
    // The key stays down in the server until the keyup below. The wait between them uses EXPECT,
    // so a failure there still reaches the release.
    XDoTool({"keydown", "a"});
    // The server repeats a held key after its delay (660 ms), at its own pace.
    EXPECT_TRUE(WaitFor([&] { return downs_.size() >= 3; })) << "waited two minutes for three key-downs of a held key";
    XDoTool({"keyup", "a"});
    EXPECT_TRUE(WaitFor([&] { return !ups_.empty(); })) << "waited two minutes for the key-up";
    // A stray key-up of a repeat pair would come within the toolkit's 30 ms of holding a release back.
    Pump(300);
    EXPECT_GE(downs_.size(), 3u) << "auto-repeat gives repeated key-downs";
    // The code names the key and not the character, so a lower-case a arrives as 'A'.
    for (uint16_t key : downs_) EXPECT_EQ(key, 'A');
    EXPECT_EQ(ups_, std::vector<uint16_t>{'A'});
}

TEST_F(X11Keys, ColonAndSemicolonGiveTheirOwnKeys) {
    XDoTool({"key", "colon", "semicolon"});
    // Waiting on the key-ups is enough for the key-downs too, since each key goes down before it
    // comes up.
    EXPECT_TRUE(WaitFor([&] { return Without(ups_, 0x10).size() >= 2; })) << "waited two minutes for both keys' key-ups";
    // The order is the one sent, colon first, and the two must give different codes. Entries of
    // 0x10 are dropped before comparing.
    EXPECT_EQ(Without(downs_, 0x10), (std::vector<uint16_t>{0xBA, 0xBB}));
}

// A dialog of its own on the screen, as the 3D editor is: a menu with a shortcut and a track bar, shown
// modally; the checks run inside its loop and end it.
class X11Dialog : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        dialog_.SetName(u"Form3D");
        dialog_.SetCaption(u"3D");
        dialog_.SetClientWidth(360);
        dialog_.SetClientHeight(120);
        menu_ = new TMainMenu(&dialog_);
        auto* object = new TMenuItem(&dialog_);
        object->SetCaption(u"Object(&O)");
        menu_->Items()->Add(object);
        addBox_ = new TMenuItem(&dialog_);
        addBox_->SetCaption(u"Add Box");
        addBox_->SetShortCut(TextToShortCut(u"Ctrl+B"));
        object->Add(addBox_);
        dialog_.SetMenu(menu_);
        track_ = new TTrackBar(&dialog_);
        track_->SetParent(&dialog_);
        track_->SetBounds(20, 40, 320, 40);
        track_->SetMin(0);
        track_->SetMax(100);
        // Set after the minimum and maximum, so that 20 already lies within the range.
        track_->SetPosition(20);
    }

    // Shows the dialog modally and runs the check once its window is mapped and has the keyboard.
    void RunModal(const std::function<void()>& check) {
        // Queued before ShowModal, which does not return until the dialog has a result; the timer
        // then fires inside the modal loop.
        QTimer::singleShot(0, [this, check] {
            QWidget* window = WidgetOf(dialog_)->window();
            const bool mapped =
                WaitFor([&] { return window->windowHandle() && window->windowHandle()->isExposed(); });
            // EXPECT and not ASSERT: an early return would skip SetModalResult below, and
            // ShowModal would never come back.
            EXPECT_TRUE(mapped) << "the dialog never mapped";
            window->activateWindow();
            const bool focused =
                WaitFor([&] { return QGuiApplication::focusWindow() == window->windowHandle(); });
            EXPECT_TRUE(focused) << "the dialog never got the keyboard";
            if (mapped && focused) {
                Pump(100);
                check();
            }
            dialog_.SetModalResult(mrOk);
        });
        EXPECT_EQ(dialog_.ShowModal(), mrOk);
    }

    void Grab(const char* name) {
        QWidget* window = WidgetOf(dialog_)->window();
        const QString path = OutputDir() + "/" + name + ".png";
        // Grabs by the dialog's window id, so the picture holds this window and not the whole
        // screen.
        QGuiApplication::primaryScreen()->grabWindow(window->winId()).save(path);
        std::cout << "screen grab kept at " << path.toStdString() << "\n";
    }

    TForm dialog_{nullptr};
    TMainMenu* menu_ = nullptr;
    TMenuItem* addBox_ = nullptr;
    TTrackBar* track_ = nullptr;
};

TEST_F(X11Dialog, CtrlBRunsTheModalDialogsMenuItemOnce) {
    int added = 0;
    addBox_->OnClick = [&](TObject*) { ++added; };
    int keys = 0;
    dialog_.OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) {
        // Counts only B, as the Ctrl key's own key-down may also reach the form.
        if (key == 'B') ++keys;
    };
    RunModal([&] {
        XDoTool({"key", "ctrl+b"});
        EXPECT_TRUE(WaitFor([&] { return added > 0; })) << "Ctrl+B ran nothing";
        // A second run of the item would arrive in this time and make the count 2.
        Pump(300);
    });
    EXPECT_EQ(added, 1);
    EXPECT_EQ(keys, 0) << "the item took the key";
}

TEST_F(X11Dialog, DraggingTheThumbMovesTheTrackBar) {
    std::vector<int> changes;
    track_->OnChange = [&](TObject*) { changes.push_back(track_->Position()); };
    RunModal([&] {
        QWidget* slider = WidgetOf(*track_);
        const TPoint thumb = driver::ThumbPoint(*track_);
        const QPoint from = slider->mapToGlobal(QPoint(thumb.x, thumb.y));
        // Half the width is 160 of 320 pixels. From 20 that gives about 70; a thumb 20 pixels wide
        // would leave 300 of travel, so 53 steps and about 73. Both lie within the 60 to 80
        // accepted below.
        const QPoint to = from + QPoint(slider->width() / 2, 0);
        XDoTool({"mousemove", QString::number(from.x()), QString::number(from.y())});
        Pump(100);
        XDoTool({"mousedown", "1"});
        Pump(100);
        XDoTool({"mousemove", QString::number(from.x() + 20), QString::number(from.y())});
        Pump(50);
        XDoTool({"mousemove", QString::number(to.x()), QString::number(to.y())});
        Pump(100);
        XDoTool({"mouseup", "1"});
        // Waits on the last recorded position, because the first of the two motions alone already
        // gives changes short of the target.
        EXPECT_TRUE(WaitFor([&] { return !changes.empty() && changes.back() >= 60; }))
            << "the thumb did not follow the drag";
        Pump(200);
        Grab("track_bar_dragged");
    });
    ASSERT_FALSE(changes.empty());
    // Half the bar's width is about half its range, whatever the thumb's size.
    EXPECT_GE(track_->Position(), 60);
    EXPECT_LE(track_->Position(), 80);
    // The last notification must carry the final position, so no change after it went unreported.
    EXPECT_EQ(changes.back(), track_->Position());
}

}  // namespace
}  // namespace vuvo
