#include "toolkit/menu.h"

#include <algorithm>

#include "toolkit/action.h"
#include "toolkit/qt/control_impl.h"
#include "toolkit/qt/menu_impl.h"
#include "toolkit/qt/test_hooks.h"

namespace vuvo {

namespace {

// The text Qt shows: the caption, and after a tab the shortcut (or the caption's own text after a tab).
QString ShownText(const UnicodeString& caption, TShortCut shortCut) {
    UnicodeString text = caption;
    if (shortCut != 0) {
        const size_t tab = text.find(u'\t');
        if (tab != UnicodeString::npos) text.erase(tab);
        const UnicodeString keys = ShortCutToText(shortCut);
        if (!keys.empty()) text += u'\t' + keys;
    }
    return ToQString(text);
}

TMenuItem* MenuShortCutItem(TMenuItem* parent, TShortCut shortCut) {
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        if (!item->Action() && item->ShortCut() == shortCut && !item->IsLine()) return item;
        if (TMenuItem* found = MenuShortCutItem(item, shortCut)) return found;
    }
    return nullptr;
}

}  // namespace

void MenuItemAccess::EnsureMenu(TMenuItem& item) {
    MenuItemImpl& impl = *item.impl_;
    if (impl.menu || impl.bar) return;
    auto* menu = new QMenu;
    menu->setObjectName(ToQString(item.Name()));
    impl.menu = menu;
    if (!impl.root) impl.action->setMenu(menu);
    // A parent's OnClick runs as its menu opens, so what it sets shows in this opening.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [&item] {
        if (!item.impl_->root) item.Click();
    });
}

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), impl_(std::make_unique<MenuItemImpl>()) {
    impl_->action = std::make_unique<QAction>();
    QAction* action = impl_->action.get();
    // Qt toggles a checkable action on its own; the item's flag stays what code set.
    QObject::connect(action, &QAction::triggered, action, [this] { impl_->action->setChecked(Checked()); });
    // The command runs once the menu has closed, from the message loop.
    QObject::connect(action, &QAction::triggered, action, [this] { Click(); }, Qt::QueuedConnection);
}

TMenuItem::~TMenuItem() {
    if (parent_) parent_->Remove(this);
    SetAction(nullptr);
    for (TMenuItem* item : items_) item->parent_ = nullptr;
    items_.clear();
    impl_->action.reset();
    delete impl_->menu.data();
    delete impl_->bar.data();
}

void TMenuItem::UpdateQt() {
    QAction* action = impl_->action.get();
    action->setSeparator(IsLine());
    // Some styles draw a separator's text beside its line: a line has none.
    action->setText(IsLine() ? QString() : ShownText(caption_, shortCut_));
    action->setCheckable(checked_ || action->isCheckable());
    action->setChecked(checked_);
    action->setEnabled(enabled_);
    action->setVisible(visible_);
}

void TMenuItem::SetCaption(const UnicodeString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    UpdateQt();
}

void TMenuItem::SetChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    UpdateQt();
}

void TMenuItem::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    UpdateQt();
}

void TMenuItem::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    UpdateQt();
}

void TMenuItem::SetShortCut(TShortCut shortCut) {
    if (shortCut == shortCut_) return;
    shortCut_ = shortCut;
    UpdateQt();
}

void TMenuItem::SetAction(TAction* action) {
    if (action == action_) return;
    if (action_) {
        auto& clients = action_->clients_;
        clients.erase(std::remove(clients.begin(), clients.end(), this), clients.end());
    }
    action_ = action;
    if (action_) {
        action_->clients_.push_back(this);
        ActionChanged();
    }
}

void TMenuItem::ActionChanged() {
    if (!action_) return;
    caption_ = action_->Caption();
    checked_ = action_->Checked();
    enabled_ = action_->Enabled();
    visible_ = action_->Visible();
    shortCut_ = action_->ShortCut();
    UpdateQt();
}

TMenuItem* TMenuItem::Items(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return items_[static_cast<size_t>(index)];
}

int TMenuItem::MenuIndex() const {
    if (!parent_) return -1;
    const auto& list = parent_->items_;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
    if (!item || item == this || item->impl_->root) return;
    for (TMenuItem* p = this; p; p = p->parent_) {
        if (p == item) return;
    }
    if (item->parent_) item->parent_->Remove(item);
    index = std::clamp(index, 0, Count());
    QWidget* host = MenuItemAccess::Host(*this);
    QAction* before = index < Count() ? items_[static_cast<size_t>(index)]->impl_->action.get() : nullptr;
    items_.insert(items_.begin() + index, item);
    item->parent_ = this;
    item->UpdateQt();
    host->insertAction(before, item->impl_->action.get());
}

void TMenuItem::Remove(TMenuItem* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return;
    items_.erase(it);
    item->parent_ = nullptr;
    if (QWidget* host = impl_->bar ? static_cast<QWidget*>(impl_->bar) : impl_->menu.data()) {
        host->removeAction(item->impl_->action.get());
    }
}

void TMenuItem::Click() {
    if (OnClick) {
        OnClick(this);
    } else if (action_) {
        action_->Execute();
    }
}

// TMenu

TMenu::TMenu(TComponent* owner, bool bar) : TComponent(owner), root_(std::make_unique<TMenuItem>(nullptr)) {
    MenuItemImpl& impl = MenuItemAccess::Impl(*root_);
    impl.root = true;
    if (bar) impl.bar = new QMenuBar;
}

TMenu::~TMenu() = default;

bool TMenu::IsShortCut(TShortCut shortCut) {
    if (shortCut == 0) return false;
    TMenuItem* root = Items();
    TMenuItem* item = MenuShortCutItem(root, shortCut);
    if (!item) return false;
    // The parents from the top one down; a handler may change the menu, so the path is taken afresh
    // each time, and ends where the item is no longer found below the parent just opened.
    for (size_t depth = 0;; ++depth) {
        std::vector<TMenuItem*> parents;
        for (TMenuItem* p = item->Parent(); p && p != root; p = p->Parent()) parents.insert(parents.begin(), p);
        if (depth >= parents.size()) break;
        TMenuItem* parent = parents[depth];
        if (!parent->Enabled()) return false;
        if (parent->OnClick) parent->OnClick(parent);
        if (MenuShortCutItem(root, shortCut) != item) break;
    }
    // The handlers may have moved the shortcut or changed the tree; what holds now decides.
    item = MenuShortCutItem(root, shortCut);
    if (!item) return false;
    for (TMenuItem* p = item; p && p != root; p = p->Parent()) {
        if (!p->Enabled()) return false;
    }
    item->Click();
    return true;
}

TMainMenu::TMainMenu(TComponent* owner) : TMenu(owner, true) {}

QMenuBar* MenuBarOf(TMainMenu& menu) { return MenuItemAccess::Impl(*menu.Items()).bar; }

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner, false) {}

void TPopupMenu::Popup(int x, int y) {
    if (OnPopup) OnPopup(this);
    TMenuItem* root = Items();
    if (TestHooks().popup) {
        TMenuItem* chosen = nullptr;
        if (TestHooks().popup(*this, chosen)) {
            // As a user's choice: the click comes from the loop, after Popup has returned.
            if (chosen && chosen->Enabled() && chosen->Visible() && !chosen->IsLine() && chosen->Count() == 0) {
                MenuItemAccess::Impl(*chosen).action->trigger();
            }
            return;
        }
    }
    MenuItemAccess::EnsureMenu(*root);
    if (QMenu* menu = MenuItemAccess::Impl(*root).menu) menu->exec(QPoint(x, y));
}

TMenuItem* AddMenuItem(TComponent* owner, TMenuItem* parent, const char16_t* name, const char16_t* caption) {
    auto* item = new TMenuItem(owner);
    if (name) item->SetName(name);
    item->SetCaption(caption);
    parent->Add(item);
    return item;
}

}  // namespace vuvo
