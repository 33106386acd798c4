// The linear algebra of the 3D reference scenes: a point of three doubles (CVector3), a 4 x 4 matrix
// (C44Matrix), a plane through three points (CPlane3) and two triangle helpers.
//
// Conventions the placement, camera and projection code relies on: points are row vectors multiplied from
// the left (v' = v * M), so the product A x B applies A first, then B; element (row r, column c) is
// m[4r + c] and the translation lives in m[12], m[13], m[14]. Angles are radians. The axis rotations of the
// matrices and of CVector3 give identical results, since the camera turns with one and the renderer undoes
// the turn with the other. Everything is plain value arithmetic with no allocation.
#pragma once

#include <cmath>

namespace vuvo {

struct CVector3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    CVector3() = default;
    CVector3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    explicit CVector3(const CVector3* v) : x(v->x), y(v->y), z(v->z) {}

    void Set(const CVector3* v) { *this = *v; }
    void Set(double x_, double y_, double z_) {
        x = x_;
        y = y_;
        z = z_;
    }
    void Add(const CVector3* v) {
        x += v->x;
        y += v->y;
        z += v->z;
    }
    void Sub(const CVector3* v) {
        x -= v->x;
        y -= v->y;
        z -= v->z;
    }
    void Mul(double k) {
        x *= k;
        y *= k;
        z *= k;
    }
    double DotProduct(const CVector3* v) const { return x * v->x + y * v->y + z * v->z; }
    // this = a x b.
    void CrossProduct(const CVector3* a, const CVector3* b) {
        Set(a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x);
    }
    // this = (a - p) x (b - a); its z is the signed turn from p over a to b in the x-y plane.
    void CrossProduct(const CVector3* p, const CVector3* a, const CVector3* b) {
        CVector3 u(a->x - p->x, a->y - p->y, a->z - p->z);
        CVector3 w(b->x - a->x, b->y - a->y, b->z - a->z);
        CrossProduct(&u, &w);
    }
    // Reflection of v at a plane with the unit normal n.
    void GetRefrect(const CVector3* v, const CVector3* n) {
        double d = 2.0 * v->DotProduct(n);
        Set(v->x - d * n->x, v->y - d * n->y, v->z - d * n->z);
    }
    void Inverse() { Set(-x, -y, -z); }
    // Scales to the length len; a zero vector stays as it is.
    void SetSize(double len) {
        double s = Size();
        if (s != 0.0) Mul((1.0 / s) * len);
    }
    double Size() const { return std::sqrt(x * x + y * y + z * z); }
    double Sqr() const { return x * x + y * y + z * z; }
    double Distance(const CVector3* v) const {
        CVector3 d(x - v->x, y - v->y, z - v->z);
        return d.Size();
    }
    // Where the ray origin + dir * t (t > 0, dir not normalised) meets the plane through point with the given
    // normal; false when the ray is parallel to it or the hit is not in front of the origin.
    bool GetPlaneIntersect(const CVector3* point, const CVector3* normal, const CVector3* origin,
                           const CVector3* dir);
    void RotateArroundX(double a) {
        double c = std::cos(a), s = std::sin(a);
        double ny = y * c + z * s, nz = z * c - y * s;
        y = ny;
        z = nz;
    }
    void RotateArroundY(double a) {
        double c = std::cos(a), s = std::sin(a);
        double nx = x * c - z * s, nz = z * c + x * s;
        x = nx;
        z = nz;
    }
    void RotateArroundZ(double a) {
        double c = std::cos(a), s = std::sin(a);
        double nx = x * c - y * s, ny = x * s + y * c;
        x = nx;
        y = ny;
    }
};

struct C44Matrix {
    // Row by row: m[4 * row + column].
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    void Initialize() { SetMul(1.0, 1.0, 1.0); }
    void Set(const C44Matrix* o) { *this = *o; }
    void SetMove(double x, double y, double z) {
        Initialize();
        AddMove(x, y, z);
    }
    // Writes the translation only.
    void AddMove(double x, double y, double z) {
        m[12] = x;
        m[13] = y;
        m[14] = z;
    }
    void SetMul(double sx, double sy, double sz) {
        Zero();
        m[0] = sx;
        m[5] = sy;
        m[10] = sz;
    }
    void SetXRotation(double a);
    void SetYRotation(double a);
    void SetZRotation(double a);
    // Rotation by ang about the unit axis (a, b, c). About (0, 0, 1) it turns the opposite way to
    // SetZRotation: SetRotation(0, 0, 1, a) equals SetZRotation(-a).
    void SetRotation(double a, double b, double c, double ang);
    // Flattens every point straight down onto y = 0.
    void SetShadowMatrix() {
        Initialize();
        m[5] = 0.0;
    }
    // Mirror at the floor.
    void SetSpecularMatrix() {
        Initialize();
        m[5] = -1.0;
    }
    // this = a x b (a applied first); this must be neither a nor b.
    void GetMul(const C44Matrix* a, const C44Matrix* b);
    // Placement of an object: turned about x by rx, then about y by ry, then by rz about its own turned z
    // axis, then moved to pos.
    void SetRotorMatrix(const CVector3* pos, double rx, double ry, double rz);
    // The same, scaled along the object's own axes first.
    void SetRotorMatrixMul(const CVector3* pos, double rx, double ry, double rz, double sx, double sy, double sz);

    void Transform(const CVector3* src, CVector3* dst) const {
        double x = src->x * m[0] + src->y * m[4] + src->z * m[8] + m[12];
        double y = src->x * m[1] + src->y * m[5] + src->z * m[9] + m[13];
        double z = src->x * m[2] + src->y * m[6] + src->z * m[10] + m[14];
        dst->Set(x, y, z);
    }
    // Transform without the translation.
    void RotTransform(const CVector3* src, CVector3* dst) const {
        double x = src->x * m[0] + src->y * m[4] + src->z * m[8];
        double y = src->x * m[1] + src->y * m[5] + src->z * m[9];
        double z = src->x * m[2] + src->y * m[6] + src->z * m[10];
        dst->Set(x, y, z);
    }
    // Unused. Divides each of the three upper columns by its sum of squares (not by its length), kept as the
    // matrix kit has always had it.
    void Normalize();

private:
    void Zero() {
        for (double& v : m) v = 0.0;
        m[15] = 1.0;
    }
};

class CPlane3 {
public:
    CVector3 p0, p1, p2;

    void Set(const CVector3* a, const CVector3* b, const CVector3* c) {
        p0 = *a;
        p1 = *b;
        p2 = *c;
    }
    // (p1 - p0) x (p2 - p1), not normalised.
    CVector3 Normal() const;
    // Unused. The sign (1, -1, 0) of normal . v: the vector itself against the normal, without subtracting a
    // point of the plane.
    int WitchSide(const CVector3* v) const;
    // Where the ray from origin along dir (both normal and dir taken at unit length) meets the plane; false
    // when parallel or not in front (t <= 0).
    bool HitToLine(CVector3* out, const CVector3* origin, const CVector3* dir) const;
    // For a point in the plane: whether it lies inside the triangle.
    bool IsInside(const CVector3* v) const;
    // Unused; always 0.
    double Length(const CVector3*) const { return 0.0; }
};

// Whether triangle (a, b, c) meets the triangle (d, e, f) through its plane: 1 or 0. The side test uses the
// points themselves against the normal, not their offsets from the plane.
int CVector3HitTest(const CVector3* a, const CVector3* b, const CVector3* c, const CVector3* d, const CVector3* e,
                    const CVector3* f);
// Solves c = s * a + t * b in the x-y plane; answers the determinant, with s = t = 0 when it is 0.
double CVector3GetST(double* s, double* t, const CVector3* a, const CVector3* b, const CVector3* c);

}  // namespace vuvo
