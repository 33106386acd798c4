// CDidudViewObject: the body of the object window. For a vector layer it lists the layer's objects, one
// 40-pixel row each, topmost object first, with visibility toggles, multi-selection, drag reordering as one
// undo step, and a double click that names the object whose properties the host opens. For other layers
// it shows the layer information panel (its own file).
//
// The view owns its image only. Between events it keeps the layer it pressed on by id and the object count
// at the press, so a drag or a visibility drag whose list changed under it (an undo, another layer made
// active) ends instead of acting on other objects. Metrics are fixed pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/image/image32.h"
#include "core/image/image8.h"
#include "core/image/image_view.h"
#include "engine/services/vector_services.h"
#include "engine/update_flags.h"
#include "platform/window_handle.h"
#include "tiles/container/class_array_sel.h"

namespace vuvo {

class CDidudLayer;
class CDidudUndo;
class CDither;
class CDidudView;
class TScrollBar;


inline constexpr int kObjectRowH = 40;
inline constexpr int kObjectVisibleW = 20;
inline constexpr int kObjectIcons = 11;

class CDidudViewObject {
public:
    using TObjectList = class_array_sel<CVectorEntry, 1024>;

    CDidudViewObject() = default;
    CDidudViewObject(const CDidudViewObject&) = delete;
    CDidudViewObject& operator=(const CDidudViewObject&) = delete;

    void Initialize(TScrollBar* bar) { scrollBar = bar; }
    void SetLayerIcon(CImage32* icon, int index);

    void OnResize(HWND window, CDidudView* cview, int w, int h);
    void UpdateView(HWND window, CDidudView* cview);

    int OnMouseDown(HWND window, CDidudView* cview, int x, int y, bool unused = false);
    int OnMouseMove(HWND window, CDidudView* cview, int x, int y);
    int OnMouseUp(HWND window, CDidudView* cview, CDidudUndo* undo, int x, int y, bool unused = false);
    // The object whose properties the host opens, or -1.
    int OnDoubleClick(HWND window, CDidudView* cview);

    // The drop index of a running drag, or -1.
    int DragPos(const TObjectList* list) const;
    // The object under the last pointer y, or -1.
    int CurrentPos(const TObjectList* list) const;
    int BarPos() const;
    // The kind text of a row.
    static std::u16string KindText(const CVectorEntry& entry);

    void DrawLayerThumb(const CImage32* image, int y);
    void DrawLayerThumb(const CImage8* image, int y);

    // ---- The layer information panel (layer_info_panel.cpp) --------------------------------------------
    // The panel of a bitmap layer into `view`, already filled grey; other layers draw nothing.
    void UpdateViewBitmap(CDidudLayer* layer, const CDither* dither);
    // A ramp from white at (x, y) to black at (x + w, h), screened by the layer's halftone when it has one.
    static void DrawHalftonePreview(CImage32* image, int x, int y, int w, int h, const CDidudLayer* layer);
    // The level a w x h layer's thumbnail is scaled from for a panel of the given width: 0 the base image,
    // 1 .. 6 a reduced level, -1 none fits.
    static int InfoThumbLevel(int w, int h, int width);
    // The panel row under (x, y) for a layer of this type, -1 for none.
    static int InfoRowAt(int type, int x, int y, int width);

    bool pressed = false;
    int hoverX = -1;
    int hoverY = -1;
    int pressX = -1;
    int pressY = -1;
    int mode = -1;
    bool dragging = false;
    int dragSource = -1;
    bool swallowPress = false;
    int hoverIndex = -1;
    int hoverRow32 = -1;
    int hoverRow8 = -1;
    int hoverRow1 = -1;
    bool visibilityDrag = false;
    std::vector<bool> visibilityBefore;
    std::vector<bool> visibilityTouched;
    TScrollBar* scrollBar = nullptr;
    CImageViewWin32 view;
    CImage32* icons[kObjectIcons] = {};

private:
    // The object under y (view pixels), or -1.
    int ObjectAt(const TObjectList* list, int y) const;
    // The press's layer and object count still stand.
    bool SameList(const CDidudView* cview, const TObjectList* list) const;
    void EndDrags();
    void UpdateViewVector(CDidudView* cview, TObjectList* list);
    void DrawRow(const CVectorEntry& entry, int k, int current, bool selected, bool hovered, int e,
                 CImage32* row) const;

    int32_t pressLayerId = -1;
    int pressCount = -1;
};

}  // namespace vuvo
