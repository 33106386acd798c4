// Queries on the folder tree. Each walk up from a layer looks its parent id up among all layers (first match
// from slot 0) and is bounded by the layer count, so a parent chain that loops ends like one whose parent id
// names no layer.
#include <algorithm>

#include "engine/composite/raster.h"
#include "engine/document/engine.h"
#include "engine/layer/layer_kind.h"

namespace vuvo {

namespace {

// Answers questions about a layer from the folders above it: whether it is visible, locked, draft
// or linked, how deep it sits, and which slots a folder covers. Many of the answers come from
// WalkUp, which hands ancestor slots to a visitor, nearest first, until the visitor returns false
// or the chain ends; a TWalkEnd value then tells the end handler why it stopped. The starting
// layer is not visited, so callers test it themselves where it matters. Membership works the other
// way round: BelongLayers tests the slots with BelongFolder, and FolderRange checks that the
// result is one run.
enum class TWalkEnd { Root, Broken, Stopped };

}  // namespace

// Since -1 stands for "no parent", it is turned away before the search and can never match a
// layer.
int CDidudEngine::FindIndexByID(int id) const {
    if (id == -1) return -1;
    for (int i = 0; i < layers.count; ++i)
        if (layers.items[i] && layers.items[i]->id == id) return i;
    return -1;
}

CDidudLayer* CDidudEngine::FindLayerByID(int id) const { return layers.get(FindIndexByID(id)); }

// A result of -1 covers three cases alike: no layer at index, a root layer, and a parent id that
// names no layer.
int CDidudEngine::ParentSlot(int index) const {
    const CDidudLayer* layer = LayerAt(index);
    return layer ? FindIndexByID(layer->parentId) : -1;
}

// End is called exactly once per walk, whichever way it finishes. In a stack with layers, Root
// also covers a start index without a layer, so a caller that must tell that case apart checks
// first, as LayerVisible does.
template <class Visit>
void CDidudEngine::WalkUp(int index, Visit visit) const {
    int slot = index;
    // The bound is just enough for the deepest sound nesting: with 3 layers nested in one another,
    // steps 0 and 1 visit the two ancestors and step 2 finds the root.
    for (int steps = 0; steps < layers.count; ++steps) {
        const CDidudLayer* layer = LayerAt(slot);
        if (layer == nullptr || layer->parentId == -1) return visit.End(TWalkEnd::Root);
        slot = FindIndexByID(layer->parentId);
        if (slot < 0) return visit.End(TWalkEnd::Broken);
        if (!visit(slot)) return visit.End(TWalkEnd::Stopped);
    }
    visit.End(TWalkEnd::Broken);
}

namespace {

// A visitor made of a step and an end handler.
template <class Step, class EndFn>
struct TVisitor {
    Step step;
    EndFn end;
    bool operator()(int slot) { return step(slot); }
    void End(TWalkEnd how) { end(how); }
};
template <class Step, class EndFn>
TVisitor<Step, EndFn> Visitor(Step step, EndFn end) {
    return {step, end};
}

}  // namespace

// A broken chain counts as hidden here, while LayerLocked and LayerDraft ignore how the walk
// ended.
bool CDidudEngine::LayerVisible(int index) const {
    const CDidudLayer* layer = LayerAt(index);
    if (layer == nullptr || !layer->visible) return false;
    bool result = true;
    // The assignment yields false, so one hidden ancestor both records the answer and stops the
    // walk.
    WalkUp(index, Visitor([&](int s) { return layers.items[s]->visible || (result = false); },
                          [&](TWalkEnd how) { if (how == TWalkEnd::Broken) result = false; }));
    return result;
}

bool CDidudEngine::LayerLocked(int index) const {
    const CDidudLayer* layer = LayerAt(index);
    if (layer == nullptr) return false;
    if (layer->locked) return true;
    bool result = false;
    // The flag is stored and then negated, so the walk stops at the first locked ancestor with
    // result still true.
    WalkUp(index, Visitor([&](int s) { return !(result = layers.items[s]->locked); }, [](TWalkEnd) {}));
    return result;
}

bool CDidudEngine::LayerDraft(int index) const {
    const CDidudLayer* layer = LayerAt(index);
    if (layer == nullptr) return false;
    if (layer->draft) return true;
    bool result = false;
    WalkUp(index, Visitor([&](int s) { return !(result = layers.items[s]->draft); }, [](TWalkEnd) {}));
    return result;
}

// Passing -1 as group matches layers that are in no group, since the ids are compared as they are.
bool CDidudEngine::LayerLinked(int index, int group) const {
    const CDidudLayer* layer = LayerAt(index);
    if (layer == nullptr) return false;
    if (layer->group == group) return true;
    bool result = false;
    WalkUp(index, Visitor([&](int s) { return !(result = layers.items[s]->group == group); }, [](TWalkEnd) {}));
    return result;
}

// Tells whether the layer shows in the list, so only its ancestors count: a closed folder is
// itself still listed, but its contents are not.
bool CDidudEngine::LayerOpened(int index) const {
    bool result = true;
    WalkUp(index, Visitor(
                      [&](int s) {
                          const CDidudLayer* f = layers.items[s];
                          if (f->TypeFolder() && !f->folderOpen) result = false;
                          return result;
                      },
                      [](TWalkEnd) {}));
    return result;
}

// Counts the ancestors reached: 0 for a root or for a parent id that names nothing. In a chain
// that loops the result is the layer count, where the walk gives up.
int CDidudEngine::GetLevel(int index) const {
    int level = 0;
    WalkUp(index, Visitor([&](int) { return ++level, true; }, [](TWalkEnd) {}));
    return level;
}

// When there is no layer at index, *clipped is left untouched.
int CDidudEngine::LayerIndent(int index, bool* clipped) const {
    const CDidudLayer* layer = LayerAt(index);
    if (layer == nullptr) return 0;
    if (clipped) *clipped = layer->clipping || layer->masking;
    return GetLevel(index);
}

// A root layer is its own result. A broken chain gives slot 0, whatever ancestors were passed on
// the way.
int CDidudEngine::LayerRoot(int index) const {
    int root = index;
    WalkUp(index, Visitor([&](int s) { return root = s, true; },
                          [&](TWalkEnd how) { if (how == TWalkEnd::Broken) root = 0; }));
    return root;
}

int CDidudEngine::FolderIndex(int index) const { return ParentSlot(index); }

// Finds the nearest ancestor folder that is not in through mode, or -1. The through folders passed
// on the way are folded into *visible and *alpha, which the caller must set beforehand: visible is
// only ever cleared, alpha only scaled. The found folder's own values are not applied.
int CDidudEngine::FolderIndexThrough(int index, bool* visible, int* alpha) const {
    int found = -1;
    WalkUp(index, Visitor(
                      [&](int s) {
                          const CDidudLayer* f = layers.items[s];
                          if (f->mode != kModeThrough) {
                              found = s;
                              return false;
                          }
                          if (!f->visible && visible) *visible = false;
                          // Integer division drops the fraction at each folder: 200 coming in
                          // through a folder of alpha 128 gives 25600 / 255 = 100.
                          if (alpha) *alpha = f->alpha * *alpha / 255;
                          return true;
                      },
                      [](TWalkEnd) {}));
    return found;
}

// An id of -1 is refused because it would otherwise match each root layer's parentId.
bool CDidudEngine::BelongFolder(int index, int folderId) const {
    const CDidudLayer* layer = LayerAt(index);
    if (layer == nullptr || folderId == -1) return false;
    if (layer->parentId == folderId) return true;
    bool result = false;
    WalkUp(index, Visitor([&](int s) { return !(result = layers.items[s]->parentId == folderId); }, [](TWalkEnd) {}));
    return result;
}

// Slots come out in ascending order, which FolderRange relies on. The folder itself is left out,
// even when a looping chain would make it its own descendant.
std::vector<int> CDidudEngine::BelongLayers(int index) const {
    std::vector<int> slots;
    const CDidudLayer* folder = LayerAt(index);
    if (folder == nullptr || !folder->TypeFolder()) return slots;
    for (int i = 0; i < layers.count; ++i)
        if (i != index && BelongFolder(i, folder->id)) slots.push_back(i);
    return slots;
}

// On success the range runs from the lowest content slot to the folder's own slot, both included.
// An empty folder fails like a scattered one, so callers that accept empty folders test for that
// first.
bool CDidudEngine::FolderRange(int index, int* first, int* last) const {
    *first = -1;
    const std::vector<int> members = BelongLayers(index);
    if (members.empty()) return false;
    // The contents must be exactly the run directly below the folder.
    const int n = static_cast<int>(members.size());
    // Members are distinct and ascending, so checking both ends is enough. For a folder at 5,
    // members 2, 3, 4 pass (5 - 3 = 2); members 1, 3, 4 fail at the front.
    if (members.front() != index - n || members.back() != index - 1) return false;
    *first = members.front();
    *last = index;
    return true;
}

void CDidudEngine::OpenBelongFolder(int index) {
    // The assignment yields true, so the walk goes on to the outermost folder.
    WalkUp(index, Visitor([&](int s) { return layers.items[s]->folderOpen = true; }, [](TWalkEnd) {}));
}

// Appends in slot order without clearing the outputs; either pointer may be null.
void CDidudEngine::UILayerList(std::vector<CDidudLayer*>* list, std::vector<int>* slots) const {
    for (int i = 0; i < layers.count; ++i) {
        if (!LayerOpened(i)) continue;
        if (list) list->push_back(layers.items[i]);
        if (slots) slots->push_back(i);
    }
}

void CDidudEngine::UILayerIds(std::vector<int32_t>* ids, std::vector<int>* slots) const {
    for (int i = 0; i < layers.count; ++i) {
        if (!LayerOpened(i)) continue;
        if (ids) ids->push_back(layers.items[i]->id);
        if (slots) slots->push_back(i);
    }
}

// Measures the active folder only. The result stays as constructed if the active layer is no
// folder or its contents are not one run; hidden and locked layers add nothing.
NRECT CDidudEngine::FolderRect(bool exact) const {
    NRECT result;
    int first = -1, last = -1;
    const CDidudLayer* a = ActiveLayer();
    if (a == nullptr || !a->TypeFolder() || !FolderRange(layers.current, &first, &last)) return result;
    for (int i = first; i <= last; ++i) {
        if (!LayerVisible(i) || LayerLocked(i)) continue;
        const CDidudLayer* layer = layers.items[i];
        NRECT r;
        const auto bounds = [&](auto kind) {
            const auto& image = kind.Image(*layer);
            r = exact ? image.AllocatedRectDetail() : image.AllocatedRect();
        };
        if (!DispatchByLayerKind(*layer, bounds)) continue;
        if (r.IsNull()) continue;
        // The bounds are in the image's own coordinates, so the layer offset is added before they
        // are merged with those of other layers.
        r.x += layer->ofsx;
        r.y += layer->ofsy;
        result.Add(&r);
    }
    return result;
}

bool CDidudEngine::Clippable(int index) const {
    // Starts below index itself, and the min keeps an index beyond the top from reading past the
    // last layer.
    for (int j = std::min(index, layers.count) - 1; j >= 0; --j)
        if (!layers.items[j]->clipping) return true;
    return false;
}

// Searches downward from the layer itself for the nearest one with the same parent that can serve
// as base. If that base has no buffer the search ends there, and *rect is written only on success.
CImage32* CDidudEngine::ClipBuffer(int index, NRECT** rect, int thread) const {
    const CDidudLayer* layer = LayerAt(index);
    if (layer == nullptr) return nullptr;
    for (int j = index; j >= 0; --j) {
        CDidudLayer* base = layers.items[j];
        if (base->parentId != layer->parentId || !base->Base()) continue;
        CImage32* buffer = base->ClipBuffer(thread);
        if (buffer == nullptr) return nullptr;
        if (rect) *rect = base->DirtyRect(thread);
        return buffer;
    }
    return nullptr;
}

void CDidudEngine::InitFirstFolder(int thread) {
    // A negative thread is mapped to 0 for the scratch only; the layers below receive the value as
    // given.
    if (compositeScratch != nullptr) compositeScratch->Prune(*this, thread < 0 ? 0 : thread);
    for (int i = 0; i < layers.count; ++i) {
        layers.items[i]->SetFirstFolder(true, thread);
        layers.items[i]->SetFirstClip(true, thread);
    }
}

}  // namespace vuvo
