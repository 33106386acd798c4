// CDidudViewLayer: the layer list of the layer window. One row per layer of the document, topmost first,
// indented by folder depth: a visibility dot, a link pin, a thumbnail or folder icon, the name with its
// blend mode, opacity, kind and memory use, and marks for draft, lock, clipping or masking, layer colour and
// the property gear. Presses toggle visibility, clipping, masking and links, open and close folders, pick
// the active layer and start a drag that reorders layers as one undo step.
//
// The view owns its image and the icon copies it scales, nothing of the document: it is handed the
// document's view on every call and reads the stack afresh each time. Between events it keeps layers by
// id (rows, the dragged layer, the layers of a visibility drag), since an undo may replace a layer's place.
//
// Coordinates: `view` pixels, y from the top of the list image (the host subtracts `topOffset`). List
// position p counts from the bottom layer of the displayed list (0) up and is shown in row n - 1 - p.
// Metrics scale with the interface magnification, m(v) = trunc(v x UIMag()).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/image/image_view.h"
#include "platform/window_handle.h"
#include "toolkit/types.h"
#include "ui/panels/layer_rows.h"

namespace vuvo {

class CDidudEngine;
class CDidudLayer;
class CDidudUndo;
class CDidudView;
class TScrollBar;

// What a press or release reports to the host, which records the change as its own undo step.
enum TLayerListEventKind : int {
    kLayerEventNone = -1,
    kLayerEventClipping = 0,  // toggle the layer's clipping
    kLayerEventMasking = 1,   // toggle the layer's masking
    kLayerEventLink = 2,      // link the layer with the active one
    kLayerEventGear = 3,      // open the layer's properties
};

struct CDidudViewLayerEvent {
    int index = -1;  // engine index of the layer concerned
    int kind = kLayerEventNone;
};

// The part of a row under the pointer (CurrentRegion).
enum TLayerListRegion : int {
    kRegionNone = -1,
    kRegionVisible = 0,
    kRegionLink = 1,
    kRegionFolder = 2,
    kRegionBody = 3,    // thumbnail and name
    kRegionIndent = 4,  // left of the row's indentation
};

// The texts of a row: the name line, and in the detail view the line of blend mode (or mask kind) and
// memory use; the simple view puts the kind after the name and has no second line.
struct TLayerRowTexts {
    std::u16string name;
    std::u16string detail;
};
TLayerRowTexts LayerRowTexts(const CDidudLayer& layer, bool detailView);

// The mouse buttons of the handlers.
enum TLayerListButton : int { kLayerButtonLeft = 1, kLayerButtonRight = 2, kLayerButtonMiddle = 4 };

class CDidudViewLayer {
public:
    CDidudViewLayer();
    ~CDidudViewLayer();
    CDidudViewLayer(const CDidudViewLayer&) = delete;
    CDidudViewLayer& operator=(const CDidudViewLayer&) = delete;

    void Initialize(TScrollBar* bar, int top);
    void Initialize(int top) { topOffset = top; }

    // Pointers kept, not owned: type icons 0 .. 6, pins 0 (linked) and 1, the gear.
    void SetLayerIcon(CImageViewWin32* icon, int i);
    void SetPinIcon(CImageViewWin32* icon, int i);
    void SetGearIcon(CImageViewWin32* icon) { gearIcon = icon; }
    // Copied and scaled to the magnification; null forgets the icon. Folder icons: 0 open, 1 closed.
    void SetDraftIcon(const CImageViewWin32* icon);
    void SetLockIcon(const CImageViewWin32* icon);
    void SetClipIcon(const CImageViewWin32* icon);
    void SetFolderIcon(const CImageViewWin32* icon, int i);
    static void ResizeIcon(CImageViewWin32& image);

    void OnResize(HWND window, CDidudView* cview, int w, int h);
    void UpdateView(HWND window, CDidudView* cview);

    // ---- Mouse (layer_list_mouse.cpp) -----------------------------------------------------------------
    // The update flags for the host's dispatcher; ev is filled with what the host acts on.
    // shift is the event's own modifier state (Shift links or shows all, Alt clips or masks, Ctrl lets the
    // press go); the double click and the hover read the last event's.
    int OnMouseDown(HWND window, CDidudView* cview, int x, int y, int button, TShiftState shift,
                    CDidudViewLayerEvent* ev);
    int OnMouseMove(CDidudView* cview, int x, int y, TShiftState shift);
    int OnMouseUp(HWND window, CDidudView* cview, CDidudUndo* undo, int x, int y, int button, TShiftState shift,
                  CDidudViewLayerEvent* ev);
    // The engine index whose properties the host opens, or -1.
    int OnDoubleClick(HWND window, CDidudView* cview);
    static bool KeyClipping(TShiftState keys);
    static bool KeyMasking(TShiftState keys);
    static bool KeyLinking(TShiftState keys);
    static bool KeyActiving(TShiftState keys);

    // ---- The displayed list and its geometry ------------------------------------------------------------
    static void LayerRows(const CDidudView* cview, std::vector<TLayerListRow>* rows);
    int CurrentPos(const CDidudView* cview, int* yInRow) const;
    int CurrentPos(const CDidudView* cview) const;
    int CurrentRegion(const CDidudView* cview) const;
    int AbsIndex(const CDidudView* cview, int pos) const;
    // 0 without a view or for pos < 0, the slot of row pos inside, the layer count past the end.
    static int AbsIndex(const CDidudView* cview, const std::vector<TLayerListRow>& rows, int pos);
    // The first position showing the slot; -1 for an empty list or a negative slot, the list size when the
    // slot is not shown.
    static int UIIndex(const std::vector<TLayerListRow>& rows, int slot);
    // The drop position under the pointer during a row drag, -1 when none.
    int InsertPos(const CDidudView* cview, bool* intoFolder) const;
    // Whether the dragged layer source may be inserted below target; *forbidden rules out a drop into a
    // folder as well.
    bool CanInsert(const CDidudView* cview, int target, int source, bool* forbidden) const;
    // The row indentation of the layer in slot: depth x m(20), plus m(10) when clipped or masked.
    int RowLeft(const CDidudEngine& doc, const TLayerListRow& row) const;
    int BarPos() const;

    static int H();
    static int INDENT_X();
    static int CLIP_W();
    static int VISIBLE_W();
    static int LINK_W();
    static int FOLDER_W();
    int GearLeft() const;
    int GearOfsY() const;

    TScrollBar* scrollBar = nullptr;
    bool detailView = true;
    int topOffset = 0;
    CImageViewWin32 view;
    bool pressed = false;
    TShiftState keys;  // the modifiers of the last mouse event
    int mouseX = -1;
    int mouseY = -1;
    int pressX = 0;
    int pressY = 0;
    bool dragArmed = false;
    // Engine index of the dragged layer, -1 when none; dragSourceId names it across changes of the stack.
    int dragSource = -1;
    int32_t dragSourceId = -1;
    bool swallowPress = false;
    int hoverPos = -1;
    bool dropShown = false;
    bool visDragging = false;
    // By slot, as the stack stood at the press of a visibility drag; visIds tells whether it still does.
    std::vector<bool> visAtPress;
    std::vector<bool> visVisited;
    std::vector<int32_t> visIds;
    CImageViewWin32* layerIcons[7] = {};
    CImageViewWin32* pinIcons[2] = {};
    CImageViewWin32* gearIcon = nullptr;
    std::unique_ptr<CImageViewWin32> draftIcon;
    std::unique_ptr<CImageViewWin32> lockIcon;
    std::unique_ptr<CImageViewWin32> clipIcon;
    std::unique_ptr<CImageViewWin32> folderIcons[2];

private:
    // The slot of the dragged layer now, found again by id when the stack changed; -1 when it is gone.
    int DragSlot(const CDidudEngine& doc) const;
    // The visibility drag still sees the stack of its press.
    bool VisDragValid(const CDidudEngine& doc) const;
    void DrawRow(CDidudEngine& doc, const TLayerListRow& row, int r, int n, int hoverPart, int dropKind,
                 CImageViewWin32& rowImage, int* previousLeft);
};

}  // namespace vuvo
