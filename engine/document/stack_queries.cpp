// The predicates that enable the layer commands, link groups, and the questions the save and export
// commands ask about the whole document.
#include <algorithm>
#include <map>

#include "engine/document/engine.h"
#include "engine/layer/layer_kind.h"

namespace vuvo {

namespace {

// Answers yes-or-no and counting questions about the layers, partly for the active layer's
// commands and partly for the document as a whole. The command checks build on the folder queries,
// such as FolderRange and BelongLayers, while the document questions scan the slots from the
// bottom. SetGroup and InitCutState are the exceptions that change state: one edits the link
// groups, the other clears marks on vector objects. IsPlainInk is the shared test for ink that
// does not count as colour.
bool IsPlainInk(TBpp32 c) { return c == Bpp32(0xFF000000) || c == Bpp32(0xFFFFFFFF); }

}  // namespace

// Applies the same limit as AddLayerCopy. A folder with 3 contents needs 4 free slots, because the
// range includes the folder.
bool CDidudEngine::CanDuplicateLayer() const {
    if (!SimpleDuplicate()) {
        int first = -1, last = -1;
        return FolderRange(layers.current, &first, &last) && layers.count + (last - first + 1) <= kMaxLayers;
    }
    return layers.count < kMaxLayers;
}

bool CDidudEngine::CanRemoveLayer() const {
    const CDidudLayer* a = ActiveLayer();
    if (layers.count < 2 || a == nullptr || LayerLocked(layers.current)) return false;
    // At least one layer must be left over: with 4 layers, a folder holding the other 3 gives 4 -
    // 3 - 1 = 0 and is refused.
    if (a->TypeFolder()) return layers.count - static_cast<int>(BelongLayers(layers.current).size()) - 1 >= 1;
    return true;
}

// A folder qualifies through the combined bounds of its visible, unlocked contents; another layer
// needs content of its own. A kind that the dispatch does not handle leaves the answer false.
bool CDidudEngine::CanTransformLayer() const {
    const CDidudLayer* a = ActiveLayer();
    if (a == nullptr || !LayerVisible(layers.current) || LayerLocked(layers.current)) return false;
    if (a->type == kLayerFolder) return !FolderRect(false).IsNull();
    bool content = false;
    DispatchByLayerKind(*a, [&](auto kind) { content = kind.Image(*a).HasContent(); });
    return content;
}

bool CDidudEngine::CanLayerUpper() const { return layers.count >= 2 && layers.current != layers.count - 1; }

// The bottom slot still allows a step down if its layer has a parent, since it can leave the
// folder without changing slot.
bool CDidudEngine::CanLayerLower() const {
    return layers.count >= 2 && (layers.current != 0 || layers.items[0]->parentId != -1);
}

bool CDidudEngine::CanSetGroup(int index) const {
    const CDidudLayer* b = LayerAt(index);
    const CDidudLayer* a = ActiveLayer();
    if (a == nullptr || b == nullptr) return false;
    // A folder takes part in linking only if it already has a group.
    auto folderWithoutGroup = [](const CDidudLayer* l) { return l->TypeFolder() && l->group == -1; };
    return !folderWithoutGroup(a) && !folderWithoutGroup(b);
}

// Links or unlinks the layer at index relative to the active one. An ungrouped active layer starts
// a new group with it, a shared group releases it, and otherwise it moves into the active layer's
// group.
void CDidudEngine::SetGroup(int index) {
    CDidudLayer* b = LayerAt(index);
    CDidudLayer* a = ActiveLayer();
    if (a == nullptr || b == nullptr || index == layers.current) return;
    if ((a->TypeFolder() && a->group == -1) || (b->TypeFolder() && b->group == -1)) return;
    if (a->group == -1) {
        int g = 0;
        // One above the largest group in use: groups -1, 0 and 2 give 3, and a stack with no
        // groups gives 0.
        for (int i = 0; i < layers.count; ++i) g = std::max(g, layers.items[i]->group + 1);
        a->group = b->group = g;
    } else if (b->group == a->group) {
        b->group = -1;
    } else {
        b->group = a->group;
    }
    // Groups left with a single member are dissolved. If two linked layers are separated, the
    // active one counts 1 and is reset to -1 as well. Counting finishes before the reset, so the
    // totals are not disturbed.
    std::map<int, int> members;
    for (int i = 0; i < layers.count; ++i)
        if (layers.items[i]->group != -1) ++members[layers.items[i]->group];
    for (int i = 0; i < layers.count; ++i) {
        CDidudLayer* l = layers.items[i];
        if (l->group != -1 && members[l->group] < 2) l->group = -1;
    }
}

// Adds fonts in order of first use and skips those already in the list, including what the caller
// put there. Hidden layers count too.
void CDidudEngine::UsedFonts(std::vector<std::u16string>* fonts) const {
    for (int i = 0; i < layers.count; ++i) {
        const CDidudLayer* l = layers.items[i];
        if (!l->TypeVector()) continue;
        for (int j = 0; j < l->vectors.count; ++j) {
            const CVectorObject& o = *l->vectors.items[j]->object;
            if (o.Kind() != kVectorImageText) continue;
            const std::u16string font = o.FontName();
            if (std::find(fonts->begin(), fonts->end(), font) == fonts->end()) fonts->push_back(font);
        }
    }
}

void CDidudEngine::InitCutState() {
    for (int i = 0; i < layers.count; ++i) {
        CDidudLayer* l = layers.items[i];
        if (!l->TypeVector()) continue;
        for (int j = 0; j < l->vectors.count; ++j) l->vectors.items[j]->object->SetCutMark(false);
    }
}

bool CDidudEngine::IncludeClip() const {
    return std::any_of(layers.items, layers.items + layers.count, [](const CDidudLayer* l) { return l->clipping; });
}

bool CDidudEngine::IncludeMask() const {
    return std::any_of(layers.items, layers.items + layers.count, [](const CDidudLayer* l) { return l->masking; });
}

bool CDidudEngine::IncludeVectorLayer() const {
    return std::any_of(layers.items, layers.items + layers.count,
                       [](const CDidudLayer* l) { return l->TypeVector(); });
}

// The halftone setting is only looked at on layers of type kLayer8; on other types it is ignored.
bool CDidudEngine::IncludeHalftone() const {
    return std::any_of(layers.items, layers.items + layers.count, [](const CDidudLayer* l) {
        return l->type == kLayer8 && l->halftoneType != kHalftoneNone;
    });
}

// Hidden layers count here, whereas UsedColor skips them.
bool CDidudEngine::IncludeColoredLayer() const {
    return std::any_of(layers.items, layers.items + layers.count, [](const CDidudLayer* l) {
        return (l->type == kLayer1 || l->type == kLayer8) && !IsPlainInk(l->color);
    });
}

// Gives 32 as soon as something visible needs colour, otherwise 8, even for an empty document.
// Only the layer's own flag is tested, so a layer inside a hidden folder still counts.
int CDidudEngine::UsedColor() const {
    for (int i = 0; i < layers.count; ++i) {
        const CDidudLayer* l = layers.items[i];
        if (!l->visible) continue;
        switch (l->type) {
            // The type alone decides; the pixels are not examined.
            case kLayer32: return 32;
            case kLayer1:
            case kLayer8:
                if (!IsPlainInk(l->color)) return 32;
                break;
            case kLayerVector:
                for (int j = 0; j < l->vectors.count; ++j) {
                    const CVectorObject& o = *l->vectors.items[j]->object;
                    // An image object counts as colour whatever its ink, but a hidden object does
                    // not.
                    if (o.Visible() && (!IsPlainInk(o.Color()) || o.Kind() == kVectorImage)) return 32;
                }
                break;
            default: break;
        }
    }
    return 8;
}

// Both the layer and the object must have their own flag set; folders above are not consulted.
int CDidudEngine::VisibleVectorObjectNum() const {
    int n = 0;
    for (int i = 0; i < layers.count; ++i) {
        const CDidudLayer* l = layers.items[i];
        if (!l->TypeVector() || !l->visible) continue;
        for (int j = 0; j < l->vectors.count; ++j) n += l->vectors.items[j]->object->Visible() ? 1 : 0;
    }
    return n;
}

// Unlike VisibleVectorObjectNum, this includes hidden layers and objects.
int CDidudEngine::ComicTemplateNum() const {
    int n = 0;
    for (int i = 0; i < layers.count; ++i) {
        const CDidudLayer* l = layers.items[i];
        if (!l->TypeVector()) continue;
        for (int j = 0; j < l->vectors.count; ++j)
            n += l->vectors.items[j]->object->Kind() == kVectorComicTemplate ? 1 : 0;
    }
    return n;
}

int CDidudEngine::LayerNumWithoutFolder() const {
    return static_cast<int>(std::count_if(layers.items, layers.items + layers.count,
                                          [](const CDidudLayer* l) { return !l->TypeFolder(); }));
}

}  // namespace vuvo
