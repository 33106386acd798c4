// The compositor's per-layer scratch, by thread slot.
#include <algorithm>
#include <iterator>
#include <new>
#include <vector>

#include "engine/composite/raster.h"
#include "engine/document/engine.h"

namespace vuvo {

TLayerCompositeScratch* CLayerCompositeScratch::Of(const CDidudLayer* layer, int t) {
    if (layer == nullptr || t < 0 || t >= kLayerThreadSlots) return nullptr;
    try {
        return &slots_[static_cast<size_t>(t)][layer];
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

const TLayerCompositeScratch* CLayerCompositeScratch::Find(const CDidudLayer* layer, int t) const {
    if (layer == nullptr || t < 0 || t >= kLayerThreadSlots) return nullptr;
    const auto& slot = slots_[static_cast<size_t>(t)];
    const auto it = slot.find(layer);
    return it == slot.end() ? nullptr : &it->second;
}

// Keys are only compared, never followed: a stale one names a layer that was deleted. Pruning waits until
// there are more entries than layers, so the entries never pass twice the layers the document held.
void CLayerCompositeScratch::Prune(const CDidudEngine& doc, int t) {
    if (t < 0 || t >= kLayerThreadSlots) return;
    auto& slot = slots_[static_cast<size_t>(t)];
    if (slot.size() <= static_cast<size_t>(doc.layers.count)) return;
    try {
        std::vector<const CDidudLayer*> held(doc.layers.items, doc.layers.items + doc.layers.count);
        std::sort(held.begin(), held.end());
        for (auto it = slot.begin(); it != slot.end();)
            it = std::binary_search(held.begin(), held.end(), it->first) ? std::next(it) : slot.erase(it);
    } catch (const std::bad_alloc&) {
        // Kept for the next rendering; scratch only costs memory.
    }
}

int64_t CLayerCompositeScratch::Bytes(const CDidudLayer* layer) const {
    int64_t bytes = 0;
    for (int t = 0; t < kLayerThreadSlots; ++t) {
        const TLayerCompositeScratch* s = Find(layer, t);
        bytes += s ? PlainImageBytes(s->folderBuffer) + PlainImageBytes(s->clipBuffer) : kUnmadeScratchBytes;
    }
    return bytes;
}

}  // namespace vuvo
