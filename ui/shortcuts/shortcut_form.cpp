/*
 * Shows one category of the shortcut table at a time and edits it. The list box index is the
 * category number, and GetCurrentList copies that category's commands in the order the list view
 * shows them. Edit and Clear fetch the same list again, use the selected row as index into it,
 * change the copy and write it back with Overwrite, after which UpdateList redraws. The main
 * window's actions change only when Apply is called.
 */
#include "ui/shortcuts/shortcut_form.h"

#include "core/dialog/dialog.h"
#include "engine/text/engine_strings.h"
#include "toolkit/button.h"
#include "toolkit/control_rows.h"
#include "toolkit/listbox.h"
#include "toolkit/listview.h"
#include "toolkit/string_list.h"
#include "ui/languages/message_tables.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"
#include "ui/shortcuts/command_names.h"
#include "ui/shortcuts/shortcut_binding.h"
#include "ui/shortcuts/shortcut_input_form.h"

namespace vuvo {

namespace {

UnicodeString ShortcutFormName(int category, int index) {
    return ShortcutNameText(ShortcutCategoryNames(category), index, SLocale());
}

using K = TControlKind;

}  // namespace

// The fraction is cut off: the designed width of 325 splits into 195 and 130, while 101 gives 60
// and 40, one pixel short of the whole.
int ShortcutNameColumnWidth(int listWidth) { return static_cast<int>(listWidth * 0.6); }
int ShortcutKeyColumnWidth(int listWidth) { return static_cast<int>(listWidth * 0.4); }

TFormShortcut::TFormShortcut(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormShortcut", u"ショートカット設定", 585, 272, bsDialog, poScreenCenter});
    BuildControls(*this, {
        {K::ListBox, u"ListBoxMenu", {}, {8, 8, 129, 256}, {}, Into(ListBoxMenu)},
        {K::ListView, u"ListView", {}, {143, 8, 325, 256}, {}, Into(ListView)},
        {K::Button, u"ButtonEdit", {}, {474, 8, 103, 25}, u"編集", Into(ButtonEdit)},
        {K::Button, u"ButtonClear", {}, {474, 39, 103, 25}, u"クリア", Into(ButtonClear)},
        {K::Button, u"ButtonInit", {}, {474, 70, 103, 25}, u"初期化", Into(ButtonInit)},
        {K::BitBtn, u"BitBtnOk", {}, {474, 239, 103, 25}, {}, Into(BitBtnOk), {.style = bkOK}},
    });
    ListBoxMenu->SetItemHeight(13);
    for (const char16_t* caption : {u"アクション", u"ショートカット"}) ListView->Columns()->Add()->SetCaption(caption);
    // Added in category order, because ItemIndex is later used directly as the category number.
    for (int i = 0; i < kShortcutCategoryCount; ++i) ListBoxMenu->Items()->Add(MS(i));
    ListBoxMenu->SetItemIndex(0);
    ListBoxMenu->OnClick = [this](TObject*) { UpdateList(); };
    ListView->OnClick = [this](TObject*) { UpdateButton(); };
    ButtonEdit->OnClick = [this](TObject*) { ButtonEditClick(); };
    ButtonClear->OnClick = [this](TObject*) { ButtonClearClick(); };
    ButtonInit->OnClick = [this](TObject*) { ButtonInitClick(); };
    // The table can change while the form is hidden, so the rows are built afresh on each show.
    OnShow = [this](TObject*) { UpdateList(); };
    OnActivate = [this](TObject*) { FormActivate(); };
    // Names first, rows second: UpdateList copies the names out of the table. With neither a table
    // set nor a main window, both calls leave the list empty.
    Translate();
    UpdateList();
}

TFormShortcut::~TFormShortcut() = default;

UnicodeString TFormShortcut::FileStr(int index) { return ShortcutFormName(0, index); }
UnicodeString TFormShortcut::EditStr(int index) { return ShortcutFormName(1, index); }
UnicodeString TFormShortcut::SelectStr(int index) { return ShortcutFormName(2, index); }
UnicodeString TFormShortcut::FilterStr(int index) { return ShortcutFormName(3, index); }
UnicodeString TFormShortcut::ViewStr(int index) { return ShortcutFormName(4, index); }
UnicodeString TFormShortcut::SnapStr(int index) { return ShortcutFormName(5, index); }
UnicodeString TFormShortcut::ColorStr(int index) { return ShortcutFormName(6, index); }
// Categories 8 and 9 follow 6 because 7 is Tool, whose names come from TS.
UnicodeString TFormShortcut::LayerStr(int index) { return ShortcutFormName(8, index); }
UnicodeString TFormShortcut::BrushStr(int index) { return ShortcutFormName(9, index); }
std::u16string TFormShortcut::Str(int index) { return ShortcutStr(index); }
UnicodeString TFormShortcut::MS(int index) { return ShortcutMenuStr(index); }
UnicodeString TFormShortcut::TS(int index) { return ToolbarStr(index); }

// A table set by SetTable wins over the main window's. The result is null when there is neither,
// so callers check it.
CPimolaShortcut* TFormShortcut::Table() const {
    if (table_) return table_;
    return MainForm ? &MainForm->shortcuts : nullptr;
}

void TFormShortcut::SetTable(CPimolaShortcut* table) {
    table_ = table;
    Translate();
    UpdateList();
}

// The cast gives null when the window found is of another type, and ButtonEditClick then does
// nothing.
TFormShortcutInput* TFormShortcut::InputDialog() const {
    return input_ ? input_ : dynamic_cast<TFormShortcutInput*>(Windows().Form(u"FormShortcutInput"));
}

// Edits are already in the table by the time this returns, so false does not mean that nothing
// changed.
bool TFormShortcut::Run() { return ShowModal() == mrOk; }

void TFormShortcut::Apply() {
    CPimolaShortcut* table = Table();
    TComponent* owner = actionOwner_ ? actionOwner_ : MainForm;
    if (table && owner) ApplyShortcuts(*table, *owner);
}

void TFormShortcut::Translate() {
    if (CPimolaShortcut* table = Table()) RegisterShortcutNames(*table);
}

// Leaves what is already in out, so callers pass a fresh vector to keep row and index in step.
void TFormShortcut::GetCurrentList(std::vector<CShortcutPattern>& out) const {
    const CPimolaShortcut* table = Table();
    const std::u16string prefix = ShortcutCategoryPrefix(ListBoxMenu->ItemIndex());
    // The table's empty prefix would match every command.
    if (table && !prefix.empty()) table->GetCategory(out, prefix);
}

void TFormShortcut::FormActivate() {
    // The translator puts new columns in, without widths.
    if (ListView->Columns()->Count() < 2) return;
    const int width = ListView->Width();
    ListView->Columns()->Items(0)->SetWidth(ShortcutNameColumnWidth(width));
    ListView->Columns()->Items(1)->SetWidth(ShortcutKeyColumnWidth(width));
}

void TFormShortcut::UpdateList() {
    ListView->Items()->Clear();
    std::vector<CShortcutPattern> list;
    GetCurrentList(list);
    for (const CShortcutPattern& p : list) {
        TListItem* item = ListView->Items()->Add();
        item->SetCaption(p.name);
        // The item's caption fills the first column, its first sub-item the second.
        item->SubItems()->Add(p.Text());
    }
    // Clearing the rows affects the selection, so the buttons are set from it again.
    UpdateButton();
}

void TFormShortcut::UpdateButton() {
    const bool selected = ListView->Selected() != nullptr;
    ButtonEdit->SetEnabled(selected);
    ButtonClear->SetEnabled(selected);
}

void TFormShortcut::ButtonEditClick() {
    CPimolaShortcut* table = Table();
    TFormShortcutInput* input = InputDialog();
    std::vector<CShortcutPattern> list;
    GetCurrentList(list);
    // The row is valid for this list because both come from GetCurrentList. It is -1 with no
    // selection, and the range check below stops there.
    const int row = ListView->ItemIndex();
    if (!table || !input || row < 0 || row >= static_cast<int>(list.size())) return;
    const std::optional<CShortcutPattern> captured = input->Capture(list[static_cast<size_t>(row)]);
    // An empty key would unbind the command, which is left to the Clear button.
    if (!captured || captured->key.empty()) return;
    CShortcutPattern& record = list[static_cast<size_t>(row)];
    // Only the combination is taken over; id, name and category stay those of the table's record.
    record.key = captured->key;
    record.ctrl = captured->ctrl;
    record.shift = captured->shift;
    record.alt = captured->alt;
    table->Overwrite(record);
    UpdateList();
}

void TFormShortcut::ButtonClearClick() {
    CPimolaShortcut* table = Table();
    std::vector<CShortcutPattern> list;
    GetCurrentList(list);
    const int row = ListView->ItemIndex();
    if (!table || row < 0 || row >= static_cast<int>(list.size())) return;
    CShortcutPattern& record = list[static_cast<size_t>(row)];
    // An empty key stands for "unbound". The modifiers are reset with it so that none stays behind
    // in the record.
    record.key.clear();
    record.ctrl = record.shift = record.alt = false;
    table->Overwrite(record);
    UpdateList();
}

void TFormShortcut::ButtonInitClick() {
    // Any answer but yes leaves the table as it is.
    if (ShowDialog(Handle(), Str(0), kDialogInformation, kDialogYesNo) != kAnswerYes) return;
    if (CPimolaShortcut* table = Table()) table->SetDefault();
    UpdateList();
}

}  // namespace vuvo
