// The binarisation setting applied when gradients, textures and patterns are drawn onto 1-bit layers: a
// halftone dot screen, a 50 % threshold, or one of three 4 x 4 ordered matrices. The application keeps one
// instance in its settings and asks Exists for every pixel it draws.
#pragma once

#include <cstdint>
#include <vector>

#include "tiles/screen/halftone.h"

namespace vuvo {

enum TDither : int {
    kDitherHalftone = 0,        // the round-dot screen of the dither's ruling and resolution
    kDitherThreshold = 1,       // set from 128 on
    kDitherOrder = 2,           // 4 x 4 Bayer matrix
    kDitherHorizontalLine = 3,  // 4 x 4 ramp filled row by row
    kDitherVerticalLine = 4,    // 4 x 4 ramp filled column by column
};

// The names the dither dialog shows, indexed by the kinds.
inline constexpr const char* kDitherNames[] = {"Halftone", "50% Criteria", "Order (4x4 Dither)",
                                               "Horizontal Line (4x4 Dither)", "Vertical Line (4x4 Dither)"};

// Matrix sides SetSize accepts. A threshold is side^2 x entry, so sides past 16 reach 255 with their first
// few entries and mean nothing more.
inline constexpr int kDitherMaxSize = 16;

class CDither {
public:
    // A 60-line dot screen at 600 dpi, ready to use.
    CDither();

    // Stores the kind. The halftone kind rebuilds the screen from the stored ruling and resolution (false,
    // keeping the screen before, when that fails); the matrix kinds refill a 4 x 4 matrix. An unknown kind
    // is refused: false and nothing changes.
    bool SetType(TDither type);
    // Stores the ruling and resolution the next SetType(kDitherHalftone) builds from. Values of 0 or less
    // are refused: false and the previous values stay.
    bool SetHalftoneInfo(int lines, int dpi);
    // A side x side matrix, all 0. Sides outside 1 .. kDitherMaxSize are refused: false, nothing changes.
    bool SetSize(int n);
    // Stores value at (x, y) when both lie within 0 .. side - 1; otherwise nothing.
    void Set(int x, int y, uint8_t value);
    // Every matrix entry 0.
    void Clear();

    // Whether the pixel (x, y) of grey value v is set. Matrix kinds: v above side^2 x entry (at most 255), so
    // with side 4 the thresholds are 0, 16, .., 240. Negative positions repeat the pattern.
    bool Exists(int x, int y, uint8_t value) const;

    TDither Type() const { return type_; }
    int Size() const { return size_; }
    int Lines() const { return lines_; }
    int Dpi() const { return dpi_; }
    // Entry (x, y) of the matrix; -1 outside it.
    int Matrix(int x, int y) const;
    const CHalftoneData& Halftone() const { return halftone_; }

private:
    int size_ = 0;
    TDither type_ = kDitherHalftone;
    std::vector<int> matrix_;
    CHalftoneData halftone_;
    int lines_ = 60;
    int dpi_ = 600;
};

}  // namespace vuvo
