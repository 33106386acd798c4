// CDither: the kinds of binarisation and their thresholds.
#include "tiles/screen/dither.h"

#include <algorithm>

namespace vuvo {

namespace {

constexpr int kBayer4[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};

// x mod n in 0 .. n - 1 for n > 0, negative x included.
int Wrap(int x, int n) {
    // The remainder takes the sign of x, so -1 % 4 is -1 and becomes 3; the pattern thus continues
    // unbroken across 0.
    const int r = x % n;
    return r < 0 ? r + n : r;
}

}  // namespace

CDither::CDither() { SetType(kDitherHalftone); }

// An unknown type changes nothing. The matrix kinds rebuild the 4 x 4 matrix, so entries written
// with Set are lost and must be set again afterwards.
bool CDither::SetType(TDither type) {
    if (type < kDitherHalftone || type > kDitherVerticalLine) return false;
    type_ = type;
    switch (type) {
        case kDitherHalftone:
            return halftone_.Create(kHalftoneCircle, lines_, dpi_);
        case kDitherThreshold:
            return true;
        default:
            break;
    }
    SetSize(4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            int& entry = matrix_[static_cast<size_t>(y * 4 + x)];
            if (type == kDitherOrder) {
                entry = kBayer4[y * 4 + x];
            } else {
                // Consecutive entries run along a row or down a column, so as the value rises one
                // line fills up before the next begins.
                entry = type == kDitherHorizontalLine ? 4 * y + x : 4 * x + y;
            }
        }
    }
    return true;
}

// Only stores the numbers; the halftone screen picks them up at the next SetType(kDitherHalftone).
bool CDither::SetHalftoneInfo(int lines, int dpi) {
    if (lines <= 0 || dpi <= 0) return false;
    lines_ = lines;
    dpi_ = dpi;
    return true;
}

// Resizing also zeroes every entry, and a refused size leaves the old matrix in place.
bool CDither::SetSize(int n) {
    if (n < 1 || n > kDitherMaxSize) return false;
    size_ = n;
    matrix_.assign(static_cast<size_t>(n * n), 0);
    return true;
}

void CDither::Set(int x, int y, uint8_t value) {
    if (x < 0 || y < 0 || x >= size_ || y >= size_) return;
    matrix_[static_cast<size_t>(y * size_ + x)] = value;
}

void CDither::Clear() { std::fill(matrix_.begin(), matrix_.end(), 0); }

int CDither::Matrix(int x, int y) const {
    if (x < 0 || y < 0 || x >= size_ || y >= size_) return -1;
    return matrix_[static_cast<size_t>(y * size_ + x)];
}

bool CDither::Exists(int x, int y, uint8_t value) const {
    switch (type_) {
        case kDitherHalftone:
            return (halftone_.DitherPixel(x, y, value).c & 1) != 0;
        case kDitherThreshold:
            return value >= 128;
        default:
            break;
    }
    if (size_ <= 0) return false;
    const int entry = matrix_[static_cast<size_t>(Wrap(x, size_) + size_ * Wrap(y, size_))];
    // With size 4, entry 9 gives 16 * 9 = 144, so value 145 sets the pixel and 144 does not. The
    // cap at 255 means larger products are never exceeded by an 8-bit value.
    const int t = std::min(size_ * size_ * entry, 255);
    return value > t;
}

}  // namespace vuvo
