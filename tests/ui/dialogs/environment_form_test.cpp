// The environment dialog's own rules: which controls the thumbnail and backup switches enable, when OK is
// refused for a folder name that could not be a file name, the status texts, and the group-name reset.
#include "ui/dialogs/environment_form.h"

#include <gtest/gtest.h>

#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/pagecontrol.h"
#include "toolkit/statusbar.h"
#include "toolkit/testing/driver.h"
#include "ui/languages/message_tables.h"

namespace vuvo {
namespace {

class EnvironmentDialog : public testing::Test {
protected:
    TFormEnv dialog{nullptr};
};

TEST_F(EnvironmentDialog, FolderNamesInUseGuardOk) {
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
        dialog.CheckBoxThumb->SetChecked(c.thumb);
        dialog.CheckBoxThumbFolder->SetChecked(c.folder);
        dialog.EditFolderThumb->SetText(c.folderName);
        dialog.CheckBoxBackup->SetChecked(c.backup);
        dialog.EditFolderBackup->SetText(c.backupName);
        dialog.UpdateControl();
        const std::string what = std::to_string(&c - cases);
        EXPECT_EQ(dialog.BitBtnOk->Enabled(), c.ok) << what;
        EXPECT_EQ(dialog.StatusBar->SimpleText(), c.status < 0 ? UnicodeString() : UnicodeString(EnvStr(c.status)))
            << what;
        EXPECT_EQ(dialog.EditFolderThumb->Enabled(), c.folderEdit) << what;
        EXPECT_EQ(dialog.CheckBoxThumbFolder->Enabled(), c.thumb) << what;
        EXPECT_EQ(dialog.ComboBoxLong->Enabled(), c.longBox) << what;
        EXPECT_EQ(dialog.EditFolderBackup->Enabled(), c.backupEdit) << what;
    }
}

// The user's own steps run the rule: typing a bad character refuses OK, the folder switch says what it does.
TEST_F(EnvironmentDialog, TypingAndClickingRunTheRule) {
    dialog.CheckBoxThumb->SetChecked(true);
    dialog.CheckBoxThumbFolder->SetChecked(true);
    dialog.EditFolderThumb->SetText(u"");
    dialog.UpdateControl();
    EXPECT_FALSE(dialog.BitBtnOk->Enabled());
    driver::TypeText(*dialog.EditFolderThumb, u"thumbs");
    EXPECT_TRUE(dialog.BitBtnOk->Enabled());
    dialog.EditFolderThumb->SetText(u"thumbs*");
    EXPECT_FALSE(dialog.BitBtnOk->Enabled());
    EXPECT_EQ(dialog.StatusBar->SimpleText(), EnvStr(0));
    driver::Click(*dialog.CheckBoxThumbFolder);
    EXPECT_FALSE(dialog.CheckBoxThumbFolder->Checked());
    EXPECT_TRUE(dialog.BitBtnOk->Enabled());
    EXPECT_EQ(dialog.StatusBar->SimpleText(), EnvStr(2));
    driver::Click(*dialog.CheckBoxThumbFolder);
    EXPECT_EQ(dialog.StatusBar->SimpleText(), EnvStr(1));
    EXPECT_FALSE(dialog.BitBtnOk->Enabled());
}

TEST_F(EnvironmentDialog, CreationFillsTheListsAndInitializeResetsOnlyTheGroupNames) {
    EXPECT_EQ(dialog.ComboBoxTail->Items()->Count(), 2);
    EXPECT_EQ(dialog.ComboBoxTail->Items()->Strings(1), EnvStr(4));
    EXPECT_EQ(dialog.ComboBoxDragType->Items()->Strings(0), EnvStr(5));
    EXPECT_EQ(dialog.ComboBoxDragDir->Items()->Strings(1), EnvStr(8));
    for (TComboBox* box : {dialog.ComboBoxTail, dialog.ComboBoxDragType, dialog.ComboBoxDragDir,
                           dialog.ComboBoxFrameMarginUnit}) {
        EXPECT_EQ(box->ItemIndex(), 0);
    }
    EXPECT_EQ(dialog.ComboBoxFrameMarginUnit->Items()->Strings(1), u"pixel");
    for (TEdit* edit : dialog.EditPalette) edit->SetText(u"x");
    dialog.EditLayer[0]->SetText(u"Ink");
    dialog.PageControl->SetActivePage(dialog.TabSheetGroup);
    driver::Click(*dialog.ButtonLabelInit);
    const char16_t* names[] = {u"--", u"A", u"B", u"C", u"D", u"E"};
    for (int i = 0; i < kEnvPaletteNames; ++i) EXPECT_EQ(dialog.EditPalette[i]->Text(), names[i]);
    EXPECT_EQ(dialog.EditLayer[0]->Text(), u"Ink");
}

}  // namespace
}  // namespace vuvo
