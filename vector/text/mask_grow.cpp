#include "vector/text/mask_grow.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vuvo {
namespace {

// out[x] = max of row[x - k .. x + k] (outside the row counts 0), in constant time per value: the
// van Herk / Gil-Werman split into blocks of 2k + 1 with running maxima from both ends.
void WindowMax(const uint8_t* row, int w, int k, std::vector<uint8_t>& pad, std::vector<uint8_t>& fwd,
               std::vector<uint8_t>& bwd, uint8_t* out) {
    const int n = w + 2 * k;
    const int b = 2 * k + 1;
    const int padded = (n + b - 1) / b * b;
    pad.assign(static_cast<size_t>(padded), 0);
    std::copy(row, row + w, pad.begin() + k);
    fwd.resize(static_cast<size_t>(padded));
    bwd.resize(static_cast<size_t>(padded));
    for (int s = 0; s < padded; s += b) {
        fwd[s] = pad[s];
        for (int i = s + 1; i < s + b; ++i) fwd[i] = std::max(fwd[i - 1], pad[i]);
        bwd[s + b - 1] = pad[s + b - 1];
        for (int i = s + b - 2; i >= s; --i) bwd[i] = std::max(bwd[i + 1], pad[i]);
    }
    // Window of out[x] is pad[x .. x + 2k].
    for (int x = 0; x < w; ++x) out[x] = std::max(bwd[x], fwd[x + 2 * k]);
}

}  // namespace

void GrowMaskRound(CImage8* mask, int radius) {
    if (radius <= 0) return;
    const int w = mask->width;
    const int h = mask->height;
    const CImage8 src(*mask);
    std::vector<int> half(static_cast<size_t>(radius) + 1);
    for (int dy = 0; dy <= radius; ++dy)
        half[dy] = static_cast<int>(std::floor(std::sqrt(static_cast<double>(radius) * radius - double(dy) * dy)));
    std::vector<char> filled(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        const TBpp8* row = src.PixelAddressNC(0, y);
        filled[y] = std::any_of(row, row + w, [](TBpp8 v) { return v.c != 0; });
    }
    std::vector<uint8_t> pad, fwd, bwd, tmp(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        uint8_t* out = reinterpret_cast<uint8_t*>(mask->PixelAddressNC(0, y));
        std::fill(out, out + w, 0);
        for (int dy = -radius; dy <= radius; ++dy) {
            const int sy = y + dy;
            if (sy < 0 || sy >= h || !filled[sy]) continue;
            const auto* row = reinterpret_cast<const uint8_t*>(src.PixelAddressNC(0, sy));
            WindowMax(row, w, half[static_cast<size_t>(std::abs(dy))], pad, fwd, bwd, tmp.data());
            for (int x = 0; x < w; ++x) out[x] = std::max(out[x], tmp[x]);
        }
    }
}

}  // namespace vuvo
