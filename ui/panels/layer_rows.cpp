/*
 * Flattens the layer stack into list rows in three steps: index the ids, resolve each parent id
 * once into a slot, then climb those slots from each layer to count its depth and look for a
 * closed folder. The index and the parent table live for one call only, so each call reads the
 * stack afresh.
 */
#include "ui/panels/layer_rows.h"

#include <algorithm>
#include <utility>

#include "engine/document/engine.h"

namespace vuvo {

namespace {

// Slots by id: a table indexed by id while ids are as small as the stack keeps them, else a sorted list.
// Either answers the lowest slot of an id, as the engine's own lookup does.
class CLayerRowIdIndex {
public:
    explicit CLayerRowIdIndex(const CDidudEngine& doc) {
        const int n = doc.layers.count;
        int32_t maxId = -1;
        for (int i = 0; i < n; ++i) maxId = std::max(maxId, doc.LayerAt(i)->id);
        // With 10 layers the limit is 4176: a largest id of 4175 still gets a table, 4176 goes to
        // the sorted list. An empty stack leaves maxId at -1 and the table empty.
        if (maxId < 8 * static_cast<int64_t>(n) + 4096) {
            table_.assign(static_cast<size_t>(maxId) + 1, -1);
            // Runs downwards so that the lowest slot of a duplicate id is written last and wins.
            for (int i = n - 1; i >= 0; --i) {
                const int32_t id = doc.LayerAt(i)->id;
                if (id >= 0) table_[static_cast<size_t>(id)] = i;
            }
        } else {
            sorted_.reserve(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) sorted_.emplace_back(doc.LayerAt(i)->id, i);
            std::sort(sorted_.begin(), sorted_.end());
        }
    }
    int Slot(int32_t id) const {
        if (!sorted_.empty()) {
            // Slot -1 sorts before every real slot, so the search lands on the id's lowest one.
            const auto it = std::lower_bound(sorted_.begin(), sorted_.end(), std::pair<int32_t, int>(id, -1));
            return it != sorted_.end() && it->first == id ? it->second : -1;
        }
        return id >= 0 && static_cast<size_t>(id) < table_.size() ? table_[static_cast<size_t>(id)] : -1;
    }

private:
    std::vector<int> table_;
    std::vector<std::pair<int32_t, int>> sorted_;
};

}  // namespace

void LayerListRows(const CDidudEngine* doc, std::vector<TLayerListRow>* rows) {
    if (doc == nullptr) return;
    const int n = doc->layers.count;
    const CLayerRowIdIndex index(*doc);
    std::vector<int> parent(static_cast<size_t>(n), -1);
    for (int i = 0; i < n; ++i) {
        const int32_t p = doc->LayerAt(i)->parentId;
        if (p != -1) parent[static_cast<size_t>(i)] = index.Slot(p);
    }
    rows->reserve(rows->size() + static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        int depth = 0;
        bool shown = true;
        int s = parent[static_cast<size_t>(i)];
        // The step bound ends a cycle: two layers that name each other, alone in the stack, stop
        // at depth 2.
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
