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
#include "toolkit/qt/control_impl.h"
#include "toolkit/qt/test_hooks.h"
#include "tests/toolkit/x11/x11_support.h"

namespace vuvo {
namespace {

using namespace x11_support;

class X11 : public testing::Test {
protected:
    void SetUp() override {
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
        ASSERT_TRUE(WaitFor([&] { return window->windowHandle() && window->windowHandle()->isExposed(); }, 5000))
            << "the frame never mapped";
        Pump(200);
    }
    void TearDown() override {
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
            const uint32_t r = (x * 7 + y) & 0xFF, g = (y * 5) & 0xFF, b = (x ^ y) & 0xFF;
            view.PixelSetNC(x, y, TBpp32{0xFF000000u | (r << 16) | (g << 8) | b});
        }
    }
    view.Display(child_->Handle());
    Pump(300);
    QWidget* client = WidgetOf(*child_);
    const QPoint origin = client->mapToGlobal(QPoint(0, 0));
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QImage grab = screen->grabWindow(0, origin.x(), origin.y(), w, h).toImage().convertToFormat(QImage::Format_RGB32);
    const QString path = GrabPath("mdi_child_surface");
    grab.save(path);
    std::cout << "screen grab kept at " << path.toStdString() << "\n";
    ASSERT_EQ(grab.size(), QSize(w, h));
    int wrong = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t want = view.PixelGetNC(x, y).c & 0xFFFFFF;
            const uint32_t got = grab.pixel(x, y) & 0xFFFFFF;
            if (want != got && wrong++ < 5) ADD_FAILURE() << "at " << x << "," << y << std::hex << " " << got << " != " << want;
        }
    }
    EXPECT_EQ(wrong, 0);
}

class X11Keys : public X11 {
protected:
    void SetUp() override {
        X11::SetUp();
        child_->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) { downs_.push_back(key); };
        child_->OnKeyUp = [this](TObject*, uint16_t& key, TShiftState) { ups_.push_back(key); };
        QWidget* client = WidgetOf(*child_);
        QWidget* window = client->window();
        window->activateWindow();
        client->setFocus();
        const QPoint centre = client->mapToGlobal(client->rect().center());
        XDoTool({"mousemove", QString::number(centre.x()), QString::number(centre.y())});
        ASSERT_TRUE(WaitFor([&] { return QGuiApplication::focusWindow() != nullptr && client->hasFocus(); }, 5000))
            << "the document window never got the focus";
        Pump(100);
    }

    std::vector<uint16_t> Without(std::vector<uint16_t> keys, uint16_t drop) {
        keys.erase(std::remove(keys.begin(), keys.end(), drop), keys.end());
        return keys;
    }

    std::vector<uint16_t> downs_;
    std::vector<uint16_t> ups_;
};

TEST_F(X11Keys, AHeldKeyRepeatsItsKeyDownAndGivesOneKeyUp) {
    XDoTool({"keydown", "a"});
    Pump(1200);
    XDoTool({"keyup", "a"});
    Pump(300);
    EXPECT_GE(downs_.size(), 3u) << "auto-repeat gives repeated key-downs";
    for (uint16_t key : downs_) EXPECT_EQ(key, 'A');
    EXPECT_EQ(ups_, std::vector<uint16_t>{'A'});
}

TEST_F(X11Keys, ColonAndSemicolonGiveTheirOwnKeys) {
    XDoTool({"key", "colon", "semicolon"});
    Pump(300);
    EXPECT_EQ(Without(downs_, 0x10), (std::vector<uint16_t>{0xBA, 0xBB}));
}

}  // namespace
}  // namespace vuvo
