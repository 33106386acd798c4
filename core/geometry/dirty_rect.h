// CDirtyRect: a grid of dirty flags over an area in square cells (128 pixels, the tile size, in every use).
// The brush engine marks the cells a scripted brush touched and reads them back as one bounding rectangle
// or as one rectangle per cell.
#pragma once

#include <cstdint>
#include <vector>

#include "core/geometry/rect.h"

namespace vuvo {

class CDirtyRect {
public:
    // A 128 x 128 area in one 128-pixel cell.
    CDirtyRect();
    ~CDirtyRect();
    CDirtyRect(const CDirtyRect&) = delete;
    CDirtyRect& operator=(const CDirtyRect&) = delete;

    // Sizes the grid to ceil(w / cell) x ceil(h / cell) clear cells; cell < 1 changes nothing. When the
    // flags cannot be allocated (or the grid would be absurdly large) the grid falls back to one 128-pixel
    // cell held inline, so marks outside that cell are ignored. Negative sizes count as 0.
    void Resize(int w, int h, int cell);
    // Releases the flags, leaving a grid without cells.
    void Free();

    // Clears every flag.
    void SetNull();
    // Sets one cell's flag; cells outside the grid are ignored.
    void Set(int cx, int cy, bool dirty);
    // Marks every cell r touches: r is aligned outward to the cell grid first. A null r marks nothing.
    void Add(const NRECT* r);
    void Add(int x, int y, int w, int h);

    // The union of the dirty cells' pixel rectangles (not clipped to the area), or null when none is dirty.
    void GetRect(NRECT* out) const;
    // Replaces out's contents with one cell rectangle per dirty cell, row by row from the top.
    void GetRects(std::vector<NRECT>& out) const;
    bool IsNull() const;

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Across() const { return across_; }
    int Down() const { return down_; }
    int Cell() const { return cell_; }

private:
    int width_ = 0;
    int height_ = 0;
    int across_ = 0;
    int down_ = 0;
    int cell_ = 128;
    uint8_t inlineFlag_ = 0;
    uint8_t* flags_ = nullptr;  // across_ x down_ flags, row by row; may point at inlineFlag_
};

}  // namespace vuvo
