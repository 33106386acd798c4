// What both model fuzz targets check after a read: every face names vertices that exist, and a model that
// was accepted can be imported, fitted, placed and drawn without reading outside its lists.
#pragma once

#include "core/image/image32.h"
#include "core/geometry/rect.h"
#include "threed/mesh.h"
#include "threed/object3d.h"
#include "threed/scene.h"

namespace vuvo {

inline void FuzzCheck(bool ok) {
    if (!ok) __builtin_trap();
}

inline void CheckImportedModel(bool accepted, const CVertices3D& v, const CMesh3D& m) {
    for (const CFace3D& f : m.faceArray) {
        FuzzCheck(f.num == 3 || f.num == 4);
        for (int i = 0; i < f.num; ++i) FuzzCheck(v.Vertex(f.idx[i]) != nullptr);
    }
    if (!accepted || v.Count() == 0) return;
    CObjects3DList list;
    CObject3D* o = list.Add(nullptr);
    o->SetObj(&v, &m, 10, 30, 10);
    o->FitObj(30);
    o->SetBottom(0);
    CScene3D scene;
    scene.Initialize(&list);
    CImage32 image(64, 48), shadow(64, 48);
    const NRECT rect(0, 0, 64, 48);
    scene.Rasterlize(&image, &shadow, &rect);
    scene.ObjectIndex(&rect, 32, 24);
}

}  // namespace vuvo
