// CScene3D: a camera with display switches, bound to an object list, drawn as a coloured wireframe into a
// rectangle of a 32-bit image and picked by pixel.
//
// Projection: camera space looks along +z with x right and y up. A point (x, y, z) lands at
// showRect's centre + (x, -y) * focal / z * screenScale, turned by roll, where screenScale is the
// rectangle's diagonal and focal = cot(angle / 2); both axes share the scale, so the rectangle's aspect does
// not distort the picture. Segments are cut at the near depth nearZ. There is no depth buffer and nothing is
// anti-aliased.
//
// Drawing and picking rewrite showRect, screenScale, focal and roll, and rendering rebuilds the vanishing
// lists, so calls on one scene must not overlap. The list is read only.
#pragma once

#include <vector>

#include "core/image/image32.h"
#include "core/geometry/rect.h"
#include "threed/object3d.h"
#include "tiles/geometry/vector2.h"

namespace vuvo {

// The guide-line counts of a four-sided face of obj: parts along the edge c0 c1 and along c1 c2 (camera
// space c, the face's first three object-space vertices u0 .. u2). The longer side gets divlong and the
// shorter divshort; a square face gets divlong both ways only when its normal follows the object's strictly
// shortest axis, and divshort on any object with a flat axis.
void GuideLineCounts(const CObject3D* obj, const CVector3 c[4], const CVector3* u0, const CVector3* u1,
                     const CVector3* u2, int* along01, int* along12);

class CScene3D : public CCamera3D {
public:
    CObjects3DList* objects = nullptr;
    // Pictures of the x, y and z labels of the current object; not owned, null entries are not drawn.
    CImage32* axisLabel[3] = {nullptr, nullptr, nullptr};
    // Crossing points of the current object's opposite edges on screen, for stroke snapping.
    std::vector<CVector2<double>> vanishingPoints;
    // Screen directions (radians) of opposite edges that are parallel on screen.
    std::vector<double> parallelAngles;
    bool collectVanishing = true;
    bool dimOthers = false;
    double nearZ = 2.0;
    bool culling = false;
    bool shadowing = true;
    NRECT showRect{0, 0, 640, 480};
    double screenScale = 0.0;
    double focal = 1.0;
    double roll = 0.0;

    CScene3D() = default;
    void Initialize(CObjects3DList* list) { objects = list; }
    // The camera, culling and shadowing; nothing else.
    void Copy(const CScene3D* src);

    void SetShowRect(const NRECT* r);
    void ToScreen(const CVector3* p, CVector2<double>* out) const;
    // Cuts the segment at nearZ; false when nothing of it lies in front.
    bool NearClip(CVector3* a, CVector3* b) const;
    void World2CameraMatrix(C44Matrix* out) const;
    void Object2WorldMatrix(const CObject3D* obj, C44Matrix* out) const;
    void FaceNormalMatrix(const CObject3D* obj, C44Matrix* out) const;
    // Object to camera space: Object2World x World2Camera.
    void Object2CameraMatrix(const CObject3D* obj, const C44Matrix* w2c, C44Matrix* out) const;
    static int GetAxis(const CVector3* a, const CVector3* b);
    static int OtherAxis(int i, int j);

    // n is the index of the face being drawn and changes nothing.
    void DrawLine2D(CImage32* image, int n, const CVector2<double>* p0, const CVector2<double>* p1, TBpp32 colour,
                    int width) const;
    void DrawLine3D(CImage32* image, int n, const CVector3* a, const CVector3* b, TBpp32 colour, int width) const;
    void DrawLineDiv(CImage32* image, int n, const CVector3* a0, const CVector3* a1, const CVector3* b0,
                     const CVector3* b1, TBpp32 colour, int count) const;
    void DrawXYZ(CImage32* image, const CVector3* a, const CVector3* b, int k) const;
    void FillShadow(CImage32* image, const CVector3* points, int count, TBpp32 colour) const;

    // Rendering and picking (scene_render.cpp).
    void Rasterlize(CImage32* image, CImage32* shadow, const NRECT* rect);
    void RasterlizeObject(CImage32* image, const NRECT* rect, const CObject3D* obj, bool current);
    void RasterlizeShadow(CImage32* image, const NRECT* rect, const CObject3D* obj, bool current);
    // Index of the object seen at (x, y), else the stage's index, else -1.
    int ObjectIndex(const NRECT* rect, int x, int y);

private:
    void DrawHorizon(CImage32* image, const C44Matrix* w2c);
    void DrawObject(CImage32* image, const CObject3D* obj, const C44Matrix* o2c, bool current);
    void DrawShadow(CImage32* image, const CObject3D* obj, const C44Matrix* w2c, bool current);
    void DrawModelBounds(CImage32* image, const CObject3D* model, const C44Matrix* w2c);
    void CollectVanishing(const CVector2<double> s[4]);
};

}  // namespace vuvo
