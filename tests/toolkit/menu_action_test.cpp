// Menus, actions and the shortcut dispatch: what runs, in which order, and who keeps the key.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <string>
#include <vector>

#include "toolkit/action.h"
#include "toolkit/application.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/hook_message.h"
#include "toolkit/menu.h"
#include "toolkit/qt/control_impl.h"
#include "toolkit/qt/menu_impl.h"
#include "toolkit/testing/driver.h"

namespace vuvo {
namespace {

using Log = std::vector<std::string>;

// The owner goes to the constructor and the parent receives the item through Add, so the two can
// differ: the fixture's items are owned by the form but sit under other items. Add appends, so the
// order of calls is the order in the menu. The caption may stay empty for an item that takes its
// text from an action.
TMenuItem* NewItem(TComponent* owner, TMenuItem* parent, const char16_t* name, const char16_t* caption = u"") {
    auto* item = new TMenuItem(owner);
    item->SetName(name);
    item->SetCaption(caption);
    parent->Add(item);
    return item;
}

// Builds one File menu with three children that the tests address by position: index 0 is linked
// to newAction_, index 1 is the "-" line and index 2 is Quit. Adding a child here changes the
// counts expected in ItemsLeaveTheirMenuWhenDeleted.
class Menus : public testing::Test {
protected:
    void SetUp() override {
        form_.SetName(u"MenuForm");
        menu_ = new TMainMenu(&form_);
        fileItem_ = NewItem(&form_, menu_->Items(), u"FileItem", u"File(&F)");
        newItem_ = NewItem(&form_, fileItem_, u"FileNewItem");
        NewItem(&form_, fileItem_, u"N1", u"-");
        quitItem_ = NewItem(&form_, fileItem_, u"FileQuitItem", u"Quit(&X)");
        list_ = new TActionList(&form_);
        newAction_ = new TAction(&form_);
        newAction_->SetName(u"ActionFileNew");
        newAction_->SetActionList(list_);
        newAction_->SetCaption(u"New(&N)...");
        newAction_->SetShortCut(TextToShortCut(u"Ctrl+N"));
        // The action already has its caption and shortcut here, and newItem_ has no caption of its
        // own, so the text the first test reads can come only from the link.
        newItem_->SetAction(newAction_);
        form_.SetMenu(menu_);
        // The client size is set with the menu already attached, so the bar's height must not be
        // taken out of the 200 that TheMenuBarSitsAboveTheClientArea reads back.
        form_.SetClientWidth(300);
        form_.SetClientHeight(200);
        form_.Show();
    }

    // Returns a borrowed pointer to the Qt action held inside the item; callers must not delete
    // it.
    QAction* QtAction(TMenuItem* item) { return MenuItemAccess::Impl(*item).action.get(); }

    TForm form_{nullptr};
    TMainMenu* menu_ = nullptr;
    TMenuItem* fileItem_ = nullptr;
    TMenuItem* newItem_ = nullptr;
    TMenuItem* quitItem_ = nullptr;
    TActionList* list_ = nullptr;
    TAction* newAction_ = nullptr;
    driver::EventLog log_;
};

TEST_F(Menus, LinkedItemsShowTheActionAndFollowIt) {
    QAction* shown = QtAction(newItem_);
    // The Qt text is the caption, a tab and the shortcut's text, joined from two separate
    // properties of the action.
    EXPECT_EQ(shown->text(), "New(&N)...\tCtrl+N");
    EXPECT_TRUE(QtAction(menu_->Items()->Items(0)->Items(1))->isSeparator());
    EXPECT_TRUE(QtAction(menu_->Items()->Items(0)->Items(1))->text().isEmpty()) << "a line shows no \"-\" beside it";
    newAction_->SetChecked(true);
    newAction_->SetEnabled(false);
    // A shortcut of 0 means none, so the tab and everything after it must go from the item's text.
    newAction_->SetShortCut(0);
    EXPECT_TRUE(newItem_->Checked());
    EXPECT_TRUE(shown->isChecked());
    EXPECT_FALSE(shown->isEnabled());
    EXPECT_EQ(shown->text(), "New(&N)...") << "a removed shortcut leaves the item's text";
    // The item's own setter changes the item alone.
    newItem_->SetEnabled(true);
    // The action was disabled above and stays so; the item now differs from the action it is
    // linked to.
    EXPECT_TRUE(shown->isEnabled());
    EXPECT_FALSE(newAction_->Enabled());
    // Qt's own toggling on a click does not change what code set.
    shown->trigger();
    // Triggering a checkable QAction flips its check mark, so the toolkit has to put the value
    // back to the true set through the action.
    EXPECT_TRUE(shown->isChecked());
    // The item outlives its action here and must drop the link, or Action() would return a pointer
    // to a deleted object.
    delete newAction_;
    EXPECT_EQ(newItem_->Action(), nullptr);
}

TEST_F(Menus, TopItemsClickBeforeTheirMenuDropsDownAndTheChosenItemAfterItCloses) {
    fileItem_->OnClick = [&](TObject*) {
        log_.Add("FileItemClick");
        // What the handler sets shows in this opening.
        quitItem_->SetEnabled(true);
    };
    // Quit starts disabled, so ChooseMenu can succeed only if the File item's handler runs, and
    // enables it, before the choice is made.
    quitItem_->SetEnabled(false);
    quitItem_->OnClick = [&](TObject*) { log_.Add("QuitClick"); };
    newAction_->OnExecute = [&](TObject*) { log_.Add("ActionFileNew"); };
    ASSERT_TRUE(driver::ChooseMenu(*quitItem_));
    // Logged after ChooseMenu returns but before messages are processed. QuitClick coming later in
    // the log proves that the click is queued rather than run inside the call.
    log_.Add("menu closed");
    driver::ProcessMessages();
    ASSERT_TRUE(driver::ChooseMenu(*newItem_));
    driver::ProcessMessages();
    EXPECT_EQ(log_.Entries(),
              (Log{"FileItemClick", "menu closed", "QuitClick", "FileItemClick", "ActionFileNew"}));
    // A disabled item cannot be chosen.
    fileItem_->OnClick = nullptr;
    // The File handler had to be cleared first: opening the menu would otherwise enable Quit again
    // and add a log entry.
    quitItem_->SetEnabled(false);
    log_.Clear();
    EXPECT_FALSE(driver::ChooseMenu(*quitItem_));
    driver::ProcessMessages();
    EXPECT_TRUE(log_.Entries().empty());
}

TEST_F(Menus, PopupReturnsBeforeTheChosenItemRuns) {
    driver::Session session;
    auto* popup = new TPopupMenu(&form_);
    popup->SetName(u"PopupMenuBrush");
    auto* snap = NewItem(&form_, popup->Items(), u"ItemSnapNone", u"None");
    NewItem(&form_, popup->Items(), u"ItemSnapPara", u"Parallel");
    popup->OnPopup = log_.Notify("OnPopup");
    snap->OnClick = log_.Notify("ItemSnapNone");
    // The choice is registered before Popup is called, because Popup returns only once the menu
    // has closed.
    driver::ExpectPopup(u"PopupMenuBrush", u"ItemSnapNone");
    popup->Popup(100, 100);
    log_.Add("returned");
    driver::ProcessMessages();
    // Closed without a choice: nothing runs.
    driver::ExpectPopup(u"PopupMenuBrush");
    popup->Popup(100, 100);
    driver::ProcessMessages();
    // The second OnPopup has nothing after it, since that menu closed without a choice. "returned"
    // standing before "ItemSnapNone" shows the deferred click.
    EXPECT_EQ(log_.Entries(), (Log{"OnPopup", "returned", "ItemSnapNone", "OnPopup"}));
}

TEST_F(Menus, ItemsLeaveTheirMenuWhenDeleted) {
    delete quitItem_;
    EXPECT_EQ(fileItem_->Count(), 2);
    // The Qt menu is checked as well as the toolkit's count, so that both lists lose the item; the
    // two left are the New item and the line.
    EXPECT_EQ(MenuItemAccess::Impl(*fileItem_).menu->actions().size(), 2);
    auto* moved = newItem_;
    // Inserting an item that already has a parent moves it: the File item drops from two children
    // to one, and the moved item reports its new parent and index 0.
    menu_->Items()->Insert(0, moved);
    EXPECT_EQ(moved->Parent(), menu_->Items());
    EXPECT_EQ(moved->MenuIndex(), 0);
    EXPECT_EQ(fileItem_->Count(), 1);
    // An item cannot go inside itself.
    moved->Add(menu_->Items());
    fileItem_->Add(fileItem_);
    // Both calls above would make a cycle, the first by putting the root under its own child and
    // the second by putting an item under itself. They must change nothing, so the count is still
    // 1, the line.
    EXPECT_EQ(fileItem_->Count(), 1);
}

TEST_F(Menus, TheMenuBarSitsAboveTheClientArea) {
    // With a menu, the form's widget is not the window itself but lies inside it below the bar,
    // which is why its y equals the bar's height.
    QWidget* window = WidgetOf(form_)->window();
    ASSERT_NE(window, WidgetOf(form_));
    auto* bar = window->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(form_.ClientWidth(), 300);
    EXPECT_EQ(form_.ClientHeight(), 200);
    EXPECT_EQ(WidgetOf(form_)->y(), bar->height());
    // The outer height counts the bar on top of the client height and two fixed amounts: a bar 20
    // high would give 200 + 31 + 8 + 20 = 259.
    EXPECT_EQ(form_.Height(), 200 + 31 + 8 + bar->height());
    // Reading and setting the bounds must both count the bar. If only one did, each round trip
    // would change the client height by the bar's height.
    form_.SetBounds(form_.Left(), form_.Top(), form_.Width(), form_.Height());
    EXPECT_EQ(form_.ClientHeight(), 200) << "outer bounds read and set again keep the client size";
}

// The dispatch table: which key presses run the action, and where the key goes otherwise.
class Dispatch : public testing::Test {
protected:
    // An existing main form is borrowed; otherwise one is created, and owned_ records that
    // TearDown must delete it. The action belongs to the main form while the keys go to tool_, so
    // a logged "action" shows that the dispatch reaches across forms.
    void SetUp() override {
        main_ = Application->MainForm();
        owned_ = main_ == nullptr;
        if (owned_) {
            Application->CreateForm(ownMain_);
            main_ = ownMain_;
        }
        list_ = new TActionList(main_);
        action_ = new TAction(main_);
        action_->SetActionList(list_);
        action_->OnExecute = [this](TObject*) { log_.Add("action"); };
        tool_.SetName(u"FormTool");
        combo_ = new TComboBox(&tool_);
        combo_->SetParent(&tool_);
        edit_ = new TEdit(&tool_);
        edit_->SetParent(&tool_);
        edit_->SetTop(40);
        // The key is logged as its number, so Ctrl+N arriving at the form reads "form key 78", the
        // code of 'N'.
        tool_.OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) { log_.Add("form key " + std::to_string(key)); };
        tool_.Show();
    }
    // The action and list are deleted by hand because a borrowed main form outlives the test, and
    // a remaining action would keep its shortcut and a handler that points at this fixture. They
    // go before the main form, which owns them.
    void TearDown() override {
        delete action_;
        delete list_;
        if (owned_) delete ownMain_;
    }

    TForm* main_ = nullptr;
    TForm* ownMain_ = nullptr;
    bool owned_ = false;
    TActionList* list_ = nullptr;
    TAction* action_ = nullptr;
    TForm tool_{nullptr};
    TComboBox* combo_ = nullptr;
    TEdit* edit_ = nullptr;
    driver::EventLog log_;
};

TEST_F(Dispatch, ShortcutsRunEnabledActionsWhereverTheFocusIs) {
    CHookMessage hook;
    // The main window's menu item that shows the action.
    auto* menu = new TMainMenu(main_);
    auto* item = new TMenuItem(main_);
    menu->Items()->Add(item);
    item->SetAction(action_);
    // One key press. The focus text selects a branch in the loop below, and editAfter is compared
    // with the edit's text only when it is not null.
    struct Row {
        const char* focus;
        const char16_t* shortcut;
        bool actionEnabled;
        bool itemEnabled;
        Log expected;
        const char16_t* editAfter = nullptr;
    };
    const Row rows[] = {
        {"form", u"Ctrl+N", true, true, {"action"}},
        {"form", u"Ctrl+N", false, true, {"form key 78"}},
        // The item's own state never gates the key.
        {"form", u"Ctrl+N", true, false, {"action"}},
        {"form", u"Ctrl+N", false, false, {"form key 78"}},
        {"form", u"B", true, true, {"action"}},
        {"hooked combo", u"B", true, true, {"action"}},
        {"hooked combo", u"Ctrl+N", false, true, {"form key 78"}},
        // Text entry wins over keys without Ctrl or Alt.
        {"edit", u"B", true, true, {}, u"b"},
        {"edit", u"Del", true, true, {}, u""},
        {"edit", u"Ctrl+N", true, false, {"action"}},
        {"edit", u"F5", true, true, {"action"}},
        {"form", u"Shift+F5", true, true, {"action"}},
    };
    for (const Row& row : rows) {
        const std::string focus = row.focus;
        // The hook is cleared for each row, so a "hooked combo" row does not affect the rows after
        // it.
        hook.Set(nullptr, nullptr, 0);
        if (focus == "form") {
            WidgetOf(tool_)->setFocus();
        } else if (focus == "hooked combo") {
            hook.Set(&tool_, combo_, 7);
            combo_->SetFocus();
        } else {
            edit_->SetFocus();
            // Emptied so that the text compared afterwards comes from this row's key alone.
            edit_->SetText(u"");
        }
        // The shortcut packs the key in its low byte and the modifiers in separate flag bits.
        // Ctrl+N is thus sent as key 78 with ssCtrl, and plain B as key 66 without modifiers,
        // which the edit turns into "b".
        const TShortCut sc = TextToShortCut(row.shortcut);
        action_->SetShortCut(sc);
        action_->SetEnabled(row.actionEnabled);
        // Set after the action's state, because a linked item follows its action and the action's
        // setter could overwrite the row's value.
        item->SetEnabled(row.itemEnabled);
        TShiftState shift;
        if (sc & scShift) shift << ssShift;
        if (sc & scCtrl) shift << ssCtrl;
        if (sc & scAlt) shift << ssAlt;
        log_.Clear();
        driver::KeyDown(tool_, sc & 0xFF, shift);
        EXPECT_EQ(log_.Entries(), row.expected)
            << row.focus << " " << driver::Utf8(row.shortcut) << " action " << row.actionEnabled << " item "
            << row.itemEnabled;
        if (row.editAfter) {
            EXPECT_EQ(edit_->Text(), row.editAfter) << driver::Utf8(row.shortcut);
        }
    }
    // Both are owned by the main form, which may outlive this test, so they are removed here while
    // the action they show still exists.
    delete item;
    delete menu;
}

// OnUpdate decides before the key runs, whatever state the action was left in: the key of an action its
// update disables goes on to the form, and one its update enables runs.
TEST_F(Dispatch, OnUpdateDecidesBeforeTheKeyRuns) {
    WidgetOf(tool_)->setFocus();
    action_->SetShortCut(TextToShortCut(u"Ctrl+N"));
    bool allowed = false;
    int updates = 0;
    // The handler sets the state from allowed on each update, so the value set before the key
    // press must not matter. With enabledBefore false and allow true, the action still runs.
    action_->OnUpdate = [&](TObject*) {
        ++updates;
        action_->SetEnabled(allowed);
    };
    for (const bool enabledBefore : {true, false}) {
        for (const bool allow : {false, true}) {
            action_->SetEnabled(enabledBefore);
            allowed = allow;
            log_.Clear();
            driver::KeyDown(tool_, 'N', TShiftState() << ssCtrl);
            EXPECT_EQ(log_.Entries(), allow ? Log{"action"} : Log{"form key 78"})
                << "enabled before " << enabledBefore << " allowed " << allow;
            EXPECT_EQ(action_->Enabled(), allow);
        }
    }
    // Four key presses give four updates, so the dispatch asks exactly once per key, also for an
    // action that was disabled.
    EXPECT_EQ(updates, 4);
    // The handler refers to local variables and the action lives on until TearDown, so it is
    // detached before they go out of scope.
    action_->OnUpdate = nullptr;
}

TEST_F(Dispatch, NoShortcutRunsUnderAModalForm) {
    driver::Session session;
    action_->SetShortCut(TextToShortCut(u"Ctrl+N"));
    TForm dialog(nullptr);
    dialog.SetName(u"FormDialog");
    // The callback runs while ShowModal is waiting, and setting the modal result ends that wait.
    // The key is sent both to the dialog and to the form behind it; the empty log shows that tool_
    // does not even get its OnKeyDown.
    driver::ExpectModal(u"FormDialog", [&](TForm& form) {
        driver::KeyDown(form, 'N', TShiftState() << ssCtrl);
        driver::KeyDown(tool_, 'N', TShiftState() << ssCtrl);
        form.SetModalResult(mrOk);
    });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_TRUE(log_.Entries().empty());
    // The same key on the same form works again once the dialog has closed, so the block lasts
    // only as long as the modal state.
    driver::KeyDown(tool_, 'N', TShiftState() << ssCtrl);
    EXPECT_EQ(log_.Entries(), (Log{"action"}));
}

// A dialog's own menu keys (the 3D editor's Ctrl+B adds a box): the dialog's enabled item runs once and
// takes the key, modal or not; under a modal dialog the main form's action stays blocked, and a disabled
// item leaves the key to the dialog's OnKeyDown. The item's menu opens first, as on the way to it.
TEST_F(Dispatch, AFormsOwnMenuItemsTakeTheirKeysAlsoWhenModal) {
    TForm dialog(nullptr);
    dialog.SetName(u"Form3D");
    auto* menu = new TMainMenu(&dialog);
    TMenuItem* object = NewItem(&dialog, menu->Items(), u"ObjectItem", u"Object(&O)");
    TMenuItem* addBox = NewItem(&dialog, object, u"ObjectAddBoxItem", u"Add Box");
    addBox->SetShortCut(TextToShortCut(u"Ctrl+B"));
    dialog.SetMenu(menu);
    bool fullList = false;
    // Decides the item's state when its menu opens. The dispatch must therefore run this handler
    // before it tests whether the item is enabled, or it would act on the state left by the
    // previous row.
    object->OnClick = [&](TObject*) {
        log_.Add("object menu");
        addBox->SetEnabled(!fullList);
    };
    addBox->OnClick = [&](TObject*) { log_.Add("add box"); };
    dialog.OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) { log_.Add("dialog key " + std::to_string(key)); };
    EXPECT_EQ(MenuItemAccess::Impl(*addBox).action->text(), "Add Box\tCtrl+B");
    struct Row {
        bool modal;
        bool full;  // the list is full: opening the menu disables the item
        char key;
        const char16_t* mainKey;  // the main form's action's shortcut
        Log ran;
    };
    // With a full list the key passes on: to the dialog's OnKeyDown when modal, to the main form's
    // action when not. Ctrl+Q matches no item of the dialog, so its rows have no "object menu"
    // entry.
    const Row rows[] = {
        {true, false, 'B', u"Ctrl+B", {"object menu", "add box"}},
        {true, false, 'B', u"", {"object menu", "add box"}},
        {true, true, 'B', u"Ctrl+B", {"object menu", "dialog key 66"}},
        {true, false, 'Q', u"Ctrl+Q", {"dialog key 81"}},
        {false, false, 'B', u"Ctrl+B", {"object menu", "add box"}},
        {false, true, 'B', u"Ctrl+B", {"object menu", "action"}},
        {false, false, 'Q', u"Ctrl+Q", {"action"}},
    };
    for (const Row& row : rows) {
        fullList = row.full;
        action_->SetShortCut(TextToShortCut(row.mainKey));
        log_.Clear();
        if (row.modal) {
            driver::Session session;
            driver::ExpectModal(u"Form3D", [&](TForm& form) {
                driver::KeyDown(form, row.key, TShiftState() << ssCtrl);
                form.SetModalResult(mrOk);
            });
            EXPECT_EQ(dialog.ShowModal(), mrOk);
        } else {
            dialog.Show();
            driver::Activate(dialog);
            driver::KeyDown(dialog, row.key, TShiftState() << ssCtrl);
            dialog.Hide();
        }
        // Anything still queued runs before the comparison, so a second run of the item would show
        // up in the log.
        driver::ProcessMessages();
        EXPECT_EQ(log_.Entries(), row.ran)
            << (row.modal ? "modal" : "shown") << (row.full ? " full" : "") << " Ctrl+" << row.key << " main "
            << driver::Utf8(row.mainKey);
    }
}

TEST_F(Dispatch, OnMessageSeesKeyRecordsFirstAndMayDropThem) {
    std::vector<TMsg> seen;
    bool drop = false;
    // Stores a copy of each record and then drops it or lets it pass as drop says. It refers to
    // locals, so it is detached from Application before the test ends.
    Application->OnMessage = [&](TMsg& msg, bool& handled) {
        seen.push_back(msg);
        handled = drop;
    };
    WidgetOf(tool_)->setFocus();
    driver::KeyDown(tool_, vk::Space);
    driver::KeyDown(tool_, vk::Space, TShiftState(), true);
    driver::KeyUp(tool_, vk::Space);
    driver::KeyDown(tool_, vk::Menu, TShiftState() << ssAlt);
    drop = true;
    driver::KeyDown(tool_, 'A');
    Application->OnMessage = nullptr;
    // Five records were seen but only three reached OnKeyDown: the key-up is not a key-down, and
    // 'A' was dropped. The size is asserted because the lines below index into the vector.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].message, WM_KEYDOWN);
    EXPECT_EQ(seen[0].wParam, 0x20u);
    EXPECT_EQ(seen[0].hwnd, tool_.Handle());
    // Bit 30 of lParam tells that the key was already down before this message.
    EXPECT_EQ(seen[1].lParam & (1 << 30), 1 << 30) << "a repeated key-down";
    EXPECT_EQ(seen[2].message, WM_KEYUP);
    EXPECT_EQ(seen[3].message, WM_SYSKEYDOWN);
    EXPECT_EQ(seen[3].wParam, 0x12u);
    // Bit 29 of lParam tells that Alt was held, which goes with the WM_SYSKEYDOWN form of the
    // message.
    EXPECT_NE(seen[3].lParam & (1 << 29), 0);
    EXPECT_EQ(log_.Entries(), (Log{"form key 32", "form key 32", "form key 18"})) << "a dropped key reaches no one";
}

}  // namespace
}  // namespace vuvo
