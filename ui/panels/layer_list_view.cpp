/*
 * Lays out and paints the layer list, and works out which row, column or drop place the mouse is
 * at. Row positions count from the bottom of the list while screen rows count from the top, and
 * the hit tests and the painting convert between the two in the same way. The hit tests read the
 * stored mouse position and the scroll bar, so the mouse handlers must store the position before
 * calling them. UpdateView settles the hover part and the drop marker, has DrawRow paint the rows
 * into one reused image, and then shows the view.
 */
#include "ui/panels/layer_list_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/blit/blt_info.h"
#include "core/dialog/message_pump.h"
#include "core/pixel/ui_colors.h"
#include "core/text/string_helpers.h"
#include "engine/document/engine.h"
#include "engine/material/material.h"
#include "engine/settings/system.h"
#include "engine/settings/ui_helpers.h"
#include "engine/text/engine_strings.h"
#include "tiles/disc/circle_fill_plain.h"
#include "tiles/draw/line_draw.h"
#include "tiles/tile/tile_blit.h"
#include "tiles/transform/stretch.h"
#include "toolkit/scroll_bar_fit.h"
#include "ui/panels/panel_draw.h"
#include "ui/panels/panel_text.h"
#include "ui/ui_helpers.h"
#include "view/view.h"

namespace vuvo {

namespace {

constexpr TBpp32 kLayerListGrey{0xFF808080u};
constexpr TBpp32 kLayerListWhite{0xFFFFFFFFu};
constexpr TBpp32 kLayerListBlack{0xFF000000u};
constexpr TBpp32 kLayerListLine{0xFF202020u};
constexpr TBpp32 kLayerListLinked{0xFF80E080u};
constexpr TBpp32 kLayerListKey{0xFF0000FFu};

// Hover parts (rendering step 3).
enum TLayerListHover : int {
    kListHoverNone = 0,
    kListHoverVisible = 1,
    // With Shift the highlight goes to every row except the hovered one, because those are the
    // layers a Shift press inverts.
    kListHoverVisibleShift = 2,
    kListHoverFolder = 3,
    kListHoverLink = 4,
};

// Drop markers.
enum TLayerListDrop : int { kListDropNone = 0, kListDropIntoFolder = 1, kListDropLine = 2 };

// Cuts toward zero: 41 at a magnification of 1.25 gives 51. Each metric is cut on its own, so
// column positions must be summed from the scaled widths, not scaled as a sum, or drawing and hit
// tests drift apart.
int LayerListM(double v) { return static_cast<int>(std::trunc(v * UIMag())); }

CDidudEngine* LayerListDoc(const CDidudView* cview) { return cview != nullptr ? cview->engine : nullptr; }

// Widens byte by byte, which is right for ASCII only. It is used here for numbers, not for layer
// names.
std::u16string LayerListAscii(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// The memory figure: kilobytes below 10000, else megabytes with at most one decimal.
std::u16string LayerListSizeText(int64_t kb) {
    // The step to megabytes divides by 1000, not 1024: 9999 stays "9999 kB" and 12345 becomes
    // "12.3 MB".
    if (kb < 10000) return LayerListAscii(std::to_string(kb)) + u" kB";
    return DoubleToStringN(static_cast<double>(kb) / 1000.0, 1) + u" MB";
}

std::u16string LayerListSimpleSuffix(const CDidudLayer& l) {
    // The mask role is tested before the type, so a masking layer shows no bit depth in the simple
    // view.
    if (l.masking) return l.maskingType == 1 ? u" (Stencil)" : u" (Mask)";
    switch (l.type) {
        case kLayer32: return u" (32bpp)";
        case kLayer8:
            if (l.halftoneType != kHalftoneNone)
                return u" (8bpp/" + LayerListAscii(std::to_string(l.halftoneLine)) + u"L)";
            return u" (8bpp)";
        case kLayer1: return u" (1bpp)";
        case kLayerVector: return u" (Vector)";
        default: return u"";
    }
}

std::u16string LayerListDepthText(const CDidudLayer& l) {
    switch (l.type) {
        case kLayer32: case kLayerText: return u"32:";
        case kLayer8: return u"8:";
        case kLayer1: return u"1:";
        case kLayerVector: return u"V:";
        default: return u"";
    }
}

// The type icon of a layer kind; -1 for folders.
int LayerListTypeIcon(int32_t type) {
    // Indices 4 and 5 are absent on purpose: DrawRow uses them for the mask and stencil icons,
    // which depend on the layer's role and not its type.
    switch (type) {
        case kLayer32: return 0;
        case kLayer8: return 1;
        case kLayer1: return 2;
        case kLayerVector: return 3;
        case kLayerText: return 6;
        default: return -1;
    }
}

// Scales a copy so that the caller's icon keeps its size. A null icon gives null, which lets the
// setters clear an icon.
std::unique_ptr<CImageViewWin32> LayerListIconCopy(const CImageViewWin32* icon) {
    if (icon == nullptr) return nullptr;
    auto copy = std::make_unique<CImageViewWin32>(icon->width, icon->height);
    copy->Copy(*icon);
    CDidudViewLayer::ResizeIcon(*copy);
    return copy;
}

}  // namespace

// Builds the strings without drawing. The simple view puts everything into the name, while the
// detail view fills a second line with mode or mask kind and memory size.
TLayerRowTexts LayerRowTexts(const CDidudLayer& L, bool detailView) {
    TLayerRowTexts texts;
    texts.name = L.name;
    if (L.materials && L.materials->Exists())
        texts.name += u" @" + LayerListAscii(std::to_string(L.materials->materials.count));
    if (!detailView) {
        texts.name += LayerListSimpleSuffix(L);
        return texts;
    }
    std::u16string opacity;
    // Integer division rounds down: 128 gives 50 and 254 gives 99, so only full opacity reaches
    // 100 and hides the figure.
    const int percent = L.alpha * 100 / 255;
    if (percent != 100) opacity = LayerListAscii(std::to_string(percent)) + u"%";
    std::u16string halftone;
    if (L.type == kLayer8 && L.halftoneType != kHalftoneNone)
        halftone = (opacity.empty() ? u"" : u" ") + LayerListAscii(std::to_string(L.halftoneLine)) + u"L";
    // The halftone part brings its own leading space when an opacity precedes it, giving "[50%
    // 60L]" or just "[60L]".
    if (!opacity.empty() || !halftone.empty()) texts.name += u" [" + opacity + halftone + u"]";
    // A masking layer shows its mask kind and depth in place of the blend mode. For the others the
    // mode is clamped to 0 .. 17 so that an odd value in a document cannot pick a string beyond
    // the mode names.
    if (L.masking)
        texts.detail = S(L.maskingType == 1 ? 117 : 116) + LayerListDepthText(L);
    else
        texts.detail = S(kStrModeFirst + std::clamp<int32_t>(L.mode, 0, 17));
    if (L.TypeBitmap()) texts.detail += u" " + LayerListSizeText(L.SizeView());
    return texts;
}

// ---- Life, icons, metrics --------------------------------------------------------------------------------

CDidudViewLayer::CDidudViewLayer() = default;
CDidudViewLayer::~CDidudViewLayer() = default;

// top is the height in the window at which UpdateView shows the view; mouse positions are compared
// with the view's own coordinates.
void CDidudViewLayer::Initialize(TScrollBar* bar, int top) {
    scrollBar = bar;
    topOffset = top;
}

// Keeps the given pointer and neither copies nor scales the image, so the icon must outlive the
// list. Other indices are ignored.
void CDidudViewLayer::SetLayerIcon(CImageViewWin32* icon, int i) {
    if (i >= 0 && i < 7) layerIcons[i] = icon;
}

void CDidudViewLayer::SetPinIcon(CImageViewWin32* icon, int i) {
    if (i >= 0 && i < 2) pinIcons[i] = icon;
}

// These icons are copied and scaled at the moment they are set, so a later change of the
// magnification reaches them only when they are set again.
void CDidudViewLayer::SetDraftIcon(const CImageViewWin32* icon) { draftIcon = LayerListIconCopy(icon); }
void CDidudViewLayer::SetLockIcon(const CImageViewWin32* icon) { lockIcon = LayerListIconCopy(icon); }
void CDidudViewLayer::SetClipIcon(const CImageViewWin32* icon) { clipIcon = LayerListIconCopy(icon); }

void CDidudViewLayer::SetFolderIcon(const CImageViewWin32* icon, int i) {
    if (i >= 0 && i < 2) folderIcons[i] = LayerListIconCopy(icon);
}

void CDidudViewLayer::ResizeIcon(CImageViewWin32& image) {
    const double mag = UIMag();
    if (mag == 1.0) return;
    // The pixels are saved first because the image is both source and target, and resizing it
    // would lose what is to be stretched.
    CImage32 original;
    original.Copy(image);
    image.Resize(static_cast<int>(std::trunc(image.width * mag)), static_cast<int>(std::trunc(image.height * mag)));
    Stretch32(&image, &original, 0, 0, image.width, image.height, kStretchAverage, nullptr);
}

// At least 1, because the hit tests divide by this height.
int CDidudViewLayer::H() { return std::max(1, LayerListM(40)); }
int CDidudViewLayer::INDENT_X() { return LayerListM(20); }
int CDidudViewLayer::CLIP_W() { return LayerListM(10); }
int CDidudViewLayer::VISIBLE_W() { return LayerListM(20); }
int CDidudViewLayer::LINK_W() { return LayerListM(16); }
int CDidudViewLayer::FOLDER_W() { return LayerListM(41); }
// Four pixels from the view's right edge, whatever the row's indent. The 0 returned without an
// icon is no usable position, so callers test gearIcon first.
int CDidudViewLayer::GearLeft() const { return gearIcon ? view.width - 4 - gearIcon->width : 0; }
int CDidudViewLayer::GearOfsY() const { return gearIcon ? LayerListM(40) / 2 - gearIcon->height / 2 + 1 : 0; }
int CDidudViewLayer::BarPos() const { return scrollBar != nullptr ? scrollBar->Position() : 0; }

// ---- The displayed list ----------------------------------------------------------------------------------

void CDidudViewLayer::LayerRows(const CDidudView* cview, std::vector<TLayerListRow>* rows) {
    rows->clear();
    LayerListRows(LayerListDoc(cview), rows);
}

// A clipped or masking layer moves right by CLIP_W to leave room for the clip mark: at
// magnification 1, depth 2 with clipping gives 2 * 20 + 10 = 50.
int CDidudViewLayer::RowLeft(const CDidudEngine& doc, const TLayerListRow& row) const {
    const CDidudLayer* l = doc.LayerAt(row.slot);
    const bool clipped = l != nullptr && (l->clipping || l->masking);
    return row.depth * INDENT_X() + (clipped ? CLIP_W() : 0);
}

// Finds the row from the stored mouseY alone; x plays no part. yInRow is also filled when the
// mouse is below the last row and the result is -1.
int CDidudViewLayer::CurrentPos(const CDidudView* cview, int* yInRow) const {
    const int y = mouseY;
    if (y < 0 || y >= view.height) return -1;
    const int rowH = H();
    const int Y = y + BarPos();
    if (yInRow) *yInRow = Y % rowH;
    std::vector<TLayerListRow> rows;
    LayerRows(cview, &rows);
    const int r = Y / rowH;
    const int n = static_cast<int>(rows.size());
    // Turns the screen row into a position from the bottom: with 4 rows of 40 pixels, scrolled by
    // 20, mouseY 70 gives Y = 90, screen row 2 and position 1.
    return Y >= 0 && r < n ? n - 1 - r : -1;
}

int CDidudViewLayer::CurrentPos(const CDidudView* cview) const { return CurrentPos(cview, nullptr); }

int CDidudViewLayer::CurrentRegion(const CDidudView* cview) const {
    const CDidudEngine* doc = LayerListDoc(cview);
    std::vector<TLayerListRow> rows;
    LayerRows(cview, &rows);
    const int p = CurrentPos(cview);
    if (p < 0 || doc == nullptr || p >= static_cast<int>(rows.size())) return kRegionNone;
    const TLayerListRow& row = rows[static_cast<size_t>(p)];
    const int left = RowLeft(*doc, row);
    const int x = mouseX;
    // The columns are tested from left to right, so each test only needs its right edge. The
    // folder column exists on folder rows only; on other rows the same place belongs to the body.
    if (x < left) return kRegionIndent;
    if (x < left + VISIBLE_W()) return kRegionVisible;
    if (x < left + VISIBLE_W() + LINK_W()) return kRegionLink;
    const CDidudLayer* l = doc->LayerAt(row.slot);
    if (l->TypeFolder() && x < left + VISIBLE_W() + LINK_W() + FOLDER_W()) return kRegionFolder;
    return kRegionBody;
}

// Positions at or beyond the end give the layer count, the slot above the whole stack, which a
// drop at the top needs. A negative position gives 0, a real slot, so callers must sort out -1
// themselves.
int CDidudViewLayer::AbsIndex(const CDidudView* cview, const std::vector<TLayerListRow>& rows, int pos) {
    const CDidudEngine* doc = LayerListDoc(cview);
    if (doc == nullptr || pos < 0) return 0;
    if (pos < static_cast<int>(rows.size())) return rows[static_cast<size_t>(pos)].slot;
    return doc->layers.count;
}

int CDidudViewLayer::AbsIndex(const CDidudView* cview, int pos) const {
    std::vector<TLayerListRow> rows;
    LayerRows(cview, &rows);
    return AbsIndex(cview, rows, pos);
}

// A layer that has no row, as inside a closed folder, gives the row count and not -1, which is
// kept for an empty list or a negative slot.
int CDidudViewLayer::UIIndex(const std::vector<TLayerListRow>& rows, int slot) {
    if (rows.empty() || slot < 0) return -1;
    for (size_t p = 0; p < rows.size(); ++p)
        if (rows[p].slot == slot) return static_cast<int>(p);
    return static_cast<int>(rows.size());
}

// The noted slot is trusted only while it still holds the layer with the noted id; otherwise the
// layer is looked up by id.
int CDidudViewLayer::DragSlot(const CDidudEngine& doc) const {
    if (dragSource < 0) return -1;
    const CDidudLayer* l = doc.LayerAt(dragSource);
    if (l != nullptr && l->id == dragSourceId) return dragSource;
    return doc.FindIndexByID(dragSourceId);
}

// ---- Drop position and rules -----------------------------------------------------------------------------

int CDidudViewLayer::InsertPos(const CDidudView* cview, bool* intoFolder) const {
    *intoFolder = false;
    const CDidudEngine* doc = LayerListDoc(cview);
    if (dragSource == -1 || doc == nullptr) return -1;
    const int y = mouseY;
    if (y < 0 || y >= view.height) return -1;
    const int rowH = H();
    const int Y = y + BarPos();
    if (Y < 0) return -1;
    const int r = Y / rowH;
    const int t = Y % rowH;
    std::vector<TLayerListRow> rows;
    LayerRows(cview, &rows);
    const int n = static_cast<int>(rows.size());
    // Screen row n, the space just below the last row, is let through because its top third still
    // means the bottom of the list.
    if (r > n) return -1;
    const int third = rowH / 3;
    // With 4 rows of 40 pixels a third is 13. Y = 85 lies 5 into screen row 2 and gives 2, the gap
    // above that row; Y = 110 lies 30 in and gives 1, the gap below it.
    if (t < third) return n - r;
    if (r == n) return -1;
    if (t > 2 * third) return n - r - 1;
    // The middle of a row gives the same position as its lower part. Only on a folder does it also
    // set intoFolder, which turns the drop into a move inside.
    const int p = n - r - 1;
    const CDidudLayer* l = doc->LayerAt(rows[static_cast<size_t>(p)].slot);
    *intoFolder = l != nullptr && l->TypeFolder();
    return p;
}

// Gives two answers: the result says whether a line drop would move the layer, and forbidden says
// whether the place is ruled out altogether. Callers need both, because a drop into a folder may
// go ahead on a false result as long as it is not forbidden.
bool CDidudViewLayer::CanInsert(const CDidudView* cview, int target, int source, bool* forbidden) const {
    *forbidden = true;
    const CDidudEngine* doc = LayerListDoc(cview);
    if (target == source) return false;
    // Less than half a row of travel since the press counts as a click, so a slightly shaky click
    // does not reorder the stack.
    if (std::abs(mouseY - pressY) < H() / 2) return false;
    // The gap directly above the source is where it already lies. Nothing would move, yet it is
    // not forbidden, since that row may be a folder to drop into.
    if (target == source + 1) {
        *forbidden = false;
        return false;
    }
    const CDidudLayer* s = doc != nullptr ? doc->LayerAt(source) : nullptr;
    // Only a folder can end up inside itself, so other layers skip the walk up the parents.
    if (s == nullptr || !s->TypeFolder()) {
        *forbidden = false;
        return s != nullptr;
    }
    // A member at any depth has the folder among its ancestors; walking up costs a lookup per level where
    // listing the folder's members would walk up from every layer of the stack.
    const CDidudLayer* t = doc->LayerAt(target);
    if (t != nullptr && t->parentId != -1) {
        int32_t parentId = t->parentId;
        // If folder 7 holds folder 9 and the target's parent is 9, the walk goes from 9 to 7,
        // meets the source and refuses the drop. The step limit ends the loop even if parent ids
        // form a circle, and a parent that cannot be found ends it as unrelated.
        for (int steps = 0; parentId != -1 && steps < doc->layers.count; ++steps) {
            if (parentId == s->id) return false;
            const CDidudLayer* up = doc->FindLayerByID(parentId);
            if (up == nullptr) break;
            parentId = up->parentId;
        }
    }
    *forbidden = false;
    return true;
}

// ---- Resizing and rendering ------------------------------------------------------------------------------

void CDidudViewLayer::OnResize(HWND, CDidudView* cview, int w, int h) {
    // The view is resized even without a scroll bar. The bar's range depends on the number of
    // shown rows, so opening or closing a folder needs this call as well, which is why OnMouseDown
    // then asks for RefreshLayerResize.
    view.Resize(w, h);
    if (scrollBar == nullptr) return;
    std::vector<TLayerListRow> rows;
    LayerRows(cview, &rows);
    FitScrollBar(scrollBar, static_cast<int>(rows.size()), H(), h);
    ForceScrollBar(scrollBar);
}

void CDidudViewLayer::DrawRow(CDidudEngine& doc, const TLayerListRow& row, int r, int n, int hoverPart,
                              int dropKind, CImageViewWin32& img, int* previousLeft) {
    // The row is drawn from x 0 in its own image and shifted by its indent when copied to the
    // view. Everything placed from the right edge therefore subtracts left as well, or it would be
    // pushed out of the view.
    const int rowH = H();
    const int W = view.width;
    const int top = r * rowH - BarPos();
    const int p = n - 1 - r;
    const int i = row.slot;
    const CDidudLayer& L = *doc.LayerAt(i);
    const int active = doc.ActiveIndex();
    const CDidudLayer* activeLayer = doc.ActiveLayer();
    const int g = activeLayer != nullptr ? activeLayer->group : -1;
    const bool last = r == n - 1;
    const int left = RowLeft(doc, row);
    const int vw = VISIBLE_W();
    const int lw = LINK_W();
    const int thumb = doc.system != nullptr ? doc.system->LayerThumb() : rowH;
    const bool hovered = p == hoverPos;

    // The image still holds the previous row, so it is cleared completely first.
    img.Fill(kLayerListWhite);
    if (i == active)
        img.Fill(vw, 0, W - vw, rowH, L.group != -1 ? kLayerListLinked : UIColorHighlight(), 128);
    else if (hovered && dragSource == -1 && hoverPart == kListHoverNone)
        img.Fill(vw, 0, W - vw, rowH, UIColorHighlight(), 24);

    if (L.visible) {
        CCircleInfo<TBpp32> dot;
        dot.color = kLayerListBlack;
        dot.opacity = 64;
        FillCircleAA(&img, vw / 2, rowH / 2, 5 * UIMag(), &dot);
        dot.color = kLayerListWhite;
        dot.opacity = 96;
        FillCircleAA(&img, vw / 2, rowH / 2, 2.5 * UIMag(), &dot);
    }

    // The bottom line is pulled inside the image only on the last row. On the others it falls just
    // outside, and the next row's top line takes its place, so lines are not doubled.
    const int cellBottom = rowH - (last ? 1 : 0);
    PanelFrame(&img, 0, 0, vw - 1 > 0 ? vw - 1 : 1, cellBottom, kLayerListLine, 255);
    PanelFrame(&img, vw - 1, 0, vw + lw, cellBottom, kLayerListLine, 255);

    // Layers without a group all have -1, so g is tested first; otherwise an ungrouped active
    // layer would make every ungrouped row look linked.
    const bool linked = i == active || (g != -1 && L.group == g);
    UiBlit(&img, pinIcons[linked ? 0 : 1], vw, 0, kBltNormal, 255, TBpp32{0}, kLayerListKey);

    if (hoverPart == kListHoverVisible && hovered) img.Fill(0, 0, vw, rowH, UIColorHighlight(), 24);
    if (hoverPart == kListHoverVisibleShift && !hovered) img.Fill(0, 0, vw, rowH, UIColorHighlight(), 24);
    if (hoverPart == kListHoverLink && hovered && i != active && doc.CanSetGroup(i))
        img.Fill(vw, 0, lw, rowH, UIColorHighlight(), 24);

    // Thumbnail, or the folder's icon.
    if (L.TypeFolder()) {
        const CImageViewWin32* icon = folderIcons[L.OpenFolder() ? 0 : 1].get();
        if (icon != nullptr)
            UiBlit(&img, icon, vw + lw, rowH / 2 - icon->height / 2, kBltColorKey,
                   hovered && hoverPart == kListHoverFolder ? 196 : 255, TBpp32{0}, kLayerListKey);
    } else {
        // A layer whose thumbnail no road built yet (a reader that left it unset) gets it now, not an empty box.
        if (L.thumb32.width < 2 || L.thumb32.height < 2 || L.thumb8.width != L.thumb32.width ||
            L.thumb8.height != L.thumb32.height) {
            doc.LayerAt(i)->ResizeThumb();
            doc.LayerAt(i)->UpdateThumb();
        }
        // Read after the rebuild above, as the size may have changed there.
        const int tw = L.thumb32.width;
        const int th = L.thumb32.height;
        // Centres the thumbnail in a box one row height wide that starts 2 pixels after the link
        // column. At magnification 1 a 30-pixel thumbnail starts at 20 + 16 + 2 + 20 - 15 = 43.
        const int tx = vw + lw + 2 + rowH / 2 - tw / 2;
        const int ty = rowH / 2 - th / 2;
        const bool eight = L.type == kLayer1 || L.type == kLayer8;
        if (!L.masking) {
            img.FillChecker(tx, ty, tw, th, kLayerListWhite, TBpp32{0xFFE0E0E0u}, 8, 0, 0);
            if (eight)
                UiBlit8(&img, L.thumb8, tx, ty, L.color);
            else
                UiBlit(&img, &L.thumb32, tx, ty, kBltNormal, 255, TBpp32{0}, kLayerListKey);
        } else {
            // A stencil shows white on black and a mask black on white. The layer's own colours
            // are ignored and only its shape is painted.
            const bool stencil = L.maskingType == 1;
            const TBpp32 bg = stencil ? kLayerListBlack : kLayerListWhite;
            const TBpp32 fg = stencil ? kLayerListWhite : kLayerListBlack;
            img.Fill(tx, ty, tw, th, bg);
            if (eight)
                UiBlit8(&img, L.thumb8, tx, ty, fg);
            else
                UiBlit(&img, &L.thumb32, tx, ty, kBltPaintAlpha, 255, fg, kLayerListKey);
        }
        PanelFrame(&img, tx, ty, tx + std::max(tw - 1, 1), ty + std::max(th - 1, 1), kLayerListBlack, 128);
    }

    // Texts.
    const TLayerRowTexts texts = LayerRowTexts(L, detailView);
    // Uses the configured thumbnail size and not this layer's, so names line up across rows
    // whatever the proportions of their thumbnails.
    const int tx0 = vw + thumb + lw + LayerListM(14);
    const int s1 = LayerListM(40) / 3;
    const bool bold = i == active;
    if (!detailView) {
        PanelText(&img, texts.name, tx0, LayerListM(13), s1, kLayerListBlack, bold);
    } else {
        PanelText(&img, texts.name, tx0, LayerListM(6), s1, kLayerListBlack, bold);
        const int y2 = LayerListM(6) + LayerListM(18);
        const int icon = LayerListTypeIcon(L.type);
        if (icon >= 0) UiBlit(&img, layerIcons[icon], tx0, y2, kBltNormal, 255, TBpp32{0}, kLayerListKey);
        // Drawn at the same spot as the type icon, and after it, so the mask or stencil icon is
        // the one that lies on top.
        if (L.masking) UiBlit(&img, layerIcons[L.maskingType == 1 ? 5 : 4], tx0, y2, kBltNormal, 255, TBpp32{0}, kLayerListKey);
        PanelText(&img, texts.detail, L.TypeFolder() ? tx0 : tx0 + 18, y2 + 1, static_cast<int>(std::trunc(s1 * 0.9)),
                  kLayerListBlack, false);
    }

    // The row's frame; only the last row shows its bottom line inside the image.
    const int x2 = W - left - 1 > 0 ? W - left - 1 : 1;
    PanelFrame(&img, 0, 0, x2, last ? rowH - 1 : rowH, kLayerListLine, 255);

    // Marks at the right.
    const int gw = i == active && gearIcon ? gearIcon->width + 4 : 0;
    const int m10 = LayerListM(10);
    if ((L.type == kLayer1 || L.type == kLayer8) && L.color != kLayerListBlack) {
        img.Fill(W - left - 4 - gw - m10 - 1, rowH - m10 - 6, m10 + 2, m10 + 2, kLayerListGrey);
        // The swatch is forced opaque, whatever alpha the layer's colour carries.
        img.Fill(W - left - 4 - gw - m10, rowH - m10 - 5, m10, m10, TBpp32{L.color.c | 0xFF000000u});
    }
    if (L.draft) UiBlit(&img, draftIcon.get(), W - left - gw - LayerListM(15), LayerListM(6), kBltNormal, 255, TBpp32{0}, kLayerListKey);
    if (L.locked) UiBlit(&img, lockIcon.get(), vw + lw - LayerListM(3), LayerListM(14), kBltColorKey, 255, TBpp32{0}, kLayerListKey);
    // Pales the dragged row while a valid drop is shown. Testing for the active layer is enough,
    // because the press that arms a drag also activates the layer.
    if (dragArmed && i == active && dropKind != kListDropNone) img.Fill(kLayerListWhite, 128);

    view.Blt(left, top, &img);
    // The line starts at the left edge of the row above. If that row reaches further left than
    // this one, its bottom edge would otherwise stay open there.
    DrawLine(&view, *previousLeft, top, W - 1, top, kLayerListLine, 255);
    *previousLeft = left;

    // The clip mark and the gear lie outside the row image's coordinates, in the gap left of the
    // row and at a fixed place at the right, so they are drawn on the view after the row has been
    // copied.
    if (L.clipping || L.masking)
        UiBlit(&view, clipIcon.get(), row.depth * INDENT_X() + LayerListM(5) - m10 / 2, top + LayerListM(18), kBltMultiply, 255, TBpp32{0}, kLayerListKey);
    if (gearIcon != nullptr) {
        const bool overGear = mouseX >= GearLeft();
        if (i == active)
            UiBlit(&view, gearIcon, GearLeft(), top + GearOfsY(), kBltNormal, overGear ? 255 : 210, TBpp32{0}, kLayerListKey);
        else if (hovered && overGear)
            UiBlit(&view, gearIcon, GearLeft(), top + GearOfsY(), kBltNormal, 96, TBpp32{0}, kLayerListKey);
    }
}

void CDidudViewLayer::UpdateView(HWND window, CDidudView* cview) {
    dropShown = false;
    view.Fill(kLayerListGrey);
    CDidudEngine* doc = LayerListDoc(cview);
    std::vector<TLayerListRow> rows;
    LayerRows(cview, &rows);
    const int n = static_cast<int>(rows.size());
    const int rowH = H();
    const int W = view.width;

    bool intoFolder = false;
    const int ins = InsertPos(cview, &intoFolder);

    int hoverPart = kListHoverNone;
    // hoverPos dates from the last mouse move and the list may have shrunk since, so it is checked
    // against the current rows.
    if (doc != nullptr && hoverPos >= 0 && hoverPos < n) {
        const TLayerListRow& row = rows[static_cast<size_t>(hoverPos)];
        const int x = mouseX - RowLeft(*doc, row);
        if (x >= 0 && x < VISIBLE_W())
            hoverPart = keys.Contains(ssShift) ? kListHoverVisibleShift : kListHoverVisible;
        else if (x >= VISIBLE_W() && x < VISIBLE_W() + LINK_W())
            hoverPart = kListHoverLink;
        else if (doc->LayerAt(row.slot)->TypeFolder() && x >= VISIBLE_W() + LINK_W() &&
                 x < VISIBLE_W() + LINK_W() + FOLDER_W())
            hoverPart = kListHoverFolder;
    }

    int dropKind = kListDropNone;
    if (ins != -1 && doc != nullptr) {
        const int target = AbsIndex(cview, rows, ins);
        bool forbidden = true;
        const bool insertable = CanInsert(cview, target, DragSlot(*doc), &forbidden);
        // The same condition as in OnMouseUp, so the marker appears for those places where a
        // release would attempt the move. Change both together.
        if ((intoFolder || insertable) && !forbidden) {
            dropShown = true;
            const CDidudLayer* t = doc->LayerAt(target);
            dropKind = intoFolder && t != nullptr && t->TypeFolder() ? kListDropIntoFolder : kListDropLine;
        }
    }

    if (doc != nullptr && n > 0) {
        CImageViewWin32 rowImage(W, rowH);
        int previousLeft = 0;
        const int scroll = BarPos();
        // Goes from top to bottom because each row needs the left edge of the one drawn before it.
        // Rows outside the view are skipped and leave that value alone.
        for (int r = 0; r < n; ++r) {
            if (!view.FillTest(0, r * rowH - scroll, W, rowH)) continue;
            DrawRow(*doc, rows[static_cast<size_t>(n - 1 - r)], r, n, hoverPart, dropKind, rowImage, &previousLeft);
        }
    }

    const TBpp32 marker = UIColorHighlight3();
    // The lower edge of the row at position ins: with 4 rows of 40 pixels and ins 2 it is 80
    // before scrolling, the border between positions 2 and 1. The folder frame below starts one
    // row height higher, at the top of that row. The value means nothing when ins is -1, but then
    // no marker is drawn.
    const int y0 = (n - ins) * rowH - BarPos();
    if (dropKind == kListDropLine) {
        const struct {
            int dy;
            unsigned char a;
        } lines[] = {{-5, 48}, {-4, 64}, {-3, 128}, {-2, 192}, {-1, 192}, {0, 192}, {1, 192}, {2, 128}, {3, 64}, {4, 48}};
        for (const auto& line : lines) view.Fill(0, y0 + line.dy, W, 1, marker, line.a);
    } else if (dropKind == kListDropIntoFolder) {
        const unsigned char alphas[5] = {162, 162, 128, 64, 48};
        // Five nested frames that fade inward; the height shrinks by 2 per step and is held at 1
        // or more for very low rows.
        for (int k = 0; k < 5; ++k)
            PanelFrame(&view, k, y0 - rowH + k, W - 1 - k, y0 - rowH + k + std::max(rowH - 1 - 2 * k, 1), marker,
                       alphas[k]);
    }
    view.Display(window, 0, topOffset);
}

}  // namespace vuvo
