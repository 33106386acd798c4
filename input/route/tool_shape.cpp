// The shape routes: the fill tool's boxes, point lists and bucket, the gradation line, the brush's shape
// modes (line, polyline, polygon, rectangle, ellipse, curve) and the text tool's click; and the polygon
// entry they share.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "engine/settings/ui_helpers.h"
#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "engine/update_flags.h"
#include "input/route/tool_routes.h"
#include "input/snap/shape_ruler.h"
#include "operations/bucket/bucket_fill.h"
#include "operations/panel/panel_divide.h"
#include "operations/selection/shape_select.h"
#include "operations/shape/shape_fill.h"
#include "operations/shape_brush/gradient_fill.h"
#include "operations/shape_brush/shape_brush.h"
#include "view/view.h"

namespace vuvo {
namespace route {
namespace {

constexpr int kRasterFlags = RefreshLayerView | RefreshNaviView;
constexpr int kVectorFlags = RefreshObjectResize | MarkVectorStep;
constexpr int kShapeSelectFlags = RefreshNaviResize | RefreshChildResize;
constexpr int kDivFlags = RefreshLayerView | RefreshNaviResize | RefreshObjectResize | MarkVectorStep;
// Points of an ellipse outline drawn with the brush.
constexpr int kEllipseSteps = 72;

// With transparentColor set, callers get a value-initialized TBpp32 and the control's own colour
// is not read.
TBpp32 FillColour(const CDidudEvent& e) {
    return e.Control()->transparentColor ? TBpp32{} : e.Control()->Color();
}
// The clamp has to come before the narrowing cast, which would wrap: 256 would turn into 0 and -1
// into 255.
uint8_t FillAlpha(const CDidudEvent& e) { return static_cast<uint8_t>(std::clamp(e.Control()->fillAlpha, 0, 255)); }

// Turns a finished operation into refresh flags by comparing the history with the mark taken
// before it. If nothing was recorded the view is not rendered and 0 goes back, so `before` must be
// taken ahead of the Event call, never after it.
int ShapeCommitted(CDidudEvent& e, HWND window, const THistoryMark& before, bool vector) {
    if (!HistoryGrew(e, before)) return 0;
    e.View()->UpdateView(window);
    return vector ? kVectorFlags : kRasterFlags;
}

// The brush's shape modes that collect clicked points.
bool BrushPolygonMode(const CDidudEvent& e) {
    // Line, rectangle and ellipse are left out because they are dragged: PressShape gives them a
    // Rubber drag and ReleaseBox draws them.
    const int64_t m = e.Control()->lineMode;
    return e.Tool()->IsBrush() && (m == lmPolyline || m == lmPolygon || m == lmCurve);
}

// Minimum points of the shape the polygon list is for.
size_t MinimumPoints(const CDidudEvent& e) {
    // Two callers depend on this number. CommitPolygon drops shorter lists, and ReleaseShape takes
    // a 3 to mean that clicking the first point closes the shape. Fill lines, brush polylines and
    // brush curves get 2 and so never close that way.
    const CDidudTool& t = *e.Tool();
    if (t.IsFillLine() || (t.IsBrush() && e.Control()->lineMode != lmPolygon)) return 2;
    return 3;
}

// Closed outlines have to repeat their first point in the list, as BoxOutline and CommitPolygon
// arrange. The history is marked here, so callers need no mark of their own, and the result
// carries the raster flags whatever the layer is.
int BrushShape(CDidudEvent& e, HWND window, const CPointList& points, bool curve) {
    if (points.size() < 2) return 0;
    const TShapeBrushInput input = e.BrushPart().BindShapeStroke();
    const THistoryMark before = MarkHistory(e);
    EventFillBrush(e.OperationContext(), input, points, false, curve);
    return ShapeCommitted(e, window, before, false);
}

int ReleaseBox(CDidudEvent& e, HWND window) {
    const CDidudTool& tool = *e.Tool();
    double x1 = 0, y1 = 0;
    // This snapped end serves the gradation and the frame cut. The fill boxes snap for themselves
    // in ToolBox, while the bucket and the brush read the raw pointer position.
    SnapPoint(e, e.mouse.lastImageX, e.mouse.lastImageY, &x1, &y1);
    const COperationContext c = e.OperationContext();
    const bool vector = ActiveIsVector(e);
    const THistoryMark before = MarkHistory(e);
    if (tool.IsFillRect() || tool.IsFillEllipse() || tool.IsFillFrameRect()) {
        const TBox b = ToolBox(e);
        if (tool.IsFillRect())
            EventFillRect(c, b.x, b.y, b.w, b.h, b.vw, b.vh, FillColour(e), FillAlpha(e));
        else if (tool.IsFillEllipse())
            EventFillEllipse(c, b.x, b.y, b.w, b.h, b.vw, b.vh, FillColour(e), FillAlpha(e));
        else
            EventFillFrameRect(c, b.x, b.y, b.w, b.h, b.vw, b.vh, FillColour(e), FillAlpha(e));
        return ShapeCommitted(e, window, before, vector);
    }
    if (tool.IsFillBucket()) {
        const double x = e.mouse.lastImageX, y = e.mouse.lastImageY;
        const CDidudEngine* doc = e.Engine();
        // Tested on the doubles, because a cast would turn -0.4 into pixel 0. The negated form
        // also refuses NaN. On a canvas 100 wide, 99.9 passes and becomes 99, while 100.0 is
        // refused.
        if (!(x >= 0.0 && y >= 0.0 && x < doc->width && y < doc->height)) return 0;
        // The bucket passes 255 where the boxes pass FillAlpha, so fillAlpha has no say in it.
        EventFillBucket(c, static_cast<int>(x), static_cast<int>(y), FillColour(e), 255, e.Control()->bucketExtend,
                        nullptr);
        return ShapeCommitted(e, window, before, false);
    }
    if (tool.IsGrad()) {
        // floor keeps points left of or above the canvas on their own pixel: -0.5 becomes -1,
        // where a plain cast would pull it to 0.
        int ax = static_cast<int>(std::floor(e.route.startX)), ay = static_cast<int>(std::floor(e.route.startY));
        int bx = static_cast<int>(std::floor(x1)), by = static_cast<int>(std::floor(y1));
        // Shift turns the constraint on here, the reverse of the frame cut below, where holding
        // Shift turns it off.
        if (e.Keys().Shift()) ShiftSnapHeld(true, ax, ay, bx, by);
        EventFillGrad(c, ax, ay, bx, by, nullptr);
        return ShapeCommitted(e, window, before, false);
    }
    if (tool.IsDiv()) {
        // The cut changes the layer's frames: not on a hidden or locked layer.
        if (!ActiveEditable(e)) return 0;
        // The cut keeps to the horizontal or vertical through the press unless Shift frees it.
        const int ax = static_cast<int>(std::floor(e.route.startX)), ay = static_cast<int>(std::floor(e.route.startY));
        int bx = static_cast<int>(std::floor(x1)), by = static_cast<int>(std::floor(y1));
        ShiftSnapHeld(!e.Keys().Shift(), ax, ay, bx, by);
        // Checked after the constraint, so it is the final end that counts; a cut of no length
        // never reaches EventDivFrame.
        if (ax == bx && ay == by) return 0;
        EventDivFrame(c, ax, ay, bx, by, e.Keys().Ctrl());
        // ShapeCommitted is not used because a cut needs its own set, kDivFlags, which joins the
        // layer view refresh with the vector ones.
        if (!HistoryGrew(e, before)) return 0;
        e.View()->UpdateView(window);
        return kDivFlags;
    }
    if (tool.IsBrush()) {
        const double x0 = e.route.startX, y0 = e.route.startY;
        const double bx = e.mouse.lastImageX, by = e.mouse.lastImageY;
        switch (e.Control()->lineMode) {
            case lmLine: return BrushShape(e, window, {{x0, y0}, {bx, by}}, true);
            case lmRectangle:
            case lmEllipse: {
                const TBox b = DragBox(e, bx, by, false, false);
                // Only a drag without any extent is refused. A box of 100 by 0 still passes and is
                // drawn as a flat outline.
                if (b.vw <= 0.0 && b.vh <= 0.0) return 0;
                return BrushShape(e, window, BoxOutline(e, b, e.Control()->lineMode == lmEllipse), false);
            }
            default: return 0;
        }
    }
    return 0;
}

}  // namespace

// x and y arrive by value, so the outputs may be the same variables as the inputs; ToolBox and
// PressShape rely on that.
void SnapPoint(const CDidudEvent& e, double x, double y, double* ox, double* oy) {
    const CDidudEngine* doc = e.Engine();
    const TAlignPoint p = SnapShapePoint(*e.Tool(), doc->align, &doc->system->grid, doc->Dpi(), TAlignPoint{x, y});
    *ox = p.x;
    *oy = p.y;
}

// Builds the box between route.startX, startY and the given end. With `centre` the start is the
// middle and the drag is half the size: a start at x 10 and an end at 14 give x 6 and w 8.
TBox DragBox(const CDidudEvent& e, double x1, double y1, bool aspect, bool centre) {
    const double x0 = e.route.startX, y0 = e.route.startY;
    double dx = x1 - x0, dy = y1 - y0;
    // The drag along the view's axes: on an unturned view the canvas drag itself.
    const CDidudView& view = *e.View();
    double vdx = dx, vdy = dy;
    // On a turned view the size comes from the drag in window pixels divided by the zoom, so 200
    // window pixels at zoom 2 make 100 image pixels. x1 and y1 then only place the centre.
    if (view.info->rot != 0.0) {
        const double zoom = view.info->zoom;
        vdx = (e.mouse.lastClientX - e.mouse.pressClientX) / zoom;
        vdy = (e.mouse.lastClientY - e.mouse.pressClientY) / zoom;
    }
    // Both pairs are constrained, since the canvas drag places the centre and the view drag gives
    // the size.
    if (aspect) {
        FixAspect(dx, dy);
        FixAspect(vdx, vdy);
    }
    TBox b;
    if (centre) {
        b.x = x0 - std::fabs(dx);
        b.y = y0 - std::fabs(dy);
        b.w = 2 * std::fabs(dx);
        b.h = 2 * std::fabs(dy);
        b.vw = 2 * std::fabs(vdx);
        b.vh = 2 * std::fabs(vdy);
    } else {
        b.x = std::min(x0, x0 + dx);
        b.y = std::min(y0, y0 + dy);
        b.w = std::fabs(dx);
        b.h = std::fabs(dy);
        b.vw = std::fabs(vdx);
        b.vh = std::fabs(vdy);
    }
    if (view.info->rot != 0.0) {
        // The view-axis box centred on the drag's centre.
        const double cx = centre ? x0 : x0 + dx / 2, cy = centre ? y0 : y0 + dy / 2;
        // x, y, w and h now describe the box before it is turned about its own centre; BoxOutline
        // applies the turn. A centre of (50, 40) with a view size of 20 by 10 gives x 40 and y 35.
        b.x = cx - b.vw / 2;
        b.y = cy - b.vh / 2;
        b.w = b.vw;
        b.h = b.vh;
    }
    return b;
}

// Lays the outline out around the box's centre in view axes and turns each point by the view's
// rotation, so the shape looks upright in the window. Only the centre comes from x, y, w and h;
// the extents are vw and vh.
CPointList BoxOutline(const CDidudEvent& e, const TBox& b, bool ellipse) {
    const double cx = b.x + b.w / 2, cy = b.y + b.h / 2;
    const double hw = b.vw / 2, hh = b.vh / 2;
    const double r = e.View()->info->rot, c = std::cos(r), s = std::sin(r);
    CPointList pts;
    auto add = [&](double lx, double ly) { pts.push_back({cx + lx * c - ly * s, cy + lx * s + ly * c}); };
    if (ellipse) {
        // The `<=` is needed to close the ellipse: it gives 73 points 5 degrees apart, the last
        // meeting the first up to rounding.
        for (int i = 0; i <= kEllipseSteps; ++i) {
            const double a = 2.0 * std::numbers::pi * i / kEllipseSteps;
            add(hw * std::cos(a), hh * std::sin(a));
        }
    } else {
        add(-hw, -hh);
        add(hw, -hh);
        add(hw, hh);
        add(-hw, hh);
        add(-hw, -hh);
    }
    return pts;
}

// Where the aspect and centre options come from depends on the tool: selections read both from the
// control, fill tools take the aspect from Shift and the centre from the control, and the rest
// drag freely from corner to corner.
TBox ToolBox(const CDidudEvent& e) {
    const CDidudTool& tool = *e.Tool();
    double x = e.mouse.lastImageX, y = e.mouse.lastImageY;
    if (!tool.IsBrush()) SnapPoint(e, x, y, &x, &y);
    if (tool.IsSelect()) return DragBox(e, x, y, e.Control()->selectAspect, e.Control()->selectCenter);
    if (tool.IsFill()) return DragBox(e, x, y, e.Keys().Shift(), e.Control()->fillCenter);
    return DragBox(e, x, y, false, false);
}

// Has to agree with the branches of CommitPolygon. A tool let in here without a branch there would
// collect points and lose them at the commit.
bool PolygonTool(const CDidudEvent& e) {
    const CDidudTool& t = *e.Tool();
    return t.IsSelectPolygon() || t.IsFillPolygon() || t.IsFillLine() || t.IsFillFrame() || BrushPolygonMode(e);
}

int PressShape(CDidudEvent& e, HWND) {
    const CDidudTool& tool = *e.Tool();
    if (tool.IsText()) return 0;
    if (PolygonTool(e)) {
        double x = e.mouse.pressImageX, y = e.mouse.pressImageY;
        // Brush shapes take the clicked points as they are.
        if (!tool.IsBrush()) SnapPoint(e, x, y, &x, &y);
        e.polygon.push_back({x, y});
        e.mouse.drag = TDragKind::Polygon;
        return 0;
    }
    if (tool.IsDiv()) {
        e.route.startX = e.mouse.divX;
        e.route.startY = e.mouse.divY;
    } else if (!tool.IsBrush()) {
        SnapPoint(e, e.mouse.pressImageX, e.mouse.pressImageY, &e.route.startX, &e.route.startY);
    }
    e.mouse.drag = TDragKind::Rubber;
    return 0;
}

int MoveShape(CDidudEvent& e, HWND window) {
    e.View()->DisplayView(window);
    return 0;
}

int ReleaseShape(CDidudEvent& e, HWND window) {
    if (e.mouse.drag == TDragKind::Polygon) {
        // A click on the first point closes a polygon or a frame.
        if (MinimumPoints(e) == 3 && e.polygon.size() >= 4) {
            // The press has already added the closing click to the list. Four entries therefore
            // mean three corners and that click, and dropping it leaves at least the three a
            // polygon needs.
            const CVector2<double>& first = e.polygon.front();
            const CVector2<double>& last = e.polygon.back();
            // Scaling by the zoom keeps the reach at 5 window pixels: at zoom 0.5 that is 10 image
            // pixels, at zoom 5 just one.
            if (std::hypot(last.x - first.x, last.y - first.y) * e.View()->info->zoom <= 5.0) {
                e.polygon.pop_back();
                return CommitPolygon(e, window);
            }
        }
        return 0;
    }
    return ReleaseBox(e, window);
}

int CommitPolygon(CDidudEvent& e, HWND window) {
    CPointList points;
    // The list is emptied before any test, so a shape that is refused is cleared too, and the
    // redraw that follows finds no points left in e.polygon.
    points.swap(e.polygon);
    e.View()->DisplayView(window);
    // The order matters: MinimumPoints dereferences the tool, so the null tests must come first.
    if (e.Tool() == nullptr || e.Engine() == nullptr || points.size() < MinimumPoints(e)) return 0;
    const CDidudTool& tool = *e.Tool();
    const COperationContext c = e.OperationContext();
    const bool vector = ActiveIsVector(e);
    const THistoryMark before = MarkHistory(e);
    if (tool.IsSelectPolygon()) {
        EventSelectPolygon(c, points, SelectOp(e));
        if (!HistoryGrew(e, before)) return 0;
        e.View()->UpdateView(window);
        return kShapeSelectFlags;
    }
    if (tool.IsFillPolygon()) {
        EventFillPolygon(c, points, FillColour(e), FillAlpha(e));
    } else if (tool.IsFillLine()) {
        EventFillLine(c, points, FillColour(e), FillAlpha(e));
    } else if (tool.IsFillFrame()) {
        EventFillFrame(c, points, FillColour(e), FillAlpha(e));
    } else if (BrushPolygonMode(e)) {
        const int64_t mode = e.Control()->lineMode;
        // The outline ends at its last listed point, so a polygon gets its first one again: A, B,
        // C becomes A, B, C, A.
        if (mode == lmPolygon) points.push_back(points.front());
        return BrushShape(e, window, points, mode == lmCurve);
    } else {
        return 0;
    }
    return ShapeCommitted(e, window, before, vector);
}

}  // namespace route
}  // namespace vuvo
