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
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/pixel/blend.h"
#include "core/pixel/blend_channel.h"
#include "tiles/disc/circle_coverage.h"
#include "tiles/disc/circle_dither.h"
#include "tiles/disc/circle_fade_row.h"
#include "tiles/disc/circle_hard_row.h"
#include "tiles/disc/circle_info.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

// The fade value of every d2 >> 8 from `first` to `divisor` (values[a - first]), with three bytes more that
// FadeRun32's four-byte gathers read and ignore: fadeTable[q] for q = trunc(a scale / divisor).
struct TFadeLookup {
    int64_t first = 0;
    std::unique_ptr<uint8_t[]> values;
};

// The lookup for these inputs (`table` holding at least scale + 1 entries), or null when it cannot be
// allocated. Each thread keeps the last one it made and hands it out again while the inputs are the same:
// a stroke stamps disc after disc at one radius, and the lookup of a large disc costs as much as a good
// part of its drawing. Callers keep their own reference, so a later lookup never changes theirs.
std::shared_ptr<const TFadeLookup> FadeLookupFor(const int* table, int64_t scale, int64_t divisor, int64_t first);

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

// A 32-bit pixel written with value t (0..255). With compose the colour is laid onto the destination's
// alpha: a transparent pixel takes the colour with alpha ca * t / 255, an opaque one the plain mix
// D(c s + d (255 - s)) with s = D(ca t), anything between the straight-alpha union (the PixelSetDA rule:
// alpha D(A), channels (c w + d (255 - s) da) / A with w = ca t, A = 255 da + w - s da). A full opaque
// colour needs no case of its own: every form gives the colour then.
[[gnu::always_inline]] inline TBpp32 BlendDisc32(TBpp32 d, TBpp32 c, int t) {
    const int da = d.A(), ca = c.A();
    const int w = ca * t;
    if (da == 0) return TBpp32{(c.c & 0x00FFFFFFu) | static_cast<uint32_t>(w / 255) << 24};
    const int s = Div255(w);
    const int u = 255 - s;
    if (((d.c ^ c.c) & 0x00FFFFFFu) == 0) {
        // Already the colour (as nearly everywhere on a stroke buffer, stamped with one colour): every form
        // keeps the channels, only a partial alpha grows.
        if (da == 255) return d;
        return TBpp32{(d.c & 0x00FFFFFFu) | static_cast<uint32_t>(Div255(w + u * da)) << 24};
    }
    if (da == 255) {
        return TBpp32{0xFF000000u | static_cast<uint32_t>(Div255(c.R() * s + d.R() * u) << 16) |
                      static_cast<uint32_t>(Div255(c.G() * s + d.G() * u) << 8) |
                      static_cast<uint32_t>(Div255(c.B() * s + d.B() * u))};
    }
    // Each channel is the weighted mean (c w + d dw) / a, truncated. With x < 2^25 and a < 2^16 the double
    // quotient lies within 2^-44 of the true one, whose fraction is 0 or at least 1 / a, so a bias of 1e-7
    // makes the truncation exact (equal channels come out unchanged) without an integer division.
    const int dw = u * da;
    const int a = w + dw;  // > 0, since da > 0 and u > 0 unless w = 255 * 255
    const double inverse = 1.0 / a;
    auto mean = [&](int cc, int dc) {
        return static_cast<uint32_t>(static_cast<int>((cc * w + dc * dw) * inverse + 1e-7));
    };
    return TBpp32{static_cast<uint32_t>(Div255(a)) << 24 | mean(c.R(), d.R()) << 16 | mean(c.G(), d.G()) << 8 |
                  mean(c.B(), d.B())};
}

[[gnu::always_inline]] inline void WriteDisc32(TBpp32& d, TBpp32 c, int t, bool compose) {
    if (!compose) {
        PixelSet(&d, &c, static_cast<unsigned char>(t));
        return;
    }
    d = BlendDisc32(d, c, t);
}

// An 8-bit density written with value t: maximum keeps the larger, t = 255 sets the colour, unite takes
// the union s + d - s d / 255, otherwise the plain mix. True when the value changed (for maximum: rose).
inline bool WriteDisc8(uint8_t& d, int c, int t, bool maximum, bool unite) {
    const uint8_t old = d;
    if (maximum) {
        if (d < t) d = static_cast<uint8_t>(t);
        return d != old;
    }
    if (t == 255) {
        d = static_cast<uint8_t>(c);
        return d != old;
    }
    if (unite) {
        const int tc = t * c;
        const int s = (tc + ((tc + 1) >> 8) + 1) >> 8;
        const int x = tc + 255 * d + 1 - s * d;
        d = static_cast<uint8_t>(((x + (x >> 8)) >> 8) & 255);
        return d != old;
    }
    const int a = t * c + d * (255 - t);
    d = static_cast<uint8_t>(((a + ((a + 1) >> 8) + 1) >> 8) & 255);
    return d != old;
}

template <class P>
class CDiscRaster {
public:
    using Image = typename TDiscKind<P>::Image;
    static constexpr bool kBits = std::is_same_v<P, TBpp1>;
    static constexpr bool kBytes = std::is_same_v<P, TBpp8>;
    // Largest fade lookup (bytes) worth making: beyond it the lookup leaves the cache and costs more than
    // the index arithmetic it saves.
    static constexpr int64_t kFadeLookupMax = 1 << 16;
    // Discs below radius 16 (in eighths, squared) count as small for the row tables.
    static constexpr int64_t kTableRowsRadius8Sq = int64_t{8 * 16} * (8 * 16);

    // allocate: fetch tiles with TileAlloc (calling thread) or only look them up (workers). The rows the
    // rasteriser will draw, firstRow .. endRow - 1, bound the fade values it can need.
    CDiscRaster(Image* dst, const CImageTile8* mask, CFillLineInfo<P>& info, bool allocate, int firstRow, int endRow)
        : dst_(dst), mask_(mask), li_(info), ci_(*info.circle), allocate_(allocate) {
        // Small 32-bit discs (the stamps of most brushes) take their sample and corner rows from per-radius
        // tables once a stroke repeats the radius; the rows then cost lookups instead of square roots.
        const bool tableRows =
            std::is_same_v<P, TBpp32> && li_.radius8Sq < kTableRowsRadius8Sq && (li_.small || !ci_.fade);
        sampler_.Init(li_.samples, li_.sampleStepX, li_.sampleStepY, li_.sampleCx, li_.sampleCy, li_.sampleRadiusSq,
                      tableRows);
        if (tableRows && !ci_.fade && !li_.small) cornerWidths_ = HalfWidthTableIfRepeated(li_.radius8Sq);
        start_ = li_.maximum && kBytes ? li_.maximumValue : ci_.opacity;
        fadeDivisor_ = li_.radius8Sq >> 8;
        // fadeScale 2^32 / divisor, rounded down: below 2^45, and (d2 >> 8) never exceeds the divisor.
        fadeStep_ = fadeDivisor_ > 0 ? (int64_t{li_.fadeScale} << 32) / fadeDivisor_ : 0;
        if (ci_.fade && !li_.small && li_.fadeTable != nullptr) MakeFadeLookup(firstRow, endRow);
        // The value of a sub-sampled pixel by its hits, for rims without mask or noise; without
        // anti-aliasing (used only to keep the maximum) a pixel under half covered gives 0, which changes
        // nothing there.
        if (sampler_.Tabled())
            for (int hits = 0; hits <= sampler_.Taken(); ++hits) {
                const int coverage = sampler_.CoverageOf(hits);
                sampledValue_[static_cast<size_t>(hits)] = static_cast<uint8_t>(
                    ci_.antialias ? start_ * coverage / 255 : (coverage < 128 ? 0 : start_));
            }
        if constexpr (std::is_same_v<P, TBpp32>) {
            // Small hard discs composed onto the destination, nothing but the coverage to apply: whole
            // rows in lanes (the values by hits fit one 32-byte table).
            hardRow_ = tableRows && ci_.compose && !ci_.fade && ci_.antialias && !ci_.dither && mask_ == nullptr &&
                       sampler_.Tabled() && sampler_.UnitStep() && sampler_.Taken() < 32 && sampler_.Rows() <= 8 &&
                       HardRow32Available();
            if (hardRow_) std::fill(sampledValue_.begin() + sampler_.Taken() + 1, sampledValue_.begin() + 32, uint8_t{0});
        }
        if constexpr (kBytes) {
            // The write of the full middle at the constant start value, as a table over the old value.
            for (int d = 0; d < 256; ++d) {
                uint8_t v = static_cast<uint8_t>(d);
                WriteDisc8(v, li_.color.c, start_, li_.maximum, ci_.unite);
                constLut_[d] = v;
            }
        }
    }

    // 8-bit discs that keep the maximum: each Row also finds the columns it raised, from the first to the
    // last (Raised), so that a caller rebuilding what the disc changed need not compare the row again.
    // Meant for those discs only: the other ways of writing are not all reported.
    void TrackRaised(bool on) { track_ = on; }
    // The columns (destination x) from the first to the last pixel the last Row raised; empty when none.
    TPixelRun Raised() const { return {raisedLo_, raisedHi_}; }

    // Draws row y (the row fields of the working state are set).
    void Row(int y) {
        const TClipFillInfo& box = *li_.clip;
        const int count = box.w;
        rowY_ = y;
        raisedLo_ = INT32_MAX;
        raisedHi_ = INT32_MIN;
        noise_ = nullptr;
        if (ci_.dither) {
            const uint8_t* table = DitherTableData();
            static const uint8_t kZero[kDitherTableSize] = {};
            noise_ = table != nullptr ? table + ((static_cast<uint32_t>(y) & 511u) << 9) : kZero;
        }

        // The pieces of the row, in box indices.
        TPixelRun every, rimLeft, middle, rimRight, fade;
        if (hardRow_) {
            // The touched pixels and the full ones among them, drawn together.
            if (li_.small) {
                every = {0, count};
            } else {
                const TCornerSplit split = CornerSplit(y, count);
                every = split.touched;
                middle = split.full;
            }
            sampler_.SetRow(y);
        } else if (li_.small) {
            every = {0, count};
            sampler_.SetRow(y);
        } else if (ci_.fade) {
            fade = RowRunByCentres(li_.radius8Sq, li_.rowDx8, int64_t{li_.rowDy8} + 4, 8, count);
        } else {
            const TCornerSplit split = CornerSplit(y, count);
            rimLeft = {split.touched.lo, split.full.lo};
            middle = split.full;
            rimRight = {split.full.hi, split.touched.hi};
            // The sample rows are prepared when a rim pixel first needs them (Sampled).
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
            if (hardRow_) {
                HardRow(Cut(every, a, b), Cut(middle, a, b));
                continue;
            }
            Every(Cut(every, a, b));
            Sampled(Cut(rimLeft, a, b));
            Middle(Cut(middle, a, b));
            Sampled(Cut(rimRight, a, b));
            Fade(Cut(fade, a, b));
        }
    }

private:
    // Row y split by its pixels' corners (the row fields of the working state set).
    [[gnu::always_inline]] TCornerSplit CornerSplit(int y, int count) {
        const int64_t top = int64_t{li_.rowDy8}, bottom = top + 8;
        int64_t mTop, mBottom;
        if (cornerWidths_) {
            mTop = cornerWidths_->At(top);
            mBottom = cornerWidths_->At(bottom);
        } else {
            // The bottom corner row of one row is the top one of the next.
            mTop = y == cornerRow_ + 1 ? cornerBottom_ : HalfWidthBelow(li_.radius8Sq - top * top);
            mBottom = 2 * bottom * bottom <= li_.radius8Sq ? HalfWidthFrom(li_.radius8Sq - bottom * bottom, mTop)
                                                           : HalfWidthBelow(li_.radius8Sq - bottom * bottom);
            cornerRow_ = y;
            cornerBottom_ = mBottom;
        }
        return SplitRowByCornerWidths(mTop, mBottom, li_.rowDx8, 8, count);
    }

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

    [[gnu::always_inline]] void Write(int i, int t) {
        if constexpr (kBits) {
            uint8_t& byte = row_[i >> 3].c;
            const uint8_t bit = static_cast<uint8_t>(1u << (i & 7));
            byte = (li_.color.c & 1) ? (byte | bit) : (byte & ~bit);
        } else if constexpr (kBytes) {
            const bool changed = WriteDisc8(row_[i].c, li_.color.c, t, li_.maximum, ci_.unite);
            if (track_ && changed) Raise(i);
        } else {
            WriteDisc32(row_[i], li_.color, t, ci_.compose);
        }
    }

    // Small discs: every pixel sub-sampled (1-bit with fade: full), the value from the fade table when set.
    void Every(TPixelRun run) {
        if (run.Empty()) return;
        if (!ci_.fade) {
            Sampled(run);
            return;
        }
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
        if constexpr (kBytes) {
            if (MaximumSamples()) {
                // Keep the larger value. A pixel already at the start value or above keeps it whatever its
                // coverage, so it is passed over before its samples are counted (and a row whose rim
                // lies wholly on earlier stamps never prepares its sample rows).
                uint8_t* p = &row_[0].c;
                for (int k = run.lo; k < run.hi; ++k) {
                    const int x = X(k);
                    uint8_t& d = p[x - base_];
                    if (d >= start_) continue;
                    sampler_.SetRow(rowY_);
                    const uint8_t v = sampledValue_[static_cast<size_t>(sampler_.Hits(x))];
                    if (d < v) {
                        d = v;
                        if (track_) Raise(x - base_);
                    }
                }
                return;
            }
        }
        sampler_.SetRow(rowY_);
        if (PlainSamples()) {
            // Pixel's rule with nothing but the coverage to apply: the value by hits, written as it is
            // (a value of 0 too, which still gives a transparent 32-bit pixel the colour).
            if constexpr (std::is_same_v<P, TBpp32>) {
                sampler_.EachHits(X(run.lo), X(run.hi), [&](int x, int hits) __attribute__((always_inline)) {
                    Write(x - base_, sampledValue_[static_cast<size_t>(hits)]);
                });
                return;
            }
            for (int k = run.lo; k < run.hi; ++k) {
                const int x = X(k);
                Write(x - base_, sampledValue_[static_cast<size_t>(sampler_.Hits(x))]);
            }
            return;
        }
        Masked(run, [&](int k, int m) { Pixel(k, start_, true, m); });
    }

    // The touched run of a small hard disc's row in this tile, its full pixels at the start value.
    void HardRow(TPixelRun run, TPixelRun full) {
        if constexpr (std::is_same_v<P, TBpp32>) HardRow32Run(run, full);
    }
    void HardRow32Run(TPixelRun run, TPixelRun full) {
        if (run.Empty()) return;
        THardRow32 h;
        int32_t widths[8];
        h.rows = sampler_.Rows();
        for (int j = 0; j < h.rows; ++j) widths[j] = static_cast<int32_t>(sampler_.RowHalfWidth(j));
        h.halfWidths = widths;
        h.grid = sampler_.Grid();
        // Within a few pixels of the centre: small.
        h.base = static_cast<int32_t>(int64_t{h.grid} * X(run.lo) - sampler_.CentreX());
        if (!full.Empty()) {
            h.fullLo = full.lo - run.lo;
            h.fullHi = full.hi - run.lo;
        }
        h.fullValue = start_;
        h.values = sampledValue_.data();
        h.colour = li_.color;
        const int i0 = X(run.lo) - base_;
        HardRow32(row_ + i0, run.hi - run.lo, 128 - i0, h);
    }

    bool MaximumSamples() const {
        return kBytes && li_.maximum && sampler_.Tabled() && mask_ == nullptr && noise_ == nullptr;
    }

    bool PlainSamples() const {
        return !kBits && sampler_.Tabled() && mask_ == nullptr && noise_ == nullptr && ci_.antialias &&
               !(kBytes && li_.maximum);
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
            } else if (li_.maximum) {
                // The table's rule written out, so that the loop runs a vector at a time.
                const auto v = static_cast<uint8_t>(start_);
                if (track_) {
                    MaximumRaising(p, i0, i1, v);
                    return;
                }
                for (int i = i0; i < i1; ++i) p[i] = std::max(p[i], v);
            } else {
                for (int i = i0; i < i1; ++i) p[i] = constLut_[p[i]];
            }
        } else {
            Middle32(i0, i1);
        }
    }

    [[gnu::always_inline]] void Raise(int i) {
        raisedLo_ = std::min(raisedLo_, base_ + i);
        raisedHi_ = std::max(raisedHi_, base_ + i + 1);
    }

    // p[i] = max(p[i], v) over [i0, i1), the raised ones marked: stored like the plain loop, the changed
    // lanes of sixty-four bytes gathered into one mask.
    void MaximumRaising(uint8_t* p, int i0, int i1, uint8_t v) {
        int first = -1, last = -1;
        int i = i0;
#if defined(__SSE2__)
        const __m128i value = _mm_set1_epi8(static_cast<char>(v));
        auto kept16 = [&](int at) __attribute__((always_inline)) {
            auto* q = reinterpret_cast<__m128i*>(p + at);
            const __m128i old = _mm_loadu_si128(q);
            const __m128i raised = _mm_max_epu8(old, value);
            _mm_storeu_si128(q, raised);
            return static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(raised, old))));
        };
        for (; i + 64 <= i1; i += 64) {
            const uint64_t kept = kept16(i) | kept16(i + 16) << 16 | kept16(i + 32) << 32 | kept16(i + 48) << 48;
            if (kept == ~uint64_t{0}) continue;
            if (first < 0) first = i + std::countr_zero(~kept);
            last = i + 63 - std::countl_zero(~kept);
        }
        for (; i + 16 <= i1; i += 16) {
            const unsigned kept = static_cast<unsigned>(kept16(i));
            if (kept == 0xFFFFu) continue;
            const unsigned changed = ~kept & 0xFFFFu;
            if (first < 0) first = i + std::countr_zero(changed);
            last = i + 31 - std::countl_zero(changed);
        }
#endif
        for (; i < i1; ++i)
            if (p[i] < v) {
                p[i] = v;
                if (first < 0) first = i;
                last = i;
            }
        if (first < 0) return;
        Raise(first);
        Raise(last);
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

    // The fade index (d2 >> 8) * fadeScale / (radius8Sq >> 8) of a pixel centre inside the disc, without a
    // division: the fixed-point quotient is the true one or one less (the step is rounded down and
    // d2 >> 8 < 2^32), and one integer test finds which.
    int FadeIndex(int64_t d2) const {
        if (fadeDivisor_ == 0) return 0;
        const int64_t a = d2 >> 8;
        int64_t q = (a * fadeStep_) >> 32;
        if ((q + 1) * fadeDivisor_ <= a * li_.fadeScale) ++q;
        return static_cast<int>(q);
    }

    // The fade value of every d2 >> 8 the rows can reach (from the row nearest the centre out to the rim),
    // so that a pixel costs one lookup; made only while it stays small enough to sit in the cache, and
    // smaller than the area the rows cover (not for a lone row).
    void MakeFadeLookup(int firstRow, int endRow) {
        const int64_t cy = li_.cy8 - 4;  // the pixel-centre offset of row 0
        int64_t nearest = std::min(std::abs(8 * int64_t{firstRow} - cy), std::abs(8 * (int64_t{endRow} - 1) - cy));
        if (8 * int64_t{firstRow} <= cy && cy <= 8 * (int64_t{endRow} - 1)) nearest = 0;
        const int64_t divisor = fadeDivisor_;
        const int64_t first = std::min((nearest * nearest) >> 8, divisor);
        const int64_t entries = divisor - first + 1;
        if (entries > kFadeLookupMax || entries > (int64_t{endRow} - firstRow) * li_.clip->w) return;
        fadeLookup_ = FadeLookupFor(li_.fadeTable, li_.fadeScale, divisor, first);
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
        if (fadeLookup_) {
            // Every d2 >> 8 of these rows lies in the lookup.
            const uint8_t* lookup = fadeLookup_->values.get() - fadeLookup_->first;
            int k = run.lo;
            if constexpr (std::is_same_v<P, TBpp32>) {
                if (ci_.compose) {
                    const int done = FadeRun32(row_ + i, run.hi - run.lo, dx, dy2, lookup, li_.color);
                    k += done;
                    i += done;
                    dx += 8 * int64_t{done};
                }
            }
            for (; k < run.hi; ++k, ++i, dx += 8) {
                const int t = lookup[(dx * dx + dy2) >> 8];
                if (t != 0) Write(i, t);
            }
            return;
        }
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
    int64_t fadeStep_ = 0;
    std::shared_ptr<const TFadeLookup> fadeLookup_;
    std::shared_ptr<const THalfWidthTable> cornerWidths_;  // by corner row, for small repeated discs
    uint8_t constLut_[256] = {};
    std::array<uint8_t, CCircleSampler::kCoverageTableMax + 1> sampledValue_;  // by hits, when tabled
    bool hardRow_ = false;        // rows drawn by HardRow
    bool track_ = false;          // Row finds the columns it raised
    int raisedLo_ = 0, raisedHi_ = 0;
    int cornerRow_ = INT32_MIN;   // the last row split by corners, and its bottom half-width
    int64_t cornerBottom_ = -1;
    int rowY_ = INT32_MIN;        // the row being drawn, whose sample rows Sampled prepares
    // Per row and tile run.
    const uint8_t* noise_ = nullptr;
    P* row_ = nullptr;
    int base_ = 0;
};

}  // namespace vuvo
