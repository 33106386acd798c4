/*
 * Builds and combines the matrices that place objects, and does the plane and triangle
 * calculations on CVector3. The axis rotations, the scale and the move are made as separate
 * matrices and joined by GetMul, with the order of the products deciding the result. Plane work
 * starts from the cross product of two triangle sides, which is not of unit length, so methods
 * that need a unit normal scale it themselves.
 */
#include "threed/vector3.h"

namespace vuvo {

// Puts origin + dir * t into the plane equation and solves for t; the length of normal cancels
// out. From (0, 10, 0) along (0, -2, 0) to the floor, f is -2 and t is -10 / -2 = 5, which gives
// (0, 0, 0). On false this vector keeps its old value.
bool CVector3::GetPlaneIntersect(const CVector3* point, const CVector3* normal, const CVector3* origin,
                                 const CVector3* dir) {
    double f = normal->DotProduct(dir);
    if (f == 0.0) return false;
    CVector3 d(origin->x - point->x, origin->y - point->y, origin->z - point->z);
    double t = -normal->DotProduct(&d) / f;
    if (t <= 0.0) return false;
    Set(origin->x + dir->x * t, origin->y + dir->y * t, origin->z + dir->z * t);
    return true;
}

void C44Matrix::SetXRotation(double a) {
    double c = std::cos(a), s = std::sin(a);
    // SetMul clears the whole matrix, so it has to run before the sine terms are written. The
    // signs match RotateArroundX: a quarter turn takes (0, 1, 0) to (0, 0, -1).
    SetMul(1.0, c, c);
    m[6] = -s;
    m[9] = s;
}

void C44Matrix::SetYRotation(double a) {
    double c = std::cos(a), s = std::sin(a);
    SetMul(c, 1.0, c);
    m[2] = s;
    m[8] = -s;
}

void C44Matrix::SetZRotation(double a) {
    double c = std::cos(a), s = std::sin(a);
    SetMul(c, c, 1.0);
    m[1] = s;
    m[4] = -s;
}

void C44Matrix::SetRotation(double a, double b, double c, double ang) {
    double co = std::cos(ang), s = std::sin(ang), k = 1.0 - co;
    // The axis must have length 1, or the result also distorts the points. At ang = 0, k is 0 and
    // the matrix is the identity.
    SetMul(k * a * a + co, k * b * b + co, k * c * c + co);
    m[1] = k * a * b - s * c;
    m[2] = k * a * c + s * b;
    m[4] = k * a * b + s * c;
    m[6] = k * b * c - s * a;
    m[8] = k * a * c - s * b;
    m[9] = k * b * c + s * a;
}

void C44Matrix::GetMul(const C44Matrix* a, const C44Matrix* b) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Row r of a meets column c of b. Elements are written while later ones are still to
            // be computed, which is why the callers collect each product in a matrix of its own.
            m[4 * r + c] = a->m[4 * r] * b->m[c] + a->m[4 * r + 1] * b->m[4 + c] + a->m[4 * r + 2] * b->m[8 + c] +
                           a->m[4 * r + 3] * b->m[12 + c];
        }
    }
}

namespace {

// A = X(rx) x Y(ry) and R, the turn by rz about A's z axis.
void RotorParts(double rx, double ry, double rz, C44Matrix* a, C44Matrix* r) {
    C44Matrix x, y;
    x.SetXRotation(rx);
    y.SetYRotation(ry);
    a->GetMul(&x, &y);
    // The third row of A is where the z axis (0, 0, 1) lands after both turns. A is a pure
    // rotation, so this row has the unit length SetRotation needs. With rx = 0 and ry = pi / 2 it
    // is (-1, 0, 0).
    r->SetRotation(a->m[8], a->m[9], a->m[10], rz);
}

}  // namespace

void C44Matrix::SetRotorMatrix(const CVector3* pos, double rx, double ry, double rz) {
    C44Matrix a, r, ar, move;
    RotorParts(rx, ry, rz, &a, &r);
    ar.GetMul(&a, &r);
    move.SetMove(pos->x, pos->y, pos->z);
    // The move comes last; placed before the turns, it would swing pos around the scene's origin.
    GetMul(&ar, &move);
}

void C44Matrix::SetRotorMatrixMul(const CVector3* pos, double rx, double ry, double rz, double sx, double sy,
                                  double sz) {
    C44Matrix a, r, scale, sa, sar, move;
    RotorParts(rx, ry, rz, &a, &r);
    scale.SetMul(sx, sy, sz);
    // Scaling before the turns stretches the object along its own axes. Scaling after them would
    // stretch it along the scene's axes and skew a turned object.
    sa.GetMul(&scale, &a);
    sar.GetMul(&sa, &r);
    move.SetMove(pos->x, pos->y, pos->z);
    GetMul(&sar, &move);
}

void C44Matrix::Normalize() {
    for (int c = 0; c < 3; ++c) {
        double q = m[c] * m[c] + m[4 + c] * m[4 + c] + m[8 + c] * m[8 + c];
        if (q == 0.0) continue;
        m[c] /= q;
        m[4 + c] /= q;
        m[8 + c] /= q;
    }
}

CVector3 CPlane3::Normal() const {
    // Starting the second side at p1 gives the same product as starting it at p0. For (0, 0, 0),
    // (1, 0, 0), (0, 1, 0) it is (0, 0, 1). Three points on one line give the zero vector.
    CVector3 a(p1.x - p0.x, p1.y - p0.y, p1.z - p0.z), b(p2.x - p1.x, p2.y - p1.y, p2.z - p1.z), n;
    n.CrossProduct(&a, &b);
    return n;
}

namespace {

int Sign(double v) { return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0); }

}  // namespace

int CPlane3::WitchSide(const CVector3* v) const {
    CVector3 n = Normal();
    return Sign(n.DotProduct(v));
}

bool CPlane3::HitToLine(CVector3* out, const CVector3* origin, const CVector3* dir) const {
    CVector3 n = Normal(), d(dir);
    n.SetSize(1.0);
    d.SetSize(1.0);
    double dn = n.DotProduct(&d);
    // This also catches a triangle without area: its zero normal stays zero in SetSize, so dn is 0
    // and there is no hit.
    if (dn == 0.0) return false;
    CVector3 o(origin->x - p0.x, origin->y - p0.y, origin->z - p0.z);
    // With d at unit length, t is the distance from origin to the hit.
    double t = -n.DotProduct(&o) / dn;
    if (t <= 0.0) return false;
    out->Set(origin->x + d.x * t, origin->y + d.y * t, origin->z + d.z * t);
    return true;
}

bool CPlane3::IsInside(const CVector3* v) const {
    auto edge = [](const CVector3& from, const CVector3& to, const CVector3& p, const CVector3& at) {
        CVector3 a(to.x - from.x, to.y - from.y, to.z - from.z), b(p.x - at.x, p.y - at.y, p.z - at.z), c;
        c.CrossProduct(&a, &b);
        return c;
    };
    CVector3 c0 = edge(p0, p1, *v, p1), c1 = edge(p1, p2, *v, p2), c2 = edge(p2, p0, *v, p0);
    // For a point inside, the three cross products point the same way and their dot products are
    // positive. In the triangle (0, 0), (4, 0), (0, 4) the point (1, 1) gives z values 4, 8 and 4,
    // while (5, 5) gives 20, -24 and 20, so a * c is negative and the point is outside.
    double a = c1.DotProduct(&c0), b = c1.DotProduct(&c2), c = c2.DotProduct(&c0);
    return !(a * b < 0.0 || a * c < 0.0 || b * c < 0.0 || a * b * c < 0.0);
}

int CVector3HitTest(const CVector3* a, const CVector3* b, const CVector3* c, const CVector3* d, const CVector3* e,
                    const CVector3* f) {
    CPlane3 plane;
    plane.Set(d, e, f);
    CVector3 n = plane.Normal();
    const CVector3* pts[3] = {a, b, c};
    int side[3];
    for (int i = 0; i < 3; ++i) side[i] = Sign(n.DotProduct(pts[i]));
    if (side[0] * side[1] > 0 && side[1] * side[2] > 0 && side[2] * side[0] > 0) return 0;
    CVector3 hit;
    bool found = false;
    for (int i = 0; i < 3 && !found; ++i) {
        int j = (i + 1) % 3;
        if (side[i] * side[j] >= 0) continue;
        found = plane.HitToLine(&hit, pts[i], pts[j]);
    }
    if (!found) return 0;
    auto dot = [&hit](const CVector3* from, const CVector3* to, const CVector3* at) {
        CVector3 u(from->x - to->x, from->y - to->y, from->z - to->z);
        CVector3 w(hit.x - at->x, hit.y - at->y, hit.z - at->z);
        return u.DotProduct(&w);
    };
    double nn = dot(a, c, a), k = dot(b, a, b), j = dot(c, b, c);
    bool allPos = nn >= 0.0 && k >= 0.0 && j >= 0.0;
    bool allNeg = nn < 0.0 && k < 0.0 && j < 0.0;
    return allPos || allNeg ? 1 : 0;
}

double CVector3GetST(double* s, double* t, const CVector3* a, const CVector3* b, const CVector3* c) {
    *s = 0.0;
    *t = 0.0;
    // Cramer's rule, with z ignored. For a = (2, 0), b = (0, 4), c = (6, 8) the determinant is 8,
    // s is 24 / 8 = 3 and t is 16 / 8 = 2. It is 0 when a and b are parallel in the x-y plane or
    // one of them is zero there.
    double det = a->x * b->y - a->y * b->x;
    if (det != 0.0) {
        *s = (b->y * c->x - b->x * c->y) / det;
        *t = (c->y * a->x - a->y * c->x) / det;
    }
    return det;
}

}  // namespace vuvo
