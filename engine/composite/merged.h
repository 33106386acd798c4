// Two companions of the compositor owned by the engine:
// - CDidudEngineMerged: a tiled copy of the flattened canvas with one validity bit per 128-pixel tile and
//   seven mipmap levels, and the document's dirty rectangle. The dirty rectangle is always kept (the
//   navigator redraws its preview from it); the tile cache is off until the developer bench switches it on.
// - CDidudEngineOverlay: at most eight images drawn above every layer, by the compositor and by the view
//   (a comic page's number).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry/rect.h"
#include "core/image/image32.h"
#include "tiles/mipmap/mipmap_tile.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

class CDidudEngine;

class CDidudEngineMerged {
public:
    explicit CDidudEngineMerged(CDidudEngine* engine);
    CDidudEngineMerged(const CDidudEngineMerged&) = delete;
    CDidudEngineMerged& operator=(const CDidudEngineMerged&) = delete;

    // The canvas got a new size: every tile becomes invalid.
    void OnResize(int w, int h);
    // The whole canvas, or a rectangle, changed. build: rebuild at once when the cache asks for that.
    void AddDirty();
    void AddDirty(int x, int y, int w, int h) { AddDirty(x, y, w, h, true); }
    void AddDirty(int x, int y, int w, int h, bool build);
    // The union of the rectangles marked since the caller last cleared it.
    NRECT& DirtyRect() { return dirty; }
    // Invalidates the tiles the rectangle meets (only while the cache is on); or every tile.
    void UpdateMerged(int x, int y, int w, int h);
    void UpdateMerged();
    bool MergedReady() const;
    // Rebuilds one tile.
    void BuildMerged(int col, int row);
    // Rebuilds the first invalid tile and answers false, or answers true when none is left (or the cache is
    // off); *percent is the share done.
    bool BuildMerged(int* percent);
    void BuildMergedAll();
    int64_t Size() const;

    CDidudEngine* engine;
    NRECT dirty;
    bool enabled = false;
    bool immediate = false;
    CImageTile32 merged;
    CMipmapTile32 mipmaps;
    std::vector<bool> valid;
    // Rebuilt tiles get a green frame, for the benchmarks that time the cache; the program never sets it.
    bool debugFrame = false;

private:
    int TilesAcross() const { return merged.TilesX(); }
};

class COverlayImage {
public:
    COverlayImage();
    // Copies the image in and rebuilds the levels; the position stays.
    void Set(const CImage32* image);
    void SetOfs(int ox, int oy) { x = ox, y = oy; }
    void Copy(const COverlayImage* other);

    CImageTile32 image;
    CMipmapTile32 mipmap;
    int32_t x = 0;
    int32_t y = 0;
};

inline constexpr int kMaxOverlays = 8;

class CDidudEngineOverlay {
public:
    explicit CDidudEngineOverlay(CDidudEngine* engine) : engine(engine) {}
    // Null when eight exist.
    COverlayImage* AddOverlay();
    COverlayImage* AddOverlay(const CImage32* image);
    // Deletes every overlay; answers how many there were.
    int ClearOverlay();
    COverlayImage* Overlay(int i) const;
    int OverlayNum() const { return count; }

    CDidudEngine* engine;
    std::unique_ptr<COverlayImage> images[kMaxOverlays];
    int count = 0;
};

}  // namespace vuvo
