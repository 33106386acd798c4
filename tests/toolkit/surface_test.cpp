// Surfaces: the CImageViewWin32 pixels forms and paint boxes present, rubber bands drawn into them, and
// what the widgets show of a view presented with Display and DisplayDC.
#include "toolkit/surface.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <vector>

#include "core/image/image_view.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/install.h"
#include "toolkit/paintbox.h"
#include "toolkit/qt/control_impl.h"
#include "toolkit/view_draw.h"

namespace vuvo {
namespace {

constexpr TBpp32 kGrey{0xFF808080u};
constexpr TBpp32 kBlack{0xFF000000u};
constexpr TBpp32 kWhite{0xFFFFFFFFu};

TBpp32 At(const CImage32& s, int x, int y) { return s.PixelGet(x, y); }

// Every pixel of the colour, in row order.
std::vector<std::pair<int, int>> Drawn(const CImage32& s, TBpp32 colour) {
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            if (At(s, x, y) == colour) out.emplace_back(x, y);
        }
    }
    return out;
}

class Bands : public testing::Test {
protected:
    void SetUp() override {
        form_.SetBorderStyle(bsNone);
        form_.SetBounds(0, 0, 40, 30);
        CImageViewWin32& s = form_.Surface();
        ASSERT_EQ(s.width, 40);
        ASSERT_EQ(s.height, 30);
        s.Fill(kGrey);
    }

    const CImageViewWin32& S() { return form_.Surface(); }

    TForm form_{nullptr};
};

TEST(Surface, FollowsTheClientSizeKeepingTheSharedPixels) {
    TForm form(nullptr);
    form.SetBorderStyle(bsNone);
    form.SetBounds(0, 0, 3, 2);
    form.SetColor(TColor{0x332211});
    const TBpp32 background{0xFF112233u};
    CImageViewWin32& s = form.Surface();
    ASSERT_EQ(s.width, 3);
    // What the owner never draws over shows the form's own colour, as an erased window does, not black.
    EXPECT_TRUE(s.IsFlat(background)) << "a new surface is the form's background";
    s.PixelSet(2, 0, TBpp32{1});
    s.PixelSet(2, 1, TBpp32{3});
    form.SetBounds(0, 0, 4, 1);
    EXPECT_EQ(&form.Surface(), &s) << "the same surface, resized";
    ASSERT_EQ(s.width, 4);
    ASSERT_EQ(s.height, 1);
    EXPECT_EQ(At(s, 2, 0).c, 1u);
    EXPECT_EQ(At(s, 3, 0).c, background.c) << "the grown part too";
    form.SetBounds(0, 0, 0, 0);
    EXPECT_EQ(form.Surface().width, 1) << "never less than 1 x 1";
    EXPECT_EQ(form.Surface().height, 1);
}

TEST(Surface, LinesLeaveOutTheirEndPoint) {
    CImageViewWin32 s(8, 8);
    s.Fill(TBpp32{0});
    SurfaceLine(s, 1, 1, 4, 1, kWhite);
    SurfaceLine(s, 6, 6, 6, 6, kWhite);  // no length, nothing drawn
    SurfaceLine(s, 6, 5, 6, 2, kBlack);  // upwards
    EXPECT_EQ(Drawn(s, kWhite), (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 1}}));
    EXPECT_EQ(Drawn(s, kBlack), (std::vector<std::pair<int, int>>{{6, 3}, {6, 4}, {6, 5}}));
}

TEST_F(Bands, FlatLineGetsItsShadowBelow) {
    ViewDrawLine(form_.Handle(), 0, 0, 10, 3);
    const auto black = Drawn(S(), kBlack);
    const auto white = Drawn(S(), kWhite);
    ASSERT_EQ(black.size(), 10u);
    ASSERT_EQ(white.size(), 10u);
    for (const auto& [x, y] : black) EXPECT_EQ(At(S(), x, y + 1), kWhite) << x << "," << y;
    EXPECT_EQ(black.front(), (std::pair<int, int>{0, 0}));
    EXPECT_EQ(At(S(), 10, 3), kGrey);
    EXPECT_EQ(At(S(), 10, 4), kGrey);
}

TEST_F(Bands, SteepAndDiagonalLinesGetTheirShadowOnTheRight) {
    ViewDrawLine(form_.Handle(), 0, 0, 3, 10);
    ViewDrawLine(form_.Handle(), 20, 0, 25, 5);
    const auto black = Drawn(S(), kBlack);
    ASSERT_EQ(black.size(), 15u);
    for (const auto& [x, y] : black) EXPECT_EQ(At(S(), x + 1, y), kWhite) << x << "," << y;
    EXPECT_EQ(At(S(), 24, 4), kBlack);
}

TEST_F(Bands, RectangleEdgesAndFarCoordinates) {
    // Edges in the order top, bottom, left, right; each later edge draws over the ones before.
    ViewDrawRect(form_.Handle(), 2, 3, 10, 6);
    EXPECT_EQ(At(S(), 2, 3), kBlack);
    EXPECT_EQ(At(S(), 2, 4), kBlack);
    EXPECT_EQ(At(S(), 3, 3), kWhite) << "the left edge's shadow covers the top edge";
    EXPECT_EQ(At(S(), 6, 4), kWhite) << "the top edge's shadow";
    EXPECT_EQ(At(S(), 6, 9), kBlack);
    EXPECT_EQ(At(S(), 6, 10), kWhite);
    EXPECT_EQ(At(S(), 12, 3), kBlack) << "the right edge starts at the top-right corner";
    EXPECT_EQ(At(S(), 13, 3), kWhite);
    EXPECT_EQ(At(S(), 12, 9), kGrey) << "the end point of the right edge";
    // A band reaching far outside draws its visible part, in time bounded by the surface.
    ViewDrawLine(form_.Handle(), -2000000000, -2000000000, 2000000000, 2000000000);
    EXPECT_EQ(At(S(), 20, 20), kBlack);
    EXPECT_EQ(At(S(), 21, 20), kWhite);
}

TEST_F(Bands, EllipseStaysInItsBox) {
    ViewDrawEllipse(form_.Handle(), 5, 5, 25, 15);
    const auto black = Drawn(S(), kBlack);
    ASSERT_FALSE(black.empty());
    int minX = 99, maxX = -1, minY = 99, maxY = -1;
    for (const auto& [x, y] : black) {
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    EXPECT_EQ(minX, 5);
    EXPECT_EQ(maxX, 24);
    EXPECT_EQ(minY, 5);
    EXPECT_EQ(maxY, 14);
    EXPECT_EQ(At(S(), 15, 15), kWhite) << "a wide ellipse's shadow lies below";
}

TEST_F(Bands, BezierWithOneControlPointAndItsShadow) {
    // Collinear points make a straight curve: easy to check row by row.
    ViewDrawBezier(form_.Handle(), 0, 5, 10, 5, 20, 5);
    for (int x = 0; x < 20; ++x) {
        EXPECT_EQ(At(S(), x, 5), kBlack) << x;
        EXPECT_EQ(At(S(), x, 6), kWhite) << x;
    }
    ViewDrawBezier(form_.Handle(), 30, 0, 30, 4, 30, 8, 30, 20);
    EXPECT_EQ(At(S(), 30, 10), kBlack);
    EXPECT_EQ(At(S(), 31, 10), kWhite);
}

TEST_F(Bands, PolygonTruncatesItsPointsAndDrawsBlackOverWhite) {
    struct P {
        double x, y;
    };
    ViewDrawPolygon(form_.Handle(), std::vector<P>{{2.9, 2.9}, {10.5, 2.1}, {2.2, 10.9}, {2.9, 2.9}});
    EXPECT_EQ(At(S(), 2, 2), kBlack);
    EXPECT_EQ(At(S(), 3, 3), kWhite);
    EXPECT_EQ(At(S(), 9, 2), kBlack);
    EXPECT_EQ(At(S(), 2, 9), kBlack);
}

TEST_F(Bands, WindowsWithoutASurfaceAndStaleHandlesDrawNothing) {
    auto* edit = new TEdit(&form_);
    ViewDrawLine(edit->Handle(), 0, 0, 5, 5);
    ViewDrawLine(nullptr, 0, 0, 5, 5);
    HWND stale = edit->Handle();
    delete edit;
    ViewDrawLine(stale, 0, 0, 5, 5);
    ViewDrawPixel(form_.Handle(), 1, 1, 0xFFFFFF);
    EXPECT_TRUE(Drawn(S(), kBlack).empty());
}

// A 24 x 16 view whose pixel (x, y) is (x * 10, y * 15, 77), its alpha alternating between opaque and
// clear: windows show the colours alike.
CImageViewWin32 Gradient() {
    CImageViewWin32 view(24, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) view.PixelSet(x, y, MakeBpp32((x + y) % 2 ? 0 : 255, x * 10, y * 15, 77));
    return view;
}

// Handles events for a while: repaints asked for are delivered on the window's next frame, a few
// milliseconds away.
void Settle() {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 50) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

QRgb Rgb(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }
QRgb Rgb(int r, int g, int b) { return qRgb(r, g, b) & 0xFFFFFF; }

class Presentation : public testing::Test {
protected:
    void SetUp() override {
        form_.SetBorderStyle(bsNone);
        form_.SetBounds(0, 0, 60, 40);
        form_.Surface().Fill(kBlack);
    }

    ScopedSurfacePresenter presenter_{&QtSurfacePresenter()};
    TForm form_{nullptr};
};

TEST_F(Presentation, PaintBoxShowsAViewPresentedOnItsCanvasInItsPaintHandler) {
    auto* box = new TPaintBox(&form_);
    box->SetParent(&form_);
    box->SetBounds(5, 7, 24, 16);
    const CImageViewWin32 view = Gradient();
    int paints = 0;
    box->OnPaint = [&](TObject*) {
        ++paints;
        // Presenting inside the paint handler shows in this very paint, without asking for another one.
        view.DisplayDC(box->CanvasHandle(), 0, 0);
        box->Surface().PixelSet(23, 15, MakeBpp32(255, 1, 2, 3));
    };
    form_.Show();
    const QImage shot = WidgetOf(*box)->grab().toImage();
    ASSERT_EQ(shot.width(), 24);
    ASSERT_EQ(shot.height(), 16);
    EXPECT_GE(paints, 1);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 24; ++x) {
            const QRgb want = (x == 23 && y == 15) ? Rgb(1, 2, 3) : Rgb(x * 10, y * 15, 77);
            ASSERT_EQ(Rgb(shot, x, y), want) << x << "," << y;
        }
    }
    // Grabbing the form shows the box where it sits.
    const QImage whole = WidgetOf(form_)->grab().toImage();
    EXPECT_EQ(Rgb(whole, 5 + 3, 7 + 2), Rgb(30, 30, 77));

    Settle();
    paints = 0;
    box->Repaint();
    Settle();
    EXPECT_EQ(paints, 1) << "no second paint";
}

TEST_F(Presentation, DisplayPutsAnAreaOfTheViewOnTheFormClipped) {
    const CImageViewWin32 view = Gradient();
    form_.Show();
    // The 10 x 5 area at (2, 3) of the view to (50, 36): only 10 x 4 of it fits the 60 x 40 form.
    view.Display(form_.Handle(), 50, 36, 2, 3, 10, 5);
    const QImage shot = WidgetOf(form_)->grab().toImage();
    EXPECT_EQ(Rgb(shot, 50, 36), Rgb(20, 45, 77));
    EXPECT_EQ(Rgb(shot, 59, 39), Rgb(110, 90, 77));
    EXPECT_EQ(Rgb(shot, 49, 36), 0u);
    EXPECT_EQ(Rgb(shot, 50, 35), 0u);
    EXPECT_EQ(At(form_.Surface(), 55, 37).A(), (7 + 4) % 2 ? 0 : 255) << "the surface keeps the pixels as given";

    // The whole view at a negative place, and the same through the form's canvas.
    view.Display(form_.Handle(), -20, -10);
    EXPECT_EQ(Rgb(WidgetOf(form_)->grab().toImage(), 3, 5), Rgb(230, 225, 77));
    view.DisplayDC(form_.CanvasHandle(), 30, 0);
    EXPECT_EQ(Rgb(WidgetOf(form_)->grab().toImage(), 30, 0), Rgb(0, 0, 77));

    // Windows that present nothing, and handles of controls that are gone, are left alone.
    auto* edit = new TEdit(&form_);
    edit->SetParent(&form_);
    view.Display(edit->Handle());
    view.DisplayDC(edit->CanvasHandle(), 0, 0);
    HWND stale = edit->Handle();
    HDC staleCanvas = edit->CanvasHandle();
    delete edit;
    view.Display(stale);
    view.DisplayDC(staleCanvas, 0, 0);
    view.Display(nullptr);
    EXPECT_EQ(At(form_.Surface(), 0, 39), kBlack);
}

// A present large enough to be copied by several threads, straight into the window's store: what the
// window shows is the view, except where a control sits on the form, and a later small present lands on top.
TEST_F(Presentation, TheWindowShowsALargePresentAroundTheFormsControls) {
    form_.SetBounds(0, 0, 1000, 700);
    auto* edit = new TEdit(&form_);
    edit->SetParent(&form_);
    edit->SetBounds(300, 200, 120, 24);
    form_.Show();
    Settle();
    CImageViewWin32 view(1000, 700);
    for (int y = 0; y < 700; ++y) {
        for (int x = 0; x < 1000; ++x) view.PixelSetNC(x, y, MakeBpp32(255, x & 0xFF, y & 0xFF, (x * 3 + y) & 0xFF));
    }
    view.Display(form_.Handle());
    const CImageViewWin32 small = Gradient();
    small.Display(form_.Handle(), 5, 7);
    Settle();
    QWidget* window = WidgetOf(form_)->window();
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(window->winId()).toImage();
    ASSERT_GE(shot.width(), 1000);
    ASSERT_GE(shot.height(), 700);
    const QPoint origin = WidgetOf(form_)->mapTo(window, QPoint(0, 0));
    int wrong = 0;
    for (int y = 0; y < 700; ++y) {
        for (int x = 0; x < 1000; ++x) {
            if (x >= 300 && x < 420 && y >= 200 && y < 224) continue;
            const bool inSmall = x >= 5 && x < 5 + 24 && y >= 7 && y < 7 + 16;
            const TBpp32 want = inSmall ? small.PixelGet(x - 5, y - 7) : view.PixelGet(x, y);
            if (Rgb(shot, origin.x() + x, origin.y() + y) != (want.c & 0xFFFFFF) && wrong++ < 3) {
                ADD_FAILURE() << "at " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    // The edit is drawn over the picture.
    const QImage editShot = WidgetOf(*edit)->grab().toImage();
    EXPECT_EQ(Rgb(shot, origin.x() + 360, origin.y() + 212), Rgb(editShot, 60, 12));
}

}  // namespace
}  // namespace vuvo
