// Arbitrary bytes as the layer stack of a damaged document (three bytes a layer: kind, id, parent id):
// every walk of the folder tree must end, the check must mend the stack so that a second check finds
// nothing, and duplicating and removing folders afterwards must keep it sound.
#include <cstdint>
#include <cstdlib>

#include "engine/document/engine.h"
#include "engine/settings/system.h"

using namespace vuvo;

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int n = static_cast<int>(std::min<size_t>(size / 3, 48));
    if (n == 0) return 0;
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc(&align, &system);
    doc.Initialize(8, 8);
    for (int i = 0; i < n; ++i) {
        CDidudLayer* layer = doc.layers.add();
        layer->engine = &doc;
        const uint8_t* p = data + 3 * i;
        layer->type = p[0] & 1 ? kLayerFolder : (p[0] & 2 ? kLayer8 : kLayer32);
        layer->folderOpen = (p[0] & 4) == 0;
        layer->visible = (p[0] & 8) == 0;
        layer->id = static_cast<int8_t>(p[1]) % 32;
        layer->parentId = static_cast<int8_t>(p[2]) % 32;
    }
    doc.layers.current = data[0] % n;

    for (int i = 0; i < n; ++i) {
        bool visible = true;
        int alpha = 255, first = 0, last = 0;
        doc.LayerVisible(i);
        doc.LayerLocked(i);
        doc.LayerRoot(i);
        doc.GetLevel(i);
        doc.FolderIndexThrough(i, &visible, &alpha);
        if (doc.FolderRange(i, &first, &last)) Check(first < last && last == i);
    }
    std::vector<int> slots;
    doc.UILayerList(nullptr, &slots);

    doc.CheckLayerStack(true);
    Check(doc.layers.count == n);
    Check(doc.CheckLayerStack(false));

    int index = 0;
    doc.SetActive(data[size - 1] % n);
    if (doc.CanDuplicateLayer()) doc.AddLayerCopy(&index);
    Check(doc.CheckLayerStack(false));
    doc.RemoveLayer(doc.ActiveIndex());
    Check(doc.CheckLayerStack(false));
    if (doc.layers.count > 1) Check(doc.MoveLayer(0, doc.layers.count, -1) || doc.LayerAt(0)->TypeFolder());
    Check(doc.CheckLayerStack(false));
    return 0;
}
