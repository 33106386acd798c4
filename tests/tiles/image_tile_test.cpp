// The tiled image: sizing, when tiles appear and disappear, the row protocol across tile and image edges,
// the row operations against the same operations on plain images, copies, measuring and pixel access.
#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/blit/blt_row.h"
#include "core/image/image_alloc.h"
#include "core/image/image_base.h"
#include "core/geometry/rect.h"
#include "platform/threads.h"
#include "tests/tiles/image_tile_test_kinds.h"
#include "tiles/tile/image_tile.h"
#include "tiles/tile/image_tile64.h"

namespace vuvo {
namespace {

using namespace testing_tiles;

// The reference of a rectangle fill: the row function on the rows of a plain image, clipped alike.
template <class Plain, class P>
void PlainFill(Plain& p, const CFillInfo<P>* info, int x, int y, int w, int h) {
    // The loop below relies on the clip having narrowed x, y, w and h in place. A false result
    // means nothing of the rectangle is left, and the image stays untouched.
    if (!ClipRectToImage(p.width, p.height, x, y, w, h)) return;
    for (int row = y; row < y + h; ++row) Fill(info, p.CachePush(0, row, 0), x, w);
}

// Kind maps a tiled image type to its plain image, pixel type and fill value type, so one test
// body serves every type in the suite. The plain image is the reference: tests draw the same thing
// on both and compare pixels.
template <class Tiled>
class ImageTileTyped : public ::testing::Test {
protected:
    using Kind = TileKind<Tiled>;
    using Plain = typename Kind::Plain;
    using Pixel = typename Kind::Pixel;
    using FillT = typename Kind::Fill;

    // A row buffer of the image with pixel x set to v, everything else 0.
    std::vector<Pixel> RowWith(const Tiled& t, int x, Pixel v) {
        // A row buffer covers whole tile columns, not just the image width: 300 pixels need 3
        // chunks, or 384 pixels. The bytes come from a one-row plain image of that same length, so
        // the fixture needs no knowledge of how a kind lays out its pixels.
        std::vector<Pixel> row(static_cast<size_t>(t.TilesX()) * Tiled::kChunkBytes / sizeof(Pixel));
        Plain one(t.TilesX() * 128, 1);
        one.Fill(Pixel{});
        one.PixelSet(x, 0, v);
        std::memcpy(row.data(), one.CachePush(0, 0, 0), row.size() * sizeof(Pixel));
        return row;
    }
};
// Runs each TYPED_TEST below once per type in TiledKinds, so a type added to that list has to meet
// all of these expectations.
TYPED_TEST_SUITE(ImageTileTyped, TiledKinds, KindNames);

// Tiles are 128 pixels a side and the grid rounds up: 300 x 130 gives 3 columns (256 < 300 <= 384)
// and 2 rows (128 < 130 <= 256), so 6 cells.
TYPED_TEST(ImageTileTyped, ResizeBuildsAnEmptyGridAndEmptiesAgainAtTheSameSize) {
    TypeParam t;
    EXPECT_EQ(t.TilesX(), 0);
    ASSERT_TRUE(t.Resize(300, 130));
    EXPECT_EQ(t.width, 300);
    EXPECT_EQ(t.height, 130);
    EXPECT_EQ(t.TilesX(), 3);
    EXPECT_EQ(t.TilesY(), 2);
    EXPECT_EQ(t.TileCount(), 6);
    EXPECT_EQ(t.CacheCount(), 12);
    // Index -1 is valid beside the 12 counted caches, so valid indices run from -1 to 11. The two
    // calls after this loop probe one step past each end.
    for (int k = -1; k < 12; ++k) EXPECT_NE(t.CacheRow(k), nullptr) << k;
    EXPECT_EQ(t.CacheRow(12), nullptr);
    EXPECT_EQ(t.CacheRow(-2), nullptr);
    EXPECT_EQ(PresentTiles(t), 0);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(t.FillValue(c, r), typename TestFixture::FillT{});

    // One tile and one non-zero fill give the second Resize something to drop. Asking for the size
    // the image already has must still empty the grid; a shortcut that returns early for an
    // unchanged size would fail here.
    ASSERT_NE(t.TileAlloc(2, 1), nullptr);
    t.SetFillValue(0, 0, TestFixture::Kind::OtherFill());
    ASSERT_TRUE(t.Resize(300, 130));
    EXPECT_EQ(PresentTiles(t), 0);
    EXPECT_EQ(t.FillValue(0, 0), typename TestFixture::FillT{});
    EXPECT_EQ(t.TilesX(), 3);
}

// The grid questions the layers, selections and filters ask: tiles counted, a tile anywhere, and content (a
// tile or a non-zero fill) per cell and in the whole grid, on one grid changed step by step.
TYPED_TEST(ImageTileTyped, TileCountAndContentFollowTilesAndFills) {
    using Fill = typename TestFixture::FillT;
    TypeParam t;
    // Before the first Resize there is no grid, so this question must be answered without reading
    // any cell.
    EXPECT_FALSE(t.HasContent()) << "never sized";
    ASSERT_TRUE(t.Resize(300, 130));
    // One change to the shared grid and what must hold after it. Expected values are cumulative:
    // tiles, anyTile and content speak of the whole grid, cellContent only of the cell just
    // changed.
    struct Step {
        const char* what;
        int column, row;
        bool tile;    // a tile is made (else the fill value is set)
        bool other;   // the fill value set is OtherFill (else zero)
        int64_t tiles;
        bool anyTile, content, cellContent;
    };
    // The order matters. The fill goes back to zero before any tile exists, because once a tile is
    // present the content flag stays true and a return to false could no longer be seen. The first
    // row shows that a non-zero fill alone is content with 0 tiles.
    const Step steps[] = {
        {"other fill", 1, 0, false, true, 0, false, true, true},
        {"fill back to zero", 1, 0, false, false, 0, false, false, false},
        {"tile", 2, 1, true, false, 1, true, true, true},
        {"second tile", 0, 0, true, false, 2, true, true, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.tile)
            ASSERT_NE(t.TileAlloc(s.column, s.row), nullptr);
        else
            t.SetFillValue(s.column, s.row, s.other ? TestFixture::Kind::OtherFill() : Fill{});
        EXPECT_EQ(t.AllocatedTileCount(), s.tiles);
        EXPECT_EQ(t.AllocatedTileCount(), PresentTiles(t));
        EXPECT_EQ(t.HasAnyTile(), s.anyTile);
        EXPECT_EQ(t.HasContent(), s.content);
        EXPECT_EQ(t.CellHasContent(s.column, s.row), s.cellContent);
    }
    // The grid does have content at this point, in (2, 1) and (0, 0), so a per-cell answer taken
    // from the whole grid would fail here. Column 3 is the first one past the 3 columns.
    EXPECT_FALSE(t.CellHasContent(1, 1));
    EXPECT_FALSE(t.CellHasContent(3, 0)) << "outside the grid";
    EXPECT_FALSE(t.CellHasContent(-1, 0)) << "outside the grid";
    t.Clear();
    EXPECT_EQ(t.AllocatedTileCount(), 0);
    EXPECT_FALSE(t.HasContent());
}

// Sides are raised to at least 1, but oversized requests fail. A failed Resize does not keep the
// previous image: it leaves width 0 and no cells, so callers must check the result before drawing.
TYPED_TEST(ImageTileTyped, SizesBelowOneBecomeOneAndAbsurdSizesAreRefused) {
    TypeParam t;
    ASSERT_TRUE(t.Resize(0, -5));
    EXPECT_EQ(t.width, 1);
    EXPECT_EQ(t.height, 1);
    EXPECT_EQ(t.TileCount(), 1);
    EXPECT_FALSE(t.Resize(kImageTileMaxSide + 1, 10));
    EXPECT_EQ(t.width, 0);
    EXPECT_EQ(t.TileCount(), 0);
    ASSERT_TRUE(t.Resize(10, 10));
    // Each side is within its own limit here, yet the pair is refused, so passing the side limit
    // is not enough. The same side with a height of 128, a single row of tiles, is accepted below.
    EXPECT_FALSE(t.Resize(kImageTileMaxSide, kImageTileMaxSide));
    EXPECT_EQ(t.width, 0);
    EXPECT_EQ(t.CachePush(0, 0, 1), nullptr);
    EXPECT_TRUE(t.Resize(kImageTileMaxSide, 128));
    // The plain division matches a grid that rounds up only while the side limit is a multiple of
    // 128.
    EXPECT_EQ(t.TileCount(), kImageTileMaxSide / 128);
}

// A cell outside the grid answers null. Inside it, the first call makes the tile and later calls
// return that same tile, so a caller may use TileAlloc simply to reach a tile without losing its
// pixels.
TYPED_TEST(ImageTileTyped, TileAllocFillsANewTileWithTheCellsFillValue) {
    using Kind = typename TestFixture::Kind;
    TypeParam t;
    ASSERT_TRUE(t.Resize(300, 130));
    EXPECT_EQ(t.TileAlloc(3, 0), nullptr);
    EXPECT_EQ(t.TileAlloc(-1, 0), nullptr);
    EXPECT_EQ(t.TileAlloc(0, 2), nullptr);
    t.SetFillValue(1, 1, Kind::OtherFill());
    auto* tile = t.TileAlloc(1, 1);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(t.TileAlloc(1, 1), tile);
    EXPECT_EQ(tile->width, 128);
    EXPECT_EQ(tile->height, 128);
    // Walks the anti-diagonal (0, 127), (9, 118) and so on to (126, 1), so a fill that missed some
    // rows or columns of the tile is likely to show.
    for (int i = 0; i < 128; i += 9) EXPECT_EQ(tile->PixelGet(i, 127 - i), Kind::FillPixel(Kind::OtherFill()));
    // Pixel (200, 129) is local (72, 1) of cell (1, 1), so the image read must agree with the tile
    // read.
    EXPECT_EQ(t.PixelGet(200, 129), Kind::FillPixel(Kind::OtherFill()));
    EXPECT_EQ(PresentTiles(t), 1);
}

// CachePop compares each 128-pixel chunk with the cell it would land in and returns true only when
// something was written. This keeps blank areas free of tiles when whole rows are popped.
TYPED_TEST(ImageTileTyped, PopCreatesTilesOnlyWhereAChunkDiffersFromItsCell) {
    using Kind = typename TestFixture::Kind;
    using Pixel = typename TestFixture::Pixel;
    TypeParam t;
    ASSERT_TRUE(t.Resize(300, 130));

    // Zero over fill 0: nothing to write.
    auto zero = this->RowWith(t, 0, Pixel{});
    EXPECT_FALSE(t.CachePop(zero.data(), 0, 5, 300));
    EXPECT_EQ(PresentTiles(t), 0);

    // One non-zero pixel: exactly its tile, the rest of it keeps the fill value.
    auto one = this->RowWith(t, 140, Kind::Value(7));
    // Pixel 140 lies in column 1 (128 to 255) at local x 12. The chunks of columns 0 and 2 equal
    // their cells' fill value, so they make no tile.
    EXPECT_TRUE(t.CachePop(one.data(), 0, 5, 300));
    EXPECT_EQ(PresentTiles(t), 1);
    ASSERT_NE(t.Tile(1, 0), nullptr);
    EXPECT_EQ(t.PixelGet(140, 5), Kind::Value(7));
    EXPECT_EQ(t.PixelGet(141, 5), Pixel{});
    EXPECT_EQ(t.PixelGet(140, 6), Pixel{});

    // Zero over a non-default fill: the tile is made (filled) and takes the zero row.
    t.SetFillValue(2, 1, Kind::OtherFill());
    // The buffer pointer stands for image column 0 whatever the span's x is, so the whole row is
    // passed for a span starting at 256. Row 129 is local row 1 of tile row 1, which is why row
    // 128 keeps the fill value afterwards.
    EXPECT_TRUE(t.CachePop(zero.data(), 256, 130 - 1, 44));
    ASSERT_NE(t.Tile(2, 1), nullptr);
    EXPECT_EQ(t.PixelGet(260, 129), Pixel{});
    EXPECT_EQ(t.PixelGet(260, 128), Kind::FillPixel(Kind::OtherFill()));

    // A chunk holding exactly an absent cell's fill value changes nothing.
    t.SetFillValue(0, 1, Kind::OtherFill());
    // Pushing an absent cell writes its fill value into the buffer. Popping that buffer unchanged
    // must find no difference, so a push and pop pair with no drawing in between costs no tile.
    auto* buf = t.CachePush(0, 128, 10);
    ASSERT_NE(buf, nullptr);
    EXPECT_FALSE(t.CachePop(buf, 0, 128, 10));
    EXPECT_EQ(t.Tile(0, 1), nullptr);
    // The two tiles are (1, 0) and (2, 1) from the steps above.
    EXPECT_EQ(PresentTiles(t), 2);
}

// Push copies entire 128-pixel chunks, from the tile where there is one and from the fill value
// where there is none. Columns the span does not reach keep whatever the buffer held, so a caller
// must not read outside its span.
TYPED_TEST(ImageTileTyped, PushGathersWholeChunksOfTheTouchedColumnsOnly) {
    using Kind = typename TestFixture::Kind;
    using Pixel = typename TestFixture::Pixel;
    using Plain = typename TestFixture::Plain;
    TypeParam t;
    ASSERT_TRUE(t.Resize(300, 130));
    // Each column has a source of its own: a tile pixel in column 0, a fill value in column 1, and
    // in column 2 a pixel at x 256 + 127 = 383.
    t.TileAlloc(0, 0)->PixelSet(3, 10, Kind::Value(1));
    t.SetFillValue(1, 0, Kind::OtherFill());
    t.TileAlloc(2, 0)->PixelSet(127, 10, Kind::Value(2));  // past the image's right edge (300)

    // A buffer prefilled with a marker shows which chunks were written.
    auto* line = t.LineBuffer();
    // All bits set makes an untouched pixel read non-zero, which tells it apart from a pushed
    // zero.
    auto mark = [&] { std::memset(static_cast<void*>(line), 0xFF, 3 * TypeParam::kChunkBytes); };
    // Copies the line into a plain row so that a single pixel can be read in the kind's own
    // layout.
    auto view = [&](int x) {
        Plain row(3 * 128, 1);
        std::memcpy(row.CachePush(0, 0, 0), line, 3 * TypeParam::kChunkBytes);
        return row.PixelGet(x, 0);
    };
    mark();
    // The span runs from -50 to 9, so only column 0 is touched. The return value is the buffer
    // that was passed in, not an address moved to the span's start.
    EXPECT_EQ(t.CachePush(line, -50, 10, 60), line);
    EXPECT_EQ(view(3), Kind::Value(1));
    EXPECT_EQ(view(4), Pixel{});
    EXPECT_EQ(view(127), Pixel{});
    EXPECT_NE(view(128), Pixel{});  // still the marker: column 1 not touched
    EXPECT_EQ(t.CachePush(line, -50, 10, 40), nullptr);
    // The exclusive end is -50 + 50 = 0, so no pixel of the image is covered and the answer is
    // null, as for the span before it that ends at -10.
    EXPECT_EQ(t.CachePush(line, -50, 10, 50), nullptr);
    EXPECT_EQ(t.CachePush(line, 0, 130, 10), nullptr);
    EXPECT_EQ(t.CachePush(line, 0, -1, 10), nullptr);
    EXPECT_EQ(t.CachePush(nullptr, 0, 0, 10), nullptr);

    // A span ending exactly on a tile boundary pushes the next column too; the last column is whole,
    // pixels past the image's edge included.
    mark();
    // The exclusive end 120 + 8 = 128 already falls in column 1. That column has no tile, so its
    // chunk is written from the fill value.
    ASSERT_EQ(t.CachePush(line, 120, 10, 8), line);
    EXPECT_EQ(view(129), Kind::FillPixel(Kind::OtherFill()));
    EXPECT_NE(view(256), Pixel{});  // marker
    mark();
    // The end 750 is far past the grid and is cut to the last column, so columns 1 and 2 are
    // pushed. Pixel 383 is the last one of the last chunk.
    ASSERT_EQ(t.CachePush(line, 250, 10, 500), line);
    EXPECT_EQ(view(383), Kind::Value(2));
    EXPECT_EQ(view(300), Pixel{});
}

// Exercises the full row protocol: push a span, draw in the buffer at image positions, pop the
// same span. The plain image gets the same fills straight into its rows.
TYPED_TEST(ImageTileTyped, RowsWrittenAcrossTileAndImageEdgesMatchAPlainImage) {
    using Kind = typename TestFixture::Kind;
    using Plain = typename TestFixture::Plain;
    TypeParam t;
    Plain p;
    ASSERT_TRUE(t.Resize(300, 200));
    ASSERT_TRUE(p.Resize(300, 200));
    p.Fill(typename TestFixture::Pixel{});
    t.SetFillValue(1, 1, Kind::OtherFill());
    // Cell (1, 1) covers rows 128 to 255 but the image ends at 200, so only 72 of its rows exist
    // in the plain image.
    p.Fill(128, 128, 128, 72, Kind::FillPixel(Kind::OtherFill()));

    CFillInfo<typename TestFixture::Pixel> info;
    info.color = Kind::Value(5);
    struct Span {
        int x, y, w;
    };
    // The spans cross the first tile boundary (100 to 159), start left of the image on the last
    // row of a tile, run past the right edge, straddle a boundary with two pixels (127 and 128),
    // cover the full width, and fit one tile exactly.
    for (const Span s : {Span{100, 3, 60}, Span{-20, 127, 50}, Span{250, 128, 200}, Span{127, 199, 2},
                         Span{0, 150, 300}, Span{128, 140, 128}}) {
        // Push and pop take the span unclipped, but the row fill draws where it is told, so it
        // needs the visible part. For x 250 and width 200 that is 250 to 300, or 50 pixels.
        const int x0 = std::max(s.x, 0), x1 = std::min(s.x + s.w, 300);
        auto* row = t.CachePush(s.x, s.y, s.w);
        ASSERT_NE(row, nullptr);
        Fill(&info, row, x0, x1 - x0);
        t.CachePop(row, s.x, s.y, s.w);
        Fill(&info, p.CachePush(0, s.y, 0), x0, x1 - x0);
    }
    EXPECT_TRUE(SamePixels(t, p));
}

// The answer depends on cells, not pixels: a tile counts by being present, even one that holds
// only zeros, and so does a non-zero fill value. True therefore means the row may hold something,
// not that it does.
TYPED_TEST(ImageTileTyped, IsLineColoredLooksAtTheTouchedCellsOfTheRow) {
    using Kind = typename TestFixture::Kind;
    TypeParam t;
    ASSERT_TRUE(t.Resize(300, 300));
    EXPECT_FALSE(t.IsLineColored(0, 5, 300));
    t.TileAlloc(2, 0);
    EXPECT_TRUE(t.IsLineColored(0, 5, 300));
    EXPECT_FALSE(t.IsLineColored(0, 5, 200));
    // The exclusive end is -100 + 356 = 256, which falls in column 2, the same end rule as in
    // CachePush.
    EXPECT_TRUE(t.IsLineColored(-100, 5, 356));  // reaches column 256
    EXPECT_FALSE(t.IsLineColored(0, 130, 300));
    t.SetFillValue(0, 1, Kind::OtherFill());
    // The span covers -5 to -3, wholly left of the image, and the expected answer is still true,
    // taken from cell (0, 1). CachePush answers null for such a span, so the two calls do not
    // agree on what counts as outside.
    EXPECT_TRUE(t.IsLineColored(-5, 130, 3));
    // Row 300 is refused although tile row 2 reaches down to 383: the image height is the limit,
    // not the grid.
    EXPECT_FALSE(t.IsLineColored(0, 300, 300));
    EXPECT_FALSE(t.IsLineColored(0, -1, 300));
}

TYPED_TEST(ImageTileTyped, FillRequestsMatchThePlainImageWithClipping) {
    using Kind = typename TestFixture::Kind;
    using Plain = typename TestFixture::Plain;
    // Each operation starts from a new picture. The four rectangles overlap and are drawn one
    // after another without resetting, so both images must see them in the same order.
    for (int op : {0, 1, 2}) {
        Plain p;
        MakeSparse<Plain, Kind>(p, 290, 270, 11 + op);
        TypeParam t;
        ASSERT_TRUE(t.Copy(p));
        CFillInfo<typename TestFixture::Pixel> info;
        info.operation = op;
        info.opacity = 150;
        info.color = Kind::Value(33);
        struct R {
            int x, y, w, h;
        };
        // Clipped to 290 x 270, the first becomes 40 x 20 at the origin, the second 190 wide and
        // crossing the tile boundary at row 128, the third 285 x 20. The last is two columns wide,
        // one on each side of the boundary at x 128.
        for (const R r : {R{-10, -20, 50, 40}, R{100, 120, 200, 30}, R{5, 250, 400, 400}, R{127, 0, 2, 270}}) {
            EXPECT_TRUE(t.Fill(&info, r.x, r.y, r.w, r.h));
            PlainFill(p, &info, r.x, r.y, r.w, r.h);
        }
        // Column 290 is the first past the width. The grid reaches 384, so this shows that
        // clipping uses the image size. False reports that nothing was left to draw.
        EXPECT_FALSE(t.Fill(&info, 290, 0, 10, 10));
        EXPECT_FALSE(t.Fill(&info, 0, 0, 0, 10));
        EXPECT_TRUE(SamePixels(t, p)) << "operation " << op;
    }
}

TYPED_TEST(ImageTileTyped, ValueFillAndClearReplaceEveryCell) {
    using Kind = typename TestFixture::Kind;
    TypeParam t;
    ASSERT_TRUE(t.Resize(200, 200));
    // This zero tile covers pixel (199, 199). If the value fill only set fill values and left
    // tiles in place, the zeros would hide the new value there.
    t.TileAlloc(1, 1);
    t.Fill(Kind::OtherFill());
    EXPECT_EQ(PresentTiles(t), 0);
    EXPECT_EQ(t.PixelGet(199, 199), Kind::FillPixel(Kind::OtherFill()));
    // The rectangle counts whole cells and is not cut to the image: 200 pixels take 2 cells, so
    // 256.
    EXPECT_EQ(t.AllocatedRect(), NRECT(0, 0, 256, 256));
    t.Clear();
    EXPECT_EQ(t.PixelGet(199, 199), typename TestFixture::Pixel{});
    EXPECT_TRUE(t.AllocatedRect().IsNull());
    EXPECT_EQ(t.width, 200);
}

// Both ends are inclusive and may come in either order: 10 and 5 draw pixels 5 to 10, six in all.
TYPED_TEST(ImageTileTyped, DrawXLineDrawsBothEndsClippedToTheRow) {
    using Kind = typename TestFixture::Kind;
    using Pixel = typename TestFixture::Pixel;
    TypeParam t;
    ASSERT_TRUE(t.Resize(300, 10));
    const Pixel c = Kind::Value(9);
    EXPECT_TRUE(t.DrawXLine(10, 5, 2, c, 255));
    EXPECT_EQ(t.PixelGet(4, 2), Pixel{});
    EXPECT_EQ(t.PixelGet(5, 2), c);
    EXPECT_EQ(t.PixelGet(10, 2), c);
    EXPECT_EQ(t.PixelGet(11, 2), Pixel{});
    // The next three calls lie left of the image, right of it and below its 10 rows. Each returns
    // false and must not make a tile, which the count of 1 afterwards confirms.
    EXPECT_FALSE(t.DrawXLine(-20, -1, 3, c, 255));
    EXPECT_FALSE(t.DrawXLine(300, 305, 3, c, 255));
    EXPECT_FALSE(t.DrawXLine(0, 5, 10, c, 255));
    EXPECT_EQ(PresentTiles(t), 1);
    // The ends are cut to 0 and 299. Column 0 already has its tile, so the line adds those of
    // columns 1 and 2.
    EXPECT_TRUE(t.DrawXLine(-3, 303, 4, c, 255));
    for (int x = 0; x < 300; x += 13) EXPECT_EQ(t.PixelGet(x, 4), c) << x;
    EXPECT_EQ(t.PixelGet(299, 4), c);
    EXPECT_EQ(PresentTiles(t), 3);
}

// The first line sets pixels 0 to 9 to 100 and the second offers 60 for 5 to 14. Pixels 5 to 9
// keep 100, and 10 to 14 rise from 0 to 60.
TEST(ImageTile, DrawXLineAboveKeepsTheLargerValue) {
    CImageTile8 t;
    ASSERT_TRUE(t.Resize(200, 4));
    ASSERT_TRUE(t.DrawXLine(0, 9, 1, TBpp8{100}, 255));
    ASSERT_TRUE(t.DrawXLineAbove(5, 14, 1, TBpp8{60}, 255));
    EXPECT_EQ(t.PixelGet(5, 1).c, 100);
    EXPECT_EQ(t.PixelGet(12, 1).c, 60);
}

// The anti-aliased span on a tiled image must equal the row fill on a plain row, also where the span
// crosses tile columns, starts left of the image or ends past it.
TYPED_TEST(ImageTileTyped, DrawXLineAAMatchesTheRowFillOnAPlainRow) {
    using Kind = typename TestFixture::Kind;
    using Plain = typename TestFixture::Plain;
    // Among these are a sliver on both sides of a tile boundary (127.9 to 128.1), reversed ends, a
    // span wholly left of the image, one inside a single pixel, and ends of 1e300, which do not
    // fit an int and must be limited before any conversion.
    const double spans[][2] = {{3.25, 9.75},  {127.9, 128.1}, {130.5, 120.25}, {-5.5, 40.3},
                               {250.2, 400.0}, {-3.0, -0.5},  {299.5, 299.7},  {-1e300, 1e300}};
    // Each span is drawn on a row of its own, so the images need at least as many rows as there
    // are spans: 8 of each.
    int y = 0;
    TypeParam t;
    Plain p;
    ASSERT_TRUE(t.Resize(300, 8));
    ASSERT_TRUE(p.Resize(300, 8));
    p.Fill(typename TestFixture::Pixel{});
    CFillInfo<typename TestFixture::Pixel> info;
    info.color = Kind::Value(20);
    info.opacity = 200;
    for (const auto& s : spans) {
        // True is expected even for -3.0 to -0.5, which covers no pixel. Unlike DrawXLine, the
        // result does not tell whether anything was drawn; the call after the loop shows false for
        // a row past the height.
        EXPECT_TRUE(t.DrawXLineAA(s[0], s[1], y, info.color, info.opacity));
        FillAA(&info, p.CachePush(0, y, 0), 300, s[0], s[1]);
        ++y;
    }
    EXPECT_FALSE(t.DrawXLineAA(1.0, 2.0, 8, info.color, 255));
    EXPECT_TRUE(SamePixels(t, p));
}

// Optimize frees a tile whose pixels are all equal and keeps their value as the cell's fill, so
// reads give the same result before and after. A tile with a single differing pixel stays.
TYPED_TEST(ImageTileTyped, OptimizeTurnsUniformTilesIntoFillValues) {
    using Kind = typename TestFixture::Kind;
    using Pixel = typename TestFixture::Pixel;
    TypeParam t;
    ASSERT_TRUE(t.Resize(300, 300));
    t.TileAlloc(0, 0);                                          // all 0
    t.TileAlloc(1, 0)->Fill(Kind::FillPixel(Kind::OtherFill()));  // all one value
    t.TileAlloc(2, 0)->PixelSet(5, 5, Kind::Value(3));          // not flat
    t.TileAlloc(2, 2)->Fill(Kind::FillPixel(Kind::OtherFill()));
    t.Optimize(0, 0);
    t.Optimize(3, 0);  // outside: ignored
    EXPECT_EQ(t.Tile(0, 0), nullptr);
    EXPECT_EQ(t.FillValue(0, 0), typename TestFixture::FillT{});
    // One row high at y 10, reaching from x 10 to 309, so it touches all three cells of tile row 0
    // and none below.
    const NRECT row0(10, 10, 300, 1);
    t.Optimize(&row0);
    EXPECT_EQ(t.Tile(1, 0), nullptr);
    EXPECT_EQ(t.FillValue(1, 0), Kind::OtherFill());
    EXPECT_NE(t.Tile(2, 0), nullptr);
    EXPECT_NE(t.Tile(2, 2), nullptr);  // not covered by the rectangle
    // Cell (1, 0) has no tile any more, so this read is answered by the fill value taken over from
    // it.
    EXPECT_EQ(t.PixelGet(130, 100), Kind::FillPixel(Kind::OtherFill()));
    EXPECT_EQ(t.PixelGet(261, 5), Kind::Value(3));
    EXPECT_EQ(t.PixelGet(0, 0), Pixel{});
}

TEST(ImageTile, OptimizeOfAFullOneBitTileStoresOne) {
    CImageTile1 t;
    ASSERT_TRUE(t.Resize(200, 200));
    t.TileAlloc(1, 1)->Fill(true);
    t.Optimize(1, 1);
    EXPECT_EQ(t.Tile(1, 1), nullptr);
    // The stored value must be exactly 1, not merely non-zero.
    EXPECT_EQ(t.FillValue(1, 1).c, 1);
    // Pixels past the image's edge take part: a tile whose spare part differs stays.
    auto* edge = t.TileAlloc(1, 0);
    edge->Fill(true);
    edge->PixelSet(100, 3, TBpp1{0});  // x 228 lies past the width of 200
    t.Optimize(1, 0);
    EXPECT_NE(t.Tile(1, 0), nullptr);
}

// AllocatedRect works in whole cells, AllocatedRectDetail in pixels. Null from the detailed form
// means there is no content at all; a 1 x 1 rectangle at the origin is its answer when tiles exist
// but hold nothing visible.
TYPED_TEST(ImageTileTyped, AllocatedRectCountsPresentCellsAndNonZeroFills) {
    using Kind = typename TestFixture::Kind;
    TypeParam t;
    ASSERT_TRUE(t.Resize(500, 300));
    EXPECT_TRUE(t.AllocatedRect().IsNull());
    EXPECT_TRUE(t.AllocatedRectDetail().IsNull());
    t.TileAlloc(2, 1);
    EXPECT_EQ(t.AllocatedRect(), NRECT(256, 128, 128, 128));
    // A tile holding only zeros: no non-zero pixel anywhere.
    EXPECT_EQ(t.AllocatedRectDetail(), NRECT(0, 0, 1, 1));
    // TileAlloc returns the tile already there. Local (44, 12) in cell (2, 1) is image pixel (300,
    // 140).
    t.TileAlloc(2, 1)->PixelSet(300 - 256, 140 - 128, Kind::Value(1));
    EXPECT_EQ(t.AllocatedRectDetail(), NRECT(300, 140, 1, 1));
    t.TileAlloc(0, 0)->PixelSet(20, 127, Kind::Value(1));
    EXPECT_EQ(t.AllocatedRect(), NRECT(0, 0, 384, 256));
    // Spans pixels (20, 127) and (300, 140), both included: 300 - 20 + 1 = 281 wide and 140 - 127
    // + 1 = 14 high.
    EXPECT_EQ(t.AllocatedRectDetail(), NRECT(20, 127, 281, 14));
    // A non-zero fill counts whole, cut at the image's edges.
    t.SetFillValue(3, 2, Kind::OtherFill());
    // Cell (3, 2) ends at 512 x 384, past the image of 500 x 300. The detailed form stops at the
    // image instead: 500 - 20 = 480 and 300 - 127 = 173.
    EXPECT_EQ(t.AllocatedRect(), NRECT(0, 0, 512, 384));
    EXPECT_EQ(t.AllocatedRectDetail(), NRECT(20, 127, 480, 173));
}

// At 130 x 130, cell (1, 1) has only 2 x 2 pixels inside the image. What lies in the rest of the
// tile must neither count as content nor widen the rectangle once a visible pixel is set.
TYPED_TEST(ImageTileTyped, AllocatedRectDetailSkipsPixelsPastTheEdge) {
    using Kind = typename TestFixture::Kind;
    TypeParam t;
    ASSERT_TRUE(t.Resize(130, 130));
    auto* tile = t.TileAlloc(1, 1);
    tile->PixelSet(5, 5, Kind::Value(1));  // (133, 133): outside the image
    EXPECT_EQ(t.AllocatedRectDetail(), NRECT(0, 0, 1, 1));
    tile->PixelSet(1, 0, Kind::Value(1));
    EXPECT_EQ(t.AllocatedRectDetail(), NRECT(129, 128, 1, 1));
}

TYPED_TEST(ImageTileTyped, CopyTileAndSyncBringCellsOver) {
    using Kind = typename TestFixture::Kind;
    TypeParam src, dst;
    ASSERT_TRUE(src.Resize(300, 300));
    ASSERT_TRUE(dst.Resize(300, 300));
    src.TileAlloc(1, 1)->PixelSet(7, 7, Kind::Value(4));
    src.SetFillValue(0, 0, Kind::OtherFill());
    dst.TileAlloc(0, 0)->PixelSet(1, 1, Kind::Value(2));

    dst.CopyTile(1, 1, &src);
    ASSERT_NE(dst.Tile(1, 1), nullptr);
    // The copy gets a tile of its own, so drawing in one image does not change the other.
    EXPECT_NE(dst.Tile(1, 1), src.Tile(1, 1));
    EXPECT_EQ(dst.PixelGet(135, 135), Kind::Value(4));
    // An absent source cell only brings its fill value; the tile here stays.
    dst.CopyTile(0, 0, &src);
    EXPECT_NE(dst.Tile(0, 0), nullptr);
    EXPECT_EQ(dst.FillValue(0, 0), Kind::OtherFill());
    // Sync makes the cell identical: the tile goes.
    const NRECT r(10, 10, 5, 5);
    // The rectangle covers pixels 10 to 14, but Sync works on whole cells: pixel (1, 1), outside
    // the rectangle, changes too.
    dst.Sync(&src, &r);
    EXPECT_EQ(dst.Tile(0, 0), nullptr);
    EXPECT_EQ(dst.PixelGet(1, 1), Kind::FillPixel(Kind::OtherFill()));
    // The five-argument form reads another cell; outside the source grid it reads the default.
    dst.CopyTile(2, 0, &src, 1, 1);
    EXPECT_EQ(dst.PixelGet(256 + 7, 7), Kind::Value(4));
    dst.SetFillValue(2, 2, Kind::OtherFill());
    dst.CopyTile(2, 2, &src, 9, 9);
    EXPECT_EQ(dst.FillValue(2, 2), typename TestFixture::FillT{});

    // Sync over everything gives an identical image; a size mismatch or a null rectangle changes nothing.
    const NRECT all(0, 0, 300, 300);
    dst.Sync(&src, &all);
    // The only tile left is (1, 1), as in the source. The copy made in (2, 0) had to go, so Sync
    // also removes what the source lacks.
    EXPECT_EQ(PresentTiles(dst), 1);
    for (int y = 0; y < 300; y += 7)
        for (int x = 0; x < 300; x += 5) ASSERT_EQ(dst.PixelGet(x, y), src.PixelGet(x, y));
    TypeParam other;
    // A width of 299 gives the same 3 x 3 grid as 300, so it is the image sizes that have to
    // match, not the cell counts.
    ASSERT_TRUE(other.Resize(299, 300));
    other.Sync(&src, &all);
    EXPECT_EQ(PresentTiles(other), 0);
    const NRECT null;
    // The source has no tile in (2, 2). If a null rectangle were taken as the whole image, this
    // tile would be gone.
    dst.TileAlloc(2, 2);
    dst.Sync(&src, &null);
    EXPECT_NE(dst.Tile(2, 2), nullptr);
}

TYPED_TEST(ImageTileTyped, CopiesFromTiledAndPlainImagesAndExport) {
    using Kind = typename TestFixture::Kind;
    using Plain = typename TestFixture::Plain;
    Plain p;
    MakeSparse<Plain, Kind>(p, 400, 260, 5);
    TypeParam a;
    ASSERT_TRUE(a.Copy(p));
    EXPECT_TRUE(SamePixels(a, p));
    // Gives the image an absent cell with a non-zero fill, which a copy that carried over tiles
    // alone would lose.
    a.TileFree(3, 0);
    a.SetFillValue(3, 0, Kind::OtherFill());

    TypeParam b;
    ASSERT_TRUE(b.Copy(a));
    EXPECT_EQ(PresentTiles(b), PresentTiles(a));
    EXPECT_EQ(b.FillValue(3, 0), Kind::OtherFill());
    EXPECT_TRUE(b.Copy(b));
    Plain out(400, 260);
    b.Export(&out);
    EXPECT_TRUE(SamePixels(a, out));
    // Pixel 399 lies in column 3 (384 to 511), which has no tile, so Export must also write fill
    // values.
    EXPECT_EQ(out.PixelGet(399, 0), Kind::FillPixel(Kind::OtherFill()));

    // A plain image with one non-zero pixel becomes one tile.
    Plain q(1000, 3);
    q.Fill(typename TestFixture::Pixel{});
    q.PixelSet(700, 2, Kind::Value(6));
    TypeParam c;
    // The image has 8 columns, and pixel 700 belongs to column 5 (640 to 767). Copying from a
    // plain image leaves the blank cells without a tile.
    ASSERT_TRUE(c.Copy(q));
    EXPECT_EQ(PresentTiles(c), 1);
    EXPECT_NE(c.Tile(5, 0), nullptr);
    EXPECT_TRUE(SamePixels(c, q));
}

// Layers live in vectors: growing one moves the images, which must hand their tiles and fill values over
// and leave the source an empty image that can be sized and drawn into again.
TYPED_TEST(ImageTileTyped, MovesHandTheTilesOverAndLeaveAnEmptyUsableSource) {
    using Kind = typename TestFixture::Kind;
    using Plain = typename TestFixture::Plain;
    // A vector that reallocates copies its elements when their move constructor may throw and a
    // copy constructor exists. The tile address compared below would then change.
    static_assert(std::is_nothrow_move_constructible_v<TypeParam> && std::is_nothrow_move_assignable_v<TypeParam>,
                  "a growing vector must move, never copy");
    Plain p;
    MakeSparse<Plain, Kind>(p, 400, 260, 9);
    TypeParam first;
    ASSERT_TRUE(first.Copy(p));
    first.TileFree(3, 0);
    first.SetFillValue(3, 0, Kind::OtherFill());
    Plain reference(400, 260);
    // Taken before the move, as the only record of the picture once the source is empty.
    first.Export(&reference);
    const int tiles = PresentTiles(first);
    ASSERT_GT(tiles, 0);

    std::vector<TypeParam> layers;
    layers.push_back(std::move(first));
    EXPECT_EQ(first.width, 0);
    EXPECT_EQ(first.TileCount(), 0);
    EXPECT_EQ(first.LineBuffer(), nullptr);
    EXPECT_EQ(first.CacheRow(0), nullptr);
    EXPECT_EQ(first.PixelGet(0, 0), typename TestFixture::Pixel{});
    // Remembers the address of one tile to show later that growing the vector moved the pointer.
    // Cell (0, 0) may be blank in the sparse picture, so (1, 0) stands in for it.
    const auto* someTile = layers[0].Tile(0, 0) ? layers[0].Tile(0, 0) : layers[0].Tile(1, 0);
    for (int i = 0; i < 20; ++i) layers.emplace_back();
    ASSERT_GT(layers.capacity(), 1u);
    EXPECT_TRUE(SamePixels(layers[0], reference));
    EXPECT_EQ(PresentTiles(layers[0]), tiles);
    EXPECT_EQ(layers[0].Tile(0, 0) ? layers[0].Tile(0, 0) : layers[0].Tile(1, 0), someTile) << "tiles are not copied";
    EXPECT_EQ(layers[0].FillValue(3, 0), Kind::OtherFill());

    // The moved-from image is sized and drawn into again.
    ASSERT_TRUE(first.Resize(130, 130));
    EXPECT_EQ(first.TilesX(), 2);
    EXPECT_TRUE(first.DrawXLine(0, 129, 129, Kind::Value(3), 255));
    EXPECT_EQ(first.PixelGet(129, 129), Kind::Value(3));

    // Assignment releases what the target held; assigning an image to itself keeps it.
    layers[5] = std::move(first);
    // The target already holds the image just moved into it. That content must be replaced
    // entirely, by size as well as by pixels.
    layers[5] = std::move(layers[0]);
    EXPECT_EQ(layers[0].width, 0);
    EXPECT_TRUE(SamePixels(layers[5], reference));
    // Through this reference, source and target are the same object. A move that freed its target
    // first would lose the picture here.
    TypeParam& same = layers[5];
    layers[5] = std::move(same);
    EXPECT_TRUE(SamePixels(layers[5], reference));
    // The target was emptied by an earlier move, so a moved-from image can also be assigned to.
    layers[0] = std::move(layers[5]);
    EXPECT_TRUE(SamePixels(layers[0], reference));
}

TYPED_TEST(ImageTileTyped, PixelAddressAndLoopedReads) {
    using Kind = typename TestFixture::Kind;
    using Fill = typename TestFixture::FillT;
    TypeParam t;
    ASSERT_TRUE(t.Resize(300, 200));
    t.SetFillValue(0, 1, Kind::OtherFill());
    t.TileAlloc(0, 0)->PixelSet(0, 0, Kind::Value(1));
    t.TileAlloc(0, 0)->PixelSet(3, 0, Kind::Value(2));
    t.TileAlloc(2, 1)->PixelSet(299 - 256, 199 - 128, Kind::Value(3));
    // Starts as a non-zero value so that the reset to zero for a position outside the image can be
    // seen.
    Fill fill = Kind::OtherFill();
    EXPECT_EQ(t.PixelAddress(300, 0, &fill), nullptr);
    EXPECT_EQ(fill, Fill{});
    fill = Fill{};
    // Null has two meanings that the fill value tells apart only in part: an absent cell gives its
    // own fill, a position outside gives zero. The caller needs the fill whenever the address is
    // null.
    EXPECT_EQ(t.PixelAddress(5, 150, &fill), nullptr);
    EXPECT_EQ(fill, Kind::OtherFill());
    EXPECT_EQ(t.PixelAddress(-1, 0, &fill), nullptr);
    EXPECT_EQ(fill, Fill{});
    EXPECT_NE(t.PixelAddress(299, 199, &fill), nullptr);
    // The fill pointer may be null; here the tile is present and an address comes back.
    EXPECT_NE(t.PixelAddress(3, 0, nullptr), nullptr);

    // Positions wrap by the image size of 300 x 200, not by the grid, and negatives wrap from the
    // far edge: -300 gives 0, 303 gives 3, and (-1, -1) gives (299, 199).
    EXPECT_EQ(t.PixelGetLoop(-300, 0), Kind::Value(1));
    EXPECT_EQ(t.PixelGetLoop(303, 200), Kind::Value(2));
    EXPECT_EQ(t.PixelGetLoop(-1, -1), Kind::Value(3));
    // Row -601 plus four heights of 200 is 199.
    EXPECT_EQ(t.PixelGetLoop(3, -1 - 200 * 3), t.PixelGet(3, 199));
    EXPECT_EQ(t.PixelGetLoop(600 + 5, 150), Kind::FillPixel(Kind::OtherFill()));
}

TYPED_TEST(ImageTileTyped, BltBetweenTiledImagesMatchesThePlainBlit) {
    using Kind = typename TestFixture::Kind;
    using Plain = typename TestFixture::Plain;
    struct Case {
        int op, dx, dy, sx, sy, w, h;
    };
    // Copy draws over empty source rows; the normal blend (6) passes over them.
    for (const Case k : {Case{0, 10, 20, 0, 0, 300, 300}, Case{6, -40, 100, 30, -10, 500, 200},
                         Case{2, 130, 5, 120, 140, 200, 100}, Case{0, -100, -100, -50, -50, 1000, 1000}}) {
        Plain ps, pd;
        MakeSparse<Plain, Kind>(ps, 300, 270, 21);
        MakeSparse<Plain, Kind>(pd, 280, 290, 22);
        TypeParam ts, td;
        ASSERT_TRUE(ts.Copy(ps));
        ASSERT_TRUE(td.Copy(pd));
        CBltInfo<typename TestFixture::Pixel> info;
        info.operation = k.op;
        // Both blits get the same unclipped rectangle. In the second case, 40 columns are lost on
        // the left and 10 source rows on top; the source width and target height then limit it to
        // 230 x 180, read from (70, 0) and drawn at (0, 110).
        EXPECT_TRUE(td.Blt(&info, k.dx, k.dy, &ts, k.sx, k.sy, k.w, k.h));
        EXPECT_TRUE(pd.Blt(&info, k.dx, k.dy, &ps, k.sx, k.sy, k.w, k.h));
        EXPECT_TRUE(SamePixels(td, pd)) << "operation " << k.op << " at " << k.dx << ", " << k.dy;
    }
    TypeParam a, b;
    ASSERT_TRUE(a.Resize(100, 100));
    ASSERT_TRUE(b.Resize(100, 100));
    CBltInfo<typename TestFixture::Pixel> info;
    // An image cannot be blitted onto itself. The two calls after it start at x 100, past the
    // width of the source and then of the target, and report false as nothing is left.
    EXPECT_FALSE(a.Blt(&info, 0, 0, &a, 0, 0, 10, 10));
    EXPECT_FALSE(a.Blt(&info, 0, 0, &b, 100, 0, 10, 10));
    EXPECT_FALSE(a.Blt(&info, 100, 0, &b, 0, 0, 10, 10));
}

TEST(ImageTile, BltSkipsEmptySourceRowsOnlyWhereTheOperationAllows) {
    CImageTile8 src, dst;
    ASSERT_TRUE(src.Resize(200, 200));
    ASSERT_TRUE(dst.Resize(200, 200));
    dst.Fill(TBpp8{50});
    CBltInfo<TBpp8> info;
    info.operation = kBltNormal;
    // The source has no tiles and zero fills, so a normal blend has nothing to add. The target
    // must keep its fill of 50 without a single tile being made.
    ASSERT_TRUE(dst.Blt(&info, 0, 0, &src, 0, 0, 200, 200));
    EXPECT_EQ(PresentTiles(dst), 0);
    EXPECT_EQ(dst.PixelGet(10, 10).c, 50);
    info.operation = kBltCopy;
    // A copy has to carry the zeros over, so empty source rows may not be skipped. Only columns 0
    // to 99 are covered, and pixel 150 keeps its 50.
    ASSERT_TRUE(dst.Blt(&info, 0, 0, &src, 0, 0, 100, 100));
    EXPECT_EQ(dst.PixelGet(10, 10).c, 0);
    EXPECT_EQ(dst.PixelGet(150, 10).c, 50);
}

// ---- Row caches -----------------------------------------------------------------------------------------

TYPED_TEST(ImageTileTyped, AWorkerWritesThroughItsOwnRowCache) {
    using Kind = typename TestFixture::Kind;
    TypeParam t;
    ASSERT_TRUE(t.Resize(300, 300));
    // The line buffer is cleared first so that the comparison at the end can show whether any step
    // wrote to it.
    auto* line = t.LineBuffer();
    std::memset(static_cast<void*>(line), 0, 3 * TypeParam::kChunkBytes);
    auto* cache = t.CacheRow(3);
    ASSERT_NE(cache, nullptr);
    ASSERT_NE(cache, line);
    ASSERT_NE(cache, t.CacheRow(4));
    ASSERT_EQ(t.CachePush(cache, 100, 140, 100), cache);
    CFillInfo<typename TestFixture::Pixel> info;
    info.color = Kind::Value(8);
    // A worker's cache is addressed by image column like the line buffer, so the fill starts at
    // 100 rather than 0. The span crosses the tile boundary at 128.
    Fill(&info, cache, 100, 100);
    EXPECT_TRUE(t.CachePop(cache, 100, 140, 100));
    EXPECT_EQ(t.PixelGet(150, 140), Kind::Value(8));
    EXPECT_EQ(t.PixelGet(99, 140), typename TestFixture::Pixel{});
    // The line buffer was not used.
    std::vector<unsigned char> zero(3 * TypeParam::kChunkBytes, 0);
    EXPECT_EQ(std::memcmp(line, zero.data(), zero.size()), 0);
}

// Eight workers, each with its own cache index and band of rows, fill a disc-like area whose tiles were
// made beforehand: no worker makes a tile, and every row lands where it belongs.
TYPED_TEST(ImageTileTyped, WorkersWithTheirOwnCachesWriteDisjointBandsWithoutAllocating) {
    using Kind = typename TestFixture::Kind;
    using Plain = typename TestFixture::Plain;
    TypeParam t;
    Plain p;
    ASSERT_TRUE(t.Resize(700, 600));
    ASSERT_TRUE(p.Resize(700, 600));
    p.Fill(typename TestFixture::Pixel{});
    const int x0 = 90, y0 = 50, w = 500, h = 480, workers = 8;
    // Makes the 5 x 5 cells touched by x 90 to 589 and y 50 to 529. With every tile in place,
    // CachePop only writes into existing ones and the workers do not change the grid they share.
    t.TileAllocPosRect(x0, y0, w, h);
    const int before = PresentTiles(t);
    CFillInfo<typename TestFixture::Pixel> info;
    auto spanOf = [&](int row, int* left, int* count) {
        // The inset is at most 199, so a span has at least 500 - 2 * 199 = 102 pixels. Row 50
        // gives 1850 % 200 = 50, hence left 140 and 400 pixels.
        const int d = (row * 37) % 200;
        *left = x0 + d;
        *count = w - 2 * d;
    };
    // The worker number picks both the cache and the rows: worker k takes y0 + k and then every
    // eighth row. No two workers share a buffer or a row, though they do write to the same tiles.
    RunWorkers(workers, [&](int k) {
        for (int row = y0 + k; row < y0 + h; row += workers) {
            int left, count;
            spanOf(row, &left, &count);
            auto* line = t.CachePush(t.CacheRow(k), left, row, count);
            if (line == nullptr) continue;
            // The colour changes with each row, so the fill info must belong to the worker; a
            // shared one would mix colours between threads.
            CFillInfo<typename TestFixture::Pixel> mine;
            mine.color = Kind::Value(row);
            Fill(&mine, line, left, count);
            t.CachePop(line, left, row, count);
        }
    });
    for (int row = y0; row < y0 + h; ++row) {
        int left, count;
        spanOf(row, &left, &count);
        info.color = Kind::Value(row);
        Fill(&info, p.CachePush(0, row, 0), left, count);
    }
    EXPECT_EQ(PresentTiles(t), before);
    EXPECT_TRUE(SamePixels(t, p));
}

TYPED_TEST(ImageTileTyped, AllocateCacheOmpReplacesTheCaches) {
    TypeParam t;
    ASSERT_TRUE(t.Resize(300, 300));
    ASSERT_TRUE(t.AllocateCacheOmp(2));
    EXPECT_EQ(t.CacheCount(), 2);
    EXPECT_NE(t.CacheRow(1), nullptr);
    EXPECT_EQ(t.CacheRow(2), nullptr);
    FailImageTileAllocationForTesting(2);  // the array and cache 0 succeed, cache 1 fails
    EXPECT_FALSE(t.AllocateCacheOmp(4));
    // The count reports the number asked for even though the call failed, so it does not promise a
    // row behind each index. Callers must test CacheRow for null.
    EXPECT_EQ(t.CacheCount(), 4);
    EXPECT_NE(t.CacheRow(0), nullptr);
    EXPECT_EQ(t.CacheRow(1), nullptr);
    EXPECT_EQ(t.CacheRow(3), nullptr);
    ResetImageMallocForTesting();
    // Zero counted caches is a valid request: index 0 is then out of range while -1 still answers.
    ASSERT_TRUE(t.AllocateCacheOmp(0));
    EXPECT_EQ(t.CacheRow(0), nullptr);
    EXPECT_NE(t.CacheRow(-1), nullptr);
}

// ---- Allocation failures --------------------------------------------------------------------------------

// A worker's row cache is made when it first asks; one that cannot be made answers null and is tried again
// on the next request.
TYPED_TEST(ImageTileTyped, RowCachesAreMadeOnFirstUse) {
    TypeParam t;
    ASSERT_TRUE(t.Resize(300, 130));
    FailImageTileAllocationForTesting(0);
    EXPECT_EQ(t.CacheRow(5), nullptr);
    ResetImageMallocForTesting();
    // The argument is the number of allocations that succeed before one fails; -1 switches the
    // failure off.
    FailImageTileAllocationForTesting(-1);
    auto* row = t.CacheRow(5);
    ASSERT_NE(row, nullptr);
    // A second request must find the row made by the first, or a worker would lose what it had
    // pushed into it.
    EXPECT_EQ(t.CacheRow(5), row);
    EXPECT_NE(t.CacheRow(6), row);
}

// Resize makes the tile table, the fill table, the line buffer and the cache slots: whichever of them
// fails, the image ends empty, not half-built, and can be sized again.
TYPED_TEST(ImageTileTyped, AResizeThatFailsPartWayLeavesAnEmptyImage) {
    using Kind = typename TestFixture::Kind;
    for (int step = 0; step < 4; ++step) {
        TypeParam t;
        // The first Resize and its tile give the failing one an older state to lose. The failure
        // is armed only afterwards, so the steps are counted from the second Resize.
        ASSERT_TRUE(t.Resize(100, 100));
        t.TileAlloc(0, 0);
        FailImageTileAllocationForTesting(step);
        EXPECT_FALSE(t.Resize(300, 130)) << step;
        EXPECT_TRUE(NImageMallocFailed());
        ResetImageMallocForTesting();
        EXPECT_EQ(t.width, 0);
        EXPECT_EQ(t.height, 0);
        EXPECT_EQ(t.TilesX(), 0);
        EXPECT_EQ(t.TileCount(), 0);
        EXPECT_EQ(t.CacheCount(), 0);
        EXPECT_EQ(t.LineBuffer(), nullptr);
        // From here on, calls on the empty image must answer null or false rather than reach into
        // tables that are gone.
        EXPECT_EQ(t.Tile(0, 0), nullptr);
        EXPECT_EQ(t.TileAlloc(0, 0), nullptr);
        EXPECT_EQ(t.CachePush(0, 0, 10), nullptr);
        EXPECT_FALSE(t.DrawXLine(0, 5, 0, Kind::Value(1), 255));
        EXPECT_TRUE(t.AllocatedRect().IsNull());
        ASSERT_TRUE(t.Resize(300, 130));
        EXPECT_EQ(t.CacheCount(), 12);
    }
    // The fifth allocation is not part of a Resize: it succeeds.
    TypeParam t;
    FailImageTileAllocationForTesting(4);
    EXPECT_TRUE(t.Resize(300, 130));
    // The fifth allocation never came, so the failure is still armed and would strike a later test
    // if it were not switched off.
    FailImageTileAllocationForTesting(-1);
}

TYPED_TEST(ImageTileTyped, ATileThatCannotBeAllocatedLosesOnlyItsChunk) {
    using Kind = typename TestFixture::Kind;
    TypeParam t;
    ASSERT_TRUE(t.Resize(300, 10));
    FailNextImageAllocationsForTesting(1);
    // True is returned although pixels 100 to 127 are lost, so the result does not prove that the
    // whole line was drawn.
    EXPECT_TRUE(t.DrawXLine(100, 200, 3, Kind::Value(1), 255));  // column 0 fails, column 1 is made
    ResetImageMallocForTesting();
    EXPECT_EQ(t.Tile(0, 0), nullptr);
    EXPECT_NE(t.Tile(1, 0), nullptr);
    EXPECT_EQ(t.PixelGet(100, 3), typename TestFixture::Pixel{});
    EXPECT_EQ(t.PixelGet(200, 3), Kind::Value(1));
    FailNextImageAllocationsForTesting(1);
    EXPECT_EQ(t.TileAlloc(2, 0), nullptr);
    ResetImageMallocForTesting();
    EXPECT_EQ(t.Tile(2, 0), nullptr);
}

TYPED_TEST(ImageTileTyped, FreeReleasesEverythingAndTheImageCanBeSizedAgain) {
    TypeParam t;
    ASSERT_TRUE(t.Resize(300, 300));
    // Pixels 100 to 159 cross the boundary at 128 in both directions, hence 2 x 2 cells.
    t.TileAllocPosRect(100, 100, 60, 60);
    EXPECT_EQ(PresentTiles(t), 4);
    t.Free();
    EXPECT_EQ(t.width, 0);
    EXPECT_EQ(t.TileCount(), 0);
    // A second Free on an image that is already empty must do nothing.
    t.Free();
    ASSERT_TRUE(t.Resize(300, 300));
    EXPECT_EQ(PresentTiles(t), 0);
}

TEST(ImageTile, TileAllocPosRectAllocatesTheTouchedCellsInsideTheGrid) {
    CImageTile32 t;
    ASSERT_TRUE(t.Resize(300, 300));
    // The span ends at -500 + 629 = 129, so it reaches columns 0 and 1, and rows 127 and 128 lie
    // in tile rows 0 and 1: four cells. The part left of the grid is ignored.
    t.TileAllocPosRect(-500, 127, 629, 2);
    EXPECT_EQ(PresentTiles(t), 4);
    EXPECT_NE(t.Tile(0, 0), nullptr);
    EXPECT_NE(t.Tile(1, 1), nullptr);
    EXPECT_EQ(t.Tile(2, 0), nullptr);
    t.TileAllocPosRect(200, 200, 0, 5);
    EXPECT_EQ(PresentTiles(t), 4);
}

TEST(ImageTile, SixtyFourBitKindMovesLikeTheOthers) {
    std::vector<CImageTile64> layers(1);
    ASSERT_TRUE(layers[0].Resize(300, 200));
    CImage64* tile = layers[0].TileAlloc(2, 1);
    ASSERT_NE(tile, nullptr);
    for (int i = 0; i < 10; ++i) layers.emplace_back();
    // The vector had to grow from one element, yet the tile keeps its address: the pointer was
    // handed over and the pixels were not copied.
    EXPECT_EQ(layers[0].Tile(2, 1), tile);
    CImageTile64 taken = std::move(layers[0]);
    EXPECT_EQ(taken.Tile(2, 1), tile);
    EXPECT_EQ(layers[0].TileCount(), 0);
    EXPECT_TRUE(layers[0].Resize(10, 10));
}

TEST(ImageTile, SixtyFourBitKindIsMadeSizedAndReleased) {
    CImageTile64 t;
    ASSERT_TRUE(t.Resize(300, 200));
    t.SetFillValue(1, 1, TBpp64{7});
    CImage64* tile = t.TileAlloc(1, 1);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->PixelGetNC(127, 127).c, 7u);
    // The new tile holds 7 everywhere, so it goes back to being a fill value. That fill is
    // non-zero, which is why the cell still counts in AllocatedRect without a tile.
    t.Optimize(1, 1);
    EXPECT_EQ(t.Tile(1, 1), nullptr);
    EXPECT_EQ(t.AllocatedRect(), NRECT(128, 128, 128, 128));
    // Leaves a real tile in the grid for Free to release.
    t.TileAlloc(0, 0);
    t.Free();
    EXPECT_EQ(t.TileCount(), 0);
}

}  // namespace
}  // namespace vuvo
