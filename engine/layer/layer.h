// CDidudLayer: one entry of a document's layer stack: its kind, name, blend mode, opacity, flags, place in
// the folder tree, offset on the canvas, the tiled images of its kind with their mipmap chains, its vector
// objects or text, halftone screen, watercolour-edge settings, histograms and thumbnails; its per-thread
// compositor buffers are reached through it but held by its document's compositor.
//
// Which images a layer uses depends on its type: 1-bit image1 (+ mipmap1); 8-bit image8 (+ mipmap8) and,
// with a screen, its dots in image1; 32-bit image32 (+ mipmap32) and, with an effect, the watercolour
// images; text image32 and text; vector the object list; folder nothing. Initialize sizes all three images
// alike, which costs only empty tile grids.
//
// Layers are made, owned and deleted by their document only; each keeps a pointer back to it for the
// canvas size, the resolution and the application settings. Field names are the keys documents store.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/image/image32.h"
#include "core/image/image8.h"
#include "core/dialog/progress.h"
#include "core/geometry/rect.h"
#include "engine/layer/layer_prop.h"
#include "engine/layer/layer_types.h"
#include "engine/services/vector_services.h"
#include "tiles/container/class_array_sel.h"
#include "tiles/screen/halftone.h"
#include "tiles/tile/image_tile.h"
#include "tiles/mipmap/mipmap_tile.h"
#include "tiles/mipmap/mipmap_tile2.h"

namespace vuvo {

class CDidudCore;
class CDidudLayerOverlay;

// Compositing threads that own a slot of the per-thread buffers.
inline constexpr int kLayerThreadSlots = 12;
// Objects a vector layer holds at most.
inline constexpr int kLayerMaxVectors = 1024;

// Bytes one allocated tile costs in memory estimates.
inline constexpr int64_t kTileBytes1 = 2048;
inline constexpr int64_t kTileBytes8 = 16384;
inline constexpr int64_t kTileBytes32 = 65536;

// Allocated tiles of a tiled image, and of every level of a chain.
template <class TChain>
int64_t AllocatedLevelTileCount(const TChain& chain) {
    int64_t n = 0;
    for (int k = 1; k <= TChain::kLevelCount; ++k)
        if (const auto* level = chain.Level(k)) n += level->AllocatedTileCount();
    return n;
}
// Bytes of a plain image counted as 4 per pixel: trunc(w * 4.0 * h).
int64_t PlainImageBytes(const CImageBase& image);
// The level of a w x h image its histogram is counted on: the first i of 0 .. 6 whose next half fits in
// 768 pixels a side (0, the image itself, when none does).
int LayerHistogramLevel(int w, int h);

// The editable properties (mode, opacity, flags, offsets, effect, screen, name, ...) are the fields of its
// TDidudLayerProp base.
class CDidudLayer : public TDidudLayerProp {
public:
    CDidudLayer();
    ~CDidudLayer();
    CDidudLayer(const CDidudLayer&) = delete;
    CDidudLayer& operator=(const CDidudLayer&) = delete;

    // ---- Size --------------------------------------------------------------------------------------------
    // The nominal size and every image take the size (emptied); sides are clamped to 1 .. 32760.
    void Initialize(int width, int height);
    void InitializeOnMove(int width, int height);
    // The image of the layer's kind for 1-bit, 8-bit, 32-bit and text layers, else the nominal size.
    int Width() const;
    int Height() const;
    void SwapWidthHeight();

    // ---- Copies ------------------------------------------------------------------------------------------
    TDidudLayerProp& Prop() { return *this; }
    const TDidudLayerProp& Prop() const { return *this; }
    // Properties (not pixels, histograms, edit stamp or vector counter); vector objects and text are
    // copied deeply. engine becomes the layer's document.
    void CopyProp(const CDidudLayer* source, CDidudCore* engine);
    // Properties and content.
    void Copy(const CDidudLayer* source, CDidudCore* engine);
    // The source's materials (none when it has none).
    void CopyMaterials(const CDidudLayer* source);
    // Exchanges everything the layer holds with other (properties, images, objects, text, materials and
    // derived images), without copying, so that a layer restored by undo keeps its address. Each keeps its
    // document pointer (and so its per-thread compositing buffers).
    void SwapContent(CDidudLayer& other) noexcept;

    // ---- Kind and mode -----------------------------------------------------------------------------------
    TBltType MergeOp() const { return LayerMergeOp(mode); }
    TBltType ClipOp() const { return LayerClipOp(mode); }
    bool TypeBitmap() const { return type == kLayer1 || type == kLayer8 || type == kLayer32; }
    bool TypeVector() const { return type == kLayerVector; }
    bool Type32() const { return type == kLayer32 || type == kLayerText; }
    bool TypeFolder() const { return type == kLayerFolder; }
    // The layer starts a clipping group: a pass-through folder, or a layer neither clipped nor a mask.
    bool Base() const;
    bool OpenFolder() const { return folderOpen; }
    void SetOpenFolder(bool open) { folderOpen = open; }

    // ---- Edit stamp --------------------------------------------------------------------------------------
    void Edit();
    bool IsEdited() const { return edited; }
    uint64_t EditTime() const { return editTime; }

    // ---- Effect and halftone -----------------------------------------------------------------------------
    bool EffectTypeWc() const { return effect == 1 || effect == 2; }
    void SetEffectType(int value) { effect = value; }
    void SetEffectWcPixel(int px);
    void SetEffectWcAlpha(int value) { wcEdgeAlpha = value; }
    // 8-bit layers only: stores the screen (at least 5 lines per inch) and builds it at the document's
    // resolution; type 0 clears it. resizeDots resizes the dot image to the density image.
    void SetHalftone(int32_t halftoneType, int lines, bool resizeDots);

    // ---- Questions ---------------------------------------------------------------------------------------
    bool Movable() const;
    bool Rotable() const;
    // Allocated tiles only (fill values do not count); a text layer and a folder always, a vector layer never.
    bool PixelExists() const;

    // ---- Vector objects ----------------------------------------------------------------------------------
    CVectorObject* Vector(int i) const;
    int VectorNum() const { return vectors.count; }
    void SetVectorCount(int n) { vectorCount = n; }
    int VectorCount() const { return vectorCount; }
    int IncVectorCount() { return ++vectorCount; }
    bool VectorVisible() const;
    // Deletes each listed object that is in the list, with its selection flag; others are ignored.
    void VectorDelete(const std::vector<CVectorObject*>& objects);
    // Deletes the selected objects of a vector layer.
    void VectorDelete();
    // The kind of the first selected object; false as soon as a selected object has another kind (and for
    // a layer that is not a vector layer); true with out untouched when nothing is selected.
    bool SelectedVectorType(int32_t* out) const;
    // Where a new object goes in the list.
    int VectorAddIndex() const;
    // Selects exactly the listed indexes (vector layers only).
    void VectorSelect(const std::vector<int>& indexes);

    // ---- Memory ------------------------------------------------------------------------------------------
    // Bytes of allocated tiles, levels, caches and buffers.
    int64_t Size() const;
    // Kilobytes of the image data the view shows.
    int64_t SizeView() const;

    // ---- Per-thread compositing state (slot t of 0 .. 11) ------------------------------------------------
    // Held by the document's compositor (CLayerCompositeScratch); a layer outside a document has none
    // (null buffers, false flags).
    // A negative t is slot 0; t above 11 has none (null).
    CImage32* FolderBuffer(int t);
    CImage32* ClipBuffer(int t);
    NRECT* DirtyRect(int t);
    // A t outside 0 .. 11 is slot 0.
    void SetFirstFolder(bool v, int t);
    void SetFirstClip(bool v, int t);
    bool FirstFolder(int t) const;
    bool FirstClip(int t) const;

    // ---- Derived images ----------------------------------------------------------------------------------
    // Fits both thumbnails to the layer's aspect inside the configured thumbnail square.
    void ResizeThumb();
    void ClearThumb();
    void UpdateThumbClear() { ClearThumb(); }
    // Recounts the histograms (and clears the edited mark).
    void UpdateHistogram();

    // Thumbnails (engine/update/layer_thumb.cpp): the whole thumbnail, or the part that shows a rectangle
    // of the layer image, into the layer's own thumbnails or the given images.
    void UpdateThumb();
    void UpdateThumb(CImage32* colour, CImage8* density);
    void UpdateThumb(CImage32* colour, CImage8* density, int x, int y, int w, int h);
    void UpdateThumb(int x, int y, int w, int h);
    // The 32-bit image the compositor reads at a mipmap level (0 the image, 1 .. 7 the levels; the
    // watercolour images while an effect is on); null for other levels.
    CImageTile32* Img32View(int level);
    // Vector layers: the visible objects drawn into target (not cleared first), scaled from the canvas to
    // the target's size.
    void RenderObjects(CImage32* target);
    // The same into a tiled target, in bands of 256 rows so that only one band-sized plain image exists.
    // False when the band image could not be made.
    bool RenderObjects(CImageTile32* target, TProgressCallback progress);
    // Vector layers: the objects drawn into the navigator image (or target), then shown in the thumbnail.
    void UpdateNavi();
    void UpdateNavi(CImage32* target);
    void UpdateNaviClear();
    // The content cropped to its drawn pixels as a brush image (black ink with the coverage as alpha for
    // 1-bit and 8-bit layers); false, out untouched, for an empty layer or another kind.
    bool GetMultiBrushImage(CImage32& out);

    // Refreshes after edits (engine/update/layer_update.cpp). Each answers false when a tile of a derived
    // image could not be allocated; the derived image then stays consistent (the missing cell is empty)
    // and the next whole refresh rebuilds it.
    bool OnUpdate();
    // The rectangle is in layer pixels; it is widened to whole tiles.
    bool OnUpdate(int x, int y, int w, int h);
    // While a stroke is drawn: fast mipmaps and the watercolour edge on the exact rectangle only.
    bool OnUpdateBrush(int x, int y, int w, int h);
    // When a stroke closes: the thumbnail only.
    void OnUpdateBrushClose(int x, int y, int w, int h);
    void OnUpdateClear();
    // Rebuilds the stored screen at the document's resolution and resizes the dots.
    void SetHalftone();
    bool UpdateHalftone();
    bool UpdateHalftone(int x, int y, int w, int h);
    // Null rect: the whole layer.
    bool UpdateWcEdge(const NRECT* rect);

    // ---- Fields (document keys) --------------------------------------------------------------------------
    CDidudCore* engine = nullptr;
    int32_t type = kLayer32;
    int32_t id = 0;
    int32_t group = -1;
    int32_t parentId = -1;
    bool folderOpen = true;
    CImage32 thumb32;
    CImage8 thumb8;
    CImage32 navi;
    CImageTile32 image32;
    CImageTile8 image8;
    CImageTile1 image1;
    class_array_sel<CVectorEntry, kLayerMaxVectors> vectors;
    std::unique_ptr<CTextContent> text;
    int32_t tofsx = 0;
    int32_t tofsy = 0;
    int32_t vectorCount = 0;
    CHalftoneData halftone;
    int32_t layerWidth = 1;
    int32_t layerHeight = 1;
    // Where the last quarter turn left the turned image on the canvas, before the re-fit grew the image
    // over the whole canvas; null when none, or when the image changed size or place since. The next turn
    // turns this rectangle when the content lies inside it, so that a turn and its opposite give the layer
    // back as it was (LayerTurn).
    NRECT turnFrame;
    std::array<uint32_t, 256> histAll{};
    std::array<uint32_t, 256> histR{};
    std::array<uint32_t, 256> histG{};
    std::array<uint32_t, 256> histB{};
    bool edited = false;
    uint64_t editTime = 0;
    CMipmapTile32 mipmap32;
    CMipmapTile8 mipmap8;
    CMipmapTile2 mipmap1;
    CImageTile8 wcWork1;
    CImageTile8 wcWork2;
    CImageTile32 wcImage;
    CMipmapTile32 wcMipmap;
    CImage32 vectorCache;
    int32_t objectScroll = 0;
    // Pictures and panel frames pinned on the layer; null until the first one is added.
    std::unique_ptr<CDidudLayerOverlay> materials;

    // Whether the watercolour images are known to be empty, so switching the effect off costs nothing
    // while they stay so.
    bool wcEmpty = true;

private:
    static int FlagSlot(int t) { return t >= 0 && t < kLayerThreadSlots ? t : 0; }
    // Slot of a buffer: negative is 0, above 11 none (-1).
    static int BufferSlot(int t) { return t < 0 ? 0 : (t < kLayerThreadSlots ? t : -1); }
    struct TLayerCompositeScratch* Scratch(int slot);
    const struct TLayerCompositeScratch* FoundScratch(int slot) const;
    void ResizeMipmaps();
    void CopyVectors(const CDidudLayer* source, CDidudCore* engine);
};

inline TDidudLayerProp TDidudLayerProp::Of(const CDidudLayer& layer) { return layer.Prop(); }

}  // namespace vuvo
