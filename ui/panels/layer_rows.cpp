#include "ui/panels/layer_rows.h"

#include <unordered_map>

#include "engine/document/engine.h"

namespace vuvo {

void LayerListRows(const CDidudEngine* doc, std::vector<TLayerListRow>* rows) {
    if (doc == nullptr) return;
    const int n = doc->layers.count;
    // The lowest slot of each id, as the engine's own lookup finds it.
    std::unordered_map<int32_t, int> slotOfId;
    slotOfId.reserve(static_cast<size_t>(n) * 2);
    for (int i = 0; i < n; ++i) slotOfId.emplace(doc->LayerAt(i)->id, i);
    std::vector<int> parent(static_cast<size_t>(n), -1);
    for (int i = 0; i < n; ++i) {
        const int32_t p = doc->LayerAt(i)->parentId;
        if (p == -1) continue;
        const auto it = slotOfId.find(p);
        if (it != slotOfId.end()) parent[static_cast<size_t>(i)] = it->second;
    }
    for (int i = 0; i < n; ++i) {
        int depth = 0;
        bool shown = true;
        int s = parent[static_cast<size_t>(i)];
        for (int steps = 0; s >= 0 && steps < n; ++steps) {
            ++depth;
            const CDidudLayer* folder = doc->LayerAt(s);
            if (folder->TypeFolder() && !folder->OpenFolder()) shown = false;
            s = parent[static_cast<size_t>(s)];
        }
        if (shown) rows->push_back(TLayerListRow{doc->LayerAt(i)->id, i, depth});
    }
}

}  // namespace vuvo
