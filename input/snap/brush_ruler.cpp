/*
 * Turns a stroke's samples into points on the chosen ruler in two stages. Begin works out what the
 * first sample settles: a direction, a radius, or a copy of the curve moved or scaled to the
 * stroke. Map then places each sample. Straight lines and the circle need nothing more, crisscross
 * and 3D wait in LockDirection until the pointer has gone far enough, and the curve searches on
 * from the segment of the previous sample. Each stroke therefore needs its own Begin, and its
 * samples must reach Map in order.
 */
#include "input/snap/brush_ruler.h"

#include <algorithm>
#include <cmath>

#include "engine/tool/didud_tool.h"
#include "tiles/geometry/catmull_rom.h"
#include "tiles/geometry/line_geometry.h"

namespace vuvo {

namespace {

// The foot of p on the line through origin along the unit direction u.
TAlignPoint Project(TAlignPoint origin, TAlignPoint u, TAlignPoint p) { return origin + u * Dot(p - origin, u); }

}  // namespace

bool BrushRulerApplies(const CDidudTool& tool, const CDidudAlign& align) {
    return tool.BrushSnappable() && align.Brush() != kAlignBrushOff && !align.editing;
}

bool CBrushRuler::Begin(const CDidudAlign& align, TAlignPoint p0, double zoom, const TCurveRulerOptions& curve,
                        const TPerspectiveGuides* guides) {
    // The kind stays off until the last step, so every early `return false` leaves the ruler
    // inactive.
    kind_ = kAlignBrushOff;
    p0_ = p0;
    // With a zoom of zero LockDirection would never reach its distance; NaN fails the test as well
    // and becomes 1.
    zoom_ = zoom > 0.0 ? zoom : 1.0;
    locked_ = false;
    const TDidudAlignBrush kind = align.Brush();
    switch (kind) {
        case kAlignBrushParallel: dir_ = {std::cos(align.angle), std::sin(align.angle)}; break;
        case kAlignBrushCrisscross: break;
        case kAlignBrushVanish: {
            // The four points are two lines, 0 to 1 and 2 to 3, and their crossing is the
            // vanishing point. A stroke that starts on the crossing has no direction towards it
            // and is refused.
            const auto& v = align.vanishPoints;
            const CLine first(&v[0], &v[1]), second(&v[2], &v[3]);
            TAlignPoint cross;
            if (first.GetCrossPoint(&second, &cross)) {
                if (cross == p0) return false;
                dir_ = Normalize(cross - p0);
            } else {
                // Parallel lines meet nowhere: the stroke runs along them.
                if (v[0] == v[1]) return false;
                dir_ = Normalize(v[1] - v[0]);
            }
            break;
        }
        case kAlignBrushRadial:
            center_ = {static_cast<double>(align.centerX), static_cast<double>(align.centerY)};
            if (center_ == p0) return false;
            dir_ = Normalize(center_ - p0);
            break;
        case kAlignBrushCircle:
            center_ = {static_cast<double>(align.centerX), static_cast<double>(align.centerY)};
            // A start on the centre is accepted here: the radius is 0 and every sample maps to the
            // centre.
            radius_ = Length(p0 - center_);
            break;
        case kAlignBrushCurve:
            if (!BeginCurve(align, curve)) return false;
            break;
        case kAlignBrush3D:
            if (guides == nullptr || (guides->vanishingPoints.empty() && guides->parallelAngles.empty()))
                return false;
            // A copy is kept, so the caller's guides need not outlive this call.
            guides_ = *guides;
            break;
        default: return false;
    }
    kind_ = kind;
    return true;
}

// Chooses the direction once and keeps it until the next Begin. The distance is measured in window
// pixels, so at zoom 2 the pointer needs to cover 2 image pixels.
bool CBrushRuler::LockDirection(TAlignPoint p) {
    if (locked_) return true;
    const TAlignPoint d = p - p0_;
    if (Length(d) * zoom_ < kRulerLockDistance) return false;
    if (kind_ == kAlignBrushCrisscross) {
        // The larger component wins and a tie goes to the horizontal: a move of (3, -5) picks the
        // vertical.
        dir_ = std::abs(d.x) >= std::abs(d.y) ? TAlignPoint{1.0, 0.0} : TAlignPoint{0.0, 1.0};
    } else {
        // The guide whose line runs closest to the pointer's direction; lines have no sense, hence |cos|.
        const TAlignPoint w = Normalize(d);
        // Below any |cos|, so the first guide is taken whatever its angle, and a value still
        // negative afterwards means that no guide was usable.
        double best = -1.0;
        auto consider = [&](TAlignPoint u) {
            const double c = std::abs(Dot(u, w));
            if (c > best) {
                best = c;
                dir_ = u;
            }
        };
        for (TAlignPoint v : guides_.vanishingPoints)
            if (!(v == p0_)) consider(Normalize(v - p0_));
        for (double a : guides_.parallelAngles) consider({std::cos(a), std::sin(a)});
        if (best < 0.0) return false;  // every vanishing point lies on the stroke's start
    }
    locked_ = true;
    return true;
}

bool CBrushRuler::Map(TAlignPoint p, TAlignPoint* out) {
    switch (kind_) {
        case kAlignBrushParallel:
        case kAlignBrushVanish:
        case kAlignBrushRadial: *out = Project(p0_, dir_, p); return true;
        case kAlignBrushCrisscross:
            if (!LockDirection(p)) {
                *out = p0_;
            } else {
                // Exact on the axis: the other coordinate is the start's, untouched by rounding.
                *out = dir_.x != 0.0 ? TAlignPoint{p.x, p0_.y} : TAlignPoint{p0_.x, p.y};
            }
            return true;
        case kAlignBrush3D: *out = LockDirection(p) ? Project(p0_, dir_, p) : p0_; return true;
        case kAlignBrushCircle: {
            // Moves the sample along its ray from the centre to the radius: with radius 10, an
            // offset of (3, 4) has length 5 and becomes (6, 8). A sample on the centre has no ray
            // and falls back to the stroke's start.
            const TAlignPoint d = p - center_;
            const double len = Length(d);
            *out = len == 0.0 ? p0_ : center_ + d * (radius_ / len);
            return true;
        }
        case kAlignBrushCurve: return MapCurve(p, out);
        default: *out = p; return true;
    }
}

bool CBrushRuler::BeginCurve(const CDidudAlign& align, const TCurveRulerOptions& options) {
    CPointList dense;
    CCatmullRom::CreateStroke(align.curveWork, dense);
    if (dense.size() < 2) return false;
    // Closed means that the two end points are exactly equal; only then may the search run across
    // the seam.
    closed_ = dense.front() == dense.back();
    moved_ = dense;
    arc_.assign(1, 0.0);
    // arc_[i] is the length of the curve from its first point to point i: points (0, 0), (3, 4)
    // and (3, 10) give 0, 5 and 11.
    for (size_t i = 1; i < moved_.size(); ++i) arc_.push_back(arc_.back() + Length(moved_[i] - moved_[i - 1]));
    length_ = arc_.back();

    // The nearest point of the curve to the start, over every segment.
    TCurvePos best = OnSegment(0, p0_);
    for (int s = 1; s + 1 < static_cast<int>(moved_.size()); ++s) {
        const TCurvePos pos = OnSegment(s, p0_);
        if (pos.distance < best.distance) best = pos;
    }
    const TAlignPoint q0 = best.point;
    const double fromCenter = Length(q0 - options.center);
    if (options.hasCenter && fromCenter > 0.0) {
        // If the nearest curve point is 50 from the centre and the stroke starts 75 away, the
        // curve grows by 1.5, and its arc lengths with it. A nearest point on the centre would
        // mean dividing by zero, so that case shifts the curve instead.
        const double s = Length(p0_ - options.center) / fromCenter;
        for (TAlignPoint& q : moved_) q = options.center + (q - options.center) * s;
        for (double& a : arc_) a *= s;
    } else {
        const TAlignPoint offset = p0_ - q0;
        for (TAlignPoint& q : moved_) q = q + offset;
    }
    segment_ = best.segment;
    fixedLength_ = options.fixedLength;
    // The segment and t found before the move still hold, since shifting and uniform scaling both
    // keep proportions along a segment.
    best.point = moved_[best.segment] + (moved_[best.segment + 1] - moved_[best.segment]) * best.t;
    lastArc_ = ArcPosition(best);
    travelled_ = 0.0;
    stopped_ = false;
    return true;
}

CBrushRuler::TCurvePos CBrushRuler::OnSegment(int segment, TAlignPoint p) const {
    const TAlignPoint a = moved_[segment], b = moved_[segment + 1];
    const TAlignPoint ab = b - a;
    const double len2 = Dot(ab, ab);
    // A segment of no length, from two equal points, gets t 0 instead of a division by zero. The
    // clamp keeps the foot between the ends: for (0, 0) to (10, 0) and p at (4, 3), t is 0.4 and
    // the distance 3.
    double t = len2 > 0.0 ? Dot(p - a, ab) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    TCurvePos pos;
    pos.segment = segment;
    pos.t = t;
    pos.point = t == 1.0 ? b : a + ab * t;
    pos.distance = Length(p - pos.point);
    return pos;
}

// Steps past either end wrap only on a closed curve: with 8 segments, 7 goes on to 0 and 0 goes
// back to 7. On an open curve -1 ends the walk.
int CBrushRuler::NextSegment(int segment, int step) const {
    const int count = static_cast<int>(moved_.size()) - 1;
    const int next = segment + step;
    if (next >= 0 && next < count) return next;
    if (!closed_) return -1;
    return (next + count) % count;
}

double CBrushRuler::ArcPosition(const TCurvePos& pos) const {
    return arc_[pos.segment] + (arc_[pos.segment + 1] - arc_[pos.segment]) * pos.t;
}

bool CBrushRuler::MapCurve(TAlignPoint p, TAlignPoint* out) {
    if (stopped_) return false;
    // Walk from the last segment each way only while the distance falls, so a stroke cannot jump to another
    // pass of the curve that happens to come near.
    TCurvePos best = OnSegment(segment_, p);
    const int count = static_cast<int>(moved_.size()) - 1;
    for (int step : {1, -1}) {
        TCurvePos here = OnSegment(segment_, p);
        // The count limits the walk to one round of a closed curve.
        for (int walked = 0; walked < count; ++walked) {
            const int next = NextSegment(here.segment, step);
            if (next < 0) break;
            const TCurvePos there = OnSegment(next, p);
            if (there.distance >= here.distance) break;
            here = there;
        }
        if (here.distance < best.distance) best = here;
    }
    if (fixedLength_) {
        double delta = ArcPosition(best) - lastArc_;
        const double total = arc_.back();
        // Across the seam of a closed curve the shorter way round is the one travelled.
        if (closed_ && total > 0.0) {
            // With a total of 100, going from 95 to 3 gives -92, which becomes 8.
            if (delta > total / 2) delta -= total;
            if (delta < -total / 2) delta += total;
        }
        // travelled_ is signed, so running back along the curve gives length back. Once the limit
        // is passed, stopped_ refuses all later samples until the next Begin, even those that
        // return.
        if (std::abs(travelled_ + delta) > length_) {
            stopped_ = true;
            return false;
        }
        travelled_ += delta;
        lastArc_ = ArcPosition(best);
    }
    segment_ = best.segment;
    *out = best.point;
    return true;
}

}  // namespace vuvo
