/*
 * Maps layers to animation frames and prepares the ink of the neighbouring frames for onion skin.
 * Frames are counted from the root-level entries on each call, so the numbers follow changes to
 * the stack, while current and the two inks keep their state until SetActiveFromLayer and
 * UpdateOnion run again. Stepping between frames works on layer indexes instead, through the list
 * of roots.
 */
#include "engine/composite/animation.h"

#include "engine/composite/raster.h"
#include "engine/document/engine.h"
#include "tiles/tile/tile_blit.h"

namespace vuvo {

CDidudEngineAnimation::CDidudEngineAnimation(CDidudEngine* e) : engine(e) {
    // The mipmaps point at this object's own inks, hence the deleted copy operations.
    prevMip.base = &prevInk;
    nextMip.base = &nextInk;
    prevMip.Resize();
    nextMip.Resize();
}

int CDidudEngineAnimation::FrameIndex(int n) const {
    if (engine->LayerAt(n) == nullptr) return -1;
    int frame = 0;
    // Counts the root entries strictly below n, so layers stored below their folder share its
    // frame: two children, their folder and a root layer give 0, 0, 0, 1.
    for (int i = 0; i < n; ++i)
        if (engine->layers.items[i]->parentId == -1) ++frame;
    return frame;
}

// Returns the root entry itself, never a child: in a stack of two children, their folder and a
// root layer, frame 0 gives index 2.
int CDidudEngineAnimation::LayerIndex(int f) const {
    if (f < 0) return -1;
    int frame = 0;
    for (int i = 0; i < engine->layers.count; ++i) {
        if (engine->layers.items[i]->parentId != -1) continue;
        if (frame == f) return i;
        ++frame;
    }
    return -1;
}

void CDidudEngineAnimation::SetActiveFromLayer(int n) { current = FrameIndex(n); }

bool CDidudEngineAnimation::LayerVisible(int n) const {
    // SetActiveFromLayer stores -1 for an index that is no layer, and this matches that state.
    if (engine->LayerAt(n) == nullptr) return current == -1;
    return FrameIndex(n) == current;
}

// At either end of the stack the neighbour does not exist; LayerIndex then returns -1 and Update
// empties that ink instead of leaving an old frame in it.
void CDidudEngineAnimation::UpdateOnion(int n) {
    const int f = FrameIndex(n);
    Update(f - 1, prevInk, prevMip);
    Update(f + 1, nextInk, nextMip);
}

void CDidudEngineAnimation::Update(int f, CImageTile8& ink, CMipmapTile8& mip) {
    const int root = LayerIndex(f);
    if (root >= 0)
        Rasterize(engine->layers.items[root], ink, mip);
    else
        Clear(ink, mip);
}

void CDidudEngineAnimation::BuildLevels(CImageTile8& ink, CMipmapTile8& mip) {
    mip.base = &ink;
    mip.Resize();
    mip.Clear();
    mip.Update(0, 0, ink.width, ink.height, CMipmapTile8::kLevelCount);
}

void CDidudEngineAnimation::Rasterize(const CDidudLayer* frame, CImageTile8& ink, CMipmapTile8& mip) {
    CImageTile32 image;
    engine->raster->RasterizeFolder(&image, frame);
    // The ink takes the size of the rasterized frame before the blit, so the whole picture fits.
    ink.Resize(image.width, image.height);
    CBltInfo<TBpp8> info;
    info.operation = kBltNormal;
    BltTT(&info, &ink, 0, 0, &image, 0, 0, image.width, image.height);
    NRECT all(0, 0, ink.width, ink.height);
    ink.Optimize(&all);
    // Comes last because the levels are built from the finished ink.
    BuildLevels(ink, mip);
}

void CDidudEngineAnimation::Clear(CImageTile8& ink, CMipmapTile8& mip) {
    ink.Clear();
    BuildLevels(ink, mip);
}

std::vector<int> CDidudEngineAnimation::GetExportLayerIndex() const {
    std::vector<int> roots;
    for (int i = 0; i < engine->layers.count; ++i) {
        const int r = engine->LayerRoot(i);
        // Compares with the last root only, which relies on the layers of one root being adjacent.
        if (roots.empty() || roots.back() != r) roots.push_back(r);
    }
    return roots;
}

int CDidudEngineAnimation::NextIndex() const {
    const std::vector<int> list = GetExportLayerIndex();
    if (list.size() < 2) return -1;
    const int root = engine->LayerRoot(engine->ActiveIndex());
    // Steps through the list, not the layer indexes, and does not wrap: with roots 2 and 3, an
    // active layer under 2 leads to 3, and 3 leads to -1.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == root) return i + 1 < list.size() ? list[i + 1] : -1;
    return -1;
}

int CDidudEngineAnimation::PrevIndex() const {
    const std::vector<int> list = GetExportLayerIndex();
    if (list.size() < 2) return -1;
    const int root = engine->LayerRoot(engine->ActiveIndex());
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == root) return i > 0 ? list[i - 1] : -1;
    return -1;
}

}  // namespace vuvo
