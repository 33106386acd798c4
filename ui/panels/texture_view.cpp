/*
 * Shows the host's patterns as a grid or a list, finds the one under the pointer and tiles the
 * selected one over a preview box. UpdateView draws by mode, and in the grid modes it also sets
 * the columns and rows that OnIndex and UpdateScrollbar read. OnMouseDown changes the selection
 * and tells the host what to do next; it redraws nothing, so the host calls UpdateView and
 * UpdateTexturePreview afterwards. The small pictures must have been made by
 * UpdateTextureListImage before list or catalogue mode can show them.
 */
#include "ui/panels/texture_view.h"

#include <algorithm>

#include "core/blit/blt_info.h"
#include "core/pixel/ui_colors.h"
#include "tiles/transform/stretch.h"
#include "toolkit/scroll_bar_fit.h"
#include "toolkit/scrollbar.h"
#include "ui/panels/panel_draw.h"
#include "ui/panels/panel_text.h"
#include "ui/ui_helpers.h"

namespace vuvo {
namespace {

constexpr TBpp32 kTextureWhite{0xFFFFFFFFu};
constexpr TBpp32 kTextureBlack{0xFF000000u};
constexpr TBpp32 kTextureRed{0xFFFF0000u};
constexpr int kTextureCell = 50;
constexpr int kTextureSmall = 25;

}  // namespace

void UpdateTextureListImage(CTextureInfo* t) {
    // The fixed 100-pixel canvas keeps the scale at a quarter for every pattern: a loop 40 pixels
    // wide covers 10 of the 25 columns and the rest stays clear.
    CImage32 work(100, 100);
    work.Fill(TBpp32{0});
    work.Blt(0, 0, &t->loop);
    t->listImage.Resize(kTextureSmall, kTextureSmall);
    Stretch32(&t->listImage, &t->image, 0, 0, kTextureSmall, kTextureSmall, kStretchAverage, nullptr);
    t->listLoop.Resize(kTextureSmall, kTextureSmall);
    Stretch32(&t->listLoop, &work, 0, 0, kTextureSmall, kTextureSmall, kStretchAverage, nullptr);
}

void CDidudTextureView::Initialize(TScrollBar* bar, int top, std::vector<CTextureInfo>* list) {
    scrollBar = bar;
    topOffset = top;
    textures = list;
}

int CDidudTextureView::BarPos() const { return scrollBar != nullptr ? scrollBar->Position() : 0; }

// Nothing is laid out here. After a change to a grid mode, columns and rows fit the new cell size
// only once UpdateView has run.
void CDidudTextureView::SetMode(int m) {
    if (m >= kTextureNormal && m <= kTextureCatalogue) mode = m;
}

void CDidudTextureView::SetActiveIndex(int i) {
    // The hover mark is dropped on every call, and an index out of range clears the selection
    // instead of keeping the old one.
    onIndex = -1;
    activeIndex = i >= 0 && i < Count() ? i : -1;
}

void CDidudTextureView::SetOnIndex(int i) {
    if (i == -1)
        onIndex = -1;
    else if (i >= 0 && i < Count())
        onIndex = i;
}

int CDidudTextureView::OnIndex(int x, int y) const {
    const int Y = y - topOffset + BarPos();
    // Division truncates toward zero: without this, points left of or above the list would hit the first
    // column or row.
    if (Y < 0) return -1;
    int index = 0;
    if (mode == kTextureList) {
        // A row spans the whole width, so y alone decides: a Y of 60 is entry 2.
        index = Y / kTextureSmall;
    } else {
        if (x < 0) return -1;
        const int c = mode == kTextureNormal ? kTextureCell : kTextureSmall;
        const int column = x / c, row = Y / c;
        // Rejects the strip right of the last column, whose points would otherwise count as
        // entries of the next row. Empty cells at the end of the last row fail the Count test
        // below.
        if (column >= columns || row >= rows) return -1;
        index = row * columns + column;
    }
    return index < 0 || index >= Count() ? -1 : index;
}

void CDidudTextureView::DrawThumb(CImage32* image, int x, int y, const CTextureInfo* t) {
    image->FillChecker(x, y, t->image.width, t->image.height, kTextureWhite, Bpp32(0xFFE0E0E0u), 6, 0, 0);
    UiBlit(image, &t->image, x, y);
}

void CDidudTextureView::DrawThumbPart(CImage32* image, int x, int y, const CTextureInfo* t) {
    image->FillChecker(x, y, t->listLoop.width, t->listLoop.height, kTextureWhite, Bpp32(0xFFE0E0E0u), 6, 0, 0);
    UiBlit(image, &t->listLoop, x, y);
    PanelFrame(image, x, y, x + 25, y + 25, kTextureBlack, 128);
}

void CDidudTextureView::UpdateViewGrid(int c) {
    const int W = view.width, s = BarPos(), n = Count();
    view.FillChecker(kTextureWhite, Bpp32(0xFFE8E8E8u), 5, 0, 0);
    columns = 0;
    int grown = 0, x = 0, r = 0;
    // Positions are kept so that the highlights can be drawn after all the thumbnails. DrawThumb
    // paints a picture at its own size, so a later neighbour could otherwise cover a frame.
    std::vector<std::pair<int, int>> places(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        places[i] = {x, r - s};
        if (c == kTextureCell)
            DrawThumb(&view, x, r - s, &(*textures)[i]);
        else
            DrawThumbPart(&view, x, r - s, &(*textures)[i]);
        // The next cell must end before the right edge, not on it: with 50-pixel cells a width of
        // 200 gives 3 columns, a width of 201 gives 4.
        if (x + 2 * c < W) {
            x += c;
        } else {
            if (columns == 0) columns = i + 1;
            // A wrap after the last entry adds no row: 6 entries in 3 columns make 2 rows.
            if (i != n - 1) ++grown;
            x = 0;
            r += c;
        }
    }
    if (columns == 0) columns = n;
    rows = grown + 1;
    for (int i = 0; i < n; ++i) {
        const auto [px, py] = places[i];
        if (i == onIndex) PanelFrame(&view, px, py, px + c - 1, py + c - 1, kTextureRed, 128);
        if (i == activeIndex) {
            PanelFrame(&view, px, py, px + c - 1, py + c - 1, kTextureRed, 196);
            PanelFrame(&view, px + 1, py + 1, px + c - 2, py + c - 2, kTextureRed, 196);
        }
    }
}

void CDidudTextureView::UpdateViewList() {
    const int W = view.width, s = BarPos(), n = Count();
    view.FillChecker(kTextureWhite, Bpp32(0xFFE8E8E8u), 5, 0, 0);
    for (int i = 0; i < n; ++i) {
        const int y = kTextureSmall * i - s;
        // When Fill returns false, the row's pictures and text are skipped.
        if (!view.Fill(0, y, W, kTextureSmall, kTextureWhite, 255)) continue;
        // One tint per row: the selection's stronger one wins over the hover tint.
        if (i == activeIndex)
            view.Fill(0, y, W, kTextureSmall, UIColorHighlight(), 128);
        else if (i == onIndex)
            view.Fill(0, y, W, kTextureSmall, UIColorHighlight(), 24);
        const CTextureInfo& t = (*textures)[i];
        view.FillChecker(0, y, t.listImage.width, t.listImage.height, kTextureWhite, Bpp32(0xFFE8E8E8u), 4, 0, 0);
        view.FillChecker(27, y, t.listLoop.width, t.listLoop.height, kTextureWhite, Bpp32(0xFFE8E8E8u), 4, 0, 0);
        UiBlit(&view, &t.listImage, 0, y);
        UiBlit(&view, &t.listLoop, 27, y);
        PanelFrame(&view, 27, y, 51, y + 24, kTextureBlack, 128);
        PanelText(&view, t.fileName, 60, y + 6, 13, kTextureBlack, i == activeIndex);
        PanelFrame(&view, 0, y, std::max(W - 1, 1), y + kTextureSmall, Bpp32(0xFF808080u), 255);
    }
}

void CDidudTextureView::UpdateView(HWND window) {
    if (mode == kTextureList)
        UpdateViewList();
    else
        UpdateViewGrid(mode == kTextureNormal ? kTextureCell : kTextureSmall);
    view.Display(window, 0, topOffset);
}

void CDidudTextureView::UpdateScrollbar() {
    if (scrollBar == nullptr) return;
    const int H = view.height;
    // List mode counts the entries themselves, because only the grid drawing sets rows.
    if (mode == kTextureNormal)
        FitScrollBar(scrollBar, rows, kTextureCell, H);
    else if (mode == kTextureList)
        FitScrollBar(scrollBar, Count(), kTextureSmall, H);
    else
        FitScrollBar(scrollBar, rows, kTextureSmall, H);
    ForceScrollBar(scrollBar);
}

void CDidudTextureView::OnResize(int w, int h, int pw, int ph) {
    view.Resize(w, h);
    preview.Resize(pw, ph);
    // Must follow the resize, since the tiling runs over the preview's new size.
    UpdateTexturePreview();
    UpdateScrollbar();
}

void CDidudTextureView::UpdateTexturePreview() {
    // The host owns the list and may have shortened it, so an index past the end is dropped before
    // it is used.
    if (activeIndex >= Count()) activeIndex = -1;
    preview.FillChecker(kTextureWhite, Bpp32(0xFFE8E8E8u), 5, 0, 0);
    if (activeIndex != -1) {
        const CImage32& L = (*textures)[activeIndex].loop;
        // The remainders repeat the picture from the top-left corner: with a loop 64 pixels wide,
        // preview column 70 shows loop column 6.
        for (int y = 0; y < preview.height; ++y)
            for (int x = 0; x < preview.width; ++x)
                preview.PixelSetDA(x, y, L.PixelGet(x % L.width, y % L.height), 255);
    }
    PanelFrame(&preview, 0, 0, std::max(preview.width - 1, 1), std::max(preview.height - 1, 1), kTextureBlack, 128);
}

CDidudTextureView::TResult CDidudTextureView::OnMouseDown(int x, int y, int button) {
    const int i = OnIndex(x, y);
    if (i == -1 || button != 1) return {0, 0};
    // Compared before SetActiveIndex, or a first press would already look like one on the selected
    // pattern. The index returned with kind 2 is 0, not the pattern's.
    if (i == activeIndex) return {2, 0};
    SetActiveIndex(i);
    return {1, i};
}

CDidudTextureView::TResult CDidudTextureView::OnMouseMove(int x, int y, int) {
    mouseX = x;
    mouseY = y;
    onIndex = OnIndex(x, y);
    return {0, 0};
}

void CDidudTextureView::GetLoopImg(CImage32* dst, const CImage32* src) {
    // An empty source leaves dst untouched, and its zero size never reaches the remainders below.
    if (src->width < 1 || src->height < 1) return;
    for (int y = 0; y < dst->height; ++y) {
        const int sy = y % src->height;
        for (int x = 0; x < dst->width; ++x) dst->PixelSetDA(x, y, src->PixelGet(x % src->width, sy), 255);
    }
}

void CDidudTextureView::GetLoopImg(CImage32* dst, const CImage8* src) {
    if (src->width < 1 || src->height < 1) return;
    for (int y = 0; y < dst->height; ++y) {
        const int sy = y % src->height;
        // The 8-bit source serves as the opacity of black, not as a grey level.
        for (int x = 0; x < dst->width; ++x) dst->PixelSetDA(x, y, kTextureBlack, src->PixelGet(x % src->width, sy).c);
    }
}

void CDidudTextureView::GetLoopImg(CImage32* dst, const CImage1* src) {
    if (src->width < 1 || src->height < 1) return;
    for (int y = 0; y < dst->height; ++y) {
        const int sy = y % src->height;
        for (int x = 0; x < dst->width; ++x)
            if (src->PixelGet(x % src->width, sy).c != 0) dst->PixelSetDA(x, y, kTextureBlack, 255);
    }
}

}  // namespace vuvo
