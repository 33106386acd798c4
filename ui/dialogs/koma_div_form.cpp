/*
 * Asks how a panel frame is to be split into rows and columns, and draws a small picture of the
 * split. Ask takes the settings, runs the dialog modally and fills the caller's choice only after
 * OK. Row and column changes go through one shared handler that redraws the preview and then
 * enables or disables OK. The gap fields affect neither; they are loaded once, guarded by
 * firstActivation_, and again on the Initialize button.
 */
#include "ui/dialogs/koma_div_form.h"

#include <algorithm>

#include "core/image/image_view.h"
#include "core/text/text_encoding.h"
#include "tiles/draw/line_draw.h"
#include "toolkit/button.h"
#include "toolkit/combobox.h"
#include "toolkit/control_rows.h"
#include "toolkit/edit.h"
#include "toolkit/groupbox.h"
#include "toolkit/label.h"
#include "toolkit/paintbox.h"
#include "toolkit/updown.h"

namespace vuvo {

TFormKomaDiv* FormKomaDiv = nullptr;

namespace {
using K = TControlKind;
constexpr TBpp32 kKomaDivBlack{0xFF000000u};
}  // namespace

// Cells are drawn equal in size and without the gaps. A count of zero or less returns before the
// fill, so the surface keeps its earlier picture and the divisions below never meet a zero.
void KomaDivDrawPreview(CImage32& preview, int rows, int columns) {
    if (rows <= 0 || columns <= 0) return;
    preview.Fill(TBpp32{0xFFFFFFFFu});
    const int w = preview.width, h = preview.height;
    // The last pixel column and row: a 75 x 80 surface gives 74 and 79. A side under 2 pixels uses
    // 1, so the end never falls to zero or below.
    const double r = w < 2 ? 1 : w - 1, b = h < 2 ? 1 : h - 1;
    DrawLine(&preview, 0, 0, r, 0, kKomaDivBlack, 255);
    DrawLine(&preview, 0, b, r, b, kKomaDivBlack, 255);
    // The sides run from 1 to b - 1 because the top and bottom lines already cover the corners.
    DrawLine(&preview, 0, 1, 0, b - 1, kKomaDivBlack, 255);
    DrawLine(&preview, r, 1, r, b - 1, kKomaDivBlack, 255);
    for (int i = 1; i < columns; ++i) {
        // The width becomes a double before the division so that no fraction is lost: 75 pixels in
        // 4 columns puts lines at 18.75, 37.5 and 56.25, where whole numbers would give 18, 36 and
        // 54.
        const double x = static_cast<double>(w) / columns * i;
        DrawLine(&preview, x, 0, x, h, kKomaDivBlack, 255);
    }
    for (int i = 1; i < rows; ++i) {
        const double y = static_cast<double>(h) / rows * i;
        DrawLine(&preview, 0, y, w, y, kKomaDivBlack, 255);
    }
}

TFormKomaDiv::TFormKomaDiv(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormKomaDiv", u"Divide Frame", 252, 236});
    constexpr std::u16string_view kDiv = u"GroupBoxDiv", kGap = u"GroupBoxInterval";
    BuildControls(*this, {
        {K::GroupBox, kDiv, {}, {8, 6, 150, 80}, u"Divide Num", Into(GroupBoxDiv)},
        {K::Label, u"LabelRow", kDiv, {8, 22, 50, 18}, u"Row", Into(LabelRow)},
        {K::Edit, u"EditRow", kDiv, {60, 20, 50, 22}, {}, Into(EditRow)},
        {K::UpDown, u"UpDownRow", kDiv, {110, 20, 17, 22}, {}, Into(UpDownRow),
         {.min = 1, .max = 100, .position = 2, .associate = u"EditRow"}},
        {K::Label, u"LabelColumn", kDiv, {8, 50, 50, 18}, u"Column", Into(LabelColumn)},
        {K::Edit, u"EditColumn", kDiv, {60, 48, 50, 22}, {}, Into(EditColumn)},
        {K::UpDown, u"UpDownColumn", kDiv, {110, 48, 17, 22}, {}, Into(UpDownColumn),
         {.min = 1, .max = 100, .position = 1, .associate = u"EditColumn"}},
        {K::GroupBox, kGap, {}, {8, 92, 236, 104}, u"Interval", Into(GroupBoxInterval)},
        {K::Label, u"LabelLeftRight", kGap, {8, 22, 70, 18}, u"Left/Right", Into(LabelLeftRight)},
        {K::Edit, u"EditFrameMarginX", kGap, {80, 20, 50, 22}, {}, Into(EditFrameMarginX)},
        {K::UpDown, u"UpDownFrameMarginX", kGap, {130, 20, 17, 22}, {}, Into(UpDownFrameMarginX),
         {.min = 0, .max = 100, .position = 3, .associate = u"EditFrameMarginX"}},
        {K::Label, u"LabelUpDown", kGap, {8, 50, 70, 18}, u"Up/Down", Into(LabelUpDown)},
        {K::Edit, u"EditFrameMarginY", kGap, {80, 48, 50, 22}, {}, Into(EditFrameMarginY)},
        {K::UpDown, u"UpDownFrameMarginY", kGap, {130, 48, 17, 22}, {}, Into(UpDownFrameMarginY),
         {.min = 0, .max = 100, .position = 3, .associate = u"EditFrameMarginY"}},
        {K::Label, u"LabelUnit", kGap, {8, 78, 70, 18}, u"Unit", Into(LabelUnit)},
        {K::ComboBox, u"ComboBoxFrameMarginUnit", kGap, {80, 76, 70, 22}, {}, Into(ComboBoxFrameMarginUnit),
         {.style = csDropDownList, .items = u"mm\npixel", .itemIndex = 0}},
        {K::Button, u"ButtonInit", kGap, {156, 74, 72, 25}, u"Initialize", Into(ButtonInit)},
        {K::PaintBox, u"PaintBox", {}, {167, 13, 75, 80}, {}, Into(PaintBox)},
        {K::BitBtn, u"BitBtnOk", {}, {88, 204, 75, 25}, {}, Into(BitBtnOk), {.style = bkOK}},
        {K::BitBtn, u"BitBtnCancel", {}, {170, 204, 75, 25}, {}, Into(BitBtnCancel), {.style = bkCancel}},
    });
    // Both steps read the up-down positions, not the edit texts.
    const auto changed = [this] {
        UpdateView();
        UpdateControl();
    };
    EditRow->OnKeyUp = [changed](TObject*, uint16_t&, TShiftState) { changed(); };
    EditColumn->OnKeyUp = [changed](TObject*, uint16_t&, TShiftState) { changed(); };
    UpDownRow->OnClick = [changed](TObject*, TUDBtnType) { changed(); };
    UpDownColumn->OnClick = [changed](TObject*, TUDBtnType) { changed(); };
    ButtonInit->OnClick = [this](TObject*) { InitMargin(); };
    PaintBox->OnPaint = [this](TObject*) { UpdateView(); };
    OnActivate = [this](TObject*) {
        // Ask may already have loaded the gaps and cleared the flag. Without it, coming back to
        // the window would overwrite gaps the user has typed.
        if (firstActivation_) InitMargin();
        firstActivation_ = false;
        EditRow->SetFocus();
        EditRow->SelectAll();
        UpdateControl();
    };
    UpdateView();
}

TFormKomaDiv::~TFormKomaDiv() = default;

bool TFormKomaDiv::Ask(const TKomaDivSettings& settings, TKomaDivChoice* choice) {
    // Stored before InitMargin, which reads it. On later calls the new settings reach the fields
    // only through the Initialize button.
    settings_ = settings;
    // The first showing loads the gaps even where the activation comes late.
    if (firstActivation_) InitMargin();
    firstActivation_ = false;
    UpdateView();
    UpdateControl();
    if (ShowModal() != mrOk) return false;
    // The gaps are handed over as text, while rows and columns come from the up-down positions.
    choice->gapX = EditFrameMarginX->Text();
    choice->gapY = EditFrameMarginY->Text();
    choice->rows = UpDownRow->Position();
    choice->columns = UpDownColumn->Position();
    choice->unit = ComboBoxFrameMarginUnit->ItemIndex();
    return true;
}

// The texts are written after the positions, so the edits end up with the settings' own numbers;
// Ask returns those texts.
void TFormKomaDiv::InitMargin() {
    UpDownFrameMarginX->SetPosition(settings_.marginX);
    UpDownFrameMarginY->SetPosition(settings_.marginY);
    EditFrameMarginX->SetText(utf8_to_unicode(std::to_string(settings_.marginX)));
    EditFrameMarginY->SetText(utf8_to_unicode(std::to_string(settings_.marginY)));
    // A stored unit outside the two items is pulled to the nearest one: -1 selects mm, 5 selects
    // pixel.
    ComboBoxFrameMarginUnit->SetItemIndex(std::clamp(settings_.unit, 0, 1));
}

void TFormKomaDiv::UpdateView() {
    KomaDivDrawPreview(PaintBox->Surface(), UpDownRow->Position(), UpDownColumn->Position());
    PaintBox->Invalidate();
}

// A 1 x 1 split divides nothing and disables OK; 2 x 1 enables it.
void TFormKomaDiv::UpdateControl() {
    BitBtnOk->SetEnabled(KomaDivOkEnabled(UpDownRow->Position(), UpDownColumn->Position()));
}

}  // namespace vuvo
