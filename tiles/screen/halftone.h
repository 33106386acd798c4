// Screen tone: a grey level 0..255 at a pixel position turned into a dot or line pattern of bits.
//
// CHalftoneData holds 256 small square 1-bit cells, one per grey level, built for a screen ruling (lines per
// inch) at a resolution (dots per inch), and tables that place each level between the two neighbouring cells
// of different ink coverage; DitherPixel mixes those two cells with an 8 x 8 ordered dither over the cell
// blocks, so levels that share a cell still come out as distinct tones.
//
// Dot screens lie on a checkerboard of cell blocks: below grey 128 dots grow in the even blocks while the odd
// ones stay empty; above 128 the even blocks are full and the odd ones fill in. The checkerboard makes the
// dot pitch the cell side times sqrt 2, which Create divides out of the cell side.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/image/image1.h"
#include "core/pixel/pixel.h"

namespace vuvo {

enum THalftoneType : int {
    kHalftoneNone = 0,
    kHalftoneCircle = 1,  // round dots
    kHalftoneXLine = 2,   // horizontal lines
    kHalftoneYLine = 3,   // vertical lines
};

// Cell sides are kept within 2 .. kHalftoneMaxCell pixels. Coarser screens are clamped: at 1200 dpi only
// rulings under about 5 lines per inch reach the limit, and dot cells of that size already cost 1024 trial
// discs of 256 x 256 pixels (about a quarter of a second).
inline constexpr int kHalftoneMinCell = 2;
inline constexpr int kHalftoneMaxCell = 256;
// Cells of fewer pixels than this grow dots pixel by pixel; larger ones are cut from trial discs.
inline constexpr int kHalftoneSmallCellPixels = 256;
inline constexpr int kHalftoneTrialDiscs = 1024;

// The standard 8 x 8 Bayer matrix, rows from the top: the ordered dither between neighbouring cells.
inline constexpr std::array<int, 64> kHalftoneOrder = {
    0,  32, 8,  40, 2,  34, 10, 42,  //
    48, 16, 56, 24, 50, 18, 58, 26,  //
    12, 44, 4,  36, 14, 46, 6,  38,  //
    60, 28, 52, 20, 62, 30, 54, 22,  //
    3,  35, 11, 43, 1,  33, 9,  41,  //
    51, 19, 59, 27, 49, 17, 57, 25,  //
    15, 47, 7,  39, 13, 45, 5,  37,  //
    63, 31, 55, 23, 61, 29, 53, 21,
};

class CHalftoneData {
public:
    static constexpr int kLevels = 256;

    CHalftoneData() = default;
    CHalftoneData(const CHalftoneData& other) { Copy(other); }
    CHalftoneData& operator=(const CHalftoneData& other) {
        Copy(other);
        return *this;
    }
    ~CHalftoneData() { Clear(); }

    // Builds the cells and tables of a screen. The cell side is dpi / lines for line screens and
    // dpi / lines / sqrt 2 for dots, rounded half away from zero and kept within 2 .. kHalftoneMaxCell.
    // A type other than the three screens, a ruling that is not a finite number above 0, or a resolution of 0
    // or less is refused: false, and the screen built before stays as it was. So does a failed allocation.
    bool Create(THalftoneType type, double lines, int dpi);

    // The pixel of the screen for grey value v: 0 when not set, 0xFF when set. v <= 0 is never set and
    // v >= 255 always; other values read the cells, and an empty object (nothing built) sets nothing.
    // Positions outside the first cell repeat the screen, negative ones included (floor division).
    TBpp1 DitherPixel(int x, int y, int value) const;
    // The plain cell pixel of level v without the ordered dither: 0 or 1 (0 for v <= 0, 1 for v >= 255).
    TBpp1 Pixel(int x, int y, int value) const;

    // Deletes every cell and base image and both arrays.
    void Clear();
    // Two arrays of 256 new empty images.
    void Alloc();
    // A full copy of other: type, cell size, every base and cell image and the tables. False, leaving this
    // object unchanged, when memory is short.
    bool Copy(const CHalftoneData& other);

    THalftoneType Type() const { return type_; }
    int CellWidth() const { return cellWidth_; }
    int CellHeight() const { return cellHeight_; }
    bool Empty() const { return cells_.empty(); }
    // The cell of a level, or the pattern it was made from; null when nothing is built or the level lies
    // outside 0..255.
    const CImage1* Cell(int level) const;
    const CImage1* Base(int level) const;
    // For level i: the first level of the run of consecutive levels whose cells hold as many set pixels as
    // cell i; the first level after that run (at most 255); and i's place in the run in 64ths, or -1 when
    // the run is shorter than two levels. Levels outside 0..255 answer -1.
    int Low(int level) const;
    int High(int level) const;
    int Frac(int level) const;

    // Exchanges the screens.
    void Swap(CHalftoneData& other);

    // The cell side Create uses for a screen: -1 when the arguments are refused.
    static int CellSide(THalftoneType type, double lines, int dpi);

private:
    bool CreateCircle(int n);
    bool CreateXLine(int n) { return CreateLines(n, false); }
    bool CreateYLine(int n) { return CreateLines(n, true); }
    bool CreateLines(int n, bool columns);
    void MakeTables();
    TBpp1 CellPixel(int level, int64_t x, int64_t y) const;

    std::array<int, kLevels> low_{};
    std::array<int, kLevels> high_{};
    std::array<int, kLevels> frac_{};
    std::vector<CImage1> base_;
    std::vector<CImage1> cells_;
    int cellWidth_ = 1;
    int cellHeight_ = 1;
    THalftoneType type_ = kHalftoneNone;
};

// Set pixels of a 1-bit image, spare bits past the width not counted.
int CountSetPixels(const CImage1& image);

}  // namespace vuvo
