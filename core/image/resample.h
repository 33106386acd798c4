// Reading one pixel value at a fractional position: the bicubic sample (PixelGetBC with the cubic kernel
// CBicubicFloat), the bilinear sample with an optional ease table (PixelGetBL) and the bilinear fetch
// PixelGetAA, over the plain images. tiles/resample_tile.h gives the same functions over tiled images; both
// run the generic forms below on a reader of the image.
//
// Positions are 16.16 fixed point in ints: the pixel is x >> 16 (arithmetic shift, so it rounds towards
// minus infinity) and the fraction byte is (x >> 8) & 0xFF; the low 8 bits are ignored. A sample outside
// the image reads 0 (transparent black for 32 bits). Everything here is a pure read: no allocation, any
// thread, as long as nobody writes the image meanwhile.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/image/image32.h"
#include "core/image/image8.h"
#include "core/pixel/pixel.h"

namespace vuvo {

// ---- 16.16 fixed point ------------------------------------------------------------------------------------

// value x 65536 truncated towards zero, saturated to the int range (NaN gives INT_MIN, a position outside
// every image), so that absurd scales or centres never make an undefined conversion.
inline int ToFixed16(double value) {
    const double v = value * 65536.0;
    if (!(v > static_cast<double>(INT_MIN))) return INT_MIN;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(v);
}

// Position arithmetic wraps at 32 bits, as the stepping loops expect, without signed overflow.
inline int FixedAdd(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
inline int FixedMul(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }

// ---- Bilinear weights ---------------------------------------------------------------------------------------

// The weights of the four pixels around a position from its fraction bytes fx and fy: (ix, iy), (ix + 1, iy),
// (ix, iy + 1), (ix + 1, iy + 1). They always sum to 255; a zero fraction gives w00 = 255.
struct TBilinearWeights {
    int w00, w10, w01, w11;
};

inline TBilinearWeights BilinearWeights(int fx, int fy) {
    TBilinearWeights w;
    w.w00 = ((255 - fy) * (256 - fx)) >> 8;
    w.w10 = ((255 - fy) * (fx + 1)) >> 8;
    w.w01 = ((256 - fx) * fy) >> 8;
    w.w11 = 255 - w.w00 - w.w10 - w.w01;
    return w;
}

// ---- Cubic kernel -------------------------------------------------------------------------------------------

// The Keys cubic (a = -0.75) over four samples at -1, 0, 1, 2, evaluated at t between the middle two, in
// single precision. The result never leaves the range of the four samples (per channel for 32 bits).
class CBicubicFloat {
public:
    static TBpp8 Get4(TBpp8 s0, TBpp8 s1, TBpp8 s2, TBpp8 s3, float t);
    // Colours are weighted by alpha unless all four samples are opaque.
    static TBpp32 Get4(TBpp32 s0, TBpp32 s1, TBpp32 s2, TBpp32 s3, float t);
};

// Per-fraction weights 0..255 for PixelGetBL, indexed by a fraction byte.
struct CEaseFunction {
    int table[256] = {};
};

// ---- Readers and the generic samplers ------------------------------------------------------------------------

namespace resample_detail {

// A plain image read through its packed rows; 0 outside.
template <class P>
struct CPlainReader {
    const P* base;
    int width;
    int height;
    P Get(int x, int y) const {
        if (static_cast<unsigned>(x) >= static_cast<unsigned>(width) ||
            static_cast<unsigned>(y) >= static_cast<unsigned>(height))
            return P{};
        return base[static_cast<std::ptrdiff_t>(y) * width + x];
    }
};

inline CPlainReader<TBpp32> Reader(const CImage32* img) {
    return {img->PixelAddressNC(0, 0), img->width, img->height};
}
inline CPlainReader<TBpp8> Reader(const CImage8* img) {
    return {img->PixelAddressNC(0, 0), img->width, img->height};
}

// An index moved back into 0 .. n - 1 by one period at most; one still outside stays outside (reads 0).
inline int WrapOnce(int i, int n) {
    if (i < 0) return i + n;
    if (i >= n) return i - n;
    return i;
}

// A true modulo: -1 is n - 1.
inline int WrapAll(int i, int n) { return static_cast<int>(IMod(i, static_cast<uint32_t>(n))); }

template <class R>
bool SampleBC(const R& r, int x, int y, decltype(r.Get(0, 0))* out, bool loop) {
    using P = decltype(r.Get(0, 0));
    const int ix = x >> 16, iy = y >> 16;
    const float tx = static_cast<float>(((x >> 8) & 0xFF) / 255.0);
    const float ty = static_cast<float>(((y >> 8) & 0xFF) / 255.0);
    P rows[4];
    for (int j = 0; j < 4; ++j) {
        int py = iy - 1 + j;
        if (loop) py = WrapOnce(py, r.height);
        P s[4];
        for (int i = 0; i < 4; ++i) {
            int px = ix - 1 + i;
            if (loop) px = WrapOnce(px, r.width);
            s[i] = r.Get(px, py);
        }
        rows[j] = CBicubicFloat::Get4(s[0], s[1], s[2], s[3], tx);
    }
    *out = CBicubicFloat::Get4(rows[0], rows[1], rows[2], rows[3], ty);
    return true;
}

// The engine's division by 255 of a product of two bytes.
inline int Div255(int v) { return (v + ((v + 1) >> 8) + 1) >> 8; }

template <class R>
bool SampleBL(const R& r, int x, int y, TBpp8* out, const CEaseFunction* ease, bool loop) {
    const int ix = x >> 16, iy = y >> 16;
    int fx = (x >> 8) & 0xFF, fy = (y >> 8) & 0xFF;
    int x0 = ix - 1, x1 = ix, y0 = iy - 1, y1 = iy;
    if (loop) {
        x0 = WrapOnce(x0, r.width);
        x1 = WrapOnce(x1, r.width);
        y0 = WrapOnce(y0, r.height);
        y1 = WrapOnce(y1, r.height);
    }
    if (ease != nullptr) {
        fx = std::clamp(ease->table[fx], 0, 255);
        fy = std::clamp(ease->table[fy], 0, 255);
    }
    const int a = r.Get(x0, y0).c, b = r.Get(x1, y0).c, c = r.Get(x0, y1).c, d = r.Get(x1, y1).c;
    const int top = Div255(b * fx + a * (255 - fx));
    const int bottom = Div255(d * fx + c * (255 - fx));
    out->c = static_cast<uint8_t>(Div255(bottom * fy + top * (255 - fy)));
    return true;
}

inline TBpp8 Blend4(TBpp8 p00, TBpp8 p10, TBpp8 p01, TBpp8 p11, const TBilinearWeights& w) {
    return TBpp8{static_cast<uint8_t>((w.w00 * p00.c + w.w10 * p10.c + w.w01 * p01.c + w.w11 * p11.c) / 255)};
}

// Alpha-weighted: a transparent sample gives no colour. All four transparent gives 0.
inline TBpp32 Blend4(TBpp32 p00, TBpp32 p10, TBpp32 p01, TBpp32 p11, const TBilinearWeights& w) {
    const int a00 = w.w00 * p00.A(), a10 = w.w10 * p10.A(), a01 = w.w01 * p01.A(), a11 = w.w11 * p11.A();
    const int sum = a00 + a10 + a01 + a11;
    if (sum == 0) return TBpp32{0};
    const int b = (a00 * p00.B() + a10 * p10.B() + a01 * p01.B() + a11 * p11.B()) / sum;
    const int g = (a00 * p00.G() + a10 * p10.G() + a01 * p01.G() + a11 * p11.G()) / sum;
    const int rr = (a00 * p00.R() + a10 * p10.R() + a01 * p01.R() + a11 * p11.R()) / sum;
    return MakeBpp32(sum / 255, rr, g, b);
}

// Accepts positions up to one pixel left of or above the image, which blend with the transparent outside.
template <class R>
bool SampleAA(const R& r, int x, int y, decltype(r.Get(0, 0))* out) {
    using P = decltype(r.Get(0, 0));
    *out = P{};
    const int ix = x >> 16, iy = y >> 16;
    if (ix < -1 || iy < -1 || ix >= r.width || iy >= r.height) return false;
    const TBilinearWeights w = BilinearWeights((x >> 8) & 0xFF, (y >> 8) & 0xFF);
    *out = Blend4(r.Get(ix, iy), r.Get(ix + 1, iy), r.Get(ix, iy + 1), r.Get(ix + 1, iy + 1), w);
    return true;
}

// Any position: the image read as an endless tiling.
template <class R>
void SampleAALoop(const R& r, int x, int y, decltype(r.Get(0, 0))* out) {
    using P = decltype(r.Get(0, 0));
    *out = P{};
    if (r.width <= 0 || r.height <= 0) return;
    const int ix = x >> 16, iy = y >> 16;
    const int x0 = WrapAll(ix, r.width), x1 = WrapAll(ix + 1, r.width);
    const int y0 = WrapAll(iy, r.height), y1 = WrapAll(iy + 1, r.height);
    const TBilinearWeights w = BilinearWeights((x >> 8) & 0xFF, (y >> 8) & 0xFF);
    *out = Blend4(r.Get(x0, y0), r.Get(x1, y0), r.Get(x0, y1), r.Get(x1, y1), w);
}

}  // namespace resample_detail

// ---- Plain images -------------------------------------------------------------------------------------------

// The 4 x 4 neighbourhood ix - 1 .. ix + 2, iy - 1 .. iy + 2, rows first, at t = fraction / 255 (so the
// fraction byte 0xFF gives exactly the next pixel). With loop set each index is wrapped once into the image.
inline bool PixelGetBC(const CImage8* img, int x, int y, TBpp8* out, bool loop) {
    return resample_detail::SampleBC(resample_detail::Reader(img), x, y, out, loop);
}

// Bilinear between pixels ix - 1 and ix (and iy - 1 and iy): one pixel left of and above the neighbourhood
// PixelGetBC centres on. The weights are the fraction bytes, or their entries in the ease table.
inline bool PixelGetBL(const CImage8* img, int x, int y, TBpp8* out, const CEaseFunction* ease, bool loop) {
    return resample_detail::SampleBL(resample_detail::Reader(img), x, y, out, ease, loop);
}

// False, with the output 0, when the pixel lies more than one pixel left of or above the image, or at or
// beyond its right or lower edge.
inline bool PixelGetAA(const CImage8* img, int x, int y, TBpp8* out) {
    return resample_detail::SampleAA(resample_detail::Reader(img), x, y, out);
}
inline bool PixelGetAA(const CImage32* img, int x, int y, TBpp32* out) {
    return resample_detail::SampleAA(resample_detail::Reader(img), x, y, out);
}

}  // namespace vuvo
