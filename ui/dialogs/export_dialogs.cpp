#include "ui/dialogs/export_dialogs.h"

#include <charconv>

#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "platform/ui_services.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/groupbox.h"
#include "toolkit/label.h"
#include "toolkit/statusbar.h"
#include "toolkit/string_list.h"
#include "toolkit/trackbar.h"
#include "toolkit/updown.h"
#include "ui/languages/message_tables.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"

namespace vuvo {

TFormExport* FormExport = nullptr;
TFormPSDOption* FormPSDOption = nullptr;
TFormRasterizeOption* FormRasterizeOption = nullptr;
TFormDither* FormDither = nullptr;

namespace {

template <class T>
T* ExportDialogControl(TComponent* owner, TWinControl* parent, const char16_t* name, int x, int y, int w, int h) {
    auto* c = new T(owner);
    c->SetName(name);
    c->SetParent(parent);
    c->SetBounds(x, y, w, h);
    return c;
}

TCheckBox* ExportDialogCheck(TForm* form, TWinControl* parent, const char16_t* name, const char16_t* caption, int x,
                             int y, int w) {
    auto* box = ExportDialogControl<TCheckBox>(form, parent, name, x, y, w, 20);
    box->SetCaption(caption);
    return box;
}

TLabel* ExportDialogLabel(TForm* form, TWinControl* parent, const char16_t* name, const char16_t* caption, int x,
                          int y, int w) {
    auto* label = ExportDialogControl<TLabel>(form, parent, name, x, y, w, 18);
    label->SetCaption(caption);
    return label;
}

void ExportDialogButtons(TForm* form, int y, TBitBtn** ok, TBitBtn** cancel) {
    *ok = ExportDialogControl<TBitBtn>(form, form, u"BitBtnOk", form->ClientWidth() - 170, y, 75, 25);
    (*ok)->SetKind(bkOK);
    *cancel = ExportDialogControl<TBitBtn>(form, form, u"BitBtnCancel", form->ClientWidth() - 86, y, 75, 25);
    (*cancel)->SetKind(bkCancel);
    (*cancel)->SetCaption(u"キャンセル");
    TBitBtn* button = *ok;
    form->OnActivate = [button](TObject*) {
        if (button->Enabled()) button->SetFocus();
    };
}

void ExportDialogSetup(TForm* form, const char16_t* name, const char16_t* caption, int w, int h) {
    form->SetName(name);
    form->SetCaption(caption);
    form->SetBorderStyle(bsDialog);
    form->SetPosition(poMainFormCenter);
    form->SetClientWidth(w);
    form->SetClientHeight(h);
}

CConfigFile* ExportDialogConfig() { return MainForm ? &MainForm->mainConfig.config : nullptr; }

const CDidudEngine* ExportDialogActiveEngine() {
    TMDIChild* child = ActiveChild();
    return child ? child->Engine() : nullptr;
}

}  // namespace

std::u16string ExportSizeCaption(int width, int height) {
    return utf8_to_unicode(std::to_string(width) + " * " + std::to_string(height) + " (32bpp)");
}

TExportQualityText ExportQualityText(int position) {
    return {utf8_to_unicode(std::to_string(position) + "%"), position < 80};
}

std::optional<int> ExportDialogInteger(const std::u16string& text) {
    const std::string s = unicode_to_utf8(text);
    int v = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// ---- TFormExport ------------------------------------------------------------------------------------------

TFormExport::TFormExport(TComponent* owner) : TForm(owner) {
    ExportDialogSetup(this, u"FormExport", u"エクスポート設定", 300, 170);
    CheckBoxAlpha = ExportDialogCheck(this, this, u"CheckBoxAlpha", u"透過情報の保存 (PNG/TGA形式)", 12, 12, 276);
    LabelJpeg = ExportDialogLabel(this, this, u"LabelJpeg", u"JPEG品質", 12, 44, 120);
    LabelJpegValue = ExportDialogLabel(this, this, u"LabelJpegValue", u"80%", 240, 44, 48);
    TrackBarJpeg = ExportDialogControl<TTrackBar>(this, this, u"TrackBarJpeg", 12, 64, 276, 30);
    TrackBarJpeg->SetMin(5);
    TrackBarJpeg->SetMax(95);
    TrackBarJpeg->SetFrequency(10);
    TrackBarJpeg->SetPosition(80);
    TrackBarJpeg->OnChange = [this](TObject*) { TrackBarJpegChange(); };
    ExportDialogButtons(this, 104, &BitBtnOk, &BitBtnCancel);
    StatusBar = ExportDialogControl<TStatusBar>(this, this, u"StatusBar", 0, 150, 300, 20);
    StatusBar->SetSimplePanel(true);
    OnShow = [this](TObject*) { FormShow(); };
    if (!FormExport) FormExport = this;
}

TFormExport::~TFormExport() {
    if (FormExport == this) FormExport = nullptr;
}

void TFormExport::FormShow() { UpdateCaption(); }

void TFormExport::UpdateCaption() {
    const CDidudEngine* engine = ExportDialogActiveEngine();
    if (!engine) return;
    StatusBar->SetSimpleText(ExportSizeCaption(engine->width, engine->height));
}

void TFormExport::TrackBarJpegChange() {
    const TExportQualityText t = ExportQualityText(TrackBarJpeg->Position());
    LabelJpegValue->SetCaption(t.text);
    LabelJpegValue->SetFontColor(t.red ? clRed : clWindowText);
}

// ---- TFormPSDOption ---------------------------------------------------------------------------------------

TFormPSDOption::TFormPSDOption(TComponent* owner) : TForm(owner) {
    ExportDialogSetup(this, u"FormPSDOption", u"PSD保存オプション", 320, 300);
    CheckBoxCompress = ExportDialogCheck(this, this, u"CheckBoxCompress", u"圧縮 (PackBits)", 12, 10, 296);
    CheckBoxCompress->SetChecked(true);
    CheckBoxCombine = ExportDialogCheck(this, this, u"CheckBoxCombine", u"レイヤーを統合した状態で保存", 12, 34, 296);
    CheckBoxCombine->SetChecked(true);
    LabelDepth = ExportDialogLabel(this, this, u"LabelDepth", u"色深度", 32, 60, 80);
    ComboBoxBpp = ExportDialogControl<TComboBox>(this, this, u"ComboBoxBpp", 120, 58, 188, 22);
    ComboBoxBpp->SetStyle(csDropDownList);
    CheckBoxColor = ExportDialogCheck(this, this, u"CheckBoxColor", u"レイヤーカラーを白黒にする", 12, 86, 296);
    CheckBoxHalftone = ExportDialogCheck(this, this, u"CheckBoxHalftone", u"網点情報を無視する", 12, 110, 296);
    CheckBoxIgnoreText = ExportDialogCheck(this, this, u"CheckBoxIgnoreText", u"テキストオブジェクトを無視する", 12, 134, 296);
    GroupBoxRange = ExportDialogControl<TGroupBox>(this, this, u"GroupBoxRange", 12, 162, 296, 60);
    GroupBoxRange->SetCaption(u"出力範囲");
    EditBegin = ExportDialogControl<TEdit>(this, GroupBoxRange, u"EditBegin", 12, 24, 60, 22);
    UpDownBegin = ExportDialogControl<TUpDown>(this, GroupBoxRange, u"UpDownBegin", 72, 24, 16, 22);
    LabelKara = ExportDialogLabel(this, GroupBoxRange, u"LabelKara", u"から", 100, 26, 40);
    EditTo = ExportDialogControl<TEdit>(this, GroupBoxRange, u"EditTo", 150, 24, 60, 22);
    UpDownTo = ExportDialogControl<TUpDown>(this, GroupBoxRange, u"UpDownTo", 210, 24, 16, 22);
    for (auto [updown, edit] : {std::pair{UpDownBegin, EditBegin}, std::pair{UpDownTo, EditTo}}) {
        updown->SetMin(1);
        updown->SetMax(9999);
        updown->SetAssociate(edit);
        updown->SetPosition(1);
    }
    ExportDialogButtons(this, 234, &BitBtnOk, &BitBtnCancel);
    CheckBoxCombine->OnClick = [this](TObject*) { UpdateControl(); };
    OnCreate = [this](TObject*) { FormCreate(); };
    FormCreate();
    if (!FormPSDOption) FormPSDOption = this;
}

TFormPSDOption::~TFormPSDOption() {
    if (FormPSDOption == this) FormPSDOption = nullptr;
}

void TFormPSDOption::FormCreate() {
    if (ComboBoxBpp->Items()->Count() == 0) {
        ComboBoxBpp->Items()->Add(PSDOptionStr(0));
        ComboBoxBpp->Items()->Add(PSDOptionStr(1));
        ComboBoxBpp->SetItemIndex(0);
    }
    if (CConfigFile* config = ExportDialogConfig()) {
        if (const CConfigValue* v = config->FindValue("PSDOptionWindow", "LayerCombine"); v && v->type == kConfigBool) {
            CheckBoxCombine->SetChecked(v->boolValue);
        }
    }
}

void TFormPSDOption::UpdateControl() { UpdateControl(ExportDialogActiveEngine()); }

void TFormPSDOption::UpdateControl(const CDidudEngine* engine) {
    if (!engine) return;
    const bool combine = CheckBoxCombine->Checked();
    LabelDepth->SetEnabled(combine);
    ComboBoxBpp->SetEnabled(combine);
    CheckBoxIgnoreText->SetEnabled(combine);
    if (combine) {
        const int used = engine->UsedColor();
        if (used == 8) ComboBoxBpp->SetItemIndex(1);
        if (used == 32) ComboBoxBpp->SetItemIndex(0);
    }
    CheckBoxHalftone->SetEnabled(engine->IncludeHalftone());
}

void TFormPSDOption::EnableRange(bool on) {
    for (TControl* c : std::initializer_list<TControl*>{GroupBoxRange, EditBegin, UpDownBegin, EditTo, UpDownTo, LabelKara}) {
        c->SetEnabled(on);
    }
}

void TFormPSDOption::SaveConfig() {
    CConfigFile* config = ExportDialogConfig();
    if (!config) return;
    CConfigValue v;
    v.SetBool("LayerCombine", CheckBoxCombine->Checked());
    config->SetValue("PSDOptionWindow", v);
}

// ---- TFormRasterizeOption ---------------------------------------------------------------------------------

TFormRasterizeOption::TFormRasterizeOption(TComponent* owner) : TForm(owner) {
    ExportDialogSetup(this, u"FormRasterizeOption", u"ラスタライズオプション", 300, 260);
    LabelDepth = ExportDialogLabel(this, this, u"LabelDepth", u"色深度", 12, 12, 80);
    ComboBoxBpp = ExportDialogControl<TComboBox>(this, this, u"ComboBoxBpp", 100, 10, 188, 22);
    ComboBoxBpp->SetStyle(csDropDownList);
    CheckBoxColor = ExportDialogCheck(this, this, u"CheckBoxColor", u"レイヤーカラーを白黒にする", 12, 40, 276);
    CheckBoxHalftone = ExportDialogCheck(this, this, u"CheckBoxHalftone", u"網点情報を無視する", 12, 64, 276);
    CheckBoxResize = ExportDialogCheck(this, this, u"CheckBoxResize", u"ラスタライズ後にリサイズする", 12, 88, 276);
    GroupBox = ExportDialogControl<TGroupBox>(this, this, u"GroupBox", 12, 112, 276, 80);
    GroupBox->SetCaption(u"このサイズに収める");
    LabelWidth = ExportDialogLabel(this, GroupBox, u"LabelWidth", u"幅", 12, 24, 60);
    EditWidth = ExportDialogControl<TEdit>(this, GroupBox, u"EditWidth", 80, 22, 100, 22);
    EditWidth->SetNumbersOnly(true);
    LabelWidthPx = ExportDialogLabel(this, GroupBox, u"LabelWidthPx", u"pixel", 190, 24, 60);
    LabelHeight = ExportDialogLabel(this, GroupBox, u"LabelHeight", u"高さ", 12, 50, 60);
    EditHeight = ExportDialogControl<TEdit>(this, GroupBox, u"EditHeight", 80, 48, 100, 22);
    LabelHeightPx = ExportDialogLabel(this, GroupBox, u"LabelHeightPx", u"pixel", 190, 50, 60);
    EditWidth->SetText(u"512");
    EditHeight->SetText(u"512");
    ExportDialogButtons(this, 200, &BitBtnOk, &BitBtnCancel);
    StatusBar = ExportDialogControl<TStatusBar>(this, this, u"StatusBar", 0, 240, 300, 20);
    StatusBar->SetSimplePanel(true);
    CheckBoxResize->OnClick = [this](TObject*) { CheckBoxResizeClick(); };
    OnClose = [this](TObject*, TCloseAction&) { SaveConfig(); };
    FormCreate();
    if (!FormRasterizeOption) FormRasterizeOption = this;
}

TFormRasterizeOption::~TFormRasterizeOption() {
    if (FormRasterizeOption == this) FormRasterizeOption = nullptr;
}

void TFormRasterizeOption::FormCreate() {
    ComboBoxBpp->Items()->Add(RasterizeOptionStr(0));
    ComboBoxBpp->Items()->Add(RasterizeOptionStr(1));
    ComboBoxBpp->SetItemIndex(0);
    CheckBoxResizeClick();
    if (CConfigFile* config = ExportDialogConfig()) {
        for (auto [key, edit] : {std::pair{"Width", EditWidth}, std::pair{"Height", EditHeight}}) {
            if (const CConfigValue* v = config->FindValue("RasterizeOption", key); v && v->type == kConfigNum) {
                edit->SetText(utf8_to_unicode(std::to_string(v->numValue)));
            }
        }
    }
}

void TFormRasterizeOption::CheckBoxResizeClick() {
    const bool on = CheckBoxResize->Checked();
    for (TControl* c : std::initializer_list<TControl*>{GroupBox, LabelWidth, LabelHeight, EditWidth, EditHeight,
                                                        LabelWidthPx, LabelHeightPx}) {
        c->SetEnabled(on);
    }
}

bool TFormRasterizeOption::Ask(const TRasterizeRequest& request, TRasterizeChoice* choice) {
    ComboBoxBpp->SetEnabled(true);
    ComboBoxBpp->SetItemIndex(request.bppIndex == 1 ? 1 : 0);
    CheckBoxHalftone->SetEnabled(request.halftoneEnabled);
    CheckBoxColor->SetEnabled(request.colorEnabled);
    UpdateControl();
    if (ShowModal() != mrOk) return false;
    if (choice) {
        choice->bppIndex = ComboBoxBpp->ItemIndex() == 1 ? 1 : 0;
        choice->forceColor = CheckBoxColor->Checked();
        choice->ignoreHalftone = CheckBoxHalftone->Checked();
        choice->resize = CheckBoxResize->Checked();
        choice->width = EditWidth->Text();
        choice->height = EditHeight->Text();
    }
    return true;
}

void TFormRasterizeOption::SaveConfig() {
    const std::optional<int> w = ExportDialogInteger(EditWidth->Text());
    const std::optional<int> h = ExportDialogInteger(EditHeight->Text());
    CConfigFile* config = ExportDialogConfig();
    if (!w || !h || !config) return;
    CConfigValue v;
    v.SetNum("Width", *w);
    config->SetValue("RasterizeOption", v);
    v.SetNum("Height", *h);
    config->SetValue("RasterizeOption", v);
}

// ---- TFormDither ------------------------------------------------------------------------------------------

TFormDither::TFormDither(TComponent* owner) : TForm(owner) {
    ExportDialogSetup(this, u"FormDither", u"二値化設定", 300, 140);
    LabelStyle = ExportDialogLabel(this, this, u"LabelStyle", u"スタイル", 12, 12, 80);
    ComboBoxStyle = ExportDialogControl<TComboBox>(this, this, u"ComboBoxStyle", 100, 10, 188, 22);
    ComboBoxStyle->SetStyle(csDropDownList);
    for (int i = 0; i < 5; ++i) ComboBoxStyle->Items()->Add(DitherStr(i));
    ComboBoxStyle->SetItemIndex(0);
    LabelLine = ExportDialogLabel(this, this, u"LabelLine", u"線数", 12, 42, 80);
    ComboBoxHalftoneLine = ExportDialogControl<TComboBox>(this, this, u"ComboBoxHalftoneLine", 100, 40, 100, 22);
    ComboBoxHalftoneLine->SetStyle(csDropDown);
    for (const char16_t* lines : {u"80", u"70", u"60", u"50", u"40", u"30", u"20", u"10"}) {
        ComboBoxHalftoneLine->Items()->Add(lines);
    }
    ComboBoxHalftoneLine->SetText(u"60");
    ExportDialogButtons(this, 76, &BitBtnOk, &BitBtnCancel);
    StatusBar = ExportDialogControl<TStatusBar>(this, this, u"StatusBar", 0, 120, 300, 20);
    StatusBar->SetSimplePanel(true);
    StatusBar->SetSimpleText(u"グラデーション・パターンに適用");
    ComboBoxStyle->OnSelect = [this](TObject*) { ComboBoxStyleChange(); };
    if (!FormDither) FormDither = this;
}

TFormDither::~TFormDither() {
    if (FormDither == this) FormDither = nullptr;
}

void TFormDither::ComboBoxStyleChange() {
    const bool halftone = ComboBoxStyle->ItemIndex() == 0;
    ComboBoxHalftoneLine->SetEnabled(halftone);
    LabelLine->SetEnabled(halftone);
}

void TFormDither::DitherUpdate(CDidudEngine& engine, bool force) {
    if (!engine.system) return;
    CDither& dither = engine.system->dither;
    const int style = ComboBoxStyle->ItemIndex();
    if (!force && style == 0 && dither.Type() == kDitherHalftone && engine.Dpi() == dither.Dpi()) return;
    const HCURSOR cursor = CurrentUiServices().ShowWaitCursor();
    dither.SetHalftoneInfo(dither.Lines(), engine.Dpi());
    dither.SetType(static_cast<TDither>(style < 0 ? 0 : style));
    CurrentUiServices().RestoreCursor(cursor);
}

}  // namespace vuvo
