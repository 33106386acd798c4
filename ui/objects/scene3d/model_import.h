// Imported models in the 3D scene editor: reading a ".obj" or ".mqo" file into a new object of the list
// (kind 7, standing on the floor, 30 cm high with the proportions of the file, named after the file), and
// the seven commands that reverse a model's faces or mirror or turn its vertices about one axis.
//
// The functions change the list only; the editor follows each with its redraw (and, after an import, its
// panel refresh and relayout).
#pragma once

#include <string>

#include "core/pixel/pixel.h"
#include "threed/object3d.h"

namespace vuvo {

class TForm;

// The height every imported model starts with, in centimetres.
inline constexpr double kModelImportHeight = 30.0;
// The open dialog's filter.
inline constexpr char16_t kModelImportFilter[] = u"3D-Model (*.obj;*.mqo)|*.obj;*.mqo|obj (*.obj)|*.obj|mqo (*.mqo)|*.mqo";

enum class TModelImportResult {
    kCancelled,    // the open dialog was cancelled
    kAdded,        // the model is the list's new, active object
    kFull,         // the list holds 1024 objects: nothing added, nothing said
    kUnsupported,  // unknown extension, unreadable file or no vertices: the warning was shown
};

// The target sizes of a model whose bounding box measures width x height x depth: height tall, the other two
// in proportion. An axis without extent, or a size that would not be finite, keeps the size it had
// (*x, *y, *z on entry); a model without height keeps all three.
void ModelImportSizes(double width, double height, double depth, double* x, double* y, double* z);

// Reads path by its extension (".obj" or ".mqo", any case) into a new model of list, coloured color (alpha
// 255). kUnsupported shows no message; kAdded and kFull as above.
TModelImportResult ImportModelFile(CObjects3DList* list, const std::u16string& path, TBpp32 color);

// "Add From File...": the open dialog (owned by owner, discarded at the end), the import under the wait
// cursor, and the warning "Unsupported file format." when the file was refused.
TModelImportResult ObjectAddFileCommand(TForm* owner, CObjects3DList* list, TBpp32 color);

enum class TModelCommand {
    kInvertNormal,
    kInvertX,
    kInvertY,
    kInvertZ,
    kRotateX,
    kRotateY,
    kRotateZ,
};

// True when the active object is an imported model: the only objects the commands work on.
bool ModelCommandsEnabled(const CObjects3DList* list);
// Applies the command to the active model; false (nothing changed) when the active object is no model.
// Turns keep the bounding box, target sizes and scale factors taken at import.
bool ApplyModelCommand(CObjects3DList* list, TModelCommand command);

// The menu items' commands, one each.
bool ObjectConvertNormal(CObjects3DList* list);
bool ObjectConvertX(CObjects3DList* list);
bool ObjectConvertY(CObjects3DList* list);
bool ObjectConvertZ(CObjects3DList* list);
bool ObjectRotX(CObjects3DList* list);
bool ObjectRotY(CObjects3DList* list);
bool ObjectRotZ(CObjects3DList* list);

}  // namespace vuvo
