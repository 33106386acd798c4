/*
 * Asks for a grid's size in pixels or centimetres and for its emphasis unit. Ask does the whole
 * exchange: it loads the caller's fields into the controls, runs the dialog modally, and writes
 * the controls back only after OK. Sizes travel as plain text in both directions, so they are
 * neither parsed nor checked here. The active tab tells which of the two units applies, while the
 * texts of both pages are kept.
 */
#include "ui/dialogs/grid_form.h"

#include "toolkit/button.h"
#include "toolkit/control_rows.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/pagecontrol.h"
#include "toolkit/statusbar.h"
#include "toolkit/updown.h"

namespace vuvo {

TFormGridSet* FormGridSet = nullptr;

namespace {
using K = TControlKind;
}  // namespace

TFormGridSet::TFormGridSet(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormGridSet", u"Grid Settings", 280, 200});
    // These names serve both as the sheets' own names and as the parent given in the rows placed
    // on them, so the two uses must stay the same.
    constexpr std::u16string_view kPixel = u"TabSheetPixel", kCm = u"TabSheetCm";
    BuildControls(*this, {
        {K::PageControl, u"PageControl", {}, {8, 8, 264, 100}, {}, Into(PageControl)},
        {K::TabSheet, kPixel, u"PageControl", {}, u"Pixel", Into(TabSheetPixel)},
        {K::TabSheet, kCm, u"PageControl", {}, u"cm", Into(TabSheetCm)},
        {K::Label, u"LabelWidth", kPixel, {8, 10, 60, 18}, u"Width", Into(LabelWidth)},
        {K::Edit, u"EditWidthPixel", kPixel, {70, 8, 80, 22}, u"100", Into(EditWidthPixel)},
        {K::Label, u"LabelHeight", kPixel, {8, 38, 60, 18}, u"Height", Into(LabelHeight)},
        {K::Edit, u"EditHeightPixel", kPixel, {70, 36, 80, 22}, u"100", Into(EditHeightPixel)},
        {K::Button, u"ButtonResetPixel", kPixel, {170, 8, 75, 25}, u"Reset", Into(ButtonResetPixel)},
        {K::Label, u"LabelWidth2", kCm, {8, 10, 60, 18}, u"Width", Into(LabelWidth2)},
        {K::Edit, u"EditWidthCm", kCm, {70, 8, 80, 22}, u"1.0", Into(EditWidthCm)},
        {K::Label, u"LabelHeight2", kCm, {8, 38, 60, 18}, u"Height", Into(LabelHeight2)},
        {K::Edit, u"EditHeightCm", kCm, {70, 36, 80, 22}, u"1.0", Into(EditHeightCm)},
        {K::Button, u"ButtonResetCm", kCm, {170, 8, 75, 25}, u"Reset", Into(ButtonResetCm)},
        {K::Label, u"LabelZoom", {}, {8, 120, 100, 18}, u"Emphasis Unit", Into(LabelZoom)},
        {K::Edit, u"EditZoom", {}, {110, 118, 50, 22}, {}, Into(EditZoom)},
        {K::UpDown, u"UpDownZoom", {}, {160, 118, 17, 22}, {}, Into(UpDownZoom),
         {.min = kGridZoomLow, .max = kGridZoomHigh, .position = 8, .associate = u"EditZoom"}},
        {K::BitBtn, u"BitBtnOk", {}, {116, 150, 75, 25}, {}, Into(BitBtnOk), {.style = bkOK}},
        {K::BitBtn, u"BitBtnCancel", {}, {198, 150, 75, 25}, {}, Into(BitBtnCancel), {.style = bkCancel}},
        {K::StatusBar, u"StatusBar", {}, {}, {}, Into(StatusBar), {.flags = rfSimplePanel}},
    });
    // A reset only rewrites the two edits of its own page; the caller's fields change no earlier
    // than OK.
    ButtonResetPixel->OnClick = [this](TObject*) {
        EditWidthPixel->SetText(u"100");
        EditHeightPixel->SetText(u"100");
    };
    ButtonResetCm->OnClick = [this](TObject*) {
        EditWidthCm->SetText(u"1.0");
        EditHeightCm->SetText(u"1.0");
    };
    OnActivate = [this](TObject*) {
        // With the page control hidden, its edits cannot be seen either, so none of them is given
        // the focus.
        if (!PageControl->Visible()) return;
        TEdit* edit = PageControl->ActivePage() == TabSheetCm ? EditWidthCm : EditWidthPixel;
        edit->SetFocus();
        edit->SelectAll();
    };
}

TFormGridSet::~TFormGridSet() = default;

// The fields are both input and output, and must not be null. A false result means that the dialog
// was not confirmed and nothing in them has changed.
bool TFormGridSet::Ask(TGridFields* fields) {
    EditWidthPixel->SetText(fields->widthPixel);
    EditHeightPixel->SetText(fields->heightPixel);
    EditWidthCm->SetText(fields->widthCm);
    EditHeightCm->SetText(fields->heightCm);
    UpDownZoom->SetPosition(fields->zoom);
    // A kind the dialog has no page for shows none, and OK keeps it.
    const bool known = fields->page == 0 || fields->page == 1;
    // Visibility is set on each call, since the same form may have hidden the pages for an earlier
    // grid kind.
    PageControl->SetVisible(known);
    if (known) PageControl->SetActivePage(fields->page == 0 ? TabSheetPixel : TabSheetCm);
    if (ShowModal() != mrOk) return false;
    // Without this test a page value of 2, say, would turn into 0 or 1 from whichever tab was last
    // active behind the hidden control. The size texts below are written back even then, still
    // holding what was loaded at the start.
    if (known) fields->page = PageControl->ActivePage() == TabSheetCm ? 1 : 0;
    fields->widthPixel = EditWidthPixel->Text();
    fields->heightPixel = EditHeightPixel->Text();
    fields->widthCm = EditWidthCm->Text();
    fields->heightCm = EditHeightCm->Text();
    // Taken from the up-down as a number, whereas the sizes above are returned as typed.
    fields->zoom = UpDownZoom->Position();
    return true;
}

}  // namespace vuvo
