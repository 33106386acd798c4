// TFormShortcutInput: the small modal dialog in which the user presses the key combination for one command.
// It names the combination while keys are held, says which other command holds it, and can take it over
// (the overwrite button unbinds that command). It changes the shortcut table only on that button.
#pragma once

#include <optional>
#include <string>

#include "toolkit/form.h"
#include "ui/shortcuts/shortcut_table.h"

namespace vuvo {

class TBitBtn;
class TButton;
class TLabel;

// The name the dialog gives the key of this virtual-key code, the text the toolkit reads back as that key;
// empty for a key that cannot be bound here (Space, Enter, the keypad, the modifiers, F13 and above ...).
std::u16string ShortcutKeyName(uint16_t key);
// "Ctrl + ", "Shift + ", "Alt + " for the modifiers held, in that order.
std::u16string ShortcutModifierText(TShiftState shift);
// The command other than the pattern's own that holds the pattern's binding. A command pressing its own
// binding again meets no clash.
bool FindShortcutClash(const CShortcutPattern& pattern, const CPimolaShortcut& table, CShortcutPattern& clash);

class TFormShortcutInput : public TForm {
public:
    explicit TFormShortcutInput(TComponent* owner);
    ~TFormShortcutInput() override;

    // The table the combinations are tested against; unset: the main window's.
    void SetTable(CPimolaShortcut* table) { table_ = table; }
    // Shows the dialog for the command; its record with the captured key and modifiers after OK.
    std::optional<CShortcutPattern> Capture(const CShortcutPattern& command);

    static std::u16string Str(int index);
    static UnicodeString NStr(int index) { return Str(index); }

    // The record being edited: filled by the editor, key and modifiers written by the dialog.
    CShortcutPattern pattern;

    TLabel* LabelInput = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;
    TButton* ButtonOver = nullptr;

private:
    CPimolaShortcut* Table() const;
    void FormShow();
    void FormKeyDown(uint16_t key, TShiftState shift);
    void ButtonOverClick();

    CPimolaShortcut* table_ = nullptr;
    int keyCount = 0;  // key-downs since the dialog showed or the last key-up; 0 starts a new combination
};

}  // namespace vuvo
