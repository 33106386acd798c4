// Checkerboards and flattening: the backgrounds on which transparent pixels are shown, and the merging
// of transparent pixels onto a solid colour or onto such a board.
//
// A board of period `size` has squares of size / 2 pixels. For a power-of-two period the square test is
// a bit mask; any other period of at least 1 uses the true remainder, which agrees with the mask wherever
// both apply. A period below 1 draws nothing.
#include "core/pixel/blend_channel.h"
#include "core/image/image32.h"

namespace vuvo {

namespace {

class CheckerPhase {
public:
    CheckerPhase(int size, int ox, int oy)
        : size_(static_cast<uint32_t>(size)),
          half_(size / 2),
          mask_(size - 1),
          pow2_((size & (size - 1)) == 0),
          kx_(static_cast<int>(IMod(ox, size_))),
          ky_(static_cast<int>(IMod(oy, size_))) {}

    // Whether row py / column px lies in the first half of its period.
    bool RowFirst(int py) const { return InFirstHalf(py - ky_); }
    bool ColFirst(int px) const { return InFirstHalf(px - kx_); }

private:
    bool InFirstHalf(int v) const {
        return pow2_ ? (v & mask_) < half_ : static_cast<int>(IMod(v, size_)) < half_;
    }
    uint32_t size_;
    int half_;
    int mask_;
    bool pow2_;
    int kx_, ky_;
};

// The straight-alpha pixel p laid over the background colour b, giving an opaque pixel; b's own alpha only
// shows where p is fully transparent, which takes b as it is.
inline void Flatten(TBpp32& p, TBpp32 b) {
    const int a = p.A();
    if (a == 255) return;
    if (a == 0) {
        p = b;
        return;
    }
    const int na = 255 - a;
    p = MakeBpp32(255, Div255(p.R() * a + b.R() * na), Div255(p.G() * a + b.G() * na),
                  Div255(p.B() * a + b.B() * na));
}

}  // namespace

bool CImage32::FillChecker(int x, int y, int w, int h, TBpp32 c1, TBpp32 c2, int size, int ox, int oy) {
    if (size < 1 || !ClipRectToImage(width, height, x, y, w, h)) return false;
    const CheckerPhase phase(size, ox, oy);
    for (int j = y; j < y + h; ++j) {
        const bool rowFirst = phase.RowFirst(j);
        TBpp32* p = PixelAddress(0, j);
        for (int i = x; i < x + w; ++i) p[i] = phase.ColFirst(i) == rowFirst ? c1 : c2;
    }
    return true;
}

bool CImage32::MergeColor(int x, int y, int w, int h, TBpp32 c) {
    if (!ClipRectToImage(width, height, x, y, w, h)) return false;
    for (int j = y; j < y + h; ++j) {
        TBpp32* p = PixelAddress(0, j);
        for (int i = x; i < x + w; ++i) Flatten(p[i], c);
    }
    return true;
}

bool CImage32::MergeChecker(int x, int y, int w, int h, TBpp32 c1, TBpp32 c2, int size, int ox, int oy) {
    if (size < 1 || !ClipRectToImage(width, height, x, y, w, h)) return false;
    const CheckerPhase phase(size, ox, oy);
    for (int j = y; j < y + h; ++j) {
        const bool rowFirst = phase.RowFirst(j);
        TBpp32* p = PixelAddress(0, j);
        for (int i = x; i < x + w; ++i) Flatten(p[i], phase.ColFirst(i) == rowFirst ? c1 : c2);
    }
    return true;
}

}  // namespace vuvo
