/*
 * Checks the colour conversions between RGB and HSV, HLS and HCL, in floating point, in integers
 * and through a lookup table, together with the black, white and grey tests. Spot values fix the
 * scales and the odd cases; a sweep over many colours then bounds the error of going there and
 * back. A grey has hue -1 throughout, and the backward conversions rely on that value: some refuse
 * a zero saturation that comes with a real hue. The scales differ between the forms, so values
 * cannot be passed from one form to another.
 */
#include "core/pixel/color_space.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vuvo {
namespace {

TBpp32 Opaque(int r, int g, int b) { return MakeBpp32(255, r, g, b); }

TEST(ColorSpace, HsvDoubleSpotValues) {
    struct Case {
        uint32_t colour;
        double h, s, v;
    };
    // Some colours have alpha 0 and others 255, since alpha must not influence the result. In the
    // last one green is half of red, so the hue is 64 / 128 * 60 = 30.
    const Case cases[] = {
        {0xFFFF0000, 0.0, 1.0, 1.0},           // red
        {0x00FFFF00, 60.0, 1.0, 1.0},          // yellow
        {0xFF00FF00, 120.0, 1.0, 1.0},         // green
        {0xFF0000FF, 240.0, 1.0, 1.0},         // blue
        {0xFFFF00FF, 300.0, 1.0, 1.0},         // magenta: red is the maximum, hue wraps from -60
        {0xFF808080, -1.0, 0.0, 128 / 255.0},  // grey
        {0xFF000000, -1.0, 0.0, 0.0},          // black
        {0xFF804000, 30.0, 1.0, 128 / 255.0},
    };
    for (const Case& c : cases) {
        // 99 is no expected result, so an output left unwritten fails. RGB2HSV answers true for
        // greys too, where RGB2HLS answers false.
        double h = 99, s = 99, v = 99;
        EXPECT_TRUE(RGB2HSV(Bpp32(c.colour), &h, &s, &v));
        EXPECT_DOUBLE_EQ(h, c.h) << std::hex << c.colour;
        EXPECT_DOUBLE_EQ(s, c.s) << std::hex << c.colour;
        EXPECT_DOUBLE_EQ(v, c.v) << std::hex << c.colour;
    }
}

TEST(ColorSpace, HsvDoubleBack) {
    TBpp32 out{0x12345678};
    // Saturation 0 with a real hue is refused and the pixel stays as it was; the grey has to come
    // with hue -1.
    EXPECT_FALSE(HSV2RGB(0, 0, 0.5, &out));
    EXPECT_EQ(out.c, 0x12345678u);
    EXPECT_TRUE(HSV2RGB(-1, 0, 0.5, &out));
    EXPECT_EQ(out.c, 0x127F7F7Fu);  // alpha kept, grey truncated to 127
    EXPECT_TRUE(HSV2RGB(360, 1, 1, &out));
    EXPECT_EQ(out.c, 0x12FF0000u);
    EXPECT_TRUE(HSV2RGB(120, 1, 1, &out));
    EXPECT_EQ(out.c, 0x1200FF00u);
    // 400 / 60 lies beyond the six sectors: the call still succeeds, but the colour is black. 360
    // itself counts as 0.
    EXPECT_TRUE(HSV2RGB(400, 1, 1, &out));  // past the last sector
    EXPECT_EQ(out.c, 0x12000000u);
    // Halfway through the first sector green is 0.5, and 127.5 is truncated to 0x7F.
    EXPECT_TRUE(HSV2RGB(30, 1, 1, &out));
    EXPECT_EQ(out.c, 0x12FF7F00u);
}

TEST(ColorSpace, HsvIntegerSpotValues) {
    int h, s, v;
    EXPECT_TRUE(RGB2HSV_INT(Opaque(0, 255, 0), &h, &s, &v));
    // Integer hue is in tenths of a degree and saturation in thousandths, while value stays a
    // byte.
    EXPECT_EQ(h, 1200);
    EXPECT_EQ(s, 1000);
    EXPECT_EQ(v, 255);
    RGB2HSV_INT(Opaque(255, 0, 255), &h, &s, &v);
    EXPECT_EQ(h, 3000);
    RGB2HSV_INT(Opaque(90, 90, 90), &h, &s, &v);
    EXPECT_EQ(h, -1);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(v, 90);
    RGB2HSV_INT(Opaque(0, 0, 0), &h, &s, &v);
    EXPECT_EQ(h, -1);
    EXPECT_EQ(v, 0);

    int r, g, b;
    HSV2RGB_INT(1200, 1000, 255, &r, &g, &b);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 0);
    // With saturation 0 the hue is not looked at, so -1 works like the others and each channel
    // takes the value.
    for (int hue : {-1, 0, 1234, 3599}) {
        HSV2RGB_INT(hue, 0, 77, &r, &g, &b);
        EXPECT_EQ(r, 77);
        EXPECT_EQ(g, 77);
        EXPECT_EQ(b, 77);
    }
    TBpp32 out{0xAB000000};
    HSV2RGB_INT(3600, 1000, 255, &out);  // 3600 is 0: red
    EXPECT_EQ(out.c, 0xABFF0000u);
    // With saturation present a negative hue gives black, and the alpha 0xAB is still kept.
    HSV2RGB_INT(-700, 1000, 255, &out);  // no sector
    EXPECT_EQ(out.c, 0xAB000000u);
}

// Every conversion pair brings a colour back within one step: bytes are truncated on the way back.
TEST(ColorSpace, RoundTrips) {
    int worstHsv = 0, worstHls = 0, worstHcl = 0, worstHsvInt = 0;
    // Steps of 5 and 3 both land on 255, so full red and green are included; blue ends at 252.
    // That makes 52 * 86 * 37 = 165464 colours.
    for (int r = 0; r < 256; r += 5) {
        for (int g = 0; g < 256; g += 3) {
            for (int b = 0; b < 256; b += 7) {
                TBpp32 c = Opaque(r, g, b);
                // Keeps the largest error of any channel so far, so each conversion is judged once
                // after the loops.
                auto worst = [&](int& w, int r2, int g2, int b2) {
                    w = std::max({w, std::abs(r2 - r), std::abs(g2 - g), std::abs(b2 - b)});
                };
                double h, s, v, l, ch;
                TBpp32 out{0xFF000000};
                RGB2HSV(c, &h, &s, &v);
                ASSERT_TRUE(HSV2RGB(h, s, v, &out));
                worst(worstHsv, out.R(), out.G(), out.B());

                RGB2HLS(c, &h, &l, &s);
                ASSERT_TRUE(HLS2RGB(h, l, s, &out));
                worst(worstHls, out.R(), out.G(), out.B());

                int r2, g2, b2;
                RGB2HCL(c, &h, &ch, &l);
                HCL2RGB(h, ch, l, &r2, &g2, &b2);
                worst(worstHcl, r2, g2, b2);

                int hi, si, vi;
                RGB2HSV_INT(c, &hi, &si, &vi);
                HSV2RGB_INT(hi, si, vi, &r2, &g2, &b2);
                worst(worstHsvInt, r2, g2, b2);
            }
        }
    }
    EXPECT_LE(worstHsv, 1);
    EXPECT_LE(worstHls, 1);
    EXPECT_LE(worstHcl, 1);
    // Hue in tenths of a degree and saturation in thousandths lose a little more.
    EXPECT_LE(worstHsvInt, 3);
}

TEST(ColorSpace, Hls) {
    double h, l, s;
    // False means no hue, yet all three outputs are written: -1, the lightness and saturation 0.
    EXPECT_FALSE(RGB2HLS(Opaque(200, 200, 200), &h, &l, &s));
    EXPECT_EQ(h, -1.0);
    EXPECT_EQ(s, 0.0);
    EXPECT_DOUBLE_EQ(l, 200 / 255.0);
    EXPECT_TRUE(RGB2HLS(Opaque(255, 0, 0), &h, &l, &s));
    EXPECT_EQ(h, 0.0);
    EXPECT_DOUBLE_EQ(l, 0.5);
    EXPECT_DOUBLE_EQ(s, 1.0);
    EXPECT_TRUE(RGB2HLS(Opaque(255, 128, 128), &h, &l, &s));  // light: the second saturation formula
    EXPECT_DOUBLE_EQ(s, (127 / 255.0) / (2.0 - 1.0 - 128 / 255.0));

    // The curve by hue: rising from 0.2 to 0.8 over the first 60 degrees, level up to 180, falling
    // back by 240, then 0.2. At 30 that is 0.2 + 0.6 / 2 = 0.5, and at 210 the same on the way
    // down.
    EXPECT_DOUBLE_EQ(HLSValue(0.2, 0.8, 30), 0.5);
    EXPECT_DOUBLE_EQ(HLSValue(0.2, 0.8, 390), 0.5);  // wrapped down
    EXPECT_DOUBLE_EQ(HLSValue(0.2, 0.8, -330), 0.5);  // wrapped up
    EXPECT_DOUBLE_EQ(HLSValue(0.2, 0.8, 100), 0.8);
    EXPECT_DOUBLE_EQ(HLSValue(0.2, 0.8, 210), 0.5);
    EXPECT_DOUBLE_EQ(HLSValue(0.2, 0.8, 300), 0.2);

    TBpp32 out{0x55000000};
    EXPECT_FALSE(HLS2RGB(10, 0.5, 0, &out));
    EXPECT_EQ(out.c, 0x55000000u);
    EXPECT_TRUE(HLS2RGB(-1, 0.5, 0, &out));
    EXPECT_EQ(out.c, 0x557F7F7Fu);
}

TEST(ColorSpace, HlsBlendUsesLuma) {
    double h, l, s;
    EXPECT_TRUE(RGB2HLS_Blend(Opaque(0, 0, 255), &h, &l, &s));
    // Lightness here is the weighted luma, not the mean of maximum and minimum: blue counts 0.11,
    // and red and green together 0.89.
    EXPECT_DOUBLE_EQ(l, 0.11);
    EXPECT_DOUBLE_EQ(h, 240.0);
    EXPECT_DOUBLE_EQ(s, 1.0);  // luma <= 0.5: d / (max + min)
    EXPECT_TRUE(RGB2HLS_Blend(Opaque(255, 255, 0), &h, &l, &s));
    EXPECT_DOUBLE_EQ(l, 0.89);
    EXPECT_DOUBLE_EQ(s, 1.0);  // luma > 0.5: d / (2 - max - min)
    EXPECT_FALSE(RGB2HLS_Blend(Opaque(10, 10, 10), &h, &l, &s));
    EXPECT_EQ(h, -1.0);

    int r, g, b;
    HLS2RGB_Blend(-1, 0.5, 0.7, &r, &g, &b);  // never fails: grey
    EXPECT_EQ(r, 127);
    EXPECT_EQ(g, 127);
    EXPECT_EQ(b, 127);
    // Unlike HLS2RGB, a zero saturation with a real hue is accepted and gives the grey: 0.4 * 255
    // = 102.
    HLS2RGB_Blend(30, 0.4, 0, &r, &g, &b);
    EXPECT_EQ(r, 102);
    EXPECT_EQ(b, 102);
    HLS2RGB_Blend(0, 0.5, 1, &r, &g, &b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
}

TEST(ColorSpace, HclDouble) {
    double h, c, l;
    RGB2HCL(Bpp32(0x00FFFFFF), &h, &c, &l);
    EXPECT_EQ(l, 1.0);
    EXPECT_EQ(c, 0.0);
    EXPECT_EQ(h, -1.0);
    RGB2HCL(Bpp32(0xFF000000), &h, &c, &l);
    EXPECT_EQ(l, 0.0);
    EXPECT_EQ(h, -1.0);
    RGB2HCL(Opaque(255, 0, 0), &h, &c, &l);
    EXPECT_DOUBLE_EQ(l, 0.3);
    EXPECT_DOUBLE_EQ(c, 1.0);
    EXPECT_EQ(h, 0.0);
    RGB2HCL(Opaque(0, 0, 255), &h, &c, &l);
    EXPECT_DOUBLE_EQ(h, 240.0);
    RGB2HCL(Opaque(255, 0, 128), &h, &c, &l);  // red maximum, negative hue wrapped
    // Blue lies 128/255 above green, which puts the hue about 30.1 degrees below 0 before 360 is
    // added.
    EXPECT_DOUBLE_EQ(h, 360.0 - 128 / 255.0 * 60.0);
}

TEST(ColorSpace, HclBack) {
    struct Case {
        double h, c, l;
        int r, g, b;
    };
    // Red weighs 0.3 in the luma. At luma 0.1 the chroma can be at most 0.1 / 0.3 = 1/3, hence red
    // 85. At 0.9 it is cut to 0.1 / 0.7 = 1/7, which leaves 0.857 for green and blue, hence 218.
    // Luma wins over chroma in both cases.
    const Case cases[] = {
        {-1, 0.5, 0.4, 102, 102, 102},  // no hue: grey
        {120, 0, 0.4, 102, 102, 102},   // no chroma: grey
        {0, 1, 0.3, 255, 0, 0},         // m exactly 0
        {0, 1, 0.1, 85, 0, 0},          // too dark for this chroma: chroma cut to 1/3
        {0, 1, 0.9, 255, 218, 218},     // too bright: chroma cut so that red is 1
        {120, 1, 0.59, 0, 255, 0},
        {360, 1, 0.5, 0, 0, 0},         // no sector
        {-5, 1, 0.5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        int r, g, b;
        HCL2RGB(c.h, c.c, c.l, &r, &g, &b);
        EXPECT_EQ(r, c.r) << c.h << " " << c.c << " " << c.l;
        EXPECT_EQ(g, c.g) << c.h << " " << c.c << " " << c.l;
        EXPECT_EQ(b, c.b) << c.h << " " << c.c << " " << c.l;
    }
    // Every sector reproduces its own fully saturated colour at that colour's luma.
    const TBpp32 primaries[] = {Opaque(255, 0, 0), Opaque(255, 255, 0), Opaque(0, 255, 0),
                                Opaque(0, 255, 255), Opaque(0, 0, 255), Opaque(255, 0, 255)};
    // The match must be exact here, without the one step that RoundTrips allows.
    for (TBpp32 p : primaries) {
        double h, c, l;
        RGB2HCL(p, &h, &c, &l);
        int r, g, b;
        HCL2RGB(h, c, l, &r, &g, &b);
        EXPECT_EQ(MakeBpp32(255, r, g, b), p) << std::hex << p.c;
    }
}

TEST(ColorSpace, HclInteger) {
    int h, c, l;
    RGB2HCL_INT(Opaque(255, 255, 255), &h, &c, &l);
    EXPECT_EQ(l, 255);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(h, -1);
    RGB2HCL_INT(Bpp32(0x00808080), &h, &c, &l);
    // Grey 128 gives 127, since the weighted sum is truncated. Hue is in whole degrees here, not
    // in tenths as in RGB2HSV_INT.
    EXPECT_EQ(l, 127);
    EXPECT_EQ(h, -1);
    RGB2HCL_INT(Opaque(0, 0, 0), &h, &c, &l);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(h, -1);
    RGB2HCL_INT(Opaque(0, 255, 0), &h, &c, &l);
    EXPECT_EQ(l, 150);
    EXPECT_EQ(c, 255);
    EXPECT_EQ(h, 120);
    RGB2HCL_INT(Opaque(200, 0, 100), &h, &c, &l);
    EXPECT_EQ(c, 200);
    EXPECT_EQ(h, 360 - 30);
    RGB2HCL_INT(Opaque(10, 20, 200), &h, &c, &l);
    // The division truncates towards zero: -600 / 190 is -3, so the hue is 237.
    EXPECT_EQ(h, (10 - 20) * 60 / 190 + 240);
}

TEST(ColorSpace, Predicates) {
    EXPECT_TRUE(IsBlack(Bpp32(0xFF000000)));
    EXPECT_FALSE(IsBlack(Bpp32(0x00000001)));
    EXPECT_TRUE(IsWhite(Bpp32(0x00FFFFFF)));
    EXPECT_FALSE(IsWhite(Bpp32(0xFFFFFFFE)));
    EXPECT_TRUE(IsBH(Bpp32(0xFF000000)));
    EXPECT_TRUE(IsBH(Bpp32(0x00000000)));
    // IsBH holds for pure black or pure white with any alpha; one step off in a single channel is
    // enough to fail.
    EXPECT_TRUE(IsBH(Bpp32(0x00FFFFFF)));
    EXPECT_FALSE(IsBH(Bpp32(0x00FFFFFE)));
    EXPECT_FALSE(IsBH(Bpp32(0x00000001)));
    EXPECT_FALSE(IsBH(Bpp32(0xFF808080)));

    TBpp32 row[3] = {Bpp32(0xFF101010), Bpp32(0x00FEFEFE), Bpp32(0x80000000)};
    EXPECT_TRUE(IsGrayscale(row, 3));
    EXPECT_TRUE(IsGrayscale(row, 0));
    // Only the third pixel is coloured, so the row still passes when the count stops at 2. A count
    // of 0 passes as well.
    row[2] = Bpp32(0x80000100);
    EXPECT_FALSE(IsGrayscale(row, 3));
    EXPECT_TRUE(IsGrayscale(row, 2));
}

TEST(ColorSpace, TransformTable) {
    CColorTransformTable table;
    ASSERT_NE(table.Data(), nullptr);
    // The table must be filled for a direction before lookups in that direction.
    table.CreateRGB2HSV();
    int h, s, v;
    table.RGB2HSV(Opaque(255, 0, 0), &h, &s, &v);  // the red cell 31
    EXPECT_EQ(h, 0);
    EXPECT_EQ(s, 65536);
    EXPECT_EQ(v, 65536);
    // A cell is addressed by the top five bits of red, green and blue, with three entries each:
    // hue, saturation, value. Red 31 is cell 31 * 1024, and + 1 picks the saturation. 65536 stands
    // for 1.0.
    EXPECT_EQ(table.Data()[(31 * 1024) * 3 + 1], 65536);
    table.RGB2HSV(Opaque(7, 7, 7), &h, &s, &v);  // cell 0: black
    EXPECT_EQ(h, -65536);
    EXPECT_EQ(v, 0);
    // The last cell stands for 255, not 31 * 8 = 248, so full intensity is reached; cell 1 stands
    // for 8.
    table.RGB2HSV(Opaque(0, 250, 8), &h, &s, &v);  // cell (0, 31, 1): G 255, B 8
    double hd, sd, vd;
    RGB2HSV(Opaque(0, 255, 8), &hd, &sd, &vd);
    EXPECT_EQ(h, static_cast<int>(hd * 65536.0));

    table.CreateHSV2RGB();
    TBpp32 out{0x7F000000};
    // Saturation and value of cell 31 mean 31/32: value gives 247, and the other channels 255 *
    // 31/32 * 1/32, truncated to 7.
    table.HSV2RGB(0, 65535, 65535, out);  // cell (0, 31, 31)
    EXPECT_EQ(out.c, 0x7F000000u | (247u << 16) | (7u << 8) | 7u);
    table.HSV2RGB(120 * 65536, 0, 16 * 2048, out);  // saturation 0: the grey of the value
    EXPECT_EQ(out.c, 0x7F7F7F7Fu);
    // Full value, full saturation and 360 degrees lie on the far edges of the table, not past them.
    table.HSV2RGB(360 * 65536, 65536, 65536, out);
    EXPECT_EQ(out.A(), 0x7F);
    // Negative inputs are held at the first cell, where the value is 0.
    table.HSV2RGB(-5, -5, -5, out);
    EXPECT_EQ(out.c, 0x7F000000u);
}

}  // namespace
}  // namespace vuvo
