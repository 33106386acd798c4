/*
 * Implements three modal selection dialogs: one for an amount, one for an outline, and one for
 * display colours and opacities. The first two share a base that builds the amount edit, its
 * up-down, the millimetre label, the corner box and the buttons; each Ask goes through the base's
 * Show and reads the controls after OK. The third keeps working copies of its colours and slider
 * positions, which Run fills from the caller's values and writes back on OK. Its mouse handlers
 * change those copies and call UpdateView, which redraws both sliders and both swatches together.
 */
#include "ui/dialogs/select_dialogs.h"

#include <cmath>
#include <cstdio>

#include "core/geometry/units.h"
#include "core/image/image_view.h"
#include "core/text/text_encoding.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/color_dialog.h"
#include "toolkit/combobox.h"
#include "toolkit/control_rows.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/paintbox.h"
#include "toolkit/statusbar.h"
#include "toolkit/updown.h"
#include "ui/dialogs/new_form.h"
#include "ui/languages/message_tables.h"

namespace vuvo {

// These three start null and the constructors do not set them, so whoever creates a form assigns
// its pointer.
TFormSelectExtend* FormSelectExtend = nullptr;
TFormSelectBorder* FormSelectBorder = nullptr;
TFormSelectMode* FormSelectMode = nullptr;

namespace {

using K = TControlKind;

// Both opacity sliders share this size; HostSlider takes the bar's extent from the paint box built
// with it.
constexpr int kSelectSliderWidth = 145;
constexpr int kSelectSliderHeight = 21;

}  // namespace

// Pixel2Cm gives centimetres, hence the factor of 10. At 254 dpi, 10 pixels read "( 1.00 mm )".
std::optional<std::u16string> SelectMmCaption(int pixels, int dpi) {
    if (dpi < 1) return std::nullopt;
    char text[64];
    std::snprintf(text, sizeof text, "( %.2f mm )", Pixel2Cm(pixels, dpi) * 10.0);
    return utf8_to_unicode(text);
}

// An empty result tells the caller to leave the edit alone. "150" gives "100", while "100", "0",
// negative numbers and text that is no number give nothing.
std::optional<std::u16string> SelectExtendLimitedText(const std::u16string& text) {
    const std::optional<int> v = NewFormInteger(text);
    if (v && *v > kSelectAmountMax) return utf8_to_unicode(std::to_string(kSelectAmountMax));
    return std::nullopt;
}

TBpp32 SelectSwatchColour(TBpp32 old, std::optional<uint32_t> chosen) {
    if (!chosen) return TBpp32{old.c | 0xFF000000u};
    // A colorref holds red in its low byte, the reverse of TBpp32, so the outer bytes trade
    // places: 0x00112233 becomes 0xFF332211.
    const uint32_t r = *chosen & 0xFFu, g = (*chosen >> 8) & 0xFFu, b = (*chosen >> 16) & 0xFFu;
    return TBpp32{0xFF000000u | (r << 16) | (g << 8) | b};
}

// ---- The amount dialogs ----

TFormSelectAmount::TFormSelectAmount(TComponent* owner, std::u16string_view name, int position, bool round, int top)
    : TForm(owner) {
    // The top parameter places the corner box, with the buttons 34 below it and the form's height
    // following. A derived form passes a larger value to make room for its own controls above the
    // corner box.
    DesignForm(*this, {name, {}, 250, top + 70});
    BuildControls(*this, {
        {K::Edit, u"Edit", {}, {12, 12, 60, 22}, {}, Into(Edit)},
        {K::UpDown, u"UpDownPixel", {}, {72, 12, 17, 22}, {}, Into(UpDownPixel),
         {.min = 1, .max = kSelectAmountMax, .position = position, .associate = u"Edit"}},
        {K::Label, u"Label1", {}, {96, 15, 40, 18}, u"pixel", Into(Label1)},
        {K::Label, u"LabelMm", {}, {140, 15, 100, 18}, {}, Into(LabelMm)},
        {K::CheckBox, u"CheckBoxRound", {}, {12, top, 220, 20}, u"Round Corner", Into(CheckBoxRound),
         {.flags = round ? uint32_t{rfChecked} : 0u}},
        {K::BitBtn, u"BitBtnOk", {}, {86, top + 34, 75, 25}, {}, Into(BitBtnOk), {.style = bkOK}},
        {K::BitBtn, u"BitBtnCancel", {}, {166, top + 34, 75, 25}, {}, Into(BitBtnCancel), {.style = bkCancel}},
    });
    // Both handlers refresh the millimetre label, so a press on the arrows and the step it causes
    // are each reflected.
    UpDownPixel->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { UpdateCaption(); };
    UpDownPixel->OnClick = [this](TObject*, TUDBtnType) { UpdateCaption(); };
    OnActivate = [this](TObject*) {
        Edit->SetFocus();
        Edit->SelectAll();
    };
}

bool TFormSelectAmount::Show(const TSelectRequest& request) {
    // An empty caption leaves the title from the previous showing.
    if (!request.caption.empty()) SetCaption(request.caption);
    // Must be set before UpdateCaption, which converts with it.
    dpi_ = request.dpi;
    UpdateCaption();
    return ShowModal() == mrOk;
}

void TFormSelectAmount::UpdateCaption() {
    // With a resolution below 1 there is no text, and the label keeps what it showed last.
    if (const std::optional<std::u16string> text = SelectMmCaption(UpDownPixel->Position(), dpi_))
        LabelMm->SetCaption(*text);
}

TFormSelectExtend::TFormSelectExtend(TComponent* owner) : TFormSelectAmount(owner, u"FormSelectExtend", 1, false, 44) {
    // The base constructor has already built Edit, so the handler can be attached here.
    Edit->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { EditKeyUp(); };
}

TFormSelectExtend::~TFormSelectExtend() = default;

void TFormSelectExtend::EditKeyUp() {
    // The edit is limited before the label is refreshed, so the label is worked out after any
    // correction. SetText runs just when there is a correction, leaving other typing undisturbed.
    if (const std::optional<std::u16string> limited = SelectExtendLimitedText(Edit->Text())) Edit->SetText(*limited);
    UpdateCaption();
}

bool TFormSelectExtend::Ask(const TSelectRequest& request, TSelectExtendChoice* choice) {
    // Disabling the box does not untick it: choice->round still reports its tick.
    CheckBoxRound->SetEnabled(request.roundEnabled);
    if (!Show(request)) return false;
    choice->pixels = UpDownPixel->Position();
    choice->round = CheckBoxRound->Checked();
    return true;
}

// Passing 72 as top leaves space for the placement list, which spans 42 to 64.
TFormSelectBorder::TFormSelectBorder(TComponent* owner) : TFormSelectAmount(owner, u"FormSelectBorder", 2, true, 72) {
    BuildControls(*this, {
        {K::ComboBox, u"ComboBox", {}, {12, 42, 150, 22}, {}, Into(ComboBox), {.style = csDropDownList}},
        {K::StatusBar, u"StatusBar", {}, {}, {}, Into(StatusBar), {.flags = rfSimplePanel}},
    });
    // The order matters, because Ask returns the list index as the outline's position.
    for (int i = 0; i < 3; ++i) ComboBox->Items()->Add(SelectBorderStr(i));
    ComboBox->SetItemIndex(0);
    // Unlike the extend dialog, this one does not rewrite typed text; it just refreshes the label.
    Edit->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { UpdateCaption(); };
}

TFormSelectBorder::~TFormSelectBorder() = default;

bool TFormSelectBorder::Ask(const TSelectRequest& request, TSelectBorderChoice* choice) {
    if (!Show(request)) return false;
    // The up-down's position: a typed width is held to its 1 .. 100 as a stepped one is.
    choice->width = UpDownPixel->Position();
    choice->position = ComboBox->ItemIndex();
    choice->round = CheckBoxRound->Checked();
    return true;
}

// ---- Selection display ----

TFormSelectMode::TFormSelectMode(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormSelectMode", u"Selected Color Settings", 290, 230});
    BuildControls(*this, {
        {K::Label, u"LabelEmphasis", {}, {12, 12, 260, 18}, u"Emphasis Color (Unselected)", Into(LabelEmphasis)},
        {K::Label, u"LabelTrans", {}, {24, 38, 60, 18}, u"Opacity", Into(LabelTrans)},
        {K::PaintBox, u"PaintBoxAlpha", {}, {89, 36, kSelectSliderWidth, kSelectSliderHeight}, {}, Into(PaintBoxAlpha)},
        {K::Label, u"LabelAlpha", {}, {240, 38, 40, 18}, {}, Into(LabelAlpha)},
        {K::Label, u"LabelColor", {}, {24, 64, 60, 18}, u"Color", Into(LabelColor)},
        {K::PaintBox, u"PaintBox", {}, {89, 64, 17, 17}, {}, Into(PaintBox)},
        {K::Label, u"LabelQuickMask", {}, {12, 104, 260, 18}, u"Quick Mask Color (Select Pen)", Into(LabelQuickMask)},
        {K::Label, u"LabelQuickTrans", {}, {24, 130, 60, 18}, u"Opacity", Into(LabelQuickTrans)},
        {K::PaintBox, u"PaintBoxAlpha2", {}, {89, 128, kSelectSliderWidth, kSelectSliderHeight}, {},
         Into(PaintBoxAlpha2)},
        {K::Label, u"LabelAlpha2", {}, {240, 130, 40, 18}, {}, Into(LabelAlpha2)},
        {K::Label, u"LabelQuickColor", {}, {24, 156, 60, 18}, u"Color", Into(LabelQuickColor)},
        {K::PaintBox, u"PaintBox2", {}, {89, 156, 17, 17}, {}, Into(PaintBox2)},
        {K::BitBtn, u"BitBtnOk", {}, {124, 184, 75, 25}, {}, Into(BitBtnOk), {.style = bkOK}},
        {K::BitBtn, u"BitBtnCancel", {}, {206, 184, 75, 25}, {}, Into(BitBtnCancel), {.style = bkCancel}},
        {K::StatusBar, u"StatusBar1", {}, {}, {}, Into(StatusBar1), {.flags = rfSimplePanel}},
    });
    // The bars take their size from the paint boxes, so this has to follow BuildControls.
    HostSlider(emphasisBar_, PaintBoxAlpha);
    HostSlider(quickMaskBar_, PaintBoxAlpha2);
    PaintBox->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { ChooseColour(emphasisColor); };
    PaintBox2->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { ChooseColour(quickMaskColor); };
    PaintBox->OnPaint = [this](TObject*) { UpdateView(); };
    OnActivate = [this](TObject*) {
        if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
    };
    // Comes last because it draws on controls and bars set up above.
    UpdateView();
}

TFormSelectMode::~TFormSelectMode() = default;

// The handlers hold the bar by reference. This works because the bars passed in are members of the
// form and stay at the same address as long as it lives.
void TFormSelectMode::HostSlider(CMultiTrackBar& bar, TPaintBox* box) {
    // The bar lives in its paint box: the box's coordinates are the bar's.
    bar.InitPos(0, 0, box->Width(), box->Height());
    bar.InitRange(0, 255, 255);
    // Adds the single handle that the other methods address as position 0.
    bar.AddPos(255);
    box->OnMouseDown = [this, &bar](TObject*, TMouseButton, TShiftState, int x, int y) {
        bar.OnMouseDown(x, y);
        UpdateView();
    };
    box->OnMouseMove = [this, &bar](TObject*, TShiftState, int x, int y) {
        bar.OnMouseMove(x, y);
        UpdateView();
    };
    box->OnMouseUp = [this, &bar](TObject*, TMouseButton, TShiftState, int x, int y) {
        bar.OnMouseUp(x, y);
        UpdateView();
    };
    box->OnPaint = [this](TObject*) { UpdateView(); };
}

void TFormSelectMode::ChooseColour(TBpp32& colour) {
    const uint32_t c = colour.c;
    // Swaps red and blue for the chooser: opaque blue 0xFF0000FF goes in as 0x00FF0000.
    // SelectSwatchColour swaps them back.
    uint32_t colorref = ((c >> 16) & 0xFFu) | (c & 0xFF00u) | ((c & 0xFFu) << 16);
    const bool chosen = ColorDialog(Handle(), 0, &colorref);
    // The colour is a reference to one of the form's two working colours, so a choice shows at
    // once but reaches the caller only through Run.
    colour = SelectSwatchColour(colour, chosen ? std::optional<uint32_t>(colorref) : std::nullopt);
    UpdateView();
}

// Refilling sliders and colours at each start discards whatever a cancelled session left behind.
// On cancel the caller's values stay unchanged.
bool TFormSelectMode::Run(TSelectModeValues& values) {
    emphasisBar_.SetPos(0, values.emphasisAlpha);
    emphasisColor = values.emphasisColor;
    quickMaskBar_.SetPos(0, values.quickMaskAlpha);
    quickMaskColor = values.quickMaskColor;
    UpdateView();
    if (ShowModal() != mrOk) return false;
    values.emphasisAlpha = emphasisBar_.Pos(0);
    values.emphasisColor = emphasisColor;
    values.quickMaskAlpha = quickMaskBar_.Pos(0);
    values.quickMaskColor = quickMaskColor;
    return true;
}

void TFormSelectMode::UpdateView() {
    emphasisBar_.Blt(&PaintBoxAlpha->Surface());
    quickMaskBar_.Blt(&PaintBoxAlpha2->Surface());
    PaintBox->Surface().Fill(emphasisColor);
    PaintBox2->Surface().Fill(quickMaskColor);
    const auto show = [](TLabel* label, double value) {
        // The label drops any fraction of the slider position, so 127.9 reads "127".
        const UnicodeString text = utf8_to_unicode(std::to_string(static_cast<int>(value)));
        // Skips captions that have not changed, since this runs on each mouse move over a slider.
        if (label->Caption() != text) label->SetCaption(text);
    };
    show(LabelAlpha, emphasisBar_.Pos(0));
    show(LabelAlpha2, quickMaskBar_.Pos(0));
    for (TPaintBox* box : {PaintBoxAlpha, PaintBoxAlpha2, PaintBox, PaintBox2}) box->Invalidate();
}

}  // namespace vuvo
