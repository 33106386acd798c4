// TAction and TActionList: the commands of a window, run from a menu item or a key. An action's shortcut
// belongs to the action: the key runs the action that carries it when it is enabled after its OnUpdate,
// and is taken (no OnKeyDown sees it); a disabled action, or one without OnExecute, lets the key go on.
// Menu items linked to an action show its caption, shortcut text, Checked and Enabled, and follow later
// changes. Shortcuts are looked up in the focused window's form: the items of its menu that carry a
// shortcut of their own (TMenu::IsShortCut), then its action lists; then the main form's action lists.
// While a modal form is open only that form's own menu and lists answer, and only for keys pressed in it.
#pragma once

#include <vector>

#include "toolkit/component.h"
#include "toolkit/keys.h"

namespace vuvo {

class TActionList;
class TMenuItem;
class TForm;

class TAction : public TComponent {
public:
    explicit TAction(TComponent* owner);
    ~TAction() override;

    const UnicodeString& Caption() const { return caption_; }
    void SetCaption(const UnicodeString& caption);
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    const UnicodeString& Hint() const { return hint_; }
    void SetHint(const UnicodeString& hint) { hint_ = hint; }
    // 0 = none.
    TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut shortCut);

    TActionList* ActionList() const { return list_; }
    void SetActionList(TActionList* list);

    // Runs OnUpdate first, so that the action's state is its present one; then OnExecute when the action is
    // enabled and has one; answers whether it ran.
    bool Execute();

    TNotifyEvent OnExecute;
    // Brings Enabled and Checked up to date (its owner's rules); run by Execute before the key or the item.
    TNotifyEvent OnUpdate;

private:
    friend class TMenuItem;
    void Changed();

    UnicodeString caption_;
    UnicodeString hint_;
    bool checked_ = false;
    bool enabled_ = true;
    bool visible_ = true;
    TShortCut shortCut_ = 0;
    TActionList* list_ = nullptr;
    std::vector<TMenuItem*> clients_;
};

class TActionList : public TComponent {
public:
    explicit TActionList(TComponent* owner);
    ~TActionList() override;

    int ActionCount() const { return static_cast<int>(actions_.size()); }
    // Null outside 0 .. ActionCount() - 1.
    TAction* Actions(int index) const;
    // Runs the first enabled action with this shortcut; true when one ran.
    bool IsShortCut(TShortCut shortCut);

private:
    friend class TAction;
    std::vector<TAction*> actions_;
};

// Runs the menu item or action a key press with this shortcut stands for in the form (and, unless the
// form is modal, the main form's action after it); true when one ran. The application's key handling calls it.
bool DispatchShortCut(TForm* form, TShortCut shortCut);

}  // namespace vuvo
