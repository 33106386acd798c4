// The row rasteriser of the disc fills on tiled images, shared by the single-threaded and threaded forms.
//
// Per pixel the rule is: skip, draw "full" (the value unchanged) or draw "sampled" (the value scaled by
// the sub-sampled coverage); then the mask scales it, the dither noise thresholds it, and the pixel is
// written. Instead of deciding each pixel by its corners, a row is split once (tiles/circle_coverage.h)
// into the skipped ends, the sub-sampled rim pixels and the full middle, which is written by tight loops.
// The split gives exactly the pixels the per-pixel corner and centre tests give.
//
// Destination tiles are fetched once per 128-pixel run, mask tiles once per 128-pixel run of the mask.
// A rasteriser made for a worker thread never allocates: it only looks tiles up (the caller allocated
// them before the workers started) and ends the row at a missing one, as a failed allocation does.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "core/blend.h"
#include "core/blend_channel.h"
#include "tiles/circle_coverage.h"
#include "tiles/circle_dither.h"
#include "tiles/circle_info.h"
#include "tiles/image_tile.h"

namespace vuvo {

template <class P>
struct TDiscKind;
template <>
struct TDiscKind<TBpp32> {
    using Image = CImageTile32;
    static TBpp32* Row(CImage32* tile, int y) { return tile->PixelAddressNC(0, y); }
};
template <>
struct TDiscKind<TBpp8> {
    using Image = CImageTile8;
    static TBpp8* Row(CImage8* tile, int y) { return tile->PixelAddressNC(0, y); }
};
template <>
struct TDiscKind<TBpp1> {
    using Image = CImageTile1;
    static TBpp1* Row(CImage1* tile, int y) { return tile->PixelAddressY(y); }
};

// A 32-bit pixel written with value t (0..255) by the disc rule. With compose the colour is laid onto the
// destination's alpha: a transparent pixel takes the colour with alpha ca * t / 255, an opaque one the
// plain mix, anything between the straight-alpha union (the PixelSetDA rule).
inline void WriteDisc32(TBpp32& d, TBpp32 c, int t, bool compose) {
    if (!compose) {
        PixelSet(&d, &c, static_cast<unsigned char>(t));
        return;
    }
    const int da = d.A(), ca = c.A();
    if (da == 0) {
        d = c;
        if (t != 255) d.c = (c.c & 0x00FFFFFFu) | (static_cast<uint32_t>(ca * t / 255) << 24);
        return;
    }
    if (ca == 255 && t == 255) {
        d = c;
        return;
    }
    if (da == 255) {
        const int s = Div255(ca * t);
        const int u = 255 - s;
        d = MakeBpp32(255, Div255(c.R() * s + d.R() * u) & 255, Div255(c.G() * s + d.G() * u) & 255,
                      Div255(c.B() * s + d.B() * u) & 255);
        return;
    }
    const int w = ca * t;
    const int s = Div255(w);
    if (255 * da + w == s * da) return;
    const int a = 255 * da + w - s * da;
    const int dw = (255 - s) * da;
    auto channel = [&](int cc, int dc) { return cc == dc ? dc : (cc * w + dc * dw) / a; };
    d = MakeBpp32(Div255(a) & 255, channel(c.R(), d.R()), channel(c.G(), d.G()), channel(c.B(), d.B()));
}

// An 8-bit density written with value t: maximum keeps the larger, t = 255 sets the colour, unite takes
// the union s + d - s d / 255, otherwise the plain mix.
inline void WriteDisc8(uint8_t& d, int c, int t, bool maximum, bool unite) {
    if (maximum) {
        if (d < t) d = static_cast<uint8_t>(t);
        return;
    }
    if (t == 255) {
        d = static_cast<uint8_t>(c);
        return;
    }
    if (unite) {
        const int tc = t * c;
        const int s = (tc + ((tc + 1) >> 8) + 1) >> 8;
        const int x = tc + 255 * d + 1 - s * d;
        d = static_cast<uint8_t>(((x + (x >> 8)) >> 8) & 255);
        return;
    }
    const int a = t * c + d * (255 - t);
    d = static_cast<uint8_t>(((a + ((a + 1) >> 8) + 1) >> 8) & 255);
}

template <class P>
class CDiscRaster {
public:
    using Image = typename TDiscKind<P>::Image;
    static constexpr bool kBits = std::is_same_v<P, TBpp1>;
    static constexpr bool kBytes = std::is_same_v<P, TBpp8>;

    // allocate: fetch tiles with TileAlloc (calling thread) or only look them up (workers).
    CDiscRaster(Image* dst, const CImageTile8* mask, CFillLineInfo<P>& info, bool allocate)
        : dst_(dst), mask_(mask), li_(info), ci_(*info.circle), allocate_(allocate) {
        sampler_.Init(li_.samples, li_.sampleStepX, li_.sampleStepY, li_.sampleCx, li_.sampleCy, li_.sampleRadiusSq);
        start_ = li_.maximum && kBytes ? li_.maximumValue : ci_.opacity;
        fadeDivisor_ = li_.radius8Sq >> 8;
        fadeInverse_ = fadeDivisor_ > 0 ? 1.0 / static_cast<double>(fadeDivisor_) : 0.0;
        if constexpr (kBytes) {
            // The write of the full middle at the constant start value, as a table over the old value.
            for (int d = 0; d < 256; ++d) {
                uint8_t v = static_cast<uint8_t>(d);
                WriteDisc8(v, li_.color.c, start_, li_.maximum, ci_.unite);
                constLut_[d] = v;
            }
        }
    }

    // Draws row y (the row fields of the working state are set).
    void Row(int y) {
        const TClipFillInfo& box = *li_.clip;
        const int count = box.w;
        noise_ = nullptr;
        if (ci_.dither) {
            const uint8_t* table = DitherTableData();
            static const uint8_t kZero[kDitherTableSize] = {};
            noise_ = table != nullptr ? table + ((static_cast<uint32_t>(y) & 511u) << 9) : kZero;
        }

        // The pieces of the row, in box indices.
        TPixelRun every, rimLeft, middle, rimRight, fade;
        if (li_.small) {
            every = {0, count};
            sampler_.SetRow(y);
        } else if (ci_.fade) {
            fade = RowRunByCentres(li_.radius8Sq, li_.rowDx8, int64_t{li_.rowDy8} + 4, 8, count);
        } else {
            const TCornerSplit split = SplitRowByCorners(li_.radius8Sq, li_.rowDx8, li_.rowDy8, 8, count);
            rimLeft = {split.touched.lo, split.full.lo};
            middle = split.full;
            rimRight = {split.full.hi, split.touched.hi};
            if (!rimLeft.Empty() || !rimRight.Empty()) sampler_.SetRow(y);
        }

        const int tileRow = y / 128;
        const int local = y & 127;
        const int end = box.x + count;
        for (int column = box.x / 128; column * 128 < end; ++column) {
            auto* tile = allocate_ ? dst_->TileAlloc(column, tileRow) : dst_->Tile(column, tileRow);
            if (tile == nullptr) return;
            row_ = TDiscKind<P>::Row(tile, local);
            base_ = column * 128;
            const int a = std::max(box.x, base_) - box.x;
            const int b = std::min(end, base_ + 128) - box.x;
            Every(Cut(every, a, b));
            Sampled(Cut(rimLeft, a, b));
            Middle(Cut(middle, a, b));
            Sampled(Cut(rimRight, a, b));
            Fade(Cut(fade, a, b));
        }
    }

private:
    static TPixelRun Cut(TPixelRun r, int a, int b) { return {std::max(r.lo, a), std::min(r.hi, b)}; }
    int X(int k) const { return li_.clip->x + k; }

    // Calls f(k, m) for the pixels of the run that the mask lets through, m the mask value (-1: no mask).
    template <class F>
    void Masked(TPixelRun run, F&& f) {
        if (mask_ == nullptr) {
            for (int k = run.lo; k < run.hi; ++k) f(k, -1);
            return;
        }
        int k = run.lo;
        while (k < run.hi) {
            const int mx = li_.maskX + k;
            const int stop = std::min(run.hi, k + (128 - (mx & 127)));
            TBpp8 fill{0};
            const TBpp8* p = mask_->PixelAddress(mx, li_.maskY, &fill);
            if (p != nullptr) {
                for (int i = 0; k < stop; ++k, ++i) f(k, p[i].c);
            } else if (fill.c != 0) {
                for (; k < stop; ++k) f(k, fill.c);
            } else {
                k = stop;
            }
        }
    }

    // The rest of the pixel rule after the base value t and the mode are known.
    void Pixel(int k, int t, bool sampled, int m) {
        const int x = X(k);
        const int i = x - base_;
        if constexpr (kBytes) {
            if (li_.maximum && row_[i].c >= li_.maximumValue) return;
        }
        if (m >= 0) {
            if constexpr (kBits) {
                if (m < 128) return;
            } else {
                if (m == 0) return;
                if (m != 255) t = ((t + 1) * m) >> 8;
            }
        }
        if (sampled) {
            int coverage = sampler_.Coverage(x);
            if constexpr (kBits) {
                if (coverage < 128) return;
            } else {
                if (!ci_.antialias) {
                    if (coverage < 128) return;
                    coverage = 255;
                }
                t = t * coverage / 255;
            }
        }
        if (noise_ != nullptr) {
            if (noise_[x & 511] > t) return;
            if constexpr (!kBits) t = 255;
        }
        Write(i, t);
    }

    void Write(int i, int t) {
        if constexpr (kBits) {
            uint8_t& byte = row_[i >> 3].c;
            const uint8_t bit = static_cast<uint8_t>(1u << (i & 7));
            byte = (li_.color.c & 1) ? (byte | bit) : (byte & ~bit);
        } else if constexpr (kBytes) {
            WriteDisc8(row_[i].c, li_.color.c, t, li_.maximum, ci_.unite);
        } else {
            WriteDisc32(row_[i], li_.color, t, ci_.compose);
        }
    }

    // Small discs: every pixel sub-sampled (1-bit with fade: full), the value from the fade table when set.
    void Every(TPixelRun run) {
        if (run.Empty()) return;
        Masked(run, [&](int k, int m) {
            int t = start_;
            if (ci_.fade) {
                const int64_t dx = li_.rowDx8 + 8 * int64_t{k} + 4;
                const int64_t dy = int64_t{li_.rowDy8} + 4;
                const int64_t d2 = dx * dx + dy * dy;
                if (d2 >= li_.radius8Sq) return;
                t = li_.fadeTable[d2 * li_.fadeScale / li_.radius8Sq];
                if (t == 0) return;
                if constexpr (kBits) {
                    Pixel(k, t, false, m);
                    return;
                }
            }
            Pixel(k, t, true, m);
        });
    }

    void Sampled(TPixelRun run) {
        if (run.Empty()) return;
        Masked(run, [&](int k, int m) { Pixel(k, start_, true, m); });
    }

    // Pixels with all four corners inside, at the start value.
    void Middle(TPixelRun run) {
        if (run.Empty()) return;
        if (mask_ != nullptr || noise_ != nullptr) {
            Masked(run, [&](int k, int m) { Pixel(k, start_, false, m); });
            return;
        }
        const int i0 = X(run.lo) - base_, i1 = X(run.hi) - base_;
        if constexpr (kBits) {
            FillBits(i0, i1);
        } else if constexpr (kBytes) {
            uint8_t* p = &row_[0].c;
            if (!li_.maximum && start_ == 255) {
                std::memset(p + i0, li_.color.c, static_cast<size_t>(i1 - i0));
            } else {
                for (int i = i0; i < i1; ++i) p[i] = constLut_[p[i]];
            }
        } else {
            Middle32(i0, i1);
        }
    }

    void Middle32(int i0, int i1) {
        const TBpp32 c = li_.color;
        const int t = start_;
        TBpp32* p = row_;
        if (!ci_.compose) {
            const int a = Div255(c.A() * t);
            if (a == 0) return;
            if (a == 255) {
                for (int i = i0; i < i1; ++i) p[i].c = (p[i].c & 0xFF000000u) | (c.c & 0x00FFFFFFu);
            } else {
                for (int i = i0; i < i1; ++i) p[i] = BlendPixel<BlendNormal>(p[i], c, a);
            }
            return;
        }
        if (c.A() == 255 && t == 255) {
            std::fill(p + i0, p + i1, c);
            return;
        }
        for (int i = i0; i < i1; ++i) WriteDisc32(p[i], c, t, true);
    }

    void FillBits(int i0, int i1) {
        uint8_t* p = &row_[0].c;
        const bool set = (li_.color.c & 1) != 0;
        auto apply = [&](int byte, uint8_t bits) { p[byte] = set ? (p[byte] | bits) : (p[byte] & ~bits); };
        while (i0 < i1 && (i0 & 7) != 0) {
            apply(i0 >> 3, static_cast<uint8_t>(1u << (i0 & 7)));
            ++i0;
        }
        const int whole = (i1 - i0) >> 3;
        if (whole > 0) {
            std::memset(p + (i0 >> 3), set ? 0xFF : 0x00, static_cast<size_t>(whole));
            i0 += whole * 8;
        }
        for (; i0 < i1; ++i0) apply(i0 >> 3, static_cast<uint8_t>(1u << (i0 & 7)));
    }

    // The fade index (d2 >> 8) * fadeScale / (radius8Sq >> 8) without a division: the reciprocal gives
    // the quotient within one, the integer test corrects it.
    int FadeIndex(int64_t d2) const {
        if (fadeDivisor_ == 0) return 0;
        const int64_t n = (d2 >> 8) * li_.fadeScale;
        int64_t q = static_cast<int64_t>(static_cast<double>(n) * fadeInverse_);
        if (q * fadeDivisor_ > n) --q;
        else if ((q + 1) * fadeDivisor_ <= n) ++q;
        return static_cast<int>(q);
    }

    // Pixels whose centre lies inside, with the value from the fade table and no sub-sampling.
    void Fade(TPixelRun run) {
        if (run.Empty()) return;
        const int64_t dy = int64_t{li_.rowDy8} + 4;
        const int64_t dy2 = dy * dy;
        const int* table = li_.fadeTable;
        if (mask_ != nullptr || noise_ != nullptr || (kBytes && li_.maximum)) {
            Masked(run, [&](int k, int m) {
                const int64_t dx = li_.rowDx8 + 8 * int64_t{k} + 4;
                const int t = table[FadeIndex(dx * dx + dy2)];
                if (t != 0) Pixel(k, t, false, m);
            });
            return;
        }
        int64_t dx = li_.rowDx8 + 8 * int64_t{run.lo} + 4;
        int i = X(run.lo) - base_;
        for (int k = run.lo; k < run.hi; ++k, ++i, dx += 8) {
            const int t = table[FadeIndex(dx * dx + dy2)];
            if (t != 0) Write(i, t);
        }
    }

    Image* dst_;
    const CImageTile8* mask_;
    CFillLineInfo<P>& li_;
    const CCircleInfo<P>& ci_;
    bool allocate_;
    CCircleSampler sampler_;
    int start_ = 0;
    int64_t fadeDivisor_ = 0;
    double fadeInverse_ = 0.0;
    uint8_t constLut_[256] = {};
    // Per row and tile run.
    const uint8_t* noise_ = nullptr;
    P* row_ = nullptr;
    int base_ = 0;
};

}  // namespace vuvo
