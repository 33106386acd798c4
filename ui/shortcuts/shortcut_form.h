// TFormShortcut: the shortcut editor. The ten command categories on the left, the chosen category's
// commands with their bindings beside them; Edit captures a new combination in the key dialog, Clear
// unbinds, Initialize puts every default back after a question. Every change goes straight into the
// shortcut table: the main window keeps a copy to put back unless the editor closes with OK.
#pragma once

#include <string>
#include <vector>

#include "toolkit/form.h"
#include "ui/main/window_interfaces.h"
#include "ui/shortcuts/shortcut_table.h"

namespace vuvo {

class TBitBtn;
class TButton;
class TFormShortcutInput;
class TListBox;
class TListView;

// The width of the name column and of the binding column in a list of this width (truncated).
int ShortcutNameColumnWidth(int listWidth);
int ShortcutKeyColumnWidth(int listWidth);

class TFormShortcut : public TForm, public IShortcutEditor {
public:
    explicit TFormShortcut(TComponent* owner);
    ~TFormShortcut() override;

    // What the editor works on; unset: the main window's table, its capture dialog and its actions.
    // A table set here gets its display names at once.
    void SetTable(CPimolaShortcut* table);
    void SetInputDialog(TFormShortcutInput* input) { input_ = input; }
    void SetActionOwner(TComponent* owner) { actionOwner_ = owner; }

    // Shown modally; true on OK.
    bool Run() override;
    // Binds every action of the main window from the table.
    void Apply() override;

    // The command names of the nine categories with tables of their own, in the interface language.
    static UnicodeString FileStr(int index);
    static UnicodeString EditStr(int index);
    static UnicodeString SelectStr(int index);
    static UnicodeString FilterStr(int index);
    static UnicodeString ViewStr(int index);
    static UnicodeString SnapStr(int index);
    static UnicodeString ColorStr(int index);
    static UnicodeString LayerStr(int index);
    static UnicodeString BrushStr(int index);
    static std::u16string Str(int index);
    static UnicodeString MS(int index);  // category name
    static UnicodeString TS(int index);  // tool name

    // Registers the display names of every command of the table.
    void Translate();
    // Appends copies of the chosen category's commands, in table order.
    void GetCurrentList(std::vector<CShortcutPattern>& out) const;

    TListBox* ListBoxMenu = nullptr;
    TListView* ListView = nullptr;
    TButton* ButtonEdit = nullptr;
    TButton* ButtonClear = nullptr;
    TButton* ButtonInit = nullptr;
    TBitBtn* BitBtnOk = nullptr;

private:
    CPimolaShortcut* Table() const;
    TFormShortcutInput* InputDialog() const;
    void FormActivate();
    void UpdateList();
    void UpdateButton();
    void ButtonEditClick();
    void ButtonClearClick();
    void ButtonInitClick();

    CPimolaShortcut* table_ = nullptr;
    TFormShortcutInput* input_ = nullptr;
    TComponent* actionOwner_ = nullptr;
};

}  // namespace vuvo
