// Rows of one band of a 1-bit tiled image put straight into its tiles, for decoders that produce whole
// picture rows in order. A cell gets a tile only at the first row that breaks its uniform value (the
// rows before are written then as that value); a cell that never breaks it ends as a fill value. So each
// row is touched once, no band of rows is buffered, and blank cells cost two word compares a row.
#pragma once

#include <cstdint>
#include <vector>

#include "tiles/tile/image_tile.h"

namespace vuvo {

class CBitTileBand {
public:
    explicit CBitTileBand(CImageTile1& image) : image_(image) {}
    CBitTileBand(const CBitTileBand&) = delete;
    CBitTileBand& operator=(const CBitTileBand&) = delete;

    // Starts band `band` (a row of cells) with `rows` rows: 128, or what is left at the image's foot.
    // False when that is not a band of the image or memory runs out.
    bool Start(int band, int rows);
    // Row r (0 .. rows - 1, in order) of the band, in the image's row layout: least significant bit first,
    // TilesX() * 16 bytes readable. Bits past the image's width are ignored (the tiles hold zeros there).
    void Put(int r, const uint8_t* row);
    // Ends the band: a cell that stayed uniform becomes its fill value (any tile it had is freed), a tile
    // gets zeros below the image's last row, and a cell whose tile could not be made is left empty.
    void Finish();

private:
    struct Cell {
        uint8_t* tile = nullptr;  // rows of the cell's tile, once a row broke the uniform value
        uint64_t value[2] = {};   // the uniform value (all clear or all set, within the width)
        bool lost = false;        // the tile could not be made
    };
    void Break(Cell& cell, int c, int r);

    CImageTile1& image_;
    int band_ = -1, rows_ = 0;
    uint64_t lastMask_[2] = {};  // the bits of the last cell inside the width
    std::vector<Cell> cells_;
};

}  // namespace vuvo
