// The rebuild of a rectangle of the layer from its before-stroke copy plus the stroke buffers: every pixel
// becomes the before pixel with each pass (a buffer, an operation, a colour) blended over it once.
//
// Only the 128-pixel cells of the layer whose stroke area some pass buffer has drawn into are touched: the
// layer differs from its copy nowhere else, since every change of a stroke goes through its buffers, whose
// coverage never returns to 0. Those cells get their layer tile first, on the calling thread (a new tile's
// rows inside the rectangle are filled by the worker that rebuilds them); then rows are shared with the
// worker pool when the work is large, each worker reading the buffers and the copy in place or through its
// own row caches.
#pragma once

#include <cstdint>
#include <vector>

#include "core/blit/blt_info.h"
#include "core/geometry/rect.h"
#include "tiles/disc/circle_info.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

// One pass: a buffer in canvas coordinates, read at (x + offsetX, y + offsetY) for layer pixel (x, y),
// blended with the record's operation, opacity and colour. Exactly one source is set; 32-bit sources only
// onto 32-bit layers.
template <class P>
struct TStrokePass {
    CImageTile8* source8 = nullptr;
    CImageTile32* source32 = nullptr;
    CBltInfo<P> blt;
};

// What each coverage value makes of one uniform before-pixel under a pass's request, so that cells whose
// copy holds no tile are rebuilt by looking their pixels up instead of blending them. Kept by the caller
// from call to call; made again when the request or the before-pixel changes.
template <class P>
struct TCoverageTable {
    bool made = false;
    CBltInfo<P> blt;  // the request it was made for (the fields the row functions read)
    P before{};
    P pixel[256];

    bool Matches(const CBltInfo<P>& request, P value) const;
    void Make(const CBltInfo<P>& request, P value);
};

// The coverage each pixel of a stroke buffer had when its layer pixel was last rebuilt during the stroke,
// and for every row of every tile of it a floor: at most the smallest of the row's 128 values. Owned by
// the caller; emptied when a stroke starts.
struct CShownCoverage {
    CImageTile8 image;
    std::vector<uint8_t> floors;  // image row * TilesX() + tile column
    // The caller's word that the layer shows the buffer's coverage at every pixel but those drawn since
    // the last rebuild; false after Clear, a new size, or a rebuild that could not make or read a tile.
    bool synced = false;

    // Sized like a buffer of width x height (emptied when the size changes); false when memory is short.
    bool Fit(int width, int height);
    void Clear();
};

// Restores the cells of rect (layer coordinates, clipped to both images) that the passes reach, from
// before, and blends the passes over them in order.
//
// shown (optional, one 8-bit pass only, sized like that pass's buffer): the coverage last shown. A run of
// pixels whose coverage still equals it already shows the right pixels and is passed over; the others
// are rebuilt and recorded. The layer must not have changed since the previous call of the stroke but
// through these calls.
// table (optional, used with shown only): the caller's lookup for cells whose copy holds no tile.
// rise (used with shown only): no pixel of the buffer has changed since the previous call but by being
// raised to a value of at most rise (256: unknown), so a tile row whose floor is at least rise is passed
// over unread.
void CompositeStroke(CImageTile32* layer, CImageTile32* before, const NRECT& rect, int offsetX, int offsetY,
                     const TStrokePass<TBpp32>* passes, int count, CShownCoverage* shown = nullptr,
                     TCoverageTable<TBpp32>* table = nullptr, int rise = 256);
void CompositeStroke(CImageTile8* layer, CImageTile8* before, const NRECT& rect, int offsetX, int offsetY,
                     const TStrokePass<TBpp8>* passes, int count, CShownCoverage* shown = nullptr,
                     TCoverageTable<TBpp8>* table = nullptr, int rise = 256);

// A disc of the pen or the eraser not yet drawn into its buffer (buffer coordinates, the mask read at
// offset 0), as the threaded disc fill takes it.
struct TStrokeDisc {
    CCircleInfo<TBpp8> info;
    const CImageTile8* mask = nullptr;
    double x = 0.0;
    double y = 0.0;
    double r = 0.0;
    // Nothing else was drawn into the buffer since the last rebuild: with a synced record, only the pixels
    // the disc raises are rebuilt.
    bool alone = false;
};

// The same as CompositeStroke with one 8-bit pass, after the disc is drawn into the pass's buffer; the
// disc's rows are drawn and rebuilt together on the worker pool, each band by one worker while the band's
// rows are still in its cache. The pixels are those of the threaded disc fill followed by CompositeStroke.
void CompositeStrokeDisc(CImageTile32* layer, CImageTile32* before, const NRECT& rect, int offsetX, int offsetY,
                         const TStrokePass<TBpp32>& pass, CShownCoverage* shown, TCoverageTable<TBpp32>* table,
                         int rise, const TStrokeDisc& disc);
void CompositeStrokeDisc(CImageTile8* layer, CImageTile8* before, const NRECT& rect, int offsetX, int offsetY,
                         const TStrokePass<TBpp8>& pass, CShownCoverage* shown, TCoverageTable<TBpp8>* table, int rise,
                         const TStrokeDisc& disc);

// The coverage of layer columns x .. x + w - 1 at layer row y from a buffer read at the offset, 0 where
// the buffer does not reach (or is null); indexed by layer column - x. Reads through the buffer's line
// buffer (calling thread only).
const TBpp8* CoverageRow(CImageTile8* coverage, int x, int y, int w, int offsetX, int offsetY,
                         std::vector<TBpp8>& scratch);

// Copies rect of before into layer (the copy blit), clipped.
template <class Tiled>
void RestoreRect(Tiled* layer, Tiled* before, const NRECT& rect);

}  // namespace vuvo
