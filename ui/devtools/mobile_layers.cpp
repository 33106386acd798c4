// The facade's layer operations and layer properties. Every setter checks its index first; the ones that
// are undoable record layer i itself, so that undo restores the layer that changed.
#include <algorithm>

#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/undo/undo.h"
#include "input/event.h"
#include "operations/stack/layer_stack_ops.h"
#include "ui/devtools/mobile.h"
#include "view/view.h"

namespace vuvo {

// The one-line methods from here to LayerLower hand their work to the shared layer operations with
// a context built for that call. The merges further down talk to the undo stack and the engine
// directly.
void CDidudMobile::AddLayer32() { EventLayerAdd(Context(), kAdd32); }
void CDidudMobile::AddLayer1() { EventLayerAdd(Context(), kAdd1); }
void CDidudMobile::AddLayer8() { EventLayerAdd(Context(), kAdd8); }
void CDidudMobile::AddLayerFolder() { EventLayerAdd(Context(), kAddFolder); }
void CDidudMobile::AddLayerText() { EventLayerAdd(Context(), kAddText); }
void CDidudMobile::DeleteLayer() { EventLayerRemove(Context()); }
void CDidudMobile::LayerDuplicate() { EventLayerDuplicate(Context()); }
void CDidudMobile::LayerUpper() { EventLayerInsertUpper(Context()); }
void CDidudMobile::LayerLower() { EventLayerInsertLower(Context()); }
bool CDidudMobile::CanLayerUpper() const { return engine_->CanLayerUpper(); }
bool CDidudMobile::CanLayerLower() const { return engine_->CanLayerLower(); }
bool CDidudMobile::CanLayerMerge() const { return engine_->CanCombineLayer(); }

void CDidudMobile::LayerMergeDown() {
    const int active = engine_->ActiveIndex();
    // Index 0 has no layer below it to merge into, and a negative index means there is no layer to
    // start from.
    if (active <= 0) return;
    CDidudLayer* upper = Layer(active);
    CDidudLayer* lower = Layer(active - 1);
    if (upper == nullptr || lower == nullptr) return;
    // Recorded before CombineLower, while both layers still hold their own content. With layer 3
    // active, the pair recorded is 3 and 2.
    undo_->PushUndoLayerMerge(upper, active, lower, active - 1, false, "");
    engine_->CombineLower(active);
    Dirty();
}

void CDidudMobile::LayerMergeFolder() {
    // Takes the engine rather than a pair of layers, because merging a folder can involve more
    // than two. It has to come before the merge for the same reason as in LayerMergeDown.
    undo_->PushUndoCore(*engine_, "");
    engine_->CombineFolder();
}

// The form for the active layer; with no layer at the active index nothing is recorded.
void CDidudMobile::PushUndoLayerProp() {
    const int active = engine_->ActiveIndex();
    if (Layer(active) != nullptr) PushUndoLayerProp(active);
}

// Takes a snapshot of the properties as they are at this moment. The undoable setters therefore
// call it after their null check and before their first write; called later, it would record the
// new value and undo would change nothing.
void CDidudMobile::PushUndoLayerProp(int i) {
    if (const CDidudLayer* layer = Layer(i)) undo_->PushUndoLayerProp(i, TDidudLayerProp::Of(*layer), "");
}


void CDidudMobile::SetLayerVisible(int i, bool v) {
    CDidudLayer* layer = Layer(i);
    if (layer == nullptr) return;
    // Visibility is switched without an undo step; the view is only marked for redrawing.
    layer->visible = v;
    Dirty();
}

bool CDidudMobile::GetLayerVisible(int i) const {
    const CDidudLayer* layer = Layer(i);
    return layer != nullptr && layer->visible;
}

void CDidudMobile::SetLayerAlpha(int i, int a) {
    CDidudLayer* layer = Layer(i);
    if (layer == nullptr) return;
    PushUndoLayerProp(i);
    // Clamped before the cast to eight bits: 300 becomes 255 and -5 becomes 0, where a bare cast
    // would wrap 300 round to 44.
    layer->alpha = static_cast<uint8_t>(std::clamp(a, 0, 255));
    Dirty();
}

// A missing layer reads as 0, the same as a fully transparent one, so a caller that must tell them
// apart has to check the index itself.
int CDidudMobile::GetLayerAlpha(int i) const {
    const CDidudLayer* layer = Layer(i);
    return layer != nullptr ? layer->alpha : 0;
}

void CDidudMobile::SetLayerBlend(int i, int mode) {
    CDidudLayer* layer = Layer(i);
    if (layer == nullptr) return;
    PushUndoLayerProp(i);
    layer->mode = mode;
    Dirty();
}

int CDidudMobile::GetLayerBlend(int i) const {
    const CDidudLayer* layer = Layer(i);
    return layer != nullptr ? layer->mode : 0;
}

// Folders answer 0 because they hold no pixels of their own. The answer -1 covers both a bad index
// and the types not listed, such as vector layers.
int CDidudMobile::GetLayerBpp(int i) const {
    const CDidudLayer* layer = Layer(i);
    if (layer == nullptr) return -1;
    switch (layer->type) {
        case kLayer1: return 1;
        case kLayer8: return 8;
        case kLayer32: return 32;
        case kLayerFolder: return 0;
        default: return -1;
    }
}

// A missing layer reports 0, so GetLevel is asked only about a layer that exists.
int CDidudMobile::GetLayerIndent(int i) const { return Layer(i) != nullptr ? engine_->GetLevel(i) : 0; }

TBpp32 CDidudMobile::GetLayerColor(int i) const {
    const CDidudLayer* layer = Layer(i);
    return layer != nullptr ? layer->color : Bpp32(0);
}

void CDidudMobile::SetLayerColor(int i, TBpp32 c) {
    CDidudLayer* layer = Layer(i);
    if (layer == nullptr) return;
    PushUndoLayerProp(i);
    layer->color = c;
}

// Returns a copy, which stays valid after the layer is renamed or deleted; a bad index gives an
// empty name.
std::u16string CDidudMobile::GetLayerName(int i) const {
    const CDidudLayer* layer = Layer(i);
    return layer != nullptr ? layer->name : std::u16string();
}

void CDidudMobile::SetLayerName(int i, const std::u16string& name) {
    CDidudLayer* layer = Layer(i);
    if (layer == nullptr) return;
    PushUndoLayerProp(i);
    layer->name = name;
}

// The null test comes first so that the engine is not asked about an index without a layer.
bool CDidudMobile::LayerClippable(int i) const { return Layer(i) != nullptr && engine_->Clippable(i); }

void CDidudMobile::SetLayerClipping(int i, bool c) {
    CDidudLayer* layer = Layer(i);
    if (layer == nullptr) return;
    PushUndoLayerProp(i);
    layer->clipping = c;
    Dirty();
}

bool CDidudMobile::GetLayerClipping(int i) const {
    const CDidudLayer* layer = Layer(i);
    return layer != nullptr && layer->clipping;
}

void CDidudMobile::SetLayerLockAlpha(int i, bool l) {
    CDidudLayer* layer = Layer(i);
    if (layer == nullptr) return;
    PushUndoLayerProp(i);
    // Changes how later edits treat the layer and not how it looks now, so no redraw is requested.
    layer->protectAlpha = l;
}

bool CDidudMobile::GetLayerLockAlpha(int i) const {
    const CDidudLayer* layer = Layer(i);
    return layer != nullptr && layer->protectAlpha;
}

// Type and width change together under one undo record, so a single undo brings both back.
void CDidudMobile::SetLayerEffect(int i, int type, int px) {
    CDidudLayer* layer = Layer(i);
    if (layer == nullptr) return;
    PushUndoLayerProp(i);
    layer->SetEffectType(type);
    layer->SetEffectWcPixel(px);
    // Called after both values are set, so that the layer updates itself once with the final pair.
    layer->OnUpdate();
    Dirty();
}

int CDidudMobile::GetLayerEffectType(int i) const {
    const CDidudLayer* layer = Layer(i);
    return layer != nullptr ? layer->effect : 0;
}

int CDidudMobile::GetLayerEffectPx(int i) const {
    const CDidudLayer* layer = Layer(i);
    return layer != nullptr ? layer->wcEdgePx : 0;
}

void CDidudMobile::SetFolderOpen(int i, bool open) {
    // Opening or closing a folder is not undoable and does not mark the picture for redrawing.
    if (CDidudLayer* layer = Layer(i)) layer->SetOpenFolder(open);
}

bool CDidudMobile::GetFolderOpen(int i) const {
    const CDidudLayer* layer = Layer(i);
    return layer != nullptr && layer->OpenFolder();
}

}  // namespace vuvo
