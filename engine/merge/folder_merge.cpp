// Flattening a folder into one colour layer.
#include <string>

#include "engine/composite/raster.h"
#include "engine/document/engine.h"

namespace vuvo {

void CDidudEngine::CombineFolder() {
    const int a = ActiveIndex();
    CDidudLayer* folder = LayerAt(a);
    if (folder == nullptr || !folder->TypeFolder() || raster == nullptr) return;
    // Name, parent and mode are copied out now because the folder is gone by the time the name is
    // written to the flat layer.
    const std::u16string name = folder->name;
    const int32_t parentId = folder->parentId;
    const int32_t mode = folder->mode;
    CImageTile32 composed;
    raster->RasterizeFolder(&composed, folder);
    int index = 0;
    CDidudLayer* flat = AddLayer32(&index, false);
    if (flat == nullptr) return;  // the list is full: the folder stays as it was
    const int32_t id = flat->id;
    flat->image32.Copy(composed);
    flat->OnUpdate();
    flat->ResizeThumb();
    flat->UpdateThumb();
    flat->parentId = parentId;
    flat->mode = mode;
    SetActive(a);
    RemoveLayer(a);
    // Removing the folder can shift indexes, so the new layer is looked up again by its id.
    const int slot = FindIndexByID(id);
    if (slot < 0) return;
    SetActive(slot);
    flat->name = name;
    // A through folder becomes a normal layer; other modes carry over unchanged.
    if (flat->mode == kModeThrough) flat->mode = kModeNormal;
}

}  // namespace vuvo
