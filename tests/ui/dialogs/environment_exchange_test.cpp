// The environment command on the main window: OK writes every control back, Cancel changes nothing, the
// thumbnail size and rotation step conversions, and the lock controls while a document is open.
#include "ui/main/startup/environment_exchange.h"

#include <gtest/gtest.h>

#include "tests/ui/main/main_window_fixture.h"
#include "toolkit/action.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/testing/driver.h"
#include "toolkit/updown.h"
#include "ui/dialogs/environment_form.h"
#include "ui/main/child_form.h"
#include "ui/main/window_table.h"

namespace vuvo::main_test {
namespace {

// Every control of the dialog moved off the settings' defaults.
void EnvExchangeChangeAll(TFormEnv& d) {
    d.CheckBoxThumb->SetChecked(true);
    d.CheckBoxThumbFolder->SetChecked(false);
    d.EditFolderThumb->SetText(u"thumbs");
    d.ComboBoxLong->SetText(u"300");
    d.CheckBoxText->SetChecked(true);
    d.CheckBoxBackup->SetChecked(true);
    d.EditFolderBackup->SetText(u"old");
    d.CheckBoxAutoSave->SetChecked(false);
    d.CheckBoxFontCaution->SetChecked(false);
    // List choices are set by index; for the tail the index itself is the stored value.
    d.ComboBoxTail->SetItemIndex(1);
    d.UpDownFrameMarginX->SetPosition(7);
    d.UpDownFrameMarginY->SetPosition(100);
    d.ComboBoxFrameMarginUnit->SetItemIndex(1);
    d.CheckBoxSkipGrid->SetChecked(true);
    d.CheckBoxLock->SetChecked(true);
    d.EditLockUser->SetText(u"kei");
    d.CheckBoxNavi->SetChecked(false);
    d.CheckBoxFullPath->SetChecked(true);
    // An empty name is a real choice here: it must be stored empty and not replaced by the
    // default.
    d.EditPalette[0]->SetText(u"");
    d.EditPalette[5]->SetText(u"Skin");
    d.EditLayer[0]->SetText(u"Ink");
    d.EditLayer[13]->SetText(u"Tone");
    // The list runs 90, 45, 30, 15, so index 3 stands for 15 degrees.
    d.ComboBoxRotDeg->SetItemIndex(3);
    d.ComboBoxDragType->SetItemIndex(1);
    d.ComboBoxDragDir->SetItemIndex(1);
    d.CheckBoxRightSpoit->SetChecked(true);
}

// Runs the main window's environment action against a real dialog whose user is a script. The
// fixture owns the dialog, and one dialog serves every opening within a test, so leftovers from an
// earlier opening would show.
class EnvironmentCommand : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Open();
        // The action opens the dialog by itself, so the instance has to be bound before Run is
        // called.
        dialog.reset(BindWindow(new TFormEnv(nullptr)));
    }
    void TearDown() override {
        // Members are destroyed after TearDown has finished, so without this the dialog would
        // outlive the main window's own clean-up.
        dialog.reset();
        MainWindowTest::TearDown();
    }
    // The script is registered before the action runs, because the modal dialog opens inside
    // Execute. Each script has to end the dialog itself, by OK, Cancel or Close.
    void Run(std::function<void(TFormEnv&)> script) {
        driver::Session session;
        session.ExpectModal(u"FormEnv", [script](TForm& f) { script(static_cast<TFormEnv&>(f)); });
        form->Action(u"ActionFileEnv")->Execute();
    }
    std::unique_ptr<TFormEnv> dialog;
};

TEST_F(EnvironmentCommand, OkWritesEveryControl) {
    ASSERT_TRUE(form->Action(u"ActionFileEnv")->Enabled());
    Run([](TFormEnv& d) {
        EnvExchangeChangeAll(d);
        ASSERT_TRUE(d.BitBtnOk->Enabled());
        driver::Click(*d.BitBtnOk);
    });
    // The settings land in three places: the main configuration, the system settings and, for the
    // lock, the window's files object.
    const CMainConfig& c = form->mainConfig;
    EXPECT_TRUE(c.ThumbSave);
    EXPECT_FALSE(c.ThumbFolder);
    EXPECT_EQ(c.ThumbFolderName, u"thumbs");
    EXPECT_EQ(c.ThumbWidth, 300);
    EXPECT_TRUE(c.TextSave);
    EXPECT_TRUE(c.AutoBackup);
    EXPECT_EQ(c.AutoBackupFolderName, u"old");
    EXPECT_FALSE(c.AutoSave);
    EXPECT_FALSE(c.FontCaution);
    EXPECT_EQ(c.TailMode, 1);
    EXPECT_FALSE(c.NaviHQ);
    EXPECT_TRUE(c.DisplayFullPath);
    EXPECT_EQ(c.paletteNames[0], u"");
    // An entry that was not edited keeps its default, which shows that names are written by their
    // own index.
    EXPECT_EQ(c.paletteNames[1], u"A");
    EXPECT_EQ(c.paletteNames[5], u"Skin");
    EXPECT_EQ(c.layerNames[0], u"Ink");
    // Default layer names count from one, so index 1 holds number 2.
    EXPECT_EQ(c.layerNames[1], u"Undefined 2");
    EXPECT_EQ(c.layerNames[13], u"Tone");
    const CDidudSystem& s = form->system;
    EXPECT_EQ(s.frameMarginX, 7);
    EXPECT_EQ(s.frameMarginY, 100);
    EXPECT_EQ(s.frameMarginUnit, 1);  // pixels
    EXPECT_TRUE(s.skipGrid);
    EXPECT_EQ(s.viewRotDeg, 15);
    EXPECT_EQ(s.dragZoomType, 1);
    EXPECT_EQ(s.dragZoomSense, 1);
    EXPECT_TRUE(s.rightSpoit);
    EXPECT_TRUE(form->files->FileLock);
    EXPECT_EQ(form->files->FileLockUser, u"kei");
    // The next opening shows what was stored.
    Run([](TFormEnv& d) {
        EXPECT_EQ(d.ComboBoxLong->Text(), u"300");
        EXPECT_EQ(d.ComboBoxFrameMarginUnit->ItemIndex(), 1);
        EXPECT_EQ(d.ComboBoxRotDeg->ItemIndex(), 3);
        EXPECT_EQ(d.EditLockUser->Text(), u"kei");
        EXPECT_EQ(d.EditPalette[5]->Text(), u"Skin");
        driver::Click(*d.BitBtnCancel);
    });
}

// Cancel, or closing the window, leaves every setting as it was, and the next opening refills the controls.
TEST_F(EnvironmentCommand, CancelChangesNothing) {
    // Full copies taken before the first opening; a reference would change along with the settings
    // and hide a write.
    const CMainConfig before = form->mainConfig;
    const CDidudSystem systemBefore = form->system;
    Run([](TFormEnv& d) {
        EnvExchangeChangeAll(d);
        driver::Click(*d.BitBtnCancel);
    });
    // The same dialog object still held the changed controls when it was cancelled, so the
    // defaults seen here prove that opening fills them from the settings. This round ends with
    // Close, the second way to refuse.
    Run([](TFormEnv& d) {
        EXPECT_FALSE(d.CheckBoxThumb->Checked());
        EXPECT_EQ(d.EditFolderThumb->Text(), u"_thumb_");
        EXPECT_EQ(d.ComboBoxFrameMarginUnit->ItemIndex(), 0);
        EnvExchangeChangeAll(d);
        d.Close();
    });
    const CMainConfig& c = form->mainConfig;
    EXPECT_EQ(c.ThumbSave, before.ThumbSave);
    EXPECT_EQ(c.ThumbFolder, before.ThumbFolder);
    EXPECT_EQ(c.ThumbFolderName, before.ThumbFolderName);
    EXPECT_EQ(c.ThumbWidth, before.ThumbWidth);
    EXPECT_EQ(c.TextSave, before.TextSave);
    EXPECT_EQ(c.AutoBackup, before.AutoBackup);
    EXPECT_EQ(c.AutoBackupFolderName, before.AutoBackupFolderName);
    EXPECT_EQ(c.AutoSave, before.AutoSave);
    EXPECT_EQ(c.FontCaution, before.FontCaution);
    EXPECT_EQ(c.TailMode, before.TailMode);
    EXPECT_EQ(c.NaviHQ, before.NaviHQ);
    EXPECT_EQ(c.DisplayFullPath, before.DisplayFullPath);
    for (int i = 0; i < kEnvPaletteNames; ++i) EXPECT_EQ(c.paletteNames[i], before.paletteNames[i]);
    for (int i = 0; i < kEnvLayerNames; ++i) EXPECT_EQ(c.layerNames[i], before.layerNames[i]);
    const CDidudSystem& s = form->system;
    EXPECT_EQ(s.frameMarginX, systemBefore.frameMarginX);
    EXPECT_EQ(s.frameMarginY, systemBefore.frameMarginY);
    EXPECT_EQ(s.frameMarginUnit, systemBefore.frameMarginUnit);
    EXPECT_EQ(s.skipGrid, systemBefore.skipGrid);
    EXPECT_EQ(s.viewRotDeg, systemBefore.viewRotDeg);
    EXPECT_EQ(s.dragZoomType, systemBefore.dragZoomType);
    EXPECT_EQ(s.dragZoomSense, systemBefore.dragZoomSense);
    EXPECT_EQ(s.rightSpoit, systemBefore.rightSpoit);
    // The lock values live outside the two copies, so they are compared with their defaults
    // directly.
    EXPECT_FALSE(form->files->FileLock);
    EXPECT_EQ(form->files->FileLockUser, u"UserName");
}

TEST_F(EnvironmentCommand, ThumbnailSizeTextAndRotationStep) {
    struct Case {
        const char16_t* text;
        int width;
    };
    // Whole numbers are held to 1 to 2048: 0 and -5 become 1, 4096 becomes 2048, and twenty nines
    // also end at the upper limit. Blanks around the number are ignored. Text that is not a whole
    // number, such as 12x or nothing, ends at 512.
    const Case cases[] = {{u"300", 300}, {u"0", 1},         {u"-5", 1},           {u"4096", 2048},
                          {u"abc", 512}, {u"1024", 1024},   {u" 128 ", 128},      {u"12x", 512},
                          {u"", 512},    {u"2048", 2048},   {u"99999999999999999999", 2048}};
    for (const Case& c : cases) {
        // Set again for each case, since every OK stores a width; otherwise the text abc would
        // follow 4096 and start from 2048.
        form->mainConfig.ThumbWidth = 512;
        const std::u16string text = c.text;
        Run([text](TFormEnv& d) {
            d.ComboBoxLong->SetText(text);
            driver::Click(*d.BitBtnOk);
        });
        EXPECT_EQ(form->mainConfig.ThumbWidth, c.width) << unicode_to_utf8(c.text);
    }
    // A stored step that is not in the list opens at 90, and OK stores 90.
    struct Rot {
        int stored, index, back;
    };
    for (const Rot& r : {Rot{60, 0, 90}, Rot{45, 1, 45}, Rot{30, 2, 30}, Rot{15, 3, 15}, Rot{90, 0, 90}}) {
        // Written straight into the settings, so the index seen in the script comes from the
        // opening and the value afterwards from OK.
        form->system.viewRotDeg = r.stored;
        const int index = r.index;
        Run([index](TFormEnv& d) {
            EXPECT_EQ(d.ComboBoxRotDeg->ItemIndex(), index);
            driver::Click(*d.BitBtnOk);
        });
        EXPECT_EQ(form->system.viewRotDeg, r.back) << r.stored;
    }
}

// With a document open the lock controls are disabled and OK gives their values back unchanged.
TEST_F(EnvironmentCommand, LockControlsWaitForTheDocumentsToClose) {
    // Replaces the fixture's main window with one made through Application. CreateForm hands back
    // a raw pointer, which form then owns.
    form.reset();
    TMainForm* raw = nullptr;
    Application->CreateForm(raw);
    form.reset(raw);
    // Set before the document exists and different from the defaults, so a lost value would be
    // noticed after OK.
    form->files->FileLock = true;
    form->files->FileLockUser = u"mika";
    TMDIChild* child = CreateDocument(64, 64, 300, 2, true, TBpp32{0xFFFFFFFFu}, -1);
    ASSERT_NE(child, nullptr);
    Run([](TFormEnv& d) {
        EXPECT_FALSE(d.CheckBoxLock->Enabled());
        EXPECT_FALSE(d.EditLockUser->Enabled());
        EXPECT_FALSE(d.LabelLockUser->Enabled());
        EXPECT_TRUE(d.CheckBoxLock->Checked());
        EXPECT_EQ(d.EditLockUser->Text(), u"mika");
        // An unrelated switch is changed as well, to show that OK still writes the other settings
        // while the lock is held.
        d.CheckBoxFullPath->SetChecked(true);
        driver::Click(*d.BitBtnOk);
    });
    EXPECT_TRUE(form->files->FileLock);
    EXPECT_EQ(form->files->FileLockUser, u"mika");
    EXPECT_TRUE(form->mainConfig.DisplayFullPath);
    // Deleting the child closes the only document, and the next opening must enable the lock
    // controls again.
    delete child;
    Run([](TFormEnv& d) {
        EXPECT_TRUE(d.CheckBoxLock->Enabled());
        EXPECT_TRUE(d.EditLockUser->Enabled());
        driver::Click(*d.BitBtnCancel);
    });
}

}  // namespace
}  // namespace vuvo::main_test
