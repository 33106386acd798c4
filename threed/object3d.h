// The content of a 3D reference scene: the props a user places on the floor (CObject3D), the list that holds
// them with a current object and selection flags (CObjects3DList), the camera (CCamera3D) and the four
// builders of ready-made props.
//
// World units are centimetres, y is up and the floor is y = 0; angles are radians except the camera's field
// of view, which is in degrees. An object's geometry is rebuilt from its kind's sizes by every Set operation
// and by Copy; only an imported model (kind 7) keeps a mesh that Refresh cannot rebuild.
#pragma once

#include <cstdint>
#include <string>

#include "core/pixel/pixel.h"
#include "threed/mesh.h"
#include "threed/vector3.h"
#include "tiles/container/class_array_sel.h"

namespace vuvo {

using TPrimitive3D = int32_t;
enum : TPrimitive3D {
    kPrimitiveNone = 0,
    kPrimitiveCamera = 1,
    kPrimitiveBox = 2,
    kPrimitivePlaneXZ = 3,
    kPrimitiveRoof = 4,
    kPrimitiveStairway = 5,
    kPrimitiveObj = 7,
};
inline constexpr int kPrimitiveKinds = 7;

struct TPrimitive3DCamera {
    double ax = 0.0, ay = 0.0, az = 0.0;
    double distance = 0.0;
    double rx = 0.0, ry = 0.0, rz = 0.0;
    // Field of view in degrees.
    double angle = 0.0;
    bool defaultCamera = false;
};

class CCamera3D;

class CObject3D {
public:
    TPrimitive3D kind = kPrimitiveNone;
    TPrimitive3DCamera camera;
    double boxX = 0, boxY = 0, boxZ = 0;
    double planeX = 0, planeZ = 0;
    int planeDivX = 1, planeDivZ = 1;
    bool stage = false;
    double roofX = 0, roofY = 0, roofZ = 0;
    double roofM = 0.5;
    double stairwayX = 0, stairwayY = 0, stairwayZ = 0;
    int stairwayN = 1;
    double objMinX = 0, objMaxX = 0, objMinY = 0, objMaxY = 0, objMinZ = 0, objMaxZ = 0;
    double objX = 0, objY = 0, objZ = 0;
    double objScaleX = 1, objScaleY = 1, objScaleZ = 1;
    TBpp32 color{0xFFFF0000u};
    bool visible = true;
    CVertices3D vertices;
    CMesh3D mesh;
    std::u16string name;
    // Position of the object's origin.
    double px = 0, py = 0, pz = 0;
    double ry = 0, rx = 0, rz = 0;
    // Turned to the camera's heading instead of its own ry.
    bool billboard = false;
    // Guide-line parts along the longer and the shorter side of each four-sided face.
    int divlong = 1;
    int divshort = 1;

    // Null src copies nothing. An imported model keeps its mesh.
    void Copy(const CObject3D* src);
    // Rebuilds vertices and mesh from the kind's sizes; cameras and imported models are left without any.
    void Refresh();
    void SetBox(double x, double y, double z);
    void SetPlaneXZ(double x, double z, int divX, int divZ);
    void SetRoof(double x, double y, double z, double m);
    void SetStairway(double x, double y, double z, int n);
    void SetCamera(const CCamera3D* c);
    // An imported model from the two lists, scaled to x * y * z.
    void SetObj(const CVertices3D* v, const CMesh3D* m, double x, double y, double z);
    // A new target size for the stored mesh. An axis along which the mesh has no extent keeps the scale 1.
    void SetObj(double x, double y, double z);
    // The size an imported model gets on import: height tall with its proportions kept. A model with no
    // height (a flat plane) takes its larger horizontal extent as the measure instead; one with no extent at
    // all becomes height on every side.
    void FitObj(double height);
    // A box between the bounds in the object's colour; the box sizes are not written.
    void SetBound(double minX, double maxX, double minY, double maxY, double minZ, double maxZ);
    // Moves the object up or down so that its lowest point lies at height b.
    void SetBottom(double b);
    void MovePos(double dx, double dz) {
        px += dx;
        pz += dz;
    }
    void MoveY(double dy) { py += dy; }
    CVector3 Pos() const { return CVector3(px, py, pz); }
    bool IsStage() const { return kind == kPrimitivePlaneXZ && stage; }
    bool CanDelete() const { return !IsStage(); }
    bool CanMove() const { return !IsStage() && kind != kPrimitiveCamera; }

    static TBpp32 ColorDefault() { return TBpp32{0xFF40FF40u}; }
    static TBpp32 ColorStage() { return TBpp32{0xFFD0D0D0u}; }
};

class CObjects3DList : public class_array_sel<CObject3D, 1024> {
public:
    // How many objects of each kind (index kind - 1) were added so far; the editor numbers names with it.
    int primitiveCount[kPrimitiveKinds] = {};

    CObjects3DList() = default;
    CObjects3DList(const CObjects3DList&) = delete;
    CObjects3DList& operator=(const CObjects3DList&) = delete;

    void Clear();
    // Clear, then copies of src's objects in order (up to 1024); null src leaves the list empty.
    void Copy(const CObjects3DList* src);
    CObject3D* Add(int* index);
    // A copy of the current object right after it; without a valid current object a default object.
    CObject3D* Duplicate(int* index);
    void DeleteActive();
    int DefaultCameraIndex() const;
    void SetDefaultCamera(int i);
    int ObjectNum(TPrimitive3D k) const;
    // A camera never stays current after an edit: object 0 takes its place.
    void AfterEdit();
    int StageIndex() const;
    void ClearPrimitiveCount();
    // The current object, or null when the index is invalid.
    CObject3D* Current() const { return get(current); }
    // Makes i current and the only selected object; false for an invalid i.
    bool SelectOnly(int i);
};

class CCamera3D {
public:
    // Derived from the others by SetAim.
    CVector3 eye;
    double ry = 0.0, rx = 0.0, rz = 0.0;
    // Field of view in degrees.
    double angle = 90.0;
    CVector3 aim;
    double distance = 600.0;

    CCamera3D() { Initialize(); }
    // Heading 0, pitch -30 degrees, no roll, 90 degrees, aim at the origin from 600.
    void Initialize();
    // Recomputes the eye after aim, angles or distance changed.
    void SetAim();
    void Set(const TPrimitive3DCamera& c);
    bool IsSame(const TPrimitive3DCamera& c) const;
    void Copy(const CCamera3D* src);
};

// Ready-made props, standing on the floor in the given colour (alpha forced to 255); null when full.
CObject3D* SceneAddBox(CObjects3DList* list, TBpp32 color);
CObject3D* SceneAddPlane(CObjects3DList* list, TBpp32 color);
CObject3D* SceneAddRoof(CObjects3DList* list, TBpp32 color);
CObject3D* SceneAddStairway(CObjects3DList* list, TBpp32 color);

}  // namespace vuvo
