/*
 * Turns a model file into a new object of the scene's list, and reverses, mirrors or turns the
 * active model. ObjectAddFileCommand asks for a path and hands it to ImportModelFile, which picks
 * the reader by extension, adds an object only after a good read and then scales it through
 * ModelImportSizes. The menu commands share ApplyModelCommand, which changes the active object's
 * mesh and vertices in place. No state is kept between calls; the results live in the list passed
 * in.
 */
#include "ui/objects/scene3d/model_import.h"

#include <cmath>

#include "core/dialog/dialog.h"
#include "core/dialog/message_pump.h"
#include "threed/model/model_file.h"
#include "toolkit/dialogs.h"
#include "toolkit/form.h"
#include "ui/languages/message_tables.h"

namespace vuvo {
namespace {

// The extension of the path's file name in small letters, with its dot; empty without one.
std::u16string ModelImportExtension(const std::u16string& path) {
    // A dot left of the last slash belongs to a folder: "/a.b/chair" has its slash at 4 and its
    // dot at 2, so the result is empty.
    const size_t slash = path.find_last_of(u'/');
    const size_t dot = path.find_last_of(u'.');
    if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) return {};
    std::u16string ext = path.substr(dot);
    // Only A to Z are folded, whatever the locale, which is enough to match ".obj" and ".mqo".
    for (char16_t& c : ext)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return ext;
}

std::u16string ModelImportFileName(const std::u16string& path) {
    const size_t slash = path.find_last_of(u'/');
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

CObject3D* ActiveModel(const CObjects3DList* list) {
    CObject3D* o = list != nullptr ? list->Current() : nullptr;
    return o != nullptr && o->kind == kPrimitiveObj ? o : nullptr;
}

}  // namespace

void ModelImportSizes(double width, double height, double depth, double* x, double* y, double* z) {
    // Written as a negated test so that a NaN height is refused along with zero and negative ones.
    if (!(height > 0.0) || !std::isfinite(height)) return;
    *y = kModelImportHeight;
    // A box of 50 x 200 x 100 gives w = 50 / 200 * 30 = 7.5 and d = 100 / 200 * 30 = 15.
    const double w = width / height * kModelImportHeight;
    const double d = depth / height * kModelImportHeight;
    if (width > 0.0 && std::isfinite(w)) *x = w;
    if (depth > 0.0 && std::isfinite(d)) *z = d;
}

TModelImportResult ImportModelFile(CObjects3DList* list, const std::u16string& path, TBpp32 color) {
    const std::u16string ext = ModelImportExtension(path);
    CVertices3D vertices;
    CMesh3D mesh;
    bool read = false;
    if (ext == u".obj")
        read = OpenMayaObj(path, &vertices, &mesh);
    else if (ext == u".mqo")
        read = OpenMqo(path, &vertices, &mesh);
    // A model without vertices has no size to keep in proportion.
    if (!read || vertices.Count() == 0) return TModelImportResult::kUnsupported;
    // The list is touched only after the file was read, so a refused file leaves it as it was.
    CObject3D* o = list->Add(nullptr);
    if (o == nullptr) return TModelImportResult::kFull;
    double x = 10.0, y = kModelImportHeight, z = 10.0;
    // The sizes passed here are provisional. The call hands over the geometry first, because the
    // extents read below come from the object; the second SetObj then sets the proportional sizes.
    o->SetObj(&vertices, &mesh, x, y, z);
    o->color = TBpp32{color.c | 0xFF000000u};
    ModelImportSizes(o->objMaxX - o->objMinX, o->objMaxY - o->objMinY, o->objMaxZ - o->objMinZ, &x, &y, &z);
    o->SetObj(x, y, z);
    o->SetBottom(0);
    o->name = ModelImportFileName(path);
    return TModelImportResult::kAdded;
}

TModelImportResult ObjectAddFileCommand(TForm* owner, CObjects3DList* list, TBpp32 color) {
    std::u16string path;
    {
        // The block ends the dialog's life before the import starts; path is declared outside it
        // to survive.
        TOpenDialog dialog(owner);
        dialog.SetFilter(kModelImportFilter);
        if (!dialog.Execute()) return TModelImportResult::kCancelled;
        path = dialog.FileName();
    }
    const HCURSOR old = BeginWaitCursor();
    const TModelImportResult result = ImportModelFile(list, path, color);
    // The old cursor is back before the warning box opens.
    EndWaitCursor(old);
    if (result == TModelImportResult::kUnsupported)
        ShowDialog(owner != nullptr ? owner->Handle() : HWND{}, Object3DStr(3), kDialogWarning, kDialogOk);
    return result;
}

bool ModelCommandsEnabled(const CObjects3DList* list) { return ActiveModel(list) != nullptr; }

bool ApplyModelCommand(CObjects3DList* list, TModelCommand command) {
    CObject3D* o = ActiveModel(list);
    if (o == nullptr) return false;
    switch (command) {
        case TModelCommand::kInvertNormal: o->mesh.Inverse(); break;
        case TModelCommand::kInvertX:
            // Mirroring along one axis reverses the winding of the faces, so the mesh is inverted
            // as well to keep their outer sides outward. The same holds for the other two axes.
            o->vertices.Mirror(true, false, false);
            o->mesh.Inverse();
            break;
        case TModelCommand::kInvertY:
            o->vertices.Mirror(false, true, false);
            o->mesh.Inverse();
            break;
        case TModelCommand::kInvertZ:
            o->vertices.Mirror(false, false, true);
            o->mesh.Inverse();
            break;
        // A turn keeps the winding, so the turns leave the mesh alone.
        case TModelCommand::kRotateX: o->vertices.Rotate90(true, false, false); break;
        case TModelCommand::kRotateY: o->vertices.Rotate90(false, true, false); break;
        case TModelCommand::kRotateZ: o->vertices.Rotate90(false, false, true); break;
    }
    return true;
}

bool ObjectConvertNormal(CObjects3DList* list) { return ApplyModelCommand(list, TModelCommand::kInvertNormal); }
bool ObjectConvertX(CObjects3DList* list) { return ApplyModelCommand(list, TModelCommand::kInvertX); }
bool ObjectConvertY(CObjects3DList* list) { return ApplyModelCommand(list, TModelCommand::kInvertY); }
bool ObjectConvertZ(CObjects3DList* list) { return ApplyModelCommand(list, TModelCommand::kInvertZ); }
bool ObjectRotX(CObjects3DList* list) { return ApplyModelCommand(list, TModelCommand::kRotateX); }
bool ObjectRotY(CObjects3DList* list) { return ApplyModelCommand(list, TModelCommand::kRotateY); }
bool ObjectRotZ(CObjects3DList* list) { return ApplyModelCommand(list, TModelCommand::kRotateZ); }

}  // namespace vuvo
