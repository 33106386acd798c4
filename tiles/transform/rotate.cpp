// Half and quarter turns: the plain forms copy from the work image row by row of the result; the tiled forms
// walk the cells of the work copy and write each pixel to its turned place.
#include "tiles/transform/rotate.h"

#include <algorithm>
#include <cstddef>

#include "tiles/tile/tile_pixel_write.h"

namespace vuvo {

namespace {

// Left is counter-clockwise, the source's top right corner becoming the top left one; Right is
// clockwise, the bottom left corner becoming the top left one.
enum class Turn { Half, Left, Right };

// Where result pixel (x, y) comes from, for a source of W x H.
inline void SourceOf(Turn turn, int x, int y, int W, int H, int* sx, int* sy) {
    // For quarter turns the result is H wide and W high, so x runs below H and y below W. With a 4
    // x 3 source, result pixel (0, 0) comes from (3, 0) for Left and from (0, 2) for Right.
    switch (turn) {
    case Turn::Half:
        *sx = W - 1 - x;
        *sy = H - 1 - y;
        break;
    case Turn::Left:
        *sx = W - 1 - y;
        *sy = x;
        break;
    case Turn::Right:
        *sx = y;
        *sy = H - 1 - x;
        break;
    }
}

// Where source pixel (x, y) lands: the inverse of SourceOf.
inline void TargetOf(Turn turn, int x, int y, int W, int H, int* dx, int* dy) {
    // Must stay the exact inverse of the mapping above, or tiled and plain images would turn
    // differently. With a 4 x 3 source and Left, (3, 0) lands on (0, 0) and (0, 2) on (2, 3).
    switch (turn) {
    case Turn::Half:
        *dx = W - 1 - x;
        *dy = H - 1 - y;
        break;
    case Turn::Left:
        *dx = y;
        *dy = W - 1 - x;
        break;
    case Turn::Right:
        *dx = H - 1 - y;
        *dy = x;
        break;
    }
}

// 8- and 32-bit plain images: packed rows, read through the base address.
template <class Img>
bool TurnPlain(Img* img, Img* work, Turn turn, TProgressCallback progress) {
    // The two images must be distinct, because img is overwritten while the original pixels are
    // still being read from work. On failure here no pixel of img has been written.
    if (img == work || !work->Copy(*img)) return false;
    // Taken from work, since img changes its size in the next step for quarter turns.
    const int W = work->width, H = work->height;
    if (turn != Turn::Half && !img->Resize(H, W)) return false;
    const auto* src = work->PixelAddressNC(0, 0);
    const int outW = img->width, outH = img->height;
    // Visits each result pixel once, so whatever img held after the resize is overwritten.
    for (int y = 0; y < outH; ++y) {
        auto* row = img->PixelAddressNC(0, y);
        for (int x = 0; x < outW; ++x) {
            int sx, sy;
            SourceOf(turn, x, y, W, H, &sx, &sy);
            row[x] = src[static_cast<std::ptrdiff_t>(sy) * W + sx];
        }
        CallbackPercent(progress, y, outH);
    }
    return true;
}

// The 1-bit overload, preferred to the template for CImage1. Its pixels are not separately
// addressable elements, so they go through the pixel accessors instead of a row pointer.
bool TurnPlain(CImage1* img, CImage1* work, Turn turn, TProgressCallback progress) {
    if (img == work || !work->Copy(*img)) return false;
    const int W = work->width, H = work->height;
    if (turn != Turn::Half && !img->Resize(H, W)) return false;
    const int outW = img->width, outH = img->height;
    for (int y = 0; y < outH; ++y) {
        for (int x = 0; x < outW; ++x) {
            int sx, sy;
            SourceOf(turn, x, y, W, H, &sx, &sy);
            img->PixelSetNC(x, y, work->PixelGet(sx, sy));
        }
        CallbackPercent(progress, y, outH);
    }
    return true;
}

// Declared without a general body: a tiled kind lacking a specialisation below fails to link
// rather than reading its fill wrongly. x and y are relative to the tile.
template <class Tiled>
typename Tiled::PixelType CellPixel(const typename Tiled::TileType* tile, typename Tiled::FillType fill, int x, int y);

template <>
TBpp32 CellPixel<CImageTile32>(const CImage32* tile, TBpp32 fill, int x, int y) {
    return tile != nullptr ? tile->PixelGetNC(x, y) : fill;
}
template <>
TBpp8 CellPixel<CImageTile8>(const CImage8* tile, TBpp8 fill, int x, int y) {
    return tile != nullptr ? tile->PixelGetNC(x, y) : fill;
}
template <>
TBpp1 CellPixel<CImageTile1>(const CImage1* tile, TBpp8 fill, int x, int y) {
    // The fill of a 1-bit image is a whole byte of which the lowest bit counts, so 255 reads as 1.
    return tile != nullptr ? tile->PixelGet(x, y) : TBpp1{static_cast<uint8_t>(fill.c & 1)};
}

// Goes from source to target, unlike the plain forms, so that whole absent cells can be passed
// over without visiting their pixels.
template <class Tiled>
bool TurnTiled(Tiled* img, Tiled* work, Turn turn, TProgressCallback progress) {
    if (img == work || !work->Copy(*img)) return false;
    const int W = work->width, H = work->height;
    if (W <= 0 || H <= 0) return true;  // an empty image stays empty
    // Both branches have to leave img reading as 0, because the loop below stores nothing for
    // absent cells with a fill of 0. A half turn keeps the size, so clearing is enough.
    if (turn == Turn::Half)
        img->Clear();
    else if (!img->Resize(H, W))
        return false;
    constexpr int kSize = Tiled::kTileSize;
    const int rows = work->TilesY(), columns = work->TilesX();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const auto* tile = work->Tile(c, r);
            const auto fill = work->FillValue(c, r);
            // An absent cell with another fill value is still written out pixel by pixel, as its
            // turned area need not match one cell of the result.
            if (tile == nullptr && fill.c == 0) continue;
            const int x0 = c * kSize, y0 = r * kSize;
            // Cells at the right and lower edges are cut to the image: with W = 300, column 2
            // covers x from 256 to 299. Without this TargetOf would give negative coordinates,
            // which Store does not check.
            const int x1 = std::min(x0 + kSize, W), y1 = std::min(y0 + kSize, H);
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    int dx, dy;
                    TargetOf(turn, x, y, W, H, &dx, &dy);
                    // One source cell may spread over several target cells. In a half turn with W
                    // = 300, x from 0 to 127 lands on 299 down to 172, across columns 2 and 1.
                    // Store finds or makes the target tile for each pixel, and makes none for a
                    // value the absent cell already reads as.
                    tile_write::Store(img, dx, dy, CellPixel<Tiled>(tile, fill, x - x0, y - y0));
                }
            }
        }
        CallbackStep(progress, r, rows);
    }
    return true;
}

}  // namespace

// In this and the following forms, work is only scratch space for the caller: on success it is
// left holding the picture as it was before the turn.
bool Rot180(CImage8* img, CImage8* work, TProgressCallback progress) { return TurnPlain(img, work, Turn::Half, progress); }
bool Rot180(CImage32* img, CImage32* work, TProgressCallback progress) { return TurnPlain(img, work, Turn::Half, progress); }
bool RotLeft(CImage8* img, CImage8* work, TProgressCallback progress) { return TurnPlain(img, work, Turn::Left, progress); }
bool RotLeft(CImage32* img, CImage32* work, TProgressCallback progress) { return TurnPlain(img, work, Turn::Left, progress); }
bool RotRight(CImage1* img, CImage1* work, TProgressCallback progress) { return TurnPlain(img, work, Turn::Right, progress); }
bool RotRight(CImage8* img, CImage8* work, TProgressCallback progress) { return TurnPlain(img, work, Turn::Right, progress); }
bool RotRight(CImage32* img, CImage32* work, TProgressCallback progress) {
    return TurnPlain(img, work, Turn::Right, progress);
}

// The tiled forms return false for the same reasons as the plain ones: img and work being one
// image, a failed copy or a failed resize. A tile that cannot be made during the walk is not
// reported; its pixels are skipped and the result is still true.
bool Rot180Tile(CImageTile1* img, CImageTile1* work, TProgressCallback progress) {
    return TurnTiled(img, work, Turn::Half, progress);
}
bool Rot180Tile(CImageTile8* img, CImageTile8* work, TProgressCallback progress) {
    return TurnTiled(img, work, Turn::Half, progress);
}
bool Rot180Tile(CImageTile32* img, CImageTile32* work, TProgressCallback progress) {
    return TurnTiled(img, work, Turn::Half, progress);
}
bool RotLeftTile(CImageTile1* img, CImageTile1* work, TProgressCallback progress) {
    return TurnTiled(img, work, Turn::Left, progress);
}
bool RotLeftTile(CImageTile8* img, CImageTile8* work, TProgressCallback progress) {
    return TurnTiled(img, work, Turn::Left, progress);
}
bool RotLeftTile(CImageTile32* img, CImageTile32* work, TProgressCallback progress) {
    return TurnTiled(img, work, Turn::Left, progress);
}
bool RotRightTile(CImageTile1* img, CImageTile1* work, TProgressCallback progress) {
    return TurnTiled(img, work, Turn::Right, progress);
}
bool RotRightTile(CImageTile8* img, CImageTile8* work, TProgressCallback progress) {
    return TurnTiled(img, work, Turn::Right, progress);
}
bool RotRightTile(CImageTile32* img, CImageTile32* work, TProgressCallback progress) {
    return TurnTiled(img, work, Turn::Right, progress);
}

}  // namespace vuvo
