/*
 * Checks growing and shrinking of masks by a square or a disc, on 8-bit and 1-bit tiled images and
 * on a plain one. The main test paints a fixture, computes the expected mask by brute force
 * straight from the definition, then runs the real operation in place and looks for the first
 * differing pixel. Other tests use shapes small enough to count by hand, or interrupt the work by
 * a cancel or a failed allocation and require the mask to be whole afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "algorithms/mask/mask_grow.h"
#include "filter_fixtures.h"
#include "tiles/tile/tile_pixel_write.h"

namespace vuvo {
namespace {

using test::FirstDifference;

// For radius r, kSquare is the block of 2r + 1 pixels a side; kRound takes the offsets with dx *
// dx + dy * dy <= r * r.
enum class Shape { kSquare, kRound };

template <class T>
void SetPx(T& m, int x, int y, int v) {
    // Building the value from T's own pixel type lets the same helpers paint 1-bit and 8-bit
    // masks.
    tile_write::Store(&m, x, y, typename T::PixelType{static_cast<uint8_t>(v)});
}

// An image of the size with every pixel from f(x, y) (a plain value).
template <class T, class F>
void PaintMask(T& m, int w, int h, F f) {
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(m.Resize(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) SetPx(m, x, y, f(x, y));
}

// The extreme of the mask over the square or disc of radius r around every pixel (outside reads 0). The
// mask is read once into a plain array with a border of r zeros: the disc of radius 20 reads a pixel
// 1,300 times, which through the image's lookups took most of the test's time under the sanitizers.
template <class T>
void Reference(const T& m, T& out, int r, Shape shape, bool grow) {
    const int w = m.width, h = m.height;
    const int stride = w + 2 * r;
    std::vector<int> padded(static_cast<size_t>(stride) * (h + 2 * r), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) padded[static_cast<size_t>(y + r) * stride + x + r] = m.PixelGet(x, y).c;
    // Valid for coordinates up to r outside the image on each side: with r = 3, get(-3, -3) is
    // element 0.
    auto get = [&](int x, int y) { return padded[static_cast<size_t>(y + r) * stride + x + r]; };
    auto pick = [&](int a, int b) { return grow ? std::max(a, b) : std::min(a, b); };
    std::vector<int> rows;
    std::vector<std::pair<int, int>> disc;
    // A square's extreme can be taken along rows and then along columns. At r = 130 that is 2 *
    // 261 reads per pixel instead of 261 * 261; a disc cannot be split this way, so its offsets
    // are listed once and visited in full.
    if (shape == Shape::kSquare) {
        // The row extreme, then the column extreme of that (outside reads 0 in both).
        rows.resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The start value is neutral: 0 cannot win a maximum, nor 255 a minimum. The
                // window holds at least the pixel itself, so a 1-bit mask never ends up with 255.
                int v = grow ? 0 : 255;
                for (int dx = -r; dx <= r; ++dx) v = pick(v, get(x + dx, y));
                rows[static_cast<size_t>(y) * w + x] = v;
            }
    } else {
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (dx * dx + dy * dy <= r * r) disc.emplace_back(dx, dy);
    }
    PaintMask(out, w, h, [&](int x, int y) {
        int v = grow ? 0 : 255;
        if (shape == Shape::kSquare) {
            // rows has no zero border above and below, so rows outside the image are replaced by 0
            // here. When shrinking, that 0 wins and eats the mask from the border.
            for (int dy = -r; dy <= r; ++dy)
                v = pick(v, y + dy < 0 || y + dy >= h ? 0 : rows[static_cast<size_t>(y + dy) * w + x]);
        } else {
            for (const auto& [dx, dy] : disc) v = pick(v, get(x + dx, y + dy));
        }
        return v;
    });
}

template <class T>
bool RunShape(T& m, int r, Shape shape, bool grow, TProgressCallback cb = nullptr) {
    if (shape == Shape::kRound) return grow ? ExtendRound(&m, r, cb) : ShrinkRound(&m, r, cb);
    return grow ? ExtendSquare(&m, r, cb) : ShrinkSquare(&m, r, cb);
}

// Blobs of grey values crossing tile borders, a full tile, a cell held as a fill of 255, and a thin line.
template <class T>
void Fixture(T& m, int full) {
    // Later rules overwrite earlier ones: for 8 bits the scattered 77s also punch holes into the
    // full tile, giving the shrink something to spread there. For 1 bit every rule writes 1.
    PaintMask(m, 300, 270, [&](int x, int y) {
        int v = 0;
        const int d1 = (x - 60) * (x - 60) + (y - 120) * (y - 120);
        if (d1 < 900) v = full;
        else if (d1 < 1600) v = full == 255 ? 120 : 1;
        if (x >= 128 && x < 256 && y >= 128 && y < 256) v = full;
        if (y == 40 && x > 150) v = full == 255 ? 200 : 1;
        if (((x * 7 + y * 13) % 97) == 0) v = full == 255 ? 77 : 1;
        return v;
    });
    // Cell (2, 0) covers x 256 .. 299, y 0 .. 127. Its painted pixels are dropped and replaced by
    // a single value, so the operation has to read a neighbour that has no pixel tile.
    m.TileFree(2, 0);
    m.SetFillValue(2, 0, TBpp8{static_cast<uint8_t>(full)});
}

template <class T>
void CheckAgainstReference(int full) {
    for (const bool grow : {true, false})
        for (const Shape shape : {Shape::kSquare, Shape::kRound})
            for (const int r : {0, 1, 3, 20, 130}) {
                // A disc of radius 130 has about 53,000 pixels, far too many for the brute-force
                // reference.
                if (shape == Shape::kRound && r > 20) continue;
                T m, want;
                Fixture(m, full);
                // The reference has to be taken first, because the call below changes m in place.
                Reference(m, want, r, shape, grow);
                ASSERT_TRUE(RunShape(m, r, shape, grow));
                EXPECT_EQ(FirstDifference(m, want), "")
                    << (grow ? "grow " : "shrink ") << (shape == Shape::kRound ? "round " : "square ") << r;
            }
}

TEST(MaskGrow, EveryShapeAndSizeMatchesTheDefinition8) { CheckAgainstReference<CImageTile8>(255); }
TEST(MaskGrow, EveryShapeAndSizeMatchesTheDefinition1) { CheckAgainstReference<CImageTile1>(1); }

TEST(MaskGrow, SinglePixelGivesTheDigitalDiscOrTheBlock) {
    for (const Shape shape : {Shape::kRound, Shape::kSquare}) {
        CImageTile8 m;
        ASSERT_TRUE(m.Resize(20, 20));
        auto* row = m.CachePush(0, 10, 20);
        row[10] = TBpp8{255};
        m.CachePop(row, 0, 10, 20);
        ASSERT_TRUE(RunShape(m, 3, shape, true));
        int count = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) count += m.PixelGet(x, y).c == 255;
        // Rows of the disc from dy = -3 to 3 hold 1, 5, 5, 7, 5, 5, 1 pixels, 29 in all; the block
        // is 7 x 7.
        EXPECT_EQ(count, shape == Shape::kRound ? 29 : 49);
        if (shape == Shape::kRound) {
            EXPECT_EQ(m.PixelGet(10, 13).c, 255);
            EXPECT_EQ(m.PixelGet(13, 10).c, 255);
            // Offset (2, 3) gives 4 + 9 = 13, above 3 * 3.
            EXPECT_EQ(m.PixelGet(12, 13).c, 0);
        }
    }
}

TEST(MaskGrow, WholeImageSelectionShrinksFromTheBorder) {
    for (const Shape shape : {Shape::kRound, Shape::kSquare}) {
        CImageTile8 m;
        ASSERT_TRUE(m.Resize(300, 200));
        // Without an edge inside the mask, all shrinking comes from the zeros outside. With r = 5,
        // x = 4 reaches -1 and is cleared, while x = 294 reaches just 299 and stays.
        m.Fill(TBpp8{255});
        ASSERT_TRUE(RunShape(m, 5, shape, false));
        EXPECT_EQ(m.PixelGet(4, 100).c, 0);
        EXPECT_EQ(m.PixelGet(5, 100).c, 255);
        EXPECT_EQ(m.PixelGet(294, 100).c, 255);
        EXPECT_EQ(m.PixelGet(295, 100).c, 0);
        EXPECT_EQ(m.PixelGet(150, 4).c, 0);
        EXPECT_EQ(m.PixelGet(150, 195).c, 0);
        EXPECT_EQ(m.PixelGet(150, 194).c, 255);
    }
}

TEST(MaskGrow, CancelLeavesTheMaskUnchanged) {
    for (const bool grow : {true, false})
        for (const Shape shape : {Shape::kRound, Shape::kSquare}) {
            CImageTile8 m, before;
            Fixture(m, 255);
            ASSERT_TRUE(before.Copy(m));
            test::ProgressProbe probe(1);
            // The work is done in place, so a cancelled call must return false and also leave the
            // original pixels, not a half-grown mask.
            EXPECT_FALSE(RunShape(m, 7, shape, grow, &test::ProgressProbe::Callback));
            EXPECT_EQ(FirstDifference(m, before), "");
        }
}

TEST(MaskGrow, FailedAllocationLeavesTheMaskUnchangedOrFinishes) {
    CImageTile8 fixture, want;
    Fixture(fixture, 255);
    Reference(fixture, want, 4, Shape::kRound, true);
    // The failure point moves one allocation further on each pass. Either outcome is accepted, but
    // the mask must match the returned value: the full result on true, the untouched fixture on
    // false.
    for (int skip = 0; skip < 40; ++skip) {
        CImageTile8 m;
        ASSERT_TRUE(m.Copy(fixture));
        FailImageTileAllocationForTesting(skip);
        const bool ok = ExtendRound(&m, 4, nullptr);
        // Switched off at once, or the failure could hit the Copy of the next pass instead of the
        // call under test.
        FailImageTileAllocationForTesting(-1);
        EXPECT_EQ(FirstDifference(m, ok ? want : fixture), "") << "failure at allocation " << skip;
    }
}

TEST(MaskGrow, RingBufferKeepsTheExtremeAsItSlides) {
    CImageTile8 m;
    // The repeated 9 is the hard case. When the first one leaves, the second still holds the
    // maximum; when that leaves too, the window 2, 0, 0 must drop to 2.
    const int vals[] = {3, 9, 1, 9, 2, 0, 0, 5, 4, 1};
    test::Paint(m, 10, 1, [&](int x, int) { return TBpp8{static_cast<uint8_t>(vals[x])}; });
    for (const bool maximum : {true, false}) {
        CPeakRingBuffer<CImageTile8> ring;
        if (!maximum) {
            // The minimum starts above any 8-bit value. Both fields are set before Init, which
            // already takes in the first window.
            ring.initial = 256;
            ring.maximum = false;
        }
        ASSERT_TRUE(ring.Init(&m, 0, 0, 3));
        for (int x = 3; x <= 10; ++x) {
            ring.Push(m.PixelGet(x, 0).c);
            int want = maximum ? 0 : 255;
            for (int i = x - 2; i <= x; ++i) {
                const int p = m.PixelGet(i, 0).c;
                want = maximum ? std::max(want, p) : std::min(want, p);
            }
            EXPECT_EQ(ring.Extreme(), want) << "window ending at " << x;
        }
    }
}

// The grown pixels take the value 200, not 255. With r = 2, offset (1, 1) gives 2 <= 4 and is
// filled; (2, 2) gives 8 and is not.
TEST(MaskGrow, PlainImageGrowsRound) {
    CImage8 img(9, 9);
    img.Fill(TBpp8{0});
    img.PixelSet(4, 4, TBpp8{200});
    ASSERT_TRUE(ExtendRound(&img, 2));
    EXPECT_EQ(img.PixelGet(4, 2).c, 200);
    EXPECT_EQ(img.PixelGet(3, 3).c, 200);
    EXPECT_EQ(img.PixelGet(2, 2).c, 0);
}

}  // namespace
}  // namespace vuvo
