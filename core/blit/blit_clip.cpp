/*
 * Cuts blit, fill and line requests down to the part that lies inside their images. The two blit
 * forms work on local copies and write the record back only when something is left, so an answer
 * of false leaves it as the caller gave it. A cut at the near edge of one image also moves the
 * start in the other, by the same distance or, when stretched, by that distance scaled with the
 * step, which keeps source and destination pixels paired. The line form changes its end points in
 * place, ordering them along the major axis before it cuts.
 */
#include "core/blit/blit_clip.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "core/image/image_base.h"

namespace vuvo {

bool ClipBltInfo(const TClipSize* source, const TClipSize* destination, TClipBltInfo* r) {
    const int64_t SW = source->width, SH = source->height;
    const int64_t DW = destination->width, DH = destination->height;
    int64_t sx = r->sx, sy = r->sy, w = r->w, h = r->h, dx = r->dx, dy = r->dy;
    if (w + dx <= 0 || h + dy <= 0 || dx >= DW || dy >= DH || sx >= SW || sy >= SH || w + sx < 0 || h + sy < 0)
        return false;
    // The far edge is cut while sx may still be negative. With SW = 10, sx = -3 and w = 20, w
    // becomes 13 here and 10 once the near edge is cut below.
    if (sx + w >= SW) w = SW - sx;
    if (sy + h >= SH) h = SH - sy;
    if (sx < 0) {
        dx -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        h += sy;
        sy = 0;
    }
    // This comes after the source cuts because they can raise dx. A start of dx = -4 skips four
    // source columns and shortens w by four.
    if (dx < 0) {
        sx -= dx;
        w += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy -= dy;
        h += dy;
        dy = 0;
    }
    if (dx + w > DW) w = DW - dx;
    if (dy + h > DH) h = DH - dy;
    if (w <= 0 || h <= 0) return false;
    // Everything now lies inside both images, so it fits an int again.
    *r = TClipBltInfo{static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(w),
                      static_cast<int>(h), static_cast<int>(dx), static_cast<int>(dy)};
    return true;
}

bool ClipBltStrInfo(const TClipSize* source, const TClipSize* destination, TClipBltStrInfo* r) {
    const double SW = source->width, SH = source->height;
    const double DW = destination->width, DH = destination->height;
    // An empty source would give a zero step to divide by; it could never pass the final test anyway,
    // since clipping only shrinks the source.
    if (!(r->dw > 0.0) || !(r->dh > 0.0) || !(r->sw > 0.0) || !(r->sh > 0.0)) return false;
    const double fx = r->sw / r->dw;
    const double fy = r->sh / r->dh;
    double sx = r->sx, sy = r->sy, sw = r->sw, sh = r->sh;
    double dx = r->dx, dy = r->dy, dw = r->dw, dh = r->dh;
    if (sx < 0.0) {
        // The missing source pixels are turned into destination pixels: with fx = 2, sx = -4 moves
        // dx on by 2 and takes 2 off dw.
        const double t = -sx / fx;
        dx += t;
        dw -= t;
        sx = 0.0;
    }
    if (sy < 0.0) {
        const double t = -sy / fy;
        dy += t;
        dh -= t;
        sy = 0.0;
    }
    if (dx < 0.0) {
        sx -= fx * dx;
        sw += fx * dx;
        dw += dx;
        dx = 0.0;
    }
    if (dy < 0.0) {
        sy -= fy * dy;
        sh += fy * dy;
        dh += dy;
        dy = 0.0;
    }
    if (dx + dw > DW) dw = DW - dx;
    if (dy + dh > DH) dh = DH - dy;
    // The overhang is measured in source pixels, so it is divided by the step before it comes off
    // the destination width.
    if (sx + fx * dw > SW) dw -= (sx + fx * dw - SW) / fx;
    if (sy + fy * dh > SH) dh -= (sy + fy * dh - SH) / fy;
    dw = std::ceil(dw);
    dh = std::ceil(dh);
    if (dw + dx <= 0.0 || dh + dy <= 0.0 || dx >= DW || dy >= DH || dw <= 0.0 || dh <= 0.0 || sw <= 0.0 ||
        sh <= 0.0)
        return false;
    r->stepX = fx;
    r->stepY = fy;
    sx -= (dx - std::trunc(dx)) * fx;
    sy -= (dy - std::trunc(dy)) * fy;
    r->sx = sx < 0.0 ? 0.0 : sx;
    r->sy = sy < 0.0 ? 0.0 : sy;
    r->sw = sw;
    r->sh = sh;
    r->dx = dx;
    r->dy = dy;
    r->dw = dw;
    r->dh = dh;
    return true;
}

bool ClipFillInfo(const TClipSize* size, TClipFillInfo* r) {
    return ClipRectToImage(size->width, size->height, r->x, r->y, r->w, r->h);
}

bool ClipLine(double& x1, double& y1, double& x2, double& y2, const NRECT* rect, bool* swapped, bool* xMajor) {
    *swapped = false;
    *xMajor = true;
    const double left = rect->x, top = rect->y;
    const double right = left + rect->w, bottom = top + rect->h;
    if ((x1 < left && x2 < left) || (y1 < top && y2 < top) || (x1 > right && x2 > right) ||
        (y1 > bottom && y2 > bottom))
        return false;
    if (std::abs(x1 - x2) > std::abs(y1 - y2)) {
        if (x2 < x1) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            *swapped = true;
        }
        const double k = x2 != x1 ? (y2 - y1) / (x2 - x1) : 0.0;
        if (x1 < left) {
            y1 += (left - x1) * k;
            x1 = left;
        }
        if (x2 > right) {
            y2 -= (x2 - right) * k;
            x2 = right;
        }
        return true;
    }
    *xMajor = false;
    if (y2 < y1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
        *swapped = true;
    }
    // A tie between the axes lands in this branch, so equal y values mean a single point; the
    // slope of 0 avoids dividing 0 by 0.
    const double k = y2 != y1 ? (x2 - x1) / (y2 - y1) : 0.0;
    if (y1 < top) {
        x1 += (top - y1) * k;
        y1 = top;
    }
    if (y2 > bottom) {
        x2 -= (y2 - bottom) * k;
        y2 = bottom;
    }
    return true;
}

}  // namespace vuvo
