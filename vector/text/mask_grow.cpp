#include "vector/text/mask_grow.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vuvo {
namespace {

// Radii up to this grow row by row from a ring of horizontally grown rows (a few straight passes per row
// that the compiler vectorises); larger ones take van Herk / Gil-Werman running maxima per row and half-width,
// which needs no memory per radius.
constexpr int kRingRadiusLimit = 16;

// out[x] = max(out[x], row[x - k .. x + k]); row is padded so that row[-k] .. row[w - 1 + k] may be read.
void MaxWindowInto(const uint8_t* row, int w, int k, std::vector<uint8_t>& fwd, std::vector<uint8_t>& bwd,
                   uint8_t* out) {
    const int n = w + 2 * k;
    const int b = 2 * k + 1;
    const uint8_t* pad = row - k;
    fwd.resize(static_cast<size_t>(n));
    bwd.resize(static_cast<size_t>(n));
    for (int s = 0; s < n; s += b) {
        const int e = std::min(s + b, n);
        fwd[s] = pad[s];
        for (int i = s + 1; i < e; ++i) fwd[i] = std::max(fwd[i - 1], pad[i]);
        bwd[e - 1] = pad[e - 1];
        for (int i = e - 2; i >= s; --i) bwd[i] = std::max(bwd[i + 1], pad[i]);
    }
    // The window of out[x] is pad[x .. x + 2k]: the tail of one block and the head of the next.
    for (int x = 0; x < w; ++x) out[x] = std::max(out[x], std::max(bwd[x], fwd[x + 2 * k]));
}

std::vector<int> HalfWidths(int radius) {
    std::vector<int> half(static_cast<size_t>(radius) + 1);
    for (int dy = 0; dy <= radius; ++dy)
        half[dy] = static_cast<int>(std::floor(std::sqrt(static_cast<double>(radius) * radius - double(dy) * dy)));
    return half;
}

void GrowLarge(CImage8* mask, int radius, const std::vector<char>& filled) {
    const int w = mask->width;
    const int h = mask->height;
    const size_t stride = static_cast<size_t>(w) + 2 * static_cast<size_t>(radius);
    std::vector<uint8_t> padded(stride * static_cast<size_t>(h), 0);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint8_t*>(mask->PixelAddressNC(0, y));
        std::copy(row, row + w, padded.begin() + static_cast<ptrdiff_t>(y * stride + radius));
    }
    const std::vector<int> half = HalfWidths(radius);
    std::vector<uint8_t> fwd, bwd;
    for (int y = 0; y < h; ++y) {
        uint8_t* out = reinterpret_cast<uint8_t*>(mask->PixelAddressNC(0, y));
        std::fill(out, out + w, 0);
        for (int dy = -radius; dy <= radius; ++dy) {
            const int sy = y + dy;
            if (sy < 0 || sy >= h || !filled[sy]) continue;
            const uint8_t* row = padded.data() + static_cast<size_t>(sy) * stride + radius;
            MaxWindowInto(row, w, half[static_cast<size_t>(std::abs(dy))], fwd, bwd, out);
        }
    }
}

// Each source row is grown sideways once for every half-width 0 .. radius, each from the one before, into a
// ring of the 2 * radius + 1 rows an output row needs; an output row is then one maximum per source row.
void GrowRing(CImage8* mask, int radius, const std::vector<char>& filled) {
    const int w = mask->width;
    const int h = mask->height;
    const int slots = 2 * radius + 1;
    const size_t stride = static_cast<size_t>(w) + 2 * static_cast<size_t>(radius);
    // ring[slot][k] is source row (slot's row) grown by k, padded by radius zeros on both sides.
    std::vector<uint8_t> ring(static_cast<size_t>(slots) * (radius + 1) * stride, 0);
    auto grown = [&](int sy, int k) {
        return ring.data() + (static_cast<size_t>(sy % slots) * (radius + 1) + k) * stride + radius;
    };
    const std::vector<int> half = HalfWidths(radius);
    auto load = [&](int sy) {
        if (sy >= h || !filled[sy]) return;
        const auto* src = reinterpret_cast<const uint8_t*>(mask->PixelAddressNC(0, sy));
        uint8_t* g0 = grown(sy, 0);
        std::copy(src, src + w, g0);
        for (int k = 1; k <= radius; ++k) {
            const uint8_t* p = grown(sy, k - 1);
            uint8_t* q = grown(sy, k);
            // Grown by k - 1 and shifted one either way covers [x - k, x + k] (k = 1 also needs x itself).
            // Columns outside the image stay 0 only while k <= radius, which the padding guarantees.
            const int first = -radius;
            const int last = w + radius - 1;
            q[first] = std::max(p[first + 1], k == 1 ? p[first] : uint8_t{0});
            q[last] = std::max(p[last - 1], k == 1 ? p[last] : uint8_t{0});
            if (k == 1) {
                for (int x = first + 1; x < last; ++x) q[x] = std::max(std::max(p[x - 1], p[x + 1]), p[x]);
            } else {
                for (int x = first + 1; x < last; ++x) q[x] = std::max(p[x - 1], p[x + 1]);
            }
        }
    };
    for (int sy = 0; sy < radius && sy < h; ++sy) load(sy);
    std::vector<uint8_t> out(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        load(y + radius);
        std::fill(out.begin(), out.end(), 0);
        for (int dy = -radius; dy <= radius; ++dy) {
            const int sy = y + dy;
            if (sy < 0 || sy >= h || !filled[sy]) continue;
            const uint8_t* g = grown(sy, half[static_cast<size_t>(std::abs(dy))]);
            for (int x = 0; x < w; ++x) out[x] = std::max(out[x], g[x]);
        }
        std::copy(out.begin(), out.end(), reinterpret_cast<uint8_t*>(mask->PixelAddressNC(0, y)));
    }
}

}  // namespace

void GrowMaskRound(CImage8* mask, int radius) {
    if (radius <= 0) return;
    std::vector<char> filled(static_cast<size_t>(mask->height));
    for (int y = 0; y < mask->height; ++y) {
        const auto* row = reinterpret_cast<const uint8_t*>(mask->PixelAddressNC(0, y));
        filled[y] = std::any_of(row, row + mask->width, [](uint8_t v) { return v != 0; });
    }
    if (radius <= kRingRadiusLimit)
        GrowRing(mask, radius, filled);
    else
        GrowLarge(mask, radius, filled);
}

}  // namespace vuvo
