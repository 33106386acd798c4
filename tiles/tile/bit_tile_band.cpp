// CBitTileBand: each 16-byte cell row is handled as two 64-bit words.
#include "tiles/tile/bit_tile_band.h"

#include <cstring>

namespace vuvo {

namespace {

// Sorts the rows of one band into tiles and fill values as they arrive. Start makes one Cell per
// tile column, Put compares each cell's 16 bytes with the uniform value taken from row 0 and calls
// Break at the first difference, and Finish writes the outcome to the image. The calls must run
// Start, then Put for row 0 upwards without gaps, then Finish, because cells_ carries the state
// between them.
constexpr int kSide = CImageTile1::kTileSize;
constexpr int kChunk = CImageTile1::kChunkBytes;
static_assert(kChunk == 16, "a cell row is two 64-bit words");

// The mask of the first `pixels` bits of a 64-bit word (pixels clamped to 0 .. 64).
uint64_t LowBits(int pixels) {
    // A shift by the full 64 bits is undefined in C++, so a whole word is answered separately.
    if (pixels >= 64) return ~uint64_t{0};
    if (pixels <= 0) return 0;
    return (uint64_t{1} << pixels) - 1;
}

inline void StoreRow(uint8_t* dst, uint64_t a, uint64_t b) {
    std::memcpy(dst, &a, 8);
    std::memcpy(dst + 8, &b, 8);
}

}  // namespace

bool CBitTileBand::Start(int band, int rows) {
    if (band < 0 || band >= image_.TilesY() || rows < 1 || rows > kSide ||
        int64_t{band} * kSide + rows > image_.height)
        return false;
    try {
        cells_.assign(static_cast<size_t>(image_.TilesX()), Cell{});
    } catch (...) {
        return false;
    }
    band_ = band;
    rows_ = rows;
    // With two cells of 128 and a width of 200, lastPixels is 72: the first word is kept whole and
    // the second keeps its low 8 bits, 0xFF.
    const int lastPixels = image_.width - (image_.TilesX() - 1) * kSide;
    lastMask_[0] = LowBits(lastPixels);
    lastMask_[1] = LowBits(lastPixels - 64);
    return true;
}

// The new tile's contents are unset, so rows 0 to r - 1 are written here; Put stores row r itself
// once this returns.
void CBitTileBand::Break(Cell& cell, int c, int r) {
    CImage1* tile = image_.TileAllocUnfilled(c, band_);
    if (tile == nullptr) {
        // Put skips a lost cell from here on, so the allocation is not tried again for each later
        // row.
        cell.lost = true;
        return;
    }
    cell.tile = reinterpret_cast<uint8_t*>(tile->PixelAddressY(0));
    // Every row before this one held the uniform value.
    for (int k = 0; k < r; ++k) StoreRow(cell.tile + k * kChunk, cell.value[0], cell.value[1]);
}

void CBitTileBand::Put(int r, const uint8_t* row) {
    const int count = static_cast<int>(cells_.size());
    const auto step = [&](int c, uint64_t a, uint64_t b, uint64_t maskA, uint64_t maskB) {
        Cell& cell = cells_[static_cast<size_t>(c)];
        if (cell.tile == nullptr) {
            if (cell.lost) return;
            // Bit 0 of row 0 picks the candidate value. A mixed first row differs from it and
            // breaks at once, with no earlier rows to write.
            if (r == 0) {
                const bool set = (a & 1) != 0;
                cell.value[0] = set ? maskA : 0;
                cell.value[1] = set ? maskB : 0;
            }
            if (a == cell.value[0] && b == cell.value[1]) return;
            Break(cell, c, r);
            if (cell.tile == nullptr) return;
        }
        StoreRow(cell.tile + r * kChunk, a, b);
    };
    for (int c = 0; c + 1 < count; ++c) {
        uint64_t a, b;
        std::memcpy(&a, row + c * kChunk, 8);
        std::memcpy(&b, row + c * kChunk + 8, 8);
        step(c, a, b, ~uint64_t{0}, ~uint64_t{0});
    }
    // Masking keeps stray bits past the width from breaking a uniform last cell or reaching its
    // tile.
    if (count > 0) {
        const uint8_t* last = row + (count - 1) * kChunk;
        uint64_t a, b;
        std::memcpy(&a, last, 8);
        std::memcpy(&b, last + 8, 8);
        step(count - 1, a & lastMask_[0], b & lastMask_[1], lastMask_[0], lastMask_[1]);
    }
}

void CBitTileBand::Finish() {
    for (int c = 0; c < static_cast<int>(cells_.size()); ++c) {
        const Cell& cell = cells_[static_cast<size_t>(c)];
        if (cell.tile != nullptr) {
            // Rows below the image's last hold zeros, as in a filled tile.
            std::memset(cell.tile + rows_ * kChunk, 0, static_cast<size_t>((kSide - rows_) * kChunk));
            image_.SetFillValue(c, band_, TBpp8{0});
        } else if (cell.lost) {
            image_.SetFillValue(c, band_, TBpp8{0});
        } else {
            image_.TileFree(c, band_);
            image_.SetFillValue(c, band_, TBpp8{static_cast<uint8_t>(cell.value[0] & 1)});
        }
    }
    // With no cells left, a Put before the next Start does nothing.
    cells_.clear();
    band_ = -1;
}

}  // namespace vuvo
