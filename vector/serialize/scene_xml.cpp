// The 3D scene of a vector object: "culling" and "shadowing" on its "S" element, then "ObjectCount",
// "Camera" and "Objects".
#include <tinyxml.h>

#include <algorithm>

#include "core/files/xml_helpers.h"
#include "vector/object/vector_object.h"
#include "vector/serialize/vector_xml_forms.h"

namespace vuvo {
namespace {

// Steps of a stored stairway: each builds eight vertices and two faces that every drawing walks.
constexpr int kMaxStairSteps = 1024;

// The order is that of primitiveCount, and both the writer and the reader index the two by the
// same k. Reordering the names would swap counts in stored documents. Models of type "obj" have no
// entry here.
const char* const kCountNames[5] = {"camera", "box", "plane", "roof", "stairway"};

// Serves both camera objects and the scene's own camera. ReadCamera looks for these same names, so
// a renamed attribute has to change in both places.
void WriteCameraValues(TiXmlElement* e, double ax, double ay, double az, double distance, double rx, double ry,
                       double rz, double angle) {
    SetGeneral(e, "ax", ax);
    SetGeneral(e, "ay", ay);
    SetGeneral(e, "az", az);
    SetGeneral(e, "distance", distance);
    SetGeneral(e, "rx", rx);
    SetGeneral(e, "ry", ry);
    SetGeneral(e, "rz", rz);
    SetGeneral(e, "angle", angle);
}

// Faces refer to vertices by position, so the list is written complete and in array order; leaving
// one out would shift the later indices. ReadModel adds them back in the same order.
void WriteModel(const CObject3D& o, TiXmlElement* e) {
    TiXmlElement vertices("Vertices");
    for (const CVertex3D& v : o.vertices.vertexArray) {
        TiXmlElement child("Vertex");
        SetGeneral(&child, "x", v.pos.x);
        SetGeneral(&child, "y", v.pos.y);
        SetGeneral(&child, "z", v.pos.z);
        vertices.InsertEndChild(child);
    }
    // TinyXML stores a copy here, so the element must be filled before it is inserted; children
    // added to the local one later would be lost.
    e->InsertEndChild(vertices);
    TiXmlElement mesh("Mesh");
    for (const CFace3D& f : o.mesh.faceArray) {
        TiXmlElement child("Face");
        SetInt(&child, "num", f.num);
        SetInt(&child, "idx0", f.idx[0]);
        SetInt(&child, "idx1", f.idx[1]);
        SetInt(&child, "idx2", f.idx[2]);
        // Triangles get no idx3, and ReadModel asks for just as many indices as num says.
        if (f.num == 4) SetInt(&child, "idx3", f.idx[3]);
        mesh.InsertEndChild(child);
    }
    e->InsertEndChild(mesh);
}

// Writes the attributes that belong to the kind, then the placement, then what all kinds share. A
// kind the switch does not know gets no type or sizes, but the rest is still written.
void WriteObject(const CObject3D& o, TiXmlElement* e) {
    switch (o.kind) {
        case kPrimitiveCamera:
            e->SetAttribute("type", "camera");
            WriteCameraValues(e, o.camera.ax, o.camera.ay, o.camera.az, o.camera.distance, o.camera.rx,
                              o.camera.ry, o.camera.rz, o.camera.angle);
            SetBool(e, "defaultCamera", o.camera.defaultCamera);
            break;
        case kPrimitiveBox:
            e->SetAttribute("type", "box");
            SetGeneral(e, "x", o.boxX);
            SetGeneral(e, "y", o.boxY);
            SetGeneral(e, "z", o.boxZ);
            break;
        case kPrimitiveRoof:
            e->SetAttribute("type", "roof");
            SetGeneral(e, "x", o.roofX);
            SetGeneral(e, "y", o.roofY);
            SetGeneral(e, "z", o.roofZ);
            SetGeneral(e, "m", o.roofM);
            break;
        case kPrimitiveStairway:
            e->SetAttribute("type", "stairway");
            SetGeneral(e, "x", o.stairwayX);
            SetGeneral(e, "y", o.stairwayY);
            SetGeneral(e, "z", o.stairwayZ);
            SetInt(e, "n", o.stairwayN);
            break;
        case kPrimitivePlaneXZ:
            e->SetAttribute("type", "plane_xz");
            SetGeneral(e, "x", o.planeX);
            SetGeneral(e, "z", o.planeZ);
            SetBool(e, "stage", o.stage);
            break;
        case kPrimitiveObj:
            e->SetAttribute("type", "obj");
            SetGeneral(e, "x", o.objX);
            SetGeneral(e, "y", o.objY);
            SetGeneral(e, "z", o.objZ);
            WriteModel(o, e);
            break;
        default:
            break;
    }
    // A camera has already written its own angles as rx, ry and rz. Writing the placement as well
    // would use those names twice on one element.
    if (o.kind != kPrimitiveCamera) {
        SetGeneral(e, "px", o.px);
        SetGeneral(e, "py", o.py);
        SetGeneral(e, "pz", o.pz);
        SetGeneral(e, "rx", o.rx);
        SetGeneral(e, "ry", o.ry);
        SetGeneral(e, "rz", o.rz);
        SetInt(e, "divlong", o.divlong);
        SetInt(e, "divshort", o.divshort);
    }
    SetAttributeNstring(e, "name", o.name);
    SetBool(e, "visible", o.visible);
    SetColour(e, "color", o.color);
    SetBool(e, "billboard", o.billboard);
}

// aim, distance, rx, ry (0 when missing), rz (when present), angle (0 when missing), then SetAim.
bool ReadCamera(const TiXmlElement* e, CCamera3D* c) {
    // The chain stops at the first value that does not convert, so after a false return c may hold
    // a mix of new and old values.
    if (!GetDouble(e, "ax", &c->aim.x) || !GetDouble(e, "ay", &c->aim.y) || !GetDouble(e, "az", &c->aim.z) ||
        !GetDouble(e, "distance", &c->distance) || !GetDouble(e, "rx", &c->rx) || !GetDouble(e, "ry", &c->ry) ||
        !GetDoubleIfPresent(e, "rz", &c->rz) || !GetDouble(e, "angle", &c->angle))
        return false;
    // Runs after all the values are read, as it works from the finished camera; a failed read does
    // not reach it.
    c->SetAim();
    return true;
}

// Collects the model in locals and hands it to the object at the very end, so a bad vertex or face
// leaves o without a half-read mesh. A missing list counts as empty.
bool ReadModel(const TiXmlElement* e, CObject3D* o) {
    double x = 0, y = 0, z = 0;
    if (!GetDouble(e, "x", &x) || !GetDouble(e, "y", &y) || !GetDouble(e, "z", &z)) return false;
    CVertices3D vertices;
    CMesh3D mesh;
    if (const TiXmlElement* list = e->FirstChildElement("Vertices")) {
        for (const TiXmlElement* v = list->FirstChildElement("Vertex"); v; v = v->NextSiblingElement("Vertex")) {
            double vx = 0, vy = 0, vz = 0;
            if (!GetDouble(v, "x", &vx) || !GetDouble(v, "y", &vy) || !GetDouble(v, "z", &vz)) return false;
            vertices.Add(vx, vy, vz);
        }
    }
    // The vertices are complete before any face is checked, and the lists are looked up by name,
    // so their order in the document does not matter. With no vertices, the first face of three or
    // four corners fails the read.
    const int count = vertices.Count();
    if (const TiXmlElement* list = e->FirstChildElement("Mesh")) {
        for (const TiXmlElement* f = list->FirstChildElement("Face"); f; f = f->NextSiblingElement("Face")) {
            int num = 0;
            int idx[4] = {0, 0, 0, 0};
            if (!GetInt(f, "num", &num)) return false;
            // Other corner counts are passed over without failing the read, which also keeps the
            // loop below within the four slots of idx.
            if (num != 3 && num != 4) continue;
            const char* names[4] = {"idx0", "idx1", "idx2", "idx3"};
            // With four vertices, indices 0 to 3 pass and 4 fails the whole model.
            for (int k = 0; k < num; ++k) {
                if (!GetInt(f, names[k], &idx[k])) return false;
                // A face that points outside the list would be read out of bounds by every drawing.
                if (idx[k] < 0 || idx[k] >= count) return false;
            }
            if (num == 3)
                mesh.Add(idx[0], idx[1], idx[2]);
            else
                mesh.Add(idx[0], idx[1], idx[2], idx[3]);
        }
    }
    o->SetObj(&vertices, &mesh, x, y, z);
    return true;
}

// Reads the sizes the type needs and builds the shape only once they have all converted. A type
// that matches no branch returns true without setting a shape, and ReadObject goes on to the
// placement.
bool ReadKind(const TiXmlElement* e, const std::string& type, CObject3D* o) {
    double x = 0, y = 0, z = 0, m = 0;
    if (type == "camera") {
        CCamera3D camera;
        if (!ReadCamera(e, &camera)) return false;
        o->SetCamera(&camera);
        // ReadCamera does not cover this flag, so it is set on the object's camera after
        // SetCamera.
        o->camera.defaultCamera = GetBool(e, "defaultCamera");
    } else if (type == "box") {
        if (!GetDouble(e, "x", &x) || !GetDouble(e, "y", &y) || !GetDouble(e, "z", &z)) return false;
        o->SetBox(x, y, z);
    } else if (type == "roof") {
        if (!GetDouble(e, "x", &x) || !GetDouble(e, "y", &y) || !GetDouble(e, "z", &z) || !GetDouble(e, "m", &m))
            return false;
        o->SetRoof(x, y, z, m);
    } else if (type == "stairway") {
        int n = 0;
        if (!GetDouble(e, "x", &x) || !GetDouble(e, "y", &y) || !GetDouble(e, "z", &z) || !GetInt(e, "n", &n))
            return false;
        // A count out of range is corrected and does not fail the read: 0 becomes 1 and 5000
        // becomes 1024.
        o->SetStairway(x, y, z, std::clamp(n, 1, kMaxStairSteps));
    } else if (type == "plane_xz") {
        if (!GetDouble(e, "x", &x) || !GetDouble(e, "z", &z)) return false;
        o->SetPlaneXZ(x, z, 1, 1);
        // Without the attribute the plane keeps the value it has after SetPlaneXZ.
        if (Present(e, "stage")) o->stage = GetBool(e, "stage");
    } else if (type == "obj") {
        return ReadModel(e, o);
    }
    return true;
}

// Fills an object that is already in the list. On false it may be partly changed, and the caller
// has to give up the whole read.
bool ReadObject(const TiXmlElement* e, CObject3D* o) {
    const TBpp32 colour = GetColour(e, "color");
    o->name = AttributeNstring(e, "name");
    // Tested for presence first, so that a missing attribute keeps the object's present value and
    // is not taken as false.
    if (Present(e, "visible")) o->visible = GetBool(e, "visible");
    if (Present(e, "billboard")) o->billboard = GetBool(e, "billboard");
    const std::string type = Attribute(e, "type");
    if (!ReadKind(e, type, o)) return false;
    // Ends here because a camera is stored without a placement, and its rx, ry and rz have been
    // read as camera angles.
    if (type == "camera") return true;
    if (!GetDouble(e, "px", &o->px) || !GetDouble(e, "py", &o->py) || !GetDouble(e, "pz", &o->pz) ||
        !GetDouble(e, "rx", &o->rx) || !GetDouble(e, "ry", &o->ry) || !GetDouble(e, "rz", &o->rz) ||
        !GetInt(e, "divlong", &o->divlong) || !GetInt(e, "divshort", &o->divshort))
        return false;
    // Set after the shape has been built and the numbers have converted. A camera returned
    // earlier, so its stored colour is not applied.
    o->color = colour;
    return true;
}

}  // namespace

// Fills the element the caller provides. The three child elements are written even when the object
// has no list, with zero counts and an empty "Objects".
void WriteScene3D(const CDidudVector& object, TiXmlElement* element) {
    element->SetAttribute("type", "3d");
    SetNumber(element, "x", object.rect.x);
    SetNumber(element, "y", object.rect.y);
    SetNumber(element, "w", object.rect.w);
    SetNumber(element, "h", object.rect.h);
    SetBool(element, "culling", object.scene.culling);
    SetBool(element, "shadowing", object.scene.shadowing);

    TiXmlElement counts("ObjectCount");
    const CObjects3DList* list = object.objects3d.get();
    for (int k = 0; k < 5; ++k) SetInt(&counts, kCountNames[k], list ? list->primitiveCount[k] : 0);
    element->InsertEndChild(counts);

    TiXmlElement camera("Camera");
    const CScene3D& s = object.scene;
    // This is the scene's own viewpoint; camera objects in the list are written separately under
    // "Objects".
    WriteCameraValues(&camera, s.aim.x, s.aim.y, s.aim.z, s.distance, s.rx, s.ry, s.rz, s.angle);
    element->InsertEndChild(camera);

    TiXmlElement objects("Objects");
    if (list != nullptr) {
        for (int i = 0; i < list->count; ++i) {
            TiXmlElement child("Object");
            WriteObject(*list->items[i], &child);
            objects.InsertEndChild(child);
        }
    }
    element->InsertEndChild(objects);
}

// On false the object stays partly read, possibly with some list entries added and without
// AfterEdit, so the caller must discard it.
bool ReadScene3D(CDidudVector* object, const TiXmlElement* element) {
    // Has to come first: the list fetched further down is used without a null test and must exist
    // by then.
    object->Set3D(AttributeNstring(element, "name"));
    double x = 0, y = 0, w = 0, h = 0;
    if (!GetDouble(element, "x", &x) || !GetDouble(element, "y", &y) || !GetDouble(element, "w", &w) ||
        !GetDouble(element, "h", &h))
        return false;
    object->rect.Set(TruncClamp(x), TruncClamp(y), TruncClamp(w), TruncClamp(h));
    object->scene.culling = GetBool(element, "culling");
    object->scene.shadowing = GetBool(element, "shadowing");
    CObjects3DList* list = object->objects3d.get();

    // The counts are taken as stored and are not compared here with the objects that follow.
    if (const TiXmlElement* counts = element->FirstChildElement("ObjectCount"))
        for (int k = 0; k < 5; ++k)
            if (!GetInt(counts, kCountNames[k], &list->primitiveCount[k])) return false;
    // The scene is itself read as a camera. Without this element it keeps the view it had after
    // Set3D.
    if (const TiXmlElement* camera = element->FirstChildElement("Camera"))
        if (!ReadCamera(camera, &object->scene)) return false;
    if (const TiXmlElement* objects = element->FirstChildElement("Objects")) {
        for (const TiXmlElement* e = objects->FirstChildElement("Object"); e; e = e->NextSiblingElement("Object")) {
            // Adds a blank entry that ReadObject then fills in place. Null ends the loop but not
            // the read: the objects so far are kept and the result is still true.
            CObject3D* o = list->Add(nullptr);
            if (o == nullptr) break;
            if (!ReadObject(e, o)) return false;
        }
    }
    // Called once, after the last object has been filled, so that it sees the finished list.
    list->AfterEdit();
    return true;
}

}  // namespace vuvo
