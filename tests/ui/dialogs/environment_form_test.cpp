// The environment dialog's own rules: which controls the thumbnail and backup switches enable, when OK is
// refused for a folder name that could not be a file name, the status texts, and the group-name reset.
#include "ui/dialogs/environment_form.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/pagecontrol.h"
#include "toolkit/statusbar.h"
#include "toolkit/string_list.h"
#include "toolkit/testing/driver.h"
#include "ui/languages/message_tables.h"

namespace vuvo {
namespace {

TEST(EnvironmentRules, FolderNamesInUseGuardOk) {
    struct Case {
        bool thumb, folder;
        const char16_t* folderName;
        bool backup;
        const char16_t* backupName;
        bool ok;
        int status;  // the status text: -1 none, else that entry of the dialog's texts
        bool folderEdit, longBox, backupEdit;
    };
    const Case cases[] = {
        {false, true, u"_thumb_", false, u"", true, -1, false, false, false},
        // The folder option still counts while thumbnails are off.
        {false, true, u"a:b", false, u"", false, 0, false, false, false},
        {true, true, u"", false, u"", false, 0, true, true, false},
        {true, true, u"sub/dir", false, u"", false, 0, true, true, false},
        {true, false, u"a:b", false, u"", true, -1, false, true, false},
        // A bad backup name refuses OK without a word.
        {true, true, u"thumbs", true, u"back|up", false, -1, true, true, true},
        {true, true, u"thumbs", true, u"", false, -1, true, true, true},
        {true, true, u"thumbs", true, u"_backup_", true, -1, true, true, true},
        {true, true, u"?", true, u"ok", false, 0, true, true, true},
        {false, false, u"", false, u"bad*", true, -1, false, false, false},
    };
    for (const Case& c : cases) {
        TEnvSettings s;
        s.thumbSave = c.thumb;
        s.thumbFolder = c.folder;
        s.thumbFolderName = c.folderName;
        s.autoBackup = c.backup;
        s.backupFolderName = c.backupName;
        const TEnvControlRules r = EnvControlRules(s);
        const std::string what = std::to_string(&c - cases);
        EXPECT_EQ(r.okEnabled, c.ok) << what;
        EXPECT_EQ(r.status, c.status) << what;
        EXPECT_EQ(r.thumbFolderNameEnabled, c.folderEdit) << what;
        EXPECT_EQ(r.thumbFolderEnabled, c.thumb) << what;
        EXPECT_EQ(r.thumbWidthEnabled, c.longBox) << what;
        EXPECT_EQ(r.backupFolderNameEnabled, c.backupEdit) << what;
    }
}

class EnvironmentDialog : public testing::Test {
protected:
    // Asks the dialog with the script as the user; the answer when OK.
    std::optional<TEnvSettings> Ask(const TEnvRequest& request, std::function<void(TFormEnv&)> script) {
        driver::Session session;
        driver::ExpectModal(u"FormEnv", [script](TForm& f) { script(static_cast<TFormEnv&>(f)); });
        TEnvSettings choice;
        if (!dialog.Ask(request, &choice)) return std::nullopt;
        return choice;
    }
    TFormEnv dialog{nullptr};
};

// The user's own steps run the rule: typing a bad character refuses OK, the folder switch says what it does.
TEST_F(EnvironmentDialog, TypingAndClickingRunTheRule) {
    TEnvRequest request;
    request.settings.thumbSave = true;
    request.settings.thumbFolder = true;
    request.settings.thumbFolderName = u"";
    const std::optional<TEnvSettings> choice = Ask(request, [](TFormEnv& d) {
        EXPECT_FALSE(d.BitBtnOk->Enabled());
        driver::TypeText(*d.EditFolderThumb, u"thumbs");
        EXPECT_TRUE(d.BitBtnOk->Enabled());
        d.EditFolderThumb->SetText(u"thumbs*");
        EXPECT_FALSE(d.BitBtnOk->Enabled());
        EXPECT_EQ(d.StatusBar->SimpleText(), EnvStr(0));
        driver::Click(*d.CheckBoxThumbFolder);
        EXPECT_FALSE(d.CheckBoxThumbFolder->Checked());
        EXPECT_TRUE(d.BitBtnOk->Enabled());
        EXPECT_EQ(d.StatusBar->SimpleText(), EnvStr(2));
        driver::Click(*d.CheckBoxThumbFolder);
        EXPECT_EQ(d.StatusBar->SimpleText(), EnvStr(1));
        EXPECT_FALSE(d.BitBtnOk->Enabled());
        driver::Click(*d.BitBtnOk);  // refused: the dialog stays
        EXPECT_TRUE(d.IsModal());
        driver::Click(*d.BitBtnCancel);
    });
    EXPECT_FALSE(choice);
}

TEST_F(EnvironmentDialog, CreationFillsTheListsAndInitializeResetsOnlyTheGroupNames) {
    TEnvRequest request;
    for (std::u16string& name : request.settings.paletteNames) name = u"x";
    request.settings.layerNames[0] = u"Ink";
    const std::optional<TEnvSettings> choice = Ask(request, [](TFormEnv& dialog) {
        EXPECT_EQ(dialog.ComboBoxTail->Items()->Count(), 2);
        EXPECT_EQ(dialog.ComboBoxTail->Items()->Strings(1), EnvStr(4));
        EXPECT_EQ(dialog.ComboBoxDragType->Items()->Strings(0), EnvStr(5));
        EXPECT_EQ(dialog.ComboBoxDragDir->Items()->Strings(1), EnvStr(8));
        for (TComboBox* box : {dialog.ComboBoxTail, dialog.ComboBoxDragType, dialog.ComboBoxDragDir,
                               dialog.ComboBoxFrameMarginUnit}) {
            EXPECT_EQ(box->ItemIndex(), 0);
        }
        EXPECT_EQ(dialog.ComboBoxFrameMarginUnit->Items()->Strings(1), u"pixel");
        EXPECT_EQ(dialog.EditPalette[3]->Text(), u"x");
        driver::ClickTab(*dialog.PageControl, 1);
        driver::Click(*dialog.ButtonLabelInit);
        driver::Click(*dialog.BitBtnOk);
    });
    ASSERT_TRUE(choice);
    const char16_t* names[] = {u"--", u"A", u"B", u"C", u"D", u"E"};
    for (int i = 0; i < kEnvPaletteNames; ++i) EXPECT_EQ(choice->paletteNames[i], names[i]);
    EXPECT_EQ(choice->layerNames[0], u"Ink");
}

}  // namespace
}  // namespace vuvo
