/*
 * Runs a dialog's filter in two ways: FilterPreview on the view's work copy, and FilterApply on
 * the layer's own pixels between the two undo events. Both ask the filter table whether the active
 * layer's kind is taken, then fill a CFilterInfo and a TFilterTarget and call the runner.
 * TFormFilter looks up the front document on each call and passes its RunFilter to both, so the
 * controls must still hold the chosen values when Filter runs after the modal loop.
 */
#include "ui/dialogs/filters/filter_form.h"

#include <stdexcept>

#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/selection/select.h"
#include "engine/settings/progress_glue.h"
#include "engine/working/edit_lock.h"
#include "operations/filter_bracket/filter_bracket.h"
#include "toolkit/button.h"
#include "toolkit/control_rows.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"
#include "view/draw/view_filter.h"

namespace vuvo {

namespace {
// The layer list and its controls, and the navigator.
constexpr uint32_t kFilterDialogUpdate = 33;
}  // namespace

TFormFilter::TFormFilter(TComponent* owner, std::u16string_view formName)
    : TForm(owner), row_(FilterRowByForm(formName)) {
    // The name must match a form in the filter table exactly. Failing here means row_ is not null
    // in a finished dialog, so the methods use it unchecked.
    if (row_ == nullptr) throw std::logic_error("a filter dialog without its row");
}

TFormFilter::~TFormFilter() = default;

void TFormFilter::BuildButtons(int okLeft, int top) {
    using K = TControlKind;
    // Cancel starts 82 to the right, 75 for the OK button and a gap of 7: okLeft 232 puts it at
    // 314.
    BuildControls(*this, {
        {K::BitBtn, u"BitBtnOk", {}, {okLeft, top, 75, 25}, {}, Into(BitBtnOk), {.style = bkOK}},
        {K::BitBtn, u"BitBtnCancel", {}, {okLeft + 82, top, 75, 25}, u"キャンセル", Into(BitBtnCancel),
         {.style = bkCancel}},
    });
}

void TFormFilter::Execute(int argument) {
    TMDIChild* child = ActiveDocument();
    if (child == nullptr || child->Engine() == nullptr) return;
    // Done ahead of the modal loop, so a dialog that does not preview on show still has a work
    // copy.
    child->View.filter->WorkUpdate();
    ResetOnOpen(*child, argument);
    if (ShowModal() == mrOk) {
        Filter();
        if (MainForm) MainForm->FormUpdate(kFilterDialogUpdate);
    }
    // The document may have gone while the dialog was open only if something closed it behind the modal
    // loop; look it up again.
    if (TMDIChild* shown = ActiveDocument(); shown == child) {
        // This runs after Cancel as well as OK, so a rejected preview does not stay on the canvas.
        child->View.filter->WorkClear();
        child->UpdateViewDirty();
    }
}

void FilterPreview(const FilterRow& row, CDidudView& view, const TFilterRunner& run, FilterPreviewArea part) {
    CDidudViewFilter& preview = *view.filter;
    // Each run needs a fresh copy, or the filter would work on its own last result: two previews
    // at 150 percent would give 225.
    preview.WorkUpdate();
    CFilterInfo info;
    SetViewFilterInfo(view, &info);
    if (part == FilterPreviewArea::ShownInSelection) info.area = preview.FilterRect();
    const CDidudLayer* layer = view.engine ? view.engine->ActiveLayer() : nullptr;
    if (layer == nullptr || !FilterHandles(row, layer->type)) return;
    TFilterTarget target;
    target.scale = preview.scale;
    // A 1-bit layer can pass the check above, yet both images then stay null, so a runner must
    // test its pointers.
    if (layer->type == kLayer32) target.image32 = &preview.work32;
    if (layer->type == kLayer8) target.image8 = &preview.work8;
    run(info, target);
}

bool FilterApply(const FilterRow& row, CDidudEngine& doc, const COperationContext& context, const TFilterRunner& run) {
    CDidudLayer* layer = doc.ActiveLayer();
    // A shortcut can reach an action the menu would show disabled: a locked layer or a held edit lock
    // changes nothing, like a kind the filter does not take.
    if (layer == nullptr || !FilterHandles(row, layer->type) || layer->locked || EventLocked()) return false;
    NRECT area;
    if (!FilterArea(context, &area)) return false;
    const CProgressBracket progress(false);
    // Every check that refuses the layer comes before this call, so a refused run opens no undo
    // step. Once it succeeds, EventFilterAfter has to follow the filter.
    if (!EventFilterBefore(context, row.undoLabel)) return false;
    CFilterInfo info;
    info.callback = DidudCallback();
    info.area = area;
    CDidudSelect* select = doc.ActiveSelect();
    // A selection without any tile counts as no selection, and no mask is passed.
    if (select && select->mask.HasAnyTile()) {
        info.mask = &select->mask;
        info.maskOffsetX = layer->ofsx;
        info.maskOffsetY = layer->ofsy;
    }
    TFilterTarget target;
    if (layer->type == kLayer32) target.image32 = &layer->image32;
    if (layer->type == kLayer8) target.image8 = &layer->image8;
    if (layer->type == kLayer1) target.image1 = &layer->image1;
    run(info, target);
    EventFilterAfter(context);
    return true;
}

bool FilterTimerDue(bool shown, bool previewBox, uint64_t now, uint64_t lastChange, bool valueChanged) {
    // With the last change at 1000, a tick at 1500 is too early and one at 1501 is due.
    return shown && previewBox && now - lastChange >= 501 && valueChanged;
}

void TFormFilter::PreviewCanvas(FilterPreviewArea part) {
    TMDIChild* child = ActiveDocument();
    if (child == nullptr || child->Engine() == nullptr) return;
    FilterPreview(
        *row_, child->View, [this](const CFilterInfo& info, const TFilterTarget& target) { RunFilter(info, target); },
        part);
    child->UpdateViewDirty();
}

void TFormFilter::Filter() {
    TMDIChild* child = ActiveDocument();
    if (child == nullptr || child->Engine() == nullptr) return;
    // The result is dropped: OK on a locked layer closes the dialog and changes nothing.
    FilterApply(*row_, *child->Engine(), child->Event.OperationContext(),
                [this](const CFilterInfo& info, const TFilterTarget& target) { RunFilter(info, target); });
}

}  // namespace vuvo
