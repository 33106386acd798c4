/*
 * Lists a vector layer's objects as rows and turns pointer events into visibility, selection and
 * order changes. OnMouseMove records the pointer, and the row lookups, the drop index and the
 * painting read it from there, so it has to run before a press or release is judged. OnMouseDown
 * arms either a reorder drag or a visibility drag and notes the layer and object count;
 * OnMouseMove carries out the visibility drag, OnMouseUp the reorder, both after SameList confirms
 * the list. UpdateView repaints everything from that shared state, and the mouse handlers return
 * flags for what else needs refreshing.
 */
#include "ui/panels/object_list_view.h"

#include <algorithm>
#include <string>

#include "core/blit/blt_info.h"
#include "core/dialog/message_pump.h"
#include "core/pixel/ui_colors.h"
#include "core/text/string_helpers.h"
#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "engine/text/engine_strings.h"
#include "engine/undo/undo.h"
#include "tiles/disc/circle_fill_plain.h"
#include "tiles/draw/line_draw.h"
#include "tiles/tile/tile_blit.h"
#include "toolkit/scroll_bar_fit.h"
#include "toolkit/scrollbar.h"
#include "ui/panels/panel_draw.h"
#include "ui/panels/panel_text.h"
#include "ui/ui_helpers.h"
#include "vector/object/vector_object.h"
#include "view/view.h"

namespace vuvo {
namespace {

constexpr uint16_t kObjectVkShift = 16;
constexpr uint16_t kObjectVkCtrl = 17;
constexpr TBpp32 kObjectLine{0xFF202020u};
constexpr TBpp32 kObjectBlack{0xFF000000u};
constexpr TBpp32 kObjectWhite{0xFFFFFFFFu};
constexpr TBpp32 kObjectGrey{0xFF808080u};
// The drop shift of the rows between the dragged object and its drop place.
constexpr int kObjectDragShift = 10;

CDidudEngine* ObjectDoc(const CDidudView* cview) { return cview != nullptr ? cview->engine : nullptr; }

// Null stands for no document as well as for an active layer without an object list; UpdateView
// tells the two apart.
CDidudViewObject::TObjectList* ObjectList(const CDidudView* cview) {
    CDidudEngine* doc = ObjectDoc(cview);
    return doc != nullptr ? doc->ActiveVectors() : nullptr;
}

// The full object of an entry; null for objects made by other services.
CDidudVector* ObjectOf(const CVectorEntry& entry) { return dynamic_cast<CDidudVector*>(entry.object.get()); }

bool ObjectVisible(const CVectorEntry& entry) { return entry.object != nullptr && entry.object->Visible(); }

// Visibility can be read from any object but written only to a CDidudVector, so toggling an object
// of another class does nothing.
void ObjectSetVisible(CVectorEntry& entry, bool visible) {
    if (CDidudVector* v = ObjectOf(entry)) v->prop.visible = visible;
}

std::u16string ObjectNumber(int v) { return IntToStringN(v); }

// The icon of a kind, -1 for none.
int ObjectIconIndex(int kind) {
    // Results index the icons array, so a new one must stay below kObjectIcons. The kind numbers
    // here, in KindText and in DrawRow have to agree.
    switch (kind) {
        case 12: return 0;
        case 1: return 1;
        case 2: return 2;
        case 3: return 3;
        case 11: return 4;
        case 20: return 5;
        case 5: return 6;
        case 21: return 7;
        case 30: return 8;
        case 31: return 9;
        case 6: return 10;
        default: return -1;
    }
}

// Whether the kind's name takes " (AA)" when the object is anti-aliased.
bool ObjectNamesAA(int kind) { return kind != 11 && kind != 30 && kind != 31 && ObjectIconIndex(kind) >= 0; }

}  // namespace

void CDidudViewObject::SetLayerIcon(CImage32* icon, int index) {
    // The pointer is stored, not the picture, so the picture must outlive its use by DrawRow.
    if (index >= 0 && index < kObjectIcons) icons[index] = icon;
}

int CDidudViewObject::BarPos() const { return scrollBar != nullptr ? scrollBar->Position() : 0; }

// Rows run from the highest index down. With 5 objects, a scroll of 60 and y = 30, the row is 90 /
// 40 = 2 and the object 5 - 1 - 2 = 2.
int CDidudViewObject::ObjectAt(const TObjectList* list, int y) const {
    if (list == nullptr || y < 0 || y >= view.height) return -1;
    const int r = (y + BarPos()) / kObjectRowH;
    return r < list->count ? list->count - 1 - r : -1;
}

int CDidudViewObject::CurrentPos(const TObjectList* list) const { return ObjectAt(list, hoverY); }

// Meaningful only while dragSource is set, which the callers test themselves. The result can still
// equal dragSource, so they compare that as well.
int CDidudViewObject::DragPos(const TObjectList* list) const {
    if (list == nullptr || CurrentPos(list) == dragSource) return -1;
    if (hoverY < 0 || hoverY >= view.height) return -1;
    // A dead zone of half a row around the press keeps a click with a slight wobble from
    // reordering anything.
    if (hoverY > pressY - 20 && hoverY < pressY + 20) return -1;
    // The half-row offset towards the press makes the target change when the pointer passes a
    // row's middle. With 5 objects, no scroll and a press at y = 100 (object 2), y = 139 gives 119
    // / 40 = 2, still object 2, while y = 145 gives 125 / 40 = 3, object 1.
    const int y = hoverY < pressY ? hoverY + BarPos() + 20 : hoverY + BarPos() - 20;
    if (y < -39 || y / kObjectRowH >= list->count) return -1;
    return list->count - 1 - y / kObjectRowH;
}

// The equal count also keeps indices recorded at the press, and the visibility vectors sized then,
// within range of the present list.
bool CDidudViewObject::SameList(const CDidudView* cview, const TObjectList* list) const {
    const CDidudEngine* doc = ObjectDoc(cview);
    const CDidudLayer* layer = doc != nullptr ? doc->ActiveLayer() : nullptr;
    return list != nullptr && layer != nullptr && layer->id == pressLayerId && list->count == pressCount;
}

// The recorded visibility states stay behind; they are read only while visibilityDrag is set and
// are refilled before it is set again.
void CDidudViewObject::EndDrags() {
    dragSource = -1;
    dragging = false;
    visibilityDrag = false;
}

void CDidudViewObject::OnResize(HWND window, CDidudView* cview, int w, int h) {
    view.Resize(w, h);
    const TObjectList* list = ObjectList(cview);
    if (scrollBar != nullptr) {
        // The bar is fitted to the row count before the layer's own stored scroll position is put
        // back, so that position meets the new range.
        FitScrollBar(scrollBar, list != nullptr ? list->count : 0, kObjectRowH, h);
        const CDidudEngine* doc = ObjectDoc(cview);
        if (doc != nullptr && doc->ActiveLayer() != nullptr)
            ForceSetScrollBar(scrollBar, doc->ActiveLayer()->objectScroll);
    }
    UpdateView(window, cview);
}

void CDidudViewObject::UpdateView(HWND window, CDidudView* cview) {
    // mode ends as 1 for an object list, 0 for a document without one and -1 when there is no
    // document.
    mode = -1;
    view.Fill(kObjectGrey);
    if (cview != nullptr && cview->engine != nullptr) {
        if (TObjectList* list = ObjectList(cview)) {
            UpdateViewVector(cview, list);
            mode = 1;
        } else {
            CDidudEngine& doc = *cview->engine;
            if (doc.ActiveLayer() != nullptr)
                UpdateViewBitmap(doc.ActiveLayer(), doc.system != nullptr ? &doc.system->dither : nullptr);
            mode = 0;
        }
    }
    view.Display(window, 0, 0);
}

// Text for kinds with a size adds it in brackets; kind 20 counts strokePoints where the others
// count vertices. An unknown kind, or an object that is not a CDidudVector, gives an empty string.
std::u16string CDidudViewObject::KindText(const CVectorEntry& entry) {
    const CDidudVector* v = ObjectOf(entry);
    if (v == nullptr) return {};
    const TDidudVectorProp& p = v->prop;
    const std::u16string w = ObjectNumber(p.lineWidth);
    const std::u16string n = ObjectNumber(static_cast<int>(v->vertices.size()));
    const std::u16string vertex = S(39), width = S(38);
    switch (static_cast<int>(p.type)) {
        case 1: return S(p.round ? 12 : 11);
        case 3: return S(13);
        case 2: return S(14) + u" [" + n + u" " + vertex + u"]";
        case 5: return S(19) + u" [" + width + u" " + w + u" px " + n + u" " + vertex + u"]";
        case 6: return S(20) + u" [" + width + u" " + w + u" px " + u"]";
        case 11: return S(18) + u" [" + ObjectNumber(v->bpp) + u"bpp]";
        case 12: return S(p.aa ? 41 : 40);
        case 20:
            return S(17) + u" [" + width + u" " + w + u" px " + ObjectNumber(static_cast<int>(v->strokePoints.size())) +
                   u" " + vertex + u"]";
        case 21: return S(15) + u" [" + width + u" " + w + u" px " + n + u" " + vertex + u"]";
        case 30: return S(21);
        case 31: return S(22);
        default: return {};
    }
}

void CDidudViewObject::DrawRow(const CVectorEntry& entry, int k, int current, bool selected, bool hovered, int e,
                               CImage32* row) const {
    const int W = row->width;
    const CDidudVector* v = ObjectOf(entry);
    // The caller reuses one row image for the whole list, so the fill must wipe the previous
    // object first. The highlights after it add up, and start at x = 20 to leave the visibility
    // column clear.
    row->Fill(kObjectWhite);
    if (selected) row->Fill(20, 0, W - 20, kObjectRowH, UIColorHighlight(), 64);
    if (k == current) row->Fill(20, 0, W - 20, kObjectRowH, UIColorHighlight(), 128);
    if (hovered && dragSource == -1 && e == 0) row->Fill(20, 0, W - 20, kObjectRowH, UIColorHighlight(), 24);

    // For other rows the bottom line falls at y = 40, just outside the 40-pixel row, so the next
    // row's top line serves as the divider. Object 0 is the lowest row and has no successor, so
    // its line is drawn at 39.
    const int b = k == 0 ? kObjectRowH - 1 : kObjectRowH;
    PanelFrame(row, 0, 0, kObjectVisibleW - 1, b, kObjectLine, 255);
    if (ObjectVisible(entry)) {
        CCircleInfo<TBpp32> dot;
        dot.color = kObjectBlack;
        dot.opacity = 64;
        FillCircleAA(row, 10, 20, 5, &dot);
        dot.color = kObjectWhite;
        dot.opacity = 96;
        FillCircleAA(row, 10, 20, 2.5, &dot);
    }
    // The red tint previews what a press would toggle: the row under the pointer when e is 1,
    // every other row when Shift makes e 2. It must match the branches in OnMouseDown.
    if ((e == 1 && hovered) || (e == 2 && !hovered))
        row->Fill(0, 0, kObjectVisibleW, kObjectRowH, Bpp32(0xFFFF0000u), 12);

    if (v != nullptr) {
        // The thumbnail exists in one of two depths. The 8-bit one has no colours of its own and
        // is drawn in the object's colour; both are centred on (42, 20), so a width of 32 starts
        // at x = 26.
        const bool deep = v->ThumbBpp() == 32;
        const int tw = deep ? v->thumb.width : v->thumb8.width;
        const int th = deep ? v->thumb.height : v->thumb8.height;
        const int tx = 42 - tw / 2, ty = 20 - th / 2;
        row->FillChecker(tx, ty, tw, th, kObjectWhite, Bpp32(0xFFE0E0E0u), 8, 0, 0);
        if (deep)
            UiBlit(row, &v->thumb, tx, ty, kBltNormal, 255);
        else
            UiBlit8(row, v->thumb8, tx, ty, v->prop.color);
        PanelFrame(row, tx, ty, tx + std::max(tw - 1, 1), ty + std::max(th - 1, 1), kObjectBlack, 128);
    }

    const int kind = entry.object != nullptr ? entry.object->Kind() : 0;
    const int icon = ObjectIconIndex(kind);
    if (icon >= 0 && icons[icon] != nullptr) row->Blt(72, 4, icons[icon]);
    std::u16string name = v != nullptr ? v->prop.name : std::u16string();
    if (v != nullptr && ObjectNamesAA(kind) && v->prop.aa) name += u" (AA)";
    PanelText(row, KindText(entry), 87, 4, 10, kObjectBlack);
    PanelText(row, name, 72, 20, 12, kObjectBlack, k == current);

    // Drawn again around the full width because the fills and the thumbnail may have covered parts
    // of the edge.
    PanelFrame(row, 0, 0, std::max(W - 1, 1), b, kObjectLine, 255);
    if (kind != 11 && kind != 30 && kind != 31) {
        // The edge colour's swatch lies three pixels up and left of the object's own and is
        // painted first, so the main swatch overlaps it.
        if (kind == 12 && v != nullptr && v->balloon.edgePixel > 0) {
            row->Fill(W - 17, 23, 10, 10, kObjectGrey);
            row->Fill(W - 16, 24, 8, 8, v->balloon.edgeColor);
        }
        row->Fill(W - 14, 26, 10, 10, kObjectGrey);
        row->Fill(W - 13, 27, 8, 8, entry.object != nullptr ? entry.object->Color() : kObjectBlack);
    }
}

void CDidudViewObject::UpdateViewVector(CDidudView*, TObjectList* list) {
    const int W = view.width, p = BarPos(), count = list->count;
    const int hovered = CurrentPos(list);
    const int t = DragPos(list);
    int e = 0;
    if (hoverX >= 0 && hoverX <= kObjectVisibleW - 1) e = IsKeydown(kObjectVkShift) ? 2 : 1;
    // No preview while the drop would change nothing: t must exist and differ from the current
    // object, which the press made the drag source.
    const bool preview = t != -1 && t != list->current && dragSource != -1;
    CImage32 row(W, kObjectRowH);
    CImage32 floating;
    bool haveFloating = false;
    for (int i = 0; i < count; ++i) {
        const int k = count - 1 - i;
        const int top = kObjectRowH * i - p;
        // Rows outside the view are skipped, except the dragged one: its picture is needed for the
        // floating copy even when it has been scrolled away.
        if ((top + kObjectRowH <= 0 || top >= view.height) && k != dragSource) continue;
        DrawRow(*list->items[k], k, list->current, list->selected(k), k == hovered, e, &row);
        int s = 0;
        if (preview) {
            // Rows between source and target make room by 10 pixels. Dragging object 1 to 3 moves
            // up the screen, so objects 1, 2 and 3 shift down; the opposite direction shifts them
            // up.
            if (dragSource < t && dragSource <= k && k <= t) s = kObjectDragShift;
            if (t < dragSource && t <= k && k <= dragSource) s = -kObjectDragShift;
        }
        if (preview && k == dragSource) {
            // A real copy is needed because the next pass draws another object into row. What
            // stays in the source's place is a faint ghost.
            floating.Copy(row);
            haveFloating = true;
            UiBlit(&view, &row, 0, top + s, kBltNormal, 64);
        } else if (list->items[k]->object != nullptr && list->items[k]->object->CutMark()) {
            UiBlit(&view, &row, 0, top + s, kBltNormal, 196);
        } else {
            view.Blt(0, top + s, &row);
        }
    }
    // Painted after the loop so that no row covers it. It follows the pointer, offset 50 pixels to
    // the right and centred on it vertically.
    if (preview && haveFloating) view.Blt(hoverX + 50 - pressX, hoverY - 20, &floating);
}

int CDidudViewObject::OnMouseDown(HWND window, CDidudView* cview, int x, int y, bool) {
    pressX = x;
    pressY = y;
    pressed = true;
    // A one-shot flag set by OnDoubleClick: the next press is used up here, before it can alter
    // the selection or arm a drag.
    if (swallowPress) {
        swallowPress = false;
        pressed = false;
        return 0;
    }
    TObjectList* list = ObjectList(cview);
    if (list == nullptr) return 0;
    CDidudEngine& doc = *cview->engine;
    CDidudLayer* layer = doc.ActiveLayer();
    pressLayerId = layer->id;
    pressCount = list->count;
    // The row comes from hoverY of the last OnMouseMove, not from y, while the column test below
    // uses x. A caller that simulates a press has to send the move first.
    const int k = CurrentPos(list);
    if (k < 0) {
        UpdateView(window, cview);
        return 0;
    }
    int flags = 0;
    if (x <= kObjectVisibleW - 1) {
        // With Shift every other object is flipped from its own state, not set to a common one,
        // and no drag is armed.
        if (IsKeydown(kObjectVkShift)) {
            for (int i = 0; i < list->count; ++i)
                if (i != k) ObjectSetVisible(*list->items[i], !ObjectVisible(*list->items[i]));
        } else {
            // States are saved before the first change, so a drag flips each object relative to
            // how it was at the press. The pressed row is marked touched and cannot flip back when
            // the pointer returns to it.
            visibilityBefore.assign(static_cast<size_t>(list->count), false);
            visibilityTouched.assign(static_cast<size_t>(list->count), false);
            for (int i = 0; i < list->count; ++i) visibilityBefore[i] = ObjectVisible(*list->items[i]);
            visibilityTouched[k] = true;
            visibilityDrag = true;
            ObjectSetVisible(*list->items[k], !visibilityBefore[k]);
        }
        const HCURSOR old = BeginWaitCursor();
        layer->UpdateNavi();
        cview->AddDirty();
        doc.Edit();
        EndWaitCursor(old);
        flags = RefreshChildView | RefreshNaviView;
    } else if (IsKeydown(kObjectVkCtrl)) {
        *list->flags.items[k] = !*list->flags.items[k];
        // An object becomes current only when Ctrl switches it on. list->current and flags.current
        // are two copies of the same index and must be set together.
        if (*list->flags.items[k]) list->current = list->flags.current = k;
        list->select_adjust();
        flags = RefreshChildView;
    } else if (IsKeydown(kObjectVkShift)) {
        list->select_to(k, true);
        flags = RefreshChildView;
    } else {
        int selectedCount = 0;
        for (int i = 0; i < list->count; ++i) selectedCount += list->selected(i) ? 1 : 0;
        // Pressing the current object when nothing else is selected leaves the selection alone;
        // otherwise it collapses to the pressed object, even if that was one of several selected.
        if (!(k == list->current && selectedCount <= 1)) {
            for (int i = 0; i < list->flags.count; ++i) *list->flags.items[i] = false;
            list->current = list->flags.current = k;
            *list->flags.items[k] = true;
            list->select_adjust();
        }
        // A locked layer still allows selection, but without dragSource no reorder can follow.
        if (!layer->locked) {
            dragSource = k;
            dragging = true;
        }
        flags = MarkVectorStep | RefreshChildView;
    }
    UpdateView(window, cview);
    return flags;
}

int CDidudViewObject::OnMouseMove(HWND window, CDidudView* cview, int x, int y) {
    // Stored before any early return, since the row lookups, the drop index and the painting all
    // read these two.
    hoverX = x;
    hoverY = y;
    hoverIndex = hoverRow32 = hoverRow8 = hoverRow1 = -1;
    if (cview == nullptr || cview->engine == nullptr) return 0;
    int flags = 0;
    if (TObjectList* list = ObjectList(cview)) {
        hoverIndex = ObjectAt(list, y);
        // An undo or another active layer during the drag leaves the recorded states naming other objects.
        if (visibilityDrag && !SameList(cview, list)) visibilityDrag = false;
        // Each row flips once per drag: with states on, off, on, a press on the first and a move
        // over the second gives off, on, on, and moving back changes nothing. x is not tested, so
        // the drag goes on outside the visibility column.
        if (visibilityDrag && hoverIndex >= 0 && !visibilityTouched[hoverIndex]) {
            ObjectSetVisible(*list->items[hoverIndex], !visibilityBefore[hoverIndex]);
            visibilityTouched[hoverIndex] = true;
            CDidudEngine& doc = *cview->engine;
            doc.ActiveLayer()->UpdateNavi();
            cview->AddDirty();
            doc.Edit();
            flags = RefreshChildView | RefreshNaviResize;
        }
    } else if (const CDidudLayer* layer = cview->engine->ActiveLayer()) {
        const int row = InfoRowAt(layer->type, x, y, view.width);
        if (layer->type == kLayer32) hoverRow32 = row;
        if (layer->type == kLayer8) hoverRow8 = row;
        if (layer->type == kLayer1) hoverRow1 = row;
    }
    UpdateView(window, cview);
    return flags;
}

int CDidudViewObject::OnMouseUp(HWND window, CDidudView* cview, CDidudUndo* undo, int, int, bool) {
    pressed = false;
    const int source = dragSource;
    TObjectList* list = ObjectList(cview);
    // The target has to be worked out before EndDrags, because DragPos compares against
    // dragSource; the source is saved above for the same reason.
    const int t = list != nullptr ? DragPos(list) : -1;
    // Whatever follows, the drag is over: a release must never leave one armed for the next press.
    EndDrags();
    if (list == nullptr) return 0;
    if (t == -1 || source == -1 || t == source || !SameList(cview, list)) return 0;
    CDidudEngine& doc = *cview->engine;
    if (undo != nullptr)
        undo->PushUndoVectorInsert(doc.layers.count > 0 ? doc.layers.current : -1, t, source, "Vector (Insert)");
    // Flags and objects are moved with the same pair of indices so that each selection mark stays
    // with its object, and the flags' current index is then taken from the list. The undo step
    // above is pushed while the old order still stands.
    list->flags.insert(t, source);
    list->insert(t, source);
    list->flags.current = list->current;
    doc.ActiveLayer()->OnUpdate();
    UpdateView(window, cview);
    cview->AddDirty();
    return RefreshChildView | RefreshObjectResize | RefreshNaviResize | RefreshLayerResize;
}

// The row is the one under the last recorded pointer position. In the visibility column the result
// is -1, so the host opens no properties there.
int CDidudViewObject::OnDoubleClick(HWND window, CDidudView* cview) {
    swallowPress = true;
    if (hoverX <= kObjectVisibleW - 1) {
        OnMouseDown(window, cview, hoverX, hoverY);
        return -1;
    }
    return CurrentPos(ObjectList(cview));
}

void CDidudViewObject::DrawLayerThumb(const CImage32* image, int y) {
    view.FillChecker(0, y + 5, image->width, image->height, Bpp32(0xFFF8F8F8u), Bpp32(0xFFE8E8E8u), 8, 0, y + 5);
    UiBlit(&view, image, 0, y + 5, kBltNormal, 255);
}

// The 8-bit image has no colours of its own, so it is drawn in black over the checkerboard, where
// the 32-bit overload uses the picture's own pixels.
void CDidudViewObject::DrawLayerThumb(const CImage8* image, int y) {
    view.FillChecker(0, y + 5, image->width, image->height, Bpp32(0xFFF8F8F8u), Bpp32(0xFFE8E8E8u), 8, 0, y + 5);
    UiBlit8(&view, *image, 0, y + 5, kObjectBlack);
}

}  // namespace vuvo
