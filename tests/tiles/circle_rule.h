// The disc coverage rule of the tiled fills written out pixel by pixel, with every test done literally
// (four corner tests, N x N sub-sample loops, the fade index divided in 64 bits): the oracle the fast row
// forms must match. Shared by the tests and the disc benchmark, which checks what it drew against it.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/pixel/blend.h"
#include "tiles/disc/circle_info.h"

namespace vuvo::test {

// The state a tiled fill derives from its arguments, in 64 bits.
struct RefDisc {
    int64_t cx8, cy8, r2, inner2, n, stepX, stepY, sr2, scx, scy, fadeScale;
    bool small;
    // Stays empty unless the disc fades, so it may be indexed only in the fade branch.
    std::vector<int> fade;

    template <class P>
    RefDisc(const CCircleInfo<P>& ci, double x, double y, double r) {
        cx8 = static_cast<int64_t>(8.0 * x);
        cy8 = static_cast<int64_t>(8.0 * y);
        const int64_t r8 = static_cast<int64_t>(8.0 * r);
        r2 = r8 * r8;
        // The inner radius is 2 pixels shorter and stops at 0, where inner2 is 0 and no pixel
        // passes the strict test. For r 4.2 it is 17 eighths against 33 for the full radius.
        const int64_t in8 = r - 2.0 > 0.0 ? static_cast<int64_t>(8.0 * (r - 2.0)) : 0;
        inner2 = in8 * in8;
        n = ci.samples;
        stepX = ci.sampleStepX;
        stepY = ci.sampleStepY;
        const int64_t sr = static_cast<int64_t>(n * r);
        sr2 = sr * sr;
        scx = static_cast<int64_t>(x * n);
        scy = static_cast<int64_t>(y * n);
        small = r <= 3.0;
        fadeScale = static_cast<int64_t>(4.0 * r);
        if (ci.fade) {
            std::unique_ptr<int[]> t(CDistanceTable::CreateFadeTable(r, ci.opacity, ci.fadePower));
            // The table is copied so that the disc owns its values after the temporary array is
            // freed.
            fade.assign(t.get(), t.get() + CDistanceTable::FadeTableCount(r));
        }
    }

    // hits * 255 / taken over the literal sample loops.
    int Coverage(int px, int py) const {
        int hits = 0, taken = 0;
        // Both steps must be positive for the loops to end, and n at least 1 for taken to be
        // nonzero.
        for (int64_t sy = 0; sy < n; sy += stepY) {
            for (int64_t sx = 0; sx < n; sx += stepX) {
                const int64_t dx = n * px - scx + sx, dy = n * py - scy + sy;
                hits += dx * dx + dy * dy < sr2;
                ++taken;
            }
        }
        return hits * 255 / taken;
    }

    int Corners(int px, int py) const {
        const int64_t dx0 = 8 * int64_t{px} - cx8, dy0 = 8 * int64_t{py} - cy8;
        int inside = 0;
        for (int64_t dx : {dx0, dx0 + 8})
            for (int64_t dy : {dy0, dy0 + 8}) inside += dx * dx + dy * dy < r2;
        return inside;
    }
    // Only the top left corner is tested. The other corners are at most 1.42 pixels farther out,
    // less than the 2 pixels taken off the radius, so a pixel that passes would also have all four
    // corners inside.
    bool InInner(int px, int py) const {
        const int64_t dx = 8 * int64_t{px} - cx8, dy = 8 * int64_t{py} - cy8;
        return dx * dx + dy * dy < inner2;
    }
    int64_t CentreD2(int px, int py) const {
        const int64_t dx = cx8 - (8 * int64_t{px} + 4), dy = cy8 - (8 * int64_t{py} + 4);
        return dx * dx + dy * dy;
    }
};

enum class Mode { kSkip, kFull, kSampled };

// Base value and mode of a tiled fill's pixel (steps 4 of the row rule). fadeAlwaysFull: the 1-bit form.
inline Mode RefBase(const RefDisc& d, bool fade, int start, bool fadeAlwaysFull, int px, int py, int* t) {
    *t = start;
    // This branch returns before the corner tests, so the edge of a large fading disc is not
    // sub-sampled; the centre distance alone decides.
    if (fade) {
        const int64_t d2 = d.CentreD2(px, py);
        // Also catches r2 of 0, which keeps the small-disc division below valid.
        if (d2 >= d.r2) return Mode::kSkip;
        int64_t index;
        if (d.small) {
            index = d2 * d.fadeScale / d.r2;
        } else {
            // This coarser form is not interchangeable with the exact one above. For r 4.2, r2 is
            // 1089 and fadeScale 16, so d2 500 gives 1 * 16 / 4 = 4 here but 7 by exact division.
            const int64_t div = d.r2 >> 8;
            index = div == 0 ? 0 : (d2 >> 8) * d.fadeScale / div;
        }
        *t = d.fade[static_cast<size_t>(index)];
        if (*t == 0) return Mode::kSkip;
        return d.small && !fadeAlwaysFull ? Mode::kSampled : Mode::kFull;
    }
    if (d.small) return Mode::kSampled;
    if (d.InInner(px, py)) return Mode::kFull;
    const int c = d.Corners(px, py);
    return c == 4 ? Mode::kFull : (c == 0 ? Mode::kSkip : Mode::kSampled);
}

// Division by 255 rounded down, for products of two bytes: 32640 gives 128 and 32639 gives 127.
inline int Div255Ref(int v) { return (v + ((v + 1) >> 8) + 1) >> 8; }

inline void RefWrite32(TBpp32& d, TBpp32 c, int t, bool compose) {
    if (!compose) {
        PixelSet(&d, &c, static_cast<unsigned char>(t));
        return;
    }
    const int da = d.A(), ca = c.A();
    // Over a transparent pixel there is nothing to blend, so the colour is taken whole and only
    // alpha is scaled: 200 at t 128 gives 100. Even t 0 replaces the hidden colour.
    if (da == 0) {
        d = c;
        if (t != 255) d = MakeBpp32(ca * t / 255, c.R(), c.G(), c.B());
    } else if (ca == 255 && t == 255) {
        d = c;
    } else if (da == 255) {
        const int s = Div255Ref(ca * t);
        auto ch = [&](int cc, int dc) { return Div255Ref(cc * s + dc * (255 - s)) & 255; };
        d = MakeBpp32(255, ch(c.R(), d.R()), ch(c.G(), d.G()), ch(c.B(), d.B()));
    } else {
        const int w = ca * t, s = Div255Ref(w);
        if (255 * da + w == s * da) return;
        // a is the resulting alpha times 255, and the two colour weights below add up to it. With
        // da 128, ca 200 and t 128, w is 25600, s is 100 and a is 45440, so the new alpha is 178.
        const int a = 255 * da + w - s * da;
        auto ch = [&](int cc, int dc) { return cc == dc ? dc : (cc * w + dc * (255 - s) * da) / a; };
        d = MakeBpp32(Div255Ref(a) & 255, ch(c.R(), d.R()), ch(c.G(), d.G()), ch(c.B(), d.B()));
    }
}

// Old value -> new value of one pixel of a tiled fill. mask: -1 without a mask; noise: the dither value.
inline TBpp32 RefPixel(const CCircleInfo<TBpp32>& ci, const RefDisc& d, int px, int py, TBpp32 old, int mask,
                       int noise) {
    int t;
    const Mode mode = RefBase(d, ci.fade, ci.opacity, false, px, py, &t);
    if (mode == Mode::kSkip) return old;
    if (mask >= 0) {
        if (mask == 0) return old;
        // The order of mask, coverage and dither matters because each step truncates. t 90 under
        // mask 180 gives 91 * 180 >> 8 = 63.
        if (mask != 255) t = ((t + 1) * mask) >> 8;
    }
    if (mode == Mode::kSampled) {
        int cov = d.Coverage(px, py);
        if (!ci.antialias) {
            if (cov < 128) return old;
            cov = 255;
        }
        t = t * cov / 255;
    }
    // Unlike in the plain fill, noise is compared after coverage, so an edge pixel is either
    // painted in full or left alone.
    if (ci.dither) {
        if (noise > t) return old;
        t = 255;
    }
    RefWrite32(old, ci.color, t, ci.compose);
    return old;
}

inline TBpp8 RefPixel(const CCircleInfo<TBpp8>& ci, const RefDisc& d, int px, int py, TBpp8 old, int mask,
                      int noise) {
    const int mv = ci.color.c * ci.opacity / 255;
    // mv is the most an unfaded disc can write, so a pixel already there is left before any
    // geometry is tested.
    if (ci.maximum && old.c >= mv) return old;
    int t;
    // When the disc fades, the table value replaces the start value passed here.
    const Mode mode = RefBase(d, ci.fade, ci.maximum ? mv : ci.opacity, false, px, py, &t);
    if (mode == Mode::kSkip) return old;
    if (mask >= 0) {
        if (mask == 0) return old;
        if (mask != 255) t = ((t + 1) * mask) >> 8;
    }
    if (mode == Mode::kSampled) {
        int cov = d.Coverage(px, py);
        if (!ci.antialias) {
            if (cov < 128) return old;
            cov = 255;
        }
        t = t * cov / 255;
    }
    if (ci.dither) {
        if (noise > t) return old;
        t = 255;
    }
    const int c = ci.color.c, v = old.c;
    if (ci.maximum) return TBpp8{static_cast<uint8_t>(v < t ? t : v)};
    if (t == 255) return ci.color;
    // Uniting adds the part of the source that the old value leaves free. With t 128, c 180 and v
    // 100 it gives 155, where the plain mix below gives 140.
    if (ci.unite) {
        const int s = Div255Ref(t * c);
        const int x = t * c + 255 * v + 1 - s * v;
        return TBpp8{static_cast<uint8_t>(((x + (x >> 8)) >> 8) & 255)};
    }
    return TBpp8{static_cast<uint8_t>(Div255Ref(t * c + v * (255 - t)) & 255)};
}

// For bits: old and the result are the pixel's bit.
inline TBpp1 RefPixel(const CCircleInfo<TBpp1>& ci, const RefDisc& d, int px, int py, TBpp1 old, int mask,
                      int noise) {
    int t;
    // A fading bit disc is never sub-sampled, even when small, because of the true passed here.
    const Mode mode = RefBase(d, ci.fade, ci.opacity, true, px, py, &t);
    if (mode == Mode::kSkip) return old;
    if (mask >= 0 && mask < 128) return old;
    // A bit cannot be partly covered, so the 128 limit holds whatever antialias says.
    if (mode == Mode::kSampled && d.Coverage(px, py) < 128) return old;
    // Opacity reaches a bit only through this test; without dithering, any unfaded opacity paints
    // alike.
    if (ci.dither && noise > t) return old;
    return TBpp1{static_cast<uint8_t>(ci.color.c & 1)};
}

}  // namespace vuvo::test
