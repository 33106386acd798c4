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

namespace vuvo {
namespace {

void Pump(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

// Generous for a loaded machine: the checks wait on what they need, so a quiet one never waits this long.
constexpr int kX11WaitMs = 120000;

bool WaitFor(const std::function<bool()>& done, int ms = kX11WaitMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// Runs xdotool and waits for it.
void XDoTool(const QStringList& args) {
    QProcess tool;
    tool.start("xdotool", args);
    ASSERT_TRUE(tool.waitForFinished(kX11WaitMs)) << "xdotool did not finish within two minutes";
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
}

QString OutputDir() {
    QString dir = qEnvironmentVariable("PIMOLA_TEST_OUTPUT_DIR");
    if (dir.isEmpty()) dir = QDir::tempPath() + "/pimola-test-output";
    QDir().mkpath(dir);
    return dir;
}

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
        ASSERT_TRUE(WaitFor([&] { return window->windowHandle() && window->windowHandle()->isExposed(); }))
            << "waited two minutes for the frame to be mapped and exposed";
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
    QWidget* client = WidgetOf(*child_);
    const QPoint origin = client->mapToGlobal(QPoint(0, 0));
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // Grabbed until the screen shows the surface (the X server draws it when it gets to it); the last grab
    // is the one checked.
    QImage grab;
    WaitFor([&] {
        grab = screen->grabWindow(0, origin.x(), origin.y(), w, h).toImage().convertToFormat(QImage::Format_RGB32);
        if (grab.size() != QSize(w, h)) return false;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if ((view.PixelGetNC(x, y).c & 0xFFFFFF) != (grab.pixel(x, y) & 0xFFFFFF)) return false;
            }
        }
        return true;
    });
    const QString path = OutputDir() + "/mdi_child_surface.png";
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
        ASSERT_TRUE(WaitFor([&] { return QGuiApplication::focusWindow() != nullptr && client->hasFocus(); }))
            << "waited two minutes for the document window to get the focus";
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
    // The server repeats a held key after its delay (660 ms), at its own pace.
    EXPECT_TRUE(WaitFor([&] { return downs_.size() >= 3; })) << "waited two minutes for three key-downs of a held key";
    XDoTool({"keyup", "a"});
    EXPECT_TRUE(WaitFor([&] { return !ups_.empty(); })) << "waited two minutes for the key-up";
    // A stray key-up of a repeat pair would come within the toolkit's 30 ms of holding a release back.
    Pump(300);
    EXPECT_GE(downs_.size(), 3u) << "auto-repeat gives repeated key-downs";
    for (uint16_t key : downs_) EXPECT_EQ(key, 'A');
    EXPECT_EQ(ups_, std::vector<uint16_t>{'A'});
}

TEST_F(X11Keys, ColonAndSemicolonGiveTheirOwnKeys) {
    XDoTool({"key", "colon", "semicolon"});
    EXPECT_TRUE(WaitFor([&] { return Without(ups_, 0x10).size() >= 2; })) << "waited two minutes for both keys' key-ups";
    EXPECT_EQ(Without(downs_, 0x10), (std::vector<uint16_t>{0xBA, 0xBB}));
}

}  // namespace
}  // namespace vuvo
