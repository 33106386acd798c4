/*
 * Packs a layer, or a document's layers and selection mask, into tile streams and restores them
 * later. Each snapshot pairs a shell holding the properties with packers holding the pixels, and a
 * layer or document restore without a shell returns at once. Packing a document makes the shell
 * first, because each layer is packed with it as its core, and a step that runs out of memory
 * clears the whole snapshot. Restoring goes in a fixed order: properties, image sizes, tiles, then
 * the state derived from them.
 */
#include "engine/undo/snapshot.h"

#include <algorithm>
#include <new>

#include "engine/document/canvas_size.h"

namespace vuvo {

namespace {

// Packs only the allocated rectangle, so cells beyond its tiles have no entry in the stream. ok is
// never set to true here: callers start it at true and may test it later. A packer whose Inflate
// failed is still returned, so the test must be on ok, not on the pointer.
template <class TPacker, class TTiles>
std::unique_ptr<TPacker> PackAllocated(const TTiles& tiles, int64_t mode, const std::shared_ptr<CPackPool>& pool,
                                       bool* ok) {
    std::unique_ptr<TPacker> p(new (std::nothrow) TPacker(mode, pool));
    if (!p) {
        *ok = false;
        return p;
    }
    const NRECT r = tiles.AllocatedRect();
    if (!p->Inflate(tiles, &r)) *ok = false;
    return p;
}

// Initialize sizes a layer's or a selection's tiled images without telling whether their tables could be
// made; a failed image is left empty (0 x 0), so the size says it.
template <class TTiles>
bool SizedTo(const TTiles& image, int w, int h) {
    return image.width == ClampCanvasSide(w) && image.height == ClampCanvasSide(h);
}

// All three images are sized whatever the layer's kind, and one that could not be made fails the
// whole layer.
bool InitializeLayer(CDidudLayer* layer, int w, int h) {
    layer->Initialize(w, h);
    return SizedTo(layer->image32, w, h) && SizedTo(layer->image8, w, h) && SizedTo(layer->image1, w, h);
}

bool InitializeSelect(CDidudSelect* sel, int w, int h) {
    sel->Initialize(w, h);
    return SizedTo(sel->mask, w, h);
}

template <class TPacker>
uint64_t PackerSize(const std::unique_ptr<TPacker>& p) {
    return p ? p->Size() : 0;
}

}  // namespace

// ---- One layer ---------------------------------------------------------------------------------------------

bool CDidudLayerPacked::Inflate(const CDidudLayer* layer, CDidudCore* core) {
    Clear();
    shell.reset(new (std::nothrow) CDidudLayer());
    if (!shell) return false;
    shell->CopyProp(layer, core);
    bool ok = true;
    switch (layer->type) {
        case kLayer1: packed1 = PackAllocated<CTilePacker1>(layer->image1, mode, pool, &ok); break;
        case kLayer8:
            packed8 = PackAllocated<CTilePacker8>(layer->image8, mode, pool, &ok);
            shell->SetHalftone(layer->halftoneType, layer->halftoneLine, true);
            break;
        case kLayer32:
        case kLayerText: packed32 = PackAllocated<CTilePacker32>(layer->image32, mode, pool, &ok); break;
        default: break;
    }
    // Materials are copied only if they exist. A snapshot without a copy means the layer had none,
    // and Deflate then drops those of its target.
    if (ok && layer->materials && layer->materials->Exists()) {
        materials.reset(new (std::nothrow) CDidudLayerOverlay());
        if (materials)
            materials->Copy(*layer->materials);
        else
            ok = false;
    }
    // The stream records tile positions but no image size, so the size is kept here for Deflate to
    // set up the images before unpacking.
    width = layer->Width();
    height = layer->Height();
    if (!ok) Clear();
    return ok;
}

bool CDidudLayerPacked::Deflate(CDidudLayer* layer, CDidudCore* core) const {
    if (!shell) return true;
    layer->CopyProp(shell.get(), core);
    // Nothing is unpacked into images that could not be made.
    if (!InitializeLayer(layer, width, height)) return false;
    bool ok = true;
    switch (layer->type) {
        case kLayer1:
            if (packed1) ok = packed1->Deflate(layer->image1);
            break;
        case kLayer8:
            if (packed8) ok = packed8->Deflate(layer->image8);
            break;
        case kLayer32:
        case kLayerText:
            if (packed32) ok = packed32->Deflate(layer->image32);
            break;
        default: break;
    }
    // OnUpdate stands left of the && so that it runs even after a failed unpack; the failure still
    // reaches the result.
    if (layer->TypeBitmap() || layer->type == kLayerText) ok = layer->OnUpdate() && ok;
    if (materials) {
        layer->CopyMaterials(shell.get());  // drops what the layer had
        if (!layer->materials) layer->materials.reset(new (std::nothrow) CDidudLayerOverlay());
        if (layer->materials)
            layer->materials->Copy(*materials);
        else
            ok = false;
    } else {
        layer->materials.reset();
    }
    return ok;
}

void CDidudLayerPacked::Clear() {
    shell.reset();
    packed32.reset();
    packed8.reset();
    packed1.reset();
    materials.reset();
}

// Inflate clears first and then fills the one packer of the layer's kind, so at most one of the
// three adds to the sum.
uint64_t CDidudLayerPacked::Size() const {
    uint64_t bytes = PackerSize(packed32) + PackerSize(packed8) + PackerSize(packed1);
    if (shell) bytes += static_cast<uint64_t>(shell->Size());
    if (materials) bytes += static_cast<uint64_t>(materials->Size());
    return bytes;
}

// ---- A document or a range of its layers ------------------------------------------------------------------

bool CDidudEnginePacked::MakeShell(const CDidudEngine* doc) {
    shell.reset(new (std::nothrow) CDidudEngine(doc->align, doc->system));
    if (!shell) return false;
    shell->CopyProp(*doc);
    return true;
}

bool CDidudEnginePacked::Inflate(const CDidudEngine* doc) {
    Clear();
    if (!MakeShell(doc)) return false;
    count = doc->layers.count;
    activeLayer = count > 0 ? doc->ActiveIndex() : -1;
    layers.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        layers[i].reset(new (std::nothrow) CDidudLayerPacked());
        if (layers[i]) layers[i]->pool = pool;
        // The new document's shell, not the source document, serves as the core for the layer's
        // properties.
        if (!layers[i] || !layers[i]->Inflate(doc->LayerAt(i), shell.get())) {
            Clear();
            return false;
        }
    }
    if (const CDidudSelect* sel = doc->ActiveSelect()) {
        bool ok = true;
        selectionPacked = PackAllocated<CTilePacker8>(sel->mask, mode, pool, &ok);
        if (!ok) {
            Clear();
            return false;
        }
        selectionWidth = sel->mask.width;
        selectionHeight = sel->mask.height;
        selectType = sel->selectType;
    }
    return true;
}

bool CDidudEnginePacked::Deflate(CDidudEngine* doc) const {
    if (!shell || (layers.empty() && count > 0) || !selectionPacked) return true;
    doc->CopyProp(*shell);
    bool ok = true;
    // Bounded by both counts, so packed layers without a slot in the document are skipped. A layer
    // that fails ends the restore before the selection and the active layer are touched.
    for (int i = 0; i < count && i < doc->layers.count; ++i)
        if (!layers[i]->Deflate(doc->LayerAt(i), doc)) return false;
    if (CDidudSelect* sel = doc->ActiveSelect()) {
        if (!InitializeSelect(sel, selectionWidth, selectionHeight)) return false;
        ok = selectionPacked->Deflate(sel->mask) && ok;
        // These steps need the mask already unpacked, since the outline is taken from it. They
        // also run after a failed unpack, which shows only in the result.
        sel->OnUpdate();
        sel->ants.segments.clear();
        sel->ants.GetRegion(&sel->mask);
        sel->selectType = selectType;
    }
    doc->SetActive(activeLayer);
    return ok;
}

bool CDidudEnginePacked::InflateRange(const CDidudEngine* doc, int first, int last) {
    Clear();
    if (!MakeShell(doc)) return false;
    count = last - first + 1;
    activeLayer = doc->layers.count > 0 ? doc->ActiveIndex() : -1;
    // A range that ends before it starts is empty and succeeds: first 2 and last 1 give a count of
    // 0. One reaching outside the document is refused with no layers packed, such as 2 to 5 of
    // four layers.
    if (count < 1 || first < 0 || last >= doc->layers.count) {
        count = std::max(count, 0);
        return count == 0;
    }
    layers.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        layers[i].reset(new (std::nothrow) CDidudLayerPacked());
        if (layers[i]) layers[i]->pool = pool;
        if (!layers[i] || !layers[i]->Inflate(doc->LayerAt(first + i), shell.get())) {
            Clear();
            return false;
        }
    }
    return true;
}

bool CDidudEnginePacked::DeflateRange(CDidudEngine* doc, int first) const {
    // Goes by the number of packed layers rather than count, which stays above zero after a
    // refused range. Slots the document does not have are passed over.
    for (int i = 0; i < static_cast<int>(layers.size()); ++i)
        if (CDidudLayer* layer = doc->LayerAt(first + i))
            if (!layers[i]->Deflate(layer, doc)) return false;
    return true;
}

// count, the active layer and the selection's size keep their old values, so emptiness is told by
// the missing shell and layers. Mode and pool stay for the next Inflate.
void CDidudEnginePacked::Clear() {
    layers.clear();
    selectionPacked.reset();
    shell.reset();
}

uint64_t CDidudEnginePacked::Size() const {
    if (!shell) return 0;
    uint64_t bytes = static_cast<uint64_t>(shell->Size()) + PackerSize(selectionPacked);
    for (const auto& l : layers)
        if (l) bytes += l->Size();
    return bytes;
}

}  // namespace vuvo
