// Animation frames and onion skin. Every root-level entry of the stack (a layer or a folder with its
// contents) is one frame, numbered from 0 at the bottom. In onion-skin mode the compositor shows only the
// current frame, and the view tints the ink of the frames just before (red) and after (green) it over the
// canvas; those two ink images are rebuilt when the active layer changes.
#pragma once

#include <cstdint>
#include <vector>

#include "core/pixel/pixel.h"
#include "tiles/mipmap/mipmap_tile.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

class CDidudEngine;
class CDidudLayer;

class CDidudEngineAnimation {
public:
    explicit CDidudEngineAnimation(CDidudEngine* engine);
    CDidudEngineAnimation(const CDidudEngineAnimation&) = delete;
    CDidudEngineAnimation& operator=(const CDidudEngineAnimation&) = delete;

    // Frame of layer n (-1 when n is no layer); root-level entry of frame f (-1 when none).
    int FrameIndex(int n) const;
    int LayerIndex(int f) const;
    void SetActiveFromLayer(int n);
    // Layer n belongs to the current frame; for an n that is no layer, whether current is -1.
    bool LayerVisible(int n) const;
    // Rebuilds the inks of the frames around layer n's.
    void UpdateOnion(int n);
    void Update(int f, CImageTile8& ink, CMipmapTile8& mip);
    void Rasterize(const CDidudLayer* frame, CImageTile8& ink, CMipmapTile8& mip);
    void Clear(CImageTile8& ink, CMipmapTile8& mip);

    static TBpp32 ColorNext() { return Bpp32(0xFF00FF00u); }
    static TBpp32 ColorPrev() { return Bpp32(0xFFFF0000u); }
    static int Alpha() { return 64; }

    // The root-level entries in stack order, one per frame.
    std::vector<int> GetExportLayerIndex() const;
    int NextIndex() const;
    int PrevIndex() const;

    CDidudEngine* engine;
    bool enabled = false;
    int32_t current = 0;
    CImageTile8 prevInk;
    CImageTile8 nextInk;
    CMipmapTile8 prevMip;
    CMipmapTile8 nextMip;

private:
    // Sizes the levels of mip over ink and rebuilds them.
    static void BuildLevels(CImageTile8& ink, CMipmapTile8& mip);
};

}  // namespace vuvo
