/*
 * Builds, measures and transforms the vertex lists of 3D shapes and the faces that index into
 * them. The two are tied only by index: each shape builder of CMesh3D assumes the vertex order
 * laid down by its counterpart in CVertices3D, so a shape needs both calls, with the same
 * divisions or step count. AddClose derives the axis fields from the finished positions and has to
 * follow the last added vertex; the shape builders and Copy call it themselves. Face normals are
 * computed separately by SetFaceNormal, which reads the positions through the indices.
 */
#include "threed/mesh.h"

#include <algorithm>
#include <cmath>

namespace vuvo {

namespace {

constexpr TBpp32 kReaderGrey{0xFF808080u};

CVector3 UnitOf(double x, double y, double z) {
    CVector3 n(x, y, z);
    n.SetSize(1.0);
    return n;
}

}  // namespace

void CVertices3D::Clear() {
    vertexArray.clear();
    longAxis = shortAxis = flatAxis = -1;
}

// The axis fields are worked out again from the copied positions, not taken from src. src must be
// another list, because Clear runs before its array is read.
void CVertices3D::Copy(const CVertices3D* src) {
    Clear();
    vertexArray = src->vertexArray;
    AddClose();
}

// An index out of range gives null, which FaceVertices and SetFaceNormal rely on to detect faces
// with bad indices.
CVertex3D* CVertices3D::Vertex(int i) { return i >= 0 && i < Count() ? &vertexArray[i] : nullptr; }
const CVertex3D* CVertices3D::Vertex(int i) const { return i >= 0 && i < Count() ? &vertexArray[i] : nullptr; }

// The returned pointer is good only until the next vertex is added, since growth may move the
// storage.
CVertex3D* CVertices3D::Add(const CVertex3D* src) {
    vertexArray.push_back(*src);
    return &vertexArray.back();
}

CVertex3D* CVertices3D::Add() {
    vertexArray.emplace_back();
    return &vertexArray.back();
}

CVertex3D* CVertices3D::Add(double x, double y, double z, double nx, double ny, double nz, TBpp32 color, double u,
                            double v) {
    CVertex3D* p = Add();
    p->pos.Set(x, y, z);
    p->normal.Set(nx, ny, nz);
    p->vertexColor = color;
    p->u = u;
    p->v = v;
    return p;
}

// The normal is the direction from the origin to the vertex, fixed at this moment; moving or
// scaling the list later does not update it.
CVertex3D* CVertices3D::Add(double x, double y, double z, TBpp32 color, double u, double v) {
    CVector3 n = UnitOf(x, y, z);
    return Add(x, y, z, n.x, n.y, n.z, color, u, v);
}

CVertex3D* CVertices3D::Add(double x, double y, double z) { return Add(x, y, z, kReaderGrey, 0.0, 0.0); }

// An axis is named only when its extent is strictly the largest or smallest; a tie leaves -1.
// Extents 4, 2, 2 give longAxis 0 and shortAxis -1. flatAxis needs an extent of exactly 0, and the
// last such axis wins.
void CVertices3D::AddClose() {
    longAxis = shortAxis = flatAxis = -1;
    if (vertexArray.empty()) return;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0, z0 = 0, z1 = 0;
    GetBound(&x0, &x1, &y0, &y1, &z0, &z1);
    double dx = std::fabs(x1 - x0), dy = std::fabs(y1 - y0), dz = std::fabs(z1 - z0);
    if (dx > dy && dx > dz) longAxis = 0;
    if (dy > dx && dy > dz) longAxis = 1;
    if (dz > dx && dz > dy) longAxis = 2;
    if (dx < dy && dx < dz) shortAxis = 0;
    if (dy < dx && dy < dz) shortAxis = 1;
    if (dz < dx && dz < dy) shortAxis = 2;
    if (dx == 0.0) flatAxis = 0;
    if (dy == 0.0) flatAxis = 1;
    if (dz == 0.0) flatAxis = 2;
}

void CVertices3D::GetBound(double* minX, double* maxX, double* minY, double* maxY, double* minZ,
                           double* maxZ) const {
    // Nothing is written for an empty list, so callers preset their variables, as AddClose and
    // Mirror do.
    if (vertexArray.empty()) return;
    const CVector3& f = vertexArray.front().pos;
    double x0 = f.x, x1 = f.x, y0 = f.y, y1 = f.y, z0 = f.z, z1 = f.z;
    for (const CVertex3D& v : vertexArray) {
        x0 = std::min(x0, v.pos.x);
        x1 = std::max(x1, v.pos.x);
        y0 = std::min(y0, v.pos.y);
        y1 = std::max(y1, v.pos.y);
        z0 = std::min(z0, v.pos.z);
        z1 = std::max(z1, v.pos.z);
    }
    *minX = x0;
    *maxX = x1;
    *minY = y0;
    *maxY = y1;
    *minZ = z0;
    *maxZ = z1;
}

// This is the plain mean of the vertices, not a centre of area or volume: a corner stored twice
// counts twice.
void CVertices3D::GetGravity(double* x, double* y, double* z) const {
    CVector3 sum;
    for (const CVertex3D& v : vertexArray) sum.Add(&v.pos);
    if (!vertexArray.empty()) sum.Mul(1.0 / static_cast<double>(vertexArray.size()));
    *x = sum.x;
    *y = sum.y;
    *z = sum.z;
}

// Scales about the origin until the farthest vertex lies at distance size: with a farthest
// distance of 5 and size 10, k is 2. Vertices that all sit at the origin are left alone, which
// also avoids dividing by zero.
void CVertices3D::Normalize(double size) {
    double m = 0.0;
    for (const CVertex3D& v : vertexArray) m = std::max(m, v.pos.Size());
    if (m == 0.0) return;
    double k = (1.0 / m) * size;
    for (CVertex3D& v : vertexArray) v.pos.Mul(k);
}

void CVertices3D::Mul(double sx, double sy, double sz) {
    for (CVertex3D& v : vertexArray) v.pos.Set(v.pos.x * sx, v.pos.y * sy, v.pos.z * sz);
}

void CVertices3D::Move(double dx, double dy, double dz) {
    for (CVertex3D& v : vertexArray) v.pos.Set(v.pos.x + dx, v.pos.y + dy, v.pos.z + dz);
}

void CVertices3D::Center() {
    if (vertexArray.empty()) return;
    double x, y, z;
    GetGravity(&x, &y, &z);
    Move(-x, -y, -z);
}

// Reflects within the list's own bounds, which therefore stay the same: with bounds 2 to 6, x = 3
// becomes 6 - (3 - 2) = 5. Mirroring an odd number of axes reverses the winding of the faces;
// CMesh3D::Inverse turns it back.
void CVertices3D::Mirror(bool x, bool y, bool z) {
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0, z0 = 0, z1 = 0;
    GetBound(&x0, &x1, &y0, &y1, &z0, &z1);
    for (CVertex3D& v : vertexArray) {
        if (x) v.pos.x = x1 - (v.pos.x - x0);
        if (y) v.pos.y = y1 - (v.pos.y - y0);
        if (z) v.pos.z = z1 - (v.pos.z - z0);
    }
}

// The sine is taken as 1, and c is a tiny rounding remainder, not exactly 0. The turns run in the
// order x, y, z, each on the result of the one before. Alone, x takes (0, 1, 0) to (0, 0, 1), y
// takes (1, 0, 0) to (0, 0, 1) and z takes (1, 0, 0) to (0, 1, 0), up to rounding.
void CVertices3D::Rotate90(bool x, bool y, bool z) {
    const double c = std::cos(3.14159265358979323846 / 2.0);
    for (CVertex3D& v : vertexArray) {
        CVector3& p = v.pos;
        if (x) p.Set(p.x, p.y * c - p.z, p.z * c + p.y);
        if (y) p.Set(p.x * c - p.z, p.y, p.z * c + p.x);
        if (z) p.Set(p.x * c - p.y, p.y * c + p.x, p.z);
    }
}

// The box stands on y = 0 and is centred in x and z: 2, 3, 4 spans x -1 to 1, y 0 to 3 and z -2 to
// 2.
void CVertices3D::SetBox(double width, double height, double depth, TBpp32 color) {
    double hw = width / 2, hd = depth / 2;
    SetBound(-hw, hw, 0.0, height, -hd, hd, color);
}

void CVertices3D::SetBound(double minX, double maxX, double minY, double maxY, double minZ, double maxZ,
                           TBpp32 color) {
    Clear();
    // Corners 0 to 3 go round the top and corner i + 4 lies below corner i. SetBox3 and SetBox4
    // depend on this order.
    const double pts[8][3] = {{minX, maxY, maxZ}, {maxX, maxY, maxZ}, {maxX, maxY, minZ}, {minX, maxY, minZ},
                              {minX, minY, maxZ}, {maxX, minY, maxZ}, {maxX, minY, minZ}, {minX, minY, minZ}};
    for (const auto& p : pts) Add(p[0], p[1], p[2], color, 0.0, 0.0);
    AddClose();
}

void CVertices3D::SetPlaneXZ(double width, double depth, int divX, int divZ, TBpp32 color) {
    Clear();
    // Negative divisions or too many vertices leave the list empty. The product is formed in 64
    // bits so that it cannot overflow before the comparison.
    if (divZ >= 0 && divX >= 0 &&
        (static_cast<int64_t>(divX) + 1) * (static_cast<int64_t>(divZ) + 1) <= kMaxBuilderVertices) {
        // A division of 0 would divide by zero; its single column or row stands at the near edge instead.
        double sx = divX > 0 ? width / divX : 0.0, sz = divZ > 0 ? depth / divZ : 0.0;
        vertexArray.reserve(static_cast<size_t>(divX + 1) * static_cast<size_t>(divZ + 1));
        // Rows run along x, so column i of row j has index j * (divX + 1) + i, as SetPlane4
        // expects. Width 4 with divX 2 puts columns at -2, 0 and 2.
        for (int j = 0; j <= divZ; ++j)
            for (int i = 0; i <= divX; ++i) Add(sx * i - width / 2, 0.0, sz * j - depth / 2, color, 0.0, 0.0);
    }
    AddClose();
}

// ridge places the top edge along z: 0 puts it above +depth/2, 0.5 in the middle and 1 above
// -depth/2. Vertices 0 and 1 are the ridge, 2 and 3 the eave at -depth/2, 4 and 5 the other eave.
void CVertices3D::SetRoof(double width, double height, double depth, double ridge, TBpp32 color) {
    Clear();
    double hw = width / 2, rz = (0.5 - ridge) * depth;
    const double pts[6][3] = {{-hw, height, rz},     {hw, height, rz},     {-hw, 0.0, -depth / 2},
                              {hw, 0.0, -depth / 2}, {-hw, 0.0, depth / 2}, {hw, 0.0, depth / 2}};
    for (const auto& p : pts) Add(p[0], p[1], p[2], color, 0.0, 0.0);
    AddClose();
}

void CVertices3D::SetStairway(double width, double stepHeight, double stepDepth, int steps, TBpp32 color) {
    Clear();
    if (steps > 0 && static_cast<int64_t>(steps) * 8 <= kMaxBuilderVertices) {
        double hw = width / 2;
        for (int k = 0; k < steps; ++k) {
            // Each step has eight vertices of its own: four for the upright face at z0, then four
            // for the tread at y1. With height 2 and depth 3, step 1 rises from y 2 to 4 at z = 3
            // and its tread runs to z = 6.
            double y0 = k * stepHeight, y1 = (k + 1) * stepHeight, z0 = k * stepDepth, z1 = (k + 1) * stepDepth;
            const double pts[8][3] = {{-hw, y1, z0}, {hw, y1, z0}, {hw, y0, z0}, {-hw, y0, z0},
                                      {-hw, y1, z1}, {hw, y1, z1}, {hw, y1, z0}, {-hw, y1, z0}};
            for (const auto& p : pts) Add(p[0], p[1], p[2], color, 0.0, 0.0);
        }
    }
    AddClose();
}

CFace3D* CMesh3D::Face(int i) { return i >= 0 && i < Count() ? &faceArray[i] : nullptr; }
const CFace3D* CMesh3D::Face(int i) const { return i >= 0 && i < Count() ? &faceArray[i] : nullptr; }

CFace3D* CMesh3D::Add(const CFace3D* src) {
    faceArray.push_back(*src);
    return &faceArray.back();
}

CFace3D* CMesh3D::Add() {
    faceArray.emplace_back();
    return &faceArray.back();
}

// Indices are stored unchecked; a bad one shows up only when the vertices are looked up.
CFace3D* CMesh3D::Add(int a, int b, int c) {
    CFace3D* f = Add();
    f->num = 3;
    f->idx[0] = a;
    f->idx[1] = b;
    f->idx[2] = c;
    return f;
}

CFace3D* CMesh3D::Add(int a, int b, int c, int d) {
    CFace3D* f = Add(a, b, c);
    f->num = 4;
    f->idx[3] = d;
    return f;
}

void CMesh3D::SetBox3() {
    Clear();
    // Each pair of triangles splits one quad of SetBox4 and keeps its winding.
    static const int tri[12][3] = {{0, 1, 2}, {2, 3, 0}, {1, 5, 6}, {6, 2, 1}, {3, 2, 6}, {6, 7, 3},
                                   {3, 7, 4}, {4, 0, 3}, {1, 0, 4}, {4, 5, 1}, {4, 7, 6}, {6, 5, 4}};
    for (const auto& t : tri) Add(t[0], t[1], t[2]);
}

void CMesh3D::SetBox4() {
    Clear();
    static const int quad[6][4] = {{0, 1, 2, 3}, {1, 5, 6, 2}, {3, 2, 6, 7}, {3, 7, 4, 0}, {1, 0, 4, 5}, {4, 7, 6, 5}};
    for (const auto& q : quad) Add(q[0], q[1], q[2], q[3]);
}

void CMesh3D::SetPlane4(int divX, int divZ) {
    Clear();
    if (divZ <= 0 || divX <= 0 ||
        static_cast<int64_t>(divX) * static_cast<int64_t>(divZ) > CVertices3D::kMaxBuilderVertices)
        return;
    for (int j = 0; j < divZ; ++j) {
        for (int i = 0; i < divX; ++i) {
            // a is the cell's first corner, and a + divX + 1 is the same column one row on. With
            // divX 2, the first cell of row 1 has a = 3 and the face 3, 4, 7, 6.
            int a = j * (divX + 1) + i;
            Add(a, a + 1, a + divX + 2, a + divX + 1);
        }
    }
}

void CMesh3D::SetRoof() {
    Clear();
    // The faces are the slope to -depth/2, the base, the slope to +depth/2 and the two triangular
    // ends.
    Add(0, 1, 3, 2);
    Add(2, 3, 5, 4);
    Add(1, 0, 4, 5);
    Add(0, 2, 4);
    Add(1, 5, 3);
}

void CMesh3D::SetStairway(int steps) {
    Clear();
    // The limit matches CVertices3D::SetStairway, so the same step count either fills both lists
    // or leaves both empty.
    if (steps <= 0 || static_cast<int64_t>(steps) * 8 > CVertices3D::kMaxBuilderVertices) return;
    for (int k = 0; k < steps; ++k) {
        int b = 8 * k;
        Add(b, b + 1, b + 2, b + 3);
        Add(b + 4, b + 5, b + 6, b + 7);
    }
}

// Use out only when the result is true: a failure may leave it partly filled. For a triangle
// out[3] is not written.
bool FaceVertices(const CFace3D& face, const CVertices3D& vertices, const CVertex3D* out[4]) {
    if (face.num != 3 && face.num != 4) return false;
    for (int i = 0; i < face.num; ++i) {
        out[i] = vertices.Vertex(face.idx[i]);
        if (!out[i]) return false;
    }
    return true;
}

void CMesh3D::SetFaceNormal(const CVertices3D* vertices) {
    for (CFace3D& f : faceArray) {
        // Zeroing first means that a face with a bad index ends with a zero normal, not a stale
        // one.
        f.normal.Set(0.0, 0.0, 0.0);
        const CVertex3D* v0 = vertices->Vertex(f.idx[0]);
        const CVertex3D* v1 = vertices->Vertex(f.idx[1]);
        const CVertex3D* v2 = vertices->Vertex(f.idx[2]);
        if (!v0 || !v1 || !v2) continue;
        // Only the first three corners count, even for a quad. The corners (0, 0, 0), (1, 0, 0),
        // (1, 1, 0) give edges along x and y and so a normal along z.
        CVector3 a(v1->pos.x - v0->pos.x, v1->pos.y - v0->pos.y, v1->pos.z - v0->pos.z);
        CVector3 b(v2->pos.x - v1->pos.x, v2->pos.y - v1->pos.y, v2->pos.z - v1->pos.z);
        f.normal.CrossProduct(&a, &b);
        f.normal.SetSize(1.0);
    }
}

// Reverses the winding: a quad 0, 1, 2, 3 becomes 0, 3, 2, 1 and a triangle 0, 1, 2 becomes 2, 1,
// 0. Stored normals are not touched, so run SetFaceNormal afterwards if they are needed.
void CMesh3D::Inverse() {
    for (CFace3D& f : faceArray) {
        if (f.num == 4) std::swap(f.idx[1], f.idx[3]);
        if (f.num == 3) std::swap(f.idx[0], f.idx[2]);
    }
}

}  // namespace vuvo
