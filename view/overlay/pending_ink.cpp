/*
 * Blends one round-ended line segment over a piece of the image that has been rendered at some
 * scale. Rect gives the segment's bounds in image pixels, and DrawPendingInk turns them into a
 * range of canvas pixels so that the loop stays small. Each pixel centre in that range is mapped
 * back to image coordinates, measured against the segment and blended with the coverage times the
 * ink's alpha.
 */
#include "view/overlay/pending_ink.h"

#include <algorithm>
#include <cmath>

namespace vuvo {

namespace {
// With both the points and the radius held to 2^28, the widest rectangle is about 2^30, which
// still fits an int.
constexpr double kPendingInkFar = 1 << 28;
}  // namespace

NRECT TPendingInk::Rect() const {
    NRECT r;
    if (!on) return r;
    // Far points (a wild sample) are held to a range the integer rectangle can carry.
    const auto held = [](double v) { return std::clamp(v, -kPendingInkFar, kPendingInkFar); };
    // The extra 2 pixels leave room for the soft edge, which reaches half a pixel past the radius.
    // For x0 = 10, x1 = 20 and radius 3, e is 5, so x is 5 and the width 20.
    const double e = std::clamp(radius, 0.0, kPendingInkFar) + 2.0;
    const double x = std::floor(held(std::min(x0, x1)) - e), y = std::floor(held(std::min(y0, y1)) - e);
    const double w = std::ceil(held(std::max(x0, x1)) + e) - x, h = std::ceil(held(std::max(y0, y1)) + e) - y;
    r.Set(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h));
    return r;
}

namespace {

// Squared distance from (px, py) to the segment a-b.
double PendingInkDistance2(double px, double py, const TPendingInk& k) {
    const double dx = k.x1 - k.x0, dy = k.y1 - k.y0;
    const double len2 = dx * dx + dy * dy;
    // A segment of zero length uses t = 0 and becomes a dot; clamping t to the two ends is what
    // makes the caps round.
    double t = len2 > 0.0 ? ((px - k.x0) * dx + (py - k.y0) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = px - (k.x0 + t * dx), ey = py - (k.y0 + t * dy);
    return ex * ex + ey * ey;
}

// Straight-alpha "over" of colour c at alpha a (0-255) onto d.
TBpp32 PendingInkOver(TBpp32 d, TBpp32 c, int a) {
    const int da = d.A();
    const int oa = a + da * (255 - a) / 255;
    // Nothing is visible in either colour, and returning here avoids dividing by zero in mix.
    if (oa == 0) return d;
    const auto mix = [&](int s, int t) { return (s * a * 255 + t * da * (255 - a) + oa * 127) / (oa * 255); };
    return MakeBpp32(oa, mix(c.R(), d.R()), mix(c.G(), d.G()), mix(c.B(), d.B()));
}

}  // namespace

void DrawPendingInk(CImage32* canvas, const NRECT& piece, double scale, const TPendingInk& ink) {
    if (!ink.on || canvas == nullptr || scale <= 0.0 || ink.alpha == 0) return;
    const NRECT r = ink.Rect();
    // Starts round down and ends round up, so pixels only partly inside the bounds are still
    // visited, and the limits keep the loop within the canvas.
    const int cx0 = std::max(0, static_cast<int>(std::floor((r.x - piece.x) * scale)));
    const int cy0 = std::max(0, static_cast<int>(std::floor((r.y - piece.y) * scale)));
    const int cx1 = std::min(canvas->width, static_cast<int>(std::ceil((r.x + r.w - piece.x) * scale)));
    const int cy1 = std::min(canvas->height, static_cast<int>(std::ceil((r.y + r.h - piece.y) * scale)));
    if (cx0 >= cx1 || cy0 >= cy1) return;
    // Full inside radius - 0.5, nothing beyond radius + 0.5, a soft edge between (the only square roots).
    const double inner = std::max(0.0, ink.radius - 0.5), outer = ink.radius + 0.5;
    const double inner2 = inner * inner, outer2 = outer * outer;
    for (int cy = cy0; cy < cy1; ++cy) {
        TBpp32* row = canvas->PixelAddress(cx0, cy);
        if (row == nullptr) continue;
        // Half a pixel is added to sample the centre: at scale 2 with piece.y = 10, row 3 lies at
        // 10 + 3.5 / 2 = 11.75.
        const double iy = piece.y + (cy + 0.5) / scale;
        for (int cx = cx0; cx < cx1; ++cx) {
            const double ix = piece.x + (cx + 0.5) / scale;
            const double d2 = PendingInkDistance2(ix, iy, ink);
            if (d2 >= outer2) continue;
            // With radius 5, a distance of 5.2 gives a cover of 5.5 - 5.2 = 0.3, and an ink alpha
            // of 200 then gives a = 60.
            const double cover = d2 <= inner2 ? 1.0 : std::clamp(outer - std::sqrt(d2), 0.0, 1.0);
            if (cover <= 0.0) continue;
            const int a = static_cast<int>(std::lround(cover * ink.alpha));
            // The row pointer was taken at column cx0, so the index is relative to it.
            row[cx - cx0] = PendingInkOver(row[cx - cx0], ink.color, a);
        }
    }
}

}  // namespace vuvo
