// Surfaces: the pixels forms and paint boxes present, rubber bands drawn into them, and what the widget
// shows of them.
#include "toolkit/surface.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include <vector>

#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/paintbox.h"
#include "toolkit/qt/control_impl.h"
#include "toolkit/view_draw.h"

namespace vuvo {
namespace {

constexpr TBpp32 kGrey{0xFF808080u};
constexpr TBpp32 kBlack{0xFF000000u};
constexpr TBpp32 kWhite{0xFFFFFFFFu};

TBpp32 At(const TSurface& s, int x, int y) { return s.Row(y)[x]; }

// Every pixel that is not grey, in row order.
std::vector<std::pair<int, int>> Drawn(const TSurface& s, TBpp32 colour) {
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x) {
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
        TSurface& s = form_.Surface();
        ASSERT_EQ(s.Width(), 40);
        ASSERT_EQ(s.Height(), 30);
        for (int y = 0; y < s.Height(); ++y) std::fill(s.Row(y), s.Row(y) + s.Width(), kGrey);
    }

    const TSurface& S() { return form_.Surface(); }

    TForm form_{nullptr};
};

TEST(Surface, ResizeKeepsSharedPixelsAndCopyClips) {
    TSurface s;
    s.Resize(3, 2);
    const TBpp32 block[4] = {{1}, {2}, {3}, {4}};
    s.Copy(-1, 1, block, 2, 2, 2);  // only (2, 4)'s first row lands, at (0, 1)
    EXPECT_EQ(At(s, 0, 1).c, 2u);
    EXPECT_EQ(At(s, 0, 0).c, 0u);
    s.Copy(2, 0, block, 2, 2, 2);
    EXPECT_EQ(At(s, 2, 0).c, 1u);
    EXPECT_EQ(At(s, 2, 1).c, 3u);
    s.Resize(4, 1);
    EXPECT_EQ(At(s, 2, 0).c, 1u);
    EXPECT_EQ(At(s, 3, 0).c, 0u);
    EXPECT_EQ(s.Row(1), nullptr);
    s.Resize(-5, 7);
    EXPECT_EQ(s.Width(), 0);
    s.Copy(0, 0, block, 2, 2, 2);
}

TEST(Surface, LinesLeaveOutTheirEndPoint) {
    TSurface s;
    s.Resize(8, 8);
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

TEST(Presentation, PaintBoxShowsItsSurfaceWithAlphaIgnored) {
    TForm form(nullptr);
    form.SetBorderStyle(bsNone);
    form.SetBounds(0, 0, 60, 40);
    auto* box = new TPaintBox(&form);
    box->SetParent(&form);
    box->SetBounds(5, 7, 24, 16);
    std::vector<TBpp32> pixels(24 * 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 24; ++x) {
            // Alpha alternates between opaque and clear: the window shows the colours alike.
            pixels[static_cast<size_t>(y * 24 + x)] = MakeBpp32((x + y) % 2 ? 0 : 255, x * 10, y * 15, 77);
        }
    }
    int paints = 0;
    box->OnPaint = [&](TObject*) {
        ++paints;
        // Drawing inside the paint handler shows in this very paint, without another one.
        box->Surface().SetPixel(23, 15, MakeBpp32(255, 1, 2, 3));
        box->Invalidate();
    };
    box->Surface().Copy(0, 0, pixels.data(), 24, 16, 24);
    form.Show();
    const QImage shot = WidgetOf(*box)->grab().toImage();
    ASSERT_EQ(shot.width(), 24);
    ASSERT_EQ(shot.height(), 16);
    EXPECT_GE(paints, 1);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 24; ++x) {
            const QRgb want = (x == 23 && y == 15) ? qRgb(1, 2, 3) : qRgb(x * 10, y * 15, 77);
            ASSERT_EQ(shot.pixel(x, y) & 0xFFFFFF, want & 0xFFFFFF) << x << "," << y;
        }
    }
    // Grabbing the form shows the box where it sits.
    const QImage whole = WidgetOf(form)->grab().toImage();
    EXPECT_EQ(whole.pixel(5 + 3, 7 + 2) & 0xFFFFFF, qRgb(30, 30, 77) & 0xFFFFFF);
}

}  // namespace
}  // namespace vuvo
