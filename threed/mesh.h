// The geometry of one 3D object: a vertex list (CVertices3D) and a face list (CMesh3D) whose faces name
// vertices by index, with the builders of the scene's fixed shapes (box, XZ plane grid, gable roof,
// stairway, bounding box).
//
// Vertex builders and face builders come in pairs (SetBox with SetBox4 or SetBox3, SetPlaneXZ with
// SetPlane4, SetRoof with SetRoof, SetStairway with SetStairway, SetBound with SetBox4): a face builder emits
// index patterns that assume its partner's vertex order. Box, roof and stairway faces wind so that
// (V1 - V0) x (V2 - V1) points outward; the plane grid's faces point down (-y).
//
// A face's indices are only as good as the list it is used with: Face and Vertex answer null out of range,
// and every reader of faces here skips an index that does not fit the vertex list.
#pragma once

#include <cstdint>
#include <vector>

#include "core/pixel/pixel.h"
#include "threed/vector3.h"

namespace vuvo {

struct CVertex3D {
    CVector3 pos;
    CVector3 normal;
    TBpp32 vertexColor{0xFF000000u};
    double u = 0.0;
    double v = 0.0;
};

class CVertices3D {
public:
    // Plane grids and stairways larger than this make no vertices: a stored scene cannot ask for a grid
    // that does not fit in memory.
    static constexpr int64_t kMaxBuilderVertices = 1 << 22;

    std::vector<CVertex3D> vertexArray;
    // Axis (0 x, 1 y, 2 z) whose extent is strictly the largest / strictly the smallest, or -1.
    int longAxis = -1;
    int shortAxis = -1;
    // An axis of zero extent (the last of x, y, z), or -1.
    int flatAxis = -1;

    void Clear();
    void Copy(const CVertices3D* src);
    int Count() const { return static_cast<int>(vertexArray.size()); }
    CVertex3D* Vertex(int i);
    const CVertex3D* Vertex(int i) const;

    // The returned pointer stays valid until the next append.
    CVertex3D* Add(const CVertex3D* src);
    CVertex3D* Add();
    CVertex3D* Add(double x, double y, double z, double nx, double ny, double nz, TBpp32 color, double u, double v);
    // The normal is the position scaled to length 1 (zero at the origin).
    CVertex3D* Add(double x, double y, double z, TBpp32 color, double u, double v);
    // Opaque grey, u = v = 0: the form the model readers use.
    CVertex3D* Add(double x, double y, double z);
    // Recomputes the three axis indices from the bounding box.
    void AddClose();

    // Left untouched on an empty list.
    void GetBound(double* minX, double* maxX, double* minY, double* maxY, double* minZ, double* maxZ) const;
    // The mean position; (0, 0, 0) for an empty list.
    void GetGravity(double* x, double* y, double* z) const;

    // Transforms of the positions only; none recomputes the axis indices.
    void Normalize(double size);
    void Mul(double sx, double sy, double sz);
    void Move(double dx, double dy, double dz);
    void Center();
    // Mirrors inside the bounding box, which keeps its place; the winding of the faces is reversed with it.
    void Mirror(bool x, bool y, bool z);
    // Quarter turns about the origin, x then y then z, with cos(pi / 2) as the double gives it.
    void Rotate90(bool x, bool y, bool z);

    void SetBox(double width, double height, double depth, TBpp32 color);
    void SetPlaneXZ(double width, double depth, int divX, int divZ, TBpp32 color);
    void SetRoof(double width, double height, double depth, double ridge, TBpp32 color);
    void SetStairway(double width, double stepHeight, double stepDepth, int steps, TBpp32 color);
    void SetBound(double minX, double maxX, double minY, double maxY, double minZ, double maxZ, TBpp32 color);
};

struct CFace3D {
    // 3 or 4; 0 in a face from Add() not filled in yet.
    int32_t num = 0;
    int32_t idx[4] = {0, 0, 0, 0};
    CVector3 normal;
};

class CMesh3D {
public:
    std::vector<CFace3D> faceArray;

    void Clear() { faceArray.clear(); }
    void Copy(const CMesh3D* src) { faceArray = src->faceArray; }
    int Count() const { return static_cast<int>(faceArray.size()); }
    CFace3D* Face(int i);
    const CFace3D* Face(int i) const;

    CFace3D* Add(const CFace3D* src);
    CFace3D* Add();
    CFace3D* Add(int a, int b, int c);
    CFace3D* Add(int a, int b, int c, int d);

    void SetBox3();
    void SetBox4();
    void SetPlane4(int divX, int divZ);
    void SetRoof();
    void SetStairway(int steps);

    // Unit normal (V1 - V0) x (V2 - V1) of every face; a degenerate face, or one whose indices do not fit
    // the list, gets the zero vector.
    void SetFaceNormal(const CVertices3D* vertices);
    // Reverses the winding: (a, b, c, d) to (a, d, c, b), (a, b, c) to (c, b, a).
    void Inverse();
};

// Gathers the vertices of a face of 3 or 4 indices that all fit the list; false otherwise. The one check
// every user of stored faces makes before reading positions.
bool FaceVertices(const CFace3D& face, const CVertices3D& vertices, const CVertex3D* out[4]);

}  // namespace vuvo
