/*
 * Lays the groups and brushes out as one column of equally high rows, then paints, hit-tests and
 * reorders them. Rows() fixes the order: GetIndex turns a y into a row of it, IndexToOrder goes
 * back, and UpdateViewList has to paint in the same sequence. A press selects a brush and arms a
 * drag, moves record the hovered row and the distance travelled, and the release writes the new
 * place or group into the shared list. Nothing about the layout is cached, so rows follow the list
 * and the open groups at every call.
 */
#include "ui/panels/brush_list_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "brush/script/brush_preview.h"
#include "core/blit/blt_info.h"
#include "core/pixel/ui_colors.h"
#include "core/text/string_helpers.h"
#include "engine/settings/ui_helpers.h"
#include "platform/clock.h"
#include "tiles/polygon/polygon.h"
#include "toolkit/scroll_bar_fit.h"
#include "toolkit/scrollbar.h"
#include "ui/panels/panel_draw.h"
#include "ui/panels/panel_text.h"

namespace vuvo {
namespace {

constexpr TBpp32 kBrushListWhite{0xFFFFFFFFu};
constexpr TBpp32 kBrushListBlack{0xFF000000u};
constexpr TBpp32 kBrushListGrey{0xFF808080u};

// Scales a length and cuts the fraction: at magnification 1.5, 22 becomes 33 and 54 becomes 81.
int BrushListM(double v) { return static_cast<int>(v * UIMag()); }

}  // namespace

// The seed is kept so that repeated previews are asked for with the same value; UpdateSeed takes a
// new one.
CDidudBrushListView::CDidudBrushListView() : seed(static_cast<uint32_t>(NTick())) {}

void CDidudBrushListView::Initialize(TScrollBar* bar, int top, std::vector<CBrushInfo>* list) {
    scrollBar = bar;
    Initialize(top, list);
}

// Keeps the pointer, not a copy, so the vector must outlive its use here. A scroll bar set earlier
// stays in place.
void CDidudBrushListView::Initialize(int top, std::vector<CBrushInfo>* list) {
    topOffset = top;
    brushes = list;
}

// Without a scroll bar the list stands at offset 0.
int CDidudBrushListView::BarPos() const { return scrollBar != nullptr ? scrollBar->Position() : 0; }

int CDidudBrushListView::HL() { return BrushListM(20); }

// With three groups, 0 to 2 are shown as they are, while 3 or -5 gives -1.
int CDidudBrushListView::ShownGroup(const CBrushInfo& b) const {
    return b.group >= 0 && b.group < static_cast<int>(groups.size()) ? b.group : -1;
}

std::vector<int> CDidudBrushListView::GetGroup(int g) const {
    std::vector<int> out;
    for (int i = 0; i < Count(); ++i)
        if (ShownGroup((*brushes)[i]) == g) out.push_back(i);
    return out;
}

// A closed group adds only its heading. With group 0 open holding brushes 0 and 2, group 1 closed
// holding brush 1, and brush 3 ungrouped, the rows are (0, true), (0, false), (2, false), (1,
// true), (3, false).
std::vector<std::pair<int, bool>> CDidudBrushListView::Rows() const {
    std::vector<std::pair<int, bool>> rows;
    for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
        rows.push_back({g, true});
        if (groups[g].expand)
            for (int i : GetGroup(g)) rows.push_back({i, false});
    }
    for (int i : GetGroup(-1)) rows.push_back({i, false});
    return rows;
}

int CDidudBrushListView::ListNum() const { return static_cast<int>(Rows().size()); }

// Brushes in closed groups are included, unlike in Rows(), so stepping with PrevIndex and
// NextIndex can reach them. `pos` becomes the place of the selected brush in this order, or -1
// when nothing is selected.
void CDidudBrushListView::GetIndexOrder(std::vector<int>& order, int* pos) const {
    order.clear();
    for (int g = 0; g < static_cast<int>(groups.size()); ++g)
        for (int i : GetGroup(g)) order.push_back(i);
    for (int i : GetGroup(-1)) order.push_back(i);
    *pos = activeIndex;
    for (size_t k = 0; k < order.size(); ++k)
        if (order[k] == activeIndex) *pos = static_cast<int>(k);
}

// Returns a list index, not a place in the order. There is no wrap: the first brush, or a list of
// fewer than two, gives -1.
int CDidudBrushListView::PrevIndex() const {
    std::vector<int> order;
    int pos = 0;
    GetIndexOrder(order, &pos);
    if (order.size() < 2 || pos - 1 < 0 || pos - 1 >= static_cast<int>(order.size())) return -1;
    return order[pos - 1];
}

// With no selection the place is -1, so the step lands on the first brush of the order.
int CDidudBrushListView::NextIndex() const {
    std::vector<int> order;
    int pos = 0;
    GetIndexOrder(order, &pos);
    if (order.size() < 2 || pos + 1 < 0 || pos + 1 >= static_cast<int>(order.size())) return -1;
    return order[pos + 1];
}

// Group 2 and brush 2 share a number, so onGroupRow decides which kind is looked for; `i` has to
// be of the kind under the pointer. A brush inside a closed group has no row and gives -1.
int CDidudBrushListView::IndexToOrder(int i) const {
    if (i == -1) return -1;
    const auto rows = Rows();
    for (size_t r = 0; r < rows.size(); ++r)
        if (rows[r].first == i && rows[r].second == onGroupRow) return static_cast<int>(r);
    return -1;
}

int CDidudBrushListView::GetIndex(int y, bool* isGroup) const {
    *isGroup = false;
    const int h = HL();
    const int top = topOffset - BarPos();
    // This test must come before the division, which truncates toward zero and would put a y just
    // above the list into row 0.
    if (y < top || h <= 0) return -1;
    const auto rows = Rows();
    // With rows of 20, topOffset 100 and the bar at 30, top is 70 and y 115 falls in row 45 / 20 =
    // 2.
    const int r = (y - top) / h;
    if (r >= static_cast<int>(rows.size())) return -1;
    *isGroup = rows[r].second;
    return rows[r].first;
}

std::u16string CDidudBrushListView::SizeText(double size) {
    // The fraction is cut, not rounded: 149.9 shows as 149.
    if (size >= 100.0) return IntToStringN(static_cast<int>(size));
    return DoubleToStringN(size, 1);
}

TBpp32 CDidudBrushListView::ThumbColor(int type) {
    switch (type) {
        case 0: return Bpp32(0xFF303030u);
        case 1: return Bpp32(0xFFFFFFFFu);
        case 2: return Bpp32(0xFF83E6FFu);
        case 3: return Bpp32(0xFFD0D0D0u);
        case 4: return Bpp32(0xFF1BBB00u);
        case 5: return Bpp32(0xFFFFB4FEu);
        case 9: return Bpp32(0xFFFFAC00u);
        case 11: return Bpp32(0xFFFF3A3Au);
        case 12: return Bpp32(0xFFEEE323u);
        case 13: return Bpp32(0xFF3A59F8u);
        case 14: return Bpp32(0xFFBE22FFu);
        case 15: return Bpp32(0xFFFFE4CFu);
        case 16: return Bpp32(0xFFC6ED74u);
        default: return Bpp32(0xFFFFFFFFu);
    }
}

// Without an icon this is 0, which every x would pass, so callers test gearIcon first.
int CDidudBrushListView::GearLeft() const { return gearIcon != nullptr ? view.width - 4 - gearIcon->width : 0; }

// Centres the icon and moves it one pixel down: a row of 20 and an icon of 16 give 10 - 8 + 1 = 3.
int CDidudBrushListView::GearOfsY() const { return gearIcon != nullptr ? HL() / 2 - gearIcon->height / 2 + 1 : 0; }

// An index outside the list clears both the selection and the hover.
void CDidudBrushListView::SetActiveIndex(int i) {
    onIndex = activeIndex = -1;
    if (i >= 0 && i < Count()) {
        onIndex = activeIndex = i;
        UpdateBrushPreview();
    }
}

// Only -1 clears the hover; another index outside the list leaves it as it was.
void CDidudBrushListView::SetOnIndex(int i) {
    if (i == -1)
        onIndex = -1;
    else if (i >= 0 && i < Count())
        onIndex = i;
}

void CDidudBrushListView::SetOnIndexGroup(int g) {
    if (g == -1)
        onGroup = -1;
    else if (g >= 0 && g < static_cast<int>(groups.size()))
        onGroup = g;
}

void CDidudBrushListView::UpdateSeed() { seed = static_cast<uint32_t>(NTick()); }

void CDidudBrushListView::UpdateBrushPreview() {
    if (!previewOn) return;
    // The index is checked again since the list belongs to the window and may have shrunk; without
    // a valid selection the preview gets a null brush.
    const CBrushInfo* brush = activeIndex >= 0 && activeIndex < Count() ? &(*brushes)[activeIndex] : nullptr;
    BrushPreview(brush, &preview, seed, true, 0);
    PanelFrame(&preview, 0, 0, std::max(preview.width - 1, 1), std::max(preview.height - 1, 1), kBrushListBlack, 128);
}

void CDidudBrushListView::OnResize(int w, int h, int pw, int ph) {
    view.Resize(w, h);
    preview.Resize(pw, ph);
    UpdateScrollbar();
}

// Has to run after the number of rows changes. A group toggled in OnMouseDown gets its new range
// from the release that follows.
void CDidudBrushListView::UpdateScrollbar() {
    if (scrollBar == nullptr) return;
    FitScrollBar(scrollBar, ListNum(), HL(), view.height);
    ForceScrollBar(scrollBar);
}

// The angle runs clockwise from straight up because y grows downward: pi / 2 points right for a
// closed group, pi points down for an open one.
void CDidudBrushListView::DrawTriangle(CImage32* image, double cx, double cy, double r, double angle, int alpha) {
    std::vector<CVector2<double>> pts;
    for (int k = 0; k < 3; ++k) {
        const double b = angle + k * 2.0 * std::numbers::pi / 3.0;
        pts.push_back({cx + r * std::sin(b), cy - r * std::cos(b)});
    }
    CPolygonInfo info;
    info.antiAliased = true;
    FillPolygon(image, pts, kBrushListBlack, static_cast<unsigned char>(std::clamp(alpha, 0, 255)), &info);
}

void CDidudBrushListView::DrawRow(int x, int y, const CBrushInfo& brush, bool active, bool hover) {
    const int W = view.width, h = HL();
    // When the background fill returns false, the rest of the row is skipped.
    if (!view.Fill(x, y, W, h, kBrushListWhite)) return;
    if (active)
        view.Fill(x, y, W - x, h, UIColorHighlight(), 128);
    else if (hover)
        view.Fill(x, y, W - x, h, UIColorHighlight(), 24);
    PanelFrame(&view, x, y, x + std::max(W - x - 1, 1), y + std::max(h, 1), kBrushListGrey, 255);
    // A row of 20 gives a swatch of 14, set 10 - 7 = 3 pixels in from the left and the top.
    const int q = static_cast<int>(h * 0.7);
    const int sx = x + h / 2 - q / 2, sy = y + h / 2 - q / 2;
    view.Fill(sx, sy, q, q, ThumbColor(brush.type));
    PanelFrame(&view, sx, sy, sx + std::max(q - 1, 1), sy + std::max(q - 1, 1), kBrushListBlack, 128);
    const int textSize = (h / 3) * 2;
    // Red marks a size that differs from the stored one.
    const TBpp32 sizeColour = brush.size != brush.storedSize ? Bpp32(0xFFFF0000u) : kBrushListBlack;
    PanelText(&view, SizeText(brush.size), x + BrushListM(22), y + 4, textSize, sizeColour, active);
    PanelText(&view, brush.name, x + BrushListM(54), y + 4, textSize, kBrushListBlack, active);
    if (gearIcon != nullptr && (active || hover)) {
        CBltInfo<TBpp32> info;
        info.operation = kBltNormal;
        // Only x is compared here; the row comes from `hover`. A hovered row that is not selected
        // shows its gear only while the pointer is in the gear column, the selected row at all
        // times.
        const bool overGear = mouseX >= GearLeft();
        if (hover && overGear) {
            info.opacity = 96;
            view.Blt(&info, GearLeft(), y + GearOfsY(), gearIcon);
        }
        if (active) {
            info.opacity = overGear ? 255 : 210;
            view.Blt(&info, GearLeft(), y + GearOfsY(), gearIcon);
        }
    }
}

// `y` goes in as the top of the first row and comes back below the last one, so the caller can
// carry on from there.
void CDidudBrushListView::DrawBrushes(int group, int& y) {
    const int x = group >= 0 ? GI() : 0;
    for (int i : GetGroup(group)) {
        DrawRow(x, y, (*brushes)[i], i == activeIndex, i == onIndex);
        y += HL();
    }
}

void CDidudBrushListView::UpdateViewList(HWND window, bool disabled) {
    const int W = view.width, h = HL(), s = BarPos();
    view.FillChecker(kBrushListWhite, Bpp32(0xFFE8E8E8u), 5, 0, 0);
    // Starting at minus the scroll position puts each row where GetIndex expects it, apart from
    // topOffset, which is added when the view is displayed.
    int y = -s;
    for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
        view.Fill(0, y, W, h, Bpp32(0xFFDBDBDBu));
        if (onGroupRow && onGroup == g) view.Fill(0, y, W, h, Bpp32(0xFFFF0000u), 12);
        const int members = static_cast<int>(GetGroup(g).size());
        DrawTriangle(&view, h / 2, y + h / 2, h / 4, groups[g].expand ? std::numbers::pi : std::numbers::pi / 2,
                     members > 0 ? 255 : 32);
        PanelFrame(&view, 0, y, std::max(W - 1, 1), y + std::max(h, 1), kBrushListGrey, 255);
        std::u16string text = groups[g].name;
        if (members > 0) text += u" [" + IntToStringN(members) + u"]";
        PanelText(&view, text, BrushListM(24), y + 4, (h / 3) * 2, kBrushListBlack);
        y += h;
        if (groups[g].expand) DrawBrushes(g, y);
    }
    DrawBrushes(-1, y);
    if (dragging && (onIndex != -1 || (onGroupRow && onGroup != -1))) {
        // The list pales while the pointer is off the dragged brush's own row, headings included,
        // since onIndex is -1 there.
        if (dragSource != onIndex) view.Fill(kBrushListWhite, 128);
        const int r = IndexToOrder(onGroupRow ? onGroup : onIndex);
        // The dragged brush is drawn over the row it would be dropped on, and only once the
        // pointer has travelled far enough for the release to move it.
        if (CanDragInsert() && dragSource >= 0 && dragSource < Count() && r >= 0) {
            const CBrushInfo& b = (*brushes)[dragSource];
            const int x = ShownGroup(b) >= 0 ? h : 0, ry = r * h - s;
            DrawRow(x, ry, b, true, false);
            PanelFrame(&view, x, ry, x + std::max(W - 1, 1), ry + std::max(h - 1, 1), Bpp32(0xFF0000FFu), 255);
            PanelFrame(&view, x + 1, ry + 1, x + 1 + std::max(W - 3, 1), ry + 1 + std::max(h - 3, 1),
                       Bpp32(0xFF0000FFu), 255);
        }
    }
    if (disabled) view.Fill(kBrushListWhite, 192);
    view.Display(window, 0, topOffset);
}

CDidudBrushListView::TResult CDidudBrushListView::OnMouseDown(int x, int y, int button) {
    // OnDoubleClick sets this flag; the next press is then used up without selecting, toggling or
    // starting a drag.
    if (swallowPress) {
        swallowPress = false;
        return {0, 0};
    }
    dragDistance = 0;
    mouseX = x;
    mouseY = y;
    bool isGroup = false;
    const int i = GetIndex(y, &isGroup);
    if (i == -1) return {0, 0};
    if (isGroup) {
        // An empty group does not toggle. The index is a group number here, not a brush.
        if (button == 1 && !GetGroup(i).empty()) groups[i].expand = !groups[i].expand;
        return {0, 0};
    }
    TResult result{0, 0};
    if (button == 1 && i != activeIndex) {
        SetActiveIndex(i);
        result = {1, i};
    }
    // Button 2 arms a drag as well, but leaves the selection alone.
    if (button == 1 || button == 2) {
        dragging = true;
        dragSource = i;
    }
    return result;
}

int CDidudBrushListView::OnMouseMove(int x, int y, int) {
    // Adds up vertical travel in both directions, so moving up and back counts twice. With rows of
    // 20 the limit is 13, and a drop needs at least 14 pixels.
    dragDistance += std::abs(y - mouseY);
    mouseX = x;
    mouseY = y;
    bool isGroup = false;
    const int i = GetIndex(y, &isGroup);
    onIndex = isGroup ? -1 : i;
    // Holds a brush index when the row is a brush, so onGroup means a group only while onGroupRow
    // is set.
    onGroup = i;
    onGroupRow = isGroup;
    return 0;
}

CDidudBrushListView::TResult CDidudBrushListView::OnMouseUp(int x, int y, int) {
    TResult result{0, 0};
    if (dragging && CanDragInsert() && dragSource >= 0 && dragSource < Count()) {
        std::vector<CBrushInfo>& list = *brushes;
        if (onGroupRow && onGroup >= 0 && onGroup < static_cast<int>(groups.size())) {
            // Only the group changes; the brush keeps its place in the list, so activeIndex stays
            // valid. The group is opened to show it.
            list[dragSource].group = onGroup;
            groups[onGroup].expand = true;
        } else if (onIndex >= 0 && onIndex < Count() && onIndex != dragSource) {
            // The copy is needed because the shift overwrites the source, and the target's group
            // must be read before that element moves. In A B C D, dragging 3 onto 1 gives A D B C,
            // and dragging 1 onto 3 gives A C D B.
            CBrushInfo moved = list[dragSource];
            moved.group = list[onIndex].group;
            if (onIndex < dragSource)
                std::move_backward(list.begin() + onIndex, list.begin() + dragSource, list.begin() + dragSource + 1);
            else
                std::move(list.begin() + dragSource + 1, list.begin() + onIndex + 1, list.begin() + dragSource);
            list[onIndex] = moved;
            // The shift changed the indices, so the selection is set to the moved brush's new
            // place.
            SetActiveIndex(onIndex);
            result = {1, onIndex};
        }
    }
    bool isGroup = false;
    // A release on a brush row's gear column replaces kind 0 or 1, while the index stays as set
    // above.
    if (gearIcon != nullptr && GetIndex(y, &isGroup) != -1 && !isGroup && x >= GearLeft()) result.first = 2;
    dragging = false;
    dragSource = -1;
    // A drop can open a group or move a brush into a closed one, which changes the row count.
    UpdateScrollbar();
    return result;
}

}  // namespace vuvo
