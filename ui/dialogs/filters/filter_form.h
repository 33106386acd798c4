// TFormFilter: what every filter dialog shares. Execute is the entry function: with a document in front it
// starts the preview, applies the dialog's reset rule, asks modally and, after OK, applies the filter to
// the active layer as one undo step under the row's label; it always ends the preview and redraws. The
// canvas preview filters the view's work copy of the layer, never the layer; Apply filters the layer.
//
// A derived dialog gives its filter (RunFilter, once for the preview at the view's scale and once for the
// layer at scale 1) and its reset rule, and calls PreviewCanvas from its own triggers.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "algorithms/filter_frame.h"
#include "tiles/tile/image_tile.h"
#include "toolkit/form.h"
#include "ui/dialogs/filters/filter_table.h"
#include "ui/main/window_interfaces.h"

namespace vuvo {

class CDidudEngine;
class CDidudView;
struct COperationContext;
class TBitBtn;
class TMDIChild;

// One filter run's target: the image of the layer's kind (the others null) and the scale that pixel sizes
// are multiplied by (1 for the layer itself).
struct TFilterTarget {
    CImageTile32* image32 = nullptr;
    CImageTile8* image8 = nullptr;
    CImageTile1* image1 = nullptr;  // the layer itself only: no canvas preview filters 1-bit pixels
    double scale = 1.0;
};

using TFilterRunner = std::function<void(const CFilterInfo& info, const TFilterTarget& target)>;

// Which part of the work copy a canvas preview filters: the shown part, or the shown part cut to the
// selection's allocated cells (the slow filters).
enum class FilterPreviewArea : uint8_t { Shown, ShownInSelection };

// The canvas preview on a view of a document: a fresh work copy of the shown part, the filter on the copy of
// the active layer's kind when the row takes it; the caller redraws.
void FilterPreview(const FilterRow& row, CDidudView& view, const TFilterRunner& run,
                   FilterPreviewArea part = FilterPreviewArea::Shown);
// Whether a timer tick previews: the dialog shown with its Preview box ticked, at least 501 ms since the
// last change (an unsigned difference, so a wrapped clock never waits forever) and a value other than the
// last one previewed.
bool FilterTimerDue(bool shown, bool previewBox, uint64_t now, uint64_t lastChange, bool valueChanged);
// The apply step on the document's active layer as one undo step under the row's label; false, recording
// and changing nothing, for a kind the row does not take, a locked layer or while the edit lock is held.
bool FilterApply(const FilterRow& row, CDidudEngine& doc, const COperationContext& context, const TFilterRunner& run);

class TFormFilter : public TForm, public IFilterDialog {
public:
    TFormFilter(TComponent* owner, std::u16string_view formName);
    ~TFormFilter() override;

    void Execute(int argument) override;
    // The canvas preview over the shown part of the canvas: a fresh work copy, the filter, a redraw.
    void PreviewCanvas(FilterPreviewArea part = FilterPreviewArea::Shown);
    // The apply step; nothing (no record, no progress window) for a kind the filter does not handle, a
    // locked layer or while the edit lock is held.
    void Filter();

    const FilterRow& Row() const { return *row_; }

    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;

protected:
    // The reset rule of the opening, before the dialog shows (child is the document in front).
    virtual void ResetOnOpen(TMDIChild& child, int argument) = 0;
    virtual void RunFilter(const CFilterInfo& info, const TFilterTarget& target) = 0;
    // The OK and Cancel buttons at the place given, from the form's rows.
    void BuildButtons(int okLeft, int top);

private:
    const FilterRow* row_;
};

}  // namespace vuvo
