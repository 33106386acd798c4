#include "ui/dialogs/new_form.h"

#include <charconv>
#include <cmath>
#include <filesystem>

#include "core/files/file_name.h"
#include "core/text/text_encoding.h"
#include "toolkit/button.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/keys.h"
#include "toolkit/label.h"
#include "toolkit/listbox.h"
#include "toolkit/pagecontrol.h"
#include "toolkit/shell.h"
#include "toolkit/statusbar.h"
#include "ui/languages/message_tables.h"

namespace vuvo {

TFormNew* FormNew = nullptr;

namespace {

struct NewFormPreset {
    const char16_t* text;  // for rows 5 to 22; rows 0 to 4 come from the message table
    const char16_t* width;
    const char16_t* height;
};

constexpr NewFormPreset kNewFormPresets[kPaperPresetCount] = {
    {nullptr, u"25.8", u"36.4"},   {nullptr, u"21.0", u"29.8"},   {nullptr, u"51.6", u"36.4"},
    {nullptr, u"42.0", u"29.8"},   {nullptr, u"10.0", u"14.8"},   {u"A0 ( 84.1 x 118.9 cm )", u"84.1", u"118.9"},
    {u"A1 ( 59.4 x 84.1 cm )", u"59.4", u"84.1"},   {u"A2 ( 42.0 x 59.4 cm )", u"42.0", u"59.4"},
    {u"A3 ( 29.7 x 42.0 cm )", u"29.7", u"42.0"},   {u"A4 ( 21.0 x 29.7 cm )", u"21.0", u"29.7"},
    {u"A5 ( 14.8 x 21.0 cm )", u"14.8", u"21.0"},   {u"A6 ( 10.5 x 14.8 cm )", u"10.5", u"14.8"},
    {u"A7 ( 7.4 x 10.5 cm )", u"7.4", u"10.5"},     {u"A8 ( 5.2 x 7.4 cm )", u"5.2", u"7.4"},
    {u"B0 ( 103.0 x 145.6 cm )", u"103.0", u"145.6"}, {u"B1 ( 72.8 x 103.0 cm )", u"72.8", u"103.0"},
    {u"B2 ( 51.5 x 72.8 cm )", u"51.5", u"72.8"},   {u"B3 ( 36.4 x 51.5 cm )", u"36.4", u"51.5"},
    {u"B4 ( 25.7 x 36.4 cm )", u"25.7", u"36.4"},   {u"B5 ( 18.2 x 25.7 cm )", u"18.2", u"25.7"},
    {u"B6 ( 12.8 x 18.2 cm )", u"12.8", u"18.2"},   {u"B7 ( 9.1 x 12.8 cm )", u"9.1", u"12.8"},
    {u"B8 ( 6.4 x 9.1 cm )", u"6.4", u"9.1"},
};

std::string NewFormTrimmed(const std::u16string& text) {
    std::string s = unicode_to_utf8(text);
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// Halves away from zero, as the document will get it.
int NewFormRound(double v) { return static_cast<int>(std::round(v)); }

std::u16string NewFormNumberText(int64_t n) { return utf8_to_unicode(std::to_string(n)); }

std::u16string NewFormStyleValue(double v, int unit) {
    if (unit == suPixel) return NewFormNumberText(static_cast<int64_t>(v)) + u" pixel";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", v);
    return utf8_to_unicode(text) + (unit == suCm ? u" cm" : u" inch");
}

template <class T>
T* NewFormControl(TComponent* owner, TWinControl* parent, const char16_t* name, int x, int y, int w, int h) {
    auto* c = new T(owner);
    c->SetName(name);
    c->SetParent(parent);
    c->SetBounds(x, y, w, h);
    return c;
}

}  // namespace

bool GetTemplateSize(std::u16string& width, std::u16string& height, int index) {
    if (index < 0 || index >= kPaperPresetCount) return false;
    width = kNewFormPresets[index].width;
    height = kNewFormPresets[index].height;
    return true;
}

std::optional<int> NewFormInteger(const std::u16string& text) {
    const std::string s = NewFormTrimmed(text);
    int v = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<double> NewFormNumber(const std::u16string& text) {
    const std::string s = NewFormTrimmed(text);
    double v = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || error != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

TFormNew::TFormNew(TComponent* owner) : TForm(owner) {
    SetName(u"FormNew");
    SetCaption(u"New Document");
    SetBorderStyle(bsDialog);
    SetPosition(poMainFormCenter);
    SetClientWidth(470);
    SetClientHeight(380);
    PageControl = NewFormControl<TPageControl>(this, this, u"PageControl", 8, 8, 454, 310);
    TabSheetSize = new TTabSheet(this);
    TabSheetSize->SetName(u"TabSheetSize");
    TabSheetSize->SetCaption(u"Size");
    TabSheetSize->SetPageControl(PageControl);
    TabSheetTemplate = new TTabSheet(this);
    TabSheetTemplate->SetName(u"TabSheetTemplate");
    TabSheetTemplate->SetCaption(u"Template");
    TabSheetTemplate->SetPageControl(PageControl);
    TWinControl* page = TabSheetSize;
    struct LabelRow {
        const char16_t* name;
        const char16_t* caption;
        int y;
    };
    for (const LabelRow& row : {LabelRow{u"LabelWidth", u"Width", 12}, LabelRow{u"LabelHeight", u"Height", 40},
                                LabelRow{u"LabelType", u"Template", 68}, LabelRow{u"LabelReso", u"Resolution", 96},
                                LabelRow{u"LabelLayer", u"Layer", 124}, LabelRow{u"LabelBG", u"BG", 152},
                                LabelRow{u"LabelStyle", u"Recent Styles", 180}}) {
        NewFormControl<TLabel>(this, page, row.name, 8, row.y, 80, 18)->SetCaption(row.caption);
    }
    NewFormControl<TLabel>(this, page, u"LabelPreview", 300, 12, 121, 18)->SetCaption(u"Preview");
    EditWidth = NewFormControl<TEdit>(this, page, u"EditWidth", 90, 10, 100, 22);
    EditHeight = NewFormControl<TEdit>(this, page, u"EditHeight", 90, 38, 100, 22);
    ComboBoxX = NewFormControl<TComboBox>(this, page, u"ComboBoxX", 196, 10, 80, 22);
    ComboBoxY = NewFormControl<TComboBox>(this, page, u"ComboBoxY", 196, 38, 80, 22);
    for (TComboBox* box : {ComboBoxX, ComboBoxY}) {
        box->SetStyle(csDropDownList);
        for (const char16_t* unit : {u"pixel", u"cm", u"inch"}) box->Items()->Add(unit);
        box->SetItemIndex(0);
    }
    ComboBoxType = NewFormControl<TComboBox>(this, page, u"ComboBoxType", 90, 66, 186, 22);
    ComboBoxType->SetStyle(csDropDownList);
    ComboBoxType->SetDropDownCount(25);
    for (int i = 0; i < kPaperPresetCount; ++i) {
        ComboBoxType->Items()->Add(i < 5 ? UnicodeString(NewStr(10 + i)) : UnicodeString(kNewFormPresets[i].text));
    }
    ComboBoxDpi = NewFormControl<TComboBox>(this, page, u"ComboBoxDpi", 90, 94, 100, 22);
    for (const char16_t* dpi : {u"1200", u"720", u"600", u"350", u"300", u"150", u"96"}) ComboBoxDpi->Items()->Add(dpi);
    ComboBoxDpi->SetText(u"600");
    ComboBoxLayer = NewFormControl<TComboBox>(this, page, u"ComboBoxLayer", 90, 122, 186, 22);
    ComboBoxLayer->SetStyle(csDropDownList);
    for (int i = 0; i < 4; ++i) ComboBoxLayer->Items()->Add(NewStr(i));
    ComboBoxLayer->SetItemIndex(2);
    ComboBoxAlpha = NewFormControl<TComboBox>(this, page, u"ComboBoxAlpha", 90, 150, 186, 22);
    ComboBoxAlpha->SetStyle(csDropDownList);
    ComboBoxAlpha->Items()->Add(NewStr(4));
    ComboBoxAlpha->Items()->Add(NewStr(5));
    ComboBoxAlpha->SetItemIndex(0);
    ListBoxStyle = NewFormControl<TListBox>(this, page, u"ListBoxStyle", 8, 200, 268, 76);
    ButtonDelete = NewFormControl<TButton>(this, page, u"ButtonDelete", 300, 250, 120, 25);
    ButtonDelete->SetCaption(u"Delete Style");
    ButtonDelete->SetEnabled(false);
    page = TabSheetTemplate;
    NewFormControl<TLabel>(this, page, u"LabelTemplateFile", 8, 12, 120, 18)->SetCaption(u"Template");
    NewFormControl<TLabel>(this, page, u"LabelPreview2", 300, 12, 121, 18)->SetCaption(u"Preview");
    ListBoxTemplate = NewFormControl<TListBox>(this, page, u"ListBoxTemplate", 8, 32, 268, 210);
    ButtonTemplate = NewFormControl<TButton>(this, page, u"ButtonTemplate", 8, 250, 180, 25);
    ButtonTemplate->SetCaption(u"Open Template Folder");
    BitBtnOk = NewFormControl<TBitBtn>(this, this, u"BitBtnOk", 300, 326, 75, 25);
    BitBtnOk->SetKind(bkOK);
    BitBtnCancel = NewFormControl<TBitBtn>(this, this, u"BitBtnCancel", 384, 326, 75, 25);
    BitBtnCancel->SetKind(bkCancel);
    StatusBar = new TStatusBar(this);
    StatusBar->SetName(u"StatusBar");
    StatusBar->SetParent(this);
    StatusBar->SetSimplePanel(true);

    size.Init(EditWidth, ComboBoxX, EditHeight, ComboBoxY);
    size.Set(suPixel, suPixel, 2000.0, 2000.0, 600);

    EditWidth->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) {
        bool ok = false;
        const int dpi = Dpi(&ok);
        if (ok) size.OnWidthKeyUp(dpi);
        ComboBoxType->SetItemIndex(-1);
        UpdateStatusCaption();
    };
    EditHeight->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) {
        bool ok = false;
        const int dpi = Dpi(&ok);
        if (ok) size.OnHeightKeyUp(dpi);
        ComboBoxType->SetItemIndex(-1);
        UpdateStatusCaption();
    };
    ComboBoxX->OnSelect = [this](TObject*) {
        bool ok = false;
        const int dpi = Dpi(&ok);
        if (ok) size.OnSelectUnitX(dpi);
    };
    ComboBoxY->OnSelect = [this](TObject*) {
        bool ok = false;
        const int dpi = Dpi(&ok);
        if (ok) size.OnSelectUnitY(dpi);
    };
    ComboBoxDpi->OnSelect = [this](TObject*) { UpdateDpi(); };
    ComboBoxDpi->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { UpdateDpi(); };
    ComboBoxType->OnSelect = [this](TObject*) { ComboBoxTypeSelect(); };
    ListBoxStyle->OnClick = [this](TObject*) { ListBoxStyleClick(); };
    ListBoxStyle->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) {
        if (key == vk::Delete) ButtonDeleteClick();
    };
    ButtonDelete->OnClick = [this](TObject*) { ButtonDeleteClick(); };
    ListBoxTemplate->OnClick = [this](TObject*) {
        UpdateControl();
        UpdateStatusCaption();
    };
    ListBoxTemplate->OnDblClick = [this](TObject*) {
        if (ListBoxTemplate->ItemIndex() >= 0) SetModalResult(mrOk);
    };
    ButtonTemplate->OnClick = [this](TObject*) { ButtonTemplateClick(); };
    PageControl->OnChange = [this](TObject*) {
        UpdateControl();
        UpdateStatusCaption();
    };
    OnActivate = [this](TObject*) {
        UpdateTemplateList();
        if (PageControl->ActivePage() == TabSheetSize) {
            EditWidth->SetFocus();
            EditWidth->SelectAll();
        }
        UpdateControl();
        UpdateStatusCaption();
    };
    LoadConfig();
    UpdateStatusCaption();
    if (!FormNew) FormNew = this;
}

TFormNew::~TFormNew() {
    if (FormNew == this) FormNew = nullptr;
}

int TFormNew::Dpi(bool* ok) const {
    const std::optional<int> dpi = NewFormInteger(ComboBoxDpi->Text());
    *ok = dpi.has_value();
    return dpi.value_or(0);
}

void TFormNew::UpdateStyle() {
    ListBoxStyle->Items()->Clear();
    for (const TDidudStyle& s : styles.styles) {
        ListBoxStyle->Items()->Add(NewFormStyleValue(s.width, s.widthUnit) + u" * " +
                                   NewFormStyleValue(s.height, s.heightUnit) + u" (" + NewFormNumberText(s.dpi) +
                                   u" dpi)");
    }
}

void TFormNew::UpdateControl() {
    if (PageControl->ActivePage() == TabSheetTemplate) {
        BitBtnOk->SetEnabled(ListBoxTemplate->Items()->Count() > 0 && ListBoxTemplate->ItemIndex() >= 0);
    } else {
        BitBtnOk->SetEnabled(true);
    }
}

void TFormNew::UpdateStatusCaption() {
    if (PageControl->ActivePage() == TabSheetTemplate && ListBoxTemplate->ItemIndex() < 0) {
        StatusBar->SetSimpleText(NewStr(6));
        return;
    }
    StatusBar->SetSimpleText(NewFormNumberText(NewFormRound(size.PixelWidth())) + u" * " +
                             NewFormNumberText(NewFormRound(size.PixelHeight())) + u" pixel");
}

void TFormNew::UpdateDpi() {
    bool ok = false;
    const int dpi = Dpi(&ok);
    if (!ok) return;
    size.UpdateDpi(dpi);
    UpdateStatusCaption();
    ComboBoxType->SetItemIndex(-1);
}

void TFormNew::ComboBoxTypeSelect() {
    std::u16string w = u"10.0", h = u"10.0";
    GetTemplateSize(w, h, ComboBoxType->ItemIndex());
    bool ok = false;
    const int dpi = Dpi(&ok);
    const std::optional<double> width = NewFormNumber(w), height = NewFormNumber(h);
    if (ok && width && height) size.Set(suCm, suCm, *width, *height, dpi);
    UpdateStatusCaption();
}

void TFormNew::ListBoxStyleClick() {
    const int index = ListBoxStyle->ItemIndex();
    if (index < 0 || index >= static_cast<int>(styles.styles.size())) return;
    ButtonDelete->SetEnabled(true);
    const TDidudStyle& s = styles.styles[static_cast<size_t>(index)];
    ComboBoxDpi->SetText(NewFormNumberText(s.dpi));
    size.Set(s.widthUnit, s.heightUnit, s.width, s.height, s.dpi);
    ComboBoxType->SetItemIndex(-1);
    UpdateStatusCaption();
}

void TFormNew::ButtonDeleteClick() {
    const int index = ListBoxStyle->ItemIndex();
    if (index < 0) return;
    styles.Remove(index);
    UpdateStyle();
    ButtonDelete->SetEnabled(false);
}

void TFormNew::UpdateTemplateList() {
    ListBoxTemplate->Items()->Clear();
    if (templateFolder.empty()) return;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(unicode_to_utf8(templateFolder), error)) {
        std::string ext = entry.path().extension().string();
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::u16string name = utf8_to_unicode(entry.path().filename().string());
        // Only names the program can save under again are offered.
        if (ext == ".pmp" && entry.is_regular_file(error) && IsGoodFilename(name)) ListBoxTemplate->Items()->Add(name);
    }
}

void TFormNew::ButtonTemplateClick() {
    if (!templateFolder.empty()) ShellOpen(UnicodeString(templateFolder));
}

std::u16string TFormNew::TemplateFilename() const {
    const int index = ListBoxTemplate->ItemIndex();
    if (index < 0 || templateFolder.empty()) return {};
    const std::u16string name = ListBoxTemplate->Items()->Strings(index);
    if (!IsGoodFilename(name)) return {};
    std::u16string path = templateFolder;
    if (path.back() != u'/') path += u'/';
    path += name;
    std::error_code error;
    return std::filesystem::is_regular_file(unicode_to_utf8(path), error) ? path : std::u16string();
}

std::optional<TNewDocumentChoice> TFormNew::SizeChoice() const {
    TNewDocumentChoice c;
    const std::optional<int> dpi = NewFormInteger(ComboBoxDpi->Text());
    const std::optional<double> w = NewFormNumber(EditWidth->Text()), h = NewFormNumber(EditHeight->Text());
    if (!dpi || !w || !h) return std::nullopt;
    c.width = NewFormRound(size.PixelWidth());
    c.height = NewFormRound(size.PixelHeight());
    c.dpi = *dpi;
    static constexpr int32_t kLayerOfIndex[] = {0, 1, 2, 4};
    const int layer = ComboBoxLayer->ItemIndex();
    c.layerType = layer >= 0 && layer < 4 ? kLayerOfIndex[layer] : 0;
    c.paperOpaque = ComboBoxAlpha->ItemIndex() == 1;
    c.paperColour = paperColour;
    c.templateKind = ComboBoxType->ItemIndex();
    c.style = TDidudStyle{*w, *h, ComboBoxX->ItemIndex(), ComboBoxY->ItemIndex(), *dpi};
    return c;
}

}  // namespace vuvo
