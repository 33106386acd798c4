// Row-wise forms of the disc coverage tests, so that a row is split once into the pixels that are skipped,
// drawn fully and sub-sampled instead of testing every pixel's corners.
//
// A disc of squared radius R2 (in some sub-pixel unit) contains the point (dx, dy) when dx^2 + dy^2 < R2.
// For one dy that is |dx| <= HalfWidthBelow(R2 - dy^2); every per-pixel test below reduces to such an
// interval, computed exactly in 64-bit integers (the square root only gives the first guess).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace vuvo {

// floor(a / b) and ceil(a / b) for b > 0.
inline int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
inline int64_t CeilDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && a > 0) ? q + 1 : q;
}

// The largest m >= 0 with m^2 < v, or -1 when v <= 0.
inline int64_t HalfWidthBelow(int64_t v) {
    if (v <= 0) return -1;
    const int64_t n = v - 1;  // m^2 <= n
    int64_t m = static_cast<int64_t>(std::sqrt(static_cast<double>(n)));
    while (m > 0 && m * m > n) --m;
    while ((m + 1) * (m + 1) <= n) ++m;
    return m;
}

// The same, stepped from a guess: exact for any guess, and quicker than the square root when the guess is
// the half-width of a neighbouring sample row (they differ by a step or two, except near the poles).
inline int64_t HalfWidthFrom(int64_t v, int64_t guess) {
    if (v <= 0) return -1;
    const int64_t n = v - 1;
    int64_t m = std::max<int64_t>(guess, 0);
    while (m > 0 && m * m > n) --m;
    while ((m + 1) * (m + 1) <= n) ++m;
    return m;
}

// HalfWidthBelow(radiusSq - a^2) for every a from 0 to the largest with a^2 < radiusSq (beyond it: -1).
struct THalfWidthTable {
    int64_t radiusSq = -1;
    std::vector<int32_t> widths;
    int64_t At(int64_t a) const {
        a = a < 0 ? -a : a;
        return a < static_cast<int64_t>(widths.size()) ? widths[static_cast<size_t>(a)] : -1;
    }
};

// The table of a squared radius, or null when it would hold more than kHalfWidthTableMax entries. Each
// thread keeps the last few it made and hands them out again for the same radius: the stamps of a stroke
// share them (a disc may take two, one for its sample rows and one for its corner rows), so their rows cost
// a lookup instead of a square root. A table still held by a caller is never changed; an unshared one is
// refilled in place for a new radius.
inline constexpr int64_t kHalfWidthTableMax = int64_t{1} << 16;
inline constexpr int kHalfWidthTableSlots = 4;
struct THalfWidthTableCache {
    std::array<std::shared_ptr<THalfWidthTable>, kHalfWidthTableSlots> slots;
    int next = 0;  // the slot the next new table replaces
    // The last radii asked for without a table (HalfWidthTableIfRepeated), and the entry the next replaces.
    std::array<int64_t, kHalfWidthTableSlots> missed{-1, -1, -1, -1};
    int nextMissed = 0;
};
inline THalfWidthTableCache& HalfWidthTableSlots() {
    thread_local THalfWidthTableCache cache;
    return cache;
}
inline std::shared_ptr<const THalfWidthTable> HalfWidthTableFor(int64_t radiusSq) {
    THalfWidthTableCache& cache = HalfWidthTableSlots();
    for (const auto& slot : cache.slots)
        if (slot && slot->radiusSq == radiusSq) return slot;
    const int64_t top = HalfWidthBelow(radiusSq);
    if (top < 0 || top + 1 > kHalfWidthTableMax) return nullptr;
    std::shared_ptr<THalfWidthTable>& last = cache.slots[static_cast<size_t>(cache.next)];
    cache.next = (cache.next + 1) % kHalfWidthTableSlots;
    if (!last || last.use_count() > 1) last = std::make_shared<THalfWidthTable>();
    last->radiusSq = radiusSq;
    last->widths.resize(static_cast<size_t>(top + 1));
    int64_t m = -1;
    for (int64_t a = 0; a <= top; ++a) {
        m = a > 0 && 2 * a * a <= radiusSq ? HalfWidthFrom(radiusSq - a * a, m) : HalfWidthBelow(radiusSq - a * a);
        last->widths[static_cast<size_t>(a)] = static_cast<int32_t>(m);
    }
    return last;
}

// The same, but a table is only made for a radius asked for again soon (or already held): a table holds
// every row of the radius, more than one disc of it needs, which pays only when stamps repeat it.
inline std::shared_ptr<const THalfWidthTable> HalfWidthTableIfRepeated(int64_t radiusSq) {
    THalfWidthTableCache& cache = HalfWidthTableSlots();
    for (const auto& slot : cache.slots)
        if (slot && slot->radiusSq == radiusSq) return slot;
    if (std::find(cache.missed.begin(), cache.missed.end(), radiusSq) == cache.missed.end()) {
        cache.missed[static_cast<size_t>(cache.nextMissed)] = radiusSq;
        cache.nextMissed = (cache.nextMissed + 1) % kHalfWidthTableSlots;
        return nullptr;
    }
    return HalfWidthTableFor(radiusSq);
}

// A half-open run [lo, hi) of pixel indices; empty when lo >= hi.
struct TPixelRun {
    int lo = 0;
    int hi = 0;
    bool Empty() const { return lo >= hi; }
};

// The indices k (0 <= k < count) whose lattice position base + step * k lies in [-m, m].
inline TPixelRun LatticeRun(int64_t base, int64_t step, int64_t m, int count) {
    if (m < 0) return {0, 0};
    int64_t lo = CeilDiv(-m - base, step);
    int64_t hi = FloorDiv(m - base, step) + 1;
    lo = std::clamp<int64_t>(lo, 0, count);
    hi = std::clamp<int64_t>(hi, 0, count);
    return {static_cast<int>(lo), static_cast<int>(hi)};
}

// The split of one row by the corner test. Pixel k's top-left corner lies at (dx + unit * k, dy) from the
// centre, its corners one unit right and down. full: all four corners inside; touched: at least one
// inside (full lies within touched). Pixels outside touched have no corner inside.
struct TCornerSplit {
    TPixelRun touched;
    TPixelRun full;
};

// The same from the half-widths of the row's top and bottom corner rows (HalfWidthBelow(radiusSq - dy^2)
// and the same at dy + unit).
inline TCornerSplit SplitRowByCornerWidths(int64_t mTop, int64_t mBottom, int64_t dx, int64_t unit, int count) {
    TCornerSplit s;
    // Pixel k has a corner inside when its left or right corner column (k or k + 1 on the lattice) lies
    // within the wider of the two corner rows.
    const int64_t wide = std::max(mTop, mBottom);
    if (wide >= 0) {
        TPixelRun run = LatticeRun(dx, unit, wide, count + 1);
        if (!run.Empty()) {
            // Lattice points lo .. hi - 1 are inside: pixels lo - 1 .. hi - 1 touch them.
            s.touched = {std::max(run.lo - 1, 0), std::min(run.hi, count)};
            // A run clamped at count + 1 on the right still ends at count here; on the left, lattice
            // point 0 may be inside without pixel -1 existing, which the max above handles.
        }
    }
    const int64_t narrow = std::min(mTop, mBottom);
    if (narrow >= 0) {
        TPixelRun run = LatticeRun(dx, unit, narrow, count + 1);
        // Both corner columns k and k + 1 inside.
        if (run.hi - run.lo >= 2) s.full = {run.lo, std::min(run.hi - 1, count)};
    }
    if (s.full.Empty()) s.full = {s.touched.lo, s.touched.lo};
    return s;
}

inline TCornerSplit SplitRowByCorners(int64_t radiusSq, int64_t dx, int64_t dy, int64_t unit, int count) {
    return SplitRowByCornerWidths(HalfWidthBelow(radiusSq - dy * dy),
                                  HalfWidthBelow(radiusSq - (dy + unit) * (dy + unit)), dx, unit, count);
}

// The pixels of a row whose centres (dx + unit * k + unit / 2, dyCentre) lie strictly inside.
inline TPixelRun RowRunByCentres(int64_t radiusSq, int64_t dx, int64_t dyCentre, int64_t unit, int count) {
    const int64_t m = HalfWidthBelow(radiusSq - dyCentre * dyCentre);
    return LatticeRun(dx + unit / 2, unit, m, count);
}

// Sub-sampled coverage of the pixels of one row: sample (sx, sy) of pixel (x, y) lies at
// (N x - cx + sx, N y - cy + sy) in 1/N pixel, sx and sy stepping from 0 below N. The per-row work is one
// half-width per sample row; a pixel then costs one interval count per sample row instead of N x N tests.
class CCircleSampler {
public:
    // tableRows: take the sample rows from the shared table for every grid once the radius repeats.
    void Init(int samples, int stepX, int stepY, int64_t cx, int64_t cy, int64_t radiusSq, bool tableRows = false) {
        n_ = samples;
        stepX_ = stepX;
        stepY_ = stepY;
        cx_ = cx;
        cy_ = cy;
        radiusSq_ = radiusSq;
        columns_ = (n_ + stepX_ - 1) / stepX_;
        rowsPerPixel_ = (n_ + stepY_ - 1) / stepY_;
        // With the step dividing the grid, pixel x's first sample column is a whole number of steps
        // (x n / stepX) from column 0, so each sample row's run of columns is found once per pixel row
        // and a pixel costs only its clamps, never a division.
        stepped_ = stepX_ > 1 && n_ % stepX_ == 0;
        std::fill_n(halfWidths_.begin(), rowsPerPixel_, int64_t{-1});
        row_ = INT32_MIN;
        if (stepped_) StepBounds<0>();
        // Fine grids take their sample rows from the shared table (coarse ones step cheaply from the
        // neighbouring sample row).
        widths_ = n_ >= kTableGrid ? HalfWidthTableFor(radiusSq_)
                  : tableRows        ? HalfWidthTableIfRepeated(radiusSq_)
                                     : nullptr;
        const int taken = columns_ * rowsPerPixel_;
        tabled_ = taken <= kCoverageTableMax;
        if (tabled_) {
            // hits * 255 / taken, stepped without a division: q and rest hold the quotient and remainder.
            const int step = 255 / taken, extra = 255 % taken;
            int q = 0, rest = 0;
            for (int hits = 0; hits <= taken; ++hits) {
                coverage_[static_cast<size_t>(hits)] = static_cast<uint8_t>(q);
                q += step;
                rest += extra;
                if (rest >= taken) {
                    ++q;
                    rest -= taken;
                }
            }
        }
    }

    // Prepares the half-widths of the sample rows of pixel row y (once per row; cheap to repeat).
    void SetRow(int y) {
        if (y == row_) return;
        // Rows are mostly drawn in order: the last sample row of the row above is a close guess.
        const bool next = y == row_ + 1 && stepY_ == 1;
        row_ = y;
        const int64_t base = static_cast<int64_t>(n_) * y - cy_;
        if (widths_) {
            for (int j = 0; j < rowsPerPixel_; ++j)
                halfWidths_[static_cast<size_t>(j)] = widths_->At(base + static_cast<int64_t>(j) * stepY_);
        } else {
            int64_t m = next ? halfWidths_[static_cast<size_t>(rowsPerPixel_ - 1)] : -1;
            for (int j = 0; j < rowsPerPixel_; ++j) {
                const int64_t sy = base + static_cast<int64_t>(j) * stepY_;
                m = (next || j > 0) && NearEquator(sy) ? HalfWidthFrom(radiusSq_ - sy * sy, m)
                                                       : HalfWidthBelow(radiusSq_ - sy * sy);
                halfWidths_[static_cast<size_t>(j)] = m;
            }
        }
        if (stepped_) {
            switch (stepX_) {
                case 4: StepBounds<4>(); break;
                case 5: StepBounds<5>(); break;
                default: StepBounds<0>(); break;
            }
        }
    }

    // Hits of pixel x of the current row.
    int Hits(int x) const {
        const int64_t base = static_cast<int64_t>(n_) * x - cx_;
        int hits = 0;
        if (stepped_) {
            switch (rowsPerPixel_) {
                case 16: return SteppedHits<16>(x);
                case 25: return SteppedHits<25>(x);
                default: return SteppedHits<0>(x);
            }
        }
        if (stepX_ == 1) {
            // The usual step: the lattice bounds need no division. The usual grids get a loop of fixed
            // length, which the compiler unrolls.
            switch (rowsPerPixel_) {
                case 3: return UnitHits<3>(base);
                case 4: return UnitHits<4>(base);
                case 5: return UnitHits<5>(base);
                case 8: return UnitHits<8>(base);
                default: return UnitHits<0>(base);
            }
        }
        for (int j = 0; j < rowsPerPixel_; ++j) {
            const int64_t m = halfWidths_[static_cast<size_t>(j)];
            if (m < 0) continue;
            int64_t lo = std::max<int64_t>(CeilDiv(-m - base, stepX_), 0);
            int64_t hi = std::min<int64_t>(FloorDiv(m - base, stepX_), columns_ - 1);
            if (hi >= lo) hits += static_cast<int>(hi - lo + 1);
        }
        return hits;
    }

    // Calls f(x, Hits(x)) for x0 <= x < x1, choosing the counting form once for the run.
    template <class F>
    [[gnu::always_inline]] void EachHits(int x0, int x1, F&& f) const {
        if (!stepped_ && stepX_ == 1) {
            switch (rowsPerPixel_) {
                case 3: UnitRun<3>(x0, x1, f); return;
                case 4: UnitRun<4>(x0, x1, f); return;
                case 5: UnitRun<5>(x0, x1, f); return;
                case 8: UnitRun<8>(x0, x1, f); return;
                default: break;
            }
        }
        for (int x = x0; x < x1; ++x) f(x, Hits(x));
    }

    // hits * 255 / samples taken, 0..255.
    int Coverage(int x) const { return CoverageOf(Hits(x)); }
    int CoverageOf(int hits) const {
        return tabled_ ? coverage_[static_cast<size_t>(hits)] : hits * 255 / (columns_ * rowsPerPixel_);
    }
    // The counting form's inputs, for row loops of their own: step 1 between sample columns, the grid,
    // the sample rows per pixel, the centre's sample column and the current row's half-widths.
    bool UnitStep() const { return stepX_ == 1 && !stepped_; }
    int Grid() const { return n_; }
    int Rows() const { return rowsPerPixel_; }
    int64_t CentreX() const { return cx_; }
    int64_t RowHalfWidth(int j) const { return halfWidths_[static_cast<size_t>(j)]; }

    // Samples per pixel, and whether their coverage is looked up.
    int Taken() const { return columns_ * rowsPerPixel_; }
    bool Tabled() const { return tabled_; }

    // Where the half-width changes by less than a sample per sample row (2 sy^2 <= R^2): there a step
    // from the neighbour's beats the square root; nearer the poles it jumps by many.
    bool NearEquator(int64_t sy) const { return 2 * sy * sy <= radiusSq_; }

    // Largest sample count whose coverage values are looked up rather than divided.
    static constexpr int kCoverageTableMax = 1024;

private:
    // Hits with step 1 of the pixel whose first sample column is base, over kRows sample rows (0: all). A
    // row without samples (m = -1) gives an empty range here too.
    template <int kRows>
    int UnitHits(int64_t base) const {
        const int rows = kRows > 0 ? kRows : rowsPerPixel_;
        const int64_t last = columns_ - 1;
        int hits = 0;
        for (int j = 0; j < rows; ++j) {
            const int64_t m = halfWidths_[static_cast<size_t>(j)];
            const int64_t lo = std::max<int64_t>(-m - base, 0);
            const int64_t hi = std::min<int64_t>(m - base, last);
            hits += static_cast<int>(std::max<int64_t>(hi - lo + 1, 0));
        }
        return hits;
    }

    // UnitHits over a run of pixels, the half-widths held in registers.
    template <int kRows, class F>
    [[gnu::always_inline]] void UnitRun(int x0, int x1, F& f) const {
        int64_t m[kRows];
        for (int j = 0; j < kRows; ++j) m[j] = halfWidths_[static_cast<size_t>(j)];
        const int64_t last = columns_ - 1;
        int64_t base = static_cast<int64_t>(n_) * x0 - cx_;
        for (int x = x0; x < x1; ++x, base += n_) {
            int hits = 0;
            for (int j = 0; j < kRows; ++j) {
                const int64_t lo = std::max<int64_t>(-m[j] - base, 0);
                const int64_t hi = std::min<int64_t>(m[j] - base, last);
                hits += static_cast<int>(std::max<int64_t>(hi - lo + 1, 0));
            }
            f(x, hits);
        }
    }

    // The sample columns k (pixel-relative: k - x n / stepX) of each sample row inside the disc,
    // [stepLo_, stepHi_], empty for a row without samples.
    template <int kStep>
    void StepBounds() {
        const int64_t step = kStep > 0 ? kStep : stepX_;
        for (int j = 0; j < rowsPerPixel_; ++j) {
            const int64_t m = halfWidths_[static_cast<size_t>(j)];
            if (m < 0) {
                stepLo_[static_cast<size_t>(j)] = INT64_MAX / 4;
                stepHi_[static_cast<size_t>(j)] = INT64_MIN / 4;
                continue;
            }
            stepLo_[static_cast<size_t>(j)] = CeilDiv(cx_ - m, step);
            stepHi_[static_cast<size_t>(j)] = FloorDiv(cx_ + m, step);
        }
    }

    template <int kRows>
    int SteppedHits(int x) const {
        const int rows = kRows > 0 ? kRows : rowsPerPixel_;
        const int64_t first = static_cast<int64_t>(n_ / stepX_) * x;
        const int64_t last = columns_ - 1;
        int hits = 0;
        for (int j = 0; j < rows; ++j) {
            const int64_t lo = std::max<int64_t>(stepLo_[static_cast<size_t>(j)] - first, 0);
            const int64_t hi = std::min<int64_t>(stepHi_[static_cast<size_t>(j)] - first, last);
            hits += static_cast<int>(std::max<int64_t>(hi - lo + 1, 0));
        }
        return hits;
    }

    // Smallest grid whose sample rows come from the shared table.
    static constexpr int kTableGrid = 11;

    int n_ = 1, stepX_ = 1, stepY_ = 1;
    bool stepped_ = false;
    std::shared_ptr<const THalfWidthTable> widths_;
    std::array<int64_t, 256> stepLo_, stepHi_;  // when stepped_
    int columns_ = 1, rowsPerPixel_ = 1;
    int64_t cx_ = 0, cy_ = 0, radiusSq_ = 0;
    int row_ = INT32_MIN;
    std::array<int64_t, 256> halfWidths_;  // of the current row's sample rows; rowsPerPixel_ <= 256
    bool tabled_ = false;
    std::array<uint8_t, kCoverageTableMax + 1> coverage_;  // by hits, when tabled_ (filled by Init)
};

}  // namespace vuvo
