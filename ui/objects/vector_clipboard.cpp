/*
 * Puts a reference to selected vector objects on the clipboard and later turns it back into live
 * objects. Writing records window, layer, object count and indices; GetClipVector checks these
 * against the open documents, and both pasting and cut marking rely on it. Cut marks are derived
 * from the clipboard, so MarkCutObjects has to run again after the block is cleared. A paste takes
 * its undo records first, then copies, and only then deletes the originals of a cut.
 */
#include "ui/objects/vector_clipboard.h"

#include <cstdlib>
#include <memory>

#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/services/vector_services.h"
#include "platform/clipboard.h"
#include "ui/main/child_form.h"

namespace vuvo {

namespace {

int ClipLayerIndex(const CDidudEngine& doc) { return doc.layers.count > 0 ? doc.layers.current : -1; }

// The size of 0 is what marks the block as empty: GetClipVector and ClipboardHoldsVectors both
// turn it down. Passing false keeps the other clipboard contents, where WriteVectorClipboard
// passes true.
void WriteClearedBlock() {
    TClipboardHeader header;
    header.kind = kClipKindNone;
    header.size = 0;
    SetClipboardOwn(&header, nullptr, false);
}

}  // namespace

bool WriteVectorClipboard(int32_t kind, const TMDIChild& child) {
    const CDidudEngine* doc = child.Engine();
    const CDidudLayer* layer = doc ? doc->ActiveLayer() : nullptr;
    if (!layer) return false;
    TClipObjectSelection selection;
    selection.window = child.WindowId();
    selection.layer = ClipLayerIndex(*doc);
    // The total is stored, not just the selected ones, so that GetClipVector can tell when the
    // layer has since gained or lost objects.
    selection.objectCount = layer->vectors.count;
    for (int i = 0; i < layer->vectors.count; ++i)
        if (layer->vectors.selected(i)) selection.indices.push_back(i);
    const std::vector<uint8_t> payload = WriteClipObjectSelection(selection);
    TClipboardHeader header;
    header.kind = kind;
    header.size = static_cast<int32_t>(payload.size());
    return SetClipboardOwn(&header, payload.data(), true);
}

bool GetClipVector(TClipVector* out) {
    // A block another process placed names none of our windows, whatever its number says.
    if (!CurrentClipboard().OwnedHere()) return false;
    TClipboardHeader header;
    uint8_t* raw = nullptr;
    if (!GetClipboardOwn(&header, &raw)) return false;
    // The buffer is released with free on each return path below, including the failed checks.
    const std::unique_ptr<uint8_t, decltype(&std::free)> payload(raw, &std::free);
    if (header.size == 0 || !payload) return false;
    TClipObjectSelection selection;
    if (!ReadClipObjectSelection(payload.get(), static_cast<size_t>(header.size), &selection)) return false;
    TMDIChild* document = TMDIChild::FindByWindowId(selection.window);
    CDidudEngine* doc = document ? document->Engine() : nullptr;
    if (!doc) return false;
    if (selection.layer < 0 || selection.layer >= doc->layers.count) return false;
    CDidudLayer* layer = doc->LayerAt(selection.layer);
    // A reference taken when the layer held 5 objects is refused once it holds 6, since the
    // indices might then name other objects.
    if (!layer || !layer->TypeVector() || layer->vectors.count != selection.objectCount) return false;
    // The record only checked itself; the layer as it is now decides.
    if (!selection.IndicesFit(layer->vectors.count)) return false;
    out->header = header;
    out->document = document;
    out->layerIndex = selection.layer;
    out->indices.clear();
    out->objects.clear();
    for (const int32_t index : selection.indices) {
        out->indices.push_back(index);
        // These pointers still belong to the layer. Use them before anything deletes from it, and
        // do not free them.
        out->objects.push_back(layer->Vector(index));
    }
    return true;
}

void ClearVectorClipboard() {
    if (CurrentClipboard().OwnedHere()) WriteClearedBlock();
}

bool ClipboardHoldsVectors() {
    TClipboardHeader header;
    if (!GetClipboardOwn(&header, nullptr)) return false;
    return header.size != 0 && (header.kind == kClipKindObjectsCopied || header.kind == kClipKindObjectsCut);
}

void MarkCutObjects() {
    for (TMDIChild* window : TMDIChild::OpenWindows())
        if (CDidudEngine* doc = window->Engine()) doc->InitCutState();
    TClipVector clip;
    if (!GetClipVector(&clip) || clip.header.kind != kClipKindObjectsCut) return;
    for (CVectorObject* object : clip.objects)
        if (object) object->SetCutMark(true);
}

int PasteVectorClipboard(TMDIChild& destination) {
    TClipVector clip;
    CDidudEngine* doc = destination.Engine();
    // An unresolved block is cleared first and the marks are redone afterwards, so no object stays
    // marked for a cut that can no longer be pasted.
    if (!doc || !GetClipVector(&clip)) {
        ClearVectorClipboard();
        MarkCutObjects();
        return -1;
    }
    CDidudLayer* target = doc->ActiveLayer();
    const int targetIndex = ClipLayerIndex(*doc);
    CDidudEngine* sourceDoc = clip.document->Engine();
    CDidudLayer* source = sourceDoc->LayerAt(clip.layerIndex);
    const bool cut = clip.header.kind == kClipKindObjectsCut;
    const bool sameDocument = clip.document == &destination;
    // This -1 differs from the one above: the clipboard is left as it is, so the user can choose a
    // vector layer and paste again.
    if (!target || !target->TypeVector()) return -1;
    // A cut within one document changes two layers there, and one record covers both. Between
    // documents each gets its own record, the source's further down.
    if (cut && sameDocument) {
        destination.Undo.PushUndoLayer2(source, target, clip.layerIndex, targetIndex, "Cut/Paste Vector");
    } else {
        destination.Undo.PushUndoLayer(target, targetIndex, "Paste Vector");
    }
    std::vector<int> pasted;
    std::vector<CVectorObject*> moved;
    for (CVectorObject* object : clip.objects) {
        int index = -1;
        CVectorEntry* entry = target->vectors.add(&index);
        // An object that finds no room is in neither list, so it is not selected in the target
        // and, for a cut, not deleted from the source.
        if (!entry) continue;
        entry->object->Copy(*object, doc);
        pasted.push_back(index);
        moved.push_back(object);
    }
    target->UpdateNavi();
    target->UpdateThumb();
    doc->InitCutState();
    // Drops the old selection so that exactly the pasted objects end up selected.
    for (int i = 0; i < target->vectors.flags.count; ++i) *target->vectors.flags.items[i] = false;
    for (const int index : pasted) {
        *target->vectors.flags.items[index] = true;
        target->vectors.select_adjust();
    }
    if (cut) {
        // The record must be taken before VectorDelete, while the source layer still holds the
        // objects.
        if (!sameDocument)
            clip.document->Undo.PushUndoLayer(source, clip.layerIndex, "Cut Vector");
        // Only the objects whose copies found room leave their layer; the others stay where they were.
        source->VectorDelete(moved);
        // Source and target may be the same layer, where the deletion shifts the objects, so the
        // selection is adjusted once more.
        target->vectors.select_adjust();
        source->UpdateNavi();
        source->UpdateThumb();
        ClearVectorClipboard();
        MarkCutObjects();
        if (!sameDocument) clip.document->FormResize();
    }
    destination.FormResize();
    return static_cast<int>(pasted.size());
}

}  // namespace vuvo
