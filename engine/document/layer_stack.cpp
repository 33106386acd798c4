// Where new layers go, duplication, removal and moves within the stack. Every change keeps each folder's
// contents in one run directly below the folder.
#include <algorithm>
#include <map>

#include "engine/document/engine.h"
#include "engine/text/engine_strings.h"

namespace vuvo {

// Adds, copies, removes and moves layers while working out the slot and the parent of each. New
// layers pass through InsertNewLayer, apart from those of AppendLayer, and the callers then fill
// in contents, id and parent. A folder sits above its contents, so taking a folder's own slot puts
// a layer at the top of its contents and pushes the folder up by one. RemoveLayer and MoveLayer
// take a folder together with its contents, and MoveLayer asks CheckLayerStack to confirm the
// outcome, undoing the move if it is refused.
CDidudLayer* CDidudEngine::InsertNewLayer(int slot) {
    if (layers.full()) return nullptr;
    CDidudLayer* layer = layers.add();
    if (layer == nullptr) return nullptr;
    // Clamped after the add, when the count includes the new layer: with 3 layers before, slot 3
    // is valid and means the top.
    slot = std::clamp(slot, 0, layers.count - 1);
    layers.insert(slot, layers.count - 1);
    layers.current = slot;
    layer->engine = this;
    return layer;
}

// Leaves the new layer at the end and does not change layers.current, unlike InsertNewLayer.
CDidudLayer* CDidudEngine::AppendLayer() {
    CDidudLayer* layer = layers.add();
    if (layer != nullptr) layer->engine = this;
    return layer;
}

// Moves slots only. Parent ids are not adjusted and the folder runs are not checked, which
// MoveLayer does.
bool CDidudEngine::MoveLayerRun(int to, int first, int n) { return layers.inserts(to, first, n); }

// Returns the folder a new layer would go into, or null for the root level. The flags are only
// ever raised, so the caller must clear them first. With emptyAsClosed, an open folder without
// contents is treated as closed and the new layer becomes its sibling.
CDidudLayer* CDidudEngine::AddLayerOption(bool* hasParent, bool* insideFolder, bool emptyAsClosed, bool inFolder) {
    if (!inFolder) return nullptr;
    CDidudLayer* a = ActiveLayer();
    if (a == nullptr) {
        *hasParent = true;
        *insideFolder = true;
        return nullptr;
    }
    if (a->TypeFolder() && a->folderOpen && (!emptyAsClosed || !BelongLayers(layers.current).empty())) {
        *hasParent = true;
        *insideFolder = true;
        return a;
    }
    if (a->parentId != -1) *hasParent = true;
    const int p = ParentSlot(layers.current);
    return p >= 0 ? layers.items[p] : nullptr;
}

// With inFolder, the new layer enters an open active folder, or else joins the active layer's own
// parent; without it the layer gets no target folder.
CDidudLayer* CDidudEngine::AddLayerOfType(int32_t type, int* index, bool inFolder, bool below) {
    const int a = ActiveIndex();
    CDidudLayer* active = ActiveLayer();
    CDidudLayer* target = nullptr;
    int slot = a + 1;
    if (type == kLayerFolder) {
        bool hasParent = false, insideFolder = false;
        target = AddLayerOption(&hasParent, &insideFolder, true, inFolder);
        if (active == nullptr)
            slot = 0;
        else if (target == active)
            slot = a;
    } else if (inFolder) {
        if (active == nullptr) {
            slot = 0;
        } else if (active->TypeFolder() && active->folderOpen) {
            target = active;
            slot = a;
        } else {
            const int p = ParentSlot(a);
            target = p >= 0 ? layers.items[p] : nullptr;
        }
    }
    if (below) slot = a;
    // Written before the limit is checked, so the caller gets the intended slot even when null is
    // returned.
    if (index) *index = slot;
    if (layers.full()) return nullptr;
    // The parent is kept by id because the insertion below shifts slots.
    const int targetId = target ? target->id : -1;

    CDidudLayer* layer = InsertNewLayer(std::max(slot, 0));
    if (layer == nullptr) return nullptr;
    layer->Initialize(width, height);
    layer->id = NextLayerID();
    layer->type = type;
    layer->ResizeThumb();
    layer->ClearThumb();
    if (type == kLayerFolder) layer->mode = kModeThrough;
    layer->name = NewLayerName(type, layer->id + 1);
    layer->UpdateHistogram();
    SetActive(layers.current);
    if (targetId != -1) {
        layer->parentId = targetId;
        // Opens the ancestors, without which the new layer could be missing from UILayerList.
        OpenBelongFolder(layers.current);
    }
    return layer;
}

CDidudLayer* CDidudEngine::AddLayer32(int* index, bool inFolder, bool below) {
    return AddLayerOfType(kLayer32, index, inFolder, below);
}
CDidudLayer* CDidudEngine::AddLayer8(int* index, bool inFolder) { return AddLayerOfType(kLayer8, index, inFolder, false); }
CDidudLayer* CDidudEngine::AddLayer1(int* index, bool inFolder) { return AddLayerOfType(kLayer1, index, inFolder, false); }
CDidudLayer* CDidudEngine::AddLayerVector(int* index, bool inFolder) {
    return AddLayerOfType(kLayerVector, index, inFolder, false);
}
CDidudLayer* CDidudEngine::AddLayerText(int* index, bool inFolder) {
    return AddLayerOfType(kLayerText, index, inFolder, false);
}
CDidudLayer* CDidudEngine::AddLayerFolder(int* index, bool inFolder) {
    return AddLayerOfType(kLayerFolder, index, inFolder, false);
}

// Places the copy directly above index. AddLayerCopy assigns id and parent afterwards.
CDidudLayer* CDidudEngine::AddLayer(int index, const CDidudLayer* source) {
    if (source == nullptr) return nullptr;
    CDidudLayer* layer = InsertNewLayer(index + 1);
    if (layer == nullptr) return nullptr;
    layer->Copy(source, this);
    return layer;
}

// True when one new layer is enough for the copy: no folder, or a folder without contents.
bool CDidudEngine::SimpleDuplicate() const {
    const CDidudLayer* a = ActiveLayer();
    return a == nullptr || !a->TypeFolder() || BelongLayers(layers.current).empty();
}

// Copying a folder with contents gives null even on success and leaves *index unwritten, so null
// alone does not mean failure. A single layer returns its copy and makes it active.
CDidudLayer* CDidudEngine::AddLayerCopy(int* index) {
    if (!SimpleDuplicate()) {
        int first = -1, last = -1;
        if (!FolderRange(layers.current, &first, &last)) return nullptr;
        const int n = last - first + 1;
        // Tested for the whole run up front, so that the limit cannot stop the copying halfway.
        if (layers.count + n > kMaxLayers) return nullptr;
        std::vector<CDidudLayer*> sources(layers.items + first, layers.items + last + 1);
        // Copies are numbered source id + offset; ids from a damaged file could make that overflow, and then
        // the copies are numbered in order instead.
        const int offset = NextLayerID();
        const bool shifted = static_cast<int64_t>(MaxLayerID()) + offset <= kMaxLayerId;
        std::map<int, int> newIds;
        // The map is complete before copying starts because contents come before their folder in
        // slot order and need its new id. With offset 7, source ids 2 and 5 become 9 and 12.
        for (int j = 0; j < n; ++j) newIds[sources[j]->id] = shifted ? sources[j]->id + offset : offset + j;
        for (int j = 0; j < n; ++j) {
            // Copies stack up above the original: for a folder at 5 with contents 3 and 4, they go
            // to slots 6, 7 and 8.
            CDidudLayer* copy = AddLayer(last + j, sources[j]);
            if (copy == nullptr) return nullptr;
            copy->id = newIds[sources[j]->id];
            // The last source is the folder itself, whose parent lies outside the run, so its
            // parent id is not remapped.
            if (j < n - 1) {
                auto it = newIds.find(sources[j]->parentId);
                if (it != newIds.end()) copy->parentId = it->second;
            }
        }
        return nullptr;
    }
    CDidudLayer* a = ActiveLayer();
    const int slot = a ? layers.current + 1 : 0;
    if (index) *index = slot;
    if (a == nullptr || layers.full()) return nullptr;
    CDidudLayer* copy = InsertNewLayer(slot);
    if (copy == nullptr) return nullptr;
    copy->Copy(a, this);
    copy->id = NextLayerID();
    // A name that already carries the mark is left alone, so copying a copy does not pile up
    // prefixes.
    if (a->name.find(S(kStrCopyOfMark)) == std::u16string::npos) {
        SParam(0, a->name);
        copy->name = S(kStrCopyOf);
    }
    copy->UpdateHistogram();
    SetActive(slot);
    return copy;
}

CDidudLayer* CDidudEngine::AddLayerForPSD(TBpp32 color) {
    CDidudLayer* layer = InsertNewLayer(0);
    if (layer == nullptr) return nullptr;
    layer->Initialize(width, height);
    layer->image1.Fill(TBpp8{1});
    layer->id = NextLayerID();
    layer->type = kLayer1;
    layer->color = color;
    layer->name = u"BG";
    return layer;
}

// The returned pointer is still owned by the layer's entry; the caller must not delete it.
CVectorObject* CDidudEngine::AddVector(CDidudLayer* layer, int position) {
    if (layer == nullptr || !layer->TypeVector()) return nullptr;
    CVectorEntry* entry = layer->vectors.add(position);
    if (entry == nullptr) return nullptr;
    entry->object->SetParent(this);
    return entry->object.get();
}

// Erases from the top down so that the remaining slots stay valid: erasing 2 before 4 would shift
// the second layer to 3. Duplicates are dropped because a repeated slot would erase whichever
// layer moved into it.
void CDidudEngine::EraseLayerSlots(std::vector<int> slots) {
    std::sort(slots.begin(), slots.end(), std::greater<int>());
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
    for (int s : slots) layers.erase(s);
}

// Neither locks nor the last remaining layer are considered here; CanRemoveLayer answers that.
void CDidudEngine::RemoveLayer(int index) {
    const CDidudLayer* layer = LayerAt(index);
    if (layer == nullptr) return;
    // Exactly the folder and what is nested in it, wherever a damaged stack put those layers.
    std::vector<int> slots = layer->TypeFolder() ? BelongLayers(index) : std::vector<int>{};
    slots.push_back(index);
    EraseLayerSlots(std::move(slots));
    SetActive(ActiveIndex());
}

// Here target is a slot in the numbering before the move, from 0 to the layer count, and the run
// goes in before it. A parentId of -1 does not mean root: the parent is then taken from the layer
// below the new place.
bool CDidudEngine::MoveLayer(int source, int target, int parentId) {
    CDidudLayer* moved = LayerAt(source);
    if (moved == nullptr || target < 0 || target > layers.count) return false;
    int first = source;
    if (moved->TypeFolder()) {
        const std::vector<int> members = BelongLayers(source);
        if (!members.empty()) {
            int last = -1;
            if (!FolderRange(source, &first, &last)) return false;
        }
        // A folder never enters itself: not by place, and not by parent.
        if (target > first && target <= source) return false;
        const int p = FindIndexByID(parentId);
        if (parentId != -1 && (p == source || BelongFolder(p, moved->id))) return false;
    }
    if (parentId != -1) {
        const CDidudLayer* folder = FindLayerByID(parentId);
        if (folder == nullptr || !folder->TypeFolder()) return false;
    }
    const int n = source - first + 1;
    const int oldParent = moved->parentId;
    // The run leaves its place, then goes in before the layer that was at target.
    if (target != first && target != source + 1 && !layers.inserts(target, first, n)) return false;
    // For a run at 2 to 4 (n = 3), target 6 gives a new top of 5 and target 0 gives 2. The two
    // targets that leave the run in place, 2 and 5, both give 4.
    const int newTop = target > source ? target - 1 : target + n - 1;
    const int newFirst = newTop - n + 1;
    // Read after the move, so this is the new neighbour; at slot 0 there is none and the layer
    // becomes a root.
    const CDidudLayer* below = LayerAt(newFirst - 1);
    moved->parentId = parentId != -1 ? parentId : (below ? below->parentId : -1);
    // Checks without mending. A stack that was already unsound also fails, so the move is undone
    // there too.
    if (!CheckLayerStack(false)) {
        // Undo a place or parent that breaks a folder's run.
        moved->parentId = oldParent;
        // The way back also counts slots before the move: a run taken from 2 to 0 with n = 3 goes
        // in before 5 and lands at 2 again.
        if (newFirst != first) layers.inserts(first > newFirst ? first + n : first, newFirst, n);
        SetActive(source);
        return false;
    }
    SetActive(newTop);
    return true;
}

}  // namespace vuvo
