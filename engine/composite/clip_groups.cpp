// The clipping-group questions the compositor asks of the stack, and the colour rule of black-and-white
// renderings.
#include "engine/document/engine.h"

namespace vuvo {

// The cut is at luma 128: 127 turns opaque black, 128 opaque white.
TBpp32 CDidudEngine::IgnoredColor(TBpp32 c) { return Bpp32(ARGB2Y(c) < 128 ? 0xFF000000u : 0xFFFFFFFFu); }

bool CDidudEngine::ClipBase(int index) const {
    const CDidudLayer* layer = LayerAt(index);
    if (layer == nullptr || layer->clipping || layer->masking) return false;
    for (int j = index + 1; j < layers.count; ++j) {
        const CDidudLayer* above = layers.items[j];
        if (above->parentId != layer->parentId) continue;
        // The next sibling alone decides; layers in between with another parent, such as a
        // folder's contents, are skipped.
        return !above->Base();
    }
    return false;
}

// Answers the base's index only for the last member of a group, which is when Compose can blend
// the finished clip buffer; a base, or a member with another directly above it, gets -1.
int CDidudEngine::MergeClipping(const CDidudLayer* layer, int index) const {
    const CDidudLayer* at = LayerAt(index);
    if (layer == nullptr || at == nullptr || layer->Base()) return -1;
    if (const CDidudLayer* next = LayerAt(index + 1); next && next->parentId == at->parentId && !next->Base())
        return -1;
    for (int j = index - 1; j >= 0; --j) {
        const CDidudLayer* below = layers.items[j];
        if (below->parentId == at->parentId && below->Base()) return j;
    }
    return -1;
}

}  // namespace vuvo
