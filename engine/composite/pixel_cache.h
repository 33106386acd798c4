// CDidudPixelCache: the composed pixels behind a document's single-pixel questions (the eyedropper, the
// bucket fill, the colour readout): 128-pixel tiles for PixelGet and whole rows for CacheLine, each
// composed on first use and kept until the document changes (Clear). The document owns one and answers
// through it (CDidudEngine::PixelGet and CacheLine).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/pixel/pixel.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

class CDidudEngineRaster;
class CDidudSelect;

class CDidudPixelCache {
public:
    // A canvas of width x height, everything empty.
    void Resize(int width, int height);
    // Forgets what was composed; the sizes stay.
    void Clear();
    // Gives back every buffer.
    void Free();

    // The composed pixel; 0 outside the canvas or before Resize.
    TBpp32 PixelGet(int x, int y, CDidudEngineRaster& raster);
    // Row y of the composed canvas, with mark's mask drawn over it when given: null outside the canvas or
    // when memory for the rows ran out; never a row that was not composed.
    TBpp32* Line(int y, CDidudSelect* mark, CDidudEngineRaster& raster);

    // What it holds, for the memory estimate and tests.
    const CImageTile32& Tiles() const { return tiles_; }
    int Rows() const { return static_cast<int>(rows_.size()); }
    bool HoldsRow(int y) const { return y >= 0 && y < Rows() && rows_[static_cast<size_t>(y)] != nullptr; }

private:
    int width_ = 0;
    int height_ = 0;
    CImageTile32 tiles_;
    std::vector<std::unique_ptr<TBpp32[]>> rows_;
    // Carries a row that could not be kept until the next request.
    std::unique_ptr<TBpp32[]> spare_;
};

}  // namespace vuvo
