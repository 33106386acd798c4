/*
 * Turns the point entry or rubber drag in progress into an outline in window pixels. Points
 * already entered are tested first, so they win over a drag. After that a band needs a rubber drag
 * with the dragging flag set, and the tool and line mode choose its shape. Stored canvas points go
 * through ToClient, while the pointer's end of a point entry is taken in window pixels as it
 * stands.
 */
#include "input/route/rubber_band.h"

#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "input/route/tool_routes.h"
#include "view/view.h"

namespace vuvo {
namespace {

CVector2<double> ToClient(const CDidudEvent& e, const CVector2<double>& p) {
    CVector2<double> c;
    e.View()->ImageToClient(p.x, p.y, &c.x, &c.y);
    return c;
}

}  // namespace

TRubberBand RubberBandOf(const CDidudEvent& e) {
    TRubberBand band;
    if (e.Tool() == nullptr || e.View() == nullptr || e.Engine() == nullptr) return band;
    const CDidudTool& tool = *e.Tool();
    const CVector2<double> pointer{e.mouse.lastImageX, e.mouse.lastImageY};
    if (!e.polygon.empty()) {
        // Point entry: the points so far and on to the pointer.
        band.kind = TRubberBand::Kind::Polyline;
        for (const auto& p : e.polygon) band.points.push_back(ToClient(e, p));
        band.points.push_back({e.mouse.lastClientX, e.mouse.lastClientY});
        return band;
    }
    // A press without movement has no band yet.
    if (e.mouse.drag != TDragKind::Rubber || !e.mouse.dragging) return band;
    if (tool.IsSelectRope()) {
        band.kind = TRubberBand::Kind::Polyline;
        for (const auto& p : e.route.lasso) band.points.push_back(ToClient(e, p));
        return band;
    }
    const CVector2<double> start{e.route.startX, e.route.startY};
    const bool line = tool.IsGrad() || tool.IsDiv() || (tool.IsBrush() && e.Control()->lineMode == lmLine);
    if (line) {
        band.kind = TRubberBand::Kind::Line;
        band.points = {ToClient(e, start), ToClient(e, pointer)};
        return band;
    }
    // An ellipse is also a box: the flag just asks BoxOutline for the other outline of the same
    // ToolBox.
    const bool ellipse = tool.IsSelectEllipse() || tool.IsFillEllipse() ||
                         (tool.IsBrush() && e.Control()->lineMode == lmEllipse);
    const bool box = ellipse || tool.IsSelectRect() || tool.IsFillRect() || tool.IsFillFrameRect() || tool.IsPath() ||
                     (tool.IsBrush() && e.Control()->lineMode == lmRectangle);
    if (!box) return band;
    band.kind = TRubberBand::Kind::Polygon;
    for (const auto& p : route::BoxOutline(e, route::ToolBox(e), ellipse)) band.points.push_back(ToClient(e, p));
    // BoxOutline must have given at least one point, since pop_back needs a non-empty vector.
    band.points.pop_back();
    return band;
}

}  // namespace vuvo
