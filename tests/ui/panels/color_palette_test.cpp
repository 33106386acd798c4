// The colour picker: colours per slot and the swap, the square and ring geometry, drags and the eyedropper
// placement, and markers kept inside a ring square that shrinks.
#include <gtest/gtest.h>

#include <numbers>

#include "core/pixel/color_space.h"
#include "core/pixel/pixel.h"
#include "tiles/disc/circle_fill_plain.h"
#include "ui/panels/color_palette.h"

namespace vuvo {
namespace {

constexpr TBpp32 kPickBlack{0xFF000000u};
constexpr TBpp32 kPickWhite{0xFFFFFFFFu};
constexpr TBpp32 kPickRed{0xFFFF0000u};

void StartPalette(CColorPalette& p, int type, int w, int h) {
    p.SetType(type);
    p.Initialize();
    p.OnResize(w, h);
}

TEST(ColorPalette, SlotsStartBlackAndWhiteAndSwap) {
    for (int type : {kPaletteBar, kPaletteRing}) {
        CColorPalette p;
        StartPalette(p, type, 220, 200);
        EXPECT_EQ(p.GetColor(), kPickBlack) << type;
        p.SwapColor();
        EXPECT_EQ(p.active, 1);
        EXPECT_EQ(p.GetColor(), kPickWhite) << type;
        p.SwapColor();
        EXPECT_EQ(p.GetColor(), kPickBlack) << type;
    }
}

TEST(ColorPalette, BarLayoutAndDrags) {
    CColorPalette p;
    StartPalette(p, kPaletteBar, 200, 150);
    EXPECT_EQ(p.squareRect.w, 176);
    EXPECT_EQ(p.squareRect.h, 150);
    EXPECT_EQ(p.hueRect.x, 180);
    EXPECT_EQ(p.hueRect.w, 20);
    EXPECT_EQ(p.hueBar.PixelGet(5, 0), kPickRed);  // hue 360 at the top shows as red

    p.OnMouseDown(178, 10, 1);  // the gap between square and bar
    EXPECT_FALSE(p.draggingSquare);
    EXPECT_FALSE(p.draggingHue);
    EXPECT_TRUE(p.keepMarkers);

    // The background slot: a square drag to the top-right corner picks the full hue.
    p.SwapColor();
    p.OnMouseDown(175, 0, 1);
    EXPECT_TRUE(p.draggingSquare);
    p.OnMouseMove(400, -30, 1);  // clamped into the square
    EXPECT_EQ(p.squareX[1], 175);
    EXPECT_EQ(p.squareY[1], 0);
    EXPECT_EQ(p.GetColor(), kPickRed);
    p.OnMouseUp(0, 0, 1);
    EXPECT_FALSE(p.draggingSquare);
    p.OnMouseMove(10, 140, 1);  // no drag: nothing moves
    EXPECT_EQ(p.GetColor(), kPickRed);

    // A hue drag below the bar keeps the marker on the last row and recolours the square.
    p.OnMouseDown(190, 50, 1);
    EXPECT_TRUE(p.draggingHue);
    p.OnMouseMove(190, 900, 1);
    EXPECT_EQ(p.hueY[1], 149);
    const TBpp32 hue = p.hueBar.PixelGet(0, 149);
    EXPECT_EQ(p.square.PixelGet(175, 0), hue);
    p.OnMouseUp(0, 0, 1);

    // The foreground slot kept its own markers.
    p.SwapColor();
    EXPECT_EQ(p.GetColor(), kPickBlack);
    EXPECT_EQ(p.hueY[0], 0);
}

TEST(ColorPalette, MarkersResetOnResizeUntilTheFirstPress) {
    CColorPalette p;
    StartPalette(p, kPaletteBar, 200, 150);
    p.squareY[0] = 20;
    p.OnResize(200, 100);
    EXPECT_EQ(p.squareY[0], 99);  // back to the start: black at the bottom
    p.OnMouseDown(30, 40, 1);
    p.OnMouseUp(30, 40, 1);
    p.OnResize(300, 120);
    EXPECT_EQ(p.squareX[0], 30);
    EXPECT_EQ(p.squareY[0], 40);
    p.OnResize(40, 30);  // smaller: clamped
    EXPECT_EQ(p.squareX[0], 15);
    EXPECT_EQ(p.squareY[0], 29);
    p.OnResize(24, 30);  // too narrow: the view follows, the layout stays
    EXPECT_EQ(p.view.width, 24);
    EXPECT_EQ(p.squareRect.w, 16);
}

TEST(ColorPalette, RingGeometry) {
    struct Case {
        int d;
        int ringWidth;
        int markerInset;
    } cases[] = {{179, 18, 9}, {180, 18, 9}, {300, 30, 15}};
    for (const Case& c : cases) {
        CColorPalette p;
        StartPalette(p, kPaletteRing, c.d, c.d + 40);
        EXPECT_EQ(p.CHW(), c.ringWidth) << c.d;
        const int half = c.d / 2;
        const int s = static_cast<int>((half - c.ringWidth) / 1.43 * 2);
        EXPECT_EQ(p.square.width, s) << c.d;
        EXPECT_EQ(p.squareRect.x, half - s / 2) << c.d;
        // Coverage: full inside the band, none at the centre and outside the disc.
        EXPECT_EQ(p.ringMask.PixelGet(c.d - c.ringWidth / 2, half).c, 255) << c.d;
        EXPECT_EQ(p.ringMask.PixelGet(half, half).c, 0) << c.d;
        EXPECT_EQ(p.ringMask.PixelGet(0, 0).c, 0) << c.d;
        // At angle 0 (the ring's right) the ring is red and the hue marker sits in the band's middle.
        EXPECT_EQ(p.ring.PixelGet(c.d - c.ringWidth / 2, half).c & 0xFFFFFF, 0xFF0000u) << c.d;
        p.UpdateView(TBpp32{0xFFF0F0F0u});
        const int mx = half + half - c.markerInset;
        EXPECT_EQ(p.view.PixelGet(mx - 4, half), kPickBlack) << c.d;
        EXPECT_EQ(p.view.PixelGet(mx - 3, half), kPickWhite) << c.d;
    }
}

// The ring is built in bands of rows on the worker pool, a tangent shared by mirrored rows: it must equal
// the ring drawn in one image with a tangent per pixel.
TEST(ColorPalette, BandedRingEqualsTheRingDrawnWhole) {
    for (int d : {25, 179, 180, 300, 301}) {
        CColorPalette p;
        StartPalette(p, kPaletteRing, d, d);
        const int half = d / 2;
        CImage8 mask(d, d);
        mask.Fill(TBpp8{0});
        CCircleInfo<TBpp8> disc;
        disc.color = TBpp8{255};
        FillCircleAA(&mask, half, half, half, &disc);
        disc.color = TBpp8{0};
        FillCircleAA(&mask, half, half, half - p.CHW(), &disc);
        int wrongMask = 0, wrongRing = 0;
        for (int y = 0; y < d; ++y)
            for (int x = 0; x < d; ++x) {
                const TBpp8 m = mask.PixelGet(x, y);
                wrongMask += p.ringMask.PixelGet(x, y).c != m.c;
                TBpp32 expected{0};
                if (m.c != 0) {
                    double a = Atan3(y - half, x - half);
                    if (a < 0) a += 2 * std::numbers::pi;
                    HSV2RGB(a * 360.0 / (2 * std::numbers::pi), 1.0, 1.0, &expected);
                    expected.c = (expected.c & 0xFFFFFFu) | (uint32_t{m.c} << 24);
                }
                wrongRing += p.ring.PixelGet(x, y) != expected;
            }
        EXPECT_EQ(wrongMask, 0) << d;
        EXPECT_EQ(wrongRing, 0) << d;
    }
}

TEST(ColorPalette, RingPressBoundsAreStrict) {
    CColorPalette p;
    StartPalette(p, kPaletteRing, 300, 300);
    struct Case {
        int dx;
        bool hue;
    } cases[] = {{151, false}, {150, true}, {122, true}, {121, false}};
    for (const Case& c : cases) {
        p.OnMouseUp(0, 0, 1);
        p.OnMouseDown(150 + c.dx, 150, 1);
        EXPECT_EQ(p.draggingHue, c.hue) << c.dx;
    }
    // A hue drag straight down turns the marker a quarter clockwise: the square shows that hue.
    p.OnMouseUp(0, 0, 1);
    p.OnMouseDown(150 + 140, 150, 1);
    p.OnMouseMove(150, 150 + 140, 1);
    EXPECT_NEAR(p.hueAngle[0], 1.5707963, 1e-6);
    EXPECT_EQ(p.square.PixelGet(p.square.width - 1, 0), p.HueRadToHue(p.hueAngle[0]));
}

TEST(ColorPalette, EyedropperPlacesTheMarkersOnTheColour) {
    CColorPalette p;
    StartPalette(p, kPaletteBar, 200, 150);
    p.OnSpoit(kPickRed);
    EXPECT_EQ(p.GetColor(), kPickRed);
    EXPECT_EQ(p.hueY[0], 0);
    EXPECT_EQ(p.squareX[0], 175);
    EXPECT_EQ(p.squareY[0], 0);
    const TBpp32 blue{0xFF336699u};
    p.OnSpoit(blue);
    EXPECT_LT(Distance(p.GetColor(), blue), 3 * 6 * 6);

    CColorPalette ring;
    StartPalette(ring, kPaletteRing, 300, 300);
    ring.hueAngle[0] = 2.0;
    ring.OnSpoit(TBpp32{0xFF808080u});  // a grey: angle 0
    EXPECT_EQ(ring.hueAngle[0], 0.0);
    EXPECT_LT(Distance(ring.GetColor(), TBpp32{0xFF808080u}), 3 * 2 * 2);
    ring.OnSpoit(blue);
    EXPECT_LT(Distance(ring.GetColor(), blue), 3 * 6 * 6);
}

TEST(ColorPalette, RingMarkersStayInsideAShrunkenSquare) {
    CColorPalette p;
    StartPalette(p, kPaletteRing, 300, 300);
    const int side = p.square.width;
    p.OnMouseDown(p.squareRect.x + side - 1, p.squareRect.y, 1);  // the full hue, top right
    p.OnMouseUp(0, 0, 1);
    EXPECT_EQ(p.GetColor(), kPickRed);
    p.OnResize(120, 120);
    EXPECT_LT(p.squareX[0], p.square.width);
    EXPECT_EQ(p.GetColor(), kPickRed);
}

TEST(ColorPalette, GradientCornersAndRows) {
    CImage32 g(10, 5);
    const TBpp32 green{0xFF00FF00u};
    CColorPalette::DrawGrad(green, g);
    EXPECT_EQ(g.PixelGet(0, 0), kPickWhite);
    EXPECT_EQ(g.PixelGet(9, 0), green);
    for (int x = 0; x < 10; ++x) EXPECT_EQ(g.PixelGet(x, 4), kPickBlack) << x;
    EXPECT_EQ(g.PixelGet(0, 2).c, 0xFF808080u);  // 255 blended to black at trunc(0.5 * 255)
    // Row 0: white toward the hue by 255 x / W.
    EXPECT_EQ(g.PixelGet(5, 0).c, 0xFF80FF80u);
}

TEST(ColorPalette, Swatches) {
    CImageViewWin32 box(35, 35);
    box.Fill(TBpp32{0xFFD0D0D0u});
    CColorPalette::DrawForeBG(&box, kPickBlack, TBpp32{0xFF0000FFu}, 35, 25, true);
    EXPECT_EQ(box.PixelGet(12, 12), kPickBlack);
    EXPECT_EQ(box.PixelGet(30, 30).c, 0xFF0000FFu);
    EXPECT_EQ(box.PixelGet(0, 10), kPickRed);
    EXPECT_EQ(box.PixelGet(1, 10), kPickRed);

    CImageViewWin32 clear(20, 20);
    clear.Fill(TBpp32{0xFFD0D0D0u});
    CColorPalette::DrawToumei(&clear, 2, true);
    EXPECT_EQ(clear.PixelGet(3, 3), kPickWhite);
    EXPECT_EQ(clear.PixelGet(7, 3).c, 0xFFE0E0E0u);
    EXPECT_EQ(clear.PixelGet(2, 10).c, 0xFF808080u);
    EXPECT_EQ(clear.PixelGet(0, 10), kPickRed);
}

}  // namespace
}  // namespace vuvo
