// CDidudBrushListView: the brush list of the brush window. Named groups that open and close, one row per
// brush (a swatch for its type, its size, its name, a gear on the selected and the hovered row), and above
// the list a preview stroke of the selected brush. Presses select brushes and toggle groups; a drag moves a
// brush to another place or into another group; the gear and a double click ask for the properties.
//
// The view edits the window's brush list in place when a brush is dragged and owns the groups. A brush
// whose group index names no group is listed with the brushes without a group. Coordinates are the
// window's, y including `topOffset`; metrics scale with the interface magnification, h = trunc(20 x mag).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/image/image32.h"
#include "core/image/image_view.h"
#include "engine/brush_info/brush_info.h"
#include "engine/brush_info/brush_list_group.h"
#include "platform/window_handle.h"

namespace vuvo {

class TScrollBar;

class CDidudBrushListView {
public:
    // (kind, index): kind 0 nothing, 1 the brush was selected, 2 the window opens its property popup.
    using TResult = std::pair<int, int>;

    CDidudBrushListView();
    CDidudBrushListView(const CDidudBrushListView&) = delete;
    CDidudBrushListView& operator=(const CDidudBrushListView&) = delete;

    void Initialize(TScrollBar* bar, int top, std::vector<CBrushInfo>* list);
    void Initialize(int top, std::vector<CBrushInfo>* list);
    void SetIconGear(CImage32* gear) { gearIcon = gear; }
    int BarPos() const;
    static int HL();
    static int GI() { return HL(); }
    int ListNum() const;
    int ListHeight() const { return ListNum() * HL(); }
    // The brushes of group g in list order; g -1: the brushes without a group, unknown groups included.
    std::vector<int> GetGroup(int g) const;
    void GetIndexOrder(std::vector<int>& order, int* pos) const;
    int PrevIndex() const;
    int NextIndex() const;
    int IndexToOrder(int i) const;
    int GetIndex(int y, bool* isGroup) const;
    int OnIndex(int, int y, bool* isGroup) const { return GetIndex(y, isGroup); }
    bool CanDragInsert() const { return dragDistance > static_cast<int>(HL() * 0.65); }
    static TBpp32 ThumbColor(int type);
    // The size as a row shows it: at most one decimal, whole from 100 up.
    static std::u16string SizeText(double size);
    int GearLeft() const;
    int GearOfsY() const;
    void ClearIndex() { onIndex = activeIndex = -1; }
    void SetActiveIndex(int i);
    void SetOnIndex(int i);
    void SetOnIndexGroup(int g);
    void UpdateSeed();
    void UpdateBrushPreview();
    void OnResize(int w, int h, int pw, int ph);
    void UpdateScrollbar();
    void UpdateView(HWND window, bool disabled) { UpdateViewList(window, disabled); }
    void UpdateViewList(HWND window, bool disabled);
    static void DrawTriangle(CImage32* image, double cx, double cy, double r, double angle, int alpha);

    TResult OnMouseDown(int x, int y, int button);
    int OnMouseMove(int x, int y, int button);
    TResult OnMouseUp(int x, int y, int button);
    void OnDoubleClick() { swallowPress = true; }

    // The group a brush is listed under: its index when it names a group, else -1.
    int ShownGroup(const CBrushInfo& b) const;

    TScrollBar* scrollBar = nullptr;
    int topOffset = 0;
    bool previewOn = true;
    uint32_t seed = 0;
    std::vector<CBrushInfo>* brushes = nullptr;
    std::vector<CBrushListGroup> groups;
    CImageViewWin32 view;
    CImageViewWin32 preview;
    int mouseX = 0;
    int mouseY = 0;
    bool dragging = false;
    int dragSource = -1;
    bool swallowPress = false;
    int dragDistance = 0;
    int onIndex = -1;
    int onGroup = -1;
    bool onGroupRow = false;
    int activeIndex = -1;
    CImage32* gearIcon = nullptr;

private:
    int Count() const { return brushes != nullptr ? static_cast<int>(brushes->size()) : 0; }
    // Every row top to bottom: (index, isGroup).
    std::vector<std::pair<int, bool>> Rows() const;
    void DrawBrushes(int group, int& y);
    void DrawRow(int x, int y, const CBrushInfo& brush, bool active, bool hover);
};

}  // namespace vuvo
