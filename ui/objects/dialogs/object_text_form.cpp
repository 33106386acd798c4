/*
 * Runs the text object dialog: GetStyle loads an object's text and style into the controls,
 * SetStyle writes them back, and UpdateChild does so live for the active layer's current text
 * object. Edits reach the object by two paths. Tick boxes, the unit, the alignment and colours
 * call UpdateChild at once, while typing, stepping and font changes go through OnChange, which
 * only marks a change and its time; TimerTimer applies it once enough time has passed. loading_
 * holds both paths back while GetStyle fills the controls. The font list has to be filled before
 * GetStyle can select a font by name.
 */
#include "ui/objects/dialogs/object_text_form.h"

#include <algorithm>
#include <cmath>

#include "core/files/config_file.h"
#include "core/text/string_helpers.h"
#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "platform/clock.h"
#include "platform/wait_cursor.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/color_dialog.h"
#include "toolkit/combobox.h"
#include "toolkit/control_rows.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/memo.h"
#include "toolkit/menu.h"
#include "toolkit/paintbox.h"
#include "toolkit/panel.h"
#include "toolkit/screen.h"
#include "toolkit/speedbutton.h"
#include "toolkit/statusbar.h"
#include "toolkit/string_list.h"
#include "toolkit/timer.h"
#include "toolkit/updown.h"
#include "ui/languages/message_tables.h"
#include "ui/main/child_form.h"
#include "ui/main/files/open_project.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"
#include "ui/objects/dialogs/object_text_rules.h"
#include "vector/text/font_list.h"

namespace vuvo {

TFormObjectText* FormObjectText = nullptr;

namespace {

using K = TControlKind;

constexpr const char* kObjectTextSection = "ObjectTextWindow";
constexpr int kDesignedWidth = 523, kDesignedHeight = 316;
// The chooser's full-open and any-colour flags.
constexpr uint32_t kObjectTextChooserFlags = 258;

// 0xAARRGGBB and the chooser's 0x00BBGGRR.
uint32_t ObjectTextChooserColour(TBpp32 c) { return ((c.c & 0xFFu) << 16) | (c.c & 0xFF00u) | ((c.c >> 16) & 0xFFu); }
// The way back from the chooser: 0x00332211 becomes 0xFF112233. The alpha is set to opaque because
// the chooser does not carry one.
TBpp32 ObjectTextFromChooser(uint32_t ref) {
    return TBpp32{0xFF000000u | ((ref & 0xFFu) << 16) | (ref & 0xFF00u) | ((ref >> 16) & 0xFFu)};
}

std::u16string TwoDecimals(double v) { return utf8_to_unicode(DoubleToString(v, 2)); }

}  // namespace

// Fills the image with the colour and draws two nested one-pixel rectangles over its border,
// giving a frame two pixels thick. In a 21 x 21 image the outer one uses rows and columns 0 and
// 20, the inner one 1 and 19. Each column starts below the row already drawn and ends above the
// lower one.
void DrawObjectTextSwatch(CImage32& swatch, TBpp32 colour) {
    const int w = swatch.width, h = swatch.height;
    swatch.Fill(colour);
    const TBpp32 red{kObjectTextFrameColour};
    const auto row = [&](int y, int x0, int x1) {
        for (int x = x0; x <= x1; ++x) swatch.PixelSet(x, y, red);
    };
    const auto column = [&](int x, int y0, int y1) {
        for (int y = y0; y <= y1; ++y) swatch.PixelSet(x, y, red);
    };
    // Small images keep at least the first pixels of each line.
    const int outerRight = std::max(w - 1, 1);
    row(0, 0, outerRight);
    row(h - 1, 0, outerRight);
    column(0, 1, std::max(h - 2, 1));
    column(w - 1, 1, std::max(h - 2, 1));
    // The inner columns end at h - 3 because row h - 2 is drawn as a whole: with a height of 21
    // they cover 2 to 18.
    const int innerRight = std::max(w - 2, 2), innerBottom = std::max(h - 3, 2);
    row(1, 1, innerRight);
    row(h - 2, 1, innerRight);
    column(1, 2, innerBottom);
    column(w - 2, 2, innerBottom);
}

TFormObjectText::TFormObjectText(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormObjectText", u"テキストオブジェクト", kDesignedWidth, kDesignedHeight});
    BuildControls(*this, {
        {K::Memo, u"Memo", {}, {8, 8, 250, 278}, {}, Into(Memo), {.style = ssBoth}},
        {K::Label, u"LabelFont", {}, {266, 12, 60, 18}, u"フォント", Into(LabelFont)},
        {K::ComboBox, u"ComboBoxFont", {}, {330, 8, 146, 22}, {}, Into(ComboBoxFont),
         {.style = csDropDownList, .dropDownCount = 25}},
        {K::UpDown, u"UpDownFont", {}, {476, 8, 16, 22}, {}, Into(UpDownFont), {.min = 0, .max = 10, .position = 0}},
        {K::SpeedButton, u"SpeedButton", {}, {494, 8, 22, 22}, u">>", Into(SpeedButton)},
        {K::Label, u"LabelSize", {}, {266, 40, 60, 18}, u"サイズ", Into(LabelSize)},
        {K::ComboBox, u"ComboBoxSize", {}, {330, 36, 56, 22}, u"10", Into(ComboBoxSize),
         {.style = csDropDown,
          .items = u"3\n6\n8\n9\n10\n11\n12\n14\n18\n24\n30\n36\n48\n60\n72\n100",
          .dropDownCount = 20}},
        {K::UpDown, u"UpDownSize", {}, {386, 36, 16, 22}, {}, Into(UpDownSize),
         {.min = 1, .max = 10000, .position = 5000}},
        {K::Label, u"LabelUnit", {}, {408, 40, 40, 18}, u"単位", Into(LabelUnit)},
        {K::ComboBox, u"ComboBoxUnit", {}, {450, 36, 66, 22}, {}, Into(ComboBoxUnit),
         {.style = csDropDownList, .items = u"pt\npixel", .itemIndex = 0}},
        {K::CheckBox, u"CheckBoxBold", {}, {266, 66, 62, 20}, u"太字", Into(CheckBoxBold)},
        {K::CheckBox, u"CheckBoxItalic", {}, {330, 66, 66, 20}, u"斜体", Into(CheckBoxItalic)},
        {K::CheckBox, u"CheckBoxUnder", {}, {398, 66, 118, 20}, u"下線", Into(CheckBoxUnder)},
        {K::CheckBox, u"CheckBoxStrike", {}, {266, 90, 98, 20}, u"取消線", Into(CheckBoxStrike)},
        {K::CheckBox, u"CheckBoxColumn", {}, {366, 90, 150, 20}, u"縦書き", Into(CheckBoxColumn)},
        {K::Label, u"LabelCharMargin", {}, {266, 118, 60, 18}, u"字間", Into(LabelCharMargin)},
        {K::ComboBox, u"ComboBoxCharMargin", {}, {330, 114, 48, 22}, u"0", Into(ComboBoxCharMargin),
         {.style = csDropDown, .items = u"0\n1\n2\n3\n4\n5"}},
        {K::UpDown, u"UpDownCM", {}, {378, 114, 16, 22}, {}, Into(UpDownCM), {.min = 1, .max = 10000, .position = 5000}},
        {K::Label, u"LabelLineMargin", {}, {400, 118, 50, 18}, u"行間", Into(LabelLineMargin)},
        {K::ComboBox, u"ComboBoxLineMargin", {}, {452, 114, 48, 22}, u"0", Into(ComboBoxLineMargin),
         {.style = csDropDown, .items = u"0\n1\n2\n3\n4\n5\n6\n7\n8"}},
        {K::UpDown, u"UpDownLM", {}, {500, 114, 16, 22}, {}, Into(UpDownLM), {.min = 1, .max = 10000, .position = 5000}},
        {K::Label, u"LabelAlign", {}, {266, 146, 60, 18}, u"揃え", Into(LabelAlign)},
        {K::ComboBox, u"ComboBoxAlign", {}, {330, 142, 92, 22}, {}, Into(ComboBoxAlign), {.style = csDropDownList}},
        {K::CheckBox, u"CheckBoxAA", {}, {428, 144, 90, 20}, u"Anti-aliasing", Into(CheckBoxAA)},
        {K::Label, u"LabelColor", {}, {266, 174, 60, 18}, u"色", Into(LabelColor)},
        {K::PaintBox, u"PaintBoxColor", {}, {330, 170, kObjectTextSwatchSize, kObjectTextSwatchSize}, {},
         Into(PaintBoxColor)},
        {K::CheckBox, u"CheckBoxEdge", {}, {370, 172, 140, 20}, u"縁取り", Into(CheckBoxEdge)},
        {K::Panel, u"PanelEdge", {}, {266, 198, 252, 30}, {}, Into(PanelEdge), {.flags = rfHidden}},
        {K::Label, u"LabelEdgeColor", u"PanelEdge", {0, 6, 70, 18}, u"縁の色", Into(LabelEdgeColor)},
        {K::PaintBox, u"PaintBoxEdge", u"PanelEdge", {72, 2, kObjectTextSwatchSize, kObjectTextSwatchSize}, {},
         Into(PaintBoxEdge)},
        {K::Label, u"LabelEdgeWidth", u"PanelEdge", {102, 6, 70, 18}, u"縁の幅", Into(LabelEdgeWidth)},
        {K::Edit, u"EditEdge", u"PanelEdge", {172, 3, 36, 22}, u"1", Into(EditEdge)},
        {K::UpDown, u"UpDownEdge", u"PanelEdge", {208, 3, 16, 22}, {}, Into(UpDownEdge),
         {.min = 1, .max = 64, .position = 1, .associate = u"EditEdge"}},
        {K::Label, u"LabelEdgePixel", u"PanelEdge", {226, 6, 26, 18}, u"pixel"},
        {K::Label, u"LabelRot", {}, {266, 238, 60, 18}, u"回転", Into(LabelRot)},
        {K::Edit, u"EditRot", {}, {330, 234, 46, 22}, u"0", Into(EditRot)},
        {K::UpDown, u"UpDownRot", {}, {376, 234, 16, 22}, {}, Into(UpDownRot),
         {.min = -180, .max = 180, .position = 0, .associate = u"EditRot"}},
        {K::Label, u"LabelDeg", {}, {396, 238, 30, 18}, u"度", Into(LabelDeg)},
        {K::CheckBox, u"CheckBoxPreview", {}, {432, 236, 86, 20}, u"プレビュー", Into(CheckBoxPreview),
         {.flags = rfChecked}},
        {K::BitBtn, u"BitBtnOk", {}, {360, 262, 75, 25}, {}, Into(BitBtnOk), {.style = bkOK}},
        {K::BitBtn, u"BitBtnCancel", {}, {441, 262, 75, 25}, {}, Into(BitBtnCancel), {.style = bkCancel}},
        {K::StatusBar, u"StatusBar", {}, {0, 294, kDesignedWidth, 22}, {}, Into(StatusBar), {.flags = rfSimplePanel}},
    });
    // The font arrow's position is never read: its click handler goes by the button alone and
    // moves the list's selection. Wrapping keeps the position from coming to rest at an end of its
    // small range.
    UpDownFont->SetWrap(true);
    for (TUpDown* u : {UpDownSize, UpDownCM, UpDownLM}) u->SetWrap(true);
    // The entries are added in the order of the balloon's align value, since GetStyle and SetStyle
    // use the list index as that value.
    for (int i = 0; i < 3; ++i) ComboBoxAlign->Items()->Add(ObjectTextStr(i));
    ComboBoxAlign->SetItemIndex(0);
    ComboBoxUnit->SetItemIndex(0);
    // Both swatches are drawn in these images and then copied to the paint boxes, so the sizes
    // must match the boxes.
    colorImage_.Resize(PaintBoxColor->Width(), PaintBoxColor->Height());
    edgeImage_.Resize(PaintBoxEdge->Width(), PaintBoxEdge->Height());

    Timer = new TTimer(this);
    Timer->SetName(u"Timer");
    Timer->SetInterval(100);
    // The timer is created stopped, and OnClose stops it again, so that it does not tick for a
    // closed dialog.
    Timer->SetEnabled(false);
    Timer->OnTimer = [this](TObject*) { TimerTimer(); };

    PopupMenu = new TPopupMenu(this);
    PopupMenu->SetName(u"PopupMenu");
    static constexpr const char16_t* kItemNames[kObjectTextRecentItems] = {
        u"RecentFontItem0", u"RecentFontItem1", u"RecentFontItem2", u"RecentFontItem3", u"RecentFontItem4",
        u"RecentFontItem5", u"RecentFontItem6", u"RecentFontItem7", u"RecentFontItem8", u"RecentFontItem9"};
    // The items are made once with empty captions; PrepareRecentMenu fills them in before each
    // popup. The index captured here is the place in the list of recent fonts.
    for (int i = 0; i < kObjectTextRecentItems; ++i) {
        RecentFontItems[static_cast<size_t>(i)] = AddMenuItem(this, PopupMenu->Items(), kItemNames[i], u"");
        RecentFontItems[static_cast<size_t>(i)]->OnClick = [this, i](TObject*) { SelectRecentFont(i); };
    }

    // These boxes apply at once, without the delay typing gets, since one click is a finished
    // change. When GetStyle sets them, loading_ makes UpdateChild return.
    const auto apply = [this](TObject*) { UpdateChild(); };
    for (TCheckBox* box : {CheckBoxBold, CheckBoxItalic, CheckBoxUnder, CheckBoxStrike, CheckBoxColumn, CheckBoxEdge})
        box->OnClick = apply;
    CheckBoxAA->OnClick = [this](TObject*) {
        if (Visible()) UpdateChild();
    };
    ComboBoxAlign->OnSelect = [this](TObject*) {
        if (Visible()) UpdateChild();
    };
    // Ticking the preview brings the object up to date with edits made while it was off. Unticking
    // writes nothing, so the object keeps what was last applied.
    CheckBoxPreview->OnClick = [this](TObject*) {
        if (CheckBoxPreview->Checked()) UpdateChild();
    };
    // The unit changes the pixel size of the same number, so the size shown in the status bar is
    // worked out again before the object is updated.
    ComboBoxUnit->OnSelect = [this](TObject*) {
        UpdateMemoStyle();
        UpdateChild();
    };
    ComboBoxFont->OnSelect = [this](TObject*) { AfterFontSelect(); };
    ComboBoxSize->OnSelect = [this](TObject*) {
        UpdateMemoStyle();
        OnChange();
    };
    const auto change = [this](TObject*) { OnChange(); };
    const auto changeKey = [this](TObject*, uint16_t&, TShiftState) { OnChange(); };
    // Keys that may change no text, such as the arrows, only restart the waiting time: they put
    // off a pending preview but do not cause one.
    const auto renewKey = [this](TObject*, uint16_t&, TShiftState) { RenewChangeTime(); };
    for (TWinControl* c : std::initializer_list<TWinControl*>{ComboBoxSize, ComboBoxCharMargin, ComboBoxLineMargin, EditEdge})
        c->OnKeyUp = changeKey;
    ComboBoxCharMargin->OnSelect = change;
    ComboBoxLineMargin->OnSelect = change;
    EditRot->OnChange = change;
    Memo->OnChange = change;
    UpDownEdge->OnClick = [this](TObject*, TUDBtnType) { OnChange(); };
    UpDownRot->OnClick = [this](TObject*, TUDBtnType) { OnChange(); };
    Memo->OnKeyDown = renewKey;
    Memo->OnKeyUp = renewKey;
    EditRot->OnKeyUp = renewKey;
    // One handler for three arrows; the flag picks the stepping rule, since sizes and margins step
    // differently.
    const auto stepper = [this](TComboBox* combo, bool size) {
        return [this, combo, size](TObject*, bool& allow, int, TUpDownDirection direction) {
            // The position plays no part: the step goes to the typed value.
            allow = false;
            if (direction != updNone) StepValue(combo, size, direction == updUp);
        };
    };
    UpDownSize->OnChangingEx = stepper(ComboBoxSize, true);
    UpDownCM->OnChangingEx = stepper(ComboBoxCharMargin, false);
    UpDownLM->OnChangingEx = stepper(ComboBoxLineMargin, false);
    UpDownFont->OnClick = [this](TObject*, TUDBtnType button) {
        // With nothing selected the index is -1 and either arrow goes to entry 0. An empty list
        // would give -1 as the next index, which the check of n below keeps out. At the first or
        // last entry the selection stays.
        const int i = ComboBoxFont->ItemIndex(), n = ComboBoxFont->Items()->Count();
        // The up arrow goes back in the list.
        const int next = button == btNext ? std::max(i - 1, 0) : std::min(i + 1, n - 1);
        if (n > 0 && next != i) ComboBoxFont->SetItemIndex(next);
        AfterFontSelect();
    };
    // The menu is filled at the moment of the click, so it shows the current recent fonts and the
    // font selected now.
    SpeedButton->OnClick = [this](TObject*) {
        PrepareRecentMenu();
        const TPoint at = Mouse->CursorPos();
        PopupMenu->Popup(at.x, at.y);
    };
    PaintBoxColor->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { ChooseColour(false); };
    PaintBoxEdge->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { ChooseColour(true); };
    PaintBoxColor->OnPaint = [this](TObject*) { UpdateView(); };
    PaintBoxEdge->OnPaint = [this](TObject*) { UpdateView(); };
    // UpdateMemoStyle also writes the size message into the status bar, so the text is cleared
    // after that call and not before it.
    OnShow = [this](TObject*) {
        UpdateMemoStyle();
        // No warning when the dialog opens.
        StatusBar->SetSimpleText(u"");
        if (Memo->Visible() && Memo->Enabled()) Memo->SetFocus();
    };
    OnClose = [this](TObject*, TCloseAction&) { Timer->SetEnabled(false); };

    // Comes last because the stored unit is checked against the items of ComboBoxUnit, which must
    // exist by then.
    if (MainForm) LoadConfig(MainForm->mainConfig.config);
}

TFormObjectText::~TFormObjectText() = default;

// A list set for testing wins over the main form's. The result may be null when there is no main
// form or it has no files object, so callers check it.
const CFontList* TFormObjectText::Fonts() const {
    if (fontsForTesting) return fontsForTesting;
    return MainForm && MainForm->files ? &MainForm->files->Fonts() : nullptr;
}

// The stored width acts as the sign that settings were saved: without it the designed size, font
// and unit stay. A stored width of 100 is raised to 523.
void TFormObjectText::LoadConfig(const CConfigFile& config) {
    int width = 0;
    if (!ConfigGetNum(config, kObjectTextSection, "ClientWidth", width)) return;
    int height = kDesignedHeight, font = 0, unit = 0;
    ConfigGetNum(config, kObjectTextSection, "ClientHeight", height);
    ConfigGetNum(config, kObjectTextSection, "LastFontIndex", font);
    ConfigGetNum(config, kObjectTextSection, "LastUnitIndex", unit);
    // A hand-edited file may hold any size: the dialog stays between its designed size and a large screen.
    SetClientWidth(std::clamp(width, kDesignedWidth, 8192));
    SetClientHeight(std::clamp(height, kDesignedHeight, 8192));
    // Only negative values are caught here. The upper end is checked in UpdateFontList, because
    // the font list may not be filled yet.
    lastFontIndex = std::max(font, 0);
    if (unit >= 0 && unit < ComboBoxUnit->Items()->Count()) ComboBoxUnit->SetItemIndex(unit);
}

// Writes the width that LoadConfig looks for first; leaving it out would make the other three
// values go unread.
void TFormObjectText::SaveConfig(CConfigFile& config) const {
    ConfigSetNum(config, kObjectTextSection, "ClientWidth", ClientWidth());
    ConfigSetNum(config, kObjectTextSection, "ClientHeight", ClientHeight());
    ConfigSetNum(config, kObjectTextSection, "LastFontIndex", lastFontIndex);
    ConfigSetNum(config, kObjectTextSection, "LastUnitIndex", ComboBoxUnit->ItemIndex());
}

void TFormObjectText::SaveConfig() {
    if (MainForm) SaveConfig(MainForm->mainConfig.config);
}

// Filling happens only while the pending flag is set, as a second pass would append the same names
// again. A remembered index beyond the end of the list, for instance after fonts were removed,
// selects nothing.
void TFormObjectText::UpdateFontList() {
    if (!fontListPending_) return;
    const CFontList* fonts = Fonts();
    if (fonts)
        for (int i = 0; i < fonts->FontNum(); ++i) ComboBoxFont->Items()->Add(fonts->FontName(i));
    if (lastFontIndex < ComboBoxFont->Items()->Count()) ComboBoxFont->SetItemIndex(lastFontIndex);
    fontListPending_ = false;
}

std::vector<std::u16string> TFormObjectText::MemoLines() const {
    std::vector<std::u16string> lines;
    TStrings* list = Memo->Lines();
    for (int i = 0; i < list->Count(); ++i) lines.push_back(list->Strings(i));
    return lines;
}

// Call this after UpdateFontList: in an unfilled list the object's font is not found and does not
// get selected. Setting the controls can raise their change events, which loading_ keeps from
// reaching the object. A null object changes nothing.
void TFormObjectText::GetStyle(const CDidudVector* object) {
    if (!object) return;
    loading_ = true;
    Memo->Lines()->Clear();
    const CTextBalloon& b = object->balloon;
    CheckBoxBold->SetChecked(b.bold);
    CheckBoxItalic->SetChecked(b.italic);
    CheckBoxStrike->SetChecked(b.strike);
    CheckBoxUnder->SetChecked(b.under);
    CheckBoxColumn->SetChecked(b.column);
    ComboBoxUnit->SetItemIndex(b.unit);
    CheckBoxAA->SetChecked(object->prop.aa);
    ComboBoxAlign->SetItemIndex(b.align);
    textColor = object->prop.color;
    edgeColor = b.edgeColor;
    // An edge width of 0 means no edge. The arrow's range starts at 1, so it shows 1 in that case,
    // ready for when the box is ticked.
    CheckBoxEdge->SetChecked(b.edgePixel != 0);
    UpDownEdge->SetPosition(b.edgePixel != 0 ? b.edgePixel : 1);
    UpDownRot->SetPosition(ObjectTextDegrees(b.rotRad));
    ComboBoxSize->SetText(TwoDecimals(b.charSize));
    ComboBoxCharMargin->SetText(TwoDecimals(b.charMargin));
    ComboBoxLineMargin->SetText(TwoDecimals(b.lineMargin));
    const int font = ComboBoxFont->Items()->IndexOf(b.font);
    // A font that is not in the list leaves the previous selection standing.
    if (font >= 0) ComboBoxFont->SetItemIndex(font);
    std::u16string text;
    // The breaks go between the lines only: "ab" and "cd" become "ab\ncd", with no empty line
    // added at the end.
    for (int i = 0; i < b.LineNum(); ++i) {
        if (i > 0) text.push_back(u'\n');
        text.append(b.lines[static_cast<size_t>(i)]);
    }
    Memo->SetText(text);
    // The controls now equal the object, so a change left over from earlier must not trigger a
    // preview.
    changePending_ = false;
    loading_ = false;
    UpdateView();
}

// With replace the memo's lines and the name are written too; without it only the style is, and
// the object keeps its own text. An empty memo with replace returns before anything has been
// changed.
void TFormObjectText::SetStyle(CDidudVector* object, bool replace) const {
    if (!object) return;
    CTextBalloon& b = object->balloon;
    if (replace) {
        const std::vector<std::u16string> lines = MemoLines();
        if (lines.empty()) return;
        b.lines = lines;
        // The object is named after its first line; the check above guarantees that there is one.
        object->prop.name = lines.front();
    }
    b.bold = CheckBoxBold->Checked();
    b.italic = CheckBoxItalic->Checked();
    b.strike = CheckBoxStrike->Checked();
    b.under = CheckBoxUnder->Checked();
    b.column = CheckBoxColumn->Checked();
    // A list without a selection reports -1, which is stored as the first entry; the same holds
    // for the alignment below.
    b.unit = std::max(ComboBoxUnit->ItemIndex(), 0);
    object->prop.aa = CheckBoxAA->Checked();
    b.align = std::max(ComboBoxAlign->ItemIndex(), 0);
    object->prop.color = textColor;
    b.edgeColor = edgeColor;
    // The box and the width share one field: unticked is stored as 0, which GetStyle reads as no
    // edge.
    b.edgePixel = CheckBoxEdge->Checked() ? UpDownEdge->Position() : 0;
    b.rotRad = ObjectTextRadians(UpDownRot->Position());
    // In this order: a text that is not a number stops the three here.
    double v = 0.0;
    // With the size "12", the character margin "x" and the line margin "3", only the size is
    // written and both margins keep their old values.
    if (ObjectTextNumber(ComboBoxSize->Text(), &v)) {
        b.charSize = v;
        if (ObjectTextNumber(ComboBoxCharMargin->Text(), &v)) {
            b.charMargin = v;
            if (ObjectTextNumber(ComboBoxLineMargin->Text(), &v)) b.lineMargin = v;
        }
    }
    const std::u16string font = ComboBoxFont->Text();
    const CFontList* fonts = Fonts();
    // The character set comes from the font list and is passed together with the name; without a
    // list it is 0.
    b.SetFont(font, fonts ? fonts->Charset(font) : 0);
}

void TFormObjectText::UpdateColumnCheck() {
    // Only a name of the turned form sets the box, so that a font change does not untick vertical writing.
    const std::u16string name = ComboBoxFont->Text();
    if (!name.empty() && name.front() == u'@') CheckBoxColumn->SetChecked(true);
}

// True as soon as one recent entry holds a name, since the places in the list can be empty.
bool TFormObjectText::EnabledRecentFont() {
    if (!MainForm) return false;
    for (const std::u16string& name : MainForm->mainConfig.recentFonts)
        if (!name.empty()) return true;
    return false;
}

// Shows the size in pixels at the active document's resolution, or at 300 when there is none. An
// empty font name leaves the memo's face as it is.
void TFormObjectText::UpdateMemoStyle() {
    TMDIChild* child = ActiveDocument();
    const int dpi = child && child->Engine() ? child->Engine()->Dpi() : 300;
    const double pixels = ObjectTextPixelSize(ComboBoxSize->Text(), ComboBoxUnit->ItemIndex(), dpi);
    StatusBar->SetSimpleText(ObjectTextSizeStatus(pixels));
    // The text shows in the chosen face; its size in the box stays.
    if (!ComboBoxFont->Text().empty()) Memo->SetFontName(ComboBoxFont->Text());
}

// Only notes the change and when it came; the work is left to the timer, so that fast typing does
// not lay out the text for every key.
void TFormObjectText::OnChange() {
    if (loading_) return;
    changePending_ = true;
    changeTime_ = static_cast<uint32_t>(NTick());
}

void TFormObjectText::RenewChangeTime() { changeTime_ = static_cast<uint32_t>(NTick()); }

// The stepping rule edits the text in place and returns false when it cannot step, in which case
// nothing is written and no preview is started.
void TFormObjectText::StepValue(TComboBox* combo, bool size, bool up) {
    std::u16string text = combo->Text();
    if (!(size ? ObjectTextStepSize(text, up) : ObjectTextStepMargin(text, up))) return;
    combo->SetText(text);
    UpdateMemoStyle();
    OnChange();
}

// Shared by the list, its arrow and the recent menu. The remembered index is updated here and not
// in GetStyle, so what is saved is the user's last choice and not the font of the last object
// opened.
void TFormObjectText::AfterFontSelect() {
    UpdateColumnCheck();
    UpdateMemoStyle();
    OnChange();
    lastFontIndex = std::max(ComboBoxFont->ItemIndex(), 0);
}

// Writes into the object only with the preview on, OK enabled and a text object current. OK is
// disabled when the text does not qualify, and such a text must not replace the object's.
void TFormObjectText::UpdateChild() {
    if (loading_ || !CheckBoxPreview->Checked() || !BitBtnOk->Enabled()) return;
    TMDIChild* child = ActiveDocument();
    CDidudEngine* doc = child ? child->Engine() : nullptr;
    CDidudLayer* layer = doc ? doc->ActiveLayer() : nullptr;
    if (!layer || !layer->TypeVector()) return;
    auto& list = layer->vectors;
    auto* object = dynamic_cast<CDidudVector*>(layer->Vector(list.current));
    if (!object || object->prop.type != kVectorText) return;
    int selected = 0;
    // With several objects selected the current one alone would change, so the preview is left
    // out. None or one selected goes on.
    for (int i = 0; i < list.count; ++i) selected += list.selected(i) ? 1 : 0;
    if (selected > 1) return;
    const CWaitCursor wait;
    SetStyle(object, true);
    // The text is laid out again from the new style before the document window is told, so that
    // the window works from the new result.
    object->UpdateText();
    child->FormResize();
    // SetStyle may have renamed the object after its first line, so the object window is refreshed
    // too if it is registered.
    if (IRefreshTarget* objects = Windows().Get<IRefreshTarget>(u"FormObject")) objects->FormResize();
}

// Runs every 100 units of the timer's interval and does the work that follows from the controls'
// state. Each property is compared before it is set, so an idle dialog is not updated on every
// tick.
void TFormObjectText::TimerTimer() {
    if (!Visible()) return;
    if (PanelEdge->Visible() != CheckBoxEdge->Checked()) PanelEdge->SetVisible(CheckBoxEdge->Checked());
    // This comes before the preview because UpdateChild looks at whether OK is enabled; in the
    // other order it would judge the new text by the old state.
    const bool ok = ObjectTextOkEnabled(Memo->Visible(), MemoLines());
    if (BitBtnOk->Enabled() != ok) BitBtnOk->SetEnabled(ok);
    if (changePending_ && ObjectTextPreviewDue(static_cast<uint32_t>(NTick()), changeTime_)) {
        UpdateChild();
        // The mark is dropped even if UpdateChild returned without writing, for example with the
        // preview off; ticking the preview later applies the controls directly.
        changePending_ = false;
    }
}

// Empty places are hidden, and the font already selected is shown but disabled, as choosing it
// again would change nothing.
void TFormObjectText::PrepareRecentMenu() {
    if (!MainForm) return;
    const CWaitCursor wait;
    const std::u16string current = ComboBoxFont->Text();
    for (int i = 0; i < kObjectTextRecentItems; ++i) {
        const std::u16string& name = MainForm->mainConfig.recentFonts[i];
        TMenuItem* item = RecentFontItems[static_cast<size_t>(i)];
        item->SetCaption(name);
        item->SetVisible(!name.empty());
        item->SetEnabled(name != current);
    }
}

// A recent font may have been removed since it was stored, so it must exist in the font list and
// also among the box's items. The selection uses the index found in the box, and AfterFontSelect
// then runs as for a choice made by hand.
void TFormObjectText::SelectRecentFont(int index) {
    if (index < 0 || index >= kObjectTextRecentItems || !MainForm) return;
    const std::u16string name = MainForm->mainConfig.recentFonts[index];
    const CFontList* fonts = Fonts();
    int listed = -1;
    if (!fonts || !fonts->FontExists(name, &listed)) return;
    const int item = ComboBoxFont->Items()->IndexOf(name);
    if (item < 0) return;
    ComboBoxFont->SetItemIndex(item);
    AfterFontSelect();
}

// The reference picks the member to change, so one routine serves both swatches. The object is
// updated only when the chooser is confirmed; a cancel leaves the colour as it was.
void TFormObjectText::ChooseColour(bool edge) {
    TBpp32& colour = edge ? edgeColor : textColor;
    uint32_t ref = ObjectTextChooserColour(colour);
    if (ColorDialog(Handle(), kObjectTextChooserFlags, &ref)) {
        colour = ObjectTextFromChooser(ref);
        UpdateChild();
    }
    UpdateView();
}

void TFormObjectText::UpdateView() {
    DrawObjectTextSwatch(colorImage_, textColor);
    DrawObjectTextSwatch(edgeImage_, edgeColor);
    PaintBoxColor->Surface().Blt(0, 0, &colorImage_);
    PaintBoxEdge->Surface().Blt(0, 0, &edgeImage_);
    PaintBoxColor->Invalidate();
    PaintBoxEdge->Invalidate();
}

}  // namespace vuvo
