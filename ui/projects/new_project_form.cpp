/*
 * Runs the project settings dialog and copies its answer into a project. Ask fills the controls
 * from the first preset or from a project's own values, shows the form and on OK returns the raw
 * texts and list rows. NewProjectSetSetting later turns these into numbers and keeps the project's
 * old value where a text can't be read. While the form is open the paper size exists twice: the
 * edit boxes hold what will be answered, and size holds the numbers behind the status line.
 * Handlers therefore update size before they refresh that line.
 */
#include "ui/projects/new_project_form.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "core/text/text_encoding.h"
#include "fileformats/xml/canvas_styles.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/control_rows.h"
#include "toolkit/edit.h"
#include "toolkit/groupbox.h"
#include "toolkit/label.h"
#include "toolkit/statusbar.h"
#include "toolkit/string_list.h"
#include "ui/dialogs/new_form.h"
#include "ui/languages/message_tables.h"
#include "ui/projects/project_view.h"

namespace vuvo {

TFormNewProject* FormNewProject = nullptr;

namespace {

using K = TControlKind;

std::u16string NewProjectNumber(int64_t n) { return utf8_to_unicode(std::to_string(n)); }

// A size as the property command first shows it: the integer part in pixels, else at most four decimals.
std::u16string NewProjectSideText(double value, int unit) {
    // The cast drops the fraction instead of rounding, so 1234.9 pixels show as 1234.
    if (unit == suPixel) return NewProjectNumber(static_cast<int64_t>(value));
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", value);
    // The format puts a decimal point before the zeros, so stripping stops there: 21.0000 becomes
    // 21. and then 21, while 18.2500 ends as 18.25.
    std::string s = text;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return utf8_to_unicode(s);
}

int64_t NewProjectRound(double v) { return static_cast<int64_t>(std::round(v)); }

}  // namespace

void NewProjectSetSetting(const TNewProjectChoice& c, bool setPageCount, CDidudProjectView& project) {
    if (setPageCount) {
        // The first page is read inside this test, so an unreadable page count leaves the first
        // page as it was too.
        if (const std::optional<int> n = NewFormInteger(c.pageNum)) {
            project.SetPageNum(*n);
            if (const std::optional<int> begin = NewFormInteger(c.pageBegin)) project.SetPageBegin(*begin);
        }
    } else if (const std::optional<int> begin = NewFormInteger(c.pageBegin)) {
        project.SetPageBegin(*begin);
    }
    project.SetPageDir(c.pageDir);
    project.SetNombre(c.nombre);
    if (const std::optional<double> w = NewFormNumber(c.width)) {
        project.pageWidth = *w;
        if (const std::optional<double> h = NewFormNumber(c.height)) {
            project.pageHeight = *h;
            if (const std::optional<int> dpi = NewFormInteger(c.dpi)) project.dpi = CDidudProjectView::LimitDpi(*dpi);
        }
    }
    // A list with no selection gives row -1, which falls back to pixels. The units must be stored
    // before the limits below, since LimitPageSide takes the unit and the dpi. The limits run even
    // if no size was read: an old width of 3000 whose unit changes from pixel to cm goes in as
    // 3000 cm.
    project.unitX = c.unitX >= kProjectUnitPixel && c.unitX <= kProjectUnitInch ? c.unitX : kProjectUnitPixel;
    project.unitY = c.unitY >= kProjectUnitPixel && c.unitY <= kProjectUnitInch ? c.unitY : kProjectUnitPixel;
    // Stored as it comes, because -1 has a meaning: the paper matches no preset, and GetSetting
    // shows it as an empty selection.
    project.type = c.type;
    project.layerType = c.layerType >= 0 && c.layerType <= 3 ? c.layerType : 0;
    // The sizes stay in their units, but never stand for more pixels than a document may have.
    project.pageWidth = CDidudProjectView::LimitPageSide(project.pageWidth, project.unitX, project.dpi);
    project.pageHeight = CDidudProjectView::LimitPageSide(project.pageHeight, project.unitY, project.dpi);
}

std::u16string NewProjectStatusText(double pixelWidth, double pixelHeight) {
    return NewProjectNumber(NewProjectRound(pixelWidth)) + u" * " + NewProjectNumber(NewProjectRound(pixelHeight)) +
           u" pixel";
}

TFormNewProject::TFormNewProject(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormNewProject", u"プロジェクトの新規作成", 330, 376});
    constexpr std::u16string_view kProject = u"GroupBoxProject", kPage = u"GroupBoxPage";
    BuildControls(*this, {
        {K::GroupBox, kProject, {}, {8, 8, 314, 128}, u"プロジェクト設定", Into(GroupBoxProject)},
        {K::Label, u"LabelPageNum", kProject, {10, 22, 90, 18}, u"ページ数", Into(LabelPageNum)},
        {K::ComboBox, u"ComboBoxPageNum", kProject, {104, 20, 90, 22}, u"8", Into(ComboBoxPageNum),
         {.items = u"15\n19\n31"}},
        {K::Label, u"LabelPageBegin", kProject, {10, 48, 90, 18}, u"開始ページ"},
        {K::ComboBox, u"ComboBoxPageBegin", kProject, {104, 46, 90, 22}, u"1", Into(ComboBoxPageBegin),
         {.items = u"1\n2\n3\n4\n5"}},
        {K::Label, u"LabelFeed", kProject, {10, 74, 90, 18}, u"綴じ方向"},
        {K::ComboBox, u"ComboBoxFeed", kProject, {104, 72, 200, 22}, {}, Into(ComboBoxFeed), {.style = csDropDownList}},
        {K::CheckBox, u"CheckBoxNombre", kProject, {10, 100, 200, 20}, u"ノンブルを表示", Into(CheckBoxNombre)},
        {K::GroupBox, kPage, {}, {8, 142, 314, 168}, u"用紙設定", Into(GroupBoxPage)},
        {K::Label, u"LabelWidth", kPage, {10, 22, 90, 18}, u"幅"},
        {K::Edit, u"EditWidth", kPage, {104, 20, 100, 22}, {}, Into(EditWidth)},
        {K::ComboBox, u"ComboBoxX", kPage, {210, 20, 94, 22}, {}, Into(ComboBoxX),
         {.style = csDropDownList, .items = u"pixel\ncm\ninch", .itemIndex = 0}},
        {K::Label, u"LabelHeight", kPage, {10, 48, 90, 18}, u"高さ"},
        {K::Edit, u"EditHeight", kPage, {104, 46, 100, 22}, {}, Into(EditHeight)},
        {K::ComboBox, u"ComboBoxY", kPage, {210, 46, 94, 22}, {}, Into(ComboBoxY),
         {.style = csDropDownList, .items = u"pixel\ncm\ninch", .itemIndex = 0}},
        {K::Label, u"LabelType", kPage, {10, 74, 90, 18}, u"規格"},
        {K::ComboBox, u"ComboBoxType", kPage, {104, 72, 200, 22}, {}, Into(ComboBoxType), {.style = csDropDownList}},
        {K::Label, u"LabelReso", kPage, {10, 100, 90, 18}, u"解像度"},
        {K::ComboBox, u"ComboBoxDpi", kPage, {104, 98, 100, 22}, u"600", Into(ComboBoxDpi),
         {.items = u"1200\n720\n600\n350\n300\n150\n96"}},
        {K::Label, u"LabelLayer", kPage, {10, 126, 90, 18}, u"レイヤー"},
        {K::ComboBox, u"ComboBoxLayer", kPage, {104, 124, 200, 22}, {}, Into(ComboBoxLayer), {.style = csDropDownList}},
        {K::BitBtn, u"BitBtnOk", {}, {160, 318, 75, 25}, {}, Into(BitBtnOk), {.style = bkOK}},
        {K::BitBtn, u"BitBtnCancel", {}, {243, 318, 75, 25}, {}, Into(BitBtnCancel), {.style = bkCancel}},
        {K::StatusBar, u"StatusBar", {}, {}, {}, Into(StatusBar), {.flags = rfSimplePanel}},
    });
    // One string table serves three lists: entries 0 and 1 are the binding sides, 2 and up the
    // presets, 4 to 7 the layer types. A larger kNewProjectPresetCount would run into the layer
    // names at entry 4.
    for (int i = 0; i < 2; ++i) ComboBoxFeed->Items()->Add(NewProjectStr(i));
    for (int i = 0; i < kNewProjectPresetCount; ++i) ComboBoxType->Items()->Add(NewProjectStr(2 + i));
    for (int i = 0; i < 4; ++i) ComboBoxLayer->Items()->Add(NewProjectStr(4 + i));
    ComboBoxFeed->SetItemIndex(0);
    ComboBoxType->SetItemIndex(0);
    ComboBoxLayer->SetItemIndex(0);
    // The size manager is given the control pointers, which are null until BuildControls has run.
    size.Init(EditWidth, ComboBoxX, EditHeight, ComboBoxY);

    // Reads the dpi box anew at each event. An empty result means the text is no integer, and the
    // handlers below then leave size alone.
    const auto dpiNow = [this] { return NewFormInteger(ComboBoxDpi->Text()); };
    EditWidth->OnKeyUp = [this, dpiNow](TObject*, uint16_t&, TShiftState) {
        if (const std::optional<int> dpi = dpiNow()) size.OnWidthKeyUp(*dpi);
        // A typed size no longer stands for a preset, so the selection is cleared, which Choice
        // returns as type -1.
        ComboBoxType->SetItemIndex(-1);
        UpdateStatusCaption();
    };
    EditHeight->OnKeyUp = [this, dpiNow](TObject*, uint16_t&, TShiftState) {
        if (const std::optional<int> dpi = dpiNow()) size.OnHeightKeyUp(*dpi);
        ComboBoxType->SetItemIndex(-1);
        UpdateStatusCaption();
    };
    ComboBoxX->OnSelect = [this, dpiNow](TObject*) {
        if (const std::optional<int> dpi = dpiNow()) size.OnSelectUnitX(*dpi);
    };
    ComboBoxY->OnSelect = [this, dpiNow](TObject*) {
        if (const std::optional<int> dpi = dpiNow()) size.OnSelectUnitY(*dpi);
    };
    ComboBoxDpi->OnSelect = [this](TObject*) { UpdateDpi(); };
    ComboBoxDpi->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { UpdateDpi(); };
    ComboBoxType->OnSelect = [this](TObject*) {
        // Presets are applied only once the form is on screen, so a selection event raised while
        // Ask fills the controls can't overwrite a project's sizes.
        if (Visible()) ComboBoxTypeSelect();
    };
    // The page count takes the keys first while it may be set.
    OnActivate = [this](TObject*) {
        TComboBox* first = ComboBoxPageNum->Enabled() ? ComboBoxPageNum : ComboBoxPageBegin;
        first->SetFocus();
    };
    UpdateStatusCaption();
}

TFormNewProject::~TFormNewProject() = default;

// Writes choice only on OK; after a cancel it is untouched. For a new project just the paper is
// reset, and the other settings keep what the form showed last. With neither newProject nor a
// project, the controls appear as they stand.
bool TFormNewProject::Ask(const TNewProjectRequest& request, TNewProjectChoice* choice) {
    SetCaption(request.caption);
    LabelPageNum->SetEnabled(request.newProject);
    ComboBoxPageNum->SetEnabled(request.newProject);
    if (request.newProject) {
        InitTemplate();
    } else if (request.project) {
        GetSetting(*request.project);
        ComboBoxPageNum->SetText(NewProjectNumber(request.project->PageNum()));
        ComboBoxPageBegin->SetText(NewProjectNumber(request.project->pageBegin));
        ComboBoxFeed->SetItemIndex(request.project->pageDir == 1 ? 1 : 0);
    }
    if (ShowModal() != mrOk) return false;
    *choice = Choice();
    return true;
}

void TFormNewProject::InitTemplate() {
    // The unit constants double as row numbers, so the pixel, cm, inch order of the two lists must
    // match their values.
    ComboBoxX->SetItemIndex(suCm);
    ComboBoxY->SetItemIndex(suCm);
    std::u16string w = u"10.0", h = u"10.0";
    GetTemplateSize(w, h, 0);
    UpdateUSM(w, h);
    EditWidth->SetText(w);
    EditHeight->SetText(h);
    ComboBoxType->SetItemIndex(0);
    UpdateStatusCaption();
}

void TFormNewProject::GetSetting(const CDidudProjectView& p) {
    const int ux = p.unitX >= 0 && p.unitX <= 2 ? p.unitX : 0, uy = p.unitY >= 0 && p.unitY <= 2 ? p.unitY : 0;
    ComboBoxX->SetItemIndex(ux);
    EditWidth->SetText(NewProjectSideText(p.pageWidth, ux));
    ComboBoxY->SetItemIndex(uy);
    EditHeight->SetText(NewProjectSideText(p.pageHeight, uy));
    ComboBoxFeed->SetItemIndex(p.pageDir == 1 ? 1 : 0);
    CheckBoxNombre->SetChecked(p.nombre);
    ComboBoxDpi->SetText(NewProjectNumber(p.dpi));
    ComboBoxType->SetItemIndex(p.type >= 0 && p.type < kNewProjectPresetCount ? p.type : -1);
    ComboBoxLayer->SetItemIndex(p.layerType >= 0 && p.layerType <= 3 ? p.layerType : 0);
    // size gets the stored numbers, not the shortened texts: a width of 18.23456 cm shows as
    // 18.2346 but is passed on in full. This must come before UpdateStatusCaption reads size.
    size.Set(ux, uy, p.pageWidth, p.pageHeight, p.dpi);
    UpdateStatusCaption();
}

// Returns the texts whether readable or not, so Ask can succeed with an unusable number in a box;
// NewProjectSetSetting decides what to keep.
TNewProjectChoice TFormNewProject::Choice() const {
    TNewProjectChoice c;
    c.pageNum = ComboBoxPageNum->Text();
    c.pageBegin = ComboBoxPageBegin->Text();
    c.pageDir = ComboBoxFeed->ItemIndex();
    c.nombre = CheckBoxNombre->Checked();
    c.width = EditWidth->Text();
    c.height = EditHeight->Text();
    c.dpi = ComboBoxDpi->Text();
    c.unitX = ComboBoxX->ItemIndex();
    c.unitY = ComboBoxY->ItemIndex();
    c.type = ComboBoxType->ItemIndex();
    c.layerType = ComboBoxLayer->ItemIndex();
    return c;
}

// Loads a paper given in cm into size. Both texts and the dpi box must be readable, otherwise
// neither side changes, so a new width is not paired with an old height. Callers set both unit
// lists to cm to match.
void TFormNewProject::UpdateUSM(const std::u16string& width, const std::u16string& height) {
    const std::optional<int> dpi = NewFormInteger(ComboBoxDpi->Text());
    const std::optional<double> w = NewFormNumber(width), h = NewFormNumber(height);
    if (!dpi || !w || !h) return;
    size.SetX(suCm, *w, *dpi);
    size.SetY(suCm, *h, *dpi);
}

void TFormNewProject::ComboBoxTypeSelect() {
    ComboBoxX->SetItemIndex(suCm);
    ComboBoxY->SetItemIndex(suCm);
    std::u16string w = u"10.0", h = u"10.0";
    GetTemplateSize(w, h, ComboBoxType->ItemIndex());
    UpdateUSM(w, h);
    EditWidth->SetText(w);
    EditHeight->SetText(h);
    UpdateStatusCaption();
}

// Runs on a key as well as on a pick from the list. A text that isn't an integer ends it at once,
// so size, the status line and the preset selection stay until the dpi is readable.
void TFormNewProject::UpdateDpi() {
    const std::optional<int> dpi = NewFormInteger(ComboBoxDpi->Text());
    if (!dpi) return;
    size.UpdateDpi(*dpi);
    UpdateStatusCaption();
    ComboBoxType->SetItemIndex(-1);
}

// Shows what size holds, not what the boxes say, so a caller must bring size up to date first.
void TFormNewProject::UpdateStatusCaption() {
    StatusBar->SetSimpleText(NewProjectStatusText(size.PixelWidth(), size.PixelHeight()));
}

}  // namespace vuvo
