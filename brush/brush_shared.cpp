// Operations the stamp drawers share: buffer sizes for turned tips, the stroke direction at a stamp, the
// rotation parameters of tip brushes, and the canvas average under a square of sample points.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "brush/didud_brush.h"
#include "platform/random.h"

namespace vuvo {

namespace {

// A missing brush or an index outside the table reads as 0, so the rotation helpers below see a
// parameter that is switched off instead of reading past the array.
int BrushParam(const CBrushInfo* info, int i) {
    if (info == nullptr || i < 0 || i >= CBrushProperty::kMax) return 0;
    return info->prop.value[i];
}

// A sample position as a pixel index; positions beyond the int range read outside every image.
int PixelIndex(double v) {
    // Written as a negated range test so that NaN, which fails both comparisons, also takes the -1
    // path; casting such values to int would be undefined.
    if (!(v > -2147483648.0 && v < 2147483647.0)) return -1;
    return static_cast<int>(v);
}

}  // namespace

void CDidudBrush::MwMh(int w, int h, double scale, double angle, int* outW, int* outH) {
    const NRECT r(0, 0, w, h);
    double rw = 0.0, rh = 0.0;
    MinRotRect(&r, angle, &rw, &rh);
    // Rounds up, makes the result even and adds 2: a turned side of 10 at scale 1.5 gives 15, then
    // 16, then 18. NaN and negative sizes become 0, and the cap of a million is applied before the
    // cast so that it cannot overflow.
    auto side = [scale](double v) {
        double c = std::ceil(v * scale);
        if (!(c >= 0.0)) c = 0.0;
        const int n = static_cast<int>(std::min(c, 1.0e6));
        return n + (n % 2 != 0 ? 1 : 0) + 2;
    };
    *outW = side(rw);
    *outH = side(rh);
}

// Returns the stroke's position at t and a second one 0.01 further along, from which a direction
// can be taken.
void CDidudBrush::GetXY(const CStroke* stroke, int index, double t, double* x1, double* y1, double* x2,
                        double* y2) {
    double p = 0.0, length = 0.0;
    const double f = t - static_cast<int>(t);
    stroke->GetInterpolate(index, f, x1, y1, &p, &length);
    const double t2 = t + 0.01;
    const double f2 = t2 - static_cast<int>(t2);
    // A smaller fraction means the step crossed into the next segment: t = 3.995 gives f = 0.995
    // and f2 = 0.005, so index + 1 is used.
    stroke->GetInterpolate(index + (f > f2 ? 1 : 0), f2, x2, y2, &p, &length);
}

void CDidudBrush::ApplyRotParam(const CBrushInfo* info, int i, int j, double* angle) {
    if (BrushParam(info, i) == 0) *angle = 0.0;
    // Tested last, so a random angle replaces even one that was just zeroed.
    if (BrushParam(info, j) == 1) *angle = Frand() * 2.0 * std::numbers::pi;
}

// Parameter j is a fixed turn centred on 50: 50 adds nothing, 0 adds pi and 100 subtracts pi.
// Parameter i decides whether the incoming angle is kept as the base, and k scales a random
// deviation to either side.
void CDidudBrush::ApplyRotParam2(const CBrushInfo* info, int i, int j, int k, double* angle) {
    double base = 0.0;
    if (BrushParam(info, i) != 0)
        base = *angle;
    else
        *angle = 0.0;
    *angle = (BrushParam(info, j) - 50) / -50.0 * std::numbers::pi + base;
    double s = BrushParam(info, k);
    if (rand() % 2 == 0) s = -s;
    *angle += Frand() * (s / 100.0) * std::numbers::pi;
}

// Colours are weighted by alpha so that transparent samples don't darken the result: one opaque
// red and one clear sample give alpha 127 with red still 255. The zero test also covers an empty
// list, which protects both divisions.
TBpp32 CDidudBrush::PixelGetAverage(const CImageTile32* image, const std::vector<TPoint>& points) {
    int64_t a = 0, r = 0, g = 0, b = 0;
    for (const TPoint& pt : points) {
        const TBpp32 c = image->PixelGet(PixelIndex(pt.x), PixelIndex(pt.y));
        const int ca = c.A();
        a += ca;
        r += int64_t{c.R()} * ca;
        g += int64_t{c.G()} * ca;
        b += int64_t{c.B()} * ca;
    }
    if (a == 0) return TBpp32{0};
    const auto count = static_cast<int64_t>(points.size());
    return MakeBpp32(static_cast<int>(a / count), static_cast<int>(r / a), static_cast<int>(g / a),
                     static_cast<int>(b / a));
}

TBpp8 CDidudBrush::PixelGetAverage(const CImageTile8* image, const std::vector<TPoint>& points) {
    if (points.empty()) return TBpp8{0};
    int64_t sum = 0;
    for (const TPoint& pt : points) sum += image->PixelGet(PixelIndex(pt.x), PixelIndex(pt.y)).c;
    return TBpp8{static_cast<uint8_t>(sum / static_cast<int64_t>(points.size()))};
}

// Appends 17 x 17 = 289 points, both edges included, without clearing the list; a size of 32
// spaces them 2 apart from x - 16 to x + 16.
void CDidudBrush::SetAveragePos(std::vector<TPoint>& points, double x, double y, double size) {
    for (int i = 0; i <= 16; ++i)
        for (int j = 0; j <= 16; ++j) points.push_back({x - 0.5 * size + j * size / 16, y - 0.5 * size + i * size / 16});
}

}  // namespace vuvo
