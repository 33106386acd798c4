#include "algorithms/transform/texmap.h"

#include <algorithm>
#include <cmath>

#include "tiles/tile/resample_tile.h"

namespace vuvo {

namespace {

enum TSampling : int { kNearest = 0, kBilinear = 1, kBicubic = 2 };

// 16.16 positions from doubles, saturated so that far-off corners cannot overflow.
int Fixed(double v) {
    const double f = v * 65536.0;
    if (!(f > -2147483648.0)) return INT32_MIN;
    if (f >= 2147483647.0) return INT32_MAX;
    return static_cast<int>(f);
}

template <class TTiled>
typename TTiled::PixelType Sample(const TTiled* src, int u, int v, int sampling) {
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

template <class TTiled>
bool Map(TTiled* dst, const TTiled* src, const CTexMapVertex* polygon, const CTexmapInfo* info) {
    const int n = polygon->count;
    if (n < 3) return false;
    TTexMapVertex v[4];
    for (int i = 0; i < n; ++i) polygon->Get(&v[i], i);
    double lo = v[0].y, hi = v[0].y;
    for (int i = 1; i < n; ++i) {
        lo = std::min(lo, v[i].y);
        hi = std::max(hi, v[i].y);
    }
    if (!std::isfinite(lo) || !std::isfinite(hi)) return true;
    const int ymin = static_cast<int>(std::clamp(std::trunc(lo), 0.0, static_cast<double>(dst->height - 1)));
    const int ymax = static_cast<int>(std::clamp(std::trunc(hi), 0.0, static_cast<double>(dst->height - 1)));
    CTexMapSide sides;
    for (int i = 0; i < n; ++i) sides.Add(&v[i], &v[(i + 1) % n]);
    const int sampling = info->sampling;
    const bool filtered = sampling == kBilinear || sampling == kBicubic;
    for (int y = ymin; y <= ymax; ++y) {
        double xs[2], us[2], vs[2];
        int found = 0;
        for (int i = 0; i < n && found < 2; ++i)
            if (sides.Intersection(i, y + 0.5, &xs[found], &us[found], &vs[found])) ++found;
        if (found < 2 || xs[0] == xs[1]) continue;
        const int l = xs[0] < xs[1] ? 0 : 1, r = 1 - l;
        double xl = xs[l], ul = us[l], vl = vs[l], xr = xs[r];
        const double du = (us[r] - ul) / (xr - xl), dv = (vs[r] - vl) / (xr - xl);
        if (std::fabs(du) > 1000 || std::fabs(dv) > 1000 || !std::isfinite(du) || !std::isfinite(dv)) continue;
        if (xl < 0) {
            ul += -xl * du;
            vl += -xl * dv;
            xl = 0;
        }
        if (xr > dst->width) xr = dst->width;
        const int xs0 = static_cast<int>(xl);
        const double f = 0.5 - (xl - xs0);
        ul += f * du;
        vl += f * dv;
        const int xe = static_cast<int>(xr);
        int U = Fixed(ul), V = Fixed(vl);
        if (filtered) {
            U -= 32768;
            V -= 32768;
        }
        const int dU = Fixed(du), dV = Fixed(dv);
        for (int x = xs0; x < xe; ++x) {
            TexelSet(dst, x, y, Sample(src, U, V, sampling), info);
            U += dU;
            V += dV;
        }
    }
    return true;
}

template <class TTiled>
bool MapRotated(TTiled* dst, int cx, int cy, double angle, double sx, double sy, const TTiled* src, int srcX,
                int srcY, int srcW, int srcH, const CTexmapInfo* info) {
    const double hw = srcW * 0.5, hh = srcH * 0.5;
    const double c = std::cos(angle), s = std::sin(angle);
    const double d[4][2] = {{-hw * sx, -hh * sy}, {hw * sx, -hh * sy}, {hw * sx, hh * sy}, {-hw * sx, hh * sy}};
    const double uv[4][2] = {{static_cast<double>(srcX), static_cast<double>(srcY)},
                             {static_cast<double>(srcX) + srcW, static_cast<double>(srcY)},
                             {static_cast<double>(srcX) + srcW, static_cast<double>(srcY) + srcH},
                             {static_cast<double>(srcX), static_cast<double>(srcY) + srcH}};
    CTexMapVertex polygon;
    for (int i = 0; i < 4; ++i)
        polygon.Add(cx + d[i][0] * c - d[i][1] * s, cy + d[i][0] * s + d[i][1] * c, uv[i][0], uv[i][1]);
    return Map(dst, src, &polygon, info);
}

}  // namespace

bool Texmap(CImageTile32* dst, const CImageTile32* src, const CTexMapVertex* polygon, const CTexmapInfo* info) {
    return Map(dst, src, polygon, info);
}
bool Texmap(CImageTile8* dst, const CImageTile8* src, const CTexMapVertex* polygon, const CTexmapInfo* info) {
    return Map(dst, src, polygon, info);
}
bool Texmap(CImageTile1* dst, const CImageTile1* src, const CTexMapVertex* polygon, const CTexmapInfo* info) {
    return Map(dst, src, polygon, info);
}

bool Texmap(CImageTile32* dst, int cx, int cy, double angle, double sx, double sy, const CImageTile32* src, int srcX,
            int srcY, int srcW, int srcH, const CTexmapInfo* info) {
    return MapRotated(dst, cx, cy, angle, sx, sy, src, srcX, srcY, srcW, srcH, info);
}
bool Texmap(CImageTile8* dst, int cx, int cy, double angle, double sx, double sy, const CImageTile8* src, int srcX,
            int srcY, int srcW, int srcH, const CTexmapInfo* info) {
    return MapRotated(dst, cx, cy, angle, sx, sy, src, srcX, srcY, srcW, srcH, info);
}
bool Texmap(CImageTile1* dst, int cx, int cy, double angle, double sx, double sy, const CImageTile1* src, int srcX,
            int srcY, int srcW, int srcH, const CTexmapInfo* info) {
    return MapRotated(dst, cx, cy, angle, sx, sy, src, srcX, srcY, srcW, srcH, info);
}

}  // namespace vuvo
