/*
 * Keeps one byte per cell in a row-major array, marks cells from pixel rectangles and turns marked
 * cells back into pixel rectangles. Resize sets up the array, on the heap or as the single inline
 * byte, and the other methods bound their work by across_ and down_. After Free both counts are 0,
 * so marking does nothing and reading finds no dirty cell until the next Resize.
 */
#include "core/geometry/dirty_rect.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace vuvo {

namespace {

// Far beyond any canvas at 128-pixel cells (32760 x 32760 needs 65536 cells); a larger request is refused
// rather than attempted.
constexpr int64_t kMaxCells = int64_t{1} << 26;

}  // namespace

CDirtyRect::CDirtyRect() { Resize(128, 128, 128); }

CDirtyRect::~CDirtyRect() { Free(); }

void CDirtyRect::Free() {
    // The inline byte is part of the object and must not reach delete[].
    if (flags_ != &inlineFlag_) delete[] flags_;
    flags_ = nullptr;
    across_ = down_ = 0;
}

void CDirtyRect::Resize(int w, int h, int cell) {
    if (cell <= 0) return;
    Free();
    width_ = std::max(w, 0);
    height_ = std::max(h, 0);
    cell_ = cell;
    // Rounds up in 64 bits, since width plus cell could overflow an int: 300 pixels at cell 128
    // give 427 / 128 = 3 cells.
    int64_t across = (static_cast<int64_t>(width_) + cell - 1) / cell;
    int64_t down = (static_cast<int64_t>(height_) + cell - 1) / cell;
    int64_t count = across * down;
    uint8_t* flags = count <= kMaxCells ? new (std::nothrow) uint8_t[std::max<int64_t>(count, 1)] : nullptr;
    if (!flags) {
        width_ = height_ = cell_ = 128;
        across_ = down_ = 1;
        inlineFlag_ = 0;
        flags_ = &inlineFlag_;
        return;
    }
    across_ = static_cast<int>(across);
    down_ = static_cast<int>(down);
    flags_ = flags;
    SetNull();
}

void CDirtyRect::SetNull() {
    // After Free flags_ is null, which memset must not be given even for zero bytes.
    if (flags_) std::memset(flags_, 0, static_cast<size_t>(across_) * static_cast<size_t>(down_));
}

void CDirtyRect::Set(int cx, int cy, bool dirty) {
    if (cx < 0 || cy < 0 || cx >= across_ || cy >= down_) return;
    flags_[static_cast<size_t>(cy) * across_ + cx] = dirty ? 1 : 0;
}

void CDirtyRect::Add(const NRECT* r) {
    if (r->IsNull()) return;
    NRECT c = *r;
    // Align must come before Div, which truncates toward zero. With 128-pixel cells, x -10 and w
    // 20 align to -128 and 256, then divide to cell -1 and 2 cells; clamping to the grid leaves
    // cell 0.
    c.Align(cell_, cell_);
    c.Div(cell_);
    int64_t x0 = std::max(c.x, 0), y0 = std::max(c.y, 0);
    int64_t x1 = std::min<int64_t>(static_cast<int64_t>(c.x) + c.w, across_);
    int64_t y1 = std::min<int64_t>(static_cast<int64_t>(c.y) + c.h, down_);
    for (int64_t cy = y0; cy < y1; ++cy)
        for (int64_t cx = x0; cx < x1; ++cx) flags_[cy * across_ + cx] = 1;
}

void CDirtyRect::Add(int x, int y, int w, int h) {
    NRECT r(x, y, w, h);
    Add(&r);
}

void CDirtyRect::GetRect(NRECT* out) const {
    out->SetNull();
    for (int cy = 0; cy < down_; ++cy)
        for (int cx = 0; cx < across_; ++cx)
            if (flags_[static_cast<size_t>(cy) * across_ + cx]) {
                // Cells in the last column or row may reach past the area: at width 300 the third
                // spans 256 to 384.
                NRECT cellRect(cx * cell_, cy * cell_, cell_, cell_);
                out->Add(&cellRect);
            }
}

void CDirtyRect::GetRects(std::vector<NRECT>& out) const {
    out.clear();
    for (int cy = 0; cy < down_; ++cy)
        for (int cx = 0; cx < across_; ++cx)
            if (flags_[static_cast<size_t>(cy) * across_ + cx]) out.emplace_back(cx * cell_, cy * cell_, cell_, cell_);
}

bool CDirtyRect::IsNull() const {
    size_t n = static_cast<size_t>(across_) * static_cast<size_t>(down_);
    return std::none_of(flags_, flags_ + n, [](uint8_t f) { return f != 0; });
}

}  // namespace vuvo
