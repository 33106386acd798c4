// The bench's span discs and its row-by-row anti-aliased 8-bit disc.
#include "ui/devtools/bench_discs.h"

#include <algorithm>
#include <cmath>

#include "tiles/disc/circle_fill.h"

namespace vuvo {

namespace {

// Calls span(x1, x2, row) for every row of the disc's clipped box that gets a span.
template <class Span>
bool BenchDiscSpans(int width, int height, double x, double y, double r, Span span) {
    TClipFillInfo box;
    if (!CircleBox(x, y, r, width, height, &box)) return false;
    for (int row = box.y; row < box.y + box.h; ++row) {
        const double d = r * r - (row - y) * (row - y);
        if (d <= 0.0) continue;
        const double s = std::sqrt(d);
        const double right = x + s;
        if (right < 0.0) continue;
        const double left = x - s;
        if (left >= width) continue;
        const int x1 = left < 0.0 ? 0 : static_cast<int>(left);
        const int x2 = static_cast<int>(std::min(right, static_cast<double>(width)));
        span(x1, x2, row);
    }
    return true;
}

}  // namespace

bool FillCircle32_Fast(CImageTile32* dst, double x, double y, double r, const CCircleInfo<TBpp32>* info) {
    if (dst == nullptr || info == nullptr) return false;
    return BenchDiscSpans(dst->width, dst->height, x, y, r,
                          [&](int x1, int x2, int row) { dst->DrawXLine(x1, x2, row, info->color, 255); });
}

bool FillCircle8Fast_Test(CImageTile8* dst, double x, double y, double r, const CCircleInfo<TBpp8>* info) {
    if (dst == nullptr || info == nullptr) return false;
    return BenchDiscSpans(dst->width, dst->height, x, y, r, [&](int x1, int x2, int row) {
        if (info->maximum)
            dst->DrawXLineAbove(x1, x2, row, info->color, info->opacity);
        else
            dst->DrawXLine(x1, x2, row, info->color, info->opacity);
    });
}

bool FillCircleAA8_Test(CImageTile8* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double x,
                        double y, double r, const CCircleInfo<TBpp8>* info) {
    if (dst == nullptr || info == nullptr) return false;
    // As the production fill: offsets this far read outside any mask all the same, and stay clear of overflow.
    maskOffsetX = std::clamp(maskOffsetX, -(1 << 30), 1 << 30);
    maskOffsetY = std::clamp(maskOffsetY, -(1 << 30), 1 << 30);
    TClipFillInfo box;
    if (!CircleBox(x, y, r, dst->width, dst->height, &box)) return false;
    // The state owns its fade table and frees it on every return.
    CFillLineInfo<TBpp8> line;
    if (!line.Init(info, &box, x, y, r)) return false;
    for (int row = box.y; row < box.y + box.h; ++row) {
        line.SetRow(row, maskOffsetX, maskOffsetY);
        FillLineTile8(dst, mask, line, row);
    }
    return true;
}

}  // namespace vuvo
