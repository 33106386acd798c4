/*
 * Runs the two modal dialogs for the page numbers: the offset of one page, and the style of the
 * whole project. Both Ask methods fill the controls, then install the caller's live callback, show
 * the form and drop the callback again. While the form is open Changed sends the current state to
 * the caller, which can follow along before OK. After a cancel the outputs are untouched, and
 * anything the live calls changed is the caller's to undo. NombreStyleApply turns the style
 * dialog's texts into a style, for live updates and for the final answer.
 */
#include "ui/projects/nombre_dialogs.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/blit/blt_info.h"
#include "core/text/text_encoding.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/control_rows.h"
#include "toolkit/edit.h"
#include "toolkit/groupbox.h"
#include "toolkit/label.h"
#include "toolkit/paintbox.h"
#include "toolkit/string_list.h"
#include "toolkit/updown.h"
#include "ui/dialogs/new_form.h"
#include "ui/languages/message_tables.h"
#include "ui/projects/project_view.h"
#include "vector/text/font_list.h"
#include "vector/text/text_balloon.h"

namespace vuvo {

TFormNombreAdjust* FormNombreAdjust = nullptr;
TFormProjectExport* FormProjectExport = nullptr;

namespace {

using K = TControlKind;

std::u16string NombreNumber(int64_t n) { return utf8_to_unicode(std::to_string(n)); }

int NombreUpDownOf(const TUpDown* upDown) {
    return std::clamp(upDown->Position(), -kNombreAdjustLimit, kNombreAdjustLimit);
}

// Sets position and text to the same clamped value, so the box and its up-down start out equal.
void NombreSetUpDown(TUpDown* upDown, TEdit* edit, int value) {
    value = std::clamp(value, -kNombreAdjustLimit, kNombreAdjustLimit);
    upDown->SetPosition(value);
    edit->SetText(NombreNumber(value));
}

}  // namespace

// Copies the dialog's values into style, which must already hold a usable one, since a number that
// can't be read keeps its old value. The lines up to the edge switch run in every case; an
// unreadable size ends the work there and leaves the edge width as it was too. ok tells the final
// answer from a live update and changes only how the edge width is read.
void NombreStyleApply(const TNombreDialogTexts& t, bool ok, CDidudNombreInfo* style) {
    style->font = t.font;
    style->adjustX = std::clamp(t.adjustX, -kNombreAdjustLimit, kNombreAdjustLimit);
    style->adjustY = std::clamp(t.adjustY, -kNombreAdjustLimit, kNombreAdjustLimit);
    style->position = std::clamp(t.position, 0, 3);
    style->edgeEnabled = t.edge;
    const std::optional<double> size = NewFormNumber(t.size);
    if (!size) return;
    style->size = CDidudProjectView::LimitNombreSize(*size);
    if (ok) {
        if (const std::optional<double> edge = NewFormNumber(t.edgeWidth)) {
            // The final answer takes decimals and cuts them off, so 2.7 becomes 2. The clamp to a
            // million comes before the cast because converting a double beyond the range of int is
            // undefined.
            style->edgeWidth = CDidudProjectView::LimitNombreEdge(static_cast<int>(std::clamp(*edge, -1e6, 1e6)));
        }
    } else if (const std::optional<int> edge = NewFormInteger(t.edgeWidth)) {
        style->edgeWidth = CDidudProjectView::LimitNombreEdge(*edge);
    }
}

// ---- A page's adjustment ----

TFormNombreAdjust::TFormNombreAdjust(TComponent* owner) : TForm(owner) {
    // No translator: these captions show in every language.
    DesignForm(*this, {u"FormNombreAdjust", u"ノンブル位置の調整 (ページ補正)", 260, 100});
    BuildControls(*this, {
        {K::Edit, u"EditInsideMm", {}, {12, 12, 60, 22}, u"0", Into(EditInsideMm)},
        {K::UpDown, u"UpDownInside", {}, {72, 12, 16, 22}, {}, Into(UpDownInside),
         {.min = -kNombreAdjustLimit, .max = kNombreAdjustLimit, .position = 0, .associate = u"EditInsideMm"}},
        {K::Label, u"LabelInside", {}, {96, 16, 160, 18}, u"mm 内側に調整して配置"},
        {K::Edit, u"EditUpperMm", {}, {12, 40, 60, 22}, u"0", Into(EditUpperMm)},
        {K::UpDown, u"UpDownUpper", {}, {72, 40, 16, 22}, {}, Into(UpDownUpper),
         {.min = -kNombreAdjustLimit, .max = kNombreAdjustLimit, .position = 0, .associate = u"EditUpperMm"}},
        {K::Label, u"LabelUpper", {}, {96, 44, 160, 18}, u"mm 上側に調整して配置"},
        {K::BitBtn, u"BitBtnOk", {}, {96, 70, 75, 25}, {}, Into(BitBtnOk), {.style = bkOK}},
        {K::BitBtn, u"BitBtnCancel", {}, {178, 70, 75, 25}, {}, Into(BitBtnCancel), {.style = bkCancel}},
    });
    for (TEdit* edit : {EditInsideMm, EditUpperMm}) {
        edit->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { Changed(); };
    }
    for (TUpDown* upDown : {UpDownInside, UpDownUpper}) {
        // One press on the arrows can raise both events, so the live callback must bear being
        // called twice with the same values.
        upDown->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { Changed(); };
        upDown->OnClick = [this](TObject*, TUDBtnType) { Changed(); };
    }
}

TFormNombreAdjust::~TFormNombreAdjust() = default;

bool TFormNombreAdjust::Ask(int adjustX, int adjustY, std::function<void(int, int)> live, int* x, int* y) {
    // Filled while live_ is still empty, so events raised by these calls don't reach the caller.
    NombreSetUpDown(UpDownInside, EditInsideMm, adjustX);
    NombreSetUpDown(UpDownUpper, EditUpperMm, adjustY);
    live_ = std::move(live);
    const bool ok = ShowModal() == mrOk;
    // Releases the callback and what it captured, on OK and on cancel alike, so a later event
    // can't call into a caller that is gone.
    live_ = nullptr;
    if (!ok) return false;
    *x = NombreUpDownOf(UpDownInside);
    *y = NombreUpDownOf(UpDownUpper);
    return true;
}

void TFormNombreAdjust::Changed() {
    if (live_) live_(NombreUpDownOf(UpDownInside), NombreUpDownOf(UpDownUpper));
}

// ---- The project's style ----

TFormProjectExport::TFormProjectExport(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormProjectExport", u"ノンブル設定 (プロジェクト)", 330, 250});
    constexpr std::u16string_view kGroup = u"GroupBoxNom";
    BuildControls(*this, {
        {K::GroupBox, kGroup, {}, {8, 8, 314, 200}, u"ノンブル設定", Into(GroupBoxNom)},
        {K::Label, u"LabelLocation", kGroup, {10, 22, 80, 18}, u"位置"},
        {K::ComboBox, u"ComboBoxAlign", kGroup, {96, 20, 120, 22}, {}, Into(ComboBoxAlign), {.style = csDropDownList}},
        {K::Label, u"LabelFont", kGroup, {10, 48, 80, 18}, u"フォント"},
        {K::ComboBox, u"ComboBoxFont", kGroup, {96, 46, 206, 22}, {}, Into(ComboBoxFont), {.style = csDropDownList}},
        {K::Label, u"LabelSize", kGroup, {10, 74, 80, 18}, u"フォントサイズ"},
        {K::ComboBox, u"ComboBoxPt", kGroup, {96, 72, 60, 22}, u"10", Into(ComboBoxPt),
         {.items = u"8\n10\n12\n14\n18\n22"}},
        {K::Label, u"LabelPt", kGroup, {160, 74, 30, 18}, u"pts"},
        {K::CheckBox, u"CheckBoxEdge", kGroup, {10, 100, 80, 20}, u"フチ", Into(CheckBoxEdge)},
        {K::Label, u"LabelEdge", kGroup, {96, 102, 40, 18}, u"太さ", Into(LabelEdge)},
        {K::ComboBox, u"ComboBoxEdge", kGroup, {140, 100, 50, 22}, u"3", Into(ComboBoxEdge),
         {.items = u"1\n2\n3\n4\n5\n6\n7\n8"}},
        {K::Label, u"LabelPixel", kGroup, {194, 102, 30, 18}, u"px", Into(LabelPixel)},
        {K::Edit, u"EditInsideMm", kGroup, {10, 128, 60, 22}, u"0", Into(EditInsideMm)},
        {K::UpDown, u"UpDownInside", kGroup, {70, 128, 16, 22}, {}, Into(UpDownInside),
         {.min = -kNombreAdjustLimit, .max = kNombreAdjustLimit, .position = 0, .associate = u"EditInsideMm"}},
        {K::Label, u"LabelInside", kGroup, {92, 132, 200, 18}, u"mm 内側に調整して配置", Into(LabelInside)},
        {K::Edit, u"EditUpperMm", kGroup, {10, 156, 60, 22}, u"0", Into(EditUpperMm)},
        {K::UpDown, u"UpDownUpper", kGroup, {70, 156, 16, 22}, {}, Into(UpDownUpper),
         {.min = -kNombreAdjustLimit, .max = kNombreAdjustLimit, .position = 0, .associate = u"EditUpperMm"}},
        {K::Label, u"LabelUpper", kGroup, {92, 160, 200, 18}, u"mm 上側に調整して配置", Into(LabelUpper)},
        {K::PaintBox, u"PaintBox", {}, {8, 214, 150, 28}, {}, Into(PaintBox)},
        {K::BitBtn, u"BitBtnOk", {}, {164, 216, 75, 25}, {}, Into(BitBtnOk), {.style = bkOK}},
        {K::BitBtn, u"BitBtnCancel", {}, {246, 216, 75, 25}, {}, Into(BitBtnCancel), {.style = bkCancel}},
    });
    // Row numbers are the stored position values, so the strings must stay in that order.
    for (int i = 0; i < 4; ++i) ComboBoxAlign->Items()->Add(ProjectExportStr(i));
    ComboBoxAlign->SetItemIndex(0);
    preview_.Resize(PaintBox->Width(), PaintBox->Height());

    ComboBoxAlign->OnSelect = [this](TObject*) {
        UpdateControl();
        Changed();
    };
    ComboBoxFont->OnSelect = [this](TObject*) {
        Changed();
        UpdatePreview();
    };
    for (TComboBox* box : {ComboBoxPt, ComboBoxEdge}) {
        box->OnSelect = [this](TObject*) {
            Changed();
            UpdatePreview();
        };
        box->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) {
            Changed();
            UpdatePreview();
        };
    }
    CheckBoxEdge->OnClick = [this](TObject*) {
        UpdateControl();
        UpdatePreview();
    };
    // The click handler above refreshes only the dialog's own controls and sample; telling the
    // caller is left to the mouse release.
    CheckBoxEdge->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { Changed(); };
    for (TEdit* edit : {EditInsideMm, EditUpperMm}) {
        edit->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { Changed(); };
    }
    for (TUpDown* upDown : {UpDownInside, UpDownUpper}) {
        upDown->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { Changed(); };
        upDown->OnClick = [this](TObject*, TUDBtnType) { Changed(); };
    }
}

TFormProjectExport::~TFormProjectExport() = default;

void TFormProjectExport::FillFonts(const CFontList* fonts) {
    const int count = fonts ? fonts->FontNum() : 0;
    // The list is refilled only when the number of fonts differs from the last fill; a null list
    // counts as zero fonts. Rows keep the order of the font list, because Ask uses the index from
    // FontExists as a row number.
    if (fontsFilled_ == count) return;
    ComboBoxFont->Items()->Clear();
    for (int i = 0; i < count; ++i) ComboBoxFont->Items()->Add(fonts->FontName(i));
    ComboBoxFont->SetItemIndex(count > 0 ? 0 : -1);
    fontsFilled_ = count;
}

bool TFormProjectExport::Ask(const CDidudNombreInfo& style, const CFontList* fonts,
                             std::function<void(const CDidudNombreInfo&)> live, CDidudNombreInfo* out) {
    fonts_ = fonts;
    FillFonts(fonts);
    int index = -1;
    if (fonts && !style.font.empty() && fonts->FontExists(style.font, &index)) ComboBoxFont->SetItemIndex(index);
    ComboBoxAlign->SetItemIndex(std::clamp(style.position, 0, 3));
    ComboBoxPt->SetText(NombreNumber(static_cast<int64_t>(style.size)));
    CheckBoxEdge->SetChecked(style.edgeEnabled);
    ComboBoxEdge->SetText(NombreNumber(style.edgeWidth));
    NombreSetUpDown(UpDownInside, EditInsideMm, style.adjustX);
    NombreSetUpDown(UpDownUpper, EditUpperMm, style.adjustY);
    UpdateControl();
    UpdatePreview();
    // Live updates build on this copy, so it must hold the caller's style before live_ is set.
    // live_ comes last, which keeps Changed silent while the controls are being filled.
    style_ = style;
    live_ = std::move(live);
    const bool ok = ShowModal() == mrOk;
    live_ = nullptr;
    if (!ok) return false;
    // The answer starts from the caller's style, not from style_. If the size was 10, a live
    // update made it 12 and the text is unreadable at OK, the answer has 10 again.
    CDidudNombreInfo result = style;
    NombreStyleApply(Texts(), true, &result);
    *out = result;
    return true;
}

TNombreDialogTexts TFormProjectExport::Texts() const {
    TNombreDialogTexts t;
    t.font = ComboBoxFont->Text();
    t.position = ComboBoxAlign->ItemIndex();
    t.adjustX = std::clamp(UpDownInside->Position(), -kNombreAdjustLimit, kNombreAdjustLimit);
    t.adjustY = std::clamp(UpDownUpper->Position(), -kNombreAdjustLimit, kNombreAdjustLimit);
    t.edge = CheckBoxEdge->Checked();
    t.size = ComboBoxPt->Text();
    t.edgeWidth = ComboBoxEdge->Text();
    return t;
}

void TFormProjectExport::UpdateControl() {
    const bool edge = CheckBoxEdge->Checked();
    LabelEdge->SetEnabled(edge);
    ComboBoxEdge->SetEnabled(edge);
    LabelPixel->SetEnabled(edge);
    // Offsets mean nothing for a hidden page number, so both boxes, their up-downs and their
    // labels are greyed with it.
    const bool adjust = ComboBoxAlign->ItemIndex() != kNombreHidden;
    // The element type is spelled out because these pointers have different classes, and a plain
    // braced list would give the loop no common type.
    for (TControl* c : std::initializer_list<TControl*>{EditInsideMm, EditUpperMm, UpDownInside, UpDownUpper,
                                                        LabelInside, LabelUpper}) {
        c->SetEnabled(adjust);
    }
}

// Without a callback nothing happens, not even to style_. With one, a number that can't be read
// keeps the last value that could, and the caller is still told.
void TFormProjectExport::Changed() {
    if (!live_) return;
    NombreStyleApply(Texts(), false, &style_);
    live_(style_);
}

// Draws the ten digits with the chosen font and edge. The character size is fixed at 6 points, so
// the size box doesn't change the sample.
void TFormProjectExport::UpdatePreview() {
    CTextBalloon balloon;
    const std::u16string font = ComboBoxFont->Text();
    balloon.SetFont(font, fonts_ ? fonts_->Charset(font) : kCharsetAnsi);
    balloon.unit = kTextUnitPoint;
    balloon.charSize = 6.0;
    balloon.aa = false;
    balloon.AddLine(u"0123456789");
    if (CheckBoxEdge->Checked()) {
        const std::optional<int> edge = NewFormInteger(ComboBoxEdge->Text());
        // An unreadable width counts as 0 before the limit is applied, unlike in NombreStyleApply,
        // which keeps the old width.
        balloon.edgePixel = CDidudProjectView::LimitNombreEdge(edge ? *edge : 0);
        balloon.edgeColor = TBpp32{0xFFFFFFFFu};
    }
    CImage32 text;
    balloon.UpdateImage(&text, 600);
    // preview_ is kept between calls, so the fill wipes the last sample; the gray also lets the
    // white edge stand out.
    preview_.Fill(TBpp32{0xFF808080u});
    CBltInfo<TBpp32> info;
    info.operation = kBltNormalDA;
    info.opacity = 255;
    preview_.Blt(&info, 0, 0, &text);
    PaintBox->Surface().Resize(preview_.width, preview_.height);
    PaintBox->Surface().Blt(0, 0, &preview_, 0, 0, preview_.width, preview_.height);
    PaintBox->Invalidate();
}

}  // namespace vuvo
