// CDidudPaletteView: the swatch grid of the palette window. Square cells of trunc(14 x UIMag) pixels, edge
// to edge; a left press picks a swatch as the drawing colour, a right click as the background colour, and
// a drag moves a swatch to another cell unless the palette is locked. It works in place on the window's
// list of swatches and keeps none of its own.
//
// Coordinates are the host window's: x from the grid's left edge, y including `topOffset`. Points left of
// or above the grid hit nothing.
#pragma once

#include <vector>

#include "core/image/image_view.h"
#include "fileformats/xml/palette_file.h"
#include "platform/window_handle.h"

namespace vuvo {

class TScrollBar;

enum TPaletteUpdateKind : int { kPaletteNothing = 0, kPalettePick = 1, kPalettePickBack = 2 };

struct CPaletteUpdate {
    int kind = kPaletteNothing;
    int index = 0;
    int backIndex = 0;
};

class CDidudPaletteView {
public:
    CDidudPaletteView() = default;
    CDidudPaletteView(const CDidudPaletteView&) = delete;
    CDidudPaletteView& operator=(const CDidudPaletteView&) = delete;

    void Initialize(TScrollBar* bar, int top, std::vector<CDidudPalette>* list);
    void Initialize(int top, std::vector<CDidudPalette>* list);
    int BarPos() const;
    // The cell size.
    static int W();
    void ClearIndex() { hoverIndex = activeIndex = -1; }
    void SetActiveIndex(int i);
    void SetOnIndex(int i);
    // The first swatch of exactly this colour becomes active; none: unchanged.
    void SetColor(TBpp32 c);
    bool DeleteEnabled() const;
    CDidudPalette* ActivePalette() const;
    void EraseActive();

    void UpdateView(HWND window);
    int OnIndex(int x, int y) const;
    CPaletteUpdate OnMouseDown(int x, int y, int button);
    CPaletteUpdate OnMouseMove(int x, int y, int button);
    CPaletteUpdate OnMouseUp(int x, int y, int button);
    void OnDoubleClick() { swallowPress = true; }
    CPaletteUpdate OnResize(int w, int h);

    TScrollBar* scrollBar = nullptr;
    int topOffset = 0;
    bool locked = false;
    std::vector<CDidudPalette>* palette = nullptr;
    CImageViewWin32 view;
    int button = 1;
    bool pressed = false;
    int pressedIndex = -1;
    bool swallowPress = false;
    int hoverIndex = -1;
    int activeIndex = -1;
    int columns = 0;
    int rows = 1;

private:
    int Count() const { return palette != nullptr ? static_cast<int>(palette->size()) : 0; }
};

}  // namespace vuvo
