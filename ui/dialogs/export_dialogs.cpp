/*
 * Four modal dialogs gather the options for exporting an image, writing a PSD, rasterizing and
 * dithering. Ask loads a request into the controls, brings the dependent controls into line, shows
 * the form and fills the choice only on OK. The forms outlive a call, so a control that Ask does
 * not set shows what it held before. The rules the controls follow are free functions that need no
 * form. The PSD and rasterize forms read the main form's configuration while being built and write
 * part of their state back, and DitherUpdate carries the dither form's selected style to the
 * engine's shared screen.
 */
#include "ui/dialogs/export_dialogs.h"

#include <charconv>

#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "platform/ui_services.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/control_rows.h"
#include "toolkit/edit.h"
#include "toolkit/groupbox.h"
#include "toolkit/label.h"
#include "toolkit/statusbar.h"
#include "toolkit/string_list.h"
#include "toolkit/trackbar.h"
#include "toolkit/updown.h"
#include "ui/languages/message_tables.h"
#include "ui/main/main_form.h"

namespace vuvo {

TFormExport* FormExport = nullptr;
TFormPSDOption* FormPSDOption = nullptr;
TFormRasterizeOption* FormRasterizeOption = nullptr;
TFormDither* FormDither = nullptr;

namespace {

using K = TControlKind;

// OK and Cancel at the right of row y, and OK focused on activation.
void ExportDialogButtons(TForm* form, int y, TBitBtn** ok, TBitBtn** cancel) {
    // Positions count back from the right edge, so the form needs its size first: at a client
    // width of 300, OK starts at 130 and Cancel at 214, ending at 289.
    const int w = form->ClientWidth();
    BuildControls(*form, {
        {K::BitBtn, u"BitBtnOk", {}, {w - 170, y, 75, 25}, {}, Into(*ok), {.style = bkOK}},
        {K::BitBtn, u"BitBtnCancel", {}, {w - 86, y, 75, 25}, u"キャンセル", Into(*cancel), {.style = bkCancel}},
    });
    // The handler outlives this call, so it captures the button itself, read after BuildControls
    // has filled *ok, and not the caller's pointer to it.
    TBitBtn* button = *ok;
    form->OnActivate = [button](TObject*) {
        if (button->Enabled()) button->SetFocus();
    };
}

// Null while there is no main form. Callers test for it, so the dialogs can be built with their
// designed values and saving does nothing.
CConfigFile* ExportDialogConfig() { return MainForm ? &MainForm->mainConfig.config : nullptr; }

}  // namespace

std::u16string ExportSizeCaption(int width, int height) {
    return utf8_to_unicode(std::to_string(width) + " * " + std::to_string(height) + " (32bpp)");
}

TExportQualityText ExportQualityText(int position) {
    // The limit itself is not red: 80 gives "80%" in the normal colour, 79 gives "79%" in red.
    return {utf8_to_unicode(std::to_string(position) + "%"), position < 80};
}

std::optional<int> ExportDialogInteger(const std::u16string& text) {
    const std::string s = unicode_to_utf8(text);
    int v = 0;
    // from_chars takes a leading minus but no blanks or plus sign, and reports a number too big
    // for int as an error. It stops at the first character that does not fit, so "12px" yields 12
    // with end before the "p"; comparing end with the end of the text is what refuses it.
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// ---- TFormExport ------------------------------------------------------------------------------------------

TFormExport::TFormExport(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormExport", u"エクスポート設定", 300, 170});
    BuildControls(*this, {
        {K::CheckBox, u"CheckBoxAlpha", {}, {12, 12, 276, 20}, u"透過情報の保存 (PNG/TGA形式)", Into(CheckBoxAlpha)},
        {K::Label, u"LabelJpeg", {}, {12, 44, 120, 18}, u"JPEG品質", Into(LabelJpeg)},
        {K::Label, u"LabelJpegValue", {}, {240, 44, 48, 18}, u"80%", Into(LabelJpegValue)},
        {K::TrackBar, u"TrackBarJpeg", {}, {12, 64, 276, 30}, {}, Into(TrackBarJpeg),
         {.min = 5, .max = 95, .position = 80, .step = 10}},
    });
    ExportDialogButtons(this, 104, &BitBtnOk, &BitBtnCancel);
    BuildControls(*this, {{K::StatusBar, u"StatusBar", {}, {0, 150, 300, 20}, {}, Into(StatusBar), {.flags = rfSimplePanel}}});
    TrackBarJpeg->OnChange = [this](TObject*) { TrackBarJpegChange(); };
    OnShow = [this](TObject*) { FormShow(); };
}

TFormExport::~TFormExport() = default;

bool TFormExport::Ask(const TExportRequest& request, TExportChoice* choice) {
    // Stored before ShowModal because FormShow takes the size for the status line from request_.
    request_ = request;
    CheckBoxAlpha->SetChecked(request.alpha);
    CheckBoxAlpha->SetEnabled(request.alphaOffered);
    // Quality 0 marks a format without JPEG quality. The slider and its labels are then disabled
    // but keep their earlier values.
    const bool jpeg = request.quality != 0;
    LabelJpeg->SetEnabled(jpeg);
    LabelJpegValue->SetEnabled(jpeg);
    TrackBarJpeg->SetEnabled(jpeg);
    if (jpeg) {
        TrackBarJpeg->SetPosition(request.quality);
        // Called directly so the label and its colour match the slider even if setting the
        // position raises no change event.
        TrackBarJpegChange();
    }
    // Anything but OK leaves *choice untouched, so the caller's values stand.
    if (ShowModal() != mrOk) return false;
    choice->alpha = CheckBoxAlpha->Checked();
    // With JPEG off the slider may still hold a value from an earlier export, so the request's 0
    // is handed back instead.
    choice->quality = jpeg ? TrackBarJpeg->Position() : request.quality;
    return true;
}

void TFormExport::FormShow() { UpdateCaption(); }

void TFormExport::UpdateCaption() {
    if (request_.width <= 0 || request_.height <= 0) return;
    StatusBar->SetSimpleText(ExportSizeCaption(request_.width, request_.height));
}

void TFormExport::TrackBarJpegChange() {
    const TExportQualityText t = ExportQualityText(TrackBarJpeg->Position());
    LabelJpegValue->SetCaption(t.text);
    LabelJpegValue->SetFontColor(t.red ? clRed : clWindowText);
}

// ---- TFormPSDOption ---------------------------------------------------------------------------------------

TPSDOptionRules PSDOptionRules(const TPSDRequest& request, bool combine, int bppIndex) {
    TPSDOptionRules rules;
    rules.depthEnabled = combine;
    rules.ignoreTextEnabled = combine;
    rules.halftoneEnabled = request.includeHalftone;
    rules.bppIndex = bppIndex;
    // The document's colours override the depth only when combining: usedColor 8 turns index 0
    // into 1, and 32 turns 1 into 0. Any other usedColor, or combine off, returns bppIndex as it
    // came in.
    if (combine && request.usedColor == 8) rules.bppIndex = 1;
    if (combine && request.usedColor == 32) rules.bppIndex = 0;
    return rules;
}

TFormPSDOption::TFormPSDOption(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormPSDOption", u"PSD保存オプション", 320, 300});
    BuildControls(*this, {
        {K::CheckBox, u"CheckBoxCompress", {}, {12, 10, 296, 20}, u"圧縮 (PackBits)", Into(CheckBoxCompress), {.flags = rfChecked}},
        {K::CheckBox, u"CheckBoxCombine", {}, {12, 34, 296, 20}, u"レイヤーを統合した状態で保存", Into(CheckBoxCombine),
         {.flags = rfChecked}},
        {K::Label, u"LabelDepth", {}, {32, 60, 80, 18}, u"色深度", Into(LabelDepth)},
        {K::ComboBox, u"ComboBoxBpp", {}, {120, 58, 188, 22}, {}, Into(ComboBoxBpp), {.style = csDropDownList}},
        {K::CheckBox, u"CheckBoxColor", {}, {12, 86, 296, 20}, u"レイヤーカラーを白黒にする", Into(CheckBoxColor)},
        {K::CheckBox, u"CheckBoxHalftone", {}, {12, 110, 296, 20}, u"網点情報を無視する", Into(CheckBoxHalftone)},
        {K::CheckBox, u"CheckBoxIgnoreText", {}, {12, 134, 296, 20}, u"テキストオブジェクトを無視する", Into(CheckBoxIgnoreText)},
        {K::GroupBox, u"GroupBoxRange", {}, {12, 162, 296, 60}, u"出力範囲", Into(GroupBoxRange)},
        {K::Edit, u"EditBegin", u"GroupBoxRange", {12, 24, 60, 22}, {}, Into(EditBegin)},
        {K::UpDown, u"UpDownBegin", u"GroupBoxRange", {72, 24, 16, 22}, {}, Into(UpDownBegin),
         {.min = 1, .max = 9999, .position = 1, .associate = u"EditBegin"}},
        {K::Label, u"LabelKara", u"GroupBoxRange", {100, 26, 40, 18}, u"から", Into(LabelKara)},
        {K::Edit, u"EditTo", u"GroupBoxRange", {150, 24, 60, 22}, {}, Into(EditTo)},
        {K::UpDown, u"UpDownTo", u"GroupBoxRange", {210, 24, 16, 22}, {}, Into(UpDownTo),
         {.min = 1, .max = 9999, .position = 1, .associate = u"EditTo"}},
    });
    ExportDialogButtons(this, 234, &BitBtnOk, &BitBtnCancel);
    CheckBoxCombine->OnClick = [this](TObject*) { UpdateControl(); };
    OnCreate = [this](TObject*) { FormCreate(); };
    // The handlers are set and the controls exist by now; FormCreate needs the combo box and the
    // combine box.
    FormCreate();
}

TFormPSDOption::~TFormPSDOption() = default;

void TFormPSDOption::FormCreate() {
    // FormCreate is both called by the constructor and set as OnCreate. The count test keeps a
    // second run from adding the two depth names again and from putting the selection back to 0.
    if (ComboBoxBpp->Items()->Count() == 0) {
        ComboBoxBpp->Items()->Add(PSDOptionStr(0));
        ComboBoxBpp->Items()->Add(PSDOptionStr(1));
        ComboBoxBpp->SetItemIndex(0);
    }
    if (CConfigFile* config = ExportDialogConfig()) {
        // A missing entry or one of another type leaves the box as designed, which is checked.
        if (const CConfigValue* v = config->FindValue("PSDOptionWindow", "LayerCombine"); v && v->type == kConfigBool) {
            CheckBoxCombine->SetChecked(v->boolValue);
        }
    }
}

bool TFormPSDOption::Ask(const TPSDRequest& request, TPSDChoice* choice) {
    request_ = request;
    EnableRange(request.range);
    CheckBoxColor->SetEnabled(request.colouredLayers);
    // Only whether the box can be changed follows the request; its tick stays from the last use or
    // the configuration, unless the project case below sets it.
    CheckBoxCombine->SetEnabled(request.severalLayers);
    if (request.project) {
        // Pages are always flattened; grey by default, layer colours as black or white.
        CheckBoxCombine->SetChecked(true);
        CheckBoxCombine->SetEnabled(false);
        ComboBoxBpp->SetItemIndex(1);
        CheckBoxColor->SetEnabled(true);
        CheckBoxColor->SetChecked(true);
        // The limits go in before the positions, so the proposed pages meet this request's range
        // and not the designed 1 .. 9999 or that of an earlier project.
        for (TUpDown* upDown : {UpDownBegin, UpDownTo}) {
            upDown->SetMin(request.rangeMin);
            upDown->SetMax(request.rangeMax);
        }
        UpDownBegin->SetPosition(request.rangeFrom);
        UpDownTo->SetPosition(request.rangeTo);
    }
    // Runs after the combine box has its final tick, since the depth and text controls are derived
    // from it, and does not rely on SetChecked raising a click.
    UpdateControl();
    if (ShowModal() != mrOk) return false;
    // Disabled controls are read too: ignoreText can come back true with combine off, and the page
    // numbers are filled in without a range. The caller has to know from its request which fields
    // count.
    choice->rangeFrom = UpDownBegin->Position();
    choice->rangeTo = UpDownTo->Position();
    choice->compress = CheckBoxCompress->Checked();
    choice->combine = CheckBoxCombine->Checked();
    choice->bppIndex = ComboBoxBpp->ItemIndex();
    choice->forceColor = CheckBoxColor->Checked();
    choice->ignoreHalftone = CheckBoxHalftone->Checked();
    choice->ignoreText = CheckBoxIgnoreText->Checked();
    return true;
}

void TFormPSDOption::UpdateControl() {
    // Before the first Ask there is no request to judge by. A click event raised while FormCreate
    // restores the combine box would otherwise read an empty optional.
    if (!request_) return;
    const TPSDOptionRules rules = PSDOptionRules(*request_, CheckBoxCombine->Checked(), ComboBoxBpp->ItemIndex());
    LabelDepth->SetEnabled(rules.depthEnabled);
    ComboBoxBpp->SetEnabled(rules.depthEnabled);
    CheckBoxIgnoreText->SetEnabled(rules.ignoreTextEnabled);
    // Writes back the same index unless the rules force one. As this also runs on each click of
    // the combine box, a depth picked by hand gives way to the document's when combining is
    // switched on.
    ComboBoxBpp->SetItemIndex(rules.bppIndex);
    CheckBoxHalftone->SetEnabled(rules.halftoneEnabled);
}

void TFormPSDOption::EnableRange(bool on) {
    // The list type is spelled out because the controls are of different classes, and a plain
    // braced list could not settle on one pointer type.
    for (TControl* c : std::initializer_list<TControl*>{GroupBoxRange, EditBegin, UpDownBegin, EditTo, UpDownTo, LabelKara}) {
        c->SetEnabled(on);
    }
}

void TFormPSDOption::SaveConfig() {
    CConfigFile* config = ExportDialogConfig();
    if (!config) return;
    CConfigValue v;
    // Only the combine tick is stored; the other options last as long as the form. Section, key
    // and the bool type must match what FormCreate looks up.
    v.SetBool("LayerCombine", CheckBoxCombine->Checked());
    config->SetValue("PSDOptionWindow", v);
}

// ---- TFormRasterizeOption ---------------------------------------------------------------------------------

std::optional<TRasterizeSize> RasterizeChoiceSize(const TRasterizeChoice& choice) {
    const std::optional<int> w = ExportDialogInteger(choice.width);
    const std::optional<int> h = ExportDialogInteger(choice.height);
    // One bad edit discards both: "512" and "300" give 512 by 300, "512" and an empty text give
    // none. No range is applied here, so "0" passes as 0.
    if (!w || !h) return std::nullopt;
    return TRasterizeSize{*w, *h};
}

TFormRasterizeOption::TFormRasterizeOption(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormRasterizeOption", u"ラスタライズオプション", 300, 260});
    BuildControls(*this, {
        {K::Label, u"LabelDepth", {}, {12, 12, 80, 18}, u"色深度", Into(LabelDepth)},
        {K::ComboBox, u"ComboBoxBpp", {}, {100, 10, 188, 22}, {}, Into(ComboBoxBpp), {.style = csDropDownList}},
        {K::CheckBox, u"CheckBoxColor", {}, {12, 40, 276, 20}, u"レイヤーカラーを白黒にする", Into(CheckBoxColor)},
        {K::CheckBox, u"CheckBoxHalftone", {}, {12, 64, 276, 20}, u"網点情報を無視する", Into(CheckBoxHalftone)},
        {K::CheckBox, u"CheckBoxResize", {}, {12, 88, 276, 20}, u"ラスタライズ後にリサイズする", Into(CheckBoxResize)},
        {K::GroupBox, u"GroupBox", {}, {12, 112, 276, 80}, u"このサイズに収める", Into(GroupBox)},
        {K::Label, u"LabelWidth", u"GroupBox", {12, 24, 60, 18}, u"幅", Into(LabelWidth)},
        {K::Edit, u"EditWidth", u"GroupBox", {80, 22, 100, 22}, u"512", Into(EditWidth), {.flags = rfNumbersOnly}},
        {K::Label, u"LabelWidthPx", u"GroupBox", {190, 24, 60, 18}, u"pixel", Into(LabelWidthPx)},
        {K::Label, u"LabelHeight", u"GroupBox", {12, 50, 60, 18}, u"高さ", Into(LabelHeight)},
        {K::Edit, u"EditHeight", u"GroupBox", {80, 48, 100, 22}, u"512", Into(EditHeight)},
        {K::Label, u"LabelHeightPx", u"GroupBox", {190, 50, 60, 18}, u"pixel", Into(LabelHeightPx)},
    });
    ExportDialogButtons(this, 200, &BitBtnOk, &BitBtnCancel);
    BuildControls(*this, {{K::StatusBar, u"StatusBar", {}, {0, 240, 300, 20}, {}, Into(StatusBar), {.flags = rfSimplePanel}}});
    CheckBoxResize->OnClick = [this](TObject*) { CheckBoxResizeClick(); };
    // Saving hangs on the close event and does not look at the modal result, so it does not depend
    // on the answer being OK.
    OnClose = [this](TObject*, TCloseAction&) { SaveConfig(); };
    FormCreate();
}

TFormRasterizeOption::~TFormRasterizeOption() = default;

void TFormRasterizeOption::FormCreate() {
    // There is no test for a filled list here, so this must run once; the constructor is its only
    // caller, and a second run would double the names.
    ComboBoxBpp->Items()->Add(RasterizeOptionStr(0));
    ComboBoxBpp->Items()->Add(RasterizeOptionStr(1));
    ComboBoxBpp->SetItemIndex(0);
    // The resize box is designed unchecked, so this starts the size group disabled.
    CheckBoxResizeClick();
    if (CConfigFile* config = ExportDialogConfig()) {
        for (auto [key, edit] : {std::pair{"Width", EditWidth}, std::pair{"Height", EditHeight}}) {
            // Each edit is restored on its own: with a stored Width of 800 and no numeric Height,
            // the form shows 800 and the designed 512.
            if (const CConfigValue* v = config->FindValue("RasterizeOption", key); v && v->type == kConfigNum) {
                edit->SetText(utf8_to_unicode(std::to_string(v->numValue)));
            }
        }
    }
}

bool TFormRasterizeOption::Ask(const TRasterizeRequest& request, TRasterizeChoice* choice) {
    ComboBoxBpp->SetEnabled(!request.bppLocked);
    // The list has two entries, so any index other than 1, a -1 included, selects the first.
    ComboBoxBpp->SetItemIndex(request.bppIndex == 1 ? 1 : 0);
    CheckBoxHalftone->SetEnabled(request.halftoneEnabled);
    CheckBoxColor->SetEnabled(request.colorEnabled);
    UpdateControl();
    if (ShowModal() != mrOk) return false;
    // The choice may be null here, for a caller that only wants to know whether OK was pressed.
    if (choice) *choice = Choice();
    return true;
}

TRasterizeChoice TFormRasterizeOption::Choice() const {
    TRasterizeChoice c;
    c.bppIndex = ComboBoxBpp->ItemIndex() == 1 ? 1 : 0;
    c.forceColor = CheckBoxColor->Checked();
    c.ignoreHalftone = CheckBoxHalftone->Checked();
    c.resize = CheckBoxResize->Checked();
    // The sizes go out as typed, even when resize is off or the text is no number;
    // RasterizeChoiceSize does the parsing.
    c.width = EditWidth->Text();
    c.height = EditHeight->Text();
    return c;
}

void TFormRasterizeOption::CheckBoxResizeClick() {
    const bool on = CheckBoxResize->Checked();
    for (TControl* c : std::initializer_list<TControl*>{GroupBox, LabelWidth, LabelHeight, EditWidth, EditHeight,
                                                        LabelWidthPx, LabelHeightPx}) {
        c->SetEnabled(on);
    }
}

void TFormRasterizeOption::SaveConfig() {
    // Parsed before anything is written, so a half-typed size leaves both stored values alone.
    const std::optional<TRasterizeSize> size = RasterizeChoiceSize(Choice());
    CConfigFile* config = ExportDialogConfig();
    if (!size || !config) return;
    CConfigValue v;
    // The one value object carries both entries in turn, so Width has to be handed over before
    // SetNum reuses it for Height.
    v.SetNum("Width", size->width);
    config->SetValue("RasterizeOption", v);
    v.SetNum("Height", size->height);
    config->SetValue("RasterizeOption", v);
}

// ---- TFormDither ------------------------------------------------------------------------------------------

bool DitherNeedsUpdate(bool force, int style, int screenType, int screenDpi, int documentDpi) {
    // With style 0, a halftone screen at 600 and a document at 600 need nothing, while a document
    // at 350 does. Any other style gives true on each call, even when the screen already has that
    // style.
    return force || style != 0 || screenType != kDitherHalftone || screenDpi != documentDpi;
}

TFormDither::TFormDither(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormDither", u"二値化設定", 300, 140});
    BuildControls(*this, {
        {K::Label, u"LabelStyle", {}, {12, 12, 80, 18}, u"スタイル", Into(LabelStyle)},
        {K::ComboBox, u"ComboBoxStyle", {}, {100, 10, 188, 22}, {}, Into(ComboBoxStyle), {.style = csDropDownList}},
        {K::Label, u"LabelLine", {}, {12, 42, 80, 18}, u"線数", Into(LabelLine)},
        {K::ComboBox, u"ComboBoxHalftoneLine", {}, {100, 40, 100, 22}, u"60", Into(ComboBoxHalftoneLine),
         {.style = csDropDown, .items = u"80\n70\n60\n50\n40\n30\n20\n10"}},
    });
    // DitherUpdate casts the list index to TDither, so the names must stay in the order of that
    // enum, with halftone at 0.
    for (int i = 0; i < 5; ++i) ComboBoxStyle->Items()->Add(DitherStr(i));
    ComboBoxStyle->SetItemIndex(0);
    ExportDialogButtons(this, 76, &BitBtnOk, &BitBtnCancel);
    BuildControls(*this, {{K::StatusBar, u"StatusBar", {}, {0, 120, 300, 20}, u"グラデーション・パターンに適用", Into(StatusBar),
                           {.flags = rfSimplePanel}}});
    ComboBoxStyle->OnSelect = [this](TObject*) { ComboBoxStyleChange(); };
}

TFormDither::~TFormDither() = default;

bool TFormDither::Ask(const TDitherRequest& request, TDitherChoice* choice) {
    ComboBoxStyle->SetItemIndex(request.style);
    ComboBoxHalftoneLine->SetText(request.lines);
    // The line count applies to halftone alone, so its enabling is worked out again from the style
    // just loaded.
    ComboBoxStyleChange();
    if (ShowModal() != mrOk) return false;
    choice->style = ComboBoxStyle->ItemIndex();
    choice->lines = ComboBoxHalftoneLine->Text();
    return true;
}

void TFormDither::ComboBoxStyleChange() {
    const bool halftone = ComboBoxStyle->ItemIndex() == 0;
    ComboBoxHalftoneLine->SetEnabled(halftone);
    LabelLine->SetEnabled(halftone);
}

void TFormDither::DitherUpdate(CDidudEngine& engine, bool force) {
    if (!engine.system) return;
    CDither& dither = engine.system->dither;
    // The style comes from the combo box, not from a stored choice, so a selection left there
    // after Cancel counts as well.
    const int style = ComboBoxStyle->ItemIndex();
    if (!DitherNeedsUpdate(force, style, dither.Type(), dither.Dpi(), engine.Dpi())) return;
    // The cursor is restored by hand below, so an early return added in between would have to
    // restore it too.
    const HCURSOR cursor = CurrentUiServices().ShowWaitCursor();
    // Only the resolution changes here: the screen's own line count is passed back in, and the
    // text typed in the dialog is not used.
    dither.SetHalftoneInfo(dither.Lines(), engine.Dpi());
    // No selection, index -1, passes the check above because it is not 0, and becomes 0 here
    // before the cast.
    dither.SetType(static_cast<TDither>(style < 0 ? 0 : style));
    CurrentUiServices().RestoreCursor(cursor);
}

}  // namespace vuvo
