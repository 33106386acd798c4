/*
 * Checks the counting of colour values into 256 bins and the drawing of such bins as bars. Small
 * images with known pixels go through the counting calls, while the drawing calls get bins filled
 * by hand, so a wrong bar cannot come from a wrong count. Bars are judged by single target pixels;
 * they stand on the last row and grow towards row 0.
 */
#include "algorithms/histogram/histogram.h"

#include <gtest/gtest.h>

#include <numeric>

namespace vuvo {
namespace {

TEST(Histogram, TiledCountsIncludeFillValuesAndSkipTransparentPixels) {
    // 200 x 130 needs 2 x 2 cells of 128 x 128, and the lower cells have just two rows inside the
    // image.
    CImageTile32 layer;
    layer.Resize(200, 130);
    uint32_t all[256] = {};
    GetHistBuf(all, &layer);
    EXPECT_EQ(std::accumulate(all, all + 256, 0u), 0u);  // fully transparent: nothing
    *layer.TileAlloc(1, 1)->PixelAddress(3, 1) = MakeBpp32(255, 10, 20, 30);
    // The pixel set in cell (1, 1) is image pixel (131, 129), on the last row. Its three channels
    // go into the same bins, so one pixel adds 3 to the sum.
    GetHistBuf(all, &layer);
    EXPECT_EQ(all[10], 1u);
    EXPECT_EQ(all[20], 1u);
    EXPECT_EQ(all[30], 1u);
    EXPECT_EQ(std::accumulate(all, all + 256, 0u), 3u);
    layer.SetFillValue(0, 0, MakeBpp32(255, 5, 5, 6));
    uint32_t r[256] = {}, g[256] = {}, b[256] = {};
    GetHistBuf(r, g, b, &layer);
    EXPECT_EQ(r[5], 128u * 128u);
    EXPECT_EQ(b[6], 128u * 128u);
    EXPECT_EQ(r[10], 1u);

    CImageTile8 grey;
    grey.Resize(200, 130);
    uint32_t bins[256] = {};
    GetHistBuf(bins, &grey);
    EXPECT_EQ(bins[0], 200u * 130u);  // only pixels inside the image count, also in edge cells
}

TEST(Histogram, PlainFormsAndTheAllForm) {
    CImage32 img;
    img.Resize(2, 1);
    img.PixelSet(0, 0, MakeBpp32(0, 30, 60, 90));
    img.PixelSet(1, 0, MakeBpp32(255, 0, 0, 0));
    uint32_t all[256], r[256] = {}, g[256] = {}, b[256] = {};
    // Start values of 7 expose a missing clear: all[0] would then be 10, not 3.
    std::fill(all, all + 256, 7u);
    double mean = -1;
    EXPECT_DOUBLE_EQ(GetHistogramAll(&img, all, r, g, b, &mean), 30.0);  // (60 + 0) / 2
    EXPECT_EQ(all[0], 3u);  // cleared first; alpha not tested
    EXPECT_EQ(all[30], 1u);
    uint32_t bins[256] = {};
    GetHistBuf(bins, &img);
    EXPECT_EQ(bins[0], 3u);  // the transparent pixel is not counted
    EXPECT_EQ(bins[30], 0u);
}

TEST(Histogram, DrawingOneHistogramShadesOutsideTheRange) {
    uint32_t bins[256] = {};
    CImage32 target;
    target.Resize(256, 10);
    DrawHistogram(bins, &target, 1.0, TBpp32{0xFF000000u}, 0, 255);
    for (int x = 0; x < 256; x += 17) EXPECT_EQ(target.PixelGet(x, 5).c, 0xFFFFFFFFu);
    bins[200] = 50;
    bins[10] = 25;
    // Only 128 .. 255 is in range, so columns 10 and 50 are both shaded while 200 and 201 keep
    // plain colours.
    DrawHistogram(bins, &target, 1.0, TBpp32{0xFF000000u}, 128, 255);
    EXPECT_EQ(target.PixelGet(200, 0).c, 0xFF000000u);  // the peak reaches the top
    EXPECT_EQ(target.PixelGet(201, 9).c, 0xFF000000u);  // an empty bin still shows its bottom pixel
    EXPECT_EQ(target.PixelGet(201, 8).c, 0xFFFFFFFFu);
    const TBpp32 shaded = target.PixelGet(50, 0);
    EXPECT_NE(shaded.c, 0xFFFFFFFFu);  // left of low
    // Half the peak: bar 5, rows 9..4, shaded like the rest of the column.
    EXPECT_EQ(target.PixelGet(10, 4).c, MakeBpp32(255, 40, 40, 40).c);
    EXPECT_EQ(target.PixelGet(10, 3).c, shaded.c);
}

TEST(Histogram, EqualChannelBarsMixToLightGrey) {
    uint32_t r[256] = {}, g[256] = {}, b[256] = {};
    r[100] = g[100] = b[100] = 9;
    CImage32 target;
    target.Resize(256, 8);
    DrawHistogram(r, g, b, &target, 1.0, 0, 255);
    EXPECT_EQ(target.PixelGet(100, 7).c, MakeBpp32(255, 226, 226, 226).c);
    // Column 101 has no counts and stays at 64 even on the bottom row.
    EXPECT_EQ(target.PixelGet(101, 7).c, MakeBpp32(255, 64, 64, 64).c);
}

TEST(Histogram, CountBinsByMode) {
    uint32_t bins[4] = {0, 10, 5, 5};
    CImage32 target;
    target.Resize(4, 10);
    target.Fill(TBpp32{0xFFFFFFFFu});
    DrawHistogram(bins, 4, &target, TBpp32{0xFF000000u}, 255, 1);
    EXPECT_EQ(target.PixelGet(1, 1).c, 0xFF000000u);  // r = 8: rows 9..1
    EXPECT_EQ(target.PixelGet(1, 0).c, 0xFFFFFFFFu);
    EXPECT_EQ(target.PixelGet(0, 9).c, 0xFFFFFFFFu);  // empty bins draw nothing
    target.Fill(TBpp32{0xFFFFFFFFu});
    // The mean is (0 + 10 + 5 + 5) / 4 = 5, so a count of 5 gives a bar of 5 in 10 rows, covering
    // rows 9..4.
    DrawHistogram(bins, 4, &target, TBpp32{0xFF000000u}, 255, 0);  // mean 5: bin 2 reaches half
    EXPECT_EQ(target.PixelGet(2, 4).c, 0xFF000000u);
    EXPECT_EQ(target.PixelGet(2, 3).c, 0xFFFFFFFFu);
    // With zero bins there is no mean to divide by; the call just has to return.
    DrawHistogram(bins, 0, &target, TBpp32{0xFF000000u}, 255, 0);
}

}  // namespace
}  // namespace vuvo
