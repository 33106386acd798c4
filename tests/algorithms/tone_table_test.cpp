/*
 * Checks the 256-entry tables behind the tone filters and then the filters that apply them. The
 * first tests build level, poster, multiply, gamma and curve tables into a plain array and compare
 * entries. The later ones run tables over colour and density images through a CFilterInfo, which
 * carries the area, an optional mask and its offset. Expected values follow from integer division,
 * which drops the fraction, so a change from truncating to rounding shows up here.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "algorithms/tone/tone_table.h"
#include "filter_fixtures.h"

namespace vuvo {
namespace {

using test::Frame;

TEST(ToneTables, LevelTable) {
    unsigned char t[256];
    TLevelTableInfo identity;
    MakeLevelTable(t, &identity);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(t[i], i);

    // Input 50 to 200 is stretched over output 10 to 240, and inputs outside that range stick to
    // the ends.
    TLevelTableInfo clip{50, 128, 200, 10, 240, 1.0};
    MakeLevelTable(t, &clip);
    for (int i = 0; i <= 50; ++i) ASSERT_EQ(t[i], 10) << i;
    for (int i = 200; i < 256; ++i) ASSERT_EQ(t[i], 240) << i;
    // 125 lies half-way from 50 to 200, so the entry is 230 * 0.5 + 10 = 125.
    EXPECT_EQ(t[125], int(230 * 0.5 + 10));

    TLevelTableInfo gamma{0, 128, 255, 0, 255, 2.0};
    MakeLevelTable(t, &gamma);
    // Gamma acts as the exponent 1 / gamma: the root of 64 / 255 is about 0.501, times 255 is
    // 127.7, stored as 127.
    EXPECT_EQ(t[64], int(255 * std::sqrt(64 / 255.0)));

    // Equal input levels: a step at the level instead of a division by zero.
    TLevelTableInfo step{100, 100, 100, 20, 220, 1.0};
    MakeLevelTable(t, &step);
    EXPECT_EQ(t[99], 20);
    EXPECT_EQ(t[100], 220);
    EXPECT_EQ(t[255], 220);
    // A gamma of 0 or below never gives an undefined conversion.
    TLevelTableInfo badGamma{0, 128, 255, 0, 255, -1.0};
    MakeLevelTable(t, &badGamma);
}

TEST(ToneTables, PosterMultiplyGammaCurve) {
    unsigned char t[256];
    struct Case {
        int levels;
        std::vector<std::pair<int, int>> firstIndexAndValue;
    };
    // With n levels, band k starts at k * 256 / n and holds k * 255 / (n - 1), both cut to
    // integers. For three levels that gives starts 85 and 170 and a middle value of 127.
    const Case cases[] = {{2, {{0, 0}, {128, 255}}},
                          {3, {{0, 0}, {85, 127}, {170, 255}}},
                          {4, {{0, 0}, {64, 85}, {128, 170}, {192, 255}}}};
    for (const Case& c : cases) {
        MakePosterTable(t, c.levels);
        for (size_t k = 0; k < c.firstIndexAndValue.size(); ++k) {
            const auto [from, value] = c.firstIndexAndValue[k];
            // A band ends where the next begins, and the last one runs to the end of the table, so
            // all 256 entries are compared.
            const int to = k + 1 < c.firstIndexAndValue.size() ? c.firstIndexAndValue[k + 1].first : 256;
            for (int i = from; i < to; ++i) ASSERT_EQ(t[i], value) << c.levels << " levels, entry " << i;
        }
    }
    // Fewer than two levels count as two.
    for (int levels : {1, 0, -5}) {
        MakePosterTable(t, levels);
        EXPECT_EQ(t[127], 0);
        EXPECT_EQ(t[128], 255);
    }

    // The factor is a percentage: 255 * 50 / 100 = 127.5, cut to 127.
    MakeMulTable(t, 50);
    EXPECT_EQ(t[255], 127);
    MakeMulTable(t, 200);
    EXPECT_EQ(t[127], 254);
    // 128 * 2 = 256 would wrap to 0 in a byte, so the results are clamped; the negative factor
    // below is clamped to 0 in the same way.
    for (int i = 128; i < 256; ++i) ASSERT_EQ(t[i], 255);
    MakeMulTable(t, -30);
    EXPECT_EQ(t[200], 0);

    // A marker value: a gamma of 0 must return without touching the table.
    t[7] = 99;
    MakeGammaTable(t, 0.0);
    EXPECT_EQ(t[7], 99);
    MakeGammaTable(t, 1.0);
    EXPECT_EQ(t[128], 128);

    double curve[256];
    // The fraction of .9 tells cutting from rounding: entry 0 must be 255 and entry 255 must be 0,
    // where rounding would give 256 and 1.
    for (int i = 0; i < 256; ++i) curve[i] = 255.9 - i;
    // Curve values are not clamped: 300 keeps its low byte, 44.
    curve[3] = 300.0;  // low byte
    MakeCurveTable(t, curve);
    EXPECT_EQ(t[0], 255);
    EXPECT_EQ(t[255], 0);
    EXPECT_EQ(t[3], 300 & 255);
}

TEST(FilterTable, MaskedRulesOnColourAndDensity) {
    unsigned char inv[256];
    for (int i = 0; i < 256; ++i) inv[i] = static_cast<unsigned char>(255 - i);
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(64, 64));
    mask.Fill(TBpp8{128});

    CImageTile32 img;
    test::Paint(img, 3, 1, [](int x, int) {
        const uint32_t px[] = {0xFF204060u, 0x80204060u, 0x00204060u};
        return TBpp32{px[x]};
    });
    // The mask is uniform, so the offset of 5 changes where it is read but not the coverage.
    CFilterInfo info = Frame(0, 0, 3, 1, &mask, 5, 5);
    FilterTable(&info, &img, inv, inv, inv);
    const int n = 255 - 0x20, old = 0x20;
    // (223 * 128 + 32 * 127) / 255 = 127, the inverted value and the old one weighted by coverage.
    EXPECT_EQ(img.PixelGet(0, 0).R(), (n * 128 + old * 127) / 255);  // opaque: coverage 128
    // The pixel's alpha scales the mask: 128 * 128 / 255 = 64, so the result is (223 * 64 + 32 *
    // 191) / 255 = 79.
    EXPECT_EQ(img.PixelGet(1, 0).R(), (n * 64 + old * 191) / 255);   // alpha 128: coverage 64
    EXPECT_EQ(img.PixelGet(1, 0).A(), 0x80);
    EXPECT_EQ(img.PixelGet(2, 0).c, 0x00204060u);  // transparent: untouched

    CImageTile8 dens;
    test::Paint(dens, 2, 1, [](int x, int) { return TBpp8{uint8_t(x ? 200 : 0)}; });
    FilterTable(&info, &dens, inv);
    // Density 0 is filtered like other values, unlike a transparent colour pixel, which is
    // skipped.
    EXPECT_EQ(dens.PixelGet(0, 0).c, (255 * 128) / 255);
    EXPECT_EQ(dens.PixelGet(1, 0).c, (55 * 128 + 200 * 127) / 255);
}

TEST(FilterTable, EmptyColourLayerStaysEmptyEmptyDensityLayerBecomesUniform) {
    // Entry 0 maps to 30. A density layer of zeros must therefore turn into 30, while a
    // transparent colour layer has no pixel to change and must not gain tiles.
    TLevelTableInfo lift{0, 128, 255, 30, 255, 1.0};
    CImageTile32 colour;
    ASSERT_TRUE(colour.Resize(300, 300));
    CFilterInfo info = Frame(0, 0, 300, 300);
    FilterLevel(&info, &colour, &lift, &lift, &lift);
    EXPECT_TRUE(colour.AllocatedRect().IsNull());

    CImageTile8 dens;
    ASSERT_TRUE(dens.Resize(300, 300));
    FilterLevel(&info, &dens, &lift);
    for (int r = 0; r < dens.TilesY(); ++r)
        for (int c = 0; c < dens.TilesX(); ++c) {
            EXPECT_EQ(dens.Tile(c, r), nullptr);  // optimised back into a fill
            EXPECT_EQ(dens.FillValue(c, r).c, 30);
        }
}

TEST(FilterTable, AbsentMaskTileWithFullFillFiltersEverything) {
    unsigned char zero[256] = {};
    // Offset 37 moves the mask's tile borders away from the image's, so one image tile draws on
    // several mask tiles.
    for (int offset : {0, 37}) {
        CImageTile8 mask;
        ASSERT_TRUE(mask.Resize(400, 400));
        // Filling the whole mask leaves a fill value and no tile; reading the missing tile as 0
        // would filter nothing.
        mask.Fill(TBpp8{255});
        CImageTile32 img;
        test::Paint(img, 200, 150, [](int, int) { return TBpp32{0xFF808080u}; });
        CFilterInfo info = Frame(0, 0, 200, 150, &mask, offset, offset);
        FilterTable(&info, &img, zero, zero, zero);
        EXPECT_EQ(img.PixelGet(0, 0).c, 0xFF000000u);
        EXPECT_EQ(img.PixelGet(199, 149).c, 0xFF000000u);
    }
}

TEST(FilterHomogen, NonZeroDensitiesTakeTheValue) {
    CImageTile8 img;
    // Zeros every third pixel are spread among other values, and the width of 130 passes the tile
    // border at 128.
    test::Paint(img, 130, 2, [](int x, int) { return TBpp8{uint8_t(x % 3 == 0 ? 0 : x)}; });
    CFilterInfo info = Frame(0, 0, 130, 2);
    FilterHomogen(&info, &img, 200);
    for (int x = 0; x < 130; ++x) ASSERT_EQ(img.PixelGet(x, 1).c, x % 3 == 0 ? 0 : 200) << x;
}

// A selection restricts the table filters to its pixels; outside the mask nothing changes.
TEST(FilterTable, SelectionRestrictsThePoster) {
    CImageTile32 img;
    test::Paint(img, 100, 100, [](int x, int y) { return MakeBpp32(255, x * 2, y * 2, 77); });
    CImageTile8 mask;
    test::Paint(mask, 50, 100, [](int, int) { return TBpp8{255}; });  // left half; right half outside
    CFilterInfo info = Frame(0, 0, 100, 100, &mask);
    FilterPoster(&info, &img, 2);
    // With two levels, 20 and 77 fall below 128 and become 0, while 180 becomes 255.
    EXPECT_EQ(img.PixelGet(10, 90).c, MakeBpp32(255, 0, 255, 0).c);
    EXPECT_EQ(img.PixelGet(70, 90).c, MakeBpp32(255, 140, 180, 77).c);
}

// An area far larger than the image walks only the tiles of the image.
TEST(FilterTable, HugeAreaWalksOnlyTheGrid) {
    CImageTile32 img;
    test::Paint(img, 300, 200, [](int, int) { return TBpp32{0xFF102030u}; });
    // The right edge is -1000000000 + 2147483647 = 1147483647, which still fits an int. Visiting
    // every cell of this area would mean millions of tile columns.
    CFilterInfo info = Frame(-1000000000, -1000000000, 2147483647, 2147483647);
    FilterPoster(&info, &img, 2);
    EXPECT_EQ(img.PixelGet(299, 199).c, 0xFF000000u);
}

TEST(TableTransform, TiledRectangleAndPlainImages) {
    unsigned char add[256];
    for (int i = 0; i < 256; ++i) add[i] = static_cast<unsigned char>(std::min(i + 10, 255));
    CImageTile8 img;
    test::Paint(img, 200, 10, [](int, int) { return TBpp8{5}; });
    // Covers x 120 to 169 and y 2 to 4, across the tile border at x = 128; the checks sit on both
    // sides of its left and right edges.
    TableTransform(&img, 120, 2, 50, 3, nullptr, 0, 0, add);
    EXPECT_EQ(img.PixelGet(119, 3).c, 5);
    EXPECT_EQ(img.PixelGet(120, 2).c, 15);
    EXPECT_EQ(img.PixelGet(169, 4).c, 15);
    EXPECT_EQ(img.PixelGet(170, 4).c, 5);

    CImage32 plain(2, 1);
    plain.PixelSetNC(0, 0, TBpp32{0x00010203u});
    plain.PixelSetNC(1, 0, TBpp32{0xFF010203u});
    TableTransform(&plain, add, add, add);
    EXPECT_EQ(plain.PixelGetNC(0, 0).c, 0x000B0C0Du);  // transparent pixels too
    CImage8 m(2, 1);
    m.PixelSetNC(0, 0, TBpp8{0});
    m.PixelSetNC(1, 0, TBpp8{255});
    // Works on the result of the unmasked call, so the pixel under mask 255 gains 10 a second time
    // and the one under 0 keeps its first gain.
    TableTransform(&plain, &m, add, add, add);
    EXPECT_EQ(plain.PixelGetNC(0, 0).c, 0x000B0C0Du);
    EXPECT_EQ(plain.PixelGetNC(1, 0).c, 0xFF151617u);
}

}  // namespace
}  // namespace vuvo
