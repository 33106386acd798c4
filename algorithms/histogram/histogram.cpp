/*
 * Counts pixel values into 256-bin histograms and draws such bins as bar charts. Tiled images are
 * walked cell by cell, plain ones row by row, and both feed the same row counters. The GetHistBuf
 * functions add to the bins they are given without clearing them, so the caller zeroes them first
 * or accumulates several images.
 */
#include "algorithms/histogram/histogram.h"

#include <algorithm>

namespace vuvo {

namespace {

constexpr int kSide = CImageTile32::kTileSize;

// Calls visit(pixelRow, count) for each run of pixels of the tiled image inside the image, and
// visitFill(value, count) for the pixels of each absent cell.
template <class TTiled, class Row, class Fill>
void ForEachCell(const TTiled* image, Row visitRow, Fill visitFill) {
    const int columns = (image->width + kSide - 1) / kSide, rows = (image->height + kSide - 1) / kSide;
    for (int r = 0; r < rows; ++r) {
        // Cells on the right and bottom edges are cut to the image: at width 300 and 128-pixel
        // tiles, the third column counts 300 - 256 = 44 pixels per row.
        const int h = std::min(kSide, image->height - r * kSide);
        for (int c = 0; c < columns; ++c) {
            const int w = std::min(kSide, image->width - c * kSide);
            if (const auto* tile = image->Tile(c, r)) {
                for (int y = 0; y < h; ++y) visitRow(tile->PixelAddressNC(0, y), w);
            } else {
                // An absent cell has one value throughout, so its whole area is added at once
                // instead of pixel by pixel.
                visitFill(image->FillValue(c, r), static_cast<uint32_t>(w) * static_cast<uint32_t>(h));
            }
        }
    }
}

// Pixels with alpha 0 are left out, whatever colour they hold. The three bin arrays may be the
// same one, as the single-histogram overloads pass it.
void Count3(uint32_t* r, uint32_t* g, uint32_t* b, const TBpp32* row, int n) {
    for (int i = 0; i < n; ++i) {
        const TBpp32 p = row[i];
        if (p.A() == 0) continue;
        ++r[p.R()];
        ++g[p.G()];
        ++b[p.B()];
    }
}

void Count1(uint32_t* bins, const TBpp8* row, int n) {
    for (int i = 0; i < n; ++i) ++bins[row[i].c];
}

// Shades a column outside the input range.
void Shade(CImage32* target, int x, int bin, int low, int high) {
    // The bins low and high themselves stay unshaded; if low is greater than high, the bins
    // strictly between them are shaded twice.
    const TBpp32 grey{0xFFA0A0A0u};
    if (bin < low) target->DrawYLine(x, 0, target->height, grey, 64);
    if (bin > high) target->DrawYLine(x, 0, target->height, grey, 64);
}

// Since x is below width, the result stays within 0 to 255. At width 512 two columns share a bin
// (x = 511 gives 255); below 256 columns some bins are skipped.
int BinOfColumn(int x, int width) { return static_cast<int>(static_cast<double>(x) / width * 256.0); }

uint32_t Peak(const uint32_t* bins) { return *std::max_element(bins, bins + 256); }

}  // namespace

// With one array for all channels an opaque pixel adds three counts: (10, 10, 200) adds two to bin
// 10 and one to bin 200.
void GetHistBuf(uint32_t* bins, const CImageTile32* image) { GetHistBuf(bins, bins, bins, image); }

void GetHistBuf(uint32_t* binsR, uint32_t* binsG, uint32_t* binsB, const CImageTile32* image) {
    ForEachCell(
        image, [&](const TBpp32* row, int n) { Count3(binsR, binsG, binsB, row, n); },
        [&](TBpp32 fill, uint32_t n) {
            // Same test as in Count3, so a transparent cell counts alike with or without a tile.
            if (fill.A() == 0) return;
            binsR[fill.R()] += n;
            binsG[fill.G()] += n;
            binsB[fill.B()] += n;
        });
}

void GetHistBuf(uint32_t* bins, const CImageTile8* image) {
    ForEachCell(
        image, [&](const TBpp8* row, int n) { Count1(bins, row, n); },
        [&](TBpp8 fill, uint32_t n) { bins[fill.c] += n; });
}

void GetHistBuf(uint32_t* bins, const CImage32* image) { GetHistBuf(bins, bins, bins, image); }

void GetHistBuf(uint32_t* binsR, uint32_t* binsG, uint32_t* binsB, const CImage32* image) {
    for (int y = 0; y < image->height; ++y) Count3(binsR, binsG, binsB, image->PixelAddressNC(0, y), image->width);
}

void GetHistBuf(uint32_t* bins, const CImage8* image) {
    for (int y = 0; y < image->height; ++y) Count1(bins, image->PixelAddressNC(0, y), image->width);
}

double GetHistogramAll(const CImage32* image, uint32_t* all, uint32_t* binsR, uint32_t* binsG, uint32_t* binsB,
                       double* mean) {
    // Only the combined bins are cleared here; the three channel arrays are added to as they come.
    // Unlike GetHistBuf, this function also counts pixels with alpha 0.
    std::fill(all, all + 256, 0u);
    double sum = 0.0;
    for (int y = 0; y < image->height; ++y) {
        const TBpp32* row = image->PixelAddressNC(0, y);
        for (int x = 0; x < image->width; ++x) {
            const TBpp32 p = row[x];
            ++all[p.R()];
            ++all[p.G()];
            ++all[p.B()];
            ++binsR[p.R()];
            ++binsG[p.G()];
            ++binsB[p.B()];
            sum += (p.R() + p.G() + p.B()) / 3.0;
        }
    }
    // Converted to double before multiplying, so a large image cannot overflow int; an image
    // without pixels gives a mean of 0.
    const double pixels = static_cast<double>(image->width) * image->height;
    *mean = pixels > 0 ? sum / pixels : 0.0;
    return *mean;
}

void DrawHistogram(const uint32_t* bins, CImage32* target, double scale, TBpp32 color, int low, int high) {
    const int w = target->width, h = target->height;
    const double peak = Peak(bins);
    target->Fill(TBpp32{0xFFFFFFFFu});
    for (int x = 0; x < w; ++x) {
        const int bin = BinOfColumn(x, w);
        // Empty bins would divide by zero, so only the background and the shading are drawn.
        if (peak != 0) {
            const int bar = static_cast<int>(h * (bins[bin] / peak) * scale);
            target->DrawYLine(x, h - 1, h - bar - 1, color, 255);
        }
        Shade(target, x, bin, low, high);
    }
}

void DrawHistogram(const uint32_t* binsR, const uint32_t* binsG, const uint32_t* binsB, CImage32* target,
                   double scale, int low, int high) {
    const int w = target->width, h = target->height;
    // One peak for all three channels keeps their bar heights comparable.
    const double largest = std::max({Peak(binsR), Peak(binsG), Peak(binsB)});
    target->Fill(MakeBpp32(255, 64, 64, 64));
    const uint32_t* channels[3] = {binsR, binsG, binsB};
    const TBpp32 colors[3] = {TBpp32{0xFFFF0000u}, TBpp32{0xFF00FF00u}, TBpp32{0xFF0000FFu}};
    for (int x = 0; x < w; ++x) {
        const int bin = BinOfColumn(x, w);
        if (largest != 0) {
            for (int k = 0; k < 3; ++k) {
                const int bar = static_cast<int>(h * static_cast<double>(channels[k][bin]) / largest * scale);
                // With h = 100 and bar = 50 this paints rows 99 to 50; the y >= 0 test cuts off
                // bars that a scale above 1 makes taller than the target.
                for (int y = h - 1; y >= h - bar && y >= 0; --y) target->PixelSetAdd(x, y, colors[k], 162);
            }
        }
        Shade(target, x, bin, low, high);
    }
}

// Here bin i is drawn in column i without stretching, over whatever the target already holds.
void DrawHistogram(const uint32_t* bins, int count, CImage32* target, TBpp32 color, unsigned char opacity, int mode) {
    if (count <= 0) return;
    uint32_t max = 0;
    double sum = 0;
    for (int i = 0; i < count; ++i) {
        max = std::max(max, bins[i]);
        sum += bins[i];
    }
    const double mean = sum / count;
    if (max == 0 || mean == 0) return;
    const int h = target->height;
    for (int i = 0; i < count; ++i) {
        const double v = bins[i];
        if (v <= 0) continue;
        int r = 0;
        // Mode 1 scales by the largest bin, which reaches 80% of the height. Mode 0 scales by the
        // mean, so an average bin reaches half and tall ones are cut at the top. In other modes r
        // stays 0 and each non-empty bin gets one pixel on the bottom row.
        if (mode == 1) r = static_cast<int>(v / max * h * 0.8);
        else if (mode == 0) r = static_cast<int>(v / mean * h * 0.5);
        for (int y = h - 1; y >= h - 1 - r && y >= 0; --y) target->PixelSet(i, y, color, opacity);
    }
}

}  // namespace vuvo
