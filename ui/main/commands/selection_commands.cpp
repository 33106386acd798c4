/*
 * Runs the menu commands that change the active document's selection, sets up the grid, and finds
 * a layer's first filled tile. A selection command takes the active document, asks its dialog if
 * it has one, hands the document's operation context to an engine event, then has the child window
 * refresh through FormResize. A missing document, a missing dialog or a cancelled one ends the
 * command before anything is touched. Where BeforeProgress is called, AfterProgress must follow
 * once the window is refreshed, so add no return between the two. The grid command differs: it
 * works on the main form's settings and needs no open document.
 */
#include "ui/main/commands/selection_commands.h"

#include <algorithm>
#include <cstdio>

#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/layer/layer_kind.h"
#include "engine/settings/progress_glue.h"
#include "engine/settings/system.h"
#include "engine/text/engine_strings.h"
#include "engine/tool/didud_control.h"
#include "operations/fill/select_fill.h"
#include "operations/selection/select_commands.h"
#include "operations/selection/shape_select.h"
#include "platform/wait_cursor.h"
#include "ui/main/child_form.h"
#include "ui/main/document/document_common.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"
#include "ui/ui_helpers.h"

namespace vuvo {

namespace {

constexpr TDidudString kSelectStrExtend = 31;  // "Expand Selection"
constexpr TDidudString kSelectStrShrink = 32;  // "Contract Selection"
constexpr TDidudString kSelectStrGauss = 33;   // "Gaussian Blur to Selection"
constexpr TDidudString kSelectStrBorder = 34;  // "Draw Selection Outline "

// Fills the request that the grow, shrink, blur and outline dialogs share. The dpi comes from the
// child's engine, so child must not be null; callers check it first.
TSelectRequest SelectCommandRequest(TMDIChild* child, TDidudString caption, bool roundEnabled) {
    TSelectRequest request;
    request.caption = S(caption);
    request.dpi = child->Engine()->Dpi();
    request.roundEnabled = roundEnabled;
    return request;
}

// Grow and shrink differ only in caption and engine event, so both go through one body and one
// dialog.
void SelectCommandExtent(bool shrink) {
    TMDIChild* child = ActiveDocument();
    ISelectExtendDialog* dialog = Windows().Get<ISelectExtendDialog>();
    if (!child || !dialog) return;
    TSelectExtendChoice choice;
    if (!dialog->Ask(SelectCommandRequest(child, shrink ? kSelectStrShrink : kSelectStrExtend, true), &choice)) return;
    // Zero or a negative entry becomes 1, so the engine is asked for at least one pixel.
    const int pixels = std::max(1, choice.pixels);
    // Rounding takes long enough to be worth cancelling; the window then waits for its delay.
    BeforeProgress(choice.round);
    if (shrink) {
        EventSelectShrink(child->Event.OperationContext(), pixels, choice.round, DidudCallback());
    } else {
        EventSelectExtend(child->Event.OperationContext(), pixels, choice.round, DidudCallback());
    }
    child->FormResize();
    AfterProgress();
}

// Fixes the text at two decimals: 2.5 gives "2.50".
std::u16string SelectCommandCm(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", v);
    return utf8_to_unicode(text);
}

}  // namespace

void SelectExtend() { SelectCommandExtent(false); }
void SelectShrink() { SelectCommandExtent(true); }

// Borrows the grow and shrink dialog with rounding turned off, so choice.round is not read here
// and only the pixel count counts.
void SelectBlur() {
    TMDIChild* child = ActiveDocument();
    ISelectExtendDialog* dialog = Windows().Get<ISelectExtendDialog>();
    if (!child || !dialog) return;
    TSelectExtendChoice choice;
    if (!dialog->Ask(SelectCommandRequest(child, kSelectStrGauss, false), &choice)) return;
    BeforeProgress(false);
    EventSelectGauss(child->Event.OperationContext(), std::max(1, choice.pixels), DidudCallback());
    child->FormResize();
    AfterProgress();
}

void SelectFillBorder() {
    TMDIChild* child = ActiveDocument();
    ISelectBorderDialog* dialog = Windows().Get<ISelectBorderDialog>();
    if (!child || !dialog) return;
    TSelectBorderChoice choice;
    if (!dialog->Ask(SelectCommandRequest(child, kSelectStrBorder, true), &choice)) return;
    BeforeProgress(false);
    // Taken after the dialog closes and held for the whole command, so the colour and the drawing
    // come from the same context.
    const COperationContext context = child->Event.OperationContext();
    // The context may have no control; a fixed colour then stands in for the tool's current one.
    const TBpp32 colour = context.control ? context.control->Color() : Bpp32(0xFF000000u);
    // Keeps the position within the three values 0 to 2: a 5 becomes 2, a -1 becomes 0.
    const int position = std::clamp(choice.position, 0, 2);
    const int flags = EventFillSelectBorder(context, colour, position, std::max(1, choice.width), choice.round,
                                            DidudCallback());
    // The event returns update flags, which the main form needs besides the child's own refresh.
    if (MainForm) MainForm->FormUpdate(static_cast<uint32_t>(flags));
    child->FormResize();
    AfterProgress();
}

// Has no dialog, so it starts at once on the active document.
void SelectRectize() {
    TMDIChild* child = ActiveDocument();
    if (!child) return;
    BeforeProgress(false);
    EventSelectRectize(child->Event.OperationContext(), DidudCallback());
    child->FormResize();
    AfterProgress();
}

void SelectImportLayer(int index, bool add) {
    TMDIChild* child = ActiveDocument();
    if (!child) return;
    BeforeProgress(false);
    EventSelectImportLayer(child->Event.OperationContext(), index, 0, add, DidudCallback());
    child->FormResize();
    AfterProgress();
}

void SelectForeColor() {
    TMDIChild* child = ActiveDocument();
    if (!child) return;
    // Shows the wait cursor until the function returns, so it also covers the refresh; this event
    // takes no progress callback.
    const CWaitCursor wait;
    EventSelectForeColor(child->Event.OperationContext());
    child->FormResize();
}

void GridSet() {
    IGridDialog* dialog = Windows().Get<IGridDialog>();
    if (!MainForm || !dialog) return;
    CDidudSystem& system = MainForm->system;
    TGridFields fields;
    fields.zoom = system.gridZoom;
    fields.widthPixel = UiNumber(system.grid.spacingX);
    fields.heightPixel = UiNumber(system.grid.spacingY);
    fields.widthCm = SelectCommandCm(system.grid.spacingCmX);
    fields.heightCm = SelectCommandCm(system.grid.spacingCmY);
    // A kind without a page opens with none shown, and OK then stores only the emphasis unit.
    fields.page = system.grid.unit;
    if (dialog->Ask(&fields)) {
        if (fields.page == 0) {
            const std::optional<int> x = DocumentInteger(fields.widthPixel), y = DocumentInteger(fields.heightPixel);
            // Both numbers must parse or the old spacing stays as a pair; the zoom below is stored
            // either way.
            if (x && y) system.SetGridPixels(*x, *y);
        } else if (fields.page == 1) {
            const std::optional<double> x = DocumentNumber(fields.widthCm), y = DocumentNumber(fields.heightCm);
            if (x && y) system.SetGridCm(*x, *y);
        }
        // Holds the zoom within its limits whatever was entered.
        system.gridZoom = std::clamp(fields.zoom, kGridZoomMin, kGridZoomMax);
    }
    // Runs after a cancel too; without an open document there is just nothing to redraw.
    if (TMDIChild* child = ActiveDocument()) child->UpdateView();
}

// Gives the centre of the first 128-pixel tile with content, going row by row from the top. The
// highest row wins, even if a lower one has content further left. Column 2, row 1 gives x = 128 *
// 2 + 64 = 320 and y = 192. A null or empty layer leaves 0, 0, which no tile centre can equal, as
// the smallest is 64, 64.
void GetTopLeftPos(const CDidudLayer* layer, int* x, int* y) {
    *x = 0;
    *y = 0;
    if (!layer) return;
    // The image type depends on the layer's kind, so the scan is a generic lambda that is given
    // the matching kind.
    DispatchByLayerKind(*layer, [&](auto kind) {
        const auto& image = kind.Image(*layer);
        for (int row = 0; row < image.TilesY(); ++row) {
            for (int column = 0; column < image.TilesX(); ++column) {
                if (!image.CellHasContent(column, row)) continue;
                *x = 128 * column + 64;
                *y = 128 * row + 64;
                // Leaves the lambda, and with it both loops, so later tiles can't overwrite the
                // first match.
                return;
            }
        }
    });
}

}  // namespace vuvo
