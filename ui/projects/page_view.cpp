// The project window's page list: one row per spread, the left-hand page left of the centre line and the
// right-hand page right of it, drawn into the view image and copied to the window. Hit tests use the
// rectangles the last drawing pass stored in the pages.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/blit/blt_info.h"
#include "core/geometry/rect.h"
#include "core/text/text_encoding.h"
#include "tiles/draw/line_draw.h"
#include "toolkit/scroll_bar_fit.h"
#include "toolkit/scrollbar.h"
#include "ui/panels/panel_draw.h"
#include "ui/projects/project_view.h"
#include "vector/text/text_render.h"

namespace vuvo {
namespace {

constexpr TBpp32 kPageViewBack{0xFF808080u};
constexpr TBpp32 kPageViewRow{0xFFE0E0E0u};
constexpr TBpp32 kPageViewBlack{0xFF000000u};
constexpr TBpp32 kPageViewRed{0xFFFF0000u};
constexpr TBpp32 kPageViewGrey{0xFFA0A0A0u};

void PageViewBlend(CImage32* dst, const CImage32* src, int x, int y, unsigned char opacity) {
    CBltInfo<TBpp32> info;
    info.operation = kBltNormal;
    info.opacity = opacity;
    dst->Blt(&info, x, y, src);
}

// A red line drawn twice, the second time a pixel further down when it is flatter than 45 degrees, else a
// pixel to the right.
void PageViewCross(CImage32* image, int x0, int y0, int x1, int y1) {
    DrawLine(image, x0, y0, x1, y1, kPageViewRed, 255);
    // A line of exactly 45 degrees counts as steep and is doubled to the right.
    const bool flat = std::abs(x1 - x0) > std::abs(y1 - y0);
    const int dx = flat ? 0 : 1, dy = flat ? 1 : 0;
    DrawLine(image, x0 + dx, y0 + dy, x1 + dx, y1 + dy, kPageViewRed, 255);
}

std::u16string PageViewNumber(int64_t n) { return ToUnicodeString(std::to_string(n)); }

}  // namespace

// Without a scroll bar the list stands at its top.
int CDidudProjectView::ScrollPos() const { return scrollBar ? scrollBar->Position() : 0; }

void CDidudProjectView::OnResize(HWND window, int w, int h) {
    view.Resize(w, h);
    if (scrollBar) {
        // The bar has to fit the new height before UpdateView reads its position.
        FitScrollBar(scrollBar, LayerNum(), thumbSize, h);
        ForceScrollBar(scrollBar);
    }
    UpdateView(window);
}

// Redraws the whole list in page order and stores each visible page's rectangle for PageAt, so
// hits are right only after a redraw that follows a scroll or a change of pages.
void CDidudProjectView::UpdateView(HWND window) {
    const int W = view.width, h = thumbSize, s = ScrollPos();
    const int c = W / 2;
    view.Fill(kPageViewBack);
    CImage32 image;
    for (int i = 0; i < PageNum(); ++i) {
        CDidudPage& page = pages[static_cast<size_t>(i)];
        // Cleared first, so a page scrolled out of sight keeps no old rectangle that could still
        // be hit.
        page.viewRect.SetNull();
        const int64_t m = PageNumber(i);
        const int row = LayerPos(i);
        // With rows of 200 pixels and a scroll position of 150, row 1 starts at 50.
        const int rowTop = row * h - s;
        const int neighbor = NeighborIndex(i);
        const CDidudPage* other = Page(neighbor);
        // The other half of a spread: the flagged neighbour's document covers this page too.
        const bool partner = !page.spread && other && other->spread;
        // The first page of a row paints its background; a later one would wipe out its
        // neighbour's thumbnail.
        if (i == 0 || LayerPos(i - 1) != row) {
            view.Fill(0, rowTop, W, h, kPageViewRow);
            const int R = std::max(W - 1, 1), B = rowTop + std::max(h - 1, 1);
            PanelFrame(&view, 0, rowTop, R, B, kPageViewBlack, 255);
        }
        int T = static_cast<int>(h * 0.92);
        if (view.FillTest(0, rowTop, W, h)) {
            GetPageThumb(i, &image);
            const int L = image.width;
            T = image.height;
            const bool left = Side(i) == 1;
            // Leaves three free pixels on either side of the centre column c: a left-hand
            // thumbnail ends at c - 4, a right-hand one starts at c + 4.
            const int x = left ? c - 3 - L : c + 4;
            const int y = rowTop + h / 2 - T / 2;
            unsigned char opacity = 255;
            // While dragging, the page under the pointer fades most. The next test comes second,
            // so the dragged page gets 128 even when the pointer is over it.
            if (dragging && i == hover) opacity = 96;
            if (dragging && i == dragSource) opacity = 128;
            PageViewBlend(&view, &image, x, y, opacity);
            if (i == currentPage) {
                PanelFrame(&view, x - 1, y - 1, x + L, y + T, kPageViewRed, 168);
                PanelFrame(&view, x - 2, y - 2, x + L + 1, y + T + 1, kPageViewRed, 168);
            } else if (i == hover && !dragging) {
                view.Fill(x, y, L, T, kPageViewRed, 24);
            }
            if (partner) {
                view.Fill(x, y, L, T, kPageViewBlack, 32);
                PageViewCross(&view, x + 1, y + 1, x + L - 2, y + T - 2);
                PageViewCross(&view, x + L - 2, y + 1, x + 1, y + T - 2);
            }
            page.viewRect.Set(x, y, L, T);
            if (!partner) {
                const std::u16string text = PageLabel(i);
                int lx = x + L + 5;
                if (left) {
                    // Room for the label left of the thumbnail, by number of digits and doubled
                    // for a spread's two numbers: page 12 gets 14 pixels, or 28 as a spread.
                    int e = m < 10 ? 10 : m < 100 ? 14 : 18;
                    if (page.spread) e *= 2;
                    lx = x - e;
                }
                TBpp32 colour = kPageViewBlack;
                // The later tests win, so a disabled number is grey even where one of the others
                // asked for red.
                if (page.Exists() && nombre && !page.hasComicTemplate) colour = kPageViewRed;
                if (page.nombrePos == kNombreHidden) colour = kPageViewRed;
                if (page.nombreDisabled) colour = kPageViewGrey;
                CTextRender render;
                render.SetColor(colour);
                CTextDC dc(&view);
                NRECT covered;
                render.DrawString(&dc, text, lx, y + T - 10, &covered, true);
            }
        }
        // Rows with an odd page number get three short marks on the centre line, in the middle and
        // 35 percent of the thumbnail height above and below it.
        if ((m & 1) != 0) {
            const double cy = rowTop + h / 2;
            for (const double shift : {0.0, -T * 0.35, T * 0.35})
                DrawLine(&view, c, cy - 3 + shift, c, cy + 3 + shift, kPageViewBlack, 128);
        }
    }
    // Drawn after all rows so that the dragged page lies on top, centred on the pointer.
    const CDidudPage* dragged = Page(dragSource);
    if (dragging && dragged && hover != dragSource) {
        GetPageThumb(dragSource, &image);
        const int L = image.width, T = image.height;
        const int x = mouseX - L / 2, y = mouseY - T / 2;
        // Half transparent where a drop would do nothing; over another page it is solid with a
        // shadow, matching the test in OnMouseUp.
        if (!ValidIndex(hover)) {
            PageViewBlend(&view, &image, x, y, 128);
        } else {
            view.Fill(x + 3, y + 3, L, T, kPageViewBlack, 96);
            view.Blt(x, y, &image);
        }
    }
    view.Display(window, 0, displayOffsetY);
}

std::u16string CDidudProjectView::PageLabel(int i) const {
    std::u16string text = PageViewNumber(PageNumber(i));
    const int neighbor = NeighborIndex(i);
    const CDidudPage* page = Page(i);
    const CDidudPage* other = Page(neighbor);
    // One flag on either page is enough, so both pages of a spread yield the same text.
    if (page && other && (page->spread || other->spread)) {
        // The left-hand page's number first.
        const bool firstOfRow = neighbor > i;
        // The earlier page stands on the left when pageDir is not 0. For pages numbered 4 and 5
        // that gives "4/5", and "5/4" when pageDir is 0.
        const bool mFirst = firstOfRow == (pageDir != 0);
        const std::u16string n = PageViewNumber(PageNumber(neighbor));
        text = mFirst ? text + u"/" + n : n + u"/" + text;
    }
    return text;
}

// Searches from the last page back, so where rectangles overlap the one drawn later is hit.
// Returns -1 when there is none.
int CDidudProjectView::PageAt(int x, int y) const {
    for (int i = PageNum() - 1; i >= 0; --i)
        if (pages[static_cast<size_t>(i)].viewRect.Inside(x, y)) return i;
    return -1;
}

// Selects the page under the pointer and marks it as a possible drag source; the drag itself
// starts in OnMouseMove.
void CDidudProjectView::OnMouseDown(HWND window, int x, int y, int /*button*/) {
    mousePressed = true;
    pressX = x;
    pressY = y;
    // The hover of the last move decides, as the press itself makes no hit test.
    if (ValidIndex(hover)) {
        currentPage = hover;
        dragSource = hover;
    }
    UpdateView(window);
}

void CDidudProjectView::OnMouseMove(int x, int y) {
    mouseX = x;
    mouseY = y;
    // The first move after a double click drops the drag source its press has set, so that opening
    // a page does not end in dragging it.
    if (doubleClicked) {
        doubleClicked = false;
        dragging = false;
        dragSource = -1;
    }
    hover = PageAt(x, y);
    // The drag starts once the pointer leaves the pressed page, even for empty space, and lasts
    // until the button is released.
    if (ValidIndex(dragSource) && hover != dragSource) dragging = true;
}

int CDidudProjectView::OnMouseUp(HWND /*window*/, int /*x*/, int /*y*/, int /*button*/, bool* moved) {
    bool dummy = false;
    if (!moved) moved = &dummy;
    *moved = false;
    // A drop outside the pages or back on the source changes nothing.
    if (dragging && ValidIndex(dragSource) && ValidIndex(hover) && hover != dragSource) {
        CDidudPage page = std::move(pages[static_cast<size_t>(dragSource)]);
        pages.erase(pages.begin() + dragSource);
        // The page ends up at index hover in either direction: dragging A of A B C D to index 2
        // leaves B C D, then gives B C A D. That is why hover is also the new current page.
        pages.insert(pages.begin() + hover, std::move(page));
        currentPage = hover;
        // The move has shifted indexes, and with them which pages are neighbours, so the spreads
        // are worked out again.
        UpdateSpreadPage();
        *moved = true;
    }
    dragSource = -1;
    dragging = false;
    mousePressed = false;
    return 0;
}

// Returns the page found by the last mouse move, or -1, and leaves a flag for the next move to act
// on.
int CDidudProjectView::OnDoubleClick(HWND /*window*/) {
    doubleClicked = true;
    return ValidIndex(hover) ? hover : -1;
}

void CDidudProjectView::OnMouseWheel(HWND window, int notches) {
    // A disabled bar has nothing to scroll (its range is left from an earlier fit).
    if (!scrollBar || !scrollBar->Enabled() || notches == 0) return;
    // A notch scrolls a quarter of a row: two notches at a thumbSize of 200 move 100 pixels. The
    // 64-bit sum cannot overflow before it is clamped to the bar's range.
    const int64_t step = static_cast<int64_t>(notches) * (thumbSize / 4);
    const int64_t target = std::clamp<int64_t>(scrollBar->Position() + step, scrollBar->Min(), scrollBar->Max());
    scrollBar->SetPosition(static_cast<int>(target));
    ForceScrollBar(scrollBar);
    UpdateView(window);
}

}  // namespace vuvo
