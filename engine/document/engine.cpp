// The document as a whole: set-up, copies, the canvas bookkeeping, the active layer and the memory estimate.
#include "engine/document/engine.h"

#include <algorithm>

#include "core/text/string_helpers.h"
#include "engine/composite/animation.h"
#include "engine/composite/merged.h"
#include "engine/composite/raster.h"
#include "engine/text/engine_strings.h"
#include "tiles/mipmap/mipmap_fast.h"

namespace vuvo {

CDidudEngine::CDidudEngine(CDidudAlign* a, CDidudSystem* s)
    : CDidudCore(a, s),
      animation(std::make_unique<CDidudEngineAnimation>(this)),
      merged(std::make_unique<CDidudEngineMerged>(this)),
      raster(std::make_unique<CDidudEngineRaster>(this)),
      overlay(std::make_unique<CDidudEngineOverlay>(this)) {
    // Borrowed from raster, so it can be set only once raster exists; the destructor nulls it
    // before raster goes.
    compositeScratch = &raster->Scratch();
}

// The helpers were built with a pointer to this engine, so they are released before the layers and
// selections, while the stack still exists.
CDidudEngine::~CDidudEngine() {
    pixelCache.Free();
    animation.reset();
    merged.reset();
    compositeScratch = nullptr;
    raster.reset();
    overlay.reset();
    snaps.clear();
    selects.clear();
    layers.clear();
}

void CDidudEngine::ClearCache() { pixelCache.Clear(); }

void CDidudEngine::OnResize(int w, int h) {
    // Everything below uses the clamped members, not the arguments: a request of 0 x 40000 sizes
    // every buffer 1 x 32760.
    width = ClampCanvasSide(w);
    height = ClampCanvasSide(h);
    pixelCache.Resize(width, height);
    merged->OnResize(width, height);
    strokeDensity1.Resize(width, height);
    strokeDensity2.Resize(width, height);
    strokeWork32.Resize(width, height);
    copy32.Resize(width, height);
    copy8.Resize(width, height);
    copy1.Resize(width, height);
    copySelect.Resize(width, height);
    // Integer division drops the remainder: a side of 1003 gives 250.
    previewSmall->Resize(width / 4, height / 4);
}

bool CDidudEngine::Initialize(int w, int h) {
    OnResize(w, h);
    layers.clear();
    selects.clear();
    if (CDidudSelect* select = selects.add()) {
        select->owner = this;
        select->Initialize(width, height);
    }
    return true;
}

std::u16string CDidudEngine::NewLayerName(int32_t type, int id) const {
    return S(type == kLayerFolder ? kStrFolder : kStrLayer) + IntToStringN(id);
}

bool CDidudEngine::Initialize(int w, int h, int32_t type) {
    Initialize(w, h);
    CDidudLayer* layer = layers.add();
    if (layer == nullptr) return true;
    layer->engine = this;
    layer->Initialize(width, height);
    layer->type = type;
    layer->ResizeThumb();
    layer->ClearThumb();
    layer->name = NewLayerName(kLayer32, NextLayerID());
    layer->UpdateHistogram();
    // Sets up the working copies for the new layer, which is still blank; a caller that fills it
    // afterwards must activate it again.
    SetActive(ActiveIndex());
    return true;
}

bool CDidudEngine::SetImage(const CImageTile32& image) {
    Initialize(image.width, image.height, kLayer32);
    if (CDidudLayer* layer = ActiveLayer()) {
        layer->image32.Copy(image);
        layer->ResizeThumb();
        layer->OnUpdate();
        layer->UpdateHistogram();
    }
    // Initialize already activated the layer while it was blank. This second call rebuilds the
    // working copy from the pixels just stored; without it a cancelled stroke would restore blank
    // ones.
    SetActive(ActiveIndex());
    return true;
}

bool CDidudEngine::SetImage(const CImageTile8& image) {
    Initialize(image.width, image.height, kLayer8);
    if (CDidudLayer* layer = ActiveLayer()) {
        layer->image8.Copy(image);
        layer->mipmap8.Resize();
        layer->ResizeThumb();
        layer->OnUpdate();
        layer->UpdateHistogram();
    }
    SetActive(ActiveIndex());
    return true;
}

bool CDidudEngine::SetImage(const CImageTile1& image) {
    Initialize(image.width, image.height, kLayer1);
    if (CDidudLayer* layer = ActiveLayer()) {
        layer->image1.Copy(image);
        layer->mipmap1.Resize();
        layer->ResizeThumb();
        layer->OnUpdate();
        layer->UpdateHistogram();
    }
    SetActive(ActiveIndex());
    return true;
}

bool CDidudEngine::SetImage(const CImage32& image) {
    CImageTile32 tiled;
    tiled.Copy(image);
    return SetImage(tiled);
}

bool CDidudEngine::SetImage(const CImage8& image) {
    CImageTile8 tiled;
    tiled.Copy(image);
    return SetImage(tiled);
}

bool CDidudEngine::SetImage(const CImage1& image) {
    CImageTile1 tiled;
    tiled.Copy(image);
    return SetImage(tiled);
}

void CDidudEngine::CopyProp(const CDidudEngine& source) {
    // Without this test, copying a document onto itself would clear the very layers it is about to
    // count.
    if (&source == this) return;
    CDidudCore::Copy(source);
    OnResize(source.width, source.height);
    layers.clear();
    for (int i = 0; i < source.layers.count; ++i)
        if (CDidudLayer* layer = layers.add()) layer->engine = this;
    selects.clear();
    for (int i = 0; i < source.selects.count; ++i)
        if (CDidudSelect* select = selects.add()) select->owner = this;
}

void CDidudEngine::Copy(const CDidudEngine& source) {
    if (&source == this) return;
    CopyProp(source);
    // CopyProp made the stack as long as the source's, so the same slot index pairs each layer
    // with its original.
    for (int i = 0; i < layers.count; ++i) layers.items[i]->Copy(source.layers.items[i], this);
    for (int i = 0; i < selects.count; ++i) {
        selects.items[i]->Copy(source.selects.items[i]);
        // Set after the copy, so the selection names this document whatever the copy did to the
        // field.
        selects.items[i]->owner = this;
    }
    // The inner max keeps the upper bound at 0 when there are no selections; std::clamp is
    // undefined when its upper bound lies below the lower one.
    selects.current = std::clamp(source.selects.current, 0, std::max(selects.count - 1, 0));
    overlay->ClearOverlay();
    for (int i = 0; i < source.overlay->OverlayNum(); ++i)
        if (COverlayImage* o = overlay->AddOverlay()) o->Copy(source.overlay->Overlay(i));
    // Comes last because it builds the working copies from the layers filled above. An empty
    // source passes -1, which is harmless as SetActive returns at once on an empty stack.
    SetActive(source.ActiveIndex());
}

void CDidudEngine::SetActive(int index) {
    if (layers.count == 0) return;
    // With three layers, -1 becomes 0 and 7 becomes 2, so an out-of-range index picks the nearest
    // end instead of failing.
    index = std::clamp(index, 0, layers.count - 1);
    if (layers.items[index] == nullptr) return;
    // Taken before current changes, since the layer being left is needed further down.
    CDidudLayer* previous = layers.get(layers.current);
    layers.current = index;
    // Reads the active layer, so current must already hold the new index.
    UpdateCopy();
    UpdateCopySelect();
    strokeDensity1.Resize(width, height);
    strokeDensity2.Resize(width, height);
    strokeWork32.Resize(width, height);
    // The histogram of an edited layer is brought up to date when the layer is left, or when it is
    // activated again.
    if (previous != nullptr && previous->IsEdited()) previous->UpdateHistogram();
    if (animation && animation->enabled) {
        // The animation is given the slot LayerRoot answers, not the index itself.
        const int root = LayerRoot(index);
        animation->SetActiveFromLayer(root);
        animation->UpdateOnion(root);
    }
}

void CDidudEngine::SetActiveByID(int id) {
    // An id that names no layer gives -1, and the active layer then stays as it is.
    const int slot = FindIndexByID(id);
    if (slot >= 0) SetActive(slot);
}

void CDidudEngine::Edit() {
    edited = true;
    if (CDidudLayer* layer = ActiveLayer()) layer->Edit();
}

int CDidudEngine::MaxLayerID() const {
    // Starting at 0 means negative ids never count, so the next id is at least 1.
    int m = 0;
    for (int i = 0; i < layers.count; ++i)
        if (layers.items[i]) m = std::max(m, layers.items[i]->id);
    return m;
}

// Gaps are not filled: ids 1, 5 and 3 give 6. Once layer 5 is removed the answer is 4, so the
// number of a deleted top id can come back.
int CDidudEngine::NextLayerID() const { return layers.count == 0 ? 1 : MaxLayerID() + 1; }

CDidudSelect* CDidudEngine::AddSelect8(int* index) {
    int slot = 0;
    CDidudSelect* select = selects.add(&slot);
    if (select == nullptr) return nullptr;
    select->owner = this;
    select->Initialize(width, height);
    // Written only on success; when no selection could be added, the caller's variable keeps its
    // old value.
    if (index) *index = slot;
    return select;
}

CVectorObject* CDidudEngine::VectorAt(int layerIndex, int objectIndex) const {
    const CDidudLayer* layer = LayerAt(layerIndex);
    return layer ? layer->Vector(objectIndex) : nullptr;
}

class_array_sel<CVectorEntry, kLayerMaxVectors>* CDidudEngine::ActiveVectors() const {
    CDidudLayer* layer = ActiveLayer();
    // Null also when there is no active layer, so callers need just one test.
    return layer && layer->TypeVector() ? &layer->vectors : nullptr;
}

void CDidudEngine::SetLayer(int index, CDidudLayer* layer) {
    if (index >= 0 && index < layers.count) layers.items[index] = layer;
}

void CDidudEngine::AfterDpiChanged() {
    for (int i = 0; i < layers.count; ++i) {
        CDidudLayer* layer = layers.items[i];
        if (layer->type == kLayer8) {
            // The layer's own type and line are passed back unchanged; the call applies the same
            // screen again after the change of resolution.
            layer->SetHalftone(layer->halftoneType, layer->halftoneLine, true);
        } else if (layer->TypeVector()) {
            for (int j = 0; j < layer->vectors.count; ++j) {
                CVectorObject& o = *layer->vectors.items[j]->object;
                // Only text objects are updated; other vector objects are passed over.
                if (o.Kind() == kVectorImageText) o.UpdateText();
            }
        }
    }
}

void CDidudEngine::ResizeLayerThumb() {
    for (int i = 0; i < layers.count; ++i) layers.items[i]->ResizeThumb();
}

// Drops the reduced levels of all three pixel kinds whatever the layer's type; RevertLayerMipmap
// is the counterpart that runs OnUpdate on every layer.
void CDidudEngine::FreeLayerMipmap() {
    for (int i = 0; i < layers.count; ++i) {
        CDidudLayer* layer = layers.items[i];
        layer->mipmap32.Clear();
        layer->mipmap8.Clear();
        layer->mipmap1.Clear();
    }
}

void CDidudEngine::RevertLayerMipmap() {
    for (int i = 0; i < layers.count; ++i) layers.items[i]->OnUpdate();
}

int64_t CDidudEngine::Size() const {
    int64_t bytes = PlainImageBytes(*preview) + PlainImageBytes(*previewSmall);
    // Counts allocated tiles, not canvas area, so a large but mostly empty document stays cheap: 3
    // density tiles and 2 in copy8 add 5 * kTileBytes8.
    bytes += (strokeDensity1.AllocatedTileCount() + strokeDensity2.AllocatedTileCount() + copy8.AllocatedTileCount()) *
             kTileBytes8;
    bytes += (strokeWork32.AllocatedTileCount() + copy32.AllocatedTileCount() + pixelCache.Tiles().AllocatedTileCount()) *
             kTileBytes32;
    bytes += copy1.AllocatedTileCount() * kTileBytes1;
    for (int i = 0; i < layers.count; ++i) bytes += layers.items[i]->Size();
    for (int i = 0; i < selects.count; ++i) bytes += selects.items[i]->Size();
    if (merged) bytes += merged->Size();
    return bytes;
}

}  // namespace vuvo
