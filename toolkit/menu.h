// Menus: TMainMenu (a form's menu bar), TPopupMenu and their TMenuItems. A caption marks its access key
// with "&" (no key is chosen for an item that has none), "-" makes a separator, and text after a tab
// shows on the right. An item linked to an action shows the action's caption, shortcut text, Checked and
// Enabled; the item's own setters change the item alone.
//
// Order of events: a parent item's OnClick runs just before its menu drops down, so a handler can bring
// the items up to date; a chosen item's OnClick (or its action) runs once the menu has closed, from the
// message loop. TPopupMenu::Popup returns when the menu closes, before the chosen item's OnClick runs.
//
// Items are components of their owner (the form), which deletes them; an item deleted on its own leaves
// its parent's list, and its sub-items stay with the owner, out of every menu.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/component.h"
#include "toolkit/keys.h"

namespace vuvo {

class TAction;
class TMenu;
struct MenuItemImpl;

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;

    const UnicodeString& Caption() const { return caption_; }
    void SetCaption(const UnicodeString& caption);
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut shortCut);
    bool IsLine() const { return caption_ == u"-"; }

    TAction* Action() const { return action_; }
    void SetAction(TAction* action);

    int Count() const { return static_cast<int>(items_.size()); }
    // Null outside 0 .. Count() - 1.
    TMenuItem* Items(int index) const;
    TMenuItem* Parent() const { return parent_; }
    // The item's place in its parent; -1 without a parent.
    int MenuIndex() const;
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    void Remove(TMenuItem* item);

    // What choosing the item does: OnClick, or the linked action when there is no OnClick.
    void Click();

    TNotifyEvent OnClick;

private:
    friend class TAction;
    friend class TMenu;
    friend struct MenuItemAccess;
    void ActionChanged();
    void UpdateQt();

    std::unique_ptr<MenuItemImpl> impl_;
    UnicodeString caption_;
    bool checked_ = false;
    bool enabled_ = true;
    bool visible_ = true;
    TShortCut shortCut_ = 0;
    TAction* action_ = nullptr;
    TMenuItem* parent_ = nullptr;
    std::vector<TMenuItem*> items_;
};

class TMenu : public TComponent {
public:
    ~TMenu() override;
    // The invisible root whose items are the menu's top items.
    TMenuItem* Items() const { return root_.get(); }
    // A key press with this shortcut, as the form's key handling passes it on: the first item with its own
    // ShortCut (items linked to an action leave theirs to the action's list) runs as when chosen. On the
    // way, as if the menus dropped down to it, each parent item's OnClick runs first, so that the state
    // they set decides; a disabled item, or one under a disabled parent, runs nothing. True when an item
    // ran, and the key is taken.
    bool IsShortCut(TShortCut shortCut);

protected:
    TMenu(TComponent* owner, bool bar);

private:
    std::unique_ptr<TMenuItem> root_;
};

class TMainMenu : public TMenu {
public:
    explicit TMainMenu(TComponent* owner);
};

class TPopupMenu : public TMenu {
public:
    explicit TPopupMenu(TComponent* owner);

    // Runs OnPopup, shows the menu at the screen point and returns when it closes; the chosen item's
    // OnClick runs afterwards.
    void Popup(int x, int y);

    TNotifyEvent OnPopup;
};

// A new item owned by owner, named (unless name is null) and captioned, at the end of parent: how the windows
// build their menus in code. A caption of "-" makes a separator line.
TMenuItem* AddMenuItem(TComponent* owner, TMenuItem* parent, const char16_t* name, const char16_t* caption);

}  // namespace vuvo
