/*
 * Lays out three patterns of randomly varied strokes: around a circle toward a focus, between two
 * rings of an ellipse, and side by side along one direction. Each typed Rasterlize stores its
 * target and colour in the object and calls the untyped one, which runs Prepare, bounds the stroke
 * count with LineCount, computes two end points per stroke and passes them to Draw. Draw culls,
 * applies the scale and paints into each target that is set. Sizes are taken from the area first,
 * and only then is the centre moved by the offsets into target coordinates.
 */
#include "algorithms/effect/effect_lines.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tiles/draw/line_draw.h"
#include "tiles/polygon/polygon_tile.h"
#include "tiles/geometry/shape.h"

namespace vuvo {

namespace {

constexpr double kPi = std::numbers::pi;

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// The largest distance from (cx, cy) to the four corners of the area.
double FarCorner(const NRECT& a, double cx, double cy) {
    double far = 0.0;
    CFilterLineBase::FarLength(cx, cy, a.x, a.y, &far);
    CFilterLineBase::FarLength(cx, cy, double(a.x) + a.w, a.y, &far);
    CFilterLineBase::FarLength(cx, cy, a.x, double(a.y) + a.h, &far);
    CFilterLineBase::FarLength(cx, cy, double(a.x) + a.w, double(a.y) + a.h, &far);
    return far;
}

// Edge smoothing and the four sub-rows are switched together, so one flag selects either the
// smooth or the hard fill.
template <class T>
void FillInto(T* target, CPointList& points, typename T::PixelType colour, bool antiAlias) {
    CPolygonInfo info;
    info.antiAliased = antiAlias;
    info.fourSubRows = antiAlias;
    FillPolygon_(target, points, colour, 255, &info);
}

}  // namespace

void CFilterLineBase::FarLength(double x0, double y0, double x1, double y1, double* far) {
    const double dx = x1 - x0, dy = y1 - y0;
    const double d2 = dx * dx + dy * dy;
    // A NaN distance fails the test and counts as 0, so *far keeps its value. With a NaN centre
    // FarCorner thus returns 0, the line count becomes 0 and nothing is drawn.
    const double d = d2 > 0.0 ? std::sqrt(d2) : 0.0;
    if (d > *far) *far = d;
}

// Both outputs are written even when the answer is false. *area is the caller's own rectangle, so
// with a mask set the caller finds the mask's bounds in it afterwards.
bool CFilterLineBase::Prepare(NRECT* area, NRECT* clipOut) const {
    if (mask != nullptr) *area = mask->AllocatedRectDetail();
    *clipOut = clip;
    // A null clip stands for no culling and is passed on unshifted.
    if (!clipOut->IsNull()) {
        clipOut->x -= offsetX;
        clipOut->y -= offsetY;
    }
    return std::isfinite(width) && width > 0.0 && std::isfinite(density) && density > 0.0;
}

double CFilterLineBase::LineCount(double n) const {
    // The negated test also turns NaN into 0. The result may be fractional: with n = 2.5 the loops
    // run i = 0, 1, 2, and a step of 360 / 2.5 = 144 degrees puts lines at 0, 144 and 288, leaving
    // a shorter last gap of 72.
    if (!(n > 0.0)) return 0.0;
    return std::min(n, static_cast<double>(kMaxEffectLines));
}

// The cull compares unscaled end points, so it must come before the multiplication by scale. A
// line is dropped only when both ends lie beyond the same side; a slanted one that passes outside
// a corner is still drawn. Culled lines report no progress.
void CFilterLineBase::Draw(const CLine& line, const NRECT& c, double scale, int i, int total) const {
    if (!c.IsNull()) {
        const double l = c.x, r = double(c.x) + c.w, t = c.y, b = double(c.y) + c.h;
        if ((line.px < l && line.qx < l) || (line.px > r && line.qx > r) || (line.py < t && line.qy < t) ||
            (line.py > b && line.qy > b))
            return;
    }
    // The random number adds to the base width: width 10, widthRandom 1 and a draw of 0.5 give 10
    // * (1 + 3 * 0.5) = 25, before scale.
    const double w = width * scale * (1.0 + 3.0 * widthRandom * line.widthRandom);
    const double px = line.px * scale, py = line.py * scale, qx = line.qx * scale, qy = line.qy * scale;
    if (simpleLines) {
        // Cuts the fraction off for the 32-bit and 8-bit previews. The clamp comes first because
        // converting a double outside the integer's range is undefined.
        auto t = [](double v) { return static_cast<double>(static_cast<int64_t>(std::clamp(v, -1e9, 1e9))); };
        if (target32 != nullptr) DrawLineAA(target32, t(px), t(py), 255, t(qx), t(qy), 255, color32);
        if (target8 != nullptr) DrawLineAA(target8, t(px), t(py), 255, t(qx), t(qy), 255, color8);
        if (target1 != nullptr) DrawLine(target1, px, py, qx, qy, color1, 255);
    } else {
        CShape shape;
        switch (line.shape) {
            case TShape::kTriangle: shape.NLineTri(px, py, qx, qy, w); break;
            case TShape::kBar: shape.NLine(px, py, w, qx, qy, w); break;
            case TShape::kDiamond: shape.NLineDia(px, py, qx, qy, w, line.t); break;
        }
        if (target32 != nullptr) FillInto(target32, shape.points, color32, antiAlias);
        if (target8 != nullptr) FillInto(target8, shape.points, color8, antiAlias);
        if (target1 != nullptr) FillInto(target1, shape.points, color1, antiAlias);
    }
    CallbackStep(callback, i, total);
}

// ---- Concentrated lines -----------------------------------------------------------------------------

void CFilterLine::Rasterlize(NRECT* area, double scale, double cx, double cy) {
    NRECT c;
    if (!Prepare(area, &c)) return;
    // Measured before the shift below, while the centre and the area still share document
    // coordinates.
    const double r = FarCorner(*area, cx, cy);
    cx -= offsetX;
    cy -= offsetY;
    // Circumference over width, times density: r = 500, width 10 and density 0.5 give 157.08,
    // hence 158 lines.
    const double n = LineCount(2.0 * kPi * r / width * density);
    if (n <= 0.0) return;
    const double s = (1.0 / n) * 2.0 * kPi;
    // Only one axis shrinks, while the common radius grows: aspect 1 gives outer = 1.5 r and fy =
    // 0.5, so the rim reaches 1.5 r sideways and 0.75 r up and down.
    const double fy = aspect > 0.0 ? 1.0 - 0.5 * aspect : 1.0;
    const double fx = aspect < 0.0 ? 1.0 + 0.5 * aspect : 1.0;
    const double outer = r * (1.0 + 0.5 * std::abs(aspect));
    const int total = static_cast<int>(n);
    for (int i = 0; i < n; ++i) {
        // Each line takes three draws in the order angle, length, width; another order gives a
        // different picture for the same seed.
        const double theta = i * s + Frand() * s * densityRandom;
        // The inner end as a fraction of the rim: length 0.5, lengthRandom 0.1 and a draw of 0.5
        // give 1 - 0.95 * 0.5 = 0.525.
        double v = std::min(1.0, 1.0 - (1.0 - Frand() * lengthRandom) * length);
        if (waveCount != 0) v -= wavePower * std::sin(waveCount * (theta - 2.0 * kPi * wavePhase)) + wavePower;
        // Without the clamp a negative v would carry the tip through the centre to the opposite
        // side.
        v = Clamp01(v);
        CLine line;
        line.qx = cx + v * outer * std::cos(theta) * fx;
        line.qy = cy + v * outer * std::sin(theta) * fy;
        line.px = cx + outer * std::cos(theta) * fx;
        line.py = cy + outer * std::sin(theta) * fy;
        line.widthRandom = Frand();
        line.shape = TShape::kTriangle;
        Draw(line, c, scale, i, total);
    }
}

// The target pointer stays set after the call and the other two are not cleared, so a reused
// object also draws into targets set earlier.
void CFilterLine::Rasterlize(CImageTile32& target, NRECT* area, double scale, double cx, double cy, TBpp32 c) {
    target32 = &target;
    color32 = c;
    Rasterlize(area, scale, cx, cy);
}
void CFilterLine::Rasterlize(CImageTile8& target, NRECT* area, double scale, double cx, double cy, TBpp8 c) {
    target8 = &target;
    color8 = c;
    Rasterlize(area, scale, cx, cy);
}
void CFilterLine::Rasterlize(CImageTile1& target, NRECT* area, double scale, double cx, double cy, TBpp1 c) {
    target1 = &target;
    color1 = c;
    Rasterlize(area, scale, cx, cy);
}

// ---- Burst lines --------------------------------------------------------------------------------------

void CFilterUni::Rasterlize(NRECT* area, double scale, double cx, double cy) {
    NRECT c;
    if (!Prepare(area, &c)) return;
    const double a = area->w / 2, b = area->h / 2;
    cx -= offsetX;
    cy -= offsetY;
    const double n = LineCount(a == 0.0 && b == 0.0 ? 0.0 : 2.0 * kPi * std::sqrt(a * a + b * b) / width * density);
    if (n <= 0.0) return;
    const double s = (1.0 / n) * 2.0 * kPi;
    const int total = static_cast<int>(n);
    for (int i = 0; i < n; ++i) {
        const double theta = i * s + Frand() * s * densityRandom;
        const double l = (1.0 - Frand() * lengthRandom) * length;
        // Half of the lost length goes to each end, keeping a shortened spike centred in its band:
        // length 0.5 and l = 0.4 give h = 0.05, so it runs from 0.55 to 0.95 instead of 0.5 to 1.
        const double h = (length - l) * 0.5 + Frand() * offsetRandom;
        double vIn = 1.0 - l - h, vOut = 1.0 - h;
        if (waveCount != 0) {
            const double w = wavePower * std::sin(waveCount * (theta - 2.0 * kPi * wavePhase));
            vIn -= w + wavePower;
            vOut -= w + wavePower;
        }
        vIn = Clamp01(vIn);
        vOut = Clamp01(vOut);
        const double ix = cx + vIn * a * std::cos(theta), iy = cy + vIn * b * std::sin(theta);
        const double ox = cx + vOut * a * std::cos(theta), oy = cy + vOut * b * std::sin(theta);
        CLine line;
        // Drawn before the shape is chosen, since each branch replaces the whole struct and
        // carries this number over.
        line.widthRandom = Frand();
        if (!outside && !inside) {
            line = {ox, oy, ix, iy, line.widthRandom, TShape::kBar};
        } else if (outside && !inside) {
            // P and Q swap places here: the triangle tapers toward Q, so this one points outward
            // and the next one inward.
            line = {ix, iy, ox, oy, line.widthRandom, TShape::kTriangle};
        } else if (inside && !outside) {
            line = {ox, oy, ix, iy, line.widthRandom, TShape::kTriangle};
        } else {
            line = {ox, oy, ix, iy, line.widthRandom, TShape::kDiamond, center};
        }
        Draw(line, c, scale, i, total);
    }
}

void CFilterUni::Rasterlize(CImageTile32& target, NRECT* area, double scale, double cx, double cy, TBpp32 c) {
    target32 = &target;
    color32 = c;
    Rasterlize(area, scale, cx, cy);
}
void CFilterUni::Rasterlize(CImageTile8& target, NRECT* area, double scale, double cx, double cy, TBpp8 c) {
    target8 = &target;
    color8 = c;
    Rasterlize(area, scale, cx, cy);
}
void CFilterUni::Rasterlize(CImageTile1& target, NRECT* area, double scale, double cx, double cy, TBpp1 c) {
    target1 = &target;
    color1 = c;
    Rasterlize(area, scale, cx, cy);
}

// ---- Speed lines --------------------------------------------------------------------------------------

void CFilterRyusen::Rasterlize(NRECT* area, double scale) {
    NRECT c;
    if (!Prepare(area, &c)) return;
    double cx = area->x + area->w / 2, cy = area->y + area->h / 2;
    // No point of the area is farther than r from its centre, so a band from -r to r covers it at
    // any angle.
    const double r = FarCorner(*area, cx, cy);
    cx -= offsetX;
    cy -= offsetY;
    const double d = 2.0 * r;
    const double n = LineCount(d / width * density);
    if (n <= 0.0) return;
    const double p = d / n;
    // The margin keeps lines whose axis runs just outside the clip. The limit of 1e9 keeps the
    // conversion to int in range.
    c.Extend(static_cast<int>(std::min(2.0 * p, 1e9)), static_cast<int>(std::min(2.0 * p, 1e9)));
    const double ux = std::cos(angle), uy = std::sin(angle);
    const double vx = -std::sin(angle), vy = std::cos(angle);
    const int total = static_cast<int>(n);
    for (int i = 0; i < n; ++i) {
        // An absolute length measured from the starting edge at -r: length 0.5 without randomness
        // gives l = r, so Q lands level with the centre.
        const double l = (1.0 - Frand() * lengthRandom) * length * d;
        const double across = i * p - r + 2.0 * Frand() * densityRandom * p;
        CLine line;
        line.px = cx - r * ux + across * vx;
        line.py = cy - r * uy + across * vy;
        line.qx = cx + (l - r) * ux + across * vx;
        line.qy = cy + (l - r) * uy + across * vy;
        line.widthRandom = Frand();
        line.shape = taper ? TShape::kTriangle : TShape::kBar;
        Draw(line, c, scale, i, total);
    }
}

void CFilterRyusen::Rasterlize(CImageTile32& target, NRECT* area, double scale, TBpp32 c) {
    target32 = &target;
    color32 = c;
    Rasterlize(area, scale);
}
void CFilterRyusen::Rasterlize(CImageTile8& target, NRECT* area, double scale, TBpp8 c) {
    target8 = &target;
    color8 = c;
    Rasterlize(area, scale);
}
void CFilterRyusen::Rasterlize(CImageTile1& target, NRECT* area, double scale, TBpp1 c) {
    target1 = &target;
    color1 = c;
    Rasterlize(area, scale);
}

}  // namespace vuvo
