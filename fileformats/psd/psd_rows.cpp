/*
 * Copies one row of a tiled image into a plain array, cell by cell. Each ReadRow hands ForCells a
 * lambda that copies a run from a present tile, or repeats the cell's fill value where the tile is
 * null.
 */
#include "fileformats/psd/psd_rows.h"

#include <algorithm>
#include <cstring>

namespace vuvo::psd {

namespace {

// Calls span(tile or null, fill, tileX, outIndex, count) for each run of the row inside one cell, after
// zeroing the parts outside the image.
template <class TTile, class Out, class Span>
void ForCells(const TTile& image, int x, int y, int w, Out* out, Span span) {
    // A negative w must count as 0, or the cast to size_t would turn it into a huge length.
    std::memset(static_cast<void*>(out), 0, sizeof(Out) * static_cast<size_t>(w > 0 ? w : 0));
    if (y < 0 || y >= image.height || w <= 0) return;
    int i = x < 0 ? -x : 0;
    // For a row wholly left or right of the image, end is not above i and the loop never runs.
    const int end = x + w > image.width ? image.width - x : w;
    const int row = y >> 7, ty = y & 127;
    while (i < end) {
        const int px = x + i;
        const int col = px >> 7;
        // Runs stop at cell edges: x = 100, w = 200 in a wide image gives 28, 128 and 44.
        const int n = std::min(end - i, 128 - (px & 127));
        span(image.Tile(col, row), image.FillValue(col, row), px & 127, ty, out + i, n);
        i += n;
    }
}

}  // namespace

void ReadRow(const CImageTile32& image, int x, int y, int w, TBpp32* out) {
    ForCells(image, x, y, w, out, [](const CImage32* tile, TBpp32 fill, int tx, int ty, TBpp32* o, int n) {
        if (tile)
            std::memcpy(static_cast<void*>(o), tile->PixelAddressNC(tx, ty), sizeof(TBpp32) * n);
        else
            for (int k = 0; k < n; ++k) o[k] = fill;
    });
}

void ReadRow(const CImageTile8& image, int x, int y, int w, uint8_t* out) {
    ForCells(image, x, y, w, out, [](const CImage8* tile, TBpp8 fill, int tx, int ty, uint8_t* o, int n) {
        if (tile)
            std::memcpy(o, tile->PixelAddressNC(tx, ty), n);
        else
            std::memset(o, fill.c, n);
    });
}

void ReadRow(const CImageTile1& image, int x, int y, int w, uint8_t* out) {
    ForCells(image, x, y, w, out, [](const CImage1* tile, TBpp8 fill, int tx, int ty, uint8_t* o, int n) {
        if (tile) {
            const uint8_t* bits = reinterpret_cast<const uint8_t*>(tile->PixelAddressY(ty));
            // The lowest bit comes first: pixel 10 is bit 2 of byte 1.
            for (int k = 0; k < n; ++k) o[k] = (bits[(tx + k) >> 3] >> ((tx + k) & 7)) & 1;
        } else {
            // Only the fill's low bit counts, so 255 gives 1.
            std::memset(o, fill.c & 1, n);
        }
    });
}

}  // namespace vuvo::psd
