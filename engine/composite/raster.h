// The layer compositor: flattens a document's layer stack into one 32-bit image, a band of canvas rows at
// a time. Every flattened rendering goes through one band routine (RasterizeSliceMT): export, printing,
// merging, the merged-image cache, the onion skin and the pixel queries.
//
// It honours layer order, visibility, opacity, the eighteen blend modes, folders (pass-through folders
// fold their visibility and opacity into their contents; other folders are composed in their own buffer
// and then blended like a layer), clipping groups, masking layers, draft layers, halftone screens, vector
// and text layers, materials, the animation frame shown and the engine's overlay images.
//
// Threads: a band uses thread slot t (0 .. 11; -1 is the calling thread and shares slot 0): slot t of
// every layer's folder and clip buffers and flags (held here, in CLayerCompositeScratch), and row cache t of every tiled image it reads (the
// calling thread reads through the images' line buffers). RasterizeFast hands its bands to the worker pool,
// each band on the slot of the worker that runs it, and returns when all are done; a band composed alone
// and the same band composed by a worker give the same bytes.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>

#include "core/dialog/progress.h"
#include "core/image/image32.h"
#include "core/geometry/rect.h"
#include "core/pixel/pixel.h"
#include "engine/layer/layer.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

class CDidudEngine;
class CDidudLayer;

// Band height of the whole-canvas renderings, and the most workers RasterizeFast uses.
inline constexpr int kRasterBandHeight = 128;
inline constexpr int kRasterMaxWorkers = 12;
// RasterizeFast composes each band in strips this wide (a multiple of the tile side).
inline constexpr int kRasterStripWidth = 1024;

// What a rendering shows. Every caller states every field; the defaults are those of a plain composite.
struct CRasterizeOption {
    TBpp32 bgColor = Bpp32(0);        // the band is filled with it first; 0 is transparent
    bool forceBlackWhite = false;     // layer colours become opaque black or white by luminance
    bool ignoreHalftone = false;      // screened 8-bit layers are drawn from their density
    bool forceBlack = false;          // layer colours become opaque black (after forceBlackWhite)
    bool includeDraft = false;        // draft layers and the contents of draft folders are drawn too
    bool screenVector = false;        // vector objects as on screen (guides) rather than for output
    bool skipText = false;            // text layers, and the text of image-with-text objects, left out
    int32_t folderId = -1;            // -1 the whole stack, else only the contents of that folder
    bool forTransform = false;        // with folderId: only raster layers and folders, drafts included
};

// The compositor's scratch of one layer in one thread slot: the folder's buffer, the clip group's buffer
// with its dirty rectangle, and the first-use flags of both.
struct TLayerCompositeScratch {
    CImage32 folderBuffer;
    CImage32 clipBuffer;
    NRECT dirtyRect;
    bool firstFolder = false;
    bool firstClip = false;
};

// A layer's two buffers of one slot before a rendering made them: 1 x 1 at 4 bytes each.
inline constexpr int64_t kUnmadeScratchBytes = 2 * 4;

// The scratch of every layer a document composes, by thread slot and layer (a layer keeps its address
// across undo). A layer reaches its own through its document (CDidudLayer::FolderBuffer and the rest).
// Each slot is touched only by the thread that owns it, as the layers' buffers were.
class CLayerCompositeScratch {
public:
    // Slot t's scratch of the layer, made on first use; null for a slot outside 0 .. 11 or when it could
    // not be made.
    TLayerCompositeScratch* Of(const CDidudLayer* layer, int t);
    // The same, null when it was never made.
    const TLayerCompositeScratch* Find(const CDidudLayer* layer, int t) const;
    // Drops slot t's scratch of layers the document no longer holds.
    void Prune(const CDidudEngine& doc, int t);
    // Bytes of the layer's buffers in every slot; a slot not made yet counts its two buffers at 1 x 1, as
    // they start.
    int64_t Bytes(const CDidudLayer* layer) const;

private:
    std::array<std::unordered_map<const CDidudLayer*, TLayerCompositeScratch>, kLayerThreadSlots> slots_;
};

class CDidudEngineRaster {
public:
    explicit CDidudEngineRaster(CDidudEngine* engine) : engine_(engine) {}

    CLayerCompositeScratch& Scratch() { return scratch_; }

    // Composes band k (canvas rows k * band height on) shifted right by s, with thread slot t: canvas
    // pixel (x, y) lands on band pixel (x + s, y - k * band height).
    void RasterizeSliceMT(CImage32* band, const CRasterizeOption* opt, int k, int s, int t);
    void RasterizeSlice(CImage32* band, const CRasterizeOption* opt, int k, int s) {
        RasterizeSliceMT(band, opt, k, s, -1);
    }
    // The canvas area whose top-left corner is (x, y), of the image's size, into the image (a dirty
    // rectangle of the view); thread slot t as above.
    void RasterizeRect(CImage32* image, const CRasterizeOption* opt, int x, int y, int t);
    // Tile (col, row) into a 128 x 128 image; any other size is left untouched.
    void RasterizeTile(CImage32* image, const CRasterizeOption* opt, int col, int row);

    // Whole-canvas renderings, band by band on the calling thread. Each answers true.
    bool Rasterize(CImage32* out, const CRasterizeOption* opt, TProgressCallback callback);
    void Rasterize(CImageTile32* out, const CRasterizeOption* opt);
    // Only the bands that meet canvas rows top .. top + height - 1; the 8-bit form stores ink density.
    bool Rasterize(CImageTile32* out, const CRasterizeOption* opt, int top, int height, TProgressCallback callback);
    bool Rasterize(CImageTile8* out, const CRasterizeOption* opt, int top, int height, TProgressCallback callback);
    // Band k alone into a canvas-wide, 128-row output; whether the canvas height is at least 128 k.
    bool RasterizePrint(CImageTile32* out, int k, const CRasterizeOption* opt);
    // One folder's contents composed and blended with the folder's own mode and opacity, or one raster
    // layer alone (1-bit and 8-bit ink in black), into a canvas-sized image.
    void RasterizeFolder(CImageTile32* out, const CDidudLayer* layer);
    // A folder's raster contents for the free transform; nothing for a non-folder.
    void RasterizeFolderForTransform(CImageTile32* out, const CDidudLayer* folder);
    // The canvas as distances |reference - ink density| (the bucket fill's reference image).
    void RasterizeBucket(CImageTile8* out, const CRasterizeOption* opt, int reference);

    CDidudEngine* Engine() const { return engine_; }

private:
    // The band routine: canvas pixel (x, y) lands on band pixel (x + sx, y + sy).
    void Compose(CImage32* band, const CRasterizeOption* opt, int sx, int sy, int t);
    void RasterizeRows(CImageTile32* out32, CImageTile8* out8, const CRasterizeOption* opt, int top, int height,
                       TProgressCallback callback, TBltType op8, int reference);

    CDidudEngine* engine_;
    CLayerCompositeScratch scratch_;
};

// The whole canvas into either or both outputs (a null one is skipped), composed in bands of 128 rows on
// the worker pool (at most 12 workers). The caller sizes the outputs to the canvas; every tile of a given
// output is allocated. Progress is reported and a cancel is ignored.
void RasterizeFast(CImageTile32* out32, CImageTile8* out8, CDidudEngine* engine, const CRasterizeOption* opt,
                   TProgressCallback callback);

// Tests only: off makes the band routine clear and blend whole buffers and read layers through the
// images' row buffers, the plain algorithm its shortcuts must match byte for byte.
void SetCompositeShortcutsForTesting(bool on);

}  // namespace vuvo
