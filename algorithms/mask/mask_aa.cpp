// Smoothing of hard mask edges: every horizontal and vertical step of the staircase gets a linear ramp on its
// empty side, collected in an overlay and merged with one blit.
#include "algorithms/mask/mask_aa.h"

#include <algorithm>

#include "algorithms/mask/mask_kind.h"
#include "tiles/tile/tile_pixel_write.h"

namespace vuvo {

namespace {

using mask_detail::Read;

bool InsideMask(const CImageTile8* m, int x, int y) { return tile_write::Inside(x, y, m->width, m->height); }

// One overlay pixel blended toward 255 with the alpha.
void Blend(CImageTile8& o, int x, int y, int alpha) {
    if (alpha <= 0 || !InsideMask(&o, x, y)) return;
    if (CImage8* t = tile_write::TileFor(&o, x, y, TBpp8{255})) t->PixelSet(x & 127, y & 127, TBpp8{255}, static_cast<unsigned char>(std::min(alpha, 255)));
}

int RampAlpha(int kind, int j, int s) {
    const int n = s + 2, h = s / 2;
    auto step = [n](int i) { return 255 * i / n; };
    const int k = j - h;
    switch (kind) {
        case 0: return step(j + 1);
        case 1: return j < h ? 2 * step(j + 1) : 255 - 2 * step(k + 1);
        case 2: return 255 - step(j + 1);
        case 3: return j < h ? 255 - 2 * step(j + 1) : 2 * step(k + 1);
        default: return -1;
    }
}

// The four patterns of one empty pixel along one axis. get(a, b) reads the mask with a along the walk and b
// across it; side +1 is the neighbour line after, -1 the one before. Advances a past every ramp laid.
template <class Get, class Inside, class Lay>
bool Patterns(int& a, int b, Get get, Inside inside, Lay lay) {
    bool fired = false;
    int lastJ = 0;
    struct P {
        int side;
        bool closed;
    };
    static constexpr P kPatterns[4] = {{+1, false}, {+1, true}, {-1, false}, {-1, true}};
    for (int p = 0; p < 4; ++p) {
        if (p > 0 && fired && lastJ != 0) break;
        const int bn = b + kPatterns[p].side;
        if (!inside(a, bn) || get(a, bn) != 255) continue;
        const bool startIn = inside(a - 1, bn);
        const int start = get(a - 1, bn);
        if (kPatterns[p].closed ? !(startIn && start == 255) : !(start == 0 || !startIn)) continue;
        int s = 1, j = 0;
        bool up = false;
        for (;; ++s) {
            j = get(a + s, b);
            const int k = get(a + s, bn);
            if (j == 255) {
                up = true;
                break;
            }
            if (j == 0 && k == 0) break;
        }
        const int kind = kPatterns[p].closed ? (up ? 3 : 2) : (up ? 0 : 1);
        lay(kind, a, b, s);
        a += s;
        fired = true;
        lastJ = j;
    }
    return fired;
}

}  // namespace

void FilterAAInterpolateX(CImageTile8& overlay, int kind, int& x, int y, int length) {
    if (kind < 0 || kind > 3) return;
    for (int j = 0; j < length; ++j) Blend(overlay, x + j, y, RampAlpha(kind, j, length));
    x += length;
}

void FilterAAInterpolateY(CImageTile8& overlay, int kind, int x, int& y, int length) {
    if (kind < 0 || kind > 3) return;
    for (int j = 0; j < length; ++j) Blend(overlay, x, y + j, RampAlpha(kind, j, length));
    y += length;
}

bool FilterAA(CImageTile8* mask, const NRECT* area) {
    if (mask == nullptr || mask->width <= 0) return false;
    CImageTile8 o;
    if (!o.Resize(mask->width, mask->height)) return false;
    // Walks read 0 outside, so the area needs no more than one pixel round the mask.
    NRECT r = area != nullptr ? *area : NRECT(0, 0, mask->width, mask->height);
    const int x0 = std::max(r.x, -1), y0 = std::max(r.y, -1);
    const int x1 = std::min(r.x + r.w, mask->width + 1), y1 = std::min(r.y + r.h, mask->height + 1);
    auto inside = [&](int x, int y) { return InsideMask(mask, x, y); };
    // Row pass: a along x, b along y.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1;) {
            if (Read(mask, x, y) != 0) {
                ++x;
                continue;
            }
            const bool fired = Patterns(
                x, y, [&](int a, int b) { return Read(mask, a, b); }, inside,
                [&](int kind, int a, int b, int s) { FilterAAInterpolateX(o, kind, a, b, s); });
            if (!fired) ++x;
        }
    // Column pass: a along y, b along x; the column to the right is the "after" side.
    for (int x = x0; x < x1; ++x)
        for (int y = y0; y < y1;) {
            if (Read(mask, x, y) != 0) {
                ++y;
                continue;
            }
            const bool fired = Patterns(
                y, x, [&](int a, int b) { return Read(mask, b, a); }, [&](int a, int b) { return inside(b, a); },
                [&](int kind, int a, int b, int s) { FilterAAInterpolateY(o, kind, b, a, s); });
            if (!fired) ++y;
        }
    CBltInfo<TBpp8> info;
    info.operation = kBltOr;
    mask->Blt(&info, 0, 0, &o, 0, 0, mask->width, mask->height);
    return true;
}

}  // namespace vuvo
