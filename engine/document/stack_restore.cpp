// Putting layers back: undo and file merges change the stack only through these, and a layer that stays
// in the document is restored in place (its content swapped in), never replaced by a new object.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/document/engine.h"

namespace vuvo {

// Vector objects hold a parent apart from the layer's engine pointer, so both are set again
// whenever a layer or its content comes in from elsewhere.
void CDidudEngine::OwnLayer(CDidudLayer* layer) {
    layer->engine = this;
    for (int j = 0; j < layer->vectors.count; ++j)
        if (layer->vectors.items[j]->object) layer->vectors.items[j]->object->SetParent(this);
}

bool CDidudEngine::RestoreLayer(int index, CDidudLayer& content) {
    CDidudLayer* layer = LayerAt(index);
    // A layer can't be swapped with itself. On success the caller's content comes back holding
    // what the layer held before.
    if (layer == nullptr || layer == &content) return false;
    layer->SwapContent(content);
    OwnLayer(layer);
    return true;
}

// Takes ownership even on refusal: the layer is then destroyed on return. A new layer goes into
// the last slot and is then moved down: with 3 layers and index 1 it is stored in slot 3, then
// insert(1, 3) brings it into place. An index equal to the count appends.
bool CDidudEngine::InsertLayerAt(int index, std::unique_ptr<CDidudLayer> layer) {
    if (!layer || layers.full() || index < 0 || index > layers.count) return false;
    OwnLayer(layer.get());
    layers.items[layers.count++] = layer.release();
    if (index != layers.count - 1) layers.insert(index, layers.count - 1);
    layers.current = index;
    return true;
}

bool CDidudEngine::EraseLayerAt(int index) {
    if (!layers.erase(index)) return false;
    // The slot below becomes current: erasing 3 selects 2, erasing 0 selects 0.
    if (layers.count > 0) layers.current = std::max(index - 1, 0);
    return true;
}

bool CDidudEngine::MoveLayerSlot(int to, int from) {
    // The slot number is kept, not the layer, so a different layer may be current after the move.
    const int keep = layers.current;
    if (!layers.insert(to, from)) return false;
    layers.current = keep;
    return true;
}

// The ids must name each layer exactly once. Equal length, no unknown id and no slot taken twice
// prove this together, and nothing is written before the whole list has passed, so no layer
// pointer is lost or doubled.
bool CDidudEngine::OrderLayers(const std::vector<int32_t>& ids) {
    if (static_cast<int>(ids.size()) != layers.count) return false;
    std::vector<CDidudLayer*> order;
    std::vector<bool> taken(static_cast<size_t>(layers.count), false);
    for (int32_t id : ids) {
        const int at = FindIndexByID(id);
        if (at < 0 || taken[static_cast<size_t>(at)]) return false;
        taken[static_cast<size_t>(at)] = true;
        order.push_back(layers.items[at]);
    }
    std::copy(order.begin(), order.end(), layers.items);
    return true;
}

namespace {

// Selections by slot: the common slots swap contents, the rest change hands.
void AdoptSelects(class_array<CDidudSelect, kMaxSelects>& mine, class_array<CDidudSelect, kMaxSelects>& theirs) {
    const int common = std::min(mine.count, theirs.count);
    for (int i = 0; i < common; ++i) mine.items[i]->SwapContent(*theirs.items[i]);
    auto* longer = mine.count > theirs.count ? &mine : &theirs;
    auto* shorter = longer == &mine ? &theirs : &mine;
    // With 1 selection here and 3 there, slot 0 swaps and slots 1 and 2 move over. The loop is
    // bounded by longer->count, so that is lowered afterwards.
    for (int i = common; i < longer->count; ++i) {
        shorter->items[shorter->count++] = longer->items[i];
        longer->items[i] = nullptr;
    }
    longer->count = common;
    std::swap(mine.current, theirs.current);
}

}  // namespace

// Layers are matched by id. With ids 1, 2 here and 2, 3 in source, layer 2 stays as an object and
// swaps contents, layer 3 moves here, and layer 1 goes to source. The result here is 2, 3, and
// source holds 2 (with the old content) and 1.
void CDidudEngine::AdoptLayers(CDidudEngine& source) {
    const int n = source.layers.count;
    std::vector<CDidudLayer*> next(static_cast<size_t>(n), nullptr);
    std::vector<bool> kept(static_cast<size_t>(layers.count), false);
    for (int i = 0; i < n; ++i) {
        CDidudLayer* from = source.layers.items[i];
        const int at = FindIndexByID(from->id);
        // A second source layer with an id already matched is taken over as a new object, since
        // its slot is spoken for.
        if (at >= 0 && !kept[static_cast<size_t>(at)]) {
            kept[static_cast<size_t>(at)] = true;
            layers.items[at]->SwapContent(*from);
            next[static_cast<size_t>(i)] = layers.items[at];
        } else {
            next[static_cast<size_t>(i)] = from;
            source.layers.items[i] = nullptr;
        }
    }
    // Source keeps the old contents it was swapped, closed up, and takes the layers it lacked.
    int m = 0;
    for (int i = 0; i < n; ++i)
        if (source.layers.items[i] != nullptr) source.layers.items[m++] = source.layers.items[i];
    // Source ends with as many layers as this document had: the matched ones plus those left
    // unmatched here.
    for (int i = 0; i < layers.count; ++i)
        if (!kept[static_cast<size_t>(i)]) source.layers.items[m++] = layers.items[i];
    for (int i = m; i < std::max(n, layers.count); ++i) source.layers.items[i] = nullptr;
    const int oldCount = layers.count;
    for (int i = 0; i < std::max(n, oldCount); ++i) layers.items[i] = i < n ? next[static_cast<size_t>(i)] : nullptr;
    source.layers.count = m;
    layers.count = n;
    std::swap(layers.current, source.layers.current);
    for (int i = 0; i < layers.count; ++i) OwnLayer(layers.items[i]);
    for (int i = 0; i < source.layers.count; ++i) source.layers.items[i]->engine = &source;

    AdoptSelects(selects, source.selects);
    for (int i = 0; i < selects.count; ++i) selects.items[i]->owner = this;
    for (int i = 0; i < source.selects.count; ++i) source.selects.items[i]->owner = &source;
}

bool CDidudEngine::AppendLayers(CDidudEngine& source) {
    // The room is checked before anything moves, so either the whole of source is appended or both
    // stacks stay as they were.
    if (layers.count + source.layers.count > kMaxLayers) return false;
    for (int i = 0; i < source.layers.count; ++i) {
        CDidudLayer* layer = source.layers.items[i];
        source.layers.items[i] = nullptr;
        OwnLayer(layer);
        layers.items[layers.count++] = layer;
    }
    source.layers.count = 0;
    source.layers.current = 0;
    return true;
}

}  // namespace vuvo
