// The one scan of the texture mapper, for every destination (a tiled image of the source's kind, or a plain
// 32-bit band of the display) and every source kind. A convex polygon of up to CTexMapVertex::kMax corners,
// each with its destination and source position: rows at y + 0.5, pixels floor(xl) .. floor(xr) - 1, 16.16
// source steps, half a source pixel back for bilinear and bicubic sampling (CTexmapInfo::sampling 0, 1, 2),
// each texel written by the destination's TexelSet. A template in a header so that each caller's loop is
// compiled with its own writer inlined.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tiles/tile/resample_tile.h"
#include "tiles/transform/texture_map.h"

namespace vuvo::texmap_scan {

enum TSampling : int { kNearest = 0, kBilinear = 1, kBicubic = 2 };

// 16.16 from a double, saturated so that far-off corners cannot overflow.
inline int32_t Fixed(double v) {
    const double f = v * 65536.0;
    if (!(f > -2147483648.0)) return INT32_MIN;
    if (f >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(f);
}

template <class TTiled>
typename TTiled::PixelType Sample(const TTiled* src, int32_t u, int32_t v, int sampling) {
    using P = typename TTiled::PixelType;
    P texel{};
    if constexpr (kPixelBits<P> == 1) {
        texel = src->PixelGet(u >> 16, v >> 16);  // the 1-bit kind always takes the nearest bit
    } else {
        switch (sampling) {
            case kBilinear: PixelGetAA(src, u, v, &texel); break;
            case kBicubic: PixelGetBC(src, u, v, &texel, false); break;
            default: texel = src->PixelGet(u >> 16, v >> 16); break;
        }
    }
    return texel;
}

// False, drawing nothing, for fewer than three corners; true otherwise (also when nothing falls inside).
// Only the first two crossings of a row are used, so the polygon must be convex.
template <class TDst, class TTiled>
bool Map(TDst* dst, const TTiled* src, const CTexMapVertex* polygon, const CTexmapInfo* info) {
    const int n = polygon->count;
    if (n < 3) return false;
    TTexMapVertex v[CTexMapVertex::kMax];
    for (int i = 0; i < n; ++i) polygon->Get(&v[i], i);
    double lo = v[0].y, hi = v[0].y;
    for (int i = 1; i < n; ++i) {
        lo = std::min(lo, v[i].y);
        hi = std::max(hi, v[i].y);
    }
    if (!std::isfinite(lo) || !std::isfinite(hi)) return true;
    const double last = dst->height - 1;
    const int ymin = static_cast<int>(std::clamp(std::trunc(lo), 0.0, last));
    const int ymax = static_cast<int>(std::clamp(std::trunc(hi), 0.0, last));
    CTexMapSide sides;
    for (int i = 0; i < n; ++i) sides.Add(&v[i], &v[(i + 1) % n]);
    const bool filtered = info->sampling == kBilinear || info->sampling == kBicubic;
    const double w = dst->width;
    for (int y = ymin; y <= ymax; ++y) {
        double xs[2], us[2], vs[2];
        int found = 0;
        for (int i = 0; i < n && found < 2; ++i)
            if (sides.Intersection(i, y + 0.5, &xs[found], &us[found], &vs[found])) ++found;
        if (found < 2 || xs[0] == xs[1]) continue;
        const int l = xs[0] < xs[1] ? 0 : 1, r = 1 - l;
        double xl = xs[l], ul = us[l], vl = vs[l], xr = xs[r];
        const double du = (us[r] - ul) / (xr - xl), dv = (vs[r] - vl) / (xr - xl);
        if (!(std::fabs(du) <= 1000) || !(std::fabs(dv) <= 1000)) continue;
        if (xl < 0) {
            ul -= du * xl;
            vl -= dv * xl;
            xl = 0;
        }
        if (xr > w) xr = w;
        if (!(xl < xr)) continue;  // also a row wholly right of the image
        const int first = static_cast<int>(xl);
        const int end = static_cast<int>(xr);
        if (first >= end) continue;
        ul += (0.5 - (xl - first)) * du;
        vl += (0.5 - (xl - first)) * dv;
        int32_t U = Fixed(ul), V = Fixed(vl);
        if (filtered) {
            U -= 0x8000;
            V -= 0x8000;
        }
        const int32_t dU = Fixed(du), dV = Fixed(dv);
        for (int x = first; x < end; ++x) {
            TexelSet(dst, x, y, Sample(src, U, V, info->sampling), info);
            // Steps wrap in unsigned arithmetic (a signed overflow would be undefined); a wrap only happens
            // past the source, where texels read as empty.
            U = static_cast<int32_t>(static_cast<uint32_t>(U) + static_cast<uint32_t>(dU));
            V = static_cast<int32_t>(static_cast<uint32_t>(V) + static_cast<uint32_t>(dV));
        }
    }
    return true;
}

// The source rectangle scaled by (zx, zy), turned by angle (radians) about its centre and centred on (cx, cy).
template <class TDst, class TTiled>
bool MapRotated(TDst* dst, int cx, int cy, double angle, double zx, double zy, const TTiled* src, int sx, int sy,
                int sw, int sh, const CTexmapInfo* info) {
    const double hw = sw * 0.5 * zx, hh = sh * 0.5 * zy;
    const double c = std::cos(angle), s = std::sin(angle);
    const double d[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    const double uv[4][2] = {{static_cast<double>(sx), static_cast<double>(sy)},
                             {static_cast<double>(sx) + sw, static_cast<double>(sy)},
                             {static_cast<double>(sx) + sw, static_cast<double>(sy) + sh},
                             {static_cast<double>(sx), static_cast<double>(sy) + sh}};
    CTexMapVertex polygon;
    for (int i = 0; i < 4; ++i)
        polygon.Add(d[i][0] * c - d[i][1] * s + cx, d[i][0] * s + d[i][1] * c + cy, uv[i][0], uv[i][1]);
    return Map(dst, src, &polygon, info);
}

}  // namespace vuvo::texmap_scan
