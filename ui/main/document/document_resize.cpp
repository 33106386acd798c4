/*
 * Scales, resizes or crops the active document. The two size commands fill their dialogs through
 * ResizeRequest and pass the answers to ResizeNewSize, which bounds the size and asks before an
 * enlargement; the crop takes its bounds from the selection and has no dialog. Each command pushes
 * its undo step before it touches the document, because the step must hold the old state, and
 * refreshes the windows only after the engine call is done.
 */
#include "ui/main/document/document_resize.h"

#include <cstdint>
#include <vector>

#include "core/dialog/dialog.h"
#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/settings/progress_glue.h"
#include "engine/settings/system.h"
#include "engine/settings/ui_helpers.h"
#include "engine/text/engine_strings.h"
#include "engine/working/edit_lock.h"
#include "operations/mirror/canvas_commands.h"
#include "platform/wait_cursor.h"
#include "ui/main/child_form.h"
#include "ui/main/document/document_common.h"
#include "ui/main/files/open_project.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"
#include "vector/text/font_list.h"

namespace vuvo {

namespace {

constexpr TDidudString kResizeStrCanvasSize = 6;   // "Change Canvas Size"
constexpr TDidudString kResizeStrImageSize = 7;    // "Change Image Size"
constexpr TDidudString kResizeStrExpand = 37;      // "Proceed to expand?"

TCanvasRequest ResizeRequest(CDidudEngine& doc, TDidudString caption) {
    TCanvasRequest request;
    request.caption = S(caption);
    request.engine = &doc;
    request.width = doc.width;
    request.height = doc.height;
    request.dpi = doc.Dpi();
    return request;
}

// The new size as the dialog gave it, rounded and kept to the canvas bounds; asks first when it grows.
bool ResizeNewSize(const CDidudEngine& doc, double w, double h, int* nw, int* nh, bool* confirmed) {
    *nw = DocumentRound(w);
    *nh = DocumentRound(h);
    // Bounds both values in place before they are compared, so a size brought back to the current
    // one counts as unchanged.
    ForceResolution(*nw, *nh);
    *confirmed = true;
    // Area decides, not the single sides: 1000 x 1000 to 2000 x 400 shrinks from 1,000,000 to
    // 800,000 pixels and is not asked about. The product is taken in 64 bits because 50000 x 50000
    // is 2,500,000,000, above INT_MAX.
    if (int64_t{*nw} * *nh > int64_t{doc.width} * doc.height)
        *confirmed = AskLargeChange(S(kResizeStrExpand), *nw, *nh, u" px * ", u" px");
    // Tells only whether the size differs; a refused enlargement is reported through confirmed, so
    // callers must test both.
    return *nw != doc.width || *nh != doc.height;
}

// A selection with something selected, which the crop can take as its bounds.
bool ResizeTrimmable(const CDidudEngine& doc) {
    const CDidudSelect* select = doc.ActiveSelect();
    if (!select) return false;
    const NRECT r = select->mask.AllocatedRectDetail();
    if (r.w <= 0 || r.h <= 0) return false;
    // A 1 x 1 rectangle at the origin is ambiguous, so the pixel itself decides: zero there means
    // nothing is selected.
    return !(r == NRECT(0, 0, 1, 1) && select->mask.PixelGet(0, 0).c == 0);
}

}  // namespace

// The main window's font list: listed once for the program, not again here.
bool LackFont(const CDidudEngine& doc) { return MainForm && MainForm->files->LackFont(&doc); }

void EditResample() {
    TMDIChild* child = ActiveDocument();
    ICanvasResoDialog* dialog = Windows().Get<ICanvasResoDialog>();
    if (!child || !dialog) return;
    CDidudEngine& doc = *child->Engine();
    TResampleChoice choice;
    choice.width = doc.width;
    choice.height = doc.height;
    choice.dpiText = utf8_to_unicode(std::to_string(doc.Dpi()));
    if (!dialog->Ask(ResizeRequest(doc, kResizeStrImageSize), &choice)) return;
    // A resolution that is no number used to become 600 with an undo step; it changes nothing now.
    const std::optional<int> dpi = DocumentInteger(choice.dpiText);
    if (!dpi || *dpi < 1) {
        ShowDialog(MainForm ? MainForm->Handle() : nullptr, DocumentStr(kDocumentDpiNotNumber), kDialogWarning,
                   kDialogOk);
        return;
    }
    int nw = 0, nh = 0;
    bool confirmed = true;
    const bool sizeChanged = ResizeNewSize(doc, choice.width, choice.height, &nw, &nh, &confirmed);
    // A refused enlargement keeps the size but still goes on to the resolution test below. At 600
    // dpi, typing 300 with a larger size and declining changes the resolution alone.
    if (sizeChanged && confirmed) {
        {
            // The inner scope ends the wait cursor before the progress display begins. The undo
            // step precedes SetDpi so that it holds the old resolution too.
            const CWaitCursor wait;
            child->Undo.PushUndoCore(doc, "Resolution");
            doc.SetDpi(*dpi);
        }
        BeforeProgress(false);
        doc.Resample(nw, nh, DidudCallback());
        AfterProgress();
        child->View.SetViewCenter();
        child->FormResize();
        DocumentRefreshNaviResize();
        DocumentRefreshLayerResize();
    } else if (*dpi != doc.Dpi()) {
        {
            const CWaitCursor wait;
            // PushUndoDpi is handed just the old and new numbers. When a font is missing, the step
            // is taken with PushUndoCore instead, as for a change of size.
            if (LackFont(doc)) {
                child->Undo.PushUndoCore(doc, "dpi*");
            } else {
                // doc.Dpi() still answers the old resolution here, so this call has to stay ahead
                // of SetDpi.
                child->Undo.PushUndoDpi(doc.Dpi(), *dpi, "dpi");
            }
            doc.SetDpi(*dpi);
            doc.AfterDpiChanged();
        }
        child->FormResize();
    }
    doc.Edit();
    DocumentRefreshUndoControl();
    // The dither screen depends on the resolution, so it is updated after either branch, if a
    // window provides the interface.
    if (IDitherUpdate* dither = Windows().Get<IDitherUpdate>()) dither->DitherUpdate(doc, false);
    DocumentRefreshObjectResize();
}

void EditResize() {
    TMDIChild* child = ActiveDocument();
    ICanvasSizeDialog* dialog = Windows().Get<ICanvasSizeDialog>();
    if (!child || !dialog) return;
    CDidudEngine& doc = *child->Engine();
    TResizeChoice choice;
    choice.width = doc.width;
    choice.height = doc.height;
    if (!dialog->Ask(ResizeRequest(doc, kResizeStrCanvasSize), &choice)) return;
    int nw = 0, nh = 0;
    bool confirmed = true;
    // An unchanged size or a declined enlargement returns before the undo step, so the document
    // stays as it was.
    if (!ResizeNewSize(doc, choice.width, choice.height, &nw, &nh, &confirmed) || !confirmed) return;
    // Anchors count row by row through a 3 x 3 grid, so 4 is its centre and replaces a value
    // outside 0 to 8.
    const int anchor = choice.anchor >= 0 && choice.anchor <= 8 ? choice.anchor : 4;
    {
        const CWaitCursor wait;
        child->Undo.PushUndoCore(doc, "Resize");
    }
    BeforeProgress(false);
    doc.Resize(nw, nh, anchor, DidudCallback());
    AfterProgress();
    child->View.SetViewCenter();
    child->FormResize();
    doc.Edit();
    DocumentRefreshNaviResize();
    DocumentRefreshLayerResize();
}

void EditTrim() {
    TMDIChild* child = ActiveDocument();
    if (!child) return;
    CDidudEngine& doc = *child->Engine();
    // The crop would refuse: no step, and the document stays unchanged and unmarked.
    if (EventLocked() || !ResizeTrimmable(doc)) return;
    const CWaitCursor wait;
    child->Undo.PushUndoCore(doc, "Trimming");
    // Lasts until the function returns, so unlike the explicit calls in the other two commands it
    // also spans the refresh.
    const CProgressBracket progress(false);
    CDidudSystem* system = MainForm ? &MainForm->system : nullptr;
    // Off during the crop and the refresh after it, and turned on again as the last step; a return
    // in between would leave it off.
    if (system) system->antsShown = false;
    EventTrim(child->Event.OperationContext(), DidudCallback());
    // Centres the view, since the crop changes the canvas it was placed on.
    AfterEditXXX(child, true);
    if (system) system->antsShown = true;
}

}  // namespace vuvo
