/*
 * Hooks the document-wide commands to the main form's actions. BindDocumentActions hands each
 * action name with a callable to ActionsDocumentBind, whose handler runs the callable and then,
 * where asked, the form's AfterSelectMenu. Importing a layer as the selection looks up the active
 * document when the command runs, not when it is bound. The two fills record their kind in the
 * form before they start.
 */
#include "ui/main/commands/actions_document.h"

#include <functional>

#include "engine/document/engine.h"
#include "toolkit/action.h"
#include "ui/main/child_form.h"
#include "ui/main/commands/cloud_filter.h"
#include "ui/main/commands/selection_commands.h"
#include "ui/main/document/document_common.h"
#include "ui/main/document/document_render.h"
#include "ui/main/document/document_resize.h"
#include "ui/main/document/document_rotate.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"

namespace vuvo {

namespace {

// Filter kinds the repeat command keys on.
constexpr int kActionsLastFilterCloud = 18;
constexpr int kActionsLastFilterSand = 19;

// The handler keeps a reference to the form, so the form must outlive its actions. The epilogue
// doesn't depend on what the callable did: it follows even when the callable returned early for
// lack of a document.
void ActionsDocumentBind(TMainForm& form, const char16_t* name, std::function<void()> run, bool epilogue) {
    TAction* action = form.Action(name);
    if (!action) return;
    action->OnExecute = [&form, run = std::move(run), epilogue](TObject*) {
        run();
        if (epilogue) form.AfterSelectMenu();
    };
}

void ActionsSelectConvert(bool add) {
    TMDIChild* child = ActiveDocument();
    if (!child) return;
    SelectImportLayer(child->Engine()->ActiveIndex(), add);
}

}  // namespace

void BindDocumentActions(TMainForm& form) {
    ActionsDocumentBind(form, u"ActionEditCrop", [] { EditTrim(); }, true);
    ActionsDocumentBind(form, u"ActionEditResample", [] { EditResample(); }, true);
    ActionsDocumentBind(form, u"ActionEditResize", [] { EditResize(); }, true);
    static constexpr struct {
        const char16_t* name;
        int code;
    } kTurns[] = {{u"ActionEditRotateRight", 0}, {u"ActionEditRotateLeft", 1}, {u"ActionEditRotateMirror", 2},
                  {u"ActionEditRotateUpside", 3}, {u"ActionEditRotate180", 4}};
    for (const auto& turn : kTurns) {
        // Copied out of the row so that each handler holds its own number: ActionEditRotate180
        // ends up calling Rotate(4).
        const int code = turn.code;
        ActionsDocumentBind(form, turn.name, [code] { Rotate(code); }, true);
    }
    ActionsDocumentBind(form, u"ActionEditLayerMerge", [] { EditLayerCombine(); }, true);
    ActionsDocumentBind(form, u"ActionFileRasterizeNew", [] { RenderNew(); }, true);
    ActionsDocumentBind(form, u"ActionFileRasterizeClip", [] { RenderCopy(); }, true);
    ActionsDocumentBind(form, u"ActionSelectExpand", [] { SelectExtend(); }, true);
    ActionsDocumentBind(form, u"ActionSelectContract", [] { SelectShrink(); }, true);
    ActionsDocumentBind(form, u"ActionSelectGauss", [] { SelectBlur(); }, true);
    ActionsDocumentBind(form, u"ActionSelectRect", [] { SelectRectize(); }, true);
    ActionsDocumentBind(form, u"ActionSelectConvert", [] { ActionsSelectConvert(false); }, true);
    ActionsDocumentBind(form, u"ActionSelectConvertAdd", [] { ActionsSelectConvert(true); }, true);
    ActionsDocumentBind(form, u"ActionSelectFore", [] { SelectForeColor(); }, true);
    // The one command here bound without the epilogue.
    ActionsDocumentBind(form, u"ActionSelectBorder", [] { SelectFillBorder(); }, false);
    ActionsDocumentBind(form, u"ActionViewGridSettings", [] { GridSet(); }, true);
    TMainForm* owner = &form;
    ActionsDocumentBind(form, u"ActionFilterDrawCloud", [owner] {
        // Stored before the fill runs, so the repeat command finds this kind whatever comes of the
        // fill.
        owner->LastFilter = kActionsLastFilterCloud;
        FilterCloudExecute(kCloudFill);
    }, true);
    ActionsDocumentBind(form, u"ActionFilterDrawSand", [owner] {
        owner->LastFilter = kActionsLastFilterSand;
        FilterCloudExecute(kSandFill);
    }, true);
}

}  // namespace vuvo
