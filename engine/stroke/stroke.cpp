/*
 * Turns the samples of one stroke into the points that a brush reads. Add is the way in: it
 * averages out hand shake, drops duplicates and samples that are both too near and too soon, and
 * appends the rest to points. The read methods clamp or extrapolate the index, so a caller may ask
 * for neighbours past either end. The smoothing, thinning and taper methods rewrite points
 * afterwards. Clear has to run between strokes, or new samples join the old ones.
 */
#include "engine/stroke/stroke.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/pixel/pixel.h"
#include "platform/clock.h"
#include "tiles/geometry/bezier.h"
#include "tiles/geometry/catmull_rom.h"

namespace vuvo {

void InitStrokePoint(TStrokePoint& p) { p = TStrokePoint{}; }

void ForceStrokePoint(TStrokePoint& p) {
    p.pressure = std::clamp(p.pressure, 0.0, 1.0);
    p.azimuth = std::clamp(p.azimuth, 0.0, 1.0);
    p.altitude = std::clamp(p.altitude, -1.0, 1.0);
    p.twist = std::clamp(p.twist, 0.0, 1.0);
}

void AddStrokePoint(TStrokePoint& a, const TStrokePoint& b) {
    a.x += b.x;
    a.y += b.y;
    a.pressure += b.pressure;
    a.azimuth += b.azimuth;
    a.altitude += b.altitude;
    a.twist += b.twist;
    a.time += b.time;
}

// Replaces x, y and pressure by their mean over a sliding window; the other values stay those of
// the new sample. The first sample is repeated up to n entries, so the stroke starts at its own
// position. With correction 3 the window holds 3 entries, then 4, and from there on drops the
// oldest for each new one.
void CStroke::CorrectHandShake(TStrokePoint& p) {
    const size_t n = static_cast<size_t>(std::min(correction, kMaxCorrection));
    rawPoints.push_back(p);
    while (rawPoints.size() < n) rawPoints.push_back(p);
    if (rawPoints.size() > n + 1) rawPoints.erase(rawPoints.begin(), rawPoints.end() - static_cast<std::ptrdiff_t>(n + 1));
    double sx = 0.0, sy = 0.0, sp = 0.0;
    for (const TStrokePoint& r : rawPoints) {
        sx += r.x;
        sy += r.y;
        sp += r.pressure;
    }
    const double count = static_cast<double>(rawPoints.size());
    p.x = sx / count;
    p.y = sy / count;
    p.pressure = sp / count;
}

// Correction comes first because the duplicate and distance tests must see the corrected position.
// A rejected sample has still changed lastInput and, with correction on, the raw window and p.
// force skips only the time and distance test, not the duplicate test.
bool CStroke::Add(TStrokePoint& p, double zoom, bool force, bool repeatFirst) {
    lastInput = p;
    if (correction > 0) CorrectHandShake(p);
    if (points.empty()) {
        points.insert(points.end(), repeatFirst ? 7 : 1, p);
        return true;
    }
    const TStrokePoint& last = points.back();
    if (!keepDuplicates && p.x == last.x && p.y == last.y) return false;
    // A sample is dropped only when it undercuts both limits, and not before the stroke has eight
    // points. With a limit of 5, a move of 2.4 image pixels counts as 4.8 at zoom 2 and is near,
    // but as 9.6 at zoom 4 and is kept.
    if (points.size() >= 8 && !force) {
        const uint64_t dt = NTick() - static_cast<uint64_t>(last.time);
        const double d = std::hypot(p.x - last.x, p.y - last.y);
        if (dt < static_cast<uint64_t>(timeLimit) && d * zoom < distanceLimit) return false;
    }
    points.push_back(p);
    return true;
}

// Emptying rawPoints keeps the next stroke from being averaged with the end of this one. The
// settings and lastInput stay.
void CStroke::Clear() {
    points.clear();
    rawPoints.clear();
    rect.SetNull();
}

void CStroke::Copy(const CStroke* other) {
    if (other == this) return;
    points = other->points;
    bezier = other->bezier;
    smooth = other->smooth;
    distanceLimit = other->distanceLimit;
    timeLimit = other->timeLimit;
    keepDuplicates = other->keepDuplicates;
    correction = other->correction;
}

// Without points the upper bound would be -1, below the lower one, which std::clamp does not
// allow; callers test for an empty stroke first.
int CStroke::Clamp(int i) const { return std::clamp(i, 0, Count() - 1); }

TStrokePoint CStroke::GetClampPos(int i) const { return points.empty() ? TStrokePoint{} : points[Clamp(i)]; }

const TStrokePoint* CStroke::GetClampPosP(int i) const { return points.empty() ? &empty_ : &points[Clamp(i)]; }

TStrokePoint* CStroke::GetClampPosP(int i) {
    if (points.empty()) {
        // A caller may have written through the pointer from an earlier call, so the sample is
        // zeroed again.
        empty_ = TStrokePoint{};
        return &empty_;
    }
    return &points[Clamp(i)];
}

namespace {

double Angle(const TStrokePoint& from, const TStrokePoint& to) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    return dx == 0.0 && dy == 0.0 ? 0.0 : std::atan2(dy, dx);
}

// Extrapolates k steps past c along the path a, b, c, turning by the last turn angle at each step.
TStrokePoint Extrapolate(const TStrokePoint& a, const TStrokePoint& b, const TStrokePoint& c, int k) {
    const double a1 = Angle(a, b), a2 = Angle(b, c);
    // Each step is 0.4 of the last segment: after points at x 0, 10 and 20 on a straight line, two
    // steps lead to 28.
    const double step = 0.4 * std::hypot(c.x - b.x, c.y - b.y);
    TStrokePoint r = c;
    for (int s = 1; s <= k; ++s) {
        // The turn need not be reduced to one revolution: s is whole, so an extra full turn leaves
        // cosine and sine unchanged.
        const double angle = a2 + s * (a2 - a1);
        r.x += step * std::cos(angle);
        r.y += step * std::sin(angle);
    }
    r.pressure = c.pressure + k * (c.pressure - b.pressure);
    r.azimuth = c.azimuth + k * (c.azimuth - b.azimuth);
    r.altitude = c.altitude + k * (c.altitude - b.altitude);
    r.twist = c.twist + k * (c.twist - b.twist);
    ForceStrokePoint(r);
    r.time = c.time + static_cast<int64_t>(k) * (c.time - b.time);
    return r;
}

}  // namespace

TStrokePoint CStroke::GetPredictPos(int i) const {
    const int n = Count();
    if (n == 0) return TStrokePoint{};
    if (i >= 0 && i < n) return points[i];
    if (n <= 2) return points[Clamp(i)];
    // Steps past an end are bounded: a far index cannot spin for long, and the path has long left any use.
    constexpr int kMaxSteps = 1 << 16;
    if (i >= n) return Extrapolate(points[n - 3], points[n - 2], points[n - 1], std::min(i - (n - 1), kMaxSteps));
    // The points are passed in reverse, so the path runs backwards out of the start. Negating in
    // 64 bits keeps the smallest int from overflowing.
    return Extrapolate(points[2], points[1], points[0], static_cast<int>(std::min<int64_t>(-static_cast<int64_t>(i), kMaxSteps)));
}

bool CStroke::GetInterpolateLinear(int i, double t, double* x, double* y, double* pressure, double* length) const {
    if (points.empty()) {
        *x = *y = *pressure = *length = 0.0;
        return false;
    }
    const TStrokePoint& p1 = points[Clamp(i)];
    const TStrokePoint& p2 = points[Clamp(i + 1)];
    *x = p1.x + (p2.x - p1.x) * t;
    *y = p1.y + (p2.y - p1.y) * t;
    *pressure = p1.pressure + (p2.pressure - p1.pressure) * t;
    *length = std::hypot(p2.x - p1.x, p2.y - p1.y);
    return true;
}

// The curve needs a neighbour on each side, and at the stroke's ends the clamp repeats the end
// point for it. Only the position follows the curve: pressure is linear and length is the straight
// distance.
bool CStroke::GetInterpolateBezier(int i, double t, double* x, double* y, double* pressure, double* length) const {
    if (points.empty()) {
        *x = *y = *pressure = *length = 0.0;
        return false;
    }
    const TStrokePoint& q0 = points[Clamp(i - 1)];
    const TStrokePoint& q1 = points[Clamp(i)];
    const TStrokePoint& q2 = points[Clamp(i + 1)];
    const TStrokePoint& q3 = points[Clamp(i + 2)];
    const CVector2<double> v0{q0.x, q0.y}, v1{q1.x, q1.y}, v2{q2.x, q2.y}, v3{q3.x, q3.y};
    CBezier bx, by;
    PointsToBezier(&v0, &v1, &v2, &v3, &bx, &by, 0.2);
    *x = bx.GetPos(t);
    *y = by.GetPos(t);
    *pressure = q1.pressure + (q2.pressure - q1.pressure) * t;
    *length = std::hypot(q2.x - q1.x, q2.y - q1.y);
    return true;
}

bool CStroke::GetInterpolateCatmullRom(int i, double t, double* x, double* y, double* pressure,
                                       double* length) const {
    if (points.empty()) {
        *x = *y = *pressure = *length = 0.0;
        return false;
    }
    const TStrokePoint& q0 = points[Clamp(i - 1)];
    const TStrokePoint& q1 = points[Clamp(i)];
    const TStrokePoint& q2 = points[Clamp(i + 1)];
    const TStrokePoint& q3 = points[Clamp(i + 2)];
    *x = CCatmullRom::Interp(q0.x, q1.x, q2.x, q3.x, t);
    *y = CCatmullRom::Interp(q0.y, q1.y, q2.y, q3.y, t);
    *pressure = CCatmullRom::Interp(q0.pressure, q1.pressure, q2.pressure, q3.pressure, t);
    *length = std::hypot(q2.x - q1.x, q2.y - q1.y);
    return true;
}

bool CStroke::GetInterpolate(int i, double t, double* x, double* y, double* pressure, double* length) const {
    return bezier ? GetInterpolateBezier(i, t, x, y, pressure, length)
                  : GetInterpolateLinear(i, t, x, y, pressure, length);
}

// At an end the clamp counts the end point twice: x values 0, 3 and 9 give 1 at the first point
// and 7 at the last.
TStrokePoint CStroke::GetAverage3(int i) const {
    if (points.empty()) return TStrokePoint{};
    const TStrokePoint& a = points[Clamp(i - 1)];
    const TStrokePoint& b = points[Clamp(i)];
    const TStrokePoint& c = points[Clamp(i + 1)];
    TStrokePoint r = b;
    r.x = (a.x + b.x + c.x) / 3.0;
    r.y = (a.y + b.y + c.y) / 3.0;
    r.pressure = (a.pressure + b.pressure + c.pressure) / 3.0;
    return r;
}

void CStroke::SetAverage3(int i) {
    if (points.empty()) return;
    points[Clamp(i)] = GetAverage3(i);
}

void CStroke::SetAverage3() {
    if (points.empty()) return;
    scratch_ = points;  // the unsmoothed values; points receives the results
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        const TStrokePoint& a = scratch_[std::max(i - 1, 0)];
        const TStrokePoint& b = scratch_[i];
        const TStrokePoint& c = scratch_[std::min(i + 1, n - 1)];
        points[i].x = (a.x + b.x + c.x) / 3.0;
        points[i].y = (a.y + b.y + c.y) / 3.0;
        points[i].pressure = (a.pressure + b.pressure + c.pressure) / 3.0;
    }
}

// Distance is measured from the last kept point, not from the previous sample, and the first and
// last points stay whatever their distance. With d = 5 and x at 0, 3, 6, 9 and 10, the points 0, 6
// and 10 remain.
void CStroke::CutNearPoint(double d) {
    const int n = Count();
    if (n < 3) return;
    scratch_.clear();
    scratch_.push_back(points[0]);
    for (int i = 1; i <= n - 2; ++i) {
        const TStrokePoint& kept = scratch_.back();
        if (std::hypot(points[i].x - kept.x, points[i].y - kept.y) > d) scratch_.push_back(points[i]);
    }
    scratch_.push_back(points[n - 1]);
    points.swap(scratch_);
}

void CStroke::SetIriNuki() {
    const int n = Count();
    if (n < 5) return;
    double m = 0.0;
    for (const TStrokePoint& p : points) m = std::max(m, p.pressure);
    for (int i = 0; i < n; ++i) {
        // The ends are set to 0 directly, since i / n reaches only 0.9 at the last of 10 points.
        // With 10 points and a maximum of 0.8, points 2 and 8 get 0.4 and point 5 gets the full
        // 0.8.
        const double s = (i == 0 || i == n - 1) ? 0.0 : static_cast<double>(i) / n;
        double f = 1.0;
        if (s < 0.4)
            f = s / 0.4;
        else if (s > 0.6)
            f = (1.0 - s) / 0.4;
        points[i].pressure = std::clamp(m * f, 0.0, 1.0);
    }
}

void CStroke::SetIriNukiRand() {
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        const double r = Frand();
        // In a stroke of four points or fewer, each point counts as an end.
        const bool end = i < 2 || i >= n - 2;
        points[i].pressure = std::clamp(end ? 0.2 + 0.3 * r : 0.3 + 0.7 * r, 0.0, 1.0);
    }
}

}  // namespace vuvo
