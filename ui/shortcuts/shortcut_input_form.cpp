/*
 * Records one key combination for a command and checks it against the table. Capture puts the
 * command into pattern and shows the form; each key press then rewrites the combination in pattern
 * and offers either OK or, when another command has it, the overwrite button. OK leaves the
 * writing to the caller, whereas overwriting changes the table here before the form closes.
 */
#include "ui/shortcuts/shortcut_input_form.h"

#include "toolkit/button.h"
#include "toolkit/control_rows.h"
#include "toolkit/keys.h"
#include "toolkit/label.h"
#include "ui/languages/message_tables.h"
#include "ui/main/main_form.h"

namespace vuvo {

namespace {

// The keys a command can be bound to: digits, letters, F1 to F12, the editing and arrow keys and the
// punctuation the toolkit names; their names come from the toolkit so that they read back as the same key.
bool ShortcutInputKeyBindable(uint16_t key) {
    // The key codes of digits and letters equal their ASCII codes, and F1 + 11 is F12. Ctrl, Shift
    // and Alt reach the default below, so a modifier alone is no bindable key.
    if ((key >= 0x30 && key <= 0x39) || (key >= 0x41 && key <= 0x5A) || (key >= vk::F1 && key <= vk::F1 + 11)) {
        return true;
    }
    switch (key) {
        case vk::Oem1: case vk::OemPlus: case vk::OemComma: case vk::OemMinus: case vk::OemPeriod:
        case vk::Oem3: case vk::Oem4: case vk::Oem5: case vk::Oem6:
        case vk::Back: case vk::Insert: case vk::Delete: case vk::Home: case vk::End: case vk::Prior:
        case vk::Next: case vk::Up: case vk::Down: case vk::Left: case vk::Right:
            return true;
        default:
            return false;
    }
}

using K = TControlKind;

}  // namespace

std::u16string ShortcutKeyName(uint16_t key) {
    return ShortcutInputKeyBindable(key) ? ShortCutToText(key) : std::u16string();
}

// Each part ends in " + " so that the key name can be appended: Ctrl and Shift with S read "Ctrl +
// Shift + S", and Ctrl held alone reads "Ctrl + ".
std::u16string ShortcutModifierText(TShiftState shift) {
    std::u16string text;
    if (shift.Contains(ssCtrl)) text += u"Ctrl + ";
    if (shift.Contains(ssShift)) text += u"Shift + ";
    if (shift.Contains(ssAlt)) text += u"Alt + ";
    return text;
}

bool FindShortcutClash(const CShortcutPattern& pattern, const CPimolaShortcut& table, CShortcutPattern& clash) {
    for (const CShortcutPattern& p : table.patterns) {
        // The command's own binding is no clash, so entering the same combination again is
        // accepted.
        if (p.id == pattern.id) continue;
        // All four parts must agree: Ctrl+S and Ctrl+Shift+S may belong to different commands. The
        // first match ends the search, and clash is written only then.
        if (p.key == pattern.key && p.ctrl == pattern.ctrl && p.shift == pattern.shift && p.alt == pattern.alt) {
            clash = p;
            return true;
        }
    }
    return false;
}

TFormShortcutInput::TFormShortcutInput(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormShortcutInput", u"ショートカットキー設定", 349, 172, bsDialog, poScreenCenter});
    BuildControls(*this, {
        {K::Label, u"LabelInput", {}, {16, 16, 317, 16}, u"ショートカットキーを入力してください", Into(LabelInput)},
        {K::Label, u"Label1", {}, {16, 48, 317, 16}, u"Label1", Into(Label1)},
        {K::Label, u"Label2", {}, {16, 80, 317, 16}, u"Label2", Into(Label2)},
        {K::Label, u"Label3", {}, {16, 112, 317, 16}, u"Label3", Into(Label3)},
        {K::BitBtn, u"BitBtnOk", {}, {16, 142, 105, 25}, {}, Into(BitBtnOk), {.style = bkOK}},
        {K::BitBtn, u"BitBtnCancel", {}, {127, 142, 98, 25}, {}, Into(BitBtnCancel), {.style = bkCancel}},
        {K::Button, u"ButtonOver", {}, {231, 142, 90, 25}, u"上書き", Into(ButtonOver)},
    });
    // The form has to see the keys before the focused button does.
    SetKeyPreview(true);
    OnShow = [this](TObject*) { FormShow(); };
    OnKeyDown = [this](TObject*, uint16_t& key, TShiftState shift) { FormKeyDown(key, shift); };
    // Releasing any key ends the combination. The pattern and labels stay until the next press,
    // which starts over.
    OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { keyCount = 0; };
    ButtonOver->OnClick = [this](TObject*) { ButtonOverClick(); };
}

TFormShortcutInput::~TFormShortcutInput() = default;

std::u16string TFormShortcutInput::Str(int index) { return ShortcutInputStr(index); }

// This pointer is separate from the editor's own; the clash check and the overwriting use the
// table found here.
CPimolaShortcut* TFormShortcutInput::Table() const {
    if (table_) return table_;
    return MainForm ? &MainForm->shortcuts : nullptr;
}

std::optional<CShortcutPattern> TFormShortcutInput::Capture(const CShortcutPattern& command) {
    // Copies the whole record, so the result keeps the command's id, name and category, and the id
    // lets the clash check skip the command itself.
    pattern = command;
    if (ShowModal() != mrOk) return std::nullopt;
    return pattern;
}

// Runs on every show, since the same form is used again for the next command. OK stays off until a
// key has been accepted.
void TFormShortcutInput::FormShow() {
    keyCount = 0;
    BitBtnOk->SetEnabled(false);
    ButtonOver->SetVisible(false);
    Label1->SetCaption(u"");
    Label2->SetCaption(u"");
    Label3->SetCaption(u"");
}

void TFormShortcutInput::FormKeyDown(uint16_t key, TShiftState shift) {
    // First press since a release. With Ctrl still held, S released and D pressed, the S is
    // dropped here and Ctrl comes back from the shift state below.
    if (keyCount == 0) {
        pattern.key.clear();
        pattern.ctrl = pattern.shift = pattern.alt = false;
        BitBtnOk->SetEnabled(false);
        ButtonOver->SetVisible(false);
        Label2->SetCaption(u"");
        Label3->SetCaption(u"");
    }
    ++keyCount;
    const std::u16string name = ShortcutKeyName(key);
    // Pressing Ctrl and then S runs this twice: first with an empty name, then with "S", so the
    // last key pressed counts.
    pattern.key = name;
    // Modifiers only add up within a combination; a new one cleared them.
    pattern.ctrl = pattern.ctrl || shift.Contains(ssCtrl);
    pattern.shift = pattern.shift || shift.Contains(ssShift);
    pattern.alt = pattern.alt || shift.Contains(ssAlt);
    Label1->SetCaption(ShortcutModifierText(shift) + name);
    // No key name yet, as with a modifier alone, so there is nothing to look up.
    if (name.empty()) return;
    CPimolaShortcut* table = Table();
    CShortcutPattern clash;
    // Without a table no clash can be found and the combination is accepted.
    if (table && FindShortcutClash(pattern, *table, clash)) {
        Label2->SetCaption(Str(0));
        Label3->SetCaption(clash.category + u" -> " + clash.name);
        BitBtnOk->SetEnabled(false);
        ButtonOver->SetVisible(true);
    } else {
        Label2->SetCaption(u"OK");
        Label3->SetCaption(u"");
        BitBtnOk->SetEnabled(true);
    }
}

void TFormShortcutInput::ButtonOverClick() {
    if (CPimolaShortcut* table = Table()) {
        CShortcutPattern clash;
        // The clash is looked up again because FormKeyDown kept it only in a local. It is deleted
        // before the new binding is written, so the two commands do not share the combination.
        if (FindShortcutClash(pattern, *table, clash)) table->Delete(clash);
        table->Overwrite(pattern);
    }
    // Makes Capture return the pattern just as OK does; the editor then writes the same values
    // once more.
    SetModalResult(mrOk);
}

}  // namespace vuvo
