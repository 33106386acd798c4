/*
 * Blurs tiled images with a Gaussian or a box window, one direction per pass, within an area
 * clipped to the image. The four pass functions clip, choose a sum type wide enough for the
 * weights or window, and split the area into bands along the 128-pixel tile grid for RunBands.
 * Inside a band, source pixels become alpha-weighted lanes, the lanes are summed, and CLanes turns
 * them back into pixels using the weight that lay inside the area. Workers share an atomic
 * progress counter. Source lines or columns found to be zero leave the destination as it was, and
 * a cancelled pass returns false.
 */
#include "algorithms/blur/blur_passes.h"

#include <cmath>
#include <type_traits>
#include <vector>

#include "algorithms/blur/blur_kernels.h"
#include "algorithms/blur/gauss_blur.h"

namespace vuvo::blur_detail {

using filter_detail::CClip;
using filter_detail::ClipArea;
using filter_detail::LoadSpan;
using filter_detail::StoreSpan;
using filter_detail::TileRow;

namespace {

// Per pixel kind: the lanes a pixel contributes to the sums (alpha and alpha-weighted colour for 32 bits,
// the value for 8 bits) and the pixel made from the sums and the weight total.
template <class P>
struct CLanes;

template <>
struct CLanes<TBpp32> {
    static constexpr int kCount = 4;
    // Weighting colour by alpha keeps the colour of transparent pixels out of the average. An
    // opaque pixel with red 100 next to a fully transparent one with red 200 gives A = 255 and R =
    // 25500 over two pixels, so Make returns alpha 127 and red 100, not 150. A lane is at most 255
    // * 255 = 65025, the bound behind Fits32 and Fits32Window.
    static void Load(TBpp32 p, int32_t* o) {
        const int a = p.A();
        o[0] = a;
        o[1] = a * p.R();
        o[2] = a * p.G();
        o[3] = a * p.B();
    }
    template <class S>
    static TBpp32 Make(const S* acc, S total) {
        // A zero alpha sum would be the divisor of all three colours, so it has to be caught
        // before either branch.
        if (acc[0] == 0 || total == 0) return TBpp32{0};
        const S a = acc[0];
        // The reciprocal route holds while the divisors stay below 2^31: a true quotient then
        // misses the next integer by at least 1 / 2^31, about 4.7e-10, well above the nudge of
        // 1e-11 in SmallQuotient. Larger sums, possible with the unsigned and 64-bit types, take
        // the integer divisions below.
        if (static_cast<int64_t>(a) < (int64_t{1} << 31) && static_cast<int64_t>(total) < (int64_t{1} << 31)) {
            // Quotients of at most 255: through reciprocals instead of four divisions.
            const double inv = 1.0 / static_cast<double>(a);
            return MakeBpp32(SmallQuotient(static_cast<double>(a), 1.0 / static_cast<double>(total)),
                             SmallQuotient(static_cast<double>(acc[1]), inv),
                             SmallQuotient(static_cast<double>(acc[2]), inv),
                             SmallQuotient(static_cast<double>(acc[3]), inv));
        }
        return MakeBpp32(static_cast<int>(a / total), static_cast<int>(acc[1] / a), static_cast<int>(acc[2] / a),
                         static_cast<int>(acc[3] / a));
    }
};

template <>
struct CLanes<TBpp8> {
    static constexpr int kCount = 1;
    static void Load(TBpp8 p, int32_t* o) { o[0] = p.c; }
    template <class S>
    static TBpp8 Make(const S* acc, S total) {
        // Eight-bit pixels have no alpha, so this is a plain weighted mean rounded down: values 10
        // and 13 with weight 1 each give 23 / 2 = 11.
        if (acc[0] == 0 || total == 0) return TBpp8{0};
        return TBpp8{static_cast<uint8_t>(acc[0] / total)};
    }
};

// A pixel's lanes stored into planes n apart (pixel i of plane l at l n + i), and the pixel made back.
template <class P>
void LoadPlanar(P p, int32_t* planes, int n, int i) {
    int32_t v[CLanes<P>::kCount];
    CLanes<P>::Load(p, v);
    for (int l = 0; l < CLanes<P>::kCount; ++l) planes[static_cast<size_t>(l) * n + i] = v[l];
}
// Gathers one pixel's lanes from the planes; with n = 5, lane 2 of pixel 3 is read from index 13.
// S may be wider than the 32-bit lanes that LoadPlanar writes, since the sums can need 64 bits
// where single values do not.
template <class P, class S>
P MakePlanar(const S* sums, int n, int i, S total) {
    S v[CLanes<P>::kCount];
    for (int l = 0; l < CLanes<P>::kCount; ++l) v[l] = sums[static_cast<size_t>(l) * n + i];
    return CLanes<P>::template Make<S>(v, total);
}

template <class P>
bool AnyNonZero(const P* p, int n) {
    for (int i = 0; i < n; ++i)
        if (p[i].c != 0) return true;
    return false;
}

// The bands of a horizontal pass: tile rows of the clipped area.
struct CBands {
    int first = 0;
    int count = 0;
};
// The area is half open, so the last band comes from hi - 1. For 100 .. 300 the bands are tiles 0,
// 1 and 2, count 3; an area ending at 256 stops at tile 1. The first and last bands may cover only
// part of a tile, so callers clamp each band to the area again.
CBands Bands(int lo, int hi) {
    if (lo >= hi) return {};
    return {lo >> 7, ((hi - 1) >> 7) - (lo >> 7) + 1};
}

// Maps this pass's done / total into its slice of the whole job: base 50 and span 50 with half the
// lines done reports 75. A null run means nobody is listening, and an empty pass must not divide
// by zero.
void Report(const CPassProgress& p, int worker, int done, int total) {
    if (p.run != nullptr && total > 0) p.run->Report(worker, p.base + p.span * done / total);
}

bool Stopped(const CPassProgress& p) { return p.run != nullptr && p.run->Cancelled(); }

// Full symmetric Gaussian kernel wk[0 .. 2 count] and its running sums cum[0 .. 2 count + 1].
struct CKernel {
    // A negative count marks a deviation for which there is no kernel; the passes test for it and
    // return without touching the destination.
    int count = -1;
    std::vector<int> wk;
    std::vector<int64_t> cum;
    int64_t total = 0;
};
// Offsets beyond the area's extent along the pass never reach a sample inside it, so the kernel is cut
// there: the same result, without buffers sized by a huge deviation.
CKernel MakeKernel(double s, int extent) {
    CKernel k;
    const int count = GaussKernel(s, nullptr);
    if (count < 0) return k;
    // Clamping before the vectors are sized keeps memory bounded by the area, even when the
    // deviation asks for a far wider kernel.
    k.count = std::min(count, std::max(extent, 0));
    std::vector<int> half(k.count + 1);
    for (int i = 0; i <= k.count; ++i)
        half[i] = static_cast<int>(64.0 * std::exp(-(static_cast<double>(i) * i) / (2.0 * s * s)));
    k.wk.resize(2 * k.count + 1);
    for (int i = -k.count; i <= k.count; ++i) k.wk[i + k.count] = half[std::abs(i)];
    k.cum.assign(k.wk.size() + 1, 0);
    // cum[i] is the sum of the weights before i, so taps lo .. hi weigh cum[hi + 1] - cum[lo]
    // without a loop. For weights 38, 64, 38 it holds 0, 38, 102, 140, and taps 1 .. 2 weigh 140 -
    // 38 = 102.
    for (size_t i = 0; i < k.wk.size(); ++i) k.cum[i + 1] = k.cum[i] + k.wk[i];
    k.total = k.cum.back();
    return k;
}

// Sums fit 32 bits when every lane's weighted total stays below 2^31.
bool Fits32(int64_t weightTotal) { return weightTotal * 65025 < (int64_t{1} << 31); }

// One Gaussian output line: in[0 .. n) premultiplied into pm, out[i] for every i.
template <class P, class S>
void GaussLine(const int32_t* pm, int n, const CKernel& k, P* out) {
    constexpr int L = CLanes<P>::kCount;
    const int c = k.count;
    for (int i = 0; i < n; ++i) {
        // Taps that would read outside the line are dropped. With c = 3, n = 10 and i = 1, taps 2
        // .. 6 remain and read pixels 0 .. 4.
        const int lo = std::max(0, c - i);
        const int hi = std::min(2 * c, c + n - 1 - i);
        S acc[L] = {};
        const int32_t* base = pm + static_cast<ptrdiff_t>(i - c) * L;
        for (int t = lo; t <= hi; ++t) {
            const S w = k.wk[t];
            const int32_t* v = base + t * L;
            for (int l = 0; l < L; ++l) acc[l] += w * v[l];
        }
        // Dividing by the weight of the taps that were used, not by the full total, keeps the ends
        // of the line from fading towards 0.
        out[i] = CLanes<P>::template Make<S>(acc, static_cast<S>(k.cum[hi + 1] - k.cum[lo]));
    }
}

// One Gaussian output line with 32-bit sums, lane by lane: the interior (full kernel) as whole-row
// weighted adds, the ends (kernel cut by the area) pixel by pixel.
template <class P>
void GaussLinePlanar(const P* in, int n, const CKernel& k, P* out, std::vector<int32_t>& planes,
                     std::vector<int32_t>& acc) {
    constexpr int L = CLanes<P>::kCount;
    const int c = k.count;
    planes.resize(static_cast<size_t>(L) * n);
    // The sums must be cleared for each line: the vector is reused from line to line, and the
    // tap-by-tap route below adds to what it finds.
    acc.assign(static_cast<size_t>(L) * n, 0);
    for (int i = 0; i < n; ++i) {
        int32_t v[L];
        CLanes<P>::Load(in[i], v);
        for (int l = 0; l < L; ++l) planes[static_cast<size_t>(l) * n + i] = v[l];
    }
    // The interior is where the whole kernel fits. For n = 10 and c = 3 it is 3 .. 6; for n = 5
    // and c = 3 both bounds are 3, the interior is empty and the edge code makes all five pixels.
    // The max keeps inner1 from falling below inner0, which would make pixels twice.
    const int inner0 = std::min(c, n), inner1 = std::max(inner0, n - c);
    if (inner1 > inner0 && 2 * c + 1 <= kMaxWeightedRows) {
        // Each block of sums stays in registers across the taps (the rows are the plane at each offset).
        const int32_t* rows[kMaxWeightedRows];
        for (int l = 0; l < L; ++l) {
            // A horizontal blur becomes a sum of rows by treating the plane shifted by t as row t.
            // A non-empty interior implies inner0 == c, so row 0 starts at column 0 and the last
            // row ends at column n - 1, inside the plane.
            for (int t = 0; t <= 2 * c; ++t) rows[t] = &planes[static_cast<size_t>(l) * n + inner0 - c + t];
            WeightedRows(&acc[static_cast<size_t>(l) * n + inner0], rows, k.wk.data(), 2 * c + 1, inner1 - inner0);
        }
    } else if (inner1 > inner0) {
        // With more than 64 taps the fixed row table is too small, so each tap is added across the
        // whole interior in turn.
        for (int t = 0; t <= 2 * c; ++t)
            for (int l = 0; l < L; ++l)
                AccumulateWeighted(&acc[static_cast<size_t>(l) * n + inner0],
                                   &planes[static_cast<size_t>(l) * n + inner0 - c + t], k.wk[t], inner1 - inner0);
    }
    const int32_t full = static_cast<int32_t>(k.total);
    if constexpr (L == 4) {
        // The sums are already laid out as planes n apart, so passing the interior's start with
        // stride n converts it in place. An empty interior passes a count of 0.
        MakePixels32(&acc[inner0], static_cast<size_t>(n), full, out + inner0, inner1 - inner0);
    } else {
        for (int i = inner0; i < inner1; ++i) {
            int32_t a[L];
            for (int l = 0; l < L; ++l) a[l] = acc[static_cast<size_t>(l) * n + i];
            out[i] = CLanes<P>::template Make<int32_t>(a, full);
        }
    }
    // Makes one pixel near an end of the line, with the kernel cut to the taps inside it and the
    // divisor cut to match, as GaussLine does for every pixel.
    auto edge = [&](int i) {
        const int lo = std::max(0, c - i), hi = std::min(2 * c, c + n - 1 - i);
        int32_t a[L] = {};
        for (int t = lo; t <= hi; ++t)
            for (int l = 0; l < L; ++l) a[l] += k.wk[t] * planes[static_cast<size_t>(l) * n + i - c + t];
        out[i] = CLanes<P>::template Make<int32_t>(a, static_cast<int32_t>(k.cum[hi + 1] - k.cum[lo]));
    };
    for (int i = 0; i < inner0; ++i) edge(i);
    for (int i = inner1; i < n; ++i) edge(i);
}

template <class Tiled, class S>
bool GaussX(const CClip& c, const Tiled& src, Tiled& dst, const CKernel& k, const CPassProgress& progress) {
    using P = typename Tiled::PixelType;
    constexpr int L = CLanes<P>::kCount;
    const CBands bands = Bands(c.y0, c.y1);
    std::atomic<int> done{0};
    const int n = c.W();
    filter_detail::RunBands(bands.count, progress.run, [&](int b, int worker) {
        std::vector<P> in(n), out(n);
        std::vector<int32_t> pm, acc;
        // The band's tile row is cut to the clipped area, since the first and last bands may start
        // or stop inside a tile.
        const int r0 = std::max(c.y0, (bands.first + b) << 7), r1 = std::min(c.y1, (bands.first + b + 1) << 7);
        for (int y = r0; y < r1; ++y) {
            if (Stopped(progress)) return;
            LoadSpan(src, y, c.x0, c.x1, in.data());
            // The line is counted before the zero test, so skipped lines still move the progress
            // forward.
            const int d = done.fetch_add(1, std::memory_order_relaxed) + 1;
            // A zero source line would blur to zero; it is not stored, and the destination keeps
            // what it held there.
            if (!AnyNonZero(in.data(), n)) continue;
            // The sum type chosen by the pass also decides the layout: planes and vector kernels
            // for 32 bits, interleaved lanes and the scalar loop for 64 bits.
            if constexpr (std::is_same_v<S, int32_t>) {
                GaussLinePlanar(in.data(), n, k, out.data(), pm, acc);
            } else {
                pm.resize(static_cast<size_t>(n) * L);
                for (int i = 0; i < n; ++i) CLanes<P>::Load(in[i], &pm[static_cast<size_t>(i) * L]);
                GaussLine<P, S>(pm.data(), n, k, out.data());
            }
            StoreSpan(dst, y, c.x0, c.x1, out.data());
            if (y % 10 == 0) Report(progress, worker, d, c.H());
        }
    });
    return !Stopped(progress);
}

// Which columns of the strip x0 .. x1 - 1 hold anything but 0 over rows y0 .. y1 - 1; false when none.
template <class Tiled>
bool ColumnFlags(const Tiled& src, int x0, int x1, int y0, int y1, uint8_t* flags) {
    using P = typename Tiled::PixelType;
    const int n = x1 - x0;
    std::fill(flags, flags + n, 0);
    // The strip must lie within one tile column, because a single column index is used for all of
    // its rows.
    const int column = x0 >> 7;
    for (int y = y0; y < y1;) {
        // Moves from tile to tile: rows starting at 100 are handled as 100 .. 127, then 128 ..
        // 255, and so on. A tile without stored pixels is then settled by its fill value alone,
        // without visiting its rows.
        const int cellEnd = std::min(y1, ((y >> 7) + 1) << 7);
        typename Tiled::FillType fill{};
        if (TileRow(src, column, y, &fill) == nullptr) {
            if (fill.c != 0) std::fill(flags, flags + n, 1);
        } else {
            for (int yy = y; yy < cellEnd; ++yy) {
                const P* row = TileRow(src, column, yy, &fill) + (x0 & 127);
                for (int i = 0; i < n; ++i) flags[i] |= row[i].c != 0;
            }
        }
        y = cellEnd;
    }
    return std::any_of(flags, flags + n, [](uint8_t f) { return f != 0; });
}

// Writes out at row y of the strip, keeping the destination where a column is not flagged.
template <class Tiled>
void StoreFlagged(Tiled& dst, int y, int x0, int x1, const uint8_t* flags, bool allFlagged,
                  typename Tiled::PixelType* out, typename Tiled::PixelType* keep) {
    // Unflagged columns have a zero source, so their destination pixels are read back into out
    // before the span is stored whole. This overwrites out in place, and the caller must fill it
    // anew for each row.
    if (!allFlagged) {
        LoadSpan(dst, y, x0, x1, keep);
        for (int i = 0; i < x1 - x0; ++i)
            if (!flags[i]) out[i] = keep[i];
    }
    StoreSpan(dst, y, x0, x1, out);
}

template <class Tiled, class S>
bool GaussY(const CClip& c, const Tiled& src, Tiled& dst, const CKernel& k, const CPassProgress& progress) {
    using P = typename Tiled::PixelType;
    constexpr int L = CLanes<P>::kCount;
    const CBands bands = Bands(c.x0, c.x1);
    std::atomic<int> done{0};
    const int K = 2 * k.count + 1;
    filter_detail::RunBands(bands.count, progress.run, [&](int b, int worker) {
        const int x0 = std::max(c.x0, (bands.first + b) << 7), x1 = std::min(c.x1, (bands.first + b + 1) << 7);
        const int n = x1 - x0;
        uint8_t flags[128];
        // A strip with a zero source is counted as finished and left alone, which also saves
        // allocating the ring.
        if (!ColumnFlags(src, x0, x1, c.y0, c.y1, flags)) {
            done.fetch_add(n, std::memory_order_relaxed);
            return;
        }
        const bool allFlagged = std::all_of(flags, flags + n, [](uint8_t f) { return f != 0; });
        // The rows under the kernel are kept premultiplied in a ring, each row as planes of its lanes; a ring past 16 MB (a huge deviation)
        // is replaced by reading each row again for every tap.
        const int ringRows = std::min(K, c.H());
        // For a full strip of 128 pixels with four lanes a row takes 2048 bytes, so the ring holds
        // up to 8192 rows before the pass falls back to reading rows again.
        const bool useRing = static_cast<int64_t>(ringRows) * n * L * 4 <= (int64_t{16} << 20);
        std::vector<int32_t> ring(useRing ? static_cast<size_t>(ringRows) * n * L : static_cast<size_t>(n) * L);
        std::vector<S> acc(static_cast<size_t>(n) * L);
        P in[128], out[128], keep[128];
        int loaded = c.y0;  // next source row to bring into the ring
        for (int y = c.y0; y < c.y1; ++y) {
            if (Stopped(progress)) return;
            // Before the first output row this brings in the rows down to k.count below it, and
            // afterwards one row per step until the area ends. It has to run before the sums,
            // which read every slot under the kernel.
            for (; useRing && loaded < c.y1 && loaded <= y + k.count; ++loaded) {
                LoadSpan(src, loaded, x0, x1, in);
                int32_t* slot = &ring[static_cast<size_t>((loaded - c.y0) % ringRows) * n * L];
                for (int i = 0; i < n; ++i) LoadPlanar(in[i], slot, n, i);
            }
            // These bounds do for rows what GaussLine does for pixels: taps above c.y0 or below
            // c.y1 - 1 are cut, and the divisor taken from cum shrinks with them.
            const int lo = std::max(0, k.count - (y - c.y0));
            const int hi = std::min(2 * k.count, k.count + (c.y1 - 1 - y));
            if constexpr (std::is_same_v<S, int32_t>) {
                // The ring's rows under the kernel summed a block at a time, the sums in registers.
                if (useRing && hi - lo + 1 <= kMaxWeightedRows) {
                    const int32_t* rows[kMaxWeightedRows];
                    for (int t = lo; t <= hi; ++t)
                        rows[t - lo] = &ring[static_cast<size_t>((y - k.count + t - c.y0) % ringRows) * n * L];
                    // The weights are advanced by lo to match rows[t - lo], which starts at 0. All
                    // lanes are summed as a single row of n * L values, because a ring row stores
                    // its planes one after another.
                    WeightedRows(acc.data(), rows, k.wk.data() + lo, hi - lo + 1, n * L);
                    const S total = static_cast<S>(k.cum[hi + 1] - k.cum[lo]);
                    if constexpr (L == 4)
                        MakePixels32(acc.data(), static_cast<size_t>(n), total, out, n);
                    else
                        for (int i = 0; i < n; ++i) out[i] = MakePlanar<P, S>(acc.data(), n, i, total);
                    StoreFlagged(dst, y, x0, x1, flags, allFlagged, out, keep);
                    continue;
                }
            }
            // Reached with 64-bit sums, with more than 64 rows under the kernel, or without the
            // ring. The sums are built up tap by tap here, so they must start at zero for each
            // output row.
            std::fill(acc.begin(), acc.end(), S{0});
            for (int t = lo; t <= hi; ++t) {
                const int row = y - k.count + t;
                // Without the ring, its buffer is a scratch space of one row, refilled for each
                // tap. The source is read again long after earlier output rows were stored, so src
                // and dst have to be different images.
                if (!useRing) {
                    LoadSpan(src, row, x0, x1, in);
                    for (int i = 0; i < n; ++i) LoadPlanar(in[i], ring.data(), n, i);
                }
                const int32_t* v = useRing ? &ring[static_cast<size_t>((row - c.y0) % ringRows) * n * L] : ring.data();
                const S w = k.wk[t];
                S* a = acc.data();
                if constexpr (std::is_same_v<S, int32_t>)
                    AccumulateWeighted(a, v, w, n * L);
                else
                    for (int j = 0; j < n * L; ++j) a[j] += w * v[j];
            }
            const S total = static_cast<S>(k.cum[hi + 1] - k.cum[lo]);
            for (int i = 0; i < n; ++i) out[i] = MakePlanar<P, S>(acc.data(), n, i, total);
            StoreFlagged(dst, y, x0, x1, flags, allFlagged, out, keep);
        }
        const int d = done.fetch_add(n, std::memory_order_relaxed) + n;
        Report(progress, worker, d, c.W());
    });
    return !Stopped(progress);
}

// ---- Box ----------------------------------------------------------------------------------------------

// A window inside an area of this many pixels along the pass keeps its sums below 2^32.
bool Fits32Window(int extent) { return int64_t{extent} * 65025 < (int64_t{1} << 32); }

// Running-sum line over premultiplied values pm of columns start .. end - 1 (index 0 = start).
// S: uint32_t when a window's sums stay below 2^32 (at most 66051 pixels), else uint64_t.
template <class P, class S>
void BoxLine(const int32_t* pm, int n, int r, P* out) {
    constexpr int L = CLanes<P>::kCount;
    S acc[L] = {};
    S count = 0;
    // Window of output i: inputs i - r .. i + r inside 0 .. n - 1.
    const int lead = std::min(r, n);
    // Puts the first r pixels into the window before the loop, which then adds pixel i + r itself.
    // With n = 5 and r = 2, pixels 0 and 1 go in here and pixel 2 at i = 0, giving a count of 3;
    // at i = 2 the window holds all five.
    for (int k = 0; k < lead; ++k) {
        for (int l = 0; l < L; ++l) acc[l] += pm[k * L + l];
        ++count;
    }
    for (int i = 0; i < n; ++i) {
        const int add = i + r;
        if (add < n) {
            for (int l = 0; l < L; ++l) acc[l] += pm[static_cast<size_t>(add) * L + l];
            ++count;
        }
        // The pixel is made after the entering value is added and before the leaving one is
        // dropped, so the window is exactly i - r .. i + r. The count follows the sums and serves
        // as the divisor, which keeps shortened windows at the ends correct.
        out[i] = CLanes<P>::template Make<S>(acc, count);
        const int drop = i - r;
        if (drop >= 0) {
            // Only values added earlier are taken away, so the unsigned sums do not wrap below
            // zero.
            for (int l = 0; l < L; ++l) acc[l] -= pm[static_cast<size_t>(drop) * L + l];
            --count;
        }
    }
}

template <class Tiled>
void BoxRowX(const CClip& c, int y, int r, const Tiled& src, Tiled& dst, std::vector<typename Tiled::PixelType>& in,
             std::vector<int32_t>& pm, std::vector<typename Tiled::PixelType>& out) {
    using P = typename Tiled::PixelType;
    constexpr int L = CLanes<P>::kCount;
    // The empty-line test reads from start - r to end + r, both included (end itself excluded from the area).
    const int rs0 = std::max(c.x0 - r, 0), rs1 = std::min<int64_t>(int64_t{c.x1} + r + 1, src.width);
    const int span = static_cast<int>(rs1 - rs0);
    in.resize(span);
    LoadSpan(src, y, rs0, static_cast<int>(rs1), in.data());
    if (!AnyNonZero(in.data(), span)) return;
    const int n = c.W();
    pm.resize(static_cast<size_t>(n) * L);
    out.resize(n);
    // The span read for the zero test starts at rs0, up to r pixels left of the area. The blur
    // itself uses the area alone: pixels outside it can cause the line to be written but do not
    // enter the averages.
    const P* area = in.data() + (c.x0 - rs0);
    for (int i = 0; i < n; ++i) CLanes<P>::Load(area[i], &pm[static_cast<size_t>(i) * L]);
    if (Fits32Window(n))
        BoxLine<P, uint32_t>(pm.data(), n, r, out.data());
    else
        BoxLine<P, uint64_t>(pm.data(), n, r, out.data());
    StoreSpan(dst, y, c.x0, c.x1, out.data());
}

template <class Tiled>
bool BoxX(const CClip& c, const Tiled& src, Tiled& dst, int r, const CPassProgress& progress) {
    using P = typename Tiled::PixelType;
    const CBands bands = Bands(c.y0, c.y1);
    std::atomic<int> done{0};
    filter_detail::RunBands(bands.count, progress.run, [&](int b, int worker) {
        std::vector<P> in, out;
        std::vector<int32_t> pm;
        const int r0 = std::max(c.y0, (bands.first + b) << 7), r1 = std::min(c.y1, (bands.first + b + 1) << 7);
        for (int y = r0; y < r1; ++y) {
            if (Stopped(progress)) return;
            BoxRowX(c, y, r, src, dst, in, pm, out);
            const int d = done.fetch_add(1, std::memory_order_relaxed) + 1;
            if (y % 10 == 0) Report(progress, worker, d, c.H());
        }
    });
    return !Stopped(progress);
}

// A vertical strip x0 .. x1 - 1 (one tile column at most) of rows c.y0 .. c.y1 - 1.
template <class Tiled, class S>
void BoxStripY(const CClip& c, int x0, int x1, int r, const Tiled& src, Tiled& dst,
               const std::function<bool()>& stopped) {
    using P = typename Tiled::PixelType;
    constexpr int L = CLanes<P>::kCount;
    const int n = x1 - x0;
    uint8_t flags[128];
    // The flags look at rows beyond the area as well, like the test in BoxRowX, while the sums
    // below stay inside it. A column with something only outside the area is therefore flagged and
    // stored as zero.
    const int rs0 = std::max(c.y0 - r, 0), rs1 = static_cast<int>(std::min<int64_t>(int64_t{c.y1} + r + 1, src.height));
    if (!ColumnFlags(src, x0, x1, rs0, rs1, flags)) return;
    const bool allFlagged = std::all_of(flags, flags + n, [](uint8_t f) { return f != 0; });
    std::vector<S> acc(static_cast<size_t>(n) * L, 0);
    // Room for one row of a strip at its widest, 128 pixels of four lanes. The lanes are
    // interleaved here, which is why Make can be given a pointer straight into the sums.
    int32_t pm[128 * 4];
    P in[128], out[128], keep[128];
    S count = 0;
    // Adds or removes one source row and keeps count in step. A leaving row is read from src again
    // instead of being kept, and its output row has been stored by then, so src must not be the
    // image being written.
    auto add = [&](int row, int sign) {
        LoadSpan(src, row, x0, x1, in);
        for (int i = 0; i < n; ++i) CLanes<P>::Load(in[i], pm + i * L);
        S* a = acc.data();
        if (sign > 0) {
            for (int j = 0; j < n * L; ++j) a[j] += static_cast<S>(pm[j]);
            ++count;
        } else {
            for (int j = 0; j < n * L; ++j) a[j] -= static_cast<S>(pm[j]);
            --count;
        }
    };
    // The first r rows of the area enter ahead of the loop, or all of them if the area is shorter
    // than that; row y + r then joins in the loop as long as it lies inside.
    const int lead = std::min(c.y0 + r, c.y1);
    for (int k = c.y0; k < lead; ++k) add(k, 1);
    for (int y = c.y0; y < c.y1; ++y) {
        if (stopped()) return;
        if (y + r < c.y1) add(y + r, 1);
        for (int i = 0; i < n; ++i) out[i] = CLanes<P>::template Make<S>(&acc[static_cast<size_t>(i) * L], count);
        StoreFlagged(dst, y, x0, x1, flags, allFlagged, out, keep);
        // Removal comes after the row is stored, so output y still includes row y - r.
        if (y - r >= c.y0) add(y - r, -1);
    }
}

template <class Tiled>
bool BoxY(const CClip& c, const Tiled& src, Tiled& dst, int r, const CPassProgress& progress) {
    const CBands bands = Bands(c.x0, c.x1);
    std::atomic<int> done{0};
    filter_detail::RunBands(bands.count, progress.run, [&](int b, int worker) {
        const int x0 = std::max(c.x0, (bands.first + b) << 7), x1 = std::min(c.x1, (bands.first + b + 1) << 7);
        // The extent along the pass is the area's height, not the width of the strip, so the sum
        // type is the same for every strip.
        if (Fits32Window(c.H()))
            BoxStripY<Tiled, uint32_t>(c, x0, x1, r, src, dst, [&] { return Stopped(progress); });
        else
            BoxStripY<Tiled, uint64_t>(c, x0, x1, r, src, dst, [&] { return Stopped(progress); });
        const int d = done.fetch_add(x1 - x0, std::memory_order_relaxed) + (x1 - x0);
        Report(progress, worker, d, c.W());
    });
    return !Stopped(progress);
}

// A radius beyond the image's larger side gives the same windows as that side.
int ClampRadius(int r, int w, int h) { return std::clamp(r, 1, std::max({w, h, 1})); }

}  // namespace

template <class Tiled>
bool GaussPassX(const NRECT& area, const Tiled& src, Tiled& dst, double s, const CPassProgress& progress) {
    const CClip c = ClipArea(area, src.width, src.height);
    const CKernel k = MakeKernel(s, c.W());
    // An empty area or a missing kernel is not a failure: nothing is written and the result is
    // true unless the run was cancelled.
    if (c.Empty() || k.count < 0) return !Stopped(progress);
    return Fits32(k.total) ? GaussX<Tiled, int32_t>(c, src, dst, k, progress)
                           : GaussX<Tiled, int64_t>(c, src, dst, k, progress);
}

template <class Tiled>
bool GaussPassY(const NRECT& area, const Tiled& src, Tiled& dst, double s, const CPassProgress& progress) {
    const CClip c = ClipArea(area, src.width, src.height);
    // The kernel is cut to the height here, as the pass runs downwards; GaussPassX cuts it to the
    // width.
    const CKernel k = MakeKernel(s, c.H());
    if (c.Empty() || k.count < 0) return !Stopped(progress);
    return Fits32(k.total) ? GaussY<Tiled, int32_t>(c, src, dst, k, progress)
                           : GaussY<Tiled, int64_t>(c, src, dst, k, progress);
}

template <class Tiled>
bool BoxPassX(const NRECT& area, const Tiled& src, Tiled& dst, int r, const CPassProgress& progress) {
    const CClip c = ClipArea(area, src.width, src.height);
    if (c.Empty()) return !Stopped(progress);
    return BoxX(c, src, dst, ClampRadius(r, src.width, src.height), progress);
}

template <class Tiled>
bool BoxPassY(const NRECT& area, const Tiled& src, Tiled& dst, int r, const CPassProgress& progress) {
    const CClip c = ClipArea(area, src.width, src.height);
    if (c.Empty()) return !Stopped(progress);
    return BoxY(c, src, dst, ClampRadius(r, src.width, src.height), progress);
}

template <class Tiled>
void BoxLineX(int row, int start, int end, int r, const Tiled& src, Tiled& dst) {
    // One row from start to end - 1, clipped like a full pass, on the calling thread and without
    // progress or cancellation. If the clip leaves nothing, the destination is untouched.
    CClip c = ClipArea(NRECT(start, row, end - start, 1), src.width, src.height);
    if (c.Empty()) return;
    std::vector<typename Tiled::PixelType> in, out;
    std::vector<int32_t> pm;
    BoxRowX(c, row, ClampRadius(r, src.width, src.height), src, dst, in, pm, out);
}

template <class Tiled>
void BoxLineY(int column, int start, int end, int r, const Tiled& src, Tiled& dst) {
    // A strip one pixel wide always lies within one tile column, which BoxStripY requires. The
    // callback returns false each time, so the line runs to its end.
    CClip c = ClipArea(NRECT(column, start, 1, end - start), src.width, src.height);
    if (c.Empty()) return;
    const int rr = ClampRadius(r, src.width, src.height);
    if (Fits32Window(c.H()))
        BoxStripY<Tiled, uint32_t>(c, c.x0, c.x1, rr, src, dst, [] { return false; });
    else
        BoxStripY<Tiled, uint64_t>(c, c.x0, c.x1, rr, src, dst, [] { return false; });
}

#define VUVO_BLUR_PASSES(T)                                                                     \
    template bool GaussPassX<T>(const NRECT&, const T&, T&, double, const CPassProgress&);      \
    template bool GaussPassY<T>(const NRECT&, const T&, T&, double, const CPassProgress&);      \
    template bool BoxPassX<T>(const NRECT&, const T&, T&, int, const CPassProgress&);           \
    template bool BoxPassY<T>(const NRECT&, const T&, T&, int, const CPassProgress&);           \
    template void BoxLineX<T>(int, int, int, int, const T&, T&);                                \
    template void BoxLineY<T>(int, int, int, int, const T&, T&);
// The template bodies live in this source file, so other units can link only against the instances
// made here. Another image type needs its own line, and a CLanes specialisation if its pixel type
// is new.
VUVO_BLUR_PASSES(CImageTile32)
VUVO_BLUR_PASSES(CImageTile8)
#undef VUVO_BLUR_PASSES

}  // namespace vuvo::blur_detail
