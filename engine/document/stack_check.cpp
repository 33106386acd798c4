// The check of a layer stack that comes from outside (a document file, a pasted document): ids unique and in
// range, every parent id naming a folder, no parent chain that loops, and every folder's contents lying in
// one run directly below it. A sound stack is exactly the post-order walk of its tree with siblings in slot
// order, so the mend rebuilds that order, which moves stray layers into their folder's run and leaves a
// sound stack as it was.
#include <algorithm>
#include <set>

#include "engine/document/engine.h"

namespace vuvo {

namespace {

// The post-order of the tree given by parent slots (-1 root), siblings in slot order.
std::vector<int> TreeOrder(const std::vector<int>& parent) {
    const int n = static_cast<int>(parent.size());
    std::vector<std::vector<int>> children(n);
    std::vector<int> roots;
    for (int i = 0; i < n; ++i) (parent[i] < 0 ? roots : children[parent[i]]).push_back(i);
    std::vector<int> order;
    order.reserve(n);
    // Iterative, so that a deep tree cannot exhaust the stack: (node, next child to visit).
    std::vector<std::pair<int, size_t>> path;
    for (int root : roots) {
        path.push_back({root, 0});
        while (!path.empty()) {
            auto& [node, next] = path.back();
            if (next < children[node].size()) {
                const int child = children[node][next++];
                path.push_back({child, 0});
            } else {
                order.push_back(node);
                path.pop_back();
            }
        }
    }
    return order;
}

}  // namespace

bool CDidudEngine::CheckLayerStack(bool repair, TLayerStackReport* out) {
    TLayerStackReport report;
    CDidudLayer* active = ActiveLayer();

    // Empty slots.
    std::vector<CDidudLayer*> stack;
    for (int i = 0; i < layers.count; ++i)
        if (layers.items[i] != nullptr)
            stack.push_back(layers.items[i]);
        else
            ++report.emptySlots;
    const int n = static_cast<int>(stack.size());

    // Ids: negative, oversized or repeated ones get new ids after the largest good one.
    std::vector<int32_t> ids(n);
    std::set<int32_t> seen;
    int32_t maxGood = 0;
    std::vector<int> renumber;
    for (int i = 0; i < n; ++i) {
        ids[i] = stack[i]->id;
        if (ids[i] < 0 || ids[i] > kMaxLayerId || !seen.insert(ids[i]).second)
            renumber.push_back(i);
        else
            maxGood = std::max(maxGood, ids[i]);
    }
    report.renumberedIds = static_cast<int>(renumber.size());
    for (size_t k = 0; k < renumber.size(); ++k) ids[renumber[k]] = maxGood + 1 + static_cast<int32_t>(k);

    // Parents: the first layer with the id, which must be a folder other than the layer itself.
    std::vector<int32_t> parentIds(n);
    std::vector<int> parent(n, -1);
    for (int i = 0; i < n; ++i) {
        parentIds[i] = stack[i]->parentId;
        if (parentIds[i] == -1) continue;
        int p = -1;
        for (int j = 0; j < n && p < 0; ++j)
            if (stack[j]->id == parentIds[i]) p = j;
        if (p < 0 || p == i || stack[p]->type != kLayerFolder) {
            parentIds[i] = -1;
            ++report.danglingParents;
        } else {
            parent[i] = p;
        }
    }

    // Chains that loop: cut each loop at its highest slot, which becomes a root.
    std::vector<int> state(n, 0);  // 0 unvisited, 1 on the current chain, 2 reaches root
    for (int i = 0; i < n; ++i) {
        std::vector<int> chain;
        int s = i;
        while (s >= 0 && state[s] == 0) {
            state[s] = 1;
            chain.push_back(s);
            s = parent[s];
        }
        if (s >= 0 && state[s] == 1) {
            const auto loopStart = std::find(chain.begin(), chain.end(), s);
            const int cut = *std::max_element(loopStart, chain.end());
            parent[cut] = -1;
            parentIds[cut] = -1;
            ++report.brokenCycles;
        }
        for (int c : chain) state[c] = 2;
    }

    // Order: every folder's contents directly below it.
    const std::vector<int> order = TreeOrder(parent);
    for (int i = 0; i < n; ++i)
        if (order[i] != i) ++report.movedLayers;

    if (out) *out = report;
    if (report.Sound() || !repair) return report.Sound();

    for (int i = 0; i < n; ++i) {
        stack[i]->id = ids[i];
        stack[i]->parentId = parentIds[i];
    }
    // Renumbered folders: their contents still name the id the folder had.
    for (int i = 0; i < n; ++i)
        if (parent[i] >= 0) stack[i]->parentId = ids[parent[i]];
    for (int i = 0; i < layers.count; ++i) layers.items[i] = nullptr;
    for (int i = 0; i < n; ++i) layers.items[i] = stack[order[i]];
    layers.count = n;
    int activeSlot = 0;
    for (int i = 0; i < n; ++i)
        if (layers.items[i] == active) activeSlot = i;
    layers.current = n > 0 ? activeSlot : 0;
    return false;
}

}  // namespace vuvo
