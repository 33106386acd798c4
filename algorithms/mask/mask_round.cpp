// Round growing and shrinking: the square and cross answers first, the disc only where they leave the
// answer open, with one sliding extreme per chord of the disc.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "algorithms/mask/mask_grow.h"
#include "algorithms/mask/mask_kind.h"
#include "algorithms/mask/mask_util.h"

namespace vuvo {

using mask_detail::MaskKind;
using mask_detail::Read;
using mask_detail::Write;

// ---- CPeakRingBuffer ----

template <class T>
CPeakRingBuffer<T>::~CPeakRingBuffer() {
    std::free(values);
}

template <class T>
bool CPeakRingBuffer<T>::Init(const T* mask, int x, int y, int n) {
    n = std::max(n, 0);
    // A chord keeps its length, so a restarted window reuses its ring.
    if (values == nullptr || n != length) {
        std::free(values);
        values = nullptr;
        length = n;
        if (length > 0) {
            values = static_cast<int*>(std::malloc(static_cast<size_t>(length) * sizeof(int)));
            if (values == nullptr) {
                length = 0;
                return false;
            }
        }
    }
    next = 0;
    peak = 0;
    if (length == 0) return true;
    mask_detail::ReadRow(mask, x, y, length, values);
    int best = initial;
    for (int i = 0; i < length; ++i) {
        const int v = values[i];
        if (maximum ? v >= best : v <= best) {
            best = v;
            peak = i;
        }
    }
    return true;
}

template <class T>
void CPeakRingBuffer<T>::Rescan(int first) {
    int best = initial;
    for (int k = 0; k < length; ++k) {
        int i = first + k;
        if (i >= length) i -= length;
        const int v = values[i];
        if (maximum ? v >= best : v <= best) {
            best = v;
            peak = i;
        }
    }
}

template <class T>
void CPeakRingBuffer<T>::Push(int v) {
    if (length <= 0) {
        peak = 0;
        return;
    }
    const int old = next;
    values[old] = v;
    next = old + 1 == length ? 0 : old + 1;
    if (old == peak)
        Rescan(old);
    else if (maximum ? v >= values[peak] : v <= values[peak])
        peak = old;
}

// ---- CCircleSampler ----

template <class T>
CCircleSampler<T>::CCircleSampler(int radius, bool max) : maximum(max) {
    for (int dy = -(radius - 1); dy <= radius - 1; ++dy) {
        const int h = static_cast<int>(std::sqrt(static_cast<double>(radius) * radius - static_cast<double>(dy) * dy));
        ends.push_back(IPOINT{-h, dy});
        ends.push_back(IPOINT{h, dy});
    }
}

template <class T>
void CCircleSampler<T>::FreeLines() {
    if (lines == nullptr) return;
    for (int k = 0; k < Chords(); ++k) delete lines[k];  // null for buffers never made
    std::free(lines);
    lines = nullptr;
}

template <class T>
bool CCircleSampler<T>::InitCue(const T* mask, int x, int y) {
    const int n = Chords();
    if (n == 0) return true;
    // The buffers of the last cue are restarted in place; only the first cue allocates.
    if (lines == nullptr) {
        lines = static_cast<CPeakRingBuffer<T>**>(std::calloc(static_cast<size_t>(n), sizeof(CPeakRingBuffer<T>*)));
        if (lines == nullptr) return false;
        for (int k = 0; k < n; ++k) {
            auto* line = new (std::nothrow) CPeakRingBuffer<T>();
            if (line == nullptr) {
                FreeLines();
                return false;
            }
            lines[k] = line;
            if (!maximum) {
                line->initial = 256;
                line->maximum = false;
            }
        }
    }
    for (int k = 0; k < n; ++k) {
        const IPOINT& a = ends[2 * k];
        const IPOINT& b = ends[2 * k + 1];
        CPeakRingBuffer<T>* line = lines[k];
        if (!line->Init(mask, x + a.x, y + a.y, b.x - a.x + 1)) {
            FreeLines();
            return false;
        }
    }
    return true;
}

template <class T>
void CCircleSampler<T>::Next(const T* mask, int x, int y) {
    const int n = Chords();
    for (int k = 0; k < n; ++k) {
        const IPOINT& b = ends[2 * k + 1];
        lines[k]->Push(Read(mask, x + b.x, y + b.y));
    }
}

template <class T>
int CCircleSampler<T>::Extreme(int stop) const {
    int v = maximum ? 0 : MaskKind<T>::kFull;
    for (int k = 0; k < Chords(); ++k) {
        const int e = lines[k]->Extreme();
        v = maximum ? std::max(v, e) : std::min(v, e);
        if (v == stop) break;
    }
    return v;
}

namespace {

// Walks, row by row, the pixels where want(x, y) holds, calling eval with the previous such pixel of the
// row (-999 for none); cells for which skipCell answers true are passed over whole. False when the
// callback cancels or eval fails.
template <class T, class SkipCell, class Want, class Eval>
bool DiscPass(const T* mask, TProgressCallback callback, SkipCell skipCell, Want want, Eval eval) {
    for (int y = 0; y < mask->height; ++y) {
        int prev = -999;
        for (int c = 0; c < mask->TilesX(); ++c) {
            if (skipCell(c, y >> 7)) continue;
            const int x1 = std::min((c + 1) * 128, mask->width);
            for (int x = c * 128; x < x1; ++x) {
                if (!want(x, y)) continue;
                if (!eval(x, y, prev)) return false;
                prev = x;
            }
        }
        if (y % 10 == 0 && !CallbackPercent(callback, static_cast<double>(y) / mask->height * 100.0)) return false;
    }
    return true;
}

// Moves the sampler to (x, y): by single steps when the last evaluated pixel of the row is closer than a
// fresh window's cost, else by a new cue. The results are the same either way.
template <class T>
bool Advance(CCircleSampler<T>& sampler, const T* mask, int x, int y, int prev, int radius) {
    if (prev >= 0 && x - prev <= 2 * radius) {
        for (int k = prev + 1; k <= x; ++k) sampler.Next(mask, k, y);
        return true;
    }
    return sampler.InitCue(mask, x, y);
}

template <class T>
bool CellIs(const T* m, int c, int r, int v) {
    if (m->Tile(c, r) != nullptr) return false;
    return MaskKind<T>::FillPixel(m->FillValue(c, r)) == v;
}

}  // namespace

template <class T>
bool ExtendRound(T* mask, int radius, TProgressCallback callback) {
    using K = MaskKind<T>;
    if (radius <= 0) return true;
    // A: the square growth (the vertical pass over the horizontal one); B: the cross growth (the larger of
    // the two line passes of the mask). The horizontal pass serves both.
    T a, b, v;
    if (!ExtendX(mask, &b, radius, callback) || !ExtendY(&b, &a, radius, callback) ||
        !ExtendY(mask, &v, radius, callback))
        return false;
    mask_detail::BlitWhole(&b, &v, kBltMaximum);
    v.Free();
    // A becomes non-zero exactly where the square exceeds the cross; elsewhere the disc equals B.
    mask_detail::BlitWhole(&a, &b, kBltSub);
    mask_detail::OptimizeAll(&a);
    T c;
    if (!c.Resize(mask->width, mask->height)) return false;
    CCircleSampler<T> sampler(radius, true);
    const bool done = DiscPass(
        mask, callback, [&](int col, int row) { return CellIs(&a, col, row, 0); },
        [&](int x, int y) { return Read(&a, x, y) != 0; },
        [&](int x, int y, int prev) {
            if (!Advance(sampler, mask, x, y, prev, radius)) return false;
            mask_detail::WritePixel(&c, x, y, sampler.Extreme(K::kFull), Write::kStore);
            return true;
        });
    sampler.FreeLines();
    if (!done) return false;
    mask_detail::BlitWhole(&b, &c, kBltMaximum);
    mask_detail::OptimizeAll(&b);
    return mask_detail::CommitMask(mask, &b);
}

template <class T>
bool ShrinkRound(T* mask, int radius, TProgressCallback callback) {
    using K = MaskKind<T>;
    if (radius <= 0) return true;
    T a, t, c;
    if (!a.Copy(*mask) || !ShrinkX(&a, &t, radius, callback) || !ShrinkY(&t, &a, radius, callback)) return false;
    t.Free();
    if (!c.Copy(*mask)) return false;
    CCircleSampler<T> sampler(radius, false);
    const bool done = DiscPass(
        mask, callback,
        [&](int col, int row) { return CellIs(mask, col, row, 0) || CellIs(&a, col, row, K::kFull); },
        [&](int x, int y) { return Read(mask, x, y) != 0 && Read(&a, x, y) != K::kFull; },
        [&](int x, int y, int prev) {
            if (!Advance(sampler, mask, x, y, prev, radius)) return false;
            // The chords stop short of the disc's top and bottom points; take them too, so that
            // shrinking is the exact counterpart of growing (which gets them from the cross).
            const int m = std::min({sampler.Extreme(0), Read(mask, x, y - radius), Read(mask, x, y + radius)});
            mask_detail::WritePixel(&c, x, y, m, Write::kLower);
            return true;
        });
    sampler.FreeLines();
    if (!done) return false;
    a.Free();
    return mask_detail::CommitMask(mask, &c);
}

bool ExtendRound(CImage8* image, int radius) {
    CImageTile8 t;
    if (!t.Copy(*image) || !ExtendRound(&t, radius, nullptr)) return false;
    t.Export(image);
    return true;
}

template class CPeakRingBuffer<CImageTile8>;
template class CPeakRingBuffer<CImageTile1>;
template class CCircleSampler<CImageTile8>;
template class CCircleSampler<CImageTile1>;
template bool ExtendRound<CImageTile8>(CImageTile8*, int, TProgressCallback);
template bool ExtendRound<CImageTile1>(CImageTile1*, int, TProgressCallback);
template bool ShrinkRound<CImageTile8>(CImageTile8*, int, TProgressCallback);
template bool ShrinkRound<CImageTile1>(CImageTile1*, int, TProgressCallback);

}  // namespace vuvo
