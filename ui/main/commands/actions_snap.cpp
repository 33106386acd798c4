// The Snap menu: the brush and shape snap kinds of the shared rulers, stroking the curve snap with the
// current brush, and saving the brush snap as a preset. Ending the parallel snap's direction setting goes
// through the document, so without one the pending setting stays. Each ends with the snap window's refresh.
#include "engine/document/engine.h"
#include "input/event_brush.h"
#include "operations/shape_brush/shape_brush.h"
#include "platform/wait_cursor.h"
#include "ui/main/child_form.h"
#include "ui/main/commands/actions.h"
#include "ui/main/commands/command_routines.h"
#include "ui/main/commands/snap_presets.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"

namespace vuvo {

namespace {

void SnapActionsRefresh() {
    if (auto* snap = Windows().Get<IRefreshTarget>(u"FormAlign")) snap->UpdateControl();
}

void SnapActionsBrush(TDidudAlignBrush kind, bool endDirection) {
    CDidudAlign& align = SharedAlign();
    if (endDirection && ActiveDocument()) align.editing = false;
    align.SetBrush(kind);
    SnapActionsRefresh();
}

void SnapActionsOff() {
    CDidudAlign& align = SharedAlign();
    align.SetBrush(kAlignBrushOff);
    if (TMDIChild* child = ActiveDocument()) {
        align.editing = false;
        child->UpdateView();
    }
    SnapActionsRefresh();
    align.SetShape(kAlignShapeOff);
    SnapActionsRefresh();
}

// The current brush along the curve snap, as one stroke through its points.
void SnapActionsDraw(TMainForm& form, bool taper) {
    if (TMDIChild* child = ActiveDocument()) {
        const CWaitCursor wait;
        CDidudEvent& e = child->Event;
        const TShapeBrushInput input = e.BrushPart().BindShapeStroke();
        const CPointList points = SharedAlign().curve;
        EventFillBrush(e.OperationContext(), input, points, taper, true);
        form.FormUpdate(RefreshLayerResize | RefreshChildView | RefreshNaviResize);
    }
    form.AfterSelectMenu();
    SnapActionsRefresh();
}

}  // namespace

void BindSnapActions(TMainForm& form) {
    BindAction(form, u"ActionSnapOff", [] { SnapActionsOff(); });
    BindAction(form, u"ActionSnapBrushPara", [&form] { DoSnapBrush(form, kAlignBrushParallel); });
    static constexpr struct {
        const char16_t* name;
        TDidudAlignBrush kind;
        bool endDirection;
    } kSnapActionsBrushes[] = {
        {u"ActionSnapBrushXY", kAlignBrushCrisscross, true}, {u"ActionSnapBrushVanish", kAlignBrushVanish, true},
        {u"ActionSnapBrushRadial", kAlignBrushRadial, true}, {u"ActionSnapBrushCircle", kAlignBrushCircle, true},
        {u"ActionSnapBrushCurve", kAlignBrushCurve, false},  {u"ActionSnapBrush3D", kAlignBrush3D, true},
    };
    for (const auto& row : kSnapActionsBrushes) {
        const TDidudAlignBrush kind = row.kind;
        const bool end = row.endDirection;
        BindAction(form, row.name, [kind, end] { SnapActionsBrush(kind, end); });
    }
    static constexpr struct {
        const char16_t* name;
        TDidudAlignShape kind;
    } kSnapActionsShapes[] = {{u"ActionSnapShapeGrid", kAlignShapeGrid},
                              {u"ActionSnapShapeCm", kAlignShapeCm},
                              {u"ActionSnapShapeMm", kAlignShapeMm}};
    for (const auto& row : kSnapActionsShapes) {
        const TDidudAlignShape kind = row.kind;
        BindAction(form, row.name, [kind] {
            SharedAlign().SetShape(kind);
            SnapActionsRefresh();
        });
    }
    BindAction(form, u"ActionSnapDraw", [&form] { SnapActionsDraw(form, false); });
    BindAction(form, u"ActionSnapDrawIri", [&form] { SnapActionsDraw(form, true); });
    BindAction(
        form, u"ActionSnapSave",
        [&form] {
            SaveSnap(form);
            SnapActionsRefresh();
        });
}

}  // namespace vuvo
