// CHalftoneData: building a screen from a ruling and a resolution, copying it, and reading its pixels.
#include "tiles/screen/halftone.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vuvo {

namespace {

// floor(a / b) for b > 0: the screen repeats to the left and above the origin too.
int64_t FloorDivide(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

constexpr TBpp1 kClear{0};
constexpr TBpp1 kSet{0xFF};

}  // namespace

int CHalftoneData::CellSide(THalftoneType type, double lines, int dpi) {
    if (type != kHalftoneCircle && type != kHalftoneXLine && type != kHalftoneYLine) return -1;
    if (!(lines > 0.0) || !std::isfinite(lines) || dpi <= 0) return -1;
    double c = dpi / lines;
    if (type == kHalftoneCircle) c /= 1.4142135623730951;
    // Also catches the infinity of a ruling too small to divide by.
    if (!(c < kHalftoneMaxCell)) return kHalftoneMaxCell;
    return std::clamp(static_cast<int>(std::round(c)), kHalftoneMinCell, kHalftoneMaxCell);
}

bool CHalftoneData::Create(THalftoneType type, double lines, int dpi) {
    const int n = CellSide(type, lines, dpi);
    if (n < 0) return false;
    // Built aside and swapped in, so a failure leaves the previous screen in use.
    CHalftoneData next;
    next.type_ = type;
    next.Alloc();
    const bool ok = type == kHalftoneCircle ? next.CreateCircle(n)
                    : type == kHalftoneXLine ? next.CreateXLine(n)
                                             : next.CreateYLine(n);
    if (!ok) return false;
    next.cellWidth_ = next.cells_[0].width;
    next.cellHeight_ = next.cells_[0].height;
    Swap(next);
    return true;
}

void CHalftoneData::Clear() {
    base_.clear();
    base_.shrink_to_fit();
    cells_.clear();
    cells_.shrink_to_fit();
}

void CHalftoneData::Alloc() {
    Clear();
    base_ = std::vector<CImage1>(kLevels);
    cells_ = std::vector<CImage1>(kLevels);
}

bool CHalftoneData::Copy(const CHalftoneData& other) {
    if (&other == this) return true;
    CHalftoneData next;
    if (!other.cells_.empty()) {
        next.Alloc();
        for (int i = 0; i < kLevels; ++i) {
            if (!next.base_[i].Copy(other.base_[i]) || !next.cells_[i].Copy(other.cells_[i])) return false;
        }
    }
    next.low_ = other.low_;
    next.high_ = other.high_;
    next.frac_ = other.frac_;
    next.cellWidth_ = other.cellWidth_;
    next.cellHeight_ = other.cellHeight_;
    next.type_ = other.type_;
    Swap(next);
    return true;
}

void CHalftoneData::Swap(CHalftoneData& other) {
    std::swap(low_, other.low_);
    std::swap(high_, other.high_);
    std::swap(frac_, other.frac_);
    base_.swap(other.base_);
    cells_.swap(other.cells_);
    std::swap(cellWidth_, other.cellWidth_);
    std::swap(cellHeight_, other.cellHeight_);
    std::swap(type_, other.type_);
}

const CImage1* CHalftoneData::Cell(int level) const {
    return level >= 0 && level < static_cast<int>(cells_.size()) ? &cells_[level] : nullptr;
}

const CImage1* CHalftoneData::Base(int level) const {
    return level >= 0 && level < static_cast<int>(base_.size()) ? &base_[level] : nullptr;
}

int CHalftoneData::Low(int level) const { return level >= 0 && level < kLevels ? low_[level] : -1; }
int CHalftoneData::High(int level) const { return level >= 0 && level < kLevels ? high_[level] : -1; }
int CHalftoneData::Frac(int level) const { return level >= 0 && level < kLevels ? frac_[level] : -1; }

// x and y are already reduced into the cell.
TBpp1 CHalftoneData::CellPixel(int level, int64_t x, int64_t y) const {
    return cells_[level].PixelGet(static_cast<int>(x), static_cast<int>(y)).c != 0 ? kSet : kClear;
}

TBpp1 CHalftoneData::Pixel(int x, int y, int value) const {
    if (value <= 0) return TBpp1{0};
    if (value >= 255) return TBpp1{1};
    if (cells_.empty()) return TBpp1{0};
    const int64_t cx = x - FloorDivide(x, cellWidth_) * cellWidth_;
    const int64_t cy = y - FloorDivide(y, cellHeight_) * cellHeight_;
    return cells_[value].PixelGet(static_cast<int>(cx), static_cast<int>(cy));
}

TBpp1 CHalftoneData::DitherPixel(int x, int y, int value) const {
    if (value <= 0) return kClear;
    if (value >= 255) return kSet;
    if (cells_.empty()) return kClear;
    // Block and position inside it, in 64 bits so that no position overflows.
    const int64_t bx = FloorDivide(x, cellWidth_);
    const int64_t by = FloorDivide(y, cellHeight_);
    const int64_t cx = x - bx * cellWidth_;
    const int64_t cy = y - by * cellHeight_;
    const int f = frac_[value];
    if (type_ != kHalftoneCircle) {
        if (f <= 0) return CellPixel(value, cx, cy);
        const int o = kHalftoneOrder[((by & 7) << 3) | (bx & 7)];
        return CellPixel(f < o ? low_[value] : high_[value], cx, cy);
    }
    const int64_t s = bx + by;
    const bool odd = (s & 1) != 0;
    if (odd && value < 128) return kClear;
    if (!odd && value >= 128) return kSet;
    if (f <= 0) return CellPixel(value, cx, cy);
    // The ordered dither follows the 45-degree lattice of the checkerboard.
    const int64_t u = FloorDivide(s, 2) + bx;
    const int o = kHalftoneOrder[(((by - u) & 7) << 3) | (u & 7)];
    const int hi = high_[value];
    if (hi == 128 || hi == 255) {
        // The next pattern up is a full block.
        return f >= o ? kSet : CellPixel(low_[value], cx, cy);
    }
    return CellPixel(f >= o ? hi : low_[value], cx, cy);
}

}  // namespace vuvo
