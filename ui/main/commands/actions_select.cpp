// The Select menu's own commands: all, clear, inverse, the transform bars and the selection display. The
// commands that grow, shrink, blur, rectangle-fit, import or fill the selection bind their own actions.
#include "engine/document/engine.h"
#include "ui/main/child_form.h"
#include "ui/main/commands/actions.h"
#include "ui/main/commands/command_routines.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"
#include "view/floating/floating.h"

namespace vuvo {

namespace {

void SelectActionsTransform(TMainForm& form, int kind) {
    TMDIChild* child = ActiveDocument();
    if (!child) return;
    if (child->View.floating && child->View.floating->TransformMode()) {
        child->transformBars.EndTransforming();
    } else {
        child->transformBars.BeginTransforming(kind);
    }
    form.AfterSelectMenu();
}

void SelectActionsSettings(TMainForm& form) {
    auto* dialog = Windows().Get<ISelectModeDialog>(u"FormSelectMode");
    CDidudSystem& s = form.system;
    TSelectModeValues values;
    values.emphasisAlpha = s.selectColorAlpha;
    values.emphasisColor = s.selectColor;
    values.quickMaskAlpha = s.quickMaskAlpha;
    values.quickMaskColor = s.quickMaskColor;
    if (dialog && dialog->Run(values)) {
        s.selectColor = values.emphasisColor;
        s.quickMaskColor = values.quickMaskColor;
        s.selectColorAlpha = static_cast<uint8_t>(SelectAlphaFromPosition(values.emphasisAlpha));
        s.quickMaskAlpha = static_cast<uint8_t>(SelectAlphaFromPosition(values.quickMaskAlpha));
        if (TMDIChild* child = ActiveChild()) child->FormResize();
    }
    form.AfterSelectMenu();
}

}  // namespace

void BindSelectActions(TMainForm& form) {
    BindAction(form, u"ActionSelectAll", [&form] { DoSelect(form, kSelectCommandAll); });
    BindAction(form, u"ActionSelectClear", [&form] { DoSelect(form, kSelectCommandClear); });
    BindAction(form, u"ActionSelectInverse", [&form] { DoSelect(form, kSelectCommandInverse); });
    BindAction(form, u"ActionSelectTransform", [&form] { SelectActionsTransform(form, 0); });
    BindAction(form, u"ActionSelectMesh", [&form] { SelectActionsTransform(form, 1); });
    // One display always stays on; the epilogue repaints the document in the new mode.
    BindAction(form, u"ActionSelectAnts", [&form] {
        form.system.selectView = NextSelectView(form.system.selectView, true);
        form.AfterSelectMenu();
    });
    BindAction(form, u"ActionSelectColor", [&form] {
        form.system.selectView = NextSelectView(form.system.selectView, false);
        form.AfterSelectMenu();
    });
    BindAction(form, u"ActionSelectSettings", [&form] { SelectActionsSettings(form); });
}

}  // namespace vuvo
