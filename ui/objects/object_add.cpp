// The object window's Add commands. Each builds one new object in the active vector layer above the
// selection and records one undo step; a cancelled dialog, a full layer or an unreadable file adds nothing
// and records nothing.
#include <string>

#include "core/dialog/dialog.h"
#include "core/files/file_name.h"
#include "core/image/image32.h"
#include "core/text/string_helpers.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "fileformats/image_auto.h"
#include "platform/wait_cursor.h"
#include "toolkit/dialogs.h"
#include "ui/languages/message_tables.h"
#include "ui/main/child_form.h"
#include "ui/main/files/file_types.h"
#include "ui/objects/object_form.h"
#include "vector/object/vector_limits.h"
#include "vector/object/vector_object.h"

namespace vuvo {

bool TFormObject::ObjectAddImageItemClick() {
    if (!ActiveDocument()) return false;
    TOpenPictureDialog dialog(this);
    dialog.SetFilter(ImportImageFilter());
    if (!dialog.Execute()) return false;
    return AddImage(dialog.FileName());
}

bool TFormObject::AddImage(const std::u16string& path) {
    TMDIChild* child = ActiveDocument();
    CDidudEngine* doc = child ? child->Engine() : nullptr;
    if (!doc) return false;
    CImage32 image;
    std::u16string ext = GetFileExt(path);
    ToLower(ext);
    bool read = false;
    {
        const CWaitCursor wait;
        read = LoadImageAuto(&image, path, ext);
    }
    // A picture past the image objects' limits would leave an empty object behind its undo step.
    if (read && !ImageSizeAllowed(image.width, image.height)) read = false;
    if (!read) {
        ShowDialog(Handle(), ObjectStr(5) + u"\n\n" + path, kDialogWarning, kDialogOk);
        return false;
    }
    CDidudLayer* layer = doc->ActiveLayer();
    if (!layer) return false;
    const int layerIndex = doc->layers.count > 0 ? doc->layers.current : -1;
    const int index = layer->VectorAddIndex();
    // Null for a layer that is not a vector layer, or a full one.
    auto* added = dynamic_cast<CDidudVector*>(doc->AddVector(layer, index));
    if (!added) return false;
    child->Undo.PushUndoVectorAdd(layerIndex, index, "Vector (Add)");
    // One picture pixel per canvas pixel, from the canvas's top-left corner.
    added->SetImg32(&image, kVectorImageObject);
    added->prop.name = GetFileName(path);
    added->prop.dpi = doc->Dpi();
    added->UpdateThumb();
    doc->Edit();
    Refresh(child, layer);
    return true;
}

}  // namespace vuvo
