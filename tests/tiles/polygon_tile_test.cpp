// Polygon fills into tiled images: the three kinds, the top-edge sample of the one-sample path, the
// four-sub-row path and its tile creation, and every place where the tiled fills differ on purpose from the
// plain-image fills (sample row, crossing limit, odd counts on sub-rows, short polygons in lists, spans drawn
// straight at the opacity).
#include "tiles/polygon/polygon_tile.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "core/image/image32.h"
#include "platform/random.h"
#include "tests/tiles/polygon_test_util.h"
#include "tiles/tile/image_tile.h"
#include "tiles/polygon/polygon.h"
#include "tiles/polygon/polygon_scan.h"

namespace vuvo {
namespace {

using namespace polygon_test;

constexpr TBpp32 kRed{0xFFFF0000u};

CPolygonInfo Options(bool aa, bool subRows, bool skipOdd = false) {
    CPolygonInfo info;
    info.antiAliased = aa;
    info.fourSubRows = subRows;
    info.skipOddRows = skipOdd;
    return info;
}

// The full colour of each kind and a pixel read as 0 .. 255 (alpha, value, or the bit as 0 / 255).
template <class T>
typename T::PixelType Full();
template <>
TBpp32 Full<CImageTile32>() { return kRed; }
template <>
TBpp8 Full<CImageTile8>() { return TBpp8{255}; }
template <>
TBpp1 Full<CImageTile1>() { return TBpp1{1}; }

int Level(const CImageTile32& img, int x, int y) { return img.PixelGet(x, y).A(); }
int Level(const CImageTile8& img, int x, int y) { return img.PixelGet(x, y).c; }
int Level(const CImageTile1& img, int x, int y) { return img.PixelGet(x, y).c != 0 ? 255 : 0; }

template <class T>
Grid LevelGrid(const T& img) {
    Grid g;
    for (int y = 0; y < img.height; ++y) {
        std::string row;
        for (int x = 0; x < img.width; ++x) {
            const int v = Level(img, x, y);
            row += v == 0 ? '.' : v == 255 ? '#' : '+';
        }
        g.push_back(row);
    }
    return g;
}

template <class T>
int PresentTiles(const T& img) {
    int n = 0;
    for (int r = 0; r < img.TilesY(); ++r)
        for (int c = 0; c < img.TilesX(); ++c) n += img.Tile(c, r) != nullptr;
    return n;
}

template <class T>
class PolygonTileKinds : public testing::Test {};
using Kinds = testing::Types<CImageTile32, CImageTile8, CImageTile1>;
TYPED_TEST_SUITE(PolygonTileKinds, Kinds);

TYPED_TEST(PolygonTileKinds, RectangleOnWholeRowsFillsTheSamePixelsAsThePlainFill) {
    for (bool nonZero : {false, true}) {
        TypeParam img;
        ASSERT_TRUE(img.Resize(32, 24));
        Points r = Rect(10, 10, 20, 20);
        CPolygonInfo info;
        ASSERT_TRUE(nonZero ? FillPolygonNZ_(&img, r, Full<TypeParam>(), 255, &info)
                            : FillPolygon_(&img, r, Full<TypeParam>(), 255, &info));
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(Level(img, x, y), x >= 10 && x < 20 && y >= 10 && y < 20 ? 255 : 0) << x << "," << y;
        EXPECT_EQ(info.dirty, NRECT(10, 10, 11, 10));
        EXPECT_EQ(PresentTiles(img), 1);
    }
}

TYPED_TEST(PolygonTileKinds, OneSamplePerRowIsTakenAtTheRowsTopEdge) {
    // Edges on half rows: the plain fill (row centres) paints rows 10 .. 19, the tiled fill (row tops) 11 .. 20.
    TypeParam img;
    ASSERT_TRUE(img.Resize(8, 24));
    Points r = Rect(2, 10.5, 6, 20.5);
    CPolygonInfo info;
    ASSERT_TRUE(FillPolygon_(&img, r, Full<TypeParam>(), 255, &info));
    for (int y = 0; y < 24; ++y) EXPECT_EQ(Level(img, 3, y), y >= 11 && y <= 20 ? 255 : 0) << y;

    CImage32 plain = Clear32(8, 24);
    CPolygonInfo plainInfo;
    ASSERT_TRUE(FillPolygon(&plain, r, kRed, 255, &plainInfo));
    for (int y = 0; y < 24; ++y) EXPECT_EQ(plain.PixelGet(3, y).A(), y >= 10 && y <= 19 ? 255 : 0) << y;
}

TYPED_TEST(PolygonTileKinds, SkipOddRows) {
    for (bool subRows : {false, true}) {
        TypeParam img;
        ASSERT_TRUE(img.Resize(6, 8));
        Points r = Rect(1, 1, 5, 7);
        CPolygonInfo info = Options(false, subRows, true);
        ASSERT_TRUE(FillPolygonNZ_(&img, r, Full<TypeParam>(), 255, &info));
        // Rows 1 .. 6 are inside by their tops and by all their sub-rows; the odd ones are passed over.
        EXPECT_EQ(LevelGrid(img), (Grid{"......", "......", ".####.", "......", ".####.", "......", ".####.",
                                        "......"}))
            << subRows;
    }
}

TEST(PolygonTile, SubRowsGiveHalfRowsHalfCoverage) {
    // Rows 10 and 20 are half inside: (0 + 0 + 255 + 255) >> 2 = 127 and (255 + 255 + 0 + 0) >> 2 = 127.
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(8, 24));
    Points r = Rect(2, 10.5, 6, 20.5);
    CPolygonInfo info = Options(false, true);
    ASSERT_TRUE(FillPolygon_(&img, r, kRed, 255, &info));
    for (int y = 0; y < 24; ++y) EXPECT_EQ(img.PixelGet(3, y).A(), y == 10 || y == 20 ? 127 : y > 10 && y < 20 ? 255 : 0) << y;
    EXPECT_EQ(img.PixelGet(3, 10).c & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(info.dirty, NRECT(0, 9, 7, 13)) << "rows 9 and 21 are scanned and composite column 0";

    // The 8-bit kind blends the value; the 1-bit kind sets a bit from coverage 128 on.
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(8, 24));
    ASSERT_TRUE(FillPolygon_(&mask, r, TBpp8{255}, 255, &info));
    EXPECT_EQ(mask.PixelGet(3, 10).c, 127);
    CImageTile1 bits;
    ASSERT_TRUE(bits.Resize(8, 24));
    Points lower = Rect(2, 10.25, 6, 20.75);  // coverage 191 on rows 10 and 20
    ASSERT_TRUE(FillPolygon_(&bits, lower, TBpp1{1}, 255, &info));
    EXPECT_EQ(bits.PixelGet(3, 10).c, 1);
    ASSERT_TRUE(FillPolygon_(&bits, r, TBpp1{1}, 255, &info));
    EXPECT_EQ(bits.PixelGet(3, 9).c, 0);
}

TEST(PolygonTile, SubRowSliverPaintsItsRoundedPixelOnItsOwnRows) {
    // [3.6, 3.7] rounds to pixel 4, right of trunc(3.7): it is composited on the sliver's rows, and nothing
    // is left in the work rows for the rectangle below.
    for (bool nonZero : {false, true}) {
        Points sliver = Rect(3.6, 2, 3.7, 5), below = Rect(0, 8, 8, 10);
        std::vector<Points> polys{sliver, below};
        CImageTile8 img;
        ASSERT_TRUE(img.Resize(8, 12));
        CPolygonInfo info = Options(false, true);
        ASSERT_TRUE(nonZero ? FillPolygonNZ_(&img, sliver, TBpp8{255}, 255, &info)
                            : FillPolygon_(&img, polys, TBpp8{255}, 255, &info));
        for (int y = 0; y < 12; ++y) {
            const bool onSliver = y >= 2 && y < 5, onBelow = !nonZero && y >= 8 && y < 10;
            EXPECT_EQ(img.PixelGet(4, y).c, onSliver || onBelow ? 255 : 0) << y;
            EXPECT_EQ(img.PixelGet(3, y).c, onBelow ? 255 : 0) << y;
        }
    }
}

TEST(PolygonTile, RowAboveTheImageIsScannedButPaintsNothing) {
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(8, 8));
    Points r = Rect(2, -5, 6, 3);
    CPolygonInfo info;
    ASSERT_TRUE(FillPolygon_(&img, r, TBpp8{255}, 255, &info));
    EXPECT_EQ(LevelGrid(img), (Grid{"..####..", "..####..", "..####..", "........", "........", "........",
                                    "........", "........"}));
    EXPECT_EQ(info.dirty, NRECT(2, -1, 5, 4)) << "row -1 crosses the polygon and grows the rectangle";
}

TEST(PolygonTile, SubRowsLeaveAbsentTilesThatAlreadyHoldTheColour) {
    struct Case {
        const char* name;
        uint8_t cellFill;
        uint8_t value;
        int tiles;
    } cases[] = {
        {"value 0 into a mask of 0", 0, 0, 0},
        {"value 200 into a mask of 200", 200, 200, 0},
        // Every scanned row composites at least column 0, so cell (0, 0) is made even where nothing covers it.
        {"value 200 into a mask of 0", 0, 200, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CImageTile8 img;
        ASSERT_TRUE(img.Resize(300, 100));
        img.Fill(TBpp8{c.cellFill});
        Points r = Rect(140, 10, 200, 50);
        CPolygonInfo info = Options(true, true);
        ASSERT_TRUE(FillPolygon_(&img, r, TBpp8{c.value}, 255, &info));
        EXPECT_EQ(PresentTiles(img), c.tiles);
        EXPECT_EQ(img.PixelGet(150, 20).c, c.value);
        EXPECT_EQ(img.PixelGet(5, 5).c, c.cellFill);
    }
}

TEST(PolygonTile, ListSkipsShortPolygonsWherePlainFillRefuses) {
    std::vector<Points> polys{{{2, 2}, {5, 5}}, Rect(1, 1, 7, 7), {{0, 0}}, Rect(3, 3, 5, 5)};
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(8, 8));
    CPolygonInfo info;
    ASSERT_TRUE(FillPolygon_(&img, polys, kRed, 255, &info));
    EXPECT_EQ(LevelGrid(img), (Grid{"........", ".######.", ".######.", ".##..##.", ".##..##.", ".######.",
                                    ".######.", "........"}));
    CImage32 plain = Clear32(8, 8);
    EXPECT_FALSE(FillPolygon(&plain, polys, kRed, 255, &info));
    EXPECT_EQ(plain.PixelGet(2, 2).A(), 0);

    // Nothing accepted: rows -1 .. 1 are scanned over no edges.
    std::vector<Points> none{{{1, 1}, {2, 2}}};
    NRECT before = info.dirty;
    EXPECT_TRUE(FillPolygon_(&img, none, kRed, 255, &info));
    EXPECT_EQ(info.dirty, before);
    std::vector<Points> empty;
    EXPECT_TRUE(FillPolygon_(&img, empty, kRed, 255, &info));
}

TEST(PolygonTile, ListRowsRunOverEveryAcceptedPolygon) {
    // A polygon wholly below the image adds no edges; one across the bottom edge is still filled.
    std::vector<Points> polys{Rect(1, 20, 3, 30), Rect(1, 1, 3, 3), Rect(5, 6, 7, 12)};
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(8, 8));
    CPolygonInfo info;
    ASSERT_TRUE(FillPolygon_(&img, polys, TBpp8{255}, 255, &info));
    EXPECT_EQ(LevelGrid(img), (Grid{"........", ".##.....", ".##.....", "........", "........", "........",
                                    ".....##.", ".....##."}));
}

// A bar over rows 2 .. 9 with `teeth` teeth hanging from it over rows 10 .. 19: the teeth rows are
// crossed twice per tooth.
Points HangingComb(int teeth) {
    const double right = 4.0 * (teeth - 1) + 2;
    Points p{{0, 2}, {right, 2}};
    for (int i = teeth - 1; i >= 0; --i) {
        p.insert(p.end(), {{4.0 * i + 2, 20}, {4.0 * i, 20}});
        if (i > 0) p.insert(p.end(), {{4.0 * i, 10}, {4.0 * i - 2, 10}});
    }
    return p;
}

TEST(PolygonTile, TooManyCrossingsStopTheFillWithRowsAboveKept) {
    struct Case {
        int teeth;
        bool result;
    } cases[] = {{127, true}, {128, false}};
    for (const Case& c : cases) {
        for (bool subRows : {false, true}) {
            for (bool nonZero : {false, true}) {
                SCOPED_TRACE(testing::Message() << c.teeth << " teeth, subRows " << subRows << " nonZero " << nonZero);
                Points comb = HangingComb(c.teeth);
                CImageTile8 img;
                ASSERT_TRUE(img.Resize(520, 24));
                CPolygonInfo info = Options(false, subRows);
                EXPECT_EQ(nonZero ? FillPolygonNZ_(&img, comb, TBpp8{255}, 255, &info)
                                  : FillPolygon_(&img, comb, TBpp8{255}, 255, &info),
                          c.result);
                EXPECT_EQ(img.PixelGet(300, 5).c, 255) << "bar";
                EXPECT_EQ(img.PixelGet(300, 9).c, 255) << "bar";
                EXPECT_EQ(img.PixelGet(0, 15).c, c.result ? 255 : 0) << "tooth";
                EXPECT_EQ(img.PixelGet(2, 15).c, 0) << "gap";
            }
        }
        // The plain fill leaves only the teeth rows empty and goes on.
        Points comb = HangingComb(c.teeth);
        CImage32 plain = Clear32(520, 24);
        CPolygonInfo info;
        EXPECT_TRUE(FillPolygon(&plain, comb, kRed, 255, &info));
        EXPECT_EQ(plain.PixelGet(0, 15).A(), c.result ? 255 : 0);
    }
}

TEST(PolygonTile, OddSubRowCountStillFillsItsPairs) {
    // The vertex (10, s) lies exactly on sub-row 1 of row 5: three crossings there. The tiled fill pairs the
    // first two and ignores the third; the plain fill gives the whole row up.
    const double s = (5 + SubRowOffset(1)) + kScanNudge;
    Points tri{{2, 2}, {10, s}, {2, 9}};
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(12, 12));
    CPolygonInfo info = Options(false, true);
    ASSERT_TRUE(FillPolygon_(&img, tri, kRed, 255, &info));
    EXPECT_EQ(img.PixelGet(3, 5).A(), 255);
    CImage32 plain = Clear32(12, 12);
    ASSERT_TRUE(FillPolygon(&plain, tri, kRed, 255, &info));
    EXPECT_EQ(plain.PixelGet(3, 4).A(), 255);
    EXPECT_EQ(plain.PixelGet(3, 5).A(), 0);

    // One sample per row: an odd count leaves the row empty here too.
    Points top{{2, 2}, {10, 5 + kScanNudge}, {2, 9}};
    CImageTile32 one;
    ASSERT_TRUE(one.Resize(12, 12));
    CPolygonInfo hard;
    ASSERT_TRUE(FillPolygon_(&one, top, kRed, 255, &hard));
    EXPECT_EQ(one.PixelGet(3, 4).A(), 255);
    EXPECT_EQ(one.PixelGet(3, 5).A(), 0);
    EXPECT_EQ(one.PixelGet(3, 6).A(), 255);
}

// Rectangles [2.5, 9.5] and [5.5, 12.5] traced one after the other: windings -1, -2, -1 along a row.
Points OverlappingLoops() {
    return {{2.5, 0}, {9.5, 0}, {9.5, 3}, {2.5, 3}, {2.5, 0}, {5.5, 0}, {12.5, 0}, {12.5, 3}, {5.5, 3}, {5.5, 0}};
}

TEST(PolygonTile, OneSampleNonZeroDrawsEachSpanAtTheOpacity) {
    // Pixel 5 is covered half by the first span and (its start truncated) wholly by the second. The tiled fill
    // blends both into the pixel; the plain fill collects them first and composites once.
    Points loops = OverlappingLoops();
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(14, 3));
    CPolygonInfo info = Options(true, false);
    ASSERT_TRUE(FillPolygonNZ_(&img, loops, kRed, 100, &info));
    EXPECT_EQ(img.PixelGet(4, 1).A(), 100);
    EXPECT_EQ(img.PixelGet(5, 1).A(), 129) << "49, then 100 over it";
    CImage32 plain = Clear32(14, 3);
    ASSERT_TRUE(FillPolygonNZ(&plain, loops, kRed, 100, &info));
    EXPECT_EQ(plain.PixelGet(4, 1).A(), 100);
    EXPECT_EQ(plain.PixelGet(5, 1).A(), 100);
}

TEST(PolygonTile, SpansWhollyLeftOfTheImageDrawNothing) {
    for (bool nonZero : {false, true}) {
        for (bool aa : {false, true}) {
            CImageTile8 img;
            ASSERT_TRUE(img.Resize(8, 8));
            Points r = Rect(-10, 2, -5.3, 5);
            CPolygonInfo info = Options(aa, false);
            ASSERT_TRUE(nonZero ? FillPolygonNZ_(&img, r, TBpp8{255}, 255, &info)
                                : FillPolygon_(&img, r, TBpp8{255}, 255, &info));
            for (int y = 0; y < 8; ++y) EXPECT_EQ(img.PixelGet(0, y).c, 0) << y;
            EXPECT_EQ(PresentTiles(img), 0);
            EXPECT_TRUE(info.dirty.IsNull());
        }
    }
}

TEST(PolygonTile, ClippedAtTheImageEdgesAcrossTiles) {
    struct Case {
        bool aa, subRows, nonZero;
        NRECT dirty;
    } cases[] = {
        // Rows -1 and 140 cross the polygon; one sample adds x = width, the sub-rows the clamped extent, and
        // the non-zero sub-rows every span's own ends.
        {false, false, false, NRECT(0, -1, 301, 142)},
        {true, false, true, NRECT(0, -1, 301, 142)},
        {false, true, false, NRECT(0, -1, 300, 142)},
        {true, true, true, NRECT(-5, -1, 311, 142)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "aa " << c.aa << " subRows " << c.subRows << " nonZero " << c.nonZero);
        CImageTile32 img;
        ASSERT_TRUE(img.Resize(300, 140));
        Points r = Rect(-5, -5, 305, 145);
        CPolygonInfo info = Options(c.aa, c.subRows);
        ASSERT_TRUE(c.nonZero ? FillPolygonNZ_(&img, r, kRed, 255, &info) : FillPolygon_(&img, r, kRed, 255, &info));
        for (int y = 0; y < 140; y += 7)
            for (int x = 0; x < 300; x += 3) ASSERT_EQ(img.PixelGet(x, y), kRed) << x << "," << y;
        EXPECT_EQ(img.PixelGet(299, 139), kRed);
        EXPECT_EQ(PresentTiles(img), 6);
        EXPECT_EQ(info.dirty, c.dirty);
    }
}

TEST(PolygonTile, DegenerateInput) {
    struct Case {
        const char* name;
        Points pts;
        bool result;
    } cases[] = {
        {"two points", {{0, 0}, {5, 5}}, false},
        {"wholly above", Rect(1, -9, 5, -1), false},
        {"wholly below", Rect(1, 10, 5, 20), false},
        {"vertical line", {{5, 1}, {5, 5}, {5, 9}}, true},
        {"not a number beside a real edge", {{8, 9}, {2, 1}, {std::numeric_limits<double>::quiet_NaN(), 5}}, true},
    };
    for (const Case& c : cases) {
        for (bool subRows : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << " subRows " << subRows);
            CImageTile8 img;
            ASSERT_TRUE(img.Resize(10, 10));
            Points pts = c.pts;
            CPolygonInfo info = Options(false, subRows);
            EXPECT_EQ(FillPolygon_(&img, pts, TBpp8{255}, 255, &info), c.result);
            EXPECT_EQ(FillPolygonNZ_(&img, pts, TBpp8{255}, 255, &info), c.result);
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 10; ++x) ASSERT_EQ(img.PixelGet(x, y).c, 0) << x << "," << y;
        }
    }
}

TEST(PolygonTile, SubRowsMatchThePlainFillForAnOpaqueColourOnTransparentPixels) {
    // Both sample the same sub-rows and composite the same coverage; on transparent pixels with an opaque
    // colour the tile's blend and the plain fill's rules give the same bytes. Seeded random polygons, most of
    // them self-intersecting, some reaching past the image.
    CRandom rng(11);
    auto coord = [&](int range) { return (rng.Next() % (range * 64 + 640)) / 64.0 - 5.0; };
    for (int i = 0; i < 60; ++i) {
        Points pts;
        const int n = 3 + rng.Next() % 9;
        for (int k = 0; k < n; ++k) pts.push_back({coord(150), coord(40)});
        const bool nonZero = i % 2 == 1;
        const unsigned char opacity = i % 3 == 0 ? 255 : static_cast<unsigned char>(rng.Next() % 255);
        CImageTile32 tiled;
        ASSERT_TRUE(tiled.Resize(150, 40));
        CPolygonInfo a = Options(true, true), b = Options(true, true);
        const bool r1 = nonZero ? FillPolygonNZ_(&tiled, pts, kRed, opacity, &a) : FillPolygon_(&tiled, pts, kRed, opacity, &a);
        CImage32 plain = Clear32(150, 40);
        const bool r2 = nonZero ? FillPolygonNZ(&plain, pts, kRed, opacity, &b) : FillPolygon(&plain, pts, kRed, opacity, &b);
        CImage32 out(150, 40);
        tiled.Export(&out);
        ASSERT_TRUE(out.IsSame(&plain)) << "polygon " << i;
        // The tiled fill may also scan rows -1 and 40, and gives up polygons the plain fill scans one row
        // beyond; inside those rows both agree on the rectangle and the answer too.
        bool inside = true;
        for (const auto& p : pts) inside = inside && p.y >= 1 && p.y < 39;
        if (inside) {
            EXPECT_EQ(r1, r2) << i;
            EXPECT_EQ(a.dirty, b.dirty) << i;
        }
    }
}

TEST(PolygonTile, BandedDriverOverAnEdgeList) {
    Points r = Rect(1, 3, 4, 40);
    CPolySides sides;
    for (int i = 0; i < 4; ++i) sides.Add(&r[i], &r[(i + 1) % 4]);
    CImageTile1 img;
    ASSERT_TRUE(img.Resize(6, 48));
    CPolygonInfo info;
    ASSERT_TRUE(FillPolygon_(&img, sides, TBpp1{1}, 255, &info, 10, 35));
    for (int y = 0; y < 48; ++y) EXPECT_EQ(img.PixelGet(2, y).c, y >= 10 && y <= 35 ? 1 : 0) << y;
    ASSERT_TRUE(FillPolygonNZ_(&img, sides, TBpp1{1}, 255, nullptr, -1000000, 1000000));
    for (int y = 0; y < 48; ++y) EXPECT_EQ(img.PixelGet(2, y).c, y >= 3 && y < 40 ? 1 : 0) << y;
}

}  // namespace
}  // namespace vuvo
