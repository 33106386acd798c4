// The object window's ".rvl" files: the active vector layer's objects written to one, and an empty vector
// layer filled from one. A file that cannot be read changes nothing and records nothing; the user is told
// either way a file failed.
#include "core/dialog/dialog.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "platform/wait_cursor.h"
#include "toolkit/dialogs.h"
#include "ui/languages/message_tables.h"
#include "ui/languages/own_texts.h"
#include "ui/main/child_form.h"
#include "ui/main/files/open_project.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"
#include "ui/objects/object_form.h"
#include "vector/serialize/vector_layer_io.h"

namespace vuvo {

namespace {
constexpr char16_t kObjectRvlFilter[] = u"RVL (*.rvl)|*.rvl";
}  // namespace

bool TFormObject::ObjectImportFileItemClick() {
    TOpenPictureDialog dialog(this);
    dialog.SetFilter(kObjectRvlFilter);
    if (!dialog.Execute()) return false;
    return ImportRVL(dialog.FileName());
}

bool TFormObject::ImportRVL(const std::u16string& path) {
    TMDIChild* child = ActiveDocument();
    CDidudEngine* doc = child ? child->Engine() : nullptr;
    CDidudLayer* layer = doc ? doc->ActiveLayer() : nullptr;
    if (!layer || !layer->TypeVector() || layer->locked) return false;
    const int index = doc->layers.count > 0 ? doc->layers.current : -1;
    bool read = false;
    {
        const CWaitCursor wait;
        // The objects there before wait aside while the file is read into the emptied layer (a read that
        // fails leaves it as it found it); they come back for the record, or for good after a failure.
        CDidudLayer before;
        before.type = kLayerVector;
        before.vectors.swap(layer->vectors);
        read = OpenVectorLayer(layer, path, MainForm && MainForm->files ? &MainForm->files->Fonts() : nullptr, nullptr);
        layer->vectors.swap(before.vectors);
        if (read) {
            child->Undo.PushUndoLayer(layer, index, "Vector (Import)");
            layer->vectors.swap(before.vectors);
            layer->UpdateNavi();
            layer->Edit();
            child->View.AddDirty();
            child->UpdateView();
            if (auto* layers = Windows().Get<IRefreshTarget>(u"FormLayer")) layers->FormResize();
            if (auto* navi = Windows().Get<IRefreshTarget>(u"FormNavi")) navi->FormResize();
            if (auto* undo = Windows().Get<IRefreshTarget>(u"FormUndo")) undo->UpdateControl();
            FormResize();
        }
    }
    if (!read) ShowDialog(Handle(), ObjectStr(5) + u"\n\n" + path, kDialogWarning, kDialogOk);
    return read;
}

bool TFormObject::ExportRVL() {
    TMDIChild* child = ActiveDocument();
    if (!child || !ActiveVector()) return false;
    TSaveDialog dialog(this);
    dialog.SetFilter(kObjectRvlFilter);
    dialog.SetFilterIndex(1);
    dialog.SetDefaultExt(u"rvl");
    dialog.SetOptions(dialog.Options() | ofOverwritePrompt);
    if (!dialog.Execute()) return false;
    return ExportRVL(dialog.FileName());
}

bool TFormObject::ExportRVL(const std::u16string& path) {
    TMDIChild* child = ActiveDocument();
    CDidudEngine* doc = child ? child->Engine() : nullptr;
    CDidudLayer* layer = doc ? doc->ActiveLayer() : nullptr;
    if (!layer || !layer->TypeVector()) return false;
    std::u16string why;
    bool written = false;
    {
        const CWaitCursor wait;
        // Written beside and moved over the old file only when complete: a failure keeps what was there.
        written = SaveVectorLayer(doc->width, doc->height, layer, path, false, &why);
    }
    if (!written) {
        ShowDialog(Handle(), OwnStr(kOwnObjectExportFailed) + u"\n\n" + path + (why.empty() ? u"" : u"\n" + why),
                   kDialogWarning, kDialogOk);
    }
    return written;
}

}  // namespace vuvo
