/*
 * Lays the host's swatches out as a scrolling grid and turns mouse events into pick requests or a
 * reordered list. UpdateView derives columns and rows from the view width, and OnIndex relies on
 * both, so hit tests fit the picture only once it has been drawn. OnMouseDown records the pressed
 * cell, OnMouseMove the hovered one, and OnMouseUp compares the two. Picks go back as a
 * CPaletteUpdate; the mouse methods leave activeIndex to the host.
 */
#include "ui/panels/palette_view.h"

#include <algorithm>

#include "engine/settings/ui_helpers.h"
#include "toolkit/scroll_bar_fit.h"
#include "toolkit/scrollbar.h"
#include "ui/panels/panel_draw.h"

namespace vuvo {
namespace {

constexpr TBpp32 kPaletteViewWhite{0xFFFFFFFFu};
constexpr TBpp32 kPaletteRed{0xFFFF0000u};
constexpr TBpp32 kPaletteBlue{0xFF0000FFu};

// The cell's frame, and the inner one of the active swatch.
void PaletteCellFrame(CImage32* image, int x, int y, int s, TBpp32 c, unsigned char o) {
    PanelFrame(image, x, y, x + std::max(s - 1, 1), y + std::max(s - 1, 1), c, o);
}
void PaletteInnerFrame(CImage32* image, int x, int y, int s, TBpp32 c, unsigned char o) {
    PanelFrame(image, x + 1, y + 1, x + 1 + std::max(s - 3, 1), y + 1 + std::max(s - 3, 1), c, o);
}

}  // namespace

void CDidudPaletteView::Initialize(TScrollBar* bar, int top, std::vector<CDidudPalette>* list) {
    scrollBar = bar;
    Initialize(top, list);
}

void CDidudPaletteView::Initialize(int top, std::vector<CDidudPalette>* list) {
    topOffset = top;
    palette = list;
}

int CDidudPaletteView::BarPos() const { return scrollBar != nullptr ? scrollBar->Position() : 0; }

int CDidudPaletteView::W() { return static_cast<int>(14 * UIMag()); }

void CDidudPaletteView::SetActiveIndex(int i) {
    if (i >= 0 && i < Count()) activeIndex = i;
}

void CDidudPaletteView::SetOnIndex(int i) {
    if (i == -1)
        hoverIndex = -1;
    else if (i >= 0 && i < Count())
        hoverIndex = i;
}

void CDidudPaletteView::SetColor(TBpp32 c) {
    for (int i = 0; i < Count(); ++i)
        if ((*palette)[i].color == c) {
            activeIndex = i;
            return;
        }
}

bool CDidudPaletteView::DeleteEnabled() const { return Count() > 0 && activeIndex >= 0 && activeIndex < Count(); }

// The pointer leads into the host's vector, so it stands for this swatch only until the list is
// next resized or reordered.
CDidudPalette* CDidudPaletteView::ActivePalette() const { return DeleteEnabled() ? &(*palette)[activeIndex] : nullptr; }

void CDidudPaletteView::EraseActive() {
    if (!DeleteEnabled()) return;
    palette->erase(palette->begin() + activeIndex);
    // Later swatches move down one place, so the old indexes would name different ones.
    hoverIndex = activeIndex = -1;
}

int CDidudPaletteView::OnIndex(int x, int y) const {
    const int s = W();
    const int Y = y - topOffset + BarPos();
    // Division truncates toward zero: without this, points left of or above the grid would hit column or
    // row 0.
    if (x < 0 || Y < 0) return -1;
    const int column = x / s, row = Y / s;
    // A point right of the last column must fail here, or it would count as a cell of the next
    // row: with 7 columns, column 7 of row 0 would give index 7.
    if (column >= columns || row >= rows) return -1;
    const int index = row * columns + column;
    return index >= Count() ? -1 : index;
}

void CDidudPaletteView::UpdateView(HWND window) {
    const int s = W(), p = BarPos(), width = view.width, n = Count();
    view.FillChecker(kPaletteViewWhite, Bpp32(0xFFE8E8E8u), 8, 0, 0);
    columns = 0;
    int grown = 0;
    int x = 0, y = 0, dropX = 0, dropY = 0;
    for (int i = 0; i < n; ++i) {
        const int y0 = y - p;
        view.Fill(x, y0, s, s, kPaletteViewWhite);
        view.Fill(x + 1, y0 + 1, s - 2, s - 2, (*palette)[i].color);
        PaletteCellFrame(&view, x, y0, s, Bpp32(0xFF000000u), 24);
        if (pressed && i == hoverIndex) dropX = x, dropY = y;
        x += s;
        // The next cell must end before the right edge, not on it: with 14-pixel cells a width of
        // 100 gives 7 columns, a width of 98 only 6.
        if (x + s >= width) {
            if (columns == 0) columns = i + 1;
            x = 0;
            y += s;
            // A wrap after the last swatch opens no new row, so 14 swatches in 7 columns make 2
            // rows.
            if (i != n - 1) ++grown;
        }
    }
    if (columns == 0) columns = n;
    rows = grown + 1;
    // Needs the finished column count. The layout is the inverse of OnIndex: with 7 columns,
    // swatch 9 sits in column 2 of row 1.
    for (int i = 0; i < n && columns > 0; ++i) {
        const int cx = (i % columns) * s, cy = (i / columns) * s - p;
        if (i == hoverIndex) PaletteCellFrame(&view, cx, cy, s, kPaletteRed, 128);
        if (i == activeIndex) {
            PaletteCellFrame(&view, cx, cy, s, kPaletteRed, 196);
            PaletteInnerFrame(&view, cx, cy, s, kPaletteRed, 196);
        }
    }
    // During a drag to another cell the grid fades under white and the dragged colour shows in the
    // hovered cell. The list itself changes only on release.
    if (pressed && hoverIndex != -1 && !locked && pressedIndex >= 0 && pressedIndex < n) {
        if (hoverIndex != pressedIndex) view.Fill(kPaletteViewWhite, 96);
        const int y0 = dropY - p;
        view.Fill(dropX, y0, s, s, kPaletteViewWhite);
        view.Fill(dropX + 1, y0 + 1, s - 2, s - 2, (*palette)[pressedIndex].color);
        PaletteCellFrame(&view, dropX, y0, s, kPaletteBlue, 255);
        PaletteInnerFrame(&view, dropX, y0, s, kPaletteBlue, 255);
    }
    view.Display(window, 0, topOffset);
}

CPaletteUpdate CDidudPaletteView::OnMouseDown(int x, int y, int b) {
    button = b;
    CPaletteUpdate result;
    if (swallowPress) {
        swallowPress = false;
        return result;
    }
    const int index = OnIndex(x, y);
    if (index == -1) return result;
    // A left press picks at once; a right one waits for OnMouseUp, which can tell a click from a
    // drag.
    if (b == 1) {
        result.kind = kPalettePick;
        result.index = index;
    }
    if (b == 1 || b == 2) {
        pressed = true;
        pressedIndex = index;
    }
    return result;
}

CPaletteUpdate CDidudPaletteView::OnMouseMove(int x, int y, int) {
    hoverIndex = OnIndex(x, y);
    return {};
}

CPaletteUpdate CDidudPaletteView::OnMouseUp(int, int, int) {
    CPaletteUpdate result;
    // The release point is ignored: hoverIndex from the last OnMouseMove decides. Both indexes are
    // checked against the list's present size, which the host may have changed since the press.
    if (pressed && pressedIndex != -1 && hoverIndex != -1 && pressedIndex < Count() && hoverIndex < Count()) {
        if (hoverIndex == pressedIndex && button == 2) {
            result.kind = kPalettePickBack;
            result.backIndex = pressedIndex;
        } else if (!locked) {
            std::vector<CDidudPalette>& list = *palette;
            // Rotating moves one swatch and keeps the order of the others: in A B C D E, dragging
            // 1 to 3 gives A C D B E, and 3 to 1 gives A D B C E.
            if (pressedIndex < hoverIndex)
                std::rotate(list.begin() + pressedIndex, list.begin() + pressedIndex + 1,
                            list.begin() + hoverIndex + 1);
            else if (hoverIndex < pressedIndex)
                std::rotate(list.begin() + hoverIndex, list.begin() + pressedIndex, list.begin() + pressedIndex + 1);
            // Also reached by a left release on the pressed cell, where nothing moves; index is
            // the swatch's place after the move.
            result.kind = kPalettePick;
            result.index = hoverIndex;
        }
    }
    pressed = false;
    pressedIndex = -1;
    return result;
}

CPaletteUpdate CDidudPaletteView::OnResize(int w, int h) {
    view.Resize(w, h);
    if (scrollBar != nullptr) {
        FitScrollBar(scrollBar, rows, W(), h);
        ForceScrollBar(scrollBar);
    }
    return {};
}

}  // namespace vuvo
