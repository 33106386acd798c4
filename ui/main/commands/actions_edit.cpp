// The Edit menu's commands on the active document: undo and redo, the clipboard, fills, clearing and the
// removal of the draft layers. The document-wide changes of the menu (crop, resample, resize, turns,
// combine) bind their own actions.
#include "engine/document/engine.h"
#include "operations/clipboard/clipboard_ops.h"
#include "operations/mirror/canvas_commands.h"
#include "platform/clipboard_own.h"
#include "platform/wait_cursor.h"
#include "ui/main/child_form.h"
#include "ui/main/commands/actions.h"
#include "ui/main/commands/command_routines.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"

namespace vuvo {

// Undo, redo, cut, copy and paste leave everything to their routines, while the handlers written
// out below call AfterSelectMenu themselves.
void BindEditActions(TMainForm& form) {
    BindAction(form, u"ActionEditUndo", [&form] { UndoRedo(form, kUndoStep); });
    BindAction(form, u"ActionEditRedo", [&form] { UndoRedo(form, kRedoStep); });
    BindAction(form, u"ActionEditCut", [&form] { DoCut(form); });
    BindAction(form, u"ActionEditCopy", [&form] { DoCopy(form); });
    BindAction(form, u"ActionEditPaste", [&form] { DoPaste(form); });
    BindAction(form, u"ActionEditCopyMerged", [&form] {
        TMDIChild* child = ActiveDocument();
        // Leaving here keeps the clipboard as it was, since emptying it comes next; the epilogue
        // is skipped too.
        if (!child) return;
        SetClipboardEmpty();
        // One window is reached through two interfaces, the first for the cut state and the second
        // for the redraw, and each lookup is tested by itself.
        if (auto* objects = Windows().Get<IObjectWindowCommands>(u"FormObject")) objects->ChangeCutState();
        if (auto* objects = Windows().Get<IRefreshTarget>(u"FormObject")) objects->UpdateView();
        EventCopyCombined(child->Event.OperationContext());
        form.AfterSelectMenu();
    });
    BindAction(form, u"ActionEditFill", [&form] {
        if (TMDIChild* child = ActiveDocument()) {
            const CWaitCursor wait;
            // The event's result serves as the refresh flags for FormUpdate. The wait cursor lasts
            // only to the end of this block, so it is gone before the epilogue, which runs even
            // without a document.
            form.FormUpdate(static_cast<uint32_t>(child->Event.OnEvent(child->Handle(), EvFillSelected)));
        }
        form.AfterSelectMenu();
    });
    BindAction(
        form, u"ActionEditFillPat",
        [&form] {
            // The document is only a condition here: the popup belongs to the brush window.
            if (ActiveDocument()) {
                const CWaitCursor wait;
                if (auto* brush = Windows().Get<IBrushWindowCommands>(u"FormBrush")) brush->PropPopupTexture();
            }
            form.AfterSelectMenu();
        });
    BindAction(form, u"ActionEditClear", [&form] {
        LayerClear(form);
        form.AfterSelectMenu();
    });
    BindAction(form, u"ActionEditDeleteDraft", [&form] {
        TMDIChild* child = ActiveDocument();
        if (!child) return;
        // The deletion runs first, as the argument, and its result tells FormUpdate what to
        // refresh.
        form.FormUpdate(static_cast<uint32_t>(EventDraftDelete(child->Event.OperationContext())));
        form.AfterSelectMenu();
    });
}

}  // namespace vuvo
