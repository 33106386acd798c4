// Undo of the document as a whole: canvas turns, whole-document and layer-range snapshots, the resolution
// and the paper.
#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "engine/layer/layer_kind.h"
#include "engine/settings/progress_glue.h"
#include "engine/undo/undo_apply.h"
#include "engine/undo/undo_step.h"

namespace vuvo {

namespace {

// doc takes scratch's properties, layers and selections, in place where it has them; scratch gets doc's
// old ones (and deletes them).
void AdoptDocument(CDidudEngine& doc, CDidudEngine& scratch) {
    doc.AdoptLayers(scratch);
    doc.CDidudCore::Copy(scratch);
    doc.OnResize(scratch.width, scratch.height);
}

// Restoring into a scratch document does not always notice an image it could not size (an empty layer or
// selection has no tiles to restore, so a failed sizing goes unseen): the images are checked against the
// snapshot before the scratch is used.
template <class TTiles>
bool SizedAs(const TTiles& image, int w, int h) {
    return image.width == std::max(w, 1) && image.height == std::max(h, 1);
}

bool ScratchIntact(const CDidudEngine& scratch, const CDidudEnginePacked& s) {
    if (!s.layers.empty() && static_cast<int>(s.layers.size()) != scratch.layers.count) return false;
    for (size_t i = 0; i < s.layers.size(); ++i) {
        const CDidudLayerPacked* p = s.layers[i].get();
        const CDidudLayer* l = scratch.LayerAt(static_cast<int>(i));
        if (p == nullptr || p->Empty() || l == nullptr) continue;
        bool sized = true;
        DispatchByLayerKind(*l, [&](auto kind) { sized = SizedAs(kind.Image(*l), p->width, p->height); }, TTextLayers::kAs32);
        if (!sized) return false;
    }
    const CDidudSelect* sel = scratch.ActiveSelect();
    return !s.selectionPacked || sel == nullptr || SizedAs(sel->mask, s.selectionWidth, s.selectionHeight);
}

bool ApplyDocument(CDidudEngine& doc, ViewServices& view, const TUndoData& d) {
    const int width = doc.width, height = doc.height;
    const CDidudEnginePacked* s = d.documentSnapshot.get();
    std::unique_ptr<CDidudEngine> scratch(new (std::nothrow) CDidudEngine(doc.align, doc.system));
    if (!scratch || !s->Deflate(scratch.get()) || !ScratchIntact(*scratch, *s)) return false;
    const int active = scratch->ActiveIndex();
    AdoptDocument(doc, *scratch);
    doc.edited = true;
    doc.SetActive(active);
    // A canvas of another size would otherwise be shown at the old one's offset.
    if (doc.width != width || doc.height != height) view.SetViewCenter();
    return true;
}

bool ApplyRange(CDidudEngine& doc, const TUndoData& d) {
    const CDidudEnginePacked* s = d.documentSnapshot.get();
    std::vector<std::unique_ptr<CDidudLayer>> fresh;
    for (const auto& packed : s->layers) {
        fresh.push_back(FreshLayer(packed.get(), doc));
        if (!fresh.back()) return false;
    }
    for (size_t i = 0; i < fresh.size(); ++i) doc.RestoreLayer(StepLayer(d) + static_cast<int>(i), *fresh[i]);
    ActivateCurrent(doc);
    return true;
}

// The turn is made on a copy of the document, which takes the document's place only when every image of
// it could be allocated.
bool ApplyRotate(CDidudEngine& doc, int code) {
    CDidudEnginePacked packed;
    std::unique_ptr<CDidudEngine> scratch(new (std::nothrow) CDidudEngine(doc.align, doc.system));
    if (!scratch || !packed.Inflate(&doc) || !packed.Deflate(scratch.get()) || !ScratchIntact(*scratch, packed))
        return false;
    packed.Clear();
    BeforeProgress(doc, false);
    const bool ok = scratch->Rotate(code, DidudCallback());
    AfterProgress();
    if (!ok) return false;
    const int active = scratch->ActiveIndex();
    AdoptDocument(doc, *scratch);
    doc.SetActive(active);
    return true;
}

}  // namespace

bool DocumentStepValid(const CDidudEngine& doc, const TUndoData& d, bool redo) {
    switch (d.type) {
        case kUndoRotate: return UndoRotateCode(d.rotType, redo) >= 0;
        case kUndoCore: return d.documentSnapshot && d.documentSnapshot->shell;
        case kUndoRange: {
            const CDidudEnginePacked* s = d.documentSnapshot.get();
            const int first = StepLayer(d);
            if (s == nullptr || first < 0 || first + static_cast<int>(s->layers.size()) > doc.layers.count) return false;
            for (size_t i = 0; i < s->layers.size(); ++i)
                if (!s->layers[i] || SnapshotId(s->layers[i].get()) != doc.LayerAt(first + static_cast<int>(i))->id)
                    return false;
            return true;
        }
        case kUndoDpi:
        case kUndoBG: return true;
        default: return false;
    }
}

bool DocumentStepCapture(const TUndoStep& step, const TUndoData& from, TUndoData* into) {
    CDidudEngine& doc = step.doc;
    switch (from.type) {
        case kUndoRotate: return true;
        case kUndoCore:
            into->documentSnapshot = step.packing.Document();
            return into->documentSnapshot && into->documentSnapshot->Inflate(&doc);
        case kUndoRange:
            into->documentSnapshot = step.packing.Document();
            return into->documentSnapshot &&
                   into->documentSnapshot->InflateRange(&doc, StepLayer(from), StepLayer2(from));
        case kUndoDpi: into->i0 = StepNewDpi(from); return true;
        case kUndoBG:
            into->i0 = doc.checkerBG ? 1 : 0;
            into->i1 = doc.bgColor.R();
            into->i2 = doc.bgColor.G();
            into->i3 = doc.bgColor.B();
            return true;
        default: return false;
    }
}

bool DocumentStepApply(const TUndoStep& step, const TUndoData& d, bool redo) {
    CDidudEngine& doc = step.doc;
    switch (d.type) {
        case kUndoRotate: return ApplyRotate(doc, UndoRotateCode(d.rotType, redo));
        case kUndoCore: return ApplyDocument(doc, step.view, d);
        case kUndoRange: return ApplyRange(doc, d);
        case kUndoDpi:
            doc.SetDpi(StepDpi(d));
            doc.AfterDpiChanged();
            return true;
        case kUndoBG:
            doc.checkerBG = PaperChecker(d);
            doc.bgColor = Bpp32(0xFF000000u | (static_cast<uint32_t>(d.i1 & 255) << 16) |
                                (static_cast<uint32_t>(d.i2 & 255) << 8) | static_cast<uint32_t>(d.i3 & 255));
            return true;
        default: return false;
    }
}

}  // namespace vuvo
