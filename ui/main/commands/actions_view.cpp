// The View menu: zoom, view mirror and turns, the display switches, the paper and the onion skin. A switch
// inverts its setting, not its menu item's mark: a key may run it before the menu has ever opened, and the
// menu shows the setting when it does.
#include "engine/composite/animation.h"
#include "engine/document/engine.h"
#include "platform/wait_cursor.h"
#include "toolkit/action.h"
#include "ui/main/child_form.h"
#include "ui/main/commands/actions.h"
#include "ui/main/commands/command_routines.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"

namespace vuvo {

namespace {

// A display switch: the setting is inverted and the action's mark follows it.
void ViewActionsSwitch(TMainForm& form, const char16_t* action, bool CDidudSystem::*setting) {
    bool& value = form.system.*setting;
    value = !value;
    form.Action(action)->SetChecked(value);
    form.AfterSelectMenu();
}

void ViewActionsOnion(TMainForm& form) {
    TMDIChild* child = ActiveDocument();
    if (!child) return;
    {
        const CWaitCursor wait;
        CDidudEngine& doc = *child->Engine();
        if (CDidudEngineAnimation* animation = doc.Animation()) animation->enabled = !animation->enabled;
        // Activating the layer again rebuilds the onion skin around it.
        doc.SetActive(doc.ActiveIndex());
        child->View.DisposeScrollCache();
    }
    form.FormUpdate(RefreshChildView | RefreshNaviResize);
}

}  // namespace

void BindViewActions(TMainForm& form) {
    BindAction(form, u"ActionViewZoomIn", [&form] {
        if (TMDIChild* child = ActiveDocument()) {
            child->ZoomIn(true);
            form.AfterSelectMenu();
        }
    });
    BindAction(form, u"ActionViewZoomOut", [&form] {
        if (TMDIChild* child = ActiveDocument()) {
            child->ZoomOut(true);
            form.AfterSelectMenu();
        }
    });
    BindAction(form, u"ActionViewFit", [&form] {
        if (TMDIChild* child = ActiveDocument()) {
            child->FitWindow();
            form.AfterSelectMenu();
        }
    });
    // One third and two thirds exactly as doubles, which are not steps of the zoom table.
    static constexpr struct {
        const char16_t* name;
        double zoom;
    } kViewActionsZooms[] = {{u"ActionViewConst12", 0.125}, {u"ActionViewConst25", 0.25},
                             {u"ActionViewConst33", 1.0 / 3}, {u"ActionViewConst50", 0.5},
                             {u"ActionViewConst66", 2.0 / 3}, {u"ActionViewConst100", 1.0},
                             {u"ActionViewConst150", 1.5},    {u"ActionViewConst200", 2.0},
                             {u"ActionViewConst300", 3.0}};
    for (const auto& row : kViewActionsZooms) {
        const double zoom = row.zoom;
        BindAction(form, row.name, [&form, zoom] {
            if (TMDIChild* child = ActiveDocument()) {
                child->Zoom(zoom);
                form.AfterSelectMenu();
            }
        });
    }
    BindAction(form, u"ActionViewFlip", [&form] { SetView(form, kViewMirror); });
    BindAction(form, u"ActionViewFlipInit", [&form] { SetView(form, kViewReset); });
    BindAction(form, u"ActionViewLeft", [&form] { SetView(form, kViewTurnLeft); });
    BindAction(form, u"ActionViewRight", [&form] { SetView(form, kViewTurnRight); });
    static constexpr struct {
        const char16_t* name;
        bool CDidudSystem::*setting;
    } kViewActionsSwitches[] = {
        {u"ActionViewOpenFit", &CDidudSystem::fitZoom},         {u"ActionViewRuler", &CDidudSystem::rulerShow},
        {u"ActionViewPixelGrid", &CDidudSystem::gridZoomEnabled}, {u"ActionViewBrushSize", &CDidudSystem::brushSizeShow},
        {u"ActionViewLayerPreview", &CDidudSystem::layerPreview}, {u"ActionViewMT", &CDidudSystem::multiThread},
    };
    for (const auto& row : kViewActionsSwitches) {
        const char16_t* name = row.name;
        bool CDidudSystem::*setting = row.setting;
        BindAction(form, name, [&form, name, setting] { ViewActionsSwitch(form, name, setting); });
    }
    BindAction(form, u"ActionViewGrid", [&form] {
        form.system.grid.shown = !form.system.grid.shown;
        form.Action(u"ActionViewGrid")->SetChecked(form.system.grid.shown);
        form.AfterSelectMenu();
    });
    BindAction(form, u"ActionViewTransBG", [&form] { DoTransBG(form); });
    BindAction(form, u"ActionViewBGColor", [&form] { DoBGColor(form); });
    BindAction(form, u"ActionViewOnion", [&form] { ViewActionsOnion(form); });
}

}  // namespace vuvo
