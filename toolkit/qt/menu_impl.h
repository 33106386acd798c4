// The Qt side of the menus, for the forms that show them and the test driver.
#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <memory>

#include "toolkit/menu.h"

namespace vuvo {

struct MenuItemImpl {
    std::unique_ptr<QAction> action;
    // Where the item's own items show: its drop-down menu, or the bar of a main menu's root.
    QPointer<QMenu> menu;
    QPointer<QMenuBar> bar;
    bool root = false;
};

struct MenuItemAccess {
    static MenuItemImpl& Impl(TMenuItem& item) { return *item.impl_; }
    // The item's drop-down menu, made on first use (the root of a pop-up menu has one too).
    static void EnsureMenu(TMenuItem& item);
    static QWidget* Host(TMenuItem& item) {
        MenuItemImpl& impl = *item.impl_;
        if (impl.bar) return impl.bar;
        EnsureMenu(item);
        return impl.menu;
    }
};

// The menu's bar, made with the menu; it lives as long as the menu.
QMenuBar* MenuBarOf(TMainMenu& menu);

}  // namespace vuvo
