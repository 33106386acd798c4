// Tile blits: copy or blend a rectangle between a tiled image and a plain image, or between two tiled
// images, with a blit record and the row functions of core/blt_row.h. The letters name the kinds joined,
// destination first: P a plain image, T a tiled image (BltP: tiled onto plain, BltT: plain into tiled,
// BltTT: tiled onto tiled, BltPP: plain onto plain).
//
// Every form clips the request once against both images (ClipBltInfo; ClipBltStrInfo for the stretch),
// then for each destination row fetches the source row (CachePush of a tiled source, the row itself of a
// plain one), calls the row function for the pair of pixel kinds and writes the row back (CachePop of a
// tiled destination). Rows of a tiled source that hold nothing are passed over when the operation allows
// it (SkipableOp): an empty tile row of a layer costs one test per pixel row.
//
// Row buffers: cache index -1 in the record means the images' own line buffers (one thread per image);
// index k (0 .. 11) means row cache k of every tiled image involved, so several workers may run one form on
// the same images at once, each on its own band of destination rows. A worker writing a tiled destination
// must find its tiles already made (TileAllocPosRect). An index an image cannot serve makes the form pass
// over every row; BltT and BltMask are for the calling thread only and draw nothing with k >= 0.
//
// Results: false when clipping leaves nothing to do (BltMask also when source and mask sizes differ, and
// every form when the two images are one object, since they would share a row buffer); true otherwise.
// BltP grows the record's dirty rectangle over the columns dx .. dx + w + 1 of every row it draws.
#pragma once

#include "core/blit/blt_info.h"
#include "core/image/image1.h"
#include "core/image/image32.h"
#include "core/image/image8.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

// ---- BltP: tiled source onto a plain destination (a CImageViewWin32 is a CImage32) ----
bool BltP(CBltInfo<TBpp32>* info, CImage32* dst, int dx, int dy, CImageTile32* src, int sx, int sy, int w, int h);
bool BltP(CBltInfo<TBpp32>* info, CImage32* dst, int dx, int dy, CImageTile8* src, int sx, int sy, int w, int h);
bool BltP(CBltInfo<TBpp32>* info, CImage32* dst, int dx, int dy, CImageTile1* src, int sx, int sy, int w, int h);
bool BltP(CBltInfo<TBpp8>* info, CImage8* dst, int dx, int dy, CImageTile8* src, int sx, int sy, int w, int h);
bool BltP(CBltInfo<TBpp8>* info, CImage8* dst, int dx, int dy, CImageTile32* src, int sx, int sy, int w, int h);
bool BltP(CBltInfo<TBpp8>* info, CImage8* dst, int dx, int dy, CImageTile1* src, int sx, int sy, int w, int h);
bool BltP(CBltInfo<TBpp1>* info, CImage1* dst, int dx, int dy, CImageTile1* src, int sx, int sy, int w, int h);
bool BltP(CBltInfo<TBpp1>* info, CImage1* dst, int dx, int dy, CImageTile8* src, int sx, int sy, int w, int h);
bool BltP(CBltInfo<TBpp1>* info, CImage1* dst, int dx, int dy, CImageTile32* src, int sx, int sy, int w, int h);

// ---- BltT: plain source into a tiled destination (calling thread only) ----
bool BltT(const CBltInfo<TBpp32>* info, CImageTile32* dst, int dx, int dy, const CImage32* src, int sx, int sy,
          int w, int h);
bool BltT(const CBltInfo<TBpp32>* info, CImageTile32* dst, int dx, int dy, const CImage8* src, int sx, int sy, int w,
          int h);
bool BltT(const CBltInfo<TBpp32>* info, CImageTile32* dst, int dx, int dy, const CImage1* src, int sx, int sy, int w,
          int h);
bool BltT(const CBltInfo<TBpp8>* info, CImageTile8* dst, int dx, int dy, const CImage8* src, int sx, int sy, int w,
          int h);
bool BltT(const CBltInfo<TBpp8>* info, CImageTile8* dst, int dx, int dy, const CImage32* src, int sx, int sy, int w,
          int h);
bool BltT(const CBltInfo<TBpp8>* info, CImageTile8* dst, int dx, int dy, const CImage1* src, int sx, int sy, int w,
          int h);
bool BltT(const CBltInfo<TBpp1>* info, CImageTile1* dst, int dx, int dy, const CImage1* src, int sx, int sy, int w,
          int h);
bool BltT(const CBltInfo<TBpp1>* info, CImageTile1* dst, int dx, int dy, const CImage8* src, int sx, int sy, int w,
          int h);
bool BltT(const CBltInfo<TBpp1>* info, CImageTile1* dst, int dx, int dy, const CImage32* src, int sx, int sy, int w,
          int h);

// ---- BltTT: tiled onto tiled ----
bool BltTT(const CBltInfo<TBpp32>* info, CImageTile32* dst, int dx, int dy, CImageTile32* src, int sx, int sy, int w,
           int h);
bool BltTT(const CBltInfo<TBpp32>* info, CImageTile32* dst, int dx, int dy, CImageTile8* src, int sx, int sy, int w,
           int h);
bool BltTT(const CBltInfo<TBpp32>* info, CImageTile32* dst, int dx, int dy, CImageTile1* src, int sx, int sy, int w,
           int h);
bool BltTT(const CBltInfo<TBpp8>* info, CImageTile8* dst, int dx, int dy, CImageTile8* src, int sx, int sy, int w,
           int h);
bool BltTT(const CBltInfo<TBpp8>* info, CImageTile8* dst, int dx, int dy, CImageTile32* src, int sx, int sy, int w,
           int h);
bool BltTT(const CBltInfo<TBpp8>* info, CImageTile8* dst, int dx, int dy, CImageTile1* src, int sx, int sy, int w,
           int h);
bool BltTT(const CBltInfo<TBpp1>* info, CImageTile1* dst, int dx, int dy, CImageTile1* src, int sx, int sy, int w,
           int h);
bool BltTT(const CBltInfo<TBpp1>* info, CImageTile1* dst, int dx, int dy, CImageTile8* src, int sx, int sy, int w,
           int h);
bool BltTT(const CBltInfo<TBpp1>* info, CImageTile1* dst, int dx, int dy, CImageTile32* src, int sx, int sy, int w,
           int h);

// ---- BltAnyway: onto a plain destination, drawing also the empty rows of a tiled source (they are passed
// over only for the normal blends 6 and 37). The source always rows through its own line buffer. ----
bool BltAnyway(const CBltInfo<TBpp32>* info, CImage32* dst, int dx, int dy, CImageTile32* src, int sx, int sy, int w,
               int h);
bool BltAnyway(const CBltInfo<TBpp32>* info, CImage32* dst, int dx, int dy, CImageTile8* src, int sx, int sy, int w,
               int h);
bool BltAnyway(const CBltInfo<TBpp32>* info, CImage32* dst, int dx, int dy, CImageTile1* src, int sx, int sy, int w,
               int h);
bool BltAnyway(const CBltInfo<TBpp32>* info, CImage32* dst, int dx, int dy, const CImage32* src, int sx, int sy,
               int w, int h);
bool BltAnyway(const CBltInfo<TBpp32>* info, CImage32* dst, int dx, int dy, const CImage8* src, int sx, int sy, int w,
               int h);

// ---- BltPP: plain onto plain, every row ----
bool BltPP(const CBltInfo<TBpp32>* info, CImage32* dst, int dx, int dy, const CImage8* src, int sx, int sy, int w,
           int h);
bool BltPP(const CBltInfo<TBpp8>* info, CImage8* dst, int dx, int dy, const CImage1* src, int sx, int sy, int w,
           int h);

// ---- BltMask: an 8-bit tiled source through an 8-bit tiled mask of the same size (read at the source's
// position) onto a tiled destination (calling thread only); rows where the mask holds nothing are passed
// over. ----
bool BltMask(const CBltInfo<TBpp32>* info, CImageTile32* dst, int dx, int dy, CImageTile8* src, int sx, int sy, int w,
             int h, CImageTile8* mask);
bool BltMask(const CBltInfo<TBpp8>* info, CImageTile8* dst, int dx, int dy, CImageTile8* src, int sx, int sy, int w,
             int h, CImageTile8* mask);
bool BltMask(const CBltInfo<TBpp1>* info, CImageTile1* dst, int dx, int dy, CImageTile8* src, int sx, int sy, int w,
             int h, CImageTile8* mask);

// ---- BltStrP: the sw x sh source area at (sx, sy) of a tiled image scaled onto the dw x dh area at (dx, dy) of
// a plain 32-bit image, sampling the nearest source pixel in 16.16 fixed point (the record's half-pixel flag
// moves every sample 512 / 65536 pixel right and down). ----
bool BltStrP(const CBltInfo<TBpp32>* info, CImage32* dst, double dx, double dy, double dw, double dh,
             CImageTile32* src, double sx, double sy, double sw, double sh);
bool BltStrP(const CBltInfo<TBpp32>* info, CImage32* dst, double dx, double dy, double dw, double dh,
             CImageTile8* src, double sx, double sy, double sw, double sh);
bool BltStrP(const CBltInfo<TBpp32>* info, CImage32* dst, double dx, double dy, double dw, double dh,
             CImageTile1* src, double sx, double sy, double sw, double sh);

}  // namespace vuvo
