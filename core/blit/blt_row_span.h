// The span rule of the anti-aliased row fills: which pixels a span from x1 to x2 touches and with what
// weight. Shared by the 32-bit and 8-bit FillAA.
//
// The span runs from lo = min(x1, x2) to hi = max(x1, x2). Its first pixel (int)lo is weighted by the part
// of it the span covers, its last pixel (int)hi likewise, every pixel between gets the full opacity; a span
// inside one pixel gets the weight of its length. A span reaching past either end of the row is cut there:
// the cut end counts as fully covered (a start left of 0 would otherwise give a weight above 255).
#pragma once

#include <algorithm>
#include <cmath>

namespace vuvo {

struct AASpan {
    int start = 0;  // first and last pixel drawn, inside the row
    int end = -1;
    bool single = false;  // the span lies inside one pixel

    // False when nothing is to be drawn (the span misses the row, or an end is not a number).
    bool Set(int width, double x1, double x2, int opacity) {
        if (std::isnan(x1) || std::isnan(x2) || width <= 0) return false;
        const double lo = std::min(x1, x2), hi = std::max(x1, x2);
        if (hi < 0.0 || lo >= width) return false;
        first_ = lo < 0.0 ? -1 : static_cast<int>(lo);
        last_ = hi >= width ? width : static_cast<int>(hi);
        const double fracLo = first_ < 0 ? 0.0 : lo - first_;
        const double fracHi = last_ >= width ? 0.0 : hi - last_;
        start = std::max(first_, 0);
        end = std::min(last_, width - 1);
        single = first_ == last_;
        opacity_ = opacity;
        single_ = static_cast<int>((fracHi - fracLo) * 255) * opacity / 255;
        firstWeight_ = (255 - static_cast<int>(fracLo * 255)) * opacity / 255;
        lastWeight_ = opacity * static_cast<int>(fracHi * 255) / 255;
        return true;
    }

    // The weight (0 .. 255) of pixel i, start <= i <= end.
    int Weight(int i) const {
        if (single) return single_;
        if (i == first_) return firstWeight_;
        if (i == last_) return lastWeight_;
        return opacity_;
    }

private:
    int first_ = 0;
    int last_ = 0;
    int opacity_ = 0;
    int single_ = 0;
    int firstWeight_ = 0;
    int lastWeight_ = 0;
};

}  // namespace vuvo
