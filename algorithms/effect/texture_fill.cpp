#include "algorithms/effect/texture_fill.h"

#include <atomic>
#include <cmath>
#include <vector>

#include "algorithms/filter_detail.h"
#include "core/pixel/blend.h"
#include "core/pixel/color_space.h"
#include "tiles/tile/resample_tile.h"

namespace vuvo {

namespace {

constexpr int64_t kMaxCachedPixels = 65535;

int P(int a, int b) { return Div255(a * b); }

int64_t Fixed(double v) {
    if (!(v == v)) return 0;
    return static_cast<int64_t>(std::clamp(v, -4.0e18, 4.0e18));
}

// Floor modulo into [0, size).
int64_t Wrap(int64_t k, int64_t size) {
    const int64_t r = k % size;
    return r < 0 ? r + size : r;
}

TBpp32 HueShift(TBpp32 c, double hue) {
    double h, l, s;
    if (!RGB2HLS(c, &h, &l, &s)) return c;
    h = std::fmod(h + hue, 360.0);
    if (h < 0.0) h += 360.0;
    HLS2RGB(h, l, s, &c);
    return c;
}

// What a texture kind samples: the colour texel, the grey coverage, or the bit (with a smooth coverage).
struct CTexel {
    TBpp32 colour{0};
    int coverage = 255;
    bool on = true;
};

// The texture positions (16.16) of the straight or rotated path: where pixel (x, y) samples, and the step
// from one pixel to the next along a row.
struct CGeometry {
    NRECT rect;
    bool rotated = false;
    int64_t du = 0, dv = 0;
    int64_t rowU = 0, rowV = 0, ru = 0, rv = 0;  // rotated: the position at the rectangle's corner, per row
    int64_t ustep = 0, vstep = 0, uoff = 0, voff = 0;

    void At(int x, int y, int64_t* u, int64_t* v) const {
        const int64_t i = int64_t{x} - rect.x, j = int64_t{y} - rect.y;
        if (rotated) {
            *u = rowU + j * ru + i * du;
            *v = rowV + j * rv + i * dv;
        } else {
            *u = int64_t{rect.x} * ustep + uoff + i * du;
            *v = int64_t{y} * vstep + voff;
        }
    }
};

// False when nothing is drawn: an empty rectangle or a zoom that is not a positive finite number.
bool MakeGeometry(const NRECT& rect, int tw, int th, double nominalW, double nominalH,
                  const CFilterTextureInfo* info, bool rotated, CGeometry* g) {
    if (rect.h < 1 || rect.w < 1) return false;
    const double zoom = info->zoom;
    if (!(zoom > 0.0) || !std::isfinite(zoom)) return false;
    g->rect = rect;
    g->rotated = rotated;
    const int64_t uoff = Fixed(info->offsetX * info->scale * 65536.0);
    const int64_t voff = Fixed(info->offsetY * info->scale * 65536.0);
    if (rotated) {
        const double c = std::cos(info->angle) / zoom, s = std::sin(info->angle) / zoom;
        const double eps = 6.123233995736766e-17;
        const double rud = c * eps + s, rvd = c - eps * s;
        g->du = Fixed(65536.0 * c);
        g->dv = Fixed(65536.0 * (-s));
        g->ru = Fixed(65536.0 * rud);
        g->rv = Fixed(65536.0 * rvd);
        g->rowU = Fixed(65536.0 * (c * rect.x + rud * rect.y)) + uoff;
        g->rowV = Fixed(65536.0 * (-s * rect.x + rvd * rect.y)) + voff;
    } else {
        g->ustep = Fixed(65536.0 / zoom * tw / nominalW);
        g->vstep = Fixed(th / nominalH * 65536.0 / zoom);
        g->du = g->ustep;
        g->uoff = uoff;
        g->voff = voff;
    }
    return true;
}

// One axis of a texture position kept wrapped into [0, period) as it steps: the same as wrapping every
// position afresh, without a division per pixel.
struct CWrapped {
    int64_t pos = 0, step = 0, period = 1;
    void Start(int64_t p, int64_t s, int64_t per) {
        period = per;
        pos = Wrap(p, per);
        step = Wrap(s, per);
    }
    void Next() {
        pos += step;
        if (pos >= period) pos -= period;
    }
};

// A pixel's texture position along a row: as computed (u, v) and, when repeating, wrapped into the
// texture's w x h texels (wu, wv).
struct CStepper {
    int64_t u = 0, v = 0, du = 0, dv = 0;
    CWrapped wu, wv;
    bool repeat = true;
    void Start(int64_t u0, int64_t v0, const CGeometry& g, int w, int h, bool rep) {
        u = u0;
        v = v0;
        du = g.du;
        dv = g.dv;
        repeat = rep;
        if (repeat) {
            wu.Start(u0, du, int64_t{w} * 65536);
            wv.Start(v0, dv, int64_t{h} * 65536);
        }
    }
    void Next() {
        u += du;
        v += dv;
        if (repeat) {
            wu.Next();
            wv.Next();
        }
    }
};

// The texel a sample falls on: wrapped when the texture repeats, else false outside it.
bool TexelAt(const CStepper& s, bool repeat, int w, int h, int64_t* x, int64_t* y) {
    if (repeat) {
        *x = s.wu.pos >> 16;
        *y = s.wv.pos >> 16;
        return true;
    }
    *x = s.u >> 16;
    *y = s.v >> 16;
    return *x >= 0 && *y >= 0 && *x < w && *y < h;
}

// A 16.16 position brought into the int range of the samplers when not repeating: false when it is
// beyond any texel.
bool SamplerPosition(int64_t u, int* out) {
    if (u < -(int64_t{1} << 30) || u >= (int64_t{1} << 30)) return false;
    *out = static_cast<int>(u);
    return true;
}

// Whole-texel samples of a 32- or 8-bit texture. On the straight path a destination row reads one texture
// row, copied once from its tiles.
template <class Tiled>
class CCellSampler {
public:
    using Pixel = typename Tiled::PixelType;
    CCellSampler(const Tiled& tex, int w, bool repeat, bool straight)
        : tex_(tex), repeat_(repeat), straight_(straight) {
        if (straight_) row_.assign(w, Pixel{});
    }
    // False when no pixel of the row samples anything.
    bool BeginRow(const CStepper& s) {
        if (!straight_) return true;
        int64_t y = s.v >> 16;
        if (repeat_)
            y = s.wv.pos >> 16;
        else if (y < 0 || y >= tex_.height)
            return false;
        if (y != loaded_ && y < tex_.height && tex_.width > 0) {
            filter_detail::LoadSpan(tex_, static_cast<int>(y), 0, tex_.width, row_.data());
            loaded_ = y;
        }
        return true;
    }
    bool Get(const CStepper& s, Pixel* out) const {
        if (straight_) {
            if (repeat_) {
                *out = row_[static_cast<size_t>(s.wu.pos >> 16)];
                return true;
            }
            const int64_t x = s.u >> 16;
            if (x < 0 || x >= tex_.width) return false;
            *out = row_[static_cast<size_t>(x)];
            return true;
        }
        int64_t x, y;
        if (!TexelAt(s, repeat_, tex_.width, tex_.height, &x, &y)) return false;
        *out = tex_.PixelGet(static_cast<int>(x), static_cast<int>(y));
        return true;
    }

private:
    const Tiled& tex_;
    bool repeat_, straight_;
    std::vector<Pixel> row_;
    int64_t loaded_ = -1;
};

// Bilinear samples of a 32- or 8-bit texture.
template <class Tiled>
bool SmoothSample(const Tiled& tex, const CStepper& s, bool repeat, typename Tiled::PixelType* out) {
    if (repeat) {
        PixelGetAALoop(&tex, static_cast<int>(s.wu.pos), static_cast<int>(s.wv.pos), out);
        return true;
    }
    int su, sv;
    if (!SamplerPosition(s.u, &su) || !SamplerPosition(s.v, &sv)) return false;
    return PixelGetAA(&tex, su, sv, out);
}

// The 1-bit texture's whole texel, or false to skip.
bool BitCell(const CImageTile1& tex, const CStepper& s, bool repeat, bool* on) {
    int64_t x, y;
    if (!TexelAt(s, repeat, tex.width, tex.height, &x, &y)) return false;
    *on = (tex.PixelGet(static_cast<int>(x), static_cast<int>(y)).c & 1) != 0;
    return true;
}

// Runs band(y0, y1, x0, x1, tick) over the rows of rect inside a w x h destination, one band per tile row
// of the destination (so no two workers touch one tile), with progress from the calling thread.
template <class Band>
void ForBands(const NRECT& rect, int w, int h, TProgressCallback callback, Band band) {
    const filter_detail::CClip c = filter_detail::ClipArea(rect, w, h);
    if (c.Empty()) return;
    const int t0 = c.y0 >> 7, bands = ((c.y1 - 1) >> 7) - t0 + 1;
    filter_detail::CFilterRun run(callback, false);
    std::atomic<int> done{0};
    const double total = c.H();
    filter_detail::RunBands(bands, &run, [&](int b, int worker) {
        const int ya = std::max(c.y0, (t0 + b) << 7), yb = std::min(c.y1, (t0 + b + 1) << 7);
        band(ya, yb, c.x0, c.x1, [&] { run.Report(worker, 100.0 * (done.fetch_add(1) + 1) / total); });
    });
}

// The rows of the destination through the selection: each row read once, painted where the mask and the
// texture allow, and stored back by the tiled store. makeSample() gives a band its sampler: BeginRow(s)
// (false: the row samples nothing) and Get(s, texel); paint(pixel, x, y, a, texel).
template <class Tiled, class MakeSample, class Paint>
void FillRows(Tiled& dst, const CGeometry& g, const CImageTile8* mask, const CFilterTextureInfo* info, int tw, int th,
              MakeSample makeSample, Paint paint) {
    CFilterInfo maskInfo;
    maskInfo.mask = const_cast<CImageTile8*>(mask);
    maskInfo.maskOffsetX = info->maskOffsetX;
    maskInfo.maskOffsetY = info->maskOffsetY;
    ForBands(g.rect, dst.width, dst.height, info->callback, [&](int ya, int yb, int x0, int x1, auto tick) {
        const int n = x1 - x0;
        std::vector<uint8_t> m(n);
        std::vector<typename Tiled::PixelType> px(n);
        auto sampler = makeSample();
        for (int y = ya; y < yb; ++y, tick()) {
            if (!filter_detail::LoadMaskSpan(&maskInfo, y, x0, x1, m.data())) continue;
            CStepper s;
            int64_t u, v;
            g.At(x0, y, &u, &v);
            s.Start(u, v, g, tw, th, info->repeat);
            if (!sampler.BeginRow(s)) continue;
            filter_detail::LoadSpan(dst, y, x0, x1, px.data());
            for (int i = 0; i < n; ++i, s.Next()) {
                if (m[i] == 0) continue;
                CTexel t;
                if (sampler.Get(s, t)) paint(px[i], x0 + i, y, m[i], t);
            }
            filter_detail::StoreSpan(dst, y, x0, x1, px.data());
        }
    });
}

// The same into a 1-bit destination, whose pixels are set one by one (they are only ever set, never read).
template <class MakeSample, class Paint>
void FillBits(CImageTile1& dst, const CGeometry& g, const CImageTile8* mask, const CFilterTextureInfo* info, int tw,
              int th, MakeSample makeSample, Paint paint) {
    CFilterInfo maskInfo;
    maskInfo.mask = const_cast<CImageTile8*>(mask);
    maskInfo.maskOffsetX = info->maskOffsetX;
    maskInfo.maskOffsetY = info->maskOffsetY;
    ForBands(g.rect, dst.width, dst.height, info->callback, [&](int ya, int yb, int x0, int x1, auto tick) {
        std::vector<uint8_t> m(x1 - x0);
        auto sampler = makeSample();
        for (int y = ya; y < yb; ++y, tick()) {
            if (!filter_detail::LoadMaskSpan(&maskInfo, y, x0, x1, m.data())) continue;
            CStepper s;
            int64_t u, v;
            g.At(x0, y, &u, &v);
            s.Start(u, v, g, tw, th, info->repeat);
            if (!sampler.BeginRow(s)) continue;
            for (int i = 0; i < x1 - x0; ++i, s.Next()) {
                if (m[i] == 0) continue;
                CTexel t;
                if (sampler.Get(s, t)) paint(x0 + i, y, m[i], t);
            }
        }
    });
}

// A destination pixel painted with colour c at opacity a (nothing at 0).
void Paint32(TBpp32& p, TBpp32 c, int a, bool protectAlpha) {
    if (a == 0) return;
    if (protectAlpha)
        PixelSet(&p, &c, static_cast<unsigned char>(a));
    else
        filter_detail::PaintDA(p, c, a);
}
void Paint8(TBpp8& p, int value, int a, bool binarize) {
    if (binarize) {
        value = value >= 128 ? 255 : 0;
        a = a >= 128 ? 255 : 0;
    }
    if (a == 0) return;
    p.c = static_cast<uint8_t>(a == 255 ? value : BlendMix(value, p.c, a));
}
void SetBit(CImageTile1& dst, int x, int y, bool bit) { filter_detail::StorePixel(dst, x, y, TBpp1{static_cast<uint8_t>(bit)}); }

// Fills each destination given (each is independent of the others) with the sampler the kind makes.
template <class MakeSample, class Paint32Fn, class Paint8Fn, class Paint1Fn>
void FillEach(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const CGeometry& g, const CImageTile8* mask,
              const CFilterTextureInfo* info, int tw, int th, MakeSample make, Paint32Fn p32, Paint8Fn p8, Paint1Fn p1) {
    if (dst32 != nullptr) FillRows(*dst32, g, mask, info, tw, th, make, p32);
    if (dst8 != nullptr) FillRows(*dst8, g, mask, info, tw, th, make, p8);
    if (dst1 != nullptr) FillBits(*dst1, g, mask, info, tw, th, make, [&](int x, int y, int a, const CTexel& t) { p1(*dst1, x, y, a, t); });
}

// Samplers of the three kinds, with the texel they produce.
struct CSampler32 {
    CCellSampler<CImageTile32> cells;
    const CImageTile32* tex;
    bool smooth, repeat, shiftEach;
    double hue;
    bool BeginRow(const CStepper& s) { return smooth || cells.BeginRow(s); }
    bool Get(const CStepper& s, CTexel& t) const {
        if (smooth ? !SmoothSample(*tex, s, repeat, &t.colour) : !cells.Get(s, &t.colour)) return false;
        if (shiftEach) t.colour = HueShift(t.colour, hue);
        return true;
    }
};

struct CSampler8 {
    CCellSampler<CImageTile8> cells;
    const CImageTile8* tex;
    bool smooth, repeat;
    bool BeginRow(const CStepper& s) { return smooth || cells.BeginRow(s); }
    bool Get(const CStepper& s, CTexel& t) const {
        TBpp8 c{0};
        if (smooth ? !SmoothSample(*tex, s, repeat, &c) : !cells.Get(s, &c)) return false;
        t.coverage = c.c;
        return true;
    }
};

struct CSampler1 {
    const CImageTile1* tex;
    bool smooth, repeat;
    bool BeginRow(const CStepper&) const { return true; }
    bool Get(const CStepper& s, CTexel& t) const {
        if (!smooth) return BitCell(*tex, s, repeat, &t.on);
        TBpp8 c{0};
        if (repeat) {
            PixelGetAALoop1(tex, static_cast<int>(s.wu.pos), static_cast<int>(s.wv.pos), &c);
        } else {
            int su, sv;
            if (!SamplerPosition(s.u, &su) || !SamplerPosition(s.v, &sv)) return false;
            if (!PixelGetAA1(tex, su, sv, &c)) return false;
        }
        t.coverage = c.c;
        t.on = true;
        return true;
    }
};

}  // namespace

bool IsFillTextureSlow(const CImageTile32& texture, const CFilterTextureInfo* info) {
    if (info->hue == 0.0) return false;
    return int64_t{texture.width} * texture.height > kMaxCachedPixels;
}

bool CreateFilterTextureCache(CImageTile32& cache, const CImageTile32& texture, const CFilterTextureInfo* info) {
    if (info->hue == 0.0 || int64_t{texture.width} * texture.height > kMaxCachedPixels) return false;
    if (!cache.Resize(texture.width, texture.height)) return false;
    for (int y = 0; y < texture.height; ++y)
        for (int x = 0; x < texture.width; ++x)
            filter_detail::StorePixel(cache, x, y, HueShift(texture.PixelGet(x, y), info->hue));
    return true;
}

void FilterTexture32(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const NRECT& rect,
                     const CImageTile8* mask, const CImageTile32& texture, double tw, double th,
                     CFilterTextureInfo* info, const CDither& dither) {
    const int w = std::max(texture.width, 1), h = std::max(texture.height, 1);
    const bool rotated = info->angle != 0.0 || info->smooth;
    CGeometry g;
    if (!MakeGeometry(rect, w, h, tw, th, info, rotated, &g)) return;
    CImageTile32 cache;
    const bool cached = CreateFilterTextureCache(cache, texture, info);
    const CImageTile32& tex = cached ? cache : texture;
    const bool smooth = info->smooth && rotated;
    const bool shiftEach = !cached && info->hue != 0.0;
    auto make = [&] {
        return CSampler32{CCellSampler<CImageTile32>(tex, w, info->repeat, !rotated), &tex, smooth, info->repeat,
                          shiftEach, info->hue};
    };
    const int opacity = info->opacity;
    // The grey forms: the texel's darkness at its own alpha times the selection and the opacity.
    auto grey = [opacity](const CTexel& t, int a, int* value) {
        *value = 255 - ARGB2Y(t.colour);
        int o = t.colour.A() != 255 ? P(t.colour.A(), a) : a;
        return opacity != 255 ? P(opacity, o) : o;
    };
    FillEach(
        dst32, dst8, dst1, g, mask, info, w, h, make,
        [&](TBpp32& p, int, int, int a, const CTexel& t) {
            Paint32(p, t.colour, opacity != 255 ? P(opacity, a) : a, info->protectAlpha);
        },
        [&](TBpp8& p, int, int, int a, const CTexel& t) {
            int value;
            const int o = grey(t, a, &value);
            Paint8(p, value, o, info->binarize);
        },
        [&](CImageTile1& bits, int x, int y, int a, const CTexel& t) {
            int value;
            if (grey(t, a, &value) >= 128) SetBit(bits, x, y, dither.Exists(x, y, static_cast<uint8_t>(value)));
        });
}

void FilterTexture8(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const NRECT& rect,
                    const CImageTile8* mask, const CImageTile8& texture, double tw, double th,
                    CFilterTextureInfo* info, const CDither& dither) {
    const int w = std::max(texture.width, 1), h = std::max(texture.height, 1);
    const bool rotated = info->angle != 0.0 || info->smooth;
    CGeometry g;
    if (!MakeGeometry(rect, w, h, tw, th, info, rotated, &g)) return;
    const bool smooth = info->smooth && rotated;
    auto make = [&] {
        return CSampler8{CCellSampler<CImageTile8>(texture, w, info->repeat, !rotated), &texture, smooth, info->repeat};
    };
    const int opacity = info->opacity;
    FillEach(
        dst32, dst8, dst1, g, mask, info, w, h, make,
        [&](TBpp32& p, int, int, int a, const CTexel& t) {
            int o = opacity != 255 ? P(opacity, a) : a;
            if (t.coverage != 255) o = P(t.coverage, o);
            Paint32(p, TBpp32{0xFF000000u}, o, info->protectAlpha);
        },
        [&](TBpp8& p, int, int, int a, const CTexel& t) {
            const int o = t.coverage != 255 ? P(t.coverage, a) : a;
            Paint8(p, 255, opacity != 255 ? P(opacity, o) : o, info->binarize);
        },
        [&](CImageTile1& bits, int x, int y, int a, const CTexel& t) {
            const int o = t.coverage != 255 ? P(t.coverage, a) : a;
            const int v = opacity == 255 ? o : P(opacity, o);
            if (dither.Exists(x, y, static_cast<uint8_t>(v))) SetBit(bits, x, y, true);
        });
}

void FilterTexture1(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const NRECT& rect,
                    const CImageTile8* mask, const CImageTile1& texture, double tw, double th,
                    CFilterTextureInfo* info) {
    if (dst1 != nullptr) info->smooth = false;
    const int w = std::max(texture.width, 1), h = std::max(texture.height, 1);
    // The straight path unless turned: smoothing a 1-bit texture needs the rotated path.
    const bool rotated = info->angle != 0.0;
    CGeometry g;
    if (!MakeGeometry(rect, w, h, tw, th, info, rotated, &g)) return;
    const bool smooth = info->smooth && rotated;
    auto make = [&] { return CSampler1{&texture, smooth, info->repeat}; };
    const int opacity = info->opacity;
    auto cover = [&](int a, const CTexel& t) {
        const int o = opacity != 255 ? P(opacity, a) : a;
        return smooth ? P(t.coverage, o) : o;
    };
    FillEach(
        dst32, dst8, dst1, g, mask, info, w, h, make,
        [&](TBpp32& p, int, int, int a, const CTexel& t) {
            if (t.on) Paint32(p, TBpp32{0xFF000000u}, cover(a, t), info->protectAlpha);
        },
        [&](TBpp8& p, int, int, int a, const CTexel& t) {
            if (t.on) Paint8(p, 255, cover(a, t), info->binarize);
        },
        [&](CImageTile1& bits, int x, int y, int a, const CTexel& t) {
            if (t.on && a >= 128) SetBit(bits, x, y, true);
        });
}

}  // namespace vuvo
