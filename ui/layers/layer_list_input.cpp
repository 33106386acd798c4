// The layer list's input: presses, moves, releases and double clicks go to the list view, whose requests
// (clipping, mask, link, properties) the window records as undo steps; Ctrl selects a layer's pixels; a
// right click offers the colour exchange; resting on a row previews that layer alone on the document.
#include <algorithm>

#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/settings/progress_glue.h"
#include "engine/update_flags.h"
#include "operations/selection/shape_select.h"
#include "platform/clock.h"
#include "platform/wait_cursor.h"
#include "toolkit/menu.h"
#include "toolkit/screen.h"
#include "toolkit/scrollbar.h"
#include "ui/layers/layer_form.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"
#include "view/preview/view_preview.h"

namespace vuvo {

namespace {

// The list starts this far below the top of the form. The mouse handlers subtract it before
// calling LayerView, so a press at form y 80 reaches the list as y 7.
constexpr int kLayerListTop = 73;
// Counted from the last press in the window (PressTick), not from the moment the pointer entered
// the row.
constexpr uint64_t kLayerPreviewDelayMs = 400;

// The application cursors of the modifier keys.
enum : int {
    kCursorSelectRange = 21,
    kCursorSelectRangePlus = 22,
    kCursorClipEnable = 60,
    kCursorClipDisable = 61,
    kCursorMaskEnable = 62,
    kCursorMaskDisable = 63,
    kCursorLinkEnable = 64,
    kCursorLinkDisable = 65,
};

// Gives null when no document is open, and the mouse handlers pass that null on to LayerView.
CDidudView* LayerListView(TMDIChild* child) { return child ? &child->View : nullptr; }

// Looks only at Shift, Ctrl and Alt; any mouse button flags in the state do not count.
bool LayerListNoKey(TShiftState s) { return !s.Contains(ssShift) && !s.Contains(ssCtrl) && !s.Contains(ssAlt); }

}  // namespace

// LayerView turns the press into refresh bits and an event; the event is carried out here with its
// undo step, and the windows are refreshed once at the end from the collected bits.
void TFormLayer::FormMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (!LayerView) return;
    PressTick = NTick();
    TMDIChild* child = ActiveDocument();
    // When the running transform does not end, the press is dropped before LayerView sees it.
    if (child && !child->transformBars.EndTransforming()) return;
    // Kept in a member because FormMouseUp hands this value, not its own button, to LayerView.
    PressButton = button == mbRight ? kLayerButtonRight : button == mbMiddle ? kLayerButtonMiddle : kLayerButtonLeft;
    CDidudViewLayerEvent ev;
    CDidudView* cview = LayerListView(child);
    int bits = LayerView->OnMouseDown(Handle(), cview, x, y - kLayerListTop, PressButton, shift, &ev);
    bool preview = false;
    if (child) {
        CDidudEngine& doc = *child->Engine();
        // A press on the previewed row keeps the preview instead of the normal picture.
        if (PreviewIndex != -1 && LayerView->CurrentRegion(cview) == kRegionBody && (bits & RefreshChildView) &&
            LayerListNoKey(shift)) {
            // The bit is taken out so that FormUpdate does not repaint the normal picture; the
            // preview is drawn again after that call.
            bits &= ~RefreshChildView;
            preview = true;
        }
        // The one range check for all three events: with an index outside the layers, layer is
        // null and no branch runs.
        CDidudLayer* layer = ev.index >= 0 && ev.index < doc.layers.count ? doc.LayerAt(ev.index) : nullptr;
        if (layer && ev.kind == kLayerEventClipping) {
            // The undo step copies the properties as they are now, so it has to be pushed before
            // the flag is flipped. The mask and link branches keep the same order.
            child->Undo.PushUndoLayerProp(ev.index, TDidudLayerProp::Of(*layer), "Clipping");
            layer->clipping = !layer->clipping;
            child->View.AddDirty();
            doc.Edit();
            child->FormResize();
        } else if (layer && ev.kind == kLayerEventMasking) {
            child->Undo.PushUndoLayerProp(ev.index, TDidudLayerProp::Of(*layer), "Mask");
            layer->masking = !layer->masking;
            child->View.AddDirty();
            doc.Edit();
        } else if (layer && ev.kind == kLayerEventLink) {
            // The active layer cannot be linked to itself, and a refused link leaves no undo step
            // behind.
            if (ev.index != doc.ActiveIndex() && doc.CanSetGroup(ev.index)) {
                child->Undo.PushUndoGroup(doc, "Link");
                doc.SetGroup(ev.index);
                doc.Edit();
            }
        }
        // This comes on top of any event handled above, and Shift is passed along to the
        // selection. The row is taken from LayerView's current position, which the press has just
        // set.
        if (shift.Contains(ssCtrl)) {
            const CWaitCursor wait;
            // Below the last row this is the bottom layer.
            const int index = LayerView->AbsIndex(cview, LayerView->CurrentPos(cview));
            EventSelectImportLayer(child->Event.OperationContext(), index, 0, shift.Contains(ssShift), DidudCallback());
            child->FormResize();
            // The bit is added by hand because LayerView's own bits were worked out before the
            // selection was made.
            bits |= RefreshNaviResize;
        }
    }
    if (MainForm) MainForm->FormUpdate(static_cast<uint32_t>(bits));
    if (preview && child) vuvo::DisplayLayerPreview(child->Handle(), &child->View, PreviewIndex);
    if (IRefreshTarget* undo = Windows().Get<IRefreshTarget>(u"FormUndo")) undo->UpdateControl();
}

void TFormLayer::FormMouseMove(TShiftState shift, int x, int y) {
    if (!LayerView) return;
    TMDIChild* child = ActiveDocument();
    const int bits = LayerView->OnMouseMove(LayerListView(child), x, y - kLayerListTop, shift);
    if (bits && MainForm) MainForm->FormUpdate(static_cast<uint32_t>(bits));
    UpdateView();
    UpdateCursor();
    // UpdatePreview uses the document without a null check, so child must be tested first.
    if (child && MainForm && MainForm->system.layerPreview) {
        UpdatePreview(x, y);
    } else {
        CursorInside = true;
    }
}

// The pointer arguments are unused: region and row come from LayerView, so its OnMouseMove must
// have run for this position already.
void TFormLayer::UpdatePreview(int, int) {
    TMDIChild* child = ActiveDocument();
    CDidudView* cview = LayerListView(child);
    const int region = LayerView->CurrentRegion(cview);
    // Over the visibility and link cells a shown preview is taken away, and no new one starts
    // during this move.
    if ((region == kRegionVisible || region == kRegionLink) && PreviewIndex != -1) {
        ClearLayerPreview();
        return;
    }
    const int s = LayerView->dragSource;
    const int p = LayerView->CurrentPos(cview);
    const int i = p == -1 ? -1 : LayerView->AbsIndex(cview, p);
    // A row being dragged over another row ends the preview. dragSource is -1 when nothing is
    // dragged.
    if (s != -1 && s != i && PreviewIndex != -1) {
        ClearLayerPreview();
    } else if (p == -1) {
        ClearLayerPreview();
    } else if (region == kRegionBody && i >= 0 && i < child->Engine()->layers.count && !LayerView->pressed &&
               i != PreviewIndex && s == -1 && NTick() - PressTick >= kLayerPreviewDelayMs) {
        vuvo::DisplayLayerPreview(child->Handle(), cview, i);
        PreviewIndex = i;
    }
    CursorInside = true;
}

// Does nothing when no preview is shown, so callers need not check. The index is forgotten even if
// no document is open to repaint.
void TFormLayer::ClearLayerPreview() {
    if (PreviewIndex == -1) return;
    PreviewIndex = -1;
    if (TMDIChild* child = ActiveDocument()) child->UpdateView();
}

void TFormLayer::FormMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (!LayerView) return;
    TMDIChild* child = ActiveDocument();
    CDidudViewLayerEvent ev;
    CDidudView* cview = LayerListView(child);
    // The document's undo goes along so that LayerView can record what the release does; it is
    // null without a document.
    const int bits = LayerView->OnMouseUp(Handle(), cview, child ? &child->Undo : nullptr, x, y - kLayerListTop,
                                          PressButton, shift, &ev);
    if (MainForm) MainForm->FormUpdate(static_cast<uint32_t>(bits));
    if (IRefreshTarget* undo = Windows().Get<IRefreshTarget>(u"FormUndo")) undo->UpdateControl();
    if (child && button == mbRight) {
        const int index = RowLayerIndex();
        const CDidudLayer* layer = index >= 0 ? child->Engine()->LayerAt(index) : nullptr;
        // The colour exchange needs a layer drawn in a single ink colour, which the 1-bit and
        // 8-bit types have.
        const bool colour = layer && (layer->type == kLayer1 || layer->type == kLayer8);
        for (const char16_t* name : {u"PopupFore2Layer", u"PopupLayer2Fore"}) {
            // A name that is not found, or is not a menu item, is passed over.
            if (auto* item = dynamic_cast<TMenuItem*>(FindComponent(name))) item->SetEnabled(colour);
        }
        const TPoint at = Mouse->CursorPos();
        PopupMenu->Popup(at.x, at.y);
    }
    if (child && button == mbLeft && ev.kind == kLayerEventGear && ev.index >= 0) PopupProp(ev.index);
    UpdateStatus();
}

void TFormLayer::FormDblClick() {
    // The modifiers are the ones LayerView last saw, since a double click brings none of its own.
    if (!LayerView || !LayerListNoKey(LayerView->keys)) return;
    TMDIChild* child = ActiveDocument();
    const int index = LayerView->OnDoubleClick(Handle(), LayerListView(child));
    if (index >= 0) PopupProp(index);
}

// Later choices override earlier ones: the Ctrl selection cursor first, then the link, mask or
// clip cursor, and last the drag cursor.
void TFormLayer::UpdateCursor() {
    if (!LayerView) return;
    TMDIChild* child = ActiveDocument();
    CDidudView* cview = LayerListView(child);
    const TShiftState keys = LayerView->keys;
    TCursor cursor = crDefault;
    // Left of this width lies the visibility column, where the default cursor stays.
    if (child && LayerView->mouseX >= CDidudViewLayer::VISIBLE_W()) {
        const CDidudEngine& doc = *child->Engine();
        const int pos = LayerView->CurrentPos(cview);
        const int i = pos == -1 ? -1 : LayerView->AbsIndex(cview, pos);
        const CDidudLayer* layer = i >= 0 ? doc.LayerAt(i) : nullptr;
        if (keys.Contains(ssCtrl) && layer) {
            cursor = layer->TypeVector() ? crNo : keys.Contains(ssShift) ? kCursorSelectRangePlus : kCursorSelectRange;
        }
        if (layer && CDidudViewLayer::KeyLinking(keys)) {
            cursor = i == doc.ActiveIndex() ? crNo : layer->group != -1 ? kCursorLinkDisable : kCursorLinkEnable;
        } else if (layer && CDidudViewLayer::KeyMasking(keys)) {
            // Mask and clip exclude each other: with clipping on and masking off, the mask keys
            // show crNo. A mask that is already on shows the disable cursor even where the layer
            // is no longer maskable, so it can still be turned off.
            cursor = layer->masking ? kCursorMaskDisable : layer->clipping ? crNo : kCursorMaskEnable;
            if (!doc.Maskable(i) && !layer->masking) cursor = crNo;
        } else if (layer && CDidudViewLayer::KeyClipping(keys)) {
            cursor = layer->clipping ? kCursorClipDisable : layer->masking ? crNo : kCursorClipEnable;
            if (!doc.Clippable(i) && !layer->clipping) cursor = crNo;
        }
    }
    if (LayerView->dropShown) cursor = crDrag;
    if (Cursor() != cursor) SetCursor(cursor);
}

bool TFormLayer::CursorIsInsideView() const {
    const TPoint p = ScreenToClient(Mouse->CursorPos());
    const NRECT r = ListRect();
    // The right and bottom edges are outside: with x 0 and width 200, 199 is inside and 200 is
    // not.
    return p.x >= r.x && p.y >= r.y && p.x < r.x + r.w && p.y < r.y + r.h;
}

void TFormLayer::ClearHover() {
    if (!LayerView) return;
    TMDIChild* child = ActiveDocument();
    // The point -1, -1 stands for a pointer that has left the list. The known modifier keys are
    // passed back unchanged.
    LayerView->OnMouseMove(LayerListView(child), -1, -1, LayerView->keys);
    UpdateView();
    ClearLayerPreview();
}

// Moves the list by half a row per call while a dragged row is held above or below it, so a steady
// scroll needs repeated calls.
void TFormLayer::AutoScroll() {
    if (!LayerView || !Visible() || !LayerView->pressed || LayerView->dragSource == -1 || !ScrollBarY->Enabled()) return;
    const int y = ScreenToClient(Mouse->CursorPos()).y;
    const NRECT list = ListRect();
    const int step = CDidudViewLayer::H() / 2;
    // The last useful position leaves one full page in view: Max 1000 with a page of 300 gives
    // 700. The outer max keeps the limit from falling below Min, which std::clamp requires.
    const int limit = std::max(ScrollBarY->Min(), ScrollBarY->Max() - ScrollBarY->PageSize());
    if (y < list.y) {
        ScrollBarY->SetPosition(std::clamp(ScrollBarY->Position() - step, ScrollBarY->Min(), limit));
    } else if (y > list.y + list.h) {
        ScrollBarY->SetPosition(std::clamp(ScrollBarY->Position() + step, ScrollBarY->Min(), limit));
    } else {
        return;
    }
    // The position is stored in the document, so each document keeps its own scroll.
    if (TMDIChild* child = ActiveDocument()) child->Engine()->layerScroll = ScrollBarY->Position();
    UpdateView();
}

void TFormLayer::ShowActiveTop() {
    TMDIChild* child = ActiveDocument();
    if (child && LayerView && ScrollBarY->Enabled()) {
        std::vector<TLayerListRow> rows;
        CDidudViewLayer::LayerRows(&child->View, &rows);
        const int n = static_cast<int>(rows.size());
        const int u = CDidudViewLayer::UIIndex(rows, child->Engine()->ActiveIndex());
        if (u >= 0 && u < n) {
            const int limit = std::max(ScrollBarY->Min(), ScrollBarY->Max() - ScrollBarY->PageSize());
            // Rows are indexed from the bottom but scrolled from the top. With 10 rows and the
            // active one at index 7, two rows lie above it and the position is 2 * H().
            ScrollBarY->SetPosition(std::clamp((n - 1 - u) * CDidudViewLayer::H(), ScrollBarY->Min(), limit));
            child->Engine()->layerScroll = ScrollBarY->Position();
        }
    }
    UpdateView();
}

}  // namespace vuvo
