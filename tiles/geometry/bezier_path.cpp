// Bezier path commands, access, point export, offset points and transforms.
#include "tiles/geometry/bezier_path.h"

#include <climits>
#include <cmath>

#include "core/pixel/pixel.h"
#include "tiles/geometry/step_count.h"

namespace vuvo {

namespace {

CBezier Params(double a, double b, double c, double d) {
    CBezier z;
    z.SetParams(a, b, c, d);
    return z;
}

// Truncation toward zero, saturated to the int range (NaN gives 0), for the pixel box of control points.
int TruncPixel(double v) {
    // NaN is the one value unequal to itself. It has to be caught first, because it fails both
    // range tests below and converting it to int is undefined.
    if (!(v == v)) return 0;
    // The limits are tested before the cast because converting an out-of-range double is undefined
    // too. Inside the range -3.7 becomes -3 and 3.7 becomes 3.
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(v);
}

// Takes the control points, not samples of the curve. A cubic stays within the hull of its control
// points for t in 0 .. 1, so the box can be larger than the drawn curve.
void AddControlPixels(NRECT& r, const CBezier& x, const CBezier& y) {
    r.Add(TruncPixel(x.p0), TruncPixel(y.p0));
    r.Add(TruncPixel(x.p1), TruncPixel(y.p1));
    r.Add(TruncPixel(x.p2), TruncPixel(y.p2));
    r.Add(TruncPixel(x.p3), TruncPixel(y.p3));
}

}  // namespace

// Pushes to all three arrays in one step. The flag lands at its segment's index only while flags_
// is as long as x_ and y_, as it is in a path built by the drawing commands alone.
void CBezierPath::Append(const CBezier& x, const CBezier& y, bool flag, double endX, double endY) {
    x_.push_back(x);
    y_.push_back(y);
    flags_.push_back(flag);
    cx_ = endX;
    cy_ = endY;
}

void CBezierPath::AddM(double x, double y) { Append(Params(x, x, x, x), Params(y, y, y, y), true, x, y); }

// Params reads the old current point before Append replaces it with the new end. From x = 0 to x =
// 10 the stored values are 0, 0, 10, 10: the points lie on the line but are not evenly spaced in
// t, so t = 0.25 gives 1.5625.
void CBezierPath::AddL(double x, double y) { Append(Params(cx_, cx_, x, x), Params(cy_, cy_, y, y), false, x, y); }

void CBezierPath::AddC(double x1, double y1, double x2, double y2, double x3, double y3) {
    Append(Params(cx_, x1, x2, x3), Params(cy_, y1, y2, y3), false, x3, y3);
}

void CBezierPath::AddV(double x2, double y2, double x3, double y3) {
    Append(Params(cx_, cx_, x2, x3), Params(cy_, cy_, y2, y3), false, x3, y3);
}

void CBezierPath::AddY(double x1, double y1, double x3, double y3) {
    Append(Params(cx_, x1, x3, x3), Params(cy_, y1, y3, y3), false, x3, y3);
}

void CBezierPath::AddSide(bool flag) { Append(CBezier(), CBezier(), flag, cx_, cy_); }

void CBezierPath::Clear() {
    x_.clear();
    y_.clear();
    flags_.clear();
    quality_ = 0;
}

void CBezierPath::Copy(const CBezierPath& source) {
    if (&source == this) return;
    x_ = source.x_;
    y_ = source.y_;
    flags_ = source.flags_;
    cx_ = source.cx_;
    cy_ = source.cy_;
    view_ = source.view_;
}

double CBezierPath::Length(int i, int n) const { return Has(i) ? BezierLength(&x_[i], &y_[i], n) : 0.0; }

bool CBezierPath::GetPos(int i, double t, double* x, double* y) const {
    if (!Has(i)) return false;
    *x = x_[i].GetPos(t);
    *y = y_[i].GetPos(t);
    return true;
}

void CBezierPath::Resize(int n) {
    // A negative n counts as 0; cast directly it would turn into a huge size.
    size_t size = n > 0 ? static_cast<size_t>(n) : 0;
    x_.resize(size);
    y_.resize(size);
}

NRECT CBezierPath::PathRect() const {
    NRECT r;
    for (int i = 0; i < Count(); ++i) AddControlPixels(r, x_[i], y_[i]);
    return r;
}

NRECT CBezierPath::PathRect(int i) const {
    NRECT r;
    if (Has(i)) AddControlPixels(r, x_[i], y_[i]);
    return r;
}

int CBezierPath::SubdivNum(int i) const {
    if (!Has(i)) return 0;
    double len = Length(i, 5);
    // The negated test sends a NaN length to the fixed 5 steps. A length of 100 asks StepCount for
    // 10, and quality 1 triples whatever comes back, so kMaxSegmentSteps is applied before the
    // tripling.
    int n = !(len > 40.0) ? 5 : StepCount(len / 10.0, kMaxSegmentSteps);
    return quality_ == 1 ? n * 3 : n;
}

int CBezierPath::SubdivNum(int i, int def) const {
    if (!Has(i)) return 0;
    double len = Length(i, 5);
    // With def = 3, lengths of 3 and 10 give 1 and 3 steps, while 20 and 50 ask StepCount for 4
    // and 5. The value of def is used as passed, without a range check.
    int n;
    if (!(len >= 4.0)) {  // NaN counts as short
        n = 1;
    } else if (len <= 15.0) {
        n = def;
    } else if (len <= 30.0) {
        n = StepCount(len / 5.0, kMaxSegmentSteps);
    } else {
        n = StepCount(len / 10.0, kMaxSegmentSteps);
    }
    return quality_ == 1 ? n * 3 : n;
}

void CBezierPath::PushVertex(int i, CPointList& list) const {
    if (!Has(i)) return;
    const CBezier &x = x_[i], &y = y_[i];
    // In a list that already has points, the last one stands for this segment's start, so segments
    // have to be pushed in path order for the outline to join up.
    if (list.empty()) list.push_back({x.p0, y.p0});
    if (IsStraight(i)) {
        list.push_back({x.p3, y.p3});
        return;
    }
    int n = SubdivNum(i);
    // k starts at 1 because the point at t = 0 is already covered by the list. At k = n the
    // quotient is exactly 1, so the curve is sampled at its very end.
    for (int k = 1; k <= n; ++k) {
        double t = static_cast<double>(k) / n;
        list.push_back({x.GetPos(t), y.GetPos(t)});
    }
}

void CBezierPath::ExportVertex(CPointList& list) const {
    for (int i = 0; i < Count(); ++i) PushVertex(i, list);
}

void CBezierPath::ExportVertex(std::vector<CPointList>& lists) const {
    lists.clear();
    // Gives lists.back() something to refer to before the first sub-path start, and holds the
    // whole outline of a fitted path that has no flags.
    lists.emplace_back();
    for (int i = 0; i < Count(); ++i) {
        // The flagged segment adds no point itself: the next segment finds an empty list and
        // pushes its own start, which AddM has set. The commands M L L M L give lists of 0, 3 and
        // 2 points.
        if (IsSubPathStart(i)) {
            lists.emplace_back();
            continue;
        }
        PushVertex(i, lists.back());
    }
}

bool CBezierPath::Vertical(int i, double t, double d, double* x, double* y) const {
    if (!Has(i)) return false;
    // The end of a segment is taken as the start of the next one, whose direction it continues.
    if (t >= 1.0 && Has(i + 1)) {
        ++i;
        t -= 1.0;
    }
    const CBezier &bx = x_[i], &by = y_[i];
    CVector2<double> p(bx.GetPos(t), by.GetPos(t));
    CVector2<double> q(bx.GetPos(t + 0.001), by.GetPos(t + 0.001));
    CVector2<double> v = q - p;
    // Only the direction of v counts, so the speed of the curve at t does not change the offset.
    // Travel along +x gives the normal (0, 1), and d = 5 then adds 5 to y.
    CVector2<double> normal = Normalize(CVector2<double>(-v.y, v.x));
    *x = p.x + d * normal.x;
    *y = p.y + d * normal.y;
    return true;
}

// One flagged segment is enough for true, even when it is the first of the path.
bool CBezierPath::ManyParts() const {
    for (bool f : flags_)
        if (f) return true;
    return false;
}

void CBezierPath::Move(double dx, double dy) {
    for (CBezier& b : x_) b.Move(dx);
    for (CBezier& b : y_) b.Move(dy);
}

void CBezierPath::Mul(double sx, double sy) {
    for (CBezier& b : x_) b.SetParams(b.p0 * sx, b.p1 * sx, b.p2 * sx, b.p3 * sx);
    for (CBezier& b : y_) b.SetParams(b.p0 * sy, b.p1 * sy, b.p2 * sy, b.p3 * sy);
}

void CBezierPath::Rotate(double angle) {
    double c = std::cos(angle), s = std::sin(angle);
    // The new x is held in nx because the line for y still needs the old x. A quarter turn takes
    // (1, 0) to (0, 1). Turning the control points turns the whole curve, since a Bezier point is
    // a weighted mean of them.
    auto turn = [c, s](double& x, double& y) {
        double nx = x * c - y * s;
        y = x * s + y * c;
        x = nx;
    };
    for (int i = 0; i < Count(); ++i) {
        turn(x_[i].p0, y_[i].p0);
        turn(x_[i].p1, y_[i].p1);
        turn(x_[i].p2, y_[i].p2);
        turn(x_[i].p3, y_[i].p3);
    }
}

void CBezierPath::MoveCenter() {
    if (x_.empty()) return;
    double sx = 0.0, sy = 0.0;
    for (size_t i = 0; i < x_.size(); ++i) {
        for (double v : {x_[i].p0, x_[i].p1, x_[i].p2, x_[i].p3}) sx += v;
        for (double v : {y_[i].p0, y_[i].p1, y_[i].p2, y_[i].p3}) sy += v;
    }
    // Every segment counts with four points, so joints and zero-length segments weigh in
    // repeatedly. AddM(0, 0) and AddL(10, 0) sum to x = 20 over 8 values, and the path moves by
    // -2.5. The early return for an empty path keeps this divisor above zero.
    double count = 4.0 * static_cast<double>(x_.size());
    Move(-sx / count, -sy / count);
}

}  // namespace vuvo
