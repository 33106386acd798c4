/*
 * Sets a scroll bar's range and page from the sizes of content and view, and pulls back a position
 * the range no longer covers. Both FitScrollBar forms pass their sizes to Fit, which disables a
 * bar with nothing to scroll; the Force functions skip such a bar. They rely on the Max and page
 * already stored, so the fit comes first.
 */
#include "toolkit/scroll_bar_fit.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace vuvo {

namespace {

int ToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

void Fit(TScrollBar* bar, int64_t content, int view, int small, int large, int64_t page) {
    if (!bar) return;
    if (content > view) {
        bar->SetMax(ToInt(content));
        bar->SetSmallChange(small);
        bar->SetLargeChange(large);
        bar->SetPageSize(ToInt(page));
        if (!bar->Enabled()) bar->SetEnabled(true);
    } else {
        bar->SetPosition(0);
        if (bar->Enabled()) bar->SetEnabled(false);
    }
}

int LastPagePosition(const TScrollBar* bar) { return ToInt(int64_t{bar->Max()} - bar->PageSize()); }

}  // namespace

void FitScrollBar(TScrollBar* bar, int count, int unit, int view) {
    // Ten items of 30 in a view of 100 give Max 300 and page 101; the thumb then stops at 300 -
    // 101 + 1 = 200, content less view.
    Fit(bar, int64_t{count} * unit, view, unit / 3, unit, int64_t{view} + 1);
}

void FitScrollBar(TScrollBar* bar, int view, int content) { Fit(bar, content, view, 16, 32, view); }

int ScrollBarNPage(const TScrollBar* bar) { return bar ? bar->PageSize() : 0; }

void ForceScrollBar(TScrollBar* bar) {
    if (!bar || !bar->Enabled()) return;
    const int last = LastPagePosition(bar);
    if (bar->Position() > last) bar->SetPosition(last);
}

void ForceSetScrollBar(TScrollBar* bar, int position) {
    if (!bar || !bar->Enabled()) return;
    bar->SetPosition(std::min(position, LastPagePosition(bar)));
}

}  // namespace vuvo
