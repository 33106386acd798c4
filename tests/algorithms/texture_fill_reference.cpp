// The texture fill as a plain per-pixel walk: each texel read and each destination pixel written through
// the tiled store one at a time. The row-by-row fill must match it bit for bit.
#include "texture_fill_reference.h"

#include <cmath>

#include "algorithms/filter_detail.h"
#include "core/pixel/blend.h"
#include "core/pixel/color_space.h"
#include "tiles/tile/resample_tile.h"

namespace vuvo::test::reference_detail {


// Multiplies two coverages on the 0 to 255 scale and scales the product back, so 255 leaves the
// other one as it is and 128 with 128 gives about 64.
int P(int a, int b) { return Div255(a * b); }

// Truncates toward zero. NaN becomes 0 and large values are clamped, since casting either to an
// integer is undefined. The limit of 4e18 also lets two results be added, as with a row start and
// its offset, without passing the 64-bit maximum of about 9.2e18.
int64_t Fixed(double v) {
    if (!(v == v)) return 0;
    return static_cast<int64_t>(std::clamp(v, -4.0e18, 4.0e18));
}

// Floor modulo into [0, size).
int64_t Wrap(int64_t k, int64_t size) {
    // The remainder takes the sign of k, so -1 with size 37 gives -1 and is moved to 36, while -37
    // gives 0. The size must be positive.
    const int64_t r = k % size;
    return r < 0 ? r + size : r;
}

TBpp32 HueShift(TBpp32 c, double hue) {
    double h, l, s;
    if (!RGB2HLS(c, &h, &l, &s)) return c;
    // fmod keeps the sign, so a hue of 30 shifted by -75 gives -45, and the next line brings it to
    // 315.
    h = std::fmod(h + hue, 360.0);
    if (h < 0.0) h += 360.0;
    HLS2RGB(h, l, s, &c);
    return c;
}


// Read-modify-write of one destination pixel by the tiled store.
template <class Tiled, class Fn>
void Modify(Tiled& img, int x, int y, Fn fn) {
    // The rectangle may reach past the image. As unsigned, a negative coordinate becomes huge, so
    // one comparison per axis rejects both sides.
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(img.width) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(img.height))
        return;
    auto v = img.PixelGet(x, y);
    fn(v);
    filter_detail::StorePixel(img, x, y, v);
}

// Writes one pixel into whichever depth is being filled. The pointers are borrowed and the methods
// do not test them, so callers check that the matching destination is set.
struct CTarget {
    CImageTile32* dst32;
    CImageTile8* dst8;
    CImageTile1* dst1;
    const CFilterTextureInfo* info;
    const CDither* dither;

    void Put32(int x, int y, TBpp32 c, int a) const {
        // Without coverage the pixel is not stored at all, which matters because tile presence is
        // compared as well as pixels.
        if (a == 0) return;
        Modify(*dst32, x, y, [&](TBpp32& p) {
            if (info->protectAlpha)
                PixelSet(&p, &c, static_cast<unsigned char>(a));
            else
                filter_detail::PaintDA(p, c, a);
        });
    }
    void Put8(int x, int y, int value, int a) const {
        // Thresholding comes before the zero test because it can turn a partial coverage into
        // none: 127 is dropped, while 128 paints in full.
        if (info->binarize) {
            value = value >= 128 ? 255 : 0;
            a = a >= 128 ? 255 : 0;
        }
        if (a == 0) return;
        Modify(*dst8, x, y, [&](TBpp8& p) { p.c = static_cast<uint8_t>(a == 255 ? value : BlendMix(value, p.c, a)); });
    }
    void Set1(int x, int y, bool bit) const { filter_detail::StorePixel(*dst1, x, y, TBpp1{static_cast<uint8_t>(bit)}); }
};

// What a texture kind samples: the colour texel, the grey coverage, or the bit (with a smooth coverage).
struct CTexel {
    // Each sampler sets only the fields its kind needs; the defaults of full coverage and a set
    // bit make the others neutral.
    TBpp32 colour{0};
    int coverage = 255;
    bool on = true;
};

// Walks the rectangle with the texture positions of the straight or rotated path and calls
// sample(u, v, out) (false: skip) then write(x, y, a, texel).
template <class Sample, class Write>
void Walk(const NRECT& rect, const CImageTile8* mask, int tw, int th, double nominalW, double nominalH,
          const CFilterTextureInfo* info, bool rotated, Sample sample, Write write) {
    if (rect.h < 1 || rect.w < 1) return;
    const double zoom = info->zoom;
    // Written as a negated comparison so that NaN is refused along with zero and negative zoom,
    // before anything divides by it.
    if (!(zoom > 0.0) || !std::isfinite(zoom)) return;
    CFilterInfo maskInfo;
    maskInfo.mask = const_cast<CImageTile8*>(mask);
    maskInfo.maskOffsetX = info->maskOffsetX;
    maskInfo.maskOffsetY = info->maskOffsetY;
    // Offsets are scaled to texture pixels and held in 16.16: an offset of -11 at scale 0.5 is
    // -5.5 texels, or -360448.
    const int64_t uoff = Fixed(info->offsetX * info->scale * 65536.0);
    const int64_t voff = Fixed(info->offsetY * info->scale * 65536.0);
    int64_t du, dv, rowU = 0, rowV = 0, ru = 0, rv = 0, ustep = 0, vstep = 0;
    if (rotated) {
        const double c = std::cos(info->angle) / zoom, s = std::sin(info->angle) / zoom;
        const double eps = 6.123233995736766e-17;
        // These are s and c apart from a term near 1e-16. Fixed truncates, so even that can move a
        // step by one unit; simplifying them could break the bit-for-bit match.
        const double rud = c * eps + s, rvd = c - eps * s;
        // du and dv are the move for one pixel to the right, ru and rv for one row down. At angle
        // 0 and zoom 1, du and rv are 65536 and the others 0.
        du = Fixed(65536.0 * c);
        dv = Fixed(65536.0 * (-s));
        ru = Fixed(65536.0 * rud);
        rv = Fixed(65536.0 * rvd);
        rowU = Fixed(65536.0 * (c * rect.x + rud * rect.y)) + uoff;
        rowV = Fixed(65536.0 * (-s * rect.x + rvd * rect.y)) + voff;
    } else {
        // Only the straight path uses the nominal size. With zoom 2.5 and a 37-pixel texture
        // counted as 74, the step is 65536 / 2.5 / 2 = 13107.2, truncated to 13107.
        ustep = Fixed(65536.0 / zoom * tw / nominalW);
        vstep = Fixed(th / nominalH * 65536.0 / zoom);
        du = ustep;
        dv = 0;
    }
    std::vector<uint8_t> m(rect.w);
    // A 64-bit counter, so that the end of the rectangle cannot overflow an int.
    for (int64_t yy = rect.y; yy < int64_t{rect.y} + rect.h; ++yy) {
        const int y = static_cast<int>(yy);
        int64_t u, v;
        if (rotated) {
            u = rowU;
            v = rowV;
            // The row start moves on before the mask is loaded, so a row skipped for its mask
            // still counts. The straight path instead works out each row from its own y.
            rowU += ru;
            rowV += rv;
        } else {
            u = int64_t{rect.x} * ustep + uoff;
            v = yy * vstep + voff;
        }
        if (filter_detail::LoadMaskSpan(&maskInfo, y, rect.x, rect.x + rect.w, m.data())) {
            // The position steps in the loop header, so pixels skipped by continue still advance
            // it.
            for (int i = 0; i < rect.w; ++i, u += du, v += dv) {
                if (m[i] == 0) continue;
                CTexel t;
                if (!sample(u, v, t)) continue;
                write(rect.x + i, y, m[i], t);
            }
        }
        CallbackPercent(info->callback, static_cast<int>(yy - rect.y), rect.h);
    }
}

// The whole-pixel texel position, wrapped or tested against the texture; false to skip.
bool Cell(int64_t u, int64_t v, int tw, int th, int w, int h, bool repeat, int* cu, int* cv) {
    // The shift rounds down, so -0.5 becomes texel -1 and wraps to the last one. Wrapping uses tw
    // and th, which callers keep at 1 or more; the range test uses the real size, so an empty
    // texture yields nothing.
    int64_t x = u >> 16, y = v >> 16;
    if (repeat) {
        x = Wrap(x, tw);
        y = Wrap(y, th);
    } else if (x < 0 || y < 0 || x >= w || y >= h) {
        return false;
    }
    *cu = static_cast<int>(x);
    *cv = static_cast<int>(y);
    return true;
}

// A 16.16 position brought into the int range of the samplers: wrapped by whole periods when repeating,
// else answered false when it is beyond any texel.
bool SamplerPosition(int64_t u, int64_t period, bool repeat, int* out) {
    if (repeat) {
        *out = static_cast<int>(Wrap(u, period * 65536));
        return true;
    }
    if (u < -(int64_t{1} << 30) || u >= (int64_t{1} << 30)) return false;
    *out = static_cast<int>(u);
    return true;
}


// Walk feeds 16.16 positions to sample, which fetches a colour, and hands it with the mask value
// to write, which works out the final coverage for each depth.
void ReferenceTexture32(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const NRECT& rect,
                     const CImageTile8* mask, const CImageTile32& texture, double tw, double th,
                     CFilterTextureInfo* info, const CDither& dither) {
    CImageTile32 cache;
    const bool cached = CreateFilterTextureCache(cache, texture, info);
    const CImageTile32& tex = cached ? cache : texture;
    // The shift is applied per sample only when no cached texture is in use, so the hue is never
    // turned twice.
    const bool shiftEach = !cached && info->hue != 0.0;
    const int w = std::max(texture.width, 1), h = std::max(texture.height, 1);
    // Smoothing takes the rotated path even at angle 0, and with it the steps that ignore the
    // nominal size.
    const bool rotated = info->angle != 0.0 || info->smooth;
    const CTarget target{dst32, dst8, dst1, info, &dither};
    auto sample = [&](int64_t u, int64_t v, CTexel& t) {
        if (info->smooth && rotated) {
            int su, sv;
            if (!SamplerPosition(u, w, info->repeat, &su) || !SamplerPosition(v, h, info->repeat, &sv)) return false;
            if (info->repeat)
                PixelGetAALoop(&tex, su, sv, &t.colour);
            else if (!PixelGetAA(&tex, su, sv, &t.colour))
                return false;
        } else {
            int cu, cv;
            if (!Cell(u, v, w, h, texture.width, texture.height, info->repeat, &cu, &cv)) return false;
            t.colour = tex.PixelGet(cu, cv);
        }
        if (shiftEach) t.colour = HueShift(t.colour, info->hue);
        return true;
    };
    auto write = [&](int x, int y, int a, const CTexel& t) {
        const TBpp32 c = t.colour;
        if (dst32 != nullptr) {
            // The texel's own alpha is left out here because it travels in the colour; the 8-bit
            // and 1-bit branch below has to multiply it in.
            const int o = info->opacity != 255 ? P(info->opacity, a) : a;
            target.Put32(x, y, c, o);
        }
        if (dst8 != nullptr || dst1 != nullptr) {
            const int lum = ARGB2Y(c);
            int o = c.A() != 255 ? P(c.A(), a) : a;
            if (info->opacity != 255) o = P(info->opacity, o);
            // Grey destinations hold density, so luminance is inverted: black, at 0, is stored as
            // 255.
            if (dst8 != nullptr) target.Put8(x, y, 255 - lum, o);
            // Coverage is a hard cut at 128, and the dither then decides the bit, so this can
            // clear a destination bit as well as set it.
            if (dst1 != nullptr && o >= 128) target.Set1(x, y, dither.Exists(x, y, static_cast<uint8_t>(255 - lum)));
        }
    };
    Walk(rect, mask, w, h, tw, th, info, rotated, sample, write);
}

void ReferenceTexture8(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const NRECT& rect,
                    const CImageTile8* mask, const CImageTile8& texture, double tw, double th,
                    CFilterTextureInfo* info, const CDither& dither) {
    const int w = std::max(texture.width, 1), h = std::max(texture.height, 1);
    const bool rotated = info->angle != 0.0 || info->smooth;
    const CTarget target{dst32, dst8, dst1, info, &dither};
    auto sample = [&](int64_t u, int64_t v, CTexel& t) {
        TBpp8 c{0};
        if (info->smooth && rotated) {
            int su, sv;
            if (!SamplerPosition(u, w, info->repeat, &su) || !SamplerPosition(v, h, info->repeat, &sv)) return false;
            if (info->repeat)
                PixelGetAALoop(&texture, su, sv, &c);
            else if (!PixelGetAA(&texture, su, sv, &c))
                return false;
        } else {
            int cu, cv;
            if (!Cell(u, v, w, h, texture.width, texture.height, info->repeat, &cu, &cv)) return false;
            c = texture.PixelGet(cu, cv);
        }
        t.coverage = c.c;
        return true;
    };
    auto write = [&](int x, int y, int a, const CTexel& t) {
        const int cov = t.coverage;
        if (dst32 != nullptr) {
            // Opacity is applied before the texture's coverage here but after it in the branch
            // below. P rounds to an integer each time, so swapping the order could shift a result
            // by one.
            int o = info->opacity != 255 ? P(info->opacity, a) : a;
            if (cov != 255) o = P(cov, o);
            target.Put32(x, y, TBpp32{0xFF000000u}, o);
        }
        if (dst8 != nullptr || dst1 != nullptr) {
            int o = cov != 255 ? P(cov, a) : a;
            if (dst8 != nullptr) target.Put8(x, y, 255, info->opacity != 255 ? P(info->opacity, o) : o);
            if (dst1 != nullptr) {
                const int v = info->opacity == 255 ? o : P(info->opacity, o);
                // The combined coverage is dithered as a density, and bits are only ever set,
                // never cleared.
                if (dither.Exists(x, y, static_cast<uint8_t>(v))) target.Set1(x, y, true);
            }
        }
    };
    Walk(rect, mask, w, h, tw, th, info, rotated, sample, write);
}

void ReferenceTexture1(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const NRECT& rect,
                    const CImageTile8* mask, const CImageTile1& texture, double tw, double th,
                    CFilterTextureInfo* info) {
    // Changes the caller's settings, and must come before smooth is worked out below. The matching
    // test compares this flag after both fills.
    if (dst1 != nullptr) info->smooth = false;
    const int w = std::max(texture.width, 1), h = std::max(texture.height, 1);
    const bool rotated = info->angle != 0.0;
    const bool smooth = info->smooth && rotated;
    const CTarget target{dst32, dst8, dst1, info, nullptr};
    auto sample = [&](int64_t u, int64_t v, CTexel& t) {
        if (smooth) {
            int su, sv;
            if (!SamplerPosition(u, w, info->repeat, &su) || !SamplerPosition(v, h, info->repeat, &sv)) return false;
            TBpp8 c{0};
            if (info->repeat)
                PixelGetAALoop1(&texture, su, sv, &c);
            else if (!PixelGetAA1(&texture, su, sv, &c))
                return false;
            t.coverage = c.c;
            t.on = true;
            return true;
        }
        int cu, cv;
        if (!Cell(u, v, w, h, texture.width, texture.height, info->repeat, &cu, &cv)) return false;
        t.on = (texture.PixelGet(cu, cv).c & 1) != 0;
        return true;
    };
    auto write = [&](int x, int y, int a, const CTexel& t) {
        // Clear texture bits leave the destination untouched; set bits paint black.
        if (!t.on) return;
        int o = info->opacity != 255 ? P(info->opacity, a) : a;
        if (smooth) o = P(t.coverage, o);
        if (dst32 != nullptr) target.Put32(x, y, TBpp32{0xFF000000u}, o);
        if (dst8 != nullptr) target.Put8(x, y, 255, o);
        // Only the mask decides here, with a cut at 128; opacity has no effect on a 1-bit
        // destination.
        if (dst1 != nullptr && a >= 128) target.Set1(x, y, true);
    };
    // The straight path unless turned: smoothing a 1-bit texture needs the rotated path.
    if (rotated) {
        Walk(rect, mask, w, h, tw, th, info, true, sample, write);
    } else {
        Walk(rect, mask, w, h, tw, th, info, false, sample, write);
    }
}

}  // namespace vuvo::test::reference_detail
