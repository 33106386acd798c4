// Pressure curves and the outline polygon of a pressure stroke along a Bezier path.
#include "tiles/geometry/bezier_brush.h"

#include <algorithm>

namespace vuvo {

namespace {

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

}  // namespace

double CBezierBrush::Pressure(int i, double t, int n, double e, double s) {
    double u = (i + t) / n;
    return Clamp01(s * (1.0 - u) + e * u);
}

double CBezierBrush::PressureM(int i, double t, int n, double a, double b, double c) {
    double u = (i + t) / n;
    if (u < 0.5) return Clamp01((1.0 - 2.0 * u) * a + 2.0 * u * b);
    double v = 2.0 * (u - 0.5);
    return Clamp01((1.0 - v) * b + v * c);
}

double CBezierBrush::Pressure2(double t, double a, double b) { return Clamp01((1.0 - t) * a + t * b); }

// def < 0 selects SubdivNum(i), otherwise SubdivNum(i, def). Outside a non-null view rectangle a segment
// gets one step.
template <class WidthAt>
int CBezierBrush::ExportOutline(CPointList& out, int def, WidthAt widthAt) const {
    int n = Count();
    const NRECT& view = ViewRect();
    auto steps = [&](int i) {
        if (!view.IsNull() && !PathRect(i).HitTest(view.w, view.h)) return 1;
        int m = def < 0 ? SubdivNum(i) : SubdivNum(i, def);
        return m > 0 ? m : 1;
    };
    auto push = [&](int i, double t, double offset) {
        double x, y;
        if (Vertical(i, t, offset, &x, &y)) out.push_back({x, y});
    };
    // Forward along the left side; the last segment gets one sample more, which reaches t = 1.
    for (int i = 0; i < n; ++i) {
        int m = steps(i);
        double step = 1.0 / m;
        int samples = m + (i == n - 1 ? 1 : 0);
        double t = 0.0;
        for (int j = 0; j < samples; ++j, t += step) push(i, t, -widthAt(i, t));
    }
    // Back along the right side; segment 0 gets one sample more, which reaches t = 0.
    for (int i = n - 1; i >= 0; --i) {
        int m = steps(i);
        double step = 1.0 / m;
        int samples = m + (i == 0 ? 1 : 0);
        double t = 1.0;
        for (int j = 0; j < samples; ++j, t -= step) push(i, t, widthAt(i, t));
    }
    return static_cast<int>(out.size());
}

int CBezierBrush::ExportBrushPressure(CPointList& out, double w, double a, double b, double c) const {
    out.clear();
    int n = Count();
    if (n == 0) return 0;
    return ExportOutline(out, -1, [&](int i, double t) { return w * PressureM(i, t, n, a, b, c); });
}

int CBezierBrush::ExportBrushPressure(CPointList& out, double w, double k, const std::vector<double>& pressures) const {
    int n = Count();
    if (n == 0 || pressures.size() != static_cast<size_t>(n) + 1) return 0;
    out.clear();
    return ExportOutline(out, 3, [&](int i, double t) {
        double p = Clamp01((1.0 - t) * pressures[i] + t * pressures[i + 1]);
        return BrushWidth(w, p, k);
    });
}

}  // namespace vuvo
