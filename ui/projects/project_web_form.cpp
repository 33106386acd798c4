/*
 * Asks the user how to export project pages as web images: size limits, colour depth, format,
 * drawing options and page range. The constructor builds the controls from one table, connects
 * them and loads the remembered sizes. Ask then prepares the form for one export, runs it modally
 * and hands the choices back only when they are confirmed and usable. The two size boxes act on
 * each other through SideChanged while the equal-sides box is ticked. Only the two sizes and that
 * tick are kept in the configuration.
 */
#include "ui/projects/project_web_form.h"

#include "core/files/config_file.h"
#include "core/text/text_encoding.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/control_rows.h"
#include "toolkit/edit.h"
#include "toolkit/groupbox.h"
#include "toolkit/label.h"
#include "toolkit/string_list.h"
#include "toolkit/updown.h"
#include "ui/dialogs/new_form.h"
#include "ui/languages/message_tables.h"
#include "ui/main/main_form.h"

namespace vuvo {

TFormProjectWeb* FormProjectWeb = nullptr;

namespace {

using K = TControlKind;
// Shared by LoadSettings and SaveSettings; another name would leave the sizes already stored
// unread.
constexpr const char* kProjectWebSection = "ProjectWebWindow";

std::u16string ProjectWebNumber(int64_t n) { return utf8_to_unicode(std::to_string(n)); }

}  // namespace

// Checks what a size box holds while it is being edited. Text that is no integer gives nullopt, a
// number above the limit gives the limit as text, and anything else comes back exactly as typed.
// Values below 1 are not corrected here; Ask raises them.
std::optional<std::u16string> ProjectWebSideText(const std::u16string& text) {
    const std::optional<int> v = NewFormInteger(text);
    if (!v) return std::nullopt;
    if (*v > kProjectWebMaxSide) return ProjectWebNumber(kProjectWebMaxSide);
    return text;
}

TFormProjectWeb::TFormProjectWeb(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormProjectWeb", u"Web 用に書き出し", 330, 330});
    constexpr std::u16string_view kRange = u"GroupBoxRange";
    // Into stores each created control in its member, so everything that uses those members, the
    // handlers and LoadSettings included, has to come after this call.
    BuildControls(*this, {
        {K::Label, u"LabelWidth", {}, {12, 14, 80, 18}, u"幅"},
        {K::ComboBox, u"ComboBoxWidth", {}, {96, 12, 90, 22}, u"512", Into(ComboBoxWidth),
         {.items = u"512\n800\n1000\n1500"}},
        {K::Label, u"LabelWidth2", {}, {192, 14, 100, 18}, u"pixel 以内"},
        {K::Label, u"LabelHeight", {}, {12, 40, 80, 18}, u"高さ"},
        {K::ComboBox, u"ComboBoxHeight", {}, {96, 38, 90, 22}, u"512", Into(ComboBoxHeight),
         {.items = u"512\n800\n1000\n1500"}},
        {K::Label, u"LabelHeight2", {}, {192, 40, 100, 18}, u"pixel 以内"},
        {K::CheckBox, u"CheckBoxAspect", {}, {96, 64, 220, 20}, u"縦横を同じにする", Into(CheckBoxAspect),
         {.flags = rfChecked}},
        {K::Label, u"LabelDepth", {}, {12, 92, 80, 18}, u"色深度"},
        {K::ComboBox, u"ComboBoxBpp", {}, {96, 90, 200, 22}, {}, Into(ComboBoxBpp), {.style = csDropDownList}},
        {K::Label, u"LabelFormat", {}, {12, 118, 80, 18}, u"形式"},
        {K::ComboBox, u"ComboBoxFormat", {}, {96, 116, 200, 22}, {}, Into(ComboBoxFormat),
         {.style = csDropDownList, .items = u"PNG\nJPEG", .itemIndex = 0}},
        {K::CheckBox, u"CheckBoxCut", {}, {12, 144, 300, 20}, u"仕上がり線で切り取る", Into(CheckBoxCut), {.flags = rfChecked}},
        {K::CheckBox, u"CheckBoxNombre", {}, {12, 166, 300, 20}, u"ノンブルを描画", Into(CheckBoxNombre)},
        {K::CheckBox, u"CheckBoxIgnoreHalftone", {}, {12, 188, 300, 20}, u"トーン情報を無視", Into(CheckBoxIgnoreHalftone),
         {.flags = rfChecked}},
        {K::CheckBox, u"CheckBoxIgnoreLayercolor", {}, {12, 210, 300, 20}, u"レイヤーカラーを無視",
         Into(CheckBoxIgnoreLayercolor), {.flags = rfChecked}},
        {K::GroupBox, kRange, {}, {8, 234, 314, 54}, u"書き出し範囲", Into(GroupBoxRange)},
        {K::Edit, u"EditBegin", kRange, {12, 22, 60, 22}, u"1", Into(EditBegin)},
        {K::UpDown, u"UpDownBegin", kRange, {72, 22, 16, 22}, {}, Into(UpDownBegin),
         {.min = 1, .max = 1, .position = 1, .associate = u"EditBegin"}},
        {K::Label, u"LabelKara", kRange, {96, 26, 40, 18}, u"から"},
        {K::Edit, u"EditTo", kRange, {140, 22, 60, 22}, u"1", Into(EditTo)},
        {K::UpDown, u"UpDownTo", kRange, {200, 22, 16, 22}, {}, Into(UpDownTo),
         {.min = 1, .max = 1, .position = 1, .associate = u"EditTo"}},
        {K::BitBtn, u"BitBtnOk", {}, {164, 296, 75, 25}, {}, Into(BitBtnOk), {.style = bkOK}},
        {K::BitBtn, u"BitBtnCancel", {}, {246, 296, 75, 25}, {}, Into(BitBtnCancel), {.style = bkCancel}},
    });
    // The texts come from the message table, so they are added here and not in the control table;
    // an entry can be selected only once they exist. Their order matters: Ask reads index 1 as
    // gray.
    ComboBoxBpp->Items()->Add(ProjectWebStr(0));
    ComboBoxBpp->Items()->Add(ProjectWebStr(1));
    ComboBoxBpp->SetItemIndex(0);
    // A size can be picked from the list or typed, so both events lead to the same update. The
    // first argument is the box the user changed, the second the one that may follow it.
    ComboBoxWidth->OnSelect = [this](TObject*) { SideChanged(ComboBoxWidth, ComboBoxHeight); };
    ComboBoxWidth->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { SideChanged(ComboBoxWidth, ComboBoxHeight); };
    ComboBoxHeight->OnSelect = [this](TObject*) { SideChanged(ComboBoxHeight, ComboBoxWidth); };
    ComboBoxHeight->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { SideChanged(ComboBoxHeight, ComboBoxWidth); };
    CheckBoxAspect->OnClick = [this](TObject*) {
        // Ticking the box makes the height follow the width, whichever was edited last. Unticking
        // changes neither, and a width that is no number leaves the height alone.
        if (!CheckBoxAspect->Checked()) return;
        if (const std::optional<int> w = NewFormInteger(ComboBoxWidth->Text())) ComboBoxHeight->SetText(ProjectWebNumber(*w));
    };
    // JPEG is written in colour only.
    ComboBoxFormat->OnSelect = [this](TObject*) {
        const bool jpeg = ComboBoxFormat->ItemIndex() != 0;
        // Going back to PNG enables the depth box again but does not restore an earlier gray
        // choice.
        if (jpeg) ComboBoxBpp->SetItemIndex(0);
        ComboBoxBpp->SetEnabled(!jpeg);
    };
    OnActivate = [this](TObject*) { ComboBoxWidth->SetFocus(); };
    // Comes last so that stored sizes replace the 512 given in the control table; without a main
    // form the table's values stay.
    if (MainForm) LoadSettings(MainForm->mainConfig.config);
}

TFormProjectWeb::~TFormProjectWeb() = default;

// Unusable text leaves both boxes as they are, so a half-typed or emptied box does not disturb the
// other. The source is corrected before it is copied, so both boxes end up with the limited
// number.
void TFormProjectWeb::SideChanged(TComboBox* from, TComboBox* to) {
    const std::optional<std::u16string> text = ProjectWebSideText(from->Text());
    if (!text) return;
    if (*text != std::u16string(from->Text())) from->SetText(*text);
    if (CheckBoxAspect->Checked()) to->SetText(from->Text());
}

// Returns true only after OK with two readable sizes; in every other case *options is left
// untouched. Depth and format start at gray and PNG on each call, while the sizes and check boxes
// keep what the form last held.
bool TFormProjectWeb::Ask(const TProjectWebRequest& request, TProjectWebOptions* options) {
    CheckBoxNombre->SetEnabled(request.nombreAvailable);
    ComboBoxBpp->SetItemIndex(1);
    ComboBoxFormat->SetItemIndex(0);
    for (TUpDown* upDown : {UpDownBegin, UpDownTo}) {
        // The limits go in before the positions below, which are the two ends of the new range, so
        // the form proposes the whole range each time.
        upDown->SetMin(request.rangeMin);
        upDown->SetMax(request.rangeMax);
    }
    UpDownBegin->SetPosition(request.rangeMin);
    UpDownTo->SetPosition(request.rangeMax);
    if (ShowModal() != mrOk) return false;
    const std::optional<int> w = NewFormInteger(ComboBoxWidth->Text()), h = NewFormInteger(ComboBoxHeight->Text());
    // A size that cannot be read ends the call as a cancel does: the caller sees false and gets no
    // message from here.
    if (!w || !h) return false;
    TProjectWebOptions o;
    // The handlers only cut values that are too large, and loaded sizes are not checked on
    // loading, so both ends are enforced here; 0 becomes 1.
    o.width = std::clamp(*w, 1, kProjectWebMaxSide);
    o.height = std::clamp(*h, 1, kProjectWebMaxSide);
    o.gray = ComboBoxBpp->ItemIndex() == 1;
    o.jpeg = ComboBoxFormat->ItemIndex() != 0;
    o.cut = CheckBoxCut->Checked();
    o.nombre = CheckBoxNombre->Checked();
    o.ignoreHalftone = CheckBoxIgnoreHalftone->Checked();
    o.ignoreLayerColor = CheckBoxIgnoreLayercolor->Checked();
    o.from = UpDownBegin->Position();
    o.to = UpDownTo->Position();
    *options = o;
    return true;
}

// Each key stands alone: one that cannot be read leaves its control as it was. Sizes are shown as
// stored, and Ask limits them when they are used.
void TFormProjectWeb::LoadSettings(const CConfigFile& config) {
    int v = 0;
    if (ConfigGetNum(config, kProjectWebSection, "ExportWidth", v)) ComboBoxWidth->SetText(ProjectWebNumber(v));
    if (ConfigGetNum(config, kProjectWebSection, "ExportHeight", v)) ComboBoxHeight->SetText(ProjectWebNumber(v));
    bool square = true;
    if (ConfigGetBool(config, kProjectWebSection, "ExportSquare", square)) CheckBoxAspect->SetChecked(square);
}

void TFormProjectWeb::SaveSettings(CConfigFile& config) const {
    const std::optional<int> w = NewFormInteger(ComboBoxWidth->Text()), h = NewFormInteger(ComboBoxHeight->Text());
    // A box without a valid number is skipped, so the size stored before survives. Ask does not
    // call this, so what is saved is whatever the boxes hold at the time, even after a cancel.
    if (w) ConfigSetNum(config, kProjectWebSection, "ExportWidth", *w);
    if (h) ConfigSetNum(config, kProjectWebSection, "ExportHeight", *h);
    ConfigSetBool(config, kProjectWebSection, "ExportSquare", CheckBoxAspect->Checked());
}

// Writes into the main form's configuration object, the same one the constructor loads from;
// without a main form nothing is saved.
void TFormProjectWeb::SaveSettings() {
    if (MainForm) SaveSettings(MainForm->mainConfig.config);
}

}  // namespace vuvo
