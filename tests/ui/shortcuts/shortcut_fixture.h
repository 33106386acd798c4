// The shortcut editor and its key dialog on a table of the test's own, shown as the user meets them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/scripted_ui_services.h"
#include "tests/ui/languages/language_fixture.h"
#include "toolkit/application.h"
#include "toolkit/button.h"
#include "toolkit/label.h"
#include "toolkit/listbox.h"
#include "toolkit/listview.h"
#include "toolkit/string_list.h"
#include "toolkit/testing/driver.h"
#include "ui/shortcuts/shortcut_form.h"
#include "ui/shortcuts/shortcut_input_form.h"

namespace vuvo::shortcut_test {

class ShortcutWindows : public LanguageTest {
protected:
    // The windows are made in the language the test chose first.
    void Open(int language = kLanguageEnglish) {
        SetSLocale(language);
        input = std::make_unique<TFormShortcutInput>(Application);
        editor = std::make_unique<TFormShortcut>(Application);
        input->SetTable(&table);
        editor->SetInputDialog(input.get());
        editor->SetTable(&table);
    }
    void TearDown() override {
        editor.reset();
        input.reset();
        LanguageTest::TearDown();
    }

    // Opens the key dialog from Edit on row `row` of category `category`; the script acts in it.
    void EditRow(int category, int row, std::function<void(TFormShortcutInput&)> script) {
        if (!editor->Visible()) editor->Show();
        if (editor->ListBoxMenu->ItemIndex() != category) driver::Select(*editor->ListBoxMenu, category);
        driver::Select(*editor->ListView, row);
        driver::ExpectModal(u"FormShortcutInput", [script](TForm& form) { script(static_cast<TFormShortcutInput&>(form)); });
        driver::Click(*editor->ButtonEdit);
        driver::ProcessMessages();
    }

    // The rows of the command list: name and binding text.
    std::vector<std::pair<std::u16string, std::u16string>> Rows() const {
        std::vector<std::pair<std::u16string, std::u16string>> rows;
        for (int i = 0; i < editor->ListView->Items()->Count(); ++i) {
            TListItem* item = editor->ListView->Items()->Items(i);
            rows.emplace_back(item->Caption(), item->SubItems()->Count() > 0 ? item->SubItems()->Strings(0) : u"?");
        }
        return rows;
    }
    std::u16string KeyOf(const char16_t* id) const { return table.GetShortcut(id); }

    driver::Session session;
    ScriptedUiServices boxes;
    ScopedUiServices scopedBoxes{&boxes};
    CPimolaShortcut table;
    std::unique_ptr<TFormShortcutInput> input;
    std::unique_ptr<TFormShortcut> editor;
};

inline TShiftState Ctrl() { return TShiftState() << ssCtrl; }
inline TShiftState CtrlShift() { return TShiftState() << ssCtrl << ssShift; }

}  // namespace vuvo::shortcut_test
