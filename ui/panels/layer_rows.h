// The rows of the layer list: every layer of the stack none of whose ancestor folders is closed, from the
// bottom of the stack up, each with its folder depth. A row names its layer by id, which stays valid
// across undo; the slot is where the layer stood when the rows were built.
//
// Built in one pass with an id table, so that a stack of 1024 layers in deep folders costs microseconds:
// the engine's own walks search the stack for every ancestor. Like them, a walk up stops at the root, at a
// parent id that names no layer, and after as many steps as there are layers.
#pragma once

#include <cstdint>
#include <vector>

namespace vuvo {

class CDidudEngine;

struct TLayerListRow {
    int32_t id = 0;
    int slot = 0;
    int depth = 0;  // ancestor folders
};

// Appends the rows of doc (none for a null document).
void LayerListRows(const CDidudEngine* doc, std::vector<TLayerListRow>* rows);

}  // namespace vuvo
