/*
 * Keeps an object's vertex and face lists in step with the sizes stored for its kind: the
 * operations that set sizes store them with the kind, then Refresh empties and rebuilds both
 * lists. Imported models bypass that path, since their lists come from outside and a new size only
 * changes the scale factors used when a matrix is built. The list functions keep the objects, the
 * parallel selection flags and the current index in agreement, and replace a deleted default
 * camera. The camera stores aim, angles and distance and derives its eye from them, so code that
 * changes those must call SetAim afterwards.
 */
#include "threed/object3d.h"

#include <cmath>

namespace vuvo {

namespace {

constexpr double kFar = 999999999.9;

TBpp32 Opaque(TBpp32 c) { return TBpp32{c.c | 0xFF000000u}; }

// objX / extent, or 1 along an axis where the mesh has no extent (a flat model).
double ScaleFor(double size, double extent) { return extent > 0.0 ? size / extent : 1.0; }

}  // namespace

void CObject3D::Copy(const CObject3D* src) {
    // Copying onto itself has to stop here: Refresh empties both lists, and an imported model
    // would then copy its mesh from the emptied ones.
    if (!src || src == this) return;
    kind = src->kind;
    camera = src->camera;
    boxX = src->boxX, boxY = src->boxY, boxZ = src->boxZ;
    planeX = src->planeX, planeZ = src->planeZ;
    planeDivX = src->planeDivX, planeDivZ = src->planeDivZ;
    stage = src->stage;
    roofX = src->roofX, roofY = src->roofY, roofZ = src->roofZ, roofM = src->roofM;
    stairwayX = src->stairwayX, stairwayY = src->stairwayY, stairwayZ = src->stairwayZ;
    stairwayN = src->stairwayN;
    objMinX = src->objMinX, objMaxX = src->objMaxX, objMinY = src->objMinY, objMaxY = src->objMaxY;
    objMinZ = src->objMinZ, objMaxZ = src->objMaxZ;
    objX = src->objX, objY = src->objY, objZ = src->objZ;
    objScaleX = src->objScaleX, objScaleY = src->objScaleY, objScaleZ = src->objScaleZ;
    color = src->color;
    visible = src->visible;
    name = src->name;
    px = src->px, py = src->py, pz = src->pz;
    ry = src->ry, rx = src->rx, rz = src->rz;
    billboard = src->billboard;
    divlong = src->divlong;
    divshort = src->divshort;
    // Runs after the fields because it reads kind, sizes and colour, and before the two list
    // copies because it clears the lists; a model's mesh copied earlier would be lost.
    Refresh();
    if (kind == kPrimitiveObj) {
        vertices.Copy(&src->vertices);
        mesh.Copy(&src->mesh);
    }
}

void CObject3D::Refresh() {
    vertices.Clear();
    mesh.Clear();
    switch (kind) {
        case kPrimitiveBox:
            vertices.SetBox(boxX, boxY, boxZ, color);
            mesh.SetBox4();
            break;
        case kPrimitivePlaneXZ:
            // Both lists must get the same division counts, since the faces refer to vertices laid
            // out for exactly that grid.
            vertices.SetPlaneXZ(planeX, planeZ, planeDivX, planeDivZ, color);
            mesh.SetPlane4(planeDivX, planeDivZ);
            break;
        case kPrimitiveRoof:
            vertices.SetRoof(roofX, roofY, roofZ, roofM, color);
            mesh.SetRoof();
            break;
        case kPrimitiveStairway:
            vertices.SetStairway(stairwayX, stairwayY, stairwayZ, stairwayN, color);
            mesh.SetStairway(stairwayN);
            break;
        default:
            break;
    }
    // Normals come from the vertex positions, so this has to follow the filling of both lists.
    mesh.SetFaceNormal(&vertices);
}

void CObject3D::SetBox(double x, double y, double z) {
    boxX = x, boxY = y, boxZ = z;
    // Must be set before Refresh, which chooses the shape by kind.
    kind = kPrimitiveBox;
    Refresh();
}

void CObject3D::SetPlaneXZ(double x, double z, int divX, int divZ) {
    planeX = x, planeZ = z, planeDivX = divX, planeDivZ = divZ;
    kind = kPrimitivePlaneXZ;
    Refresh();
}

void CObject3D::SetRoof(double x, double y, double z, double m) {
    roofX = x, roofY = y, roofZ = z, roofM = m;
    kind = kPrimitiveRoof;
    Refresh();
}

void CObject3D::SetStairway(double x, double y, double z, int n) {
    stairwayX = x, stairwayY = y, stairwayZ = z, stairwayN = n;
    kind = kPrimitiveStairway;
    Refresh();
}

// The eye is not stored, because CCamera3D::Set derives it again from these values. The object
// does not become the default camera by this; SetDefaultCamera does that. c must not be null.
void CObject3D::SetCamera(const CCamera3D* c) {
    camera.ax = c->aim.x;
    camera.ay = c->aim.y;
    camera.az = c->aim.z;
    camera.distance = c->distance;
    camera.rx = c->rx;
    camera.ry = c->ry;
    camera.rz = c->rz;
    camera.angle = c->angle;
    camera.defaultCamera = false;
    kind = kPrimitiveCamera;
}

void CObject3D::SetObj(const CVertices3D* v, const CMesh3D* m, double x, double y, double z) {
    vertices.Copy(v);
    mesh.Copy(m);
    // The bounds must be known before the sizes are set, as the scale factors are divided by these
    // extents.
    vertices.GetBound(&objMinX, &objMaxX, &objMinY, &objMaxY, &objMinZ, &objMaxZ);
    SetObj(x, y, z);
}

// The mesh itself stays as imported and only the factors change: a mesh from x = -1 to 3 with a
// target of 100 gets objScaleX = 100 / 4 = 25. Refresh is not called, since it would empty the
// lists.
void CObject3D::SetObj(double x, double y, double z) {
    objX = x, objY = y, objZ = z;
    objScaleX = ScaleFor(x, objMaxX - objMinX);
    objScaleY = ScaleFor(y, objMaxY - objMinY);
    objScaleZ = ScaleFor(z, objMaxZ - objMinZ);
    kind = kPrimitiveObj;
}

// Extents 2 x 4 x 1 at height 100 give base 4 and the size 50 x 100 x 25. A flat 2 x 0 x 1 model
// takes base 2 and becomes 100 x 0 x 50, with its y scale left at 1 by ScaleFor.
void CObject3D::FitObj(double height) {
    double dx = objMaxX - objMinX, dy = objMaxY - objMinY, dz = objMaxZ - objMinZ;
    double base = dy > 0.0 ? dy : std::fmax(dx, dz);
    if (!(base > 0.0)) {
        SetObj(height, height, height);
        return;
    }
    SetObj(dx / base * height, dy / base * height, dz / base * height);
}

// Fills the lists directly instead of through Refresh, which would build the box from boxX, boxY
// and boxZ and ignore the bounds.
void CObject3D::SetBound(double minX, double maxX, double minY, double maxY, double minZ, double maxZ) {
    vertices.Clear();
    mesh.Clear();
    vertices.SetBound(minX, maxX, minY, maxY, minZ, maxZ, color);
    mesh.SetBox4();
    mesh.SetFaceNormal(&vertices);
    kind = kPrimitiveBox;
}

// Measures the vertices used by faces after rotation, and after scaling for a model, but around a
// zero origin, so minY is relative to py. If the lowest one lies at -50 and b is 0, py becomes 50.
// The old py plays no part, so repeated calls give the same height.
void CObject3D::SetBottom(double b) {
    C44Matrix m;
    CVector3 origin;
    if (kind == kPrimitiveObj)
        m.SetRotorMatrixMul(&origin, rx, ry, rz, objScaleX, objScaleY, objScaleZ);
    else
        m.SetRotorMatrix(&origin, rx, ry, rz);
    double minY = kFar;
    for (const CFace3D& f : mesh.faceArray) {
        const CVertex3D* v[4];
        if (!FaceVertices(f, vertices, v)) continue;
        for (int i = 0; i < f.num; ++i) {
            CVector3 t;
            m.Transform(&v[i]->pos, &t);
            if (t.y < minY) minY = t.y;
        }
    }
    py = b - minY;
}

void CObjects3DList::Clear() {
    clear();
    ClearPrimitiveCount();
}

void CObjects3DList::Copy(const CObjects3DList* src) {
    Clear();
    if (!src || src == this) return;
    // Taken over as they stand instead of being recounted, so objects deleted from src still count
    // in the numbering of names.
    for (int k = 0; k < kPrimitiveKinds; ++k) primitiveCount[k] = src->primitiveCount[k];
    for (int i = 0; i < src->count; ++i) {
        int index = 0;
        CObject3D* o = add(&index);
        if (!o) break;
        o->Copy(src->items[i]);
    }
    // Only the current object ends up selected; further selected objects of src are not carried
    // over. SelectOnly checks the index again, which matters if the loop stopped early.
    if (src->current >= 0 && src->current < src->count) SelectOnly(src->current);
}

CObject3D* CObjects3DList::Add(int* index) {
    int i = 0;
    CObject3D* o = add(&i);
    if (o && index) *index = i;
    return o;
}

CObject3D* CObjects3DList::Duplicate(int* index) {
    CObject3D* src = Current();
    if (!src) return add(static_cast<int*>(nullptr));
    // Source and position are fixed before the insertion, because both are found through the
    // current index.
    const int at = current + 1;
    CObject3D* o = add(at);
    if (!o) return nullptr;
    o->Copy(src);
    if (index) *index = current;
    return o;
}

// Whether the current object is the default camera must be found out before it is erased. Flags
// and objects are erased at the same index to stay parallel. With a stage, default camera A, a box
// and camera B, deleting A leaves B at index 2, and B becomes the default; without another camera
// there is none.
void CObjects3DList::DeleteActive() {
    if (count <= 0 || current < 0 || current >= count) return;
    const bool wasDefault = current == DefaultCameraIndex();
    const int at = current;
    flags.erase(at);
    erase(at);
    select_adjust();
    if (!wasDefault) return;
    for (int i = 0; i < count; ++i) {
        if (items[i]->kind != kPrimitiveCamera) continue;
        SetDefaultCamera(i);
        return;
    }
}

int CObjects3DList::DefaultCameraIndex() const {
    for (int i = 0; i < count; ++i)
        if (items[i]->kind == kPrimitiveCamera && items[i]->camera.defaultCamera) return i;
    return -1;
}

// Marks camera i and unmarks the others, so at most one default remains. An i that is not a
// camera's index clears the mark everywhere.
void CObjects3DList::SetDefaultCamera(int i) {
    for (int j = 0; j < count; ++j)
        if (items[j]->kind == kPrimitiveCamera) items[j]->camera.defaultCamera = j == i;
}

int CObjects3DList::ObjectNum(TPrimitive3D k) const {
    int n = 0;
    for (int i = 0; i < count; ++i) n += items[i]->kind == k ? 1 : 0;
    return n;
}

void CObjects3DList::AfterEdit() {
    CObject3D* o = Current();
    if (o && o->kind == kPrimitiveCamera) SelectOnly(0);
}

int CObjects3DList::StageIndex() const {
    for (int i = 0; i < count; ++i)
        if (items[i]->IsStage()) return i;
    return -1;
}

void CObjects3DList::ClearPrimitiveCount() {
    for (int& c : primitiveCount) c = 0;
}

// The flags are a separate array with its own count and current index, so i is checked against
// both and current is set in both. An invalid i changes nothing.
bool CObjects3DList::SelectOnly(int i) {
    if (i < 0 || i >= count || i >= flags.count) return false;
    current = i;
    for (int j = 0; j < flags.count; ++j) *flags.items[j] = false;
    *flags.items[i] = true;
    flags.current = i;
    select_adjust();
    return true;
}

void CCamera3D::Initialize() {
    ry = 0.0;
    rx = -Rad(30.0);
    rz = 0.0;
    angle = 90.0;
    aim.Set(0.0, 0.0, 0.0);
    distance = 600.0;
    SetAim();
}

// Tilts the forward direction +z by the pitch first and then turns it by the heading; the other
// order would tilt about the wrong axis. The eye lies distance back from the aim: at pitch -30
// degrees and 600, that is 519.6 along the floor and 300 in height. Roll does not move the eye.
void CCamera3D::SetAim() {
    CVector3 d(0.0, 0.0, 1.0);
    d.RotateArroundX(rx);
    d.RotateArroundY(ry);
    eye.Set(aim.x - distance * d.x, aim.y - distance * d.y, aim.z - distance * d.z);
}

void CCamera3D::Set(const TPrimitive3DCamera& c) {
    rx = c.rx;
    ry = c.ry;
    rz = c.rz;
    angle = c.angle;
    aim.Set(c.ax, c.ay, c.az);
    distance = c.distance;
    SetAim();
}

// Exact comparison works because Set and SetCamera pass the values on without arithmetic. The
// default mark is not compared.
bool CCamera3D::IsSame(const TPrimitive3DCamera& c) const {
    return distance == c.distance && rx == c.rx && ry == c.ry && rz == c.rz && aim.x == c.ax && aim.y == c.ay &&
           aim.z == c.az && angle == c.angle;
}

void CCamera3D::Copy(const CCamera3D* src) {
    eye = src->eye;
    ry = src->ry;
    rx = src->rx;
    rz = src->rz;
    angle = src->angle;
    aim = src->aim;
    distance = src->distance;
    SetAim();
}

namespace {

// The shape has to be built before SetBottom, which reads the finished mesh to find the lowest
// point.
template <class Build>
CObject3D* AddProp(CObjects3DList* list, TBpp32 color, Build build) {
    CObject3D* o = list->Add(nullptr);
    if (!o) return nullptr;
    build(o);
    o->color = Opaque(color);
    o->SetBottom(0.0);
    return o;
}

}  // namespace

CObject3D* SceneAddBox(CObjects3DList* list, TBpp32 color) {
    return AddProp(list, color, [](CObject3D* o) { o->SetBox(100, 100, 100); });
}

CObject3D* SceneAddPlane(CObjects3DList* list, TBpp32 color) {
    return AddProp(list, color, [](CObject3D* o) { o->SetPlaneXZ(200, 200, 1, 1); });
}

CObject3D* SceneAddRoof(CObjects3DList* list, TBpp32 color) {
    return AddProp(list, color, [](CObject3D* o) { o->SetRoof(100, 20, 30, 0.5); });
}

CObject3D* SceneAddStairway(CObjects3DList* list, TBpp32 color) {
    return AddProp(list, color, [](CObject3D* o) { o->SetStairway(100, 20, 20, 5); });
}

}  // namespace vuvo
