// The input side of the layer list: which press does what by column and modifier, the visibility drag
// (each crossed layer inverted once, relative to its state at the press), the row drag that ends in one
// undoable move, and the double click that opens a layer's properties.
#include <cstdint>

#include "core/dialog/message_pump.h"
#include "engine/composite/animation.h"
#include "engine/document/engine.h"
#include "engine/update_flags.h"
#include "operations/frame/operation_context.h"
#include "operations/stack/layer_stack_ops.h"
#include "ui/panels/layer_list_view.h"
#include "view/view.h"
#include "view/view_engine_services.h"

namespace vuvo {

namespace {


// What the host refreshes after a link press. The same set serves when a layer is activated while
// the animation is enabled.
constexpr int kLayerFlagsLink = RefreshLayerView | RefreshNaviResize | RefreshObjectResize;

bool LayerShift(TShiftState keys) { return keys.Contains(ssShift); }
bool LayerCtrl(TShiftState keys) { return keys.Contains(ssCtrl); }
bool LayerAlt(TShiftState keys) { return keys.Contains(ssAlt); }

// The wait cursor covers only SetActive, and the cursor that was showing before is put back
// afterwards.
void LayerActivateWaiting(CDidudEngine& doc, int slot) {
    const HCURSOR previous = BeginWaitCursor();
    doc.SetActive(slot);
    EndWaitCursor(previous);
}

}  // namespace

// The four key tests each demand an exact combination of Alt, Shift and Ctrl, so at most one of
// them holds for a press and OnMouseDown cannot report clipping and masking together.
bool CDidudViewLayer::KeyClipping(TShiftState k) { return LayerAlt(k) && !LayerCtrl(k) && !LayerShift(k); }
bool CDidudViewLayer::KeyMasking(TShiftState k) { return LayerAlt(k) && LayerShift(k) && !LayerCtrl(k); }
bool CDidudViewLayer::KeyLinking(TShiftState k) { return LayerShift(k) && !LayerAlt(k) && !LayerCtrl(k); }
bool CDidudViewLayer::KeyActiving(TShiftState k) { return !LayerCtrl(k) && !LayerShift(k) && !LayerAlt(k); }

// Compares the ids noted at the press slot by slot. An added, removed or moved layer makes it
// fail; the count is compared first so that the loop stays inside visIds.
bool CDidudViewLayer::VisDragValid(const CDidudEngine& doc) const {
    if (static_cast<int>(visIds.size()) != doc.layers.count) return false;
    for (int i = 0; i < doc.layers.count; ++i)
        if (doc.LayerAt(i)->id != visIds[static_cast<size_t>(i)]) return false;
    return true;
}

// Returns refresh flags. Clipping, masking and link presses are only reported through ev for the
// caller to carry out, while visibility, folder opening and activation are done here.
int CDidudViewLayer::OnMouseDown(HWND window, CDidudView* cview, int x, int y, int button, TShiftState shift,
                                 CDidudViewLayerEvent* ev) {
    keys = shift;
    pressX = x;
    pressY = y;
    // The press happens where it happens, even when no move told the list so first.
    mouseX = x;
    mouseY = y;
    pressed = true;
    ev->index = -1;
    ev->kind = kLayerEventNone;
    // This comes before the swallowPress test, so a Ctrl press does not use up the one press that
    // a double click asked to drop.
    if (LayerCtrl(keys)) return 0;
    if (swallowPress) {
        swallowPress = false;
        pressed = false;
        return 0;
    }
    CDidudEngine* doc = cview != nullptr ? cview->engine : nullptr;
    std::vector<TLayerListRow> rows;
    LayerRows(cview, &rows);
    const int p = CurrentPos(cview);
    if (doc == nullptr || p < 0 || p >= static_cast<int>(rows.size()) || button != kLayerButtonLeft) {
        UpdateView(window, cview);
        return 0;
    }
    const TLayerListRow& row = rows[static_cast<size_t>(p)];
    const int i = row.slot;
    CDidudLayer& L = *doc->LayerAt(i);
    int flags = 0;
    // A layer that already clips passes without asking Clippable, so clipping can still be
    // switched off where it could no longer be switched on. Masking below follows the same rule.
    if (KeyClipping(keys) && !L.masking && (L.clipping || doc->Clippable(i))) {
        *ev = {i, kLayerEventClipping};
        flags = RefreshNaviResize;
    }
    if (KeyMasking(keys) && !L.clipping && (L.masking || doc->Maskable(i))) {
        *ev = {i, kLayerEventMasking};
        flags = RefreshNaviResize;
    }
    // Columns are measured from the row's own left edge, which moves with folder depth and
    // clipping; the raw x would hit the wrong column on an indented row.
    const int xr = x - RowLeft(*doc, row);
    const int vw = VISIBLE_W();
    const int lw = LINK_W();
    if (xr >= 0 && xr < vw + lw && !LayerAlt(keys)) {
        if (xr >= vw) {
            *ev = {i, kLayerEventLink};
            return kLayerFlagsLink;
        }
        // Shift inverts every layer but the pressed one at once and starts no drag.
        if (LayerShift(keys)) {
            for (int k = 0; k < doc->layers.count; ++k)
                if (k != i) doc->LayerAt(k)->visible = !doc->LayerAt(k)->visible;
        } else {
            const size_t count = static_cast<size_t>(doc->layers.count);
            visAtPress.assign(count, false);
            visVisited.assign(count, false);
            visIds.assign(count, 0);
            for (size_t k = 0; k < count; ++k) {
                visAtPress[k] = doc->LayerAt(static_cast<int>(k))->visible;
                visIds[k] = doc->LayerAt(static_cast<int>(k))->id;
            }
            // The pressed layer is inverted right here, so it counts as visited and moving back
            // over it changes nothing. With slots 0 and 1 visible and 2 hidden, a drag from 0
            // across 2 leaves only 2 visible.
            visVisited[static_cast<size_t>(i)] = true;
            visDragging = true;
            L.visible = !L.visible;
        }
        // Both forms change what the document shows and is saved with.
        doc->Edit();
        cview->AddDirty();
        UpdateView(window, cview);
        return flags | RefreshChildView | RefreshNaviResize;
    }
    bool toggled = false;
    if (L.TypeFolder() && xr - vw - lw < FOLDER_W()) {
        L.SetOpenFolder(!L.OpenFolder());
        // Opening or closing the folder changes the rows under a mouse that has not moved, so the
        // hover position is looked up again before the repaint.
        hoverPos = CurrentPos(cview);
        LayerActivateWaiting(*doc, i);
        flags |= RefreshLayerResize;
        toggled = true;
    }
    if (!LayerAlt(keys) && !LayerCtrl(keys) && LayerShift(keys) && !toggled) {
        *ev = {i, kLayerEventLink};
        flags |= kLayerFlagsLink;
    }
    // A modified press or a folder toggle ends here: it arms no row drag, and the plain activation
    // below is skipped.
    if (LayerCtrl(keys) || LayerShift(keys) || LayerAlt(keys) || toggled) {
        flags |= RefreshChildView;
    } else {
        if (i != doc->ActiveIndex()) {
            LayerActivateWaiting(*doc, i);
            const bool animation = doc->Animation() != nullptr && doc->Animation()->enabled;
            flags |= animation ? kLayerFlagsLink : RefreshLayerView | RefreshObjectResize;
            if (animation) cview->DisposeScrollCache();
        }
        dragSource = i;
        // The id is kept beside the slot so that DragSlot can find the layer again if the stack
        // changes during the drag.
        dragSourceId = L.id;
        dragArmed = true;
        flags |= RefreshChildView;
    }
    UpdateView(window, cview);
    return flags;
}

int CDidudViewLayer::OnMouseMove(CDidudView* cview, int x, int y, TShiftState shift) {
    keys = shift;
    mouseX = x;
    mouseY = y;
    hoverPos = CurrentPos(cview);
    CDidudEngine* doc = cview != nullptr ? cview->engine : nullptr;
    if (!visDragging || doc == nullptr) return 0;
    // The drag's record is by slot: once the stack changed under it, it would invert the wrong layers.
    if (!VisDragValid(*doc)) {
        visDragging = false;
        return 0;
    }
    if (hoverPos == -1) return 0;
    const int i = AbsIndex(cview, hoverPos);
    if (i < 0 || i >= doc->layers.count || visVisited[static_cast<size_t>(i)]) return 0;
    // Set from the state at the press rather than the current one, which is what makes each layer
    // change once per drag.
    doc->LayerAt(i)->visible = !visAtPress[static_cast<size_t>(i)];
    visVisited[static_cast<size_t>(i)] = true;
    cview->AddDirty();
    return RefreshChildResize | RefreshNaviResize;
}

int CDidudViewLayer::OnMouseUp(HWND, CDidudView* cview, CDidudUndo* undo, int x, int, int, TShiftState shift,
                               CDidudViewLayerEvent* ev) {
    keys = shift;
    int result = 0;
    CDidudEngine* doc = cview != nullptr ? cview->engine : nullptr;
    bool intoFolder = false;
    // The drop place comes from the mouseY stored by the last press or move, since the release's
    // own y is not used.
    const int p = InsertPos(cview, &intoFolder);
    if (p != -1 && doc != nullptr) {
        std::vector<TLayerListRow> rows;
        LayerRows(cview, &rows);
        int target = AbsIndex(cview, rows, p);
        int folderId = -1;
        const CDidudLayer* t = doc->LayerAt(target);
        // A line drop beside a closed folder is moved past its members: with the folder in slot 5,
        // its members in 3 and 4 and the next shown row in slot 2, the target becomes 3.
        if (intoFolder) {
            if (t != nullptr && t->TypeFolder()) folderId = t->id;
        } else if (t != nullptr && t->TypeFolder() && !t->OpenFolder()) {
            // Below the folder's hidden members, not among them.
            target = p > 0 ? AbsIndex(cview, rows, p - 1) + 1 : 0;
        }
        const int source = DragSlot(*doc);
        bool forbidden = true;
        const bool insertable = CanInsert(cview, target, source, &forbidden);
        // Dropping into the folder directly above the source makes CanInsert return false without
        // forbidding it. As a line drop that would move nothing, but into the folder it is a real
        // move, so intoFolder is enough there.
        if (source >= 0 && (intoFolder || insertable) && !forbidden) {
            CViewEngineServices marks(cview);
            COperationContext context;
            context.engine = doc;
            context.view = &marks;
            context.undo = undo;
            result = EventLayerInsert(context, target, source, folderId);
        }
    }
    // GearLeft gives 0 without an icon, and then every x would count as the gear; the icon is
    // therefore tested first.
    if (gearIcon != nullptr && x >= GearLeft()) {
        ev->index = -1;
        const int pos = CurrentPos(cview);
        if (pos >= 0) *ev = {AbsIndex(cview, pos), kLayerEventGear};
    }
    dragSource = -1;
    dragSourceId = -1;
    dragArmed = false;
    pressed = false;
    visDragging = false;
    return result;
}

// Returns the slot whose properties are to be opened, or -1. Only in the first case does
// swallowPress stay set, so that the next press without Ctrl is dropped by OnMouseDown instead of
// starting a drag.
int CDidudViewLayer::OnDoubleClick(HWND, CDidudView* cview) {
    swallowPress = true;
    if (CurrentRegion(cview) == kRegionBody && !LayerAlt(keys)) return AbsIndex(cview, CurrentPos(cview));
    swallowPress = false;
    pressed = false;
    return -1;
}

}  // namespace vuvo
