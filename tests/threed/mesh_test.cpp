/*
 * Checks that the vertex builders of CVertices3D and the face builders of CMesh3D fit together in
 * counts, axes, index order and winding. The two lists are filled separately and meet only through
 * the indices in the faces, so a test must give both the same divisions or steps before it looks
 * up vertices or calls SetFaceNormal. Further tests cover divisions out of range, lookups past the
 * end, faces that have no normal, and the transforms that move positions.
 */
#include "threed/mesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vuvo {
namespace {

constexpr TBpp32 kColour{0xFF112233u};

// One builder pair with its expected counts. The axis fields hold 0, 1 or 2 for x, y or z, and -1
// where no axis qualifies.
struct BuilderCase {
    const char* name;
    // A plain function pointer is enough, because the lambdas in the table capture nothing.
    void (*build)(CVertices3D&, CMesh3D&);
    int vertices, faces, longAxis, shortAxis, flatAxis;
};

TEST(Mesh, BuildersGiveTheirCountsAndAxes) {
    // A grid of 2 x 3 divisions has 3 * 4 = 12 vertices and 6 faces. The square plane has no long
    // axis since x and z tie, while y, with no extent, is both the shortest and the flat one. The
    // bound measures 2, 5 and 4, so y is longest and x shortest.
    const BuilderCase cases[] = {
        {"cube", [](CVertices3D& v, CMesh3D& m) { v.SetBox(100, 100, 100, kColour), m.SetBox4(); }, 8, 6, -1, -1, -1},
        {"cube of triangles", [](CVertices3D& v, CMesh3D& m) { v.SetBox(100, 100, 100, kColour), m.SetBox3(); }, 8, 12,
         -1, -1, -1},
        {"flat box", [](CVertices3D& v, CMesh3D& m) { v.SetBox(100, 100, 20, kColour), m.SetBox4(); }, 8, 6, -1, 2, -1},
        {"square plane", [](CVertices3D& v, CMesh3D& m) { v.SetPlaneXZ(200, 200, 1, 1, kColour), m.SetPlane4(1, 1); }, 4,
         1, -1, 1, 1},
        {"plane 2 x 3", [](CVertices3D& v, CMesh3D& m) { v.SetPlaneXZ(300, 200, 2, 3, kColour), m.SetPlane4(2, 3); },
         12, 6, 0, 1, 1},
        {"roof", [](CVertices3D& v, CMesh3D& m) { v.SetRoof(100, 20, 30, 0.5, kColour), m.SetRoof(); }, 6, 5, 0, 1, -1},
        {"stairway", [](CVertices3D& v, CMesh3D& m) { v.SetStairway(100, 20, 20, 5, kColour), m.SetStairway(5); }, 40,
         10, -1, -1, -1},
        {"no steps", [](CVertices3D& v, CMesh3D& m) { v.SetStairway(100, 20, 20, 0, kColour), m.SetStairway(0); }, 0, 0,
         -1, -1, -1},
        {"bound", [](CVertices3D& v, CMesh3D& m) { v.SetBound(-1, 1, 0, 5, -2, 2, kColour), m.SetBox4(); }, 8, 6, 1, 0,
         -1},
    };
    for (const BuilderCase& c : cases) {
        SCOPED_TRACE(c.name);
        CVertices3D v;
        CMesh3D m;
        c.build(v, m);
        EXPECT_EQ(v.Count(), c.vertices);
        EXPECT_EQ(m.Count(), c.faces);
        EXPECT_EQ(v.longAxis, c.longAxis);
        EXPECT_EQ(v.shortAxis, c.shortAxis);
        EXPECT_EQ(v.flatAxis, c.flatAxis);
        // The counts alone would not show a face builder that numbers its vertices differently
        // from the vertex builder, so each index is looked up as well.
        for (const CFace3D& f : m.faceArray)
            for (int i = 0; i < f.num; ++i) EXPECT_NE(v.Vertex(f.idx[i]), nullptr);
    }
}

TEST(Mesh, PlaneGridIndicesAndPositions) {
    CVertices3D v;
    CMesh3D m;
    // Two divisions along x make rows of three vertices, so the vertex behind number 0 is number 3
    // and the first face is 0, 1, 4, 3. The grid is centred: x runs from -150 to 150 and z from
    // -100 to 100.
    v.SetPlaneXZ(300, 200, 2, 3, kColour);
    m.SetPlane4(2, 3);
    const CFace3D* f = m.Face(0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->num, 4);
    EXPECT_EQ(f->idx[0], 0);
    EXPECT_EQ(f->idx[1], 1);
    EXPECT_EQ(f->idx[2], 4);
    EXPECT_EQ(f->idx[3], 3);
    EXPECT_EQ(v.Vertex(0)->pos.x, -150);
    EXPECT_EQ(v.Vertex(0)->pos.z, -100);
    EXPECT_EQ(v.Vertex(11)->pos.x, 150);
    EXPECT_EQ(v.Vertex(11)->pos.z, 100);
    m.SetFaceNormal(&v);
    EXPECT_NEAR(m.Face(0)->normal.y, -1, 1e-12);  // the grid's faces point down
}

// A division of 0 must not produce NaN coordinates; a grid too large to hold makes nothing.
TEST(Mesh, PlaneDivisionsOutOfRange) {
    CVertices3D v;
    // No divisions along x still leave one column, and two along z make three rows, hence 3
    // vertices.
    v.SetPlaneXZ(100, 100, 0, 2, kColour);
    ASSERT_EQ(v.Count(), 3);
    for (const CVertex3D& p : v.vertexArray) EXPECT_TRUE(std::isfinite(p.pos.x) && std::isfinite(p.pos.z));
    // 100001 * 100001 is about ten thousand million, more than a 32-bit int can hold. The three
    // vertices from before must be gone too, so a refused grid leaves an empty list.
    v.SetPlaneXZ(100, 100, 100000, 100000, kColour);
    EXPECT_EQ(v.Count(), 0);
    CMesh3D m;
    m.SetPlane4(100000, 100000);
    EXPECT_EQ(m.Count(), 0);
}

TEST(Mesh, BoxNormalsPointOutward) {
    CVertices3D v;
    CMesh3D m;
    v.SetBox(100, 60, 40, kColour);
    m.SetBox4();
    m.SetFaceNormal(&v);
    // The box stands on y = 0 with height 60, so its middle is at y = 30.
    const CVector3 centre(0, 30, 0);
    for (const CFace3D& f : m.faceArray) {
        CVector3 mid;
        for (int i = 0; i < 4; ++i) mid.Add(&v.Vertex(f.idx[i])->pos);
        mid.Mul(0.25);
        // Now mid points from the centre to the middle of the face. A positive dot product with
        // the normal then means outward, which holds because the box is convex and the centre lies
        // inside.
        mid.Sub(&centre);
        EXPECT_GT(f.normal.DotProduct(&mid), 0);
        EXPECT_NEAR(f.normal.Size(), 1, 1e-12);
    }
    EXPECT_NEAR(m.Face(0)->normal.y, 1, 1e-12);
    EXPECT_NEAR(m.Face(5)->normal.y, -1, 1e-12);

    // The triangle form fits the same vertices and winds the same way.
    m.SetBox3();
    m.SetFaceNormal(&v);
    for (const CFace3D& f : m.faceArray) {
        CVector3 mid;
        for (int i = 0; i < 3; ++i) mid.Add(&v.Vertex(f.idx[i])->pos);
        mid.Mul(1.0 / 3);
        mid.Sub(&centre);
        EXPECT_GT(f.normal.DotProduct(&mid), 0);
    }
}

TEST(Mesh, RoofAndStairwayShapes) {
    CVertices3D v;
    // The fourth argument places the ridge across the depth: 0.5 puts it at z 0, and 0 puts it at
    // z 15, half of the depth 30.
    v.SetRoof(100, 20, 30, 0.5, kColour);
    EXPECT_EQ(v.Vertex(0)->pos.z, 0);
    EXPECT_EQ(v.Vertex(1)->pos.z, 0);
    v.SetRoof(100, 20, 30, 0, kColour);
    EXPECT_EQ(v.Vertex(0)->pos.z, 15);
    CMesh3D m;
    v.SetRoof(100, 20, 30, 0.3, kColour);
    m.SetRoof();
    m.SetFaceNormal(&v);
    EXPECT_LT(m.Face(1)->normal.y, 0);  // the bottom
    EXPECT_GT(m.Face(0)->normal.y, 0);  // both slopes face up
    EXPECT_GT(m.Face(2)->normal.y, 0);

    v.SetStairway(100, 20, 30, 2, kColour);
    // Each step owns eight vertices, so 8 + 4 is vertex 4 of the second step. Its tread lies two
    // rises up, 2 * 20, and ends two depths along, 2 * 30.
    EXPECT_EQ(v.Vertex(8 + 4)->pos.y, 40);  // tread of step 1
    EXPECT_EQ(v.Vertex(8 + 4)->pos.z, 60);
}

TEST(Mesh, VertexFormsAndLookups) {
    CVertices3D v;
    // The normal of a new vertex is its position scaled to length 1. The origin has no direction
    // and gets a zero normal, while (0, 3, 4) is divided by 5.
    const CVertex3D* p = v.Add(0, 0, 0);
    EXPECT_EQ(p->vertexColor.c, 0xFF808080u);
    EXPECT_EQ(p->normal.Size(), 0);
    p = v.Add(0, 3, 4);
    EXPECT_NEAR(p->normal.y, 0.6, 1e-12);
    EXPECT_NEAR(p->normal.z, 0.8, 1e-12);
    EXPECT_EQ(v.Add()->vertexColor.c, 0xFF000000u);
    EXPECT_EQ(v.Vertex(-1), nullptr);
    EXPECT_EQ(v.Vertex(3), nullptr);
    CMesh3D m;
    EXPECT_EQ(m.Add()->num, 0);
    // A triangle leaves idx[3] at 0, which is also a valid vertex number, so only num tells how
    // many entries count.
    EXPECT_EQ(m.Add(1, 2, 3)->idx[3], 0);
    EXPECT_EQ(m.Face(2), nullptr);
}

TEST(Mesh, FaceNormalOfAFaceOutsideTheListIsZero) {
    CVertices3D v;
    v.Add(0, 0, 0);
    v.Add(1, 0, 0);
    v.Add(0, 1, 0);
    CMesh3D m;
    m.Add(0, 1, 2);
    // Index 7 lies beyond the three vertices, and the next face names one vertex three times and
    // has no area. Both must get a zero normal instead of a bad lookup or a division by zero
    // length.
    m.Add(0, 1, 7);
    m.Add(0, 0, 0);
    m.SetFaceNormal(&v);
    EXPECT_NEAR(m.Face(0)->normal.z, 1, 1e-12);
    EXPECT_EQ(m.Face(1)->normal.Size(), 0);
    EXPECT_EQ(m.Face(2)->normal.Size(), 0);
}

TEST(Mesh, InverseTwiceRestores) {
    CMesh3D m;
    m.Add(1, 2, 3, 4);
    m.Add(5, 6, 7);
    // A quadrilateral keeps its first index and swaps the second and fourth: 1 2 3 4 becomes 1 4 3
    // 2. A triangle is turned round whole: 5 6 7 becomes 7 6 5.
    m.Inverse();
    EXPECT_EQ(m.Face(0)->idx[1], 4);
    EXPECT_EQ(m.Face(0)->idx[3], 2);
    EXPECT_EQ(m.Face(1)->idx[0], 7);
    EXPECT_EQ(m.Face(1)->idx[2], 5);
    m.Inverse();
    EXPECT_EQ(m.Face(0)->idx[1], 2);
    EXPECT_EQ(m.Face(1)->idx[0], 5);
}

TEST(Mesh, PositionTransforms) {
    CVertices3D v;
    v.Add(-3, 0, 0);
    v.Add(5, 2, 0);
    // Mirroring works about the middle of the extent, not about 0: with x from -3 to 5 the middle
    // is 1, so each x becomes 2 - x and the two values change places.
    v.Mirror(true, false, false);
    EXPECT_EQ(v.Vertex(0)->pos.x, 5);
    EXPECT_EQ(v.Vertex(1)->pos.x, -3);

    // The middle is now (1, 1, 0), which takes vertex 0 from (5, 0, 0) to (4, -1, 0).
    v.Center();
    EXPECT_EQ(v.Vertex(0)->pos.x, 4);
    EXPECT_EQ(v.Vertex(0)->pos.y, -1);

    CVertices3D r;
    r.Add(0, 1, 0);
    r.Rotate90(true, false, false);
    // The cosine of a right angle is not exactly 0 in double arithmetic. The exact comparison
    // holds the rotation to that tiny remainder.
    EXPECT_EQ(r.Vertex(0)->pos.y, 6.123233995736766e-17);
    EXPECT_EQ(r.Vertex(0)->pos.z, 1);

    CVertices3D n;
    n.Add(0, 0, 0);
    // A vertex at the origin has length 0 and must stay where it is, not turn into NaN.
    n.Normalize(1);
    EXPECT_EQ(n.Vertex(0)->pos.Size(), 0);
    n.Add(0, 0, 4);
    n.Normalize(2);
    EXPECT_EQ(n.Vertex(1)->pos.z, 2);

    // The values start at 1 so that a GetGravity that returned early without writing would be
    // noticed.
    double x = 1, y = 1, z = 1;
    CVertices3D empty;
    empty.GetGravity(&x, &y, &z);
    EXPECT_EQ(x, 0);  // no 0 / 0 on an empty list
}

}  // namespace
}  // namespace vuvo
