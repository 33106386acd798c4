// The fast hard disc: each span is written straight into the tiles, a 128-pixel run at a time.
#include "brush/draw/fast_disc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "core/pixel/blend_channel.h"
#include "platform/threads.h"
#include "tiles/disc/circle_fill.h"

namespace vuvo {

namespace {


struct TSpanRule {
    bool maximum;
    uint8_t value;    // the value written at full opacity (maximum) or the colour
    int opacity;
};

// The span [left, right] of one row. `allocate`: absent cells get their tile here (calling thread only);
// otherwise a missing tile is passed over (the threaded form made every tile it needs first).
void WriteSpan(CImageTile8* image, int row, int left, int right, const TSpanRule& rule, bool allocate) {
    const int rowInTile = row & 127;
    for (int x = left; x <= right;) {
        const int column = x >> 7;
        const int end = std::min(right, (column << 7) + 127);
        CImage8* tile = image->Tile(column, row >> 7);
        if (tile == nullptr) {
            const uint8_t fill = image->FillValue(column, row >> 7).c;
            const bool unchanged = rule.maximum ? fill >= rule.value : (rule.opacity == 255 && fill == rule.value);
            if (!unchanged && allocate) tile = image->TileAllocNC(column, row >> 7);
        }
        if (tile != nullptr) {
            TBpp8* p = tile->PixelAddressNC(x & 127, rowInTile);
            const int n = end - x + 1;
            if (rule.maximum) {
                for (int i = 0; i < n; ++i) p[i].c = std::max(p[i].c, rule.value);
            } else if (rule.opacity == 255) {
                std::memset(p, rule.value, static_cast<size_t>(n));
            } else {
                const int keep = 255 - rule.opacity, add = rule.opacity * rule.value;
                for (int i = 0; i < n; ++i) p[i].c = static_cast<uint8_t>(Div255(p[i].c * keep + add));
            }
        }
        x = end + 1;
    }
}

// The span of row `row`, or false when the row holds none.
template <class Tiled>
bool RowSpan(const Tiled* image, double cx, double cy, double r, int row, int* left, int* right) {
    const double g = r * r - (row - cy) * (row - cy);
    if (!(g > 0.0)) return false;
    const double s = std::sqrt(g);
    const int rr = static_cast<int>(cx + s);
    if (rr < 0) return false;
    const int ll = static_cast<int>(cx - s);
    if (ll >= image->width) return false;
    *left = std::max(ll, 0);
    *right = std::min(rr, image->width - 1);
    return *left <= *right;
}

// Sets or clears the bits [left, right] of one row in tiles made beforehand (absent cells are passed over).
void WriteBits(CImageTile1* image, int row, int left, int right, bool set) {
    for (int x = left; x <= right;) {
        const int column = x >> 7;
        const int end = std::min(right, (column << 7) + 127);
        if (CImage1* tile = image->Tile(column, row >> 7)) {
            auto* bytes = reinterpret_cast<uint8_t*>(tile->PixelAddressY(row & 127));
            for (int i = x & 127, last = end & 127; i <= last; ++i) {
                const auto bit = static_cast<uint8_t>(1u << (i & 7));
                bytes[i >> 3] = set ? static_cast<uint8_t>(bytes[i >> 3] | bit) : static_cast<uint8_t>(bytes[i >> 3] & ~bit);
            }
        }
        x = end + 1;
    }
}

// Calls drawRow(y) for every row of the box, the rows shared among the workers the disc's area is worth in
// bands holding about equal parts of the disc (the middle rows are the widest).
template <class DrawRow>
void ShareRows(const TClipFillInfo& box, double cx, double cy, double r, DrawRow&& drawRow) {
    constexpr int kBandsPerWorker = 4;
    const int workers = WorkersFor(kCircleMaxWorkers * kBandsPerWorker, CircleWorkers(r, kCircleMaxWorkers));
    if (workers <= 1) {
        for (int row = box.y; row < box.y + box.h; ++row) drawRow(row);
        return;
    }
    const int count = workers * kBandsPerWorker;
    std::array<TCircleBandRows, kCircleMaxWorkers * kBandsPerWorker> bands;
    CircleBandsByArea(box, cx, cy, r, count, bands.data());
    RunBands(
        count,
        [&](int band, int) {
            const TCircleBandRows rows = bands[static_cast<size_t>(band)];
            for (int row = rows.firstRow; row < rows.endRow; ++row) drawRow(row);
        },
        workers);
}

}  // namespace

bool FillCircle1FastAuto(CImageTile1* image, double cx, double cy, double r, const CCircleInfo<TBpp1>* circle) {
    if (r < kCircleThreadRadius) return FillCircle1Fast(image, cx, cy, r, circle);
    if (image == nullptr || circle == nullptr) return false;
    TClipFillInfo box;
    if (!CircleBox(cx, cy, r, image->width, image->height, &box)) return false;
    const bool set = (circle->color.c & 1) != 0;
    for (int row = box.y; row < box.y + box.h; ++row) {
        int left = 0, right = 0;
        if (!RowSpan(image, cx, cy, r, row, &left, &right)) continue;
        for (int column = left >> 7; column <= right >> 7; ++column)
            if (image->Tile(column, row >> 7) == nullptr && (image->FillValue(column, row >> 7).c & 1) != (set ? 1 : 0))
                image->TileAllocNC(column, row >> 7);
    }
    ShareRows(box, cx, cy, r, [&](int row) {
        int left = 0, right = 0;
        if (RowSpan(image, cx, cy, r, row, &left, &right)) WriteBits(image, row, left, right, set);
    });
    return true;
}

bool FillCircle8Fast(CImageTile8* image, double cx, double cy, double r, const CCircleInfo<TBpp8>* circle) {
    if (image == nullptr || circle == nullptr) return false;
    TClipFillInfo box;
    if (!CircleBox(cx, cy, r, image->width, image->height, &box)) return false;
    TSpanRule rule;
    rule.maximum = circle->maximum;
    rule.opacity = circle->opacity;
    rule.value = rule.maximum ? static_cast<uint8_t>(circle->opacity == 255 ? circle->color.c
                                                                            : Div255(circle->opacity * circle->color.c))
                              : circle->color.c;
    if (r < kCircleThreadRadius) {
        for (int row = box.y; row < box.y + box.h; ++row) {
            int left = 0, right = 0;
            if (RowSpan(image, cx, cy, r, row, &left, &right)) WriteSpan(image, row, left, right, rule, true);
        }
        return true;
    }
    // Make the tiles of every row's span on this thread, then share the rows out (ShareRows) so that the
    // workers never allocate.
    for (int row = box.y; row < box.y + box.h; ++row) {
        int left = 0, right = 0;
        if (!RowSpan(image, cx, cy, r, row, &left, &right)) continue;
        for (int column = left >> 7; column <= right >> 7; ++column) {
            if (image->Tile(column, row >> 7) == nullptr) {
                const uint8_t fill = image->FillValue(column, row >> 7).c;
                const bool unchanged =
                    rule.maximum ? fill >= rule.value : (rule.opacity == 255 && fill == rule.value);
                if (!unchanged) image->TileAllocNC(column, row >> 7);
            }
        }
    }
    ShareRows(box, cx, cy, r, [&](int row) {
        int left = 0, right = 0;
        if (RowSpan(image, cx, cy, r, row, &left, &right)) WriteSpan(image, row, left, right, rule, false);
    });
    return true;
}

}  // namespace vuvo
