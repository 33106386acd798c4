// The cell patterns of the halftone screens and the tables that interpolate between them.
//
// Line cells fill whole lines from the top (or the left). Dot cells of fewer than 256 pixels grow a dot one
// pixel at a time from the centre (levels 0..127) and a second pattern from the corners inwards (levels
// 128..255, used in the odd checkerboard blocks). Larger dot cells are cut from 1024 trial discs of
// growing radius: each of levels 0..127 takes the disc whose ink coverage lies nearest j / 127, and levels
// 128..255 show those discs inverted, shrinking.
#include "tiles/screen/halftone.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>
#include <vector>

#include "tiles/disc/circle_fill_plain.h"

namespace vuvo {

int CountSetPixels(const CImage1& image) {
    const int fullBytes = image.width >> 3;
    const int tailBits = image.width & 7;
    const uint8_t tailMask = static_cast<uint8_t>((1u << tailBits) - 1);
    int count = 0;
    for (int y = 0; y < image.height; ++y) {
        const TBpp1* row = image.PixelAddressY(y);
        for (int i = 0; i < fullBytes; ++i) count += std::popcount(static_cast<unsigned>(row[i].c));
        if (tailBits != 0) count += std::popcount(static_cast<unsigned>(row[fullBytes].c & tailMask));
    }
    return count;
}

namespace {

// An m x m image, all clear; false when memory is short.
bool MakeClearCell(CImage1& image, int m) {
    if (!image.Resize(m, m)) return false;
    image.Fill(false);
    return true;
}

// Sets the first k pixels of `order` (indices y * m + x).
void SetPixels(CImage1& image, const std::vector<int>& order, size_t k, int m) {
    for (size_t i = 0; i < k; ++i) image.PixelSetNC(order[i] % m, order[i] / m, TBpp1{1});
}

// Every pixel inside the width flipped; the spare bits stay clear.
void InvertPixels(CImage1& image) {
    for (int y = 0; y < image.height; ++y) {
        TBpp1* row = image.PixelAddressY(y);
        for (int i = 0; i < image.stride; ++i) row[i].c = static_cast<uint8_t>(~row[i].c);
        if ((image.width & 7) != 0) row[image.stride - 1].c &= static_cast<uint8_t>((1u << (image.width & 7)) - 1);
    }
}

}  // namespace

bool CHalftoneData::CreateLines(int n, bool columns) {
    const int m = std::clamp(n, kHalftoneMinCell, kHalftoneMaxCell);
    const int64_t area = int64_t{m} * m;
    // Pixel visiting order: row by row, or column by column for vertical lines.
    std::vector<int> order(static_cast<size_t>(area));
    for (int i = 0; i < area; ++i) order[i] = columns ? (i % m) * m + i / m : i;
    for (int a = 0; a < kLevels; ++a) {
        CImage1& cell = cells_[a];
        if (!MakeClearCell(cell, m)) return false;
        if (a == 0) continue;
        // Pixels are added while floor(100 b / m^2) <= floor(100 a / 256), b being those set so far.
        const int64_t percent = 100 * a / 256;
        int64_t b = 0;
        while (b < area && 100 * b / area <= percent) ++b;
        if (a == kLevels - 1) b = area;
        SetPixels(cell, order, static_cast<size_t>(b), m);
    }
    MakeTables();
    return true;
}

bool CHalftoneData::CreateCircle(int n) {
    const int m = std::clamp(n, kHalftoneMinCell, kHalftoneMaxCell);
    const int area = m * m;
    if (area < kHalftoneSmallCellPixels) {
        // 4 d^2 of each pixel centre from the cell centre, exact in integers.
        std::vector<int> dist(static_cast<size_t>(area));
        for (int j = 0; j < m; ++j) {
            for (int k = 0; k < m; ++k) {
                const int dx = 2 * k + 1 - m, dy = 2 * j + 1 - m;
                dist[j * m + k] = dx * dx + dy * dy;
            }
        }
        // Growing one pixel at a time, nearest (or farthest) unset pixel first and the first in row order on
        // ties, is the stable order of the distances.
        std::vector<int> inward(static_cast<size_t>(area));
        std::iota(inward.begin(), inward.end(), 0);
        std::vector<int> outward = inward;
        std::stable_sort(outward.begin(), outward.end(), [&](int a, int b) { return dist[a] < dist[b]; });
        std::stable_sort(inward.begin(), inward.end(), [&](int a, int b) { return dist[a] > dist[b]; });
        for (int j = 0; j < 128; ++j) {
            // Image trunc(j / 128 * m^2) of each growth: never the last one, so the centre pixel (distance 0)
            // is never taken from the corners.
            const auto k = static_cast<size_t>(j * 0.0078125 * area);
            if (!MakeClearCell(base_[j], m) || !MakeClearCell(base_[128 + j], m)) return false;
            SetPixels(base_[j], outward, k, m);
            SetPixels(base_[128 + j], inward, k, m);
        }
        for (int i = 0; i < kLevels; ++i) {
            if (!cells_[i].Copy(base_[i])) return false;
        }
        MakeTables();
        return true;
    }

    // Large cells: the coverage of every trial disc first, then the chosen discs drawn again.
    CCircleInfo<TBpp1> info;
    info.color = TBpp1{1};
    info.opacity = 255;
    info.antialias = true;
    info.samples = 20;
    info.sampleStepX = 1;
    info.sampleStepY = 1;
    const double cx = 0.5 * m + 0.25;
    const double cy = 0.5 * m + 0.16666666666666666;
    auto radius = [m](int k) { return k / 1023.0 * 0.5 * 1.4142135623730951 * 1.1 * m; };
    CImage1 disc;
    if (!MakeClearCell(disc, m)) return false;
    std::vector<double> coverage(kHalftoneTrialDiscs);
    for (int k = 0; k < kHalftoneTrialDiscs; ++k) {
        disc.Fill(false);
        FillCircle1(&disc, cx, cy, radius(k), &info);
        coverage[k] = static_cast<double>(CountSetPixels(disc)) / area;
    }
    for (int j = 0; j < 128; ++j) {
        const double want = j / 127.0;
        int best = 0;
        for (int k = 1; k < kHalftoneTrialDiscs; ++k) {
            if (std::fabs(coverage[k] - want) < std::fabs(coverage[best] - want)) best = k;
        }
        if (!MakeClearCell(base_[j], m)) return false;
        FillCircle1(&base_[j], cx, cy, radius(best), &info);
    }
    for (int i = 0; i < kLevels; ++i) {
        if (i < 128) {
            if (!cells_[i].Copy(base_[i])) return false;
        } else {
            if (!cells_[i].Copy(base_[255 - i])) return false;
            InvertPixels(cells_[i]);
        }
    }
    MakeTables();
    return true;
}

void CHalftoneData::MakeTables() {
    std::array<int, kLevels> count{};
    for (int i = 0; i < kLevels; ++i) count[i] = CountSetPixels(cells_[i]);
    low_[0] = 0;
    for (int i = 1; i < kLevels; ++i) low_[i] = count[i] != count[low_[i - 1]] ? i : low_[i - 1];
    // Runs of equal counts from level 0; each level of a run points past it. A last run of level 255 alone
    // is never read (255 is always full) and keeps 255.
    high_.fill(kLevels - 1);
    for (int s = 0;;) {
        int len = 1;
        while (s + len < kLevels && count[s + len] == count[s]) ++len;
        for (int l = s; l < s + len; ++l) high_[l] = std::min(s + len, kLevels - 1);
        if (s + len >= kLevels - 1) break;
        s += len;
    }
    for (int i = 0; i < kLevels; ++i) {
        const int span = high_[i] - low_[i];
        frac_[i] = span >= 2 ? 64 * (i - low_[i]) / span : -1;
    }
}

}  // namespace vuvo
