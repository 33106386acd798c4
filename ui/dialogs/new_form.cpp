/*
 * Runs the new-document dialog and turns its controls into a choice the caller can act on. The
 * helper functions at the top work on plain values: Page and Size copy the controls into structs,
 * and the helpers decide from those whether OK is allowed, what the status line says and which
 * document results. The size member links the width, height and unit controls and supplies the
 * pixel size, so the handlers pass it each change together with a resolution that parses. Ask
 * reads either the chosen template or the Size page after OK, and adds a used size to the recent
 * styles.
 */
#include "ui/dialogs/new_form.h"

#include <charconv>
#include <cmath>
#include <filesystem>

#include "core/files/file_name.h"
#include "core/text/text_encoding.h"
#include "toolkit/button.h"
#include "toolkit/combobox.h"
#include "toolkit/control_rows.h"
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

// Sizes are kept as text in centimetres and parsed when a preset is picked.
struct NewFormPreset {
    const char16_t* text;  // for rows 5 to 22; rows 0 to 4 come from the message table
    const char16_t* width;
    const char16_t* height;
};

// The row number is the preset's identity: it is the row in ComboBoxType, the index for
// GetTemplateSize and the templateKind of the choice. The first five rows have a null text, so
// code that reads the label must test the index first, as the constructor does.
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

// Strips spaces and tabs only; a blank text gives an empty string. For a space, "21.0" and a tab,
// the first kept character is at 1 and the last at 4, so 4 characters are copied.
std::string NewFormTrimmed(const std::u16string& text) {
    std::string s = unicode_to_utf8(text);
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// Halves away from zero, as the document will get it.
int NewFormRound(double v) { return static_cast<int>(std::round(v)); }

std::u16string NewFormNumberText(int64_t n) { return utf8_to_unicode(std::to_string(n)); }

// Pixel values lose their fraction, so 2000.7 reads "2000 pixel"; other units get two decimals.
// Whatever is neither pixel nor centimetre is labelled inch.
std::u16string NewFormStyleValue(double v, int unit) {
    if (unit == suPixel) return NewFormNumberText(static_cast<int64_t>(v)) + u" pixel";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", v);
    return utf8_to_unicode(text) + (unit == suCm ? u" cm" : u" inch");
}

using K = TControlKind;

}  // namespace

bool GetTemplateSize(std::u16string& width, std::u16string& height, int index) {
    if (index < 0 || index >= kPaperPresetCount) return false;
    width = kNewFormPresets[index].width;
    height = kNewFormPresets[index].height;
    return true;
}

// from_chars stops at the first character it can't use, so comparing the end with the text's end
// rejects "600dpi" and "600.5". A number too big for an int comes back as an error and also gives
// none.
std::optional<int> NewFormInteger(const std::u16string& text) {
    const std::string s = NewFormTrimmed(text);
    int v = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// from_chars ignores the locale: the decimal sign is a point, and "21,0" is refused because
// parsing stops at the comma. It does accept "inf" and "nan", which is why the value must also be
// finite.
std::optional<double> NewFormNumber(const std::u16string& text) {
    const std::string s = NewFormTrimmed(text);
    double v = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || error != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// The Size page leaves OK enabled even when a number does not parse; that case is caught after OK,
// in Ask.
bool NewFormOkEnabled(const TNewFormPage& page) {
    return !page.templatePage || (page.templateCount > 0 && page.templateIndex >= 0);
}

// The size is rounded the same way as in NewFormSizeChoice, so the line shows the pixels the
// document will get: 2000.5 reads 2001.
std::u16string NewFormStatusText(const TNewFormPage& page) {
    if (page.templatePage && page.templateIndex < 0) return NewStr(6);
    return NewFormNumberText(NewFormRound(page.pixelWidth)) + u" * " + NewFormNumberText(NewFormRound(page.pixelHeight)) +
           u" pixel";
}

std::u16string NewFormStyleText(const TDidudStyle& s) {
    return NewFormStyleValue(s.width, s.widthUnit) + u" * " + NewFormStyleValue(s.height, s.heightUnit) + u" (" +
           NewFormNumberText(s.dpi) + u" dpi)";
}

std::optional<TNewDocumentChoice> NewFormSizeChoice(const TNewFormSize& size) {
    const std::optional<int> dpi = NewFormInteger(size.dpi);
    const std::optional<double> w = NewFormNumber(size.width), h = NewFormNumber(size.height);
    if (!dpi || !w || !h) return std::nullopt;
    TNewDocumentChoice c;
    c.width = NewFormRound(size.pixelWidth);
    c.height = NewFormRound(size.pixelHeight);
    c.dpi = *dpi;
    // Layer kinds are not consecutive: the fourth item, index 3, stands for kind 4. An index
    // outside the list, such as -1 for no selection, falls back to kind 0.
    static constexpr int32_t kLayerOfIndex[] = {0, 1, 2, 4};
    c.layerType = size.layerIndex >= 0 && size.layerIndex < 4 ? kLayerOfIndex[size.layerIndex] : 0;
    c.paperOpaque = size.paperIndex == 1;
    c.paperColour = size.paperColour;
    c.templateKind = size.presetIndex;
    c.style = TDidudStyle{*w, *h, size.unitX, size.unitY, *dpi};
    return c;
}

TFormNew::TFormNew(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormNew", u"New Document", 470, 380});
    constexpr std::u16string_view kSize = u"TabSheetSize", kTemplate = u"TabSheetTemplate";
    BuildControls(*this, {
        {K::PageControl, u"PageControl", {}, {8, 8, 454, 310}, {}, Into(PageControl)},
        {K::TabSheet, kSize, u"PageControl", {}, u"Size", Into(TabSheetSize)},
        {K::TabSheet, kTemplate, u"PageControl", {}, u"Template", Into(TabSheetTemplate)},
        {K::Label, u"LabelWidth", kSize, {8, 12, 80, 18}, u"Width"},
        {K::Label, u"LabelHeight", kSize, {8, 40, 80, 18}, u"Height"},
        {K::Label, u"LabelType", kSize, {8, 68, 80, 18}, u"Template"},
        {K::Label, u"LabelReso", kSize, {8, 96, 80, 18}, u"Resolution"},
        {K::Label, u"LabelLayer", kSize, {8, 124, 80, 18}, u"Layer"},
        {K::Label, u"LabelBG", kSize, {8, 152, 80, 18}, u"BG"},
        {K::Label, u"LabelStyle", kSize, {8, 180, 80, 18}, u"Recent Styles"},
        {K::Label, u"LabelPreview", kSize, {300, 12, 121, 18}, u"Preview"},
        {K::Edit, u"EditWidth", kSize, {90, 10, 100, 22}, {}, Into(EditWidth)},
        {K::Edit, u"EditHeight", kSize, {90, 38, 100, 22}, {}, Into(EditHeight)},
        {K::ComboBox, u"ComboBoxX", kSize, {196, 10, 80, 22}, {}, Into(ComboBoxX),
         {.style = csDropDownList, .items = u"pixel\ncm\ninch", .itemIndex = 0}},
        {K::ComboBox, u"ComboBoxY", kSize, {196, 38, 80, 22}, {}, Into(ComboBoxY),
         {.style = csDropDownList, .items = u"pixel\ncm\ninch", .itemIndex = 0}},
        {K::ComboBox, u"ComboBoxType", kSize, {90, 66, 186, 22}, {}, Into(ComboBoxType),
         {.style = csDropDownList, .dropDownCount = 25}},
        {K::ComboBox, u"ComboBoxDpi", kSize, {90, 94, 100, 22}, u"600", Into(ComboBoxDpi),
         {.items = u"1200\n720\n600\n350\n300\n150\n96"}},
        {K::ComboBox, u"ComboBoxLayer", kSize, {90, 122, 186, 22}, {}, Into(ComboBoxLayer), {.style = csDropDownList}},
        {K::ComboBox, u"ComboBoxAlpha", kSize, {90, 150, 186, 22}, {}, Into(ComboBoxAlpha), {.style = csDropDownList}},
        {K::ListBox, u"ListBoxStyle", kSize, {8, 200, 268, 76}, {}, Into(ListBoxStyle)},
        {K::Button, u"ButtonDelete", kSize, {300, 250, 120, 25}, u"Delete Style", Into(ButtonDelete), {.flags = rfDisabled}},
        {K::Label, u"LabelTemplateFile", kTemplate, {8, 12, 120, 18}, u"Template"},
        {K::Label, u"LabelPreview2", kTemplate, {300, 12, 121, 18}, u"Preview"},
        {K::ListBox, u"ListBoxTemplate", kTemplate, {8, 32, 268, 210}, {}, Into(ListBoxTemplate)},
        {K::Button, u"ButtonTemplate", kTemplate, {8, 250, 180, 25}, u"Open Template Folder", Into(ButtonTemplate)},
        {K::BitBtn, u"BitBtnOk", {}, {300, 326, 75, 25}, {}, Into(BitBtnOk), {.style = bkOK}},
        {K::BitBtn, u"BitBtnCancel", {}, {384, 326, 75, 25}, {}, Into(BitBtnCancel), {.style = bkCancel}},
        {K::StatusBar, u"StatusBar", {}, {}, {}, Into(StatusBar), {.flags = rfSimplePanel}},
    });
    // The texts of the message tables follow the interface language.
    for (int i = 0; i < kPaperPresetCount; ++i) {
        // Rows 0 to 4 take messages 10 to 14. The table's text is read only from row 5 on, where
        // it is not null.
        ComboBoxType->Items()->Add(i < 5 ? UnicodeString(NewStr(10 + i)) : UnicodeString(kNewFormPresets[i].text));
    }
    for (int i = 0; i < 4; ++i) ComboBoxLayer->Items()->Add(NewStr(i));
    ComboBoxLayer->SetItemIndex(2);
    ComboBoxAlpha->Items()->Add(NewStr(4));
    ComboBoxAlpha->Items()->Add(NewStr(5));
    ComboBoxAlpha->SetItemIndex(0);

    // The size member gets its controls before Set gives it the starting size of 2000 x 2000
    // pixels at 600 dpi.
    size.Init(EditWidth, ComboBoxX, EditHeight, ComboBoxY);
    size.Set(suPixel, suPixel, 2000.0, 2000.0, 600);

    EditWidth->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) {
        // With a resolution that does not parse, the size member is not told of the typing. The
        // preset is cleared either way, because a typed size no longer counts as that preset.
        if (const std::optional<int> dpi = Dpi()) size.OnWidthKeyUp(*dpi);
        ComboBoxType->SetItemIndex(-1);
        UpdateStatusCaption();
    };
    EditHeight->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) {
        if (const std::optional<int> dpi = Dpi()) size.OnHeightKeyUp(*dpi);
        ComboBoxType->SetItemIndex(-1);
        UpdateStatusCaption();
    };
    // Changing a unit leaves the chosen preset and the status line alone, unlike typing a size.
    ComboBoxX->OnSelect = [this](TObject*) {
        if (const std::optional<int> dpi = Dpi()) size.OnSelectUnitX(*dpi);
    };
    ComboBoxY->OnSelect = [this](TObject*) {
        if (const std::optional<int> dpi = Dpi()) size.OnSelectUnitY(*dpi);
    };
    // This box accepts typed text as well as its listed values, so both events are needed.
    ComboBoxDpi->OnSelect = [this](TObject*) { UpdateDpi(); };
    ComboBoxDpi->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { UpdateDpi(); };
    ComboBoxType->OnSelect = [this](TObject*) { ComboBoxTypeSelect(); };
    ListBoxStyle->OnClick = [this](TObject*) { ListBoxStyleClick(); };
    // The key calls the handler directly, whatever the state of the button; the handler itself
    // ignores a missing selection.
    ListBoxStyle->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) {
        if (key == vk::Delete) ButtonDeleteClick();
    };
    ButtonDelete->OnClick = [this](TObject*) { ButtonDeleteClick(); };
    ListBoxTemplate->OnClick = [this](TObject*) {
        UpdateControl();
        UpdateStatusCaption();
    };
    ListBoxTemplate->OnDblClick = [this](TObject*) {
        // A double click counts as OK only with a row selected.
        if (ListBoxTemplate->ItemIndex() >= 0) SetModalResult(mrOk);
    };
    ButtonTemplate->OnClick = [this](TObject*) { ButtonTemplateClick(); };
    PageControl->OnChange = [this](TObject*) {
        UpdateControl();
        UpdateStatusCaption();
    };
    // The template list is read again first, because OK and the status line depend on its count
    // and selection. The focus moves to the width only while its page is showing.
    OnActivate = [this](TObject*) {
        UpdateTemplateList();
        if (PageControl->ActivePage() == TabSheetSize) {
            EditWidth->SetFocus();
            EditWidth->SelectAll();
        }
        UpdateControl();
        UpdateStatusCaption();
    };
    // Called when the controls are filled and hold their defaults; the status line is then written
    // from whatever the size has become.
    LoadConfig();
    UpdateStatusCaption();
}

TFormNew::~TFormNew() = default;

bool TFormNew::Ask(const TNewDocumentRequest& request, TNewDocumentChoice* choice) {
    // Set first, because UpdateTemplateList reads the folder from this member.
    templateFolder = request.templateFolder;
    UpdateTemplateList();
    UpdateStyle();
    // The preset and style selections start empty at each showing, while the size itself is left
    // as it was.
    ComboBoxType->SetItemIndex(-1);
    ButtonDelete->SetEnabled(false);
    if (ShowModal() != mrOk) return false;
    if (PageControl->ActivePage() == TabSheetTemplate) {
        *choice = TNewDocumentChoice{};
        // Here only the path matters and the rest keeps its defaults. TemplateFilename comes back
        // empty when the file has gone since it was listed, and Ask then returns false as if
        // cancelled.
        choice->templatePath = TemplateFilename();
        return !choice->templatePath.empty();
    }
    // A number that does not parse makes nothing and keeps no style.
    const std::optional<TNewDocumentChoice> made = NewFormSizeChoice(Size());
    // The caller's choice is still untouched at this point.
    if (!made) return false;
    styles.Add(made->style);
    *choice = *made;
    return true;
}

// None while the box is blank or holds something other than a whole number; the handlers test for
// that and skip the size change.
std::optional<int> TFormNew::Dpi() const { return NewFormInteger(ComboBoxDpi->Text()); }

TNewFormPage TFormNew::Page() const {
    TNewFormPage page;
    page.templatePage = PageControl->ActivePage() == TabSheetTemplate;
    page.templateCount = ListBoxTemplate->Items()->Count();
    page.templateIndex = ListBoxTemplate->ItemIndex();
    page.pixelWidth = size.PixelWidth();
    page.pixelHeight = size.PixelHeight();
    return page;
}

TNewFormSize TFormNew::Size() const {
    TNewFormSize s;
    s.width = EditWidth->Text();
    s.height = EditHeight->Text();
    s.dpi = ComboBoxDpi->Text();
    s.unitX = ComboBoxX->ItemIndex();
    s.unitY = ComboBoxY->ItemIndex();
    s.pixelWidth = size.PixelWidth();
    s.pixelHeight = size.PixelHeight();
    s.layerIndex = ComboBoxLayer->ItemIndex();
    s.paperIndex = ComboBoxAlpha->ItemIndex();
    s.presetIndex = ComboBoxType->ItemIndex();
    s.paperColour = paperColour;
    return s;
}

// Row i of the list must match styles.styles[i], since clicking and deleting use the row as the
// index. Call this after a change to the styles.
void TFormNew::UpdateStyle() {
    ListBoxStyle->Items()->Clear();
    for (const TDidudStyle& s : styles.styles) ListBoxStyle->Items()->Add(NewFormStyleText(s));
}

void TFormNew::UpdateControl() { BitBtnOk->SetEnabled(NewFormOkEnabled(Page())); }

void TFormNew::UpdateStatusCaption() { StatusBar->SetSimpleText(NewFormStatusText(Page())); }

// Text that does not parse changes nothing. Emptying the box to replace 600 with 350 therefore
// keeps the last size, and the new value is applied as its digits arrive.
void TFormNew::UpdateDpi() {
    const std::optional<int> dpi = Dpi();
    if (!dpi) return;
    size.UpdateDpi(*dpi);
    UpdateStatusCaption();
    ComboBoxType->SetItemIndex(-1);
}

void TFormNew::ComboBoxTypeSelect() {
    // These defaults stay when no preset is selected, as GetTemplateSize then leaves the texts
    // alone. Index 9 replaces them with 21.0 and 29.7, and both units become centimetres.
    std::u16string w = u"10.0", h = u"10.0";
    GetTemplateSize(w, h, ComboBoxType->ItemIndex());
    const std::optional<int> dpi = Dpi();
    const std::optional<double> width = NewFormNumber(w), height = NewFormNumber(h);
    if (dpi && width && height) size.Set(suCm, suCm, *width, *height, *dpi);
    UpdateStatusCaption();
}

void TFormNew::ListBoxStyleClick() {
    const int index = ListBoxStyle->ItemIndex();
    if (index < 0 || index >= static_cast<int>(styles.styles.size())) return;
    ButtonDelete->SetEnabled(true);
    const TDidudStyle& s = styles.styles[static_cast<size_t>(index)];
    // The box must show the style's resolution too, because later edits and unit changes read it
    // from there.
    ComboBoxDpi->SetText(NewFormNumberText(s.dpi));
    size.Set(s.widthUnit, s.heightUnit, s.width, s.height, s.dpi);
    ComboBoxType->SetItemIndex(-1);
    UpdateStatusCaption();
}

// Removing a style shifts the ones after it, so the list is rebuilt. No row is chosen afterwards,
// and the button is disabled until the next click on a style.
void TFormNew::ButtonDeleteClick() {
    const int index = ListBoxStyle->ItemIndex();
    if (index < 0) return;
    styles.Remove(index);
    UpdateStyle();
    ButtonDelete->SetEnabled(false);
}

void TFormNew::UpdateTemplateList() {
    // A file still there stays chosen: the list is read again at every activation.
    const int chosen = ListBoxTemplate->ItemIndex();
    // The name is copied before the list is cleared; the row number would be no use, since files
    // may have come or gone.
    const std::u16string keep = chosen >= 0 ? std::u16string(ListBoxTemplate->Items()->Strings(chosen)) : std::u16string();
    ListBoxTemplate->Items()->Clear();
    if (templateFolder.empty()) return;
    std::error_code error;
    // With the error argument, a folder that cannot be opened gives an empty listing instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(unicode_to_utf8(templateFolder), error)) {
        std::string ext = entry.path().extension().string();
        // Lower case lets ".PMP" match as well. The cast to unsigned char is needed because
        // tolower is undefined for negative values other than EOF.
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::u16string name = utf8_to_unicode(entry.path().filename().string());
        // Only names the program can save under again are offered.
        if (ext == ".pmp" && entry.is_regular_file(error) && IsGoodFilename(name)) {
            // The row returned by Add is used to select the file that was chosen before.
            const int row = ListBoxTemplate->Items()->Add(name);
            if (!keep.empty() && name == keep) ListBoxTemplate->SetItemIndex(row);
        }
    }
}

void TFormNew::ButtonTemplateClick() {
    if (!templateFolder.empty()) ShellOpen(UnicodeString(templateFolder));
}

// The name and the file are checked again here, since the folder can change between listing and
// OK. An empty result means there is nothing to open.
std::u16string TFormNew::TemplateFilename() const {
    const int index = ListBoxTemplate->ItemIndex();
    if (index < 0 || templateFolder.empty()) return {};
    const std::u16string name = ListBoxTemplate->Items()->Strings(index);
    if (!IsGoodFilename(name)) return {};
    std::u16string path = templateFolder;
    // back() needs a folder that is not empty, which the first test ensures. A slash is added only
    // when missing, so "/t" and "/t/" both give "/t/a.pmp".
    if (path.back() != u'/') path += u'/';
    path += name;
    std::error_code error;
    return std::filesystem::is_regular_file(unicode_to_utf8(path), error) ? path : std::u16string();
}

}  // namespace vuvo
