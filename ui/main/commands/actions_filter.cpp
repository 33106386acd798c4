// The Filter menu: every filter command stores its kind for the retry command, runs its filter (a dialog
// that previews, asks and applies by itself, or one of the two monochrome filters), then the epilogue.
// The cloud and sand fills bind their own actions; the retry runs them through those actions.
#include "toolkit/action.h"
#include "ui/main/child_form.h"
#include "ui/main/commands/actions.h"
#include "ui/main/commands/command_routines.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"

namespace vuvo {

namespace {

enum class FilterActionRun { Dialog, MonoLuminance, MonoAverage, OtherAction };

struct FilterActionRow {
    int kind;
    const char16_t* action;
    FilterActionRun run;
    const char16_t* dialog;  // the filter dialog's window
    int argument;
};

// The kinds are the retry command's numbers, 1 .. 19.
constexpr FilterActionRow kFilterActionRows[] = {
    {1, u"ActionFilterColorLevel", FilterActionRun::Dialog, u"FormFilterLevel", -1},
    {2, u"ActionFilterColorTonecurve", FilterActionRun::Dialog, u"FormFilterTonecurve", 0},
    {3, u"ActionFilterColorChannel", FilterActionRun::Dialog, u"FormFilterChannel", 0},
    {4, u"ActionFilterColorARGB", FilterActionRun::Dialog, u"FormFilterARGB", 0},
    {5, u"ActionFilterColorHSV", FilterActionRun::Dialog, u"FormFilterHSV", 0},
    {6, u"ActionFilterColorBalance", FilterActionRun::Dialog, u"FormFilterBalance", 0},
    {7, u"ActionFilterColorMonoY", FilterActionRun::MonoLuminance, nullptr, 0},
    {8, u"ActionFilterColorMonoRGB", FilterActionRun::MonoAverage, nullptr, 0},
    {9, u"ActionFilterColorPoster", FilterActionRun::Dialog, u"FormFilterPoster", 0},
    {10, u"ActionFilterBlurGauss", FilterActionRun::Dialog, u"FormFilterGauss", 0},
    {11, u"ActionFilterBlurMotion", FilterActionRun::Dialog, u"FormFilterMotion", 0},
    {12, u"ActionFilterBlurRadial", FilterActionRun::Dialog, u"FormFilterRadial", 0},
    {13, u"ActionFilterPixelMosaic", FilterActionRun::Dialog, u"FormFilterMosaic", 0},
    {14, u"ActionFilterPixelNoise", FilterActionRun::Dialog, u"FormFilterNoise", 0},
    {15, u"ActionFilterDrawConcent", FilterActionRun::Dialog, u"FormFilterConcent", 0},
    {16, u"ActionFilterDrawRyusen", FilterActionRun::Dialog, u"FormFilterRyusen", 0},
    {17, u"ActionFilterDrawUni", FilterActionRun::Dialog, u"FormFilterUni", 0},
    {18, u"ActionFilterDrawCloud", FilterActionRun::OtherAction, nullptr, 0},
    {19, u"ActionFilterDrawSand", FilterActionRun::OtherAction, nullptr, 0},
};

void FilterActionsRun(TMainForm& form, const FilterActionRow& row) {
    switch (row.run) {
        case FilterActionRun::Dialog:
            if (auto* dialog = Windows().Get<IFilterDialog>(row.dialog)) dialog->Execute(row.argument);
            break;
        case FilterActionRun::MonoLuminance: FilterMono(form, kMonoLuminance); break;
        case FilterActionRun::MonoAverage: FilterMono(form, kMonoAverage); break;
        case FilterActionRun::OtherAction:
            // Its own command stores the same kind again and ends with the epilogue.
            if (TAction* a = form.Action(row.action); a && a->Enabled() && a->OnExecute) a->OnExecute(a);
            break;
    }
}

}  // namespace

void BindFilterActions(TMainForm& form) {
    for (const FilterActionRow& row : kFilterActionRows) {
        if (row.run == FilterActionRun::OtherAction) continue;
        const FilterActionRow* r = &row;
        auto run = [&form, r] {
            form.LastFilter = r->kind;
            FilterActionsRun(form, *r);
            form.AfterSelectMenu();
        };
        BindAction(form, row.action, run);
    }
    BindAction(form, u"ActionFilterRetry", [&form] {
        if (!ActiveChild()) return;
        for (const FilterActionRow& row : kFilterActionRows) {
            if (row.kind == form.LastFilter) FilterActionsRun(form, row);
        }
    });
}

}  // namespace vuvo
