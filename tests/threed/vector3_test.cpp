#include "threed/vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vuvo {
namespace {

constexpr double kEps = 1e-12;

void ExpectNear(const CVector3& v, double x, double y, double z, double eps = kEps) {
    EXPECT_NEAR(v.x, x, eps);
    EXPECT_NEAR(v.y, y, eps);
    EXPECT_NEAR(v.z, z, eps);
}

void ExpectSameMatrix(const C44Matrix& a, const C44Matrix& b) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], kEps) << "element " << i;
}

CVector3 Apply(const C44Matrix& m, CVector3 p) {
    CVector3 out;
    m.Transform(&p, &out);
    return out;
}

// The matrix rotations and the vector rotations must agree: the camera turns with one, the renderer undoes
// the turn with the other.
TEST(Matrix, AxisRotationsAgreeWithVectorRotations) {
    const CVector3 point(1.5, -2.0, 0.75);
    for (double a : {0.3, -1.2, 2.9}) {
        C44Matrix m;
        CVector3 v = point;
        m.SetXRotation(a);
        v.RotateArroundX(a);
        ExpectNear(Apply(m, point), v.x, v.y, v.z);
        v = point;
        m.SetYRotation(a);
        v.RotateArroundY(a);
        ExpectNear(Apply(m, point), v.x, v.y, v.z);
        v = point;
        m.SetZRotation(a);
        v.RotateArroundZ(a);
        ExpectNear(Apply(m, point), v.x, v.y, v.z);
    }
}

TEST(Matrix, RotationSignsForAQuarterTurn) {
    const double q = std::numbers::pi / 2;
    CVector3 v(0, 1, 0);
    v.RotateArroundX(q);  // y' = y cos + z sin, z' = z cos - y sin
    ExpectNear(v, 0, 0, -1);
    v.Set(1, 0, 0);
    v.RotateArroundY(q);  // x' = x cos - z sin, z' = z cos + x sin
    ExpectNear(v, 0, 0, 1);
    v.Set(1, 0, 0);
    v.RotateArroundZ(q);  // x' = x cos - y sin, y' = x sin + y cos
    ExpectNear(v, 0, 1, 0);
}

TEST(Matrix, AxisAngleAboutZTurnsTheOtherWay) {
    C44Matrix axis, z;
    axis.SetRotation(0, 0, 1, 0.7);
    z.SetZRotation(-0.7);
    ExpectSameMatrix(axis, z);
}

// Row vectors: A x B applies A first. Moving then turning differs from turning then moving.
TEST(Matrix, ProductAppliesTheLeftMatrixFirst) {
    C44Matrix move, turn, moveThenTurn, turnThenMove;
    move.SetMove(10, 0, 0);
    turn.SetYRotation(std::numbers::pi / 2);
    moveThenTurn.GetMul(&move, &turn);
    turnThenMove.GetMul(&turn, &move);
    ExpectNear(Apply(moveThenTurn, CVector3(0, 0, 0)), 0, 0, 10);
    ExpectNear(Apply(turnThenMove, CVector3(0, 0, 0)), 10, 0, 0);
    ExpectNear(Apply(turnThenMove, CVector3(1, 0, 0)), 10, 0, 1);
}

TEST(Matrix, TransformUsesTheTranslationRowAndRotTransformDoesNot) {
    C44Matrix m;
    m.SetMove(1, 2, 3);
    CVector3 p(4, 5, 6), out;
    m.Transform(&p, &out);
    ExpectNear(out, 5, 7, 9);
    m.RotTransform(&p, &out);
    ExpectNear(out, 4, 5, 6);
    m.AddMove(-1, 0, 0);  // only the translation changes
    m.Transform(&p, &out);
    ExpectNear(out, 3, 5, 6);
}

TEST(Matrix, ObjectPlacement) {
    const CVector3 pos(5, 6, 7), origin;
    C44Matrix m;
    m.SetRotorMatrix(&pos, 0, 0, 0);
    ExpectNear(Apply(m, CVector3(1, 2, 3)), 6, 8, 10);

    m.SetRotorMatrix(&origin, 0, 0, 0.4);
    ExpectNear(Apply(m, CVector3(1, 0, 0)), std::cos(0.4), -std::sin(0.4), 0);

    // rz turns about the object's own z axis after the x and y turns: with ry a quarter turn that axis is
    // the world's -x axis, so a point on it stays put whatever rz is.
    m.SetRotorMatrix(&origin, 0, std::numbers::pi / 2, 1.1);
    ExpectNear(Apply(m, CVector3(0, 0, 1)), -1, 0, 0);

    // The scale acts along the object's own axes before any turn.
    m.SetRotorMatrixMul(&pos, 0, std::numbers::pi / 2, 0, 2, 3, 4);
    ExpectNear(Apply(m, CVector3(1, 1, 1)), 5 - 4, 6 + 3, 7 + 2);
}

TEST(Matrix, ShadowAndSpecular) {
    C44Matrix m;
    m.SetShadowMatrix();
    ExpectNear(Apply(m, CVector3(1, 5, 2)), 1, 0, 2);
    m.SetSpecularMatrix();
    ExpectNear(Apply(m, CVector3(1, 5, 2)), 1, -5, 2);
}

// Unused, kept as written: each column is divided by its sum of squares, not by its length.
TEST(Matrix, NormalizeDividesBySumOfSquares) {
    C44Matrix m;
    m.SetMul(2, 1, 0);
    m.Normalize();
    EXPECT_DOUBLE_EQ(m.m[0], 0.5);
    EXPECT_DOUBLE_EQ(m.m[5], 1.0);
    EXPECT_DOUBLE_EQ(m.m[10], 0.0);  // a zero column is left alone
}

TEST(Vector, SizeAndSetSizeLeaveZeroAlone) {
    CVector3 v;
    EXPECT_EQ(v.Size(), 0.0);
    v.SetSize(5);
    ExpectNear(v, 0, 0, 0);
    v.Set(3, 0, 4);
    v.SetSize(10);
    ExpectNear(v, 6, 0, 8);
}

TEST(Vector, CrossProductsAndReflection) {
    CVector3 a(1, 0, 0), b(0, 1, 0), c;
    c.CrossProduct(&a, &b);
    ExpectNear(c, 0, 0, 1);
    CVector3 p(0, 0, 0), q(1, 0, 0), r(1, 1, 0);
    c.CrossProduct(&p, &q, &r);  // left turn in x-y: positive z
    EXPECT_GT(c.z, 0);
    CVector3 v(1, -1, 0), n(0, 1, 0);
    c.GetRefrect(&v, &n);
    ExpectNear(c, 1, 1, 0);
}

TEST(Vector, PlaneIntersectRefusesParallelAndBehind) {
    const CVector3 point(0, 0, 10), normal(0, 0, 1), origin(0, 0, 0);
    CVector3 hit;
    const CVector3 ahead(0, 0, 2), sideways(1, 0, 0), back(0, 0, -1);
    ASSERT_TRUE(hit.GetPlaneIntersect(&point, &normal, &origin, &ahead));
    ExpectNear(hit, 0, 0, 10);
    EXPECT_FALSE(hit.GetPlaneIntersect(&point, &normal, &origin, &sideways));
    EXPECT_FALSE(hit.GetPlaneIntersect(&point, &normal, &origin, &back));
    const CVector3 onPlane(0, 0, 10);
    EXPECT_FALSE(hit.GetPlaneIntersect(&point, &normal, &onPlane, &ahead));  // t = 0

    CPlane3 plane;
    const CVector3 a(0, 0, 10), b(1, 0, 10), c(1, 1, 10);
    plane.Set(&a, &b, &c);
    ASSERT_TRUE(plane.HitToLine(&hit, &origin, &ahead));
    ExpectNear(hit, 0, 0, 10);
    EXPECT_FALSE(plane.HitToLine(&hit, &origin, &sideways));
    EXPECT_FALSE(plane.HitToLine(&hit, &origin, &back));
    EXPECT_EQ(plane.Length(&origin), 0.0);
}

TEST(Vector, PlaneInsideTriangle) {
    CPlane3 plane;
    const CVector3 a(0, 0, 0), b(4, 0, 0), c(0, 4, 0);
    plane.Set(&a, &b, &c);
    const CVector3 in(1, 1, 0), out(5, 5, 0);
    EXPECT_TRUE(plane.IsInside(&in));
    EXPECT_FALSE(plane.IsInside(&out));
}

TEST(Vector, GetSTSolvesAndRefusesParallel) {
    double s = 9, t = 9;
    const CVector3 a(1, 0, 0), b(0, 2, 0), c(3, 4, 0);
    EXPECT_EQ(CVector3GetST(&s, &t, &a, &b, &c), 2.0);
    EXPECT_DOUBLE_EQ(s, 3.0);
    EXPECT_DOUBLE_EQ(t, 2.0);
    const CVector3 a2(2, 0, 0);
    EXPECT_EQ(CVector3GetST(&s, &t, &a, &a2, &c), 0.0);
    EXPECT_EQ(s, 0.0);
    EXPECT_EQ(t, 0.0);
}

TEST(Vector, HitTestOfTrianglesAgainstAPlane) {
    // Plane triangle in z = 5 (normal along z); the side test uses the points against the normal itself.
    const CVector3 d(-10, -10, 5), e(10, -10, 5), f(-10, 10, 5);
    const CVector3 a(1, 1, 1), b(2, 1, 2), c(1, 2, 3);
    EXPECT_EQ(CVector3HitTest(&a, &b, &c, &d, &e, &f), 0);  // all on one side
}

}  // namespace
}  // namespace vuvo
