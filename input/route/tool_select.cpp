// The selection tool's routes: rectangle and ellipse drags, the polygon's clicks, the lasso's outline, the
// wand's click, and a plain drag inside the selection that moves it.
#include <cmath>

#include "engine/document/engine.h"
#include "engine/selection/select.h"
#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "engine/update_flags.h"
#include "input/route/tool_routes.h"
#include "operations/selection/select_commands.h"
#include "operations/selection/shape_select.h"
#include "view/view.h"

namespace vuvo {
namespace route {
namespace {

// Turns a selection drag or click into one selection command. PressSelect picks the drag kind,
// MoveSelect branches on it or on the tool, and ReleaseSelect runs the matching command, so the
// three have to run in that order. Between the calls the state lives in the event: the move
// offset, the start point, the lasso and the polygon list.
constexpr int kSelectFlags = RefreshNaviResize | RefreshChildResize;

// A plain press (no add or subtract key) on a selected pixel drags the selection.
bool OnSelection(const CDidudEvent& e) {
    const CDidudEngine* doc = e.Engine();
    const CDidudSelect* select = doc->ActiveSelect();
    if (select == nullptr || select->mask.AllocatedRect().IsNull()) return false;
    if (e.Keys().Shift() || e.Keys().Ctrl() || e.Tool()->selectOp != 0) return false;
    const double x = e.mouse.pressImageX, y = e.mouse.pressImageY;
    // The upper bounds are exclusive, so truncating x and y below gives a valid pixel: at width
    // 100, 99.9 reads column 99 and 100.0 is refused.
    if (!(x >= 0.0 && y >= 0.0 && x < doc->width && y < doc->height)) return false;
    // A pixel counts as selected from half coverage up, so on a soft edge 127 starts a new
    // selection and 128 drags the old one.
    return select->mask.PixelGet(static_cast<int>(x), static_cast<int>(y)).c >= 128;
}

// The view is refreshed even if the command recorded nothing, but the flags are returned only when
// the history grew since the mark.
int Committed(CDidudEvent& e, HWND window, const THistoryMark& before) {
    e.View()->UpdateView(window);
    return HistoryGrew(e, before) ? kSelectFlags : 0;
}

}  // namespace

int SelectOp(const CDidudEvent& e) {
    // Subtract is tested first, so it wins if both tests hold.
    if (e.Keys().OnSelectSub(*e.Tool())) return 2;
    if (e.Keys().OnSelectAdd(*e.Tool())) return 1;
    return 0;
}

int PressSelect(CDidudEvent& e, HWND) {
    const CDidudTool& tool = *e.Tool();
    if ((tool.IsSelectRect() || tool.IsSelectEllipse() || tool.IsSelectRope()) && OnSelection(e)) {
        e.mouse.drag = TDragKind::SelectMove;
        e.mouse.selectDrag = true;
        return 0;
    }
    if (tool.IsSelectPolygon()) {
        double x = 0, y = 0;
        SnapPoint(e, e.mouse.pressImageX, e.mouse.pressImageY, &x, &y);
        e.polygon.push_back({x, y});
        e.mouse.drag = TDragKind::Polygon;
        return 0;
    }
    if (tool.IsSelectRect() || tool.IsSelectEllipse())
        SnapPoint(e, e.mouse.pressImageX, e.mouse.pressImageY, &e.route.startX, &e.route.startY);
    // The lasso starts with one point because MoveSelect reads its back() without checking for
    // empty.
    if (tool.IsSelectRope()) e.route.lasso.assign(1, {e.mouse.pressImageX, e.mouse.pressImageY});
    e.mouse.drag = TDragKind::Rubber;
    return 0;
}

int MoveSelect(CDidudEvent& e, HWND window) {
    if (e.mouse.drag == TDragKind::SelectMove) {
        // Measured from the press each time, not added up, so rounding errors don't build up over
        // a long drag.
        e.mouse.selMoveX = e.mouse.lastImageX - e.mouse.pressImageX;
        e.mouse.selMoveY = e.mouse.lastImageY - e.mouse.pressImageY;
        return 0;
    }
    if (e.Tool()->IsSelectRope()) {
        // A point at least one window pixel from the last one.
        const CVector2<double>& last = e.route.lasso.back();
        // At zoom 4 points can lie 0.25 image pixels apart, at zoom 0.5 at least 2.
        const double d = std::hypot(e.mouse.lastImageX - last.x, e.mouse.lastImageY - last.y) * e.View()->info->zoom;
        if (d >= 1.0) e.route.lasso.push_back({e.mouse.lastImageX, e.mouse.lastImageY});
    }
    e.View()->DisplayView(window);
    return 0;
}

int ReleaseSelect(CDidudEvent& e, HWND window) {
    const CDidudTool& tool = *e.Tool();
    const COperationContext c = e.OperationContext();
    // Has to be taken before any command runs, or Committed could not see the growth.
    const THistoryMark before = MarkHistory(e);
    switch (e.mouse.drag) {
        case TDragKind::SelectMove: {
            // Rounds to the nearest whole pixel, halves upward: 2.5 gives 3, -2.5 gives -2.
            const int dx = static_cast<int>(std::floor(e.mouse.selMoveX + 0.5));
            const int dy = static_cast<int>(std::floor(e.mouse.selMoveY + 0.5));
            // Cleared before the early return, since PressSelect does not reset the offset and a
            // later click without a move would reuse it.
            e.mouse.selMoveX = e.mouse.selMoveY = 0.0;
            if (dx == 0 && dy == 0) return 0;
            EventSelectMove(c, dx, dy);
            return Committed(e, window, before);
        }
        case TDragKind::Polygon: {
            // A click on the first point closes the outline.
            if (e.polygon.size() >= 4) {
                const CVector2<double>& first = e.polygon.front();
                const CVector2<double>& last = e.polygon.back();
                if (std::hypot(last.x - first.x, last.y - first.y) * e.View()->info->zoom <= 5.0) {
                    e.polygon.pop_back();
                    return CommitPolygon(e, window);
                }
            }
            return 0;
        }
        default: break;
    }
    // Read at the release, so the keys held then decide the mode, not those at the press.
    const int op = SelectOp(e);
    if (tool.IsSelectRect() || tool.IsSelectEllipse()) {
        const TBox b = ToolBox(e);
        if (tool.IsSelectRect())
            EventSelectRect(c, b.x, b.y, b.w, b.h, b.vw, b.vh, op);
        else
            EventSelectEllipse(c, b.x, b.y, b.w, b.h, b.vw, b.vh, op);
    } else if (tool.IsSelectRope()) {
        CPointList points;
        // The swap also empties the stored lasso, even when the outline has too few points to
        // select.
        points.swap(e.route.lasso);
        if (points.size() >= 3) EventSelectPolygon(c, points, op);
    } else if (tool.IsSelectWand()) {
        const double x = e.mouse.lastImageX, y = e.mouse.lastImageY;
        const CDidudEngine* doc = e.Engine();
        // The wand samples the release point; outside the canvas no command runs, but the view is
        // still refreshed.
        if (x >= 0.0 && y >= 0.0 && x < doc->width && y < doc->height)
            EventSelectWand(c, static_cast<int>(x), static_cast<int>(y), op, e.Control()->wandExtend, nullptr);
    } else {
        return 0;
    }
    return Committed(e, window, before);
}

}  // namespace route
}  // namespace vuvo
