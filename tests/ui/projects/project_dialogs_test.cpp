// The new-project and page-add dialogs: the settings copied in their groups and held to the project's
// limits, the presets, units and resolution rules, the file-name rule and the lists; and the remove
// dialog's texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/text/text_encoding.h"
#include "engine/layer/layer_types.h"
#include "engine/text/engine_strings.h"
#include "toolkit/application.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/pagecontrol.h"
#include "toolkit/statusbar.h"
#include "toolkit/string_list.h"
#include "toolkit/testing/driver.h"
#include "ui/projects/new_project_form.h"
#include "ui/projects/page_add_form.h"
#include "ui/projects/project_form.h"

namespace vuvo {
namespace {

namespace fs = std::filesystem;

// Each group stops at its first text that is no number; the later groups still run.
TEST(NewProjectSettings, CopiedInGroupsAndHeldToTheLimits) {
    // The texts go in and the values from pages onward are expected out. Page count and first page
    // form one group, size and resolution another. With "x" as the count, the readable "5" after
    // it is skipped too and 3 and 7 stay, yet the second group still sets 25.8, 36.4 and 600.
    struct Case {
        const char* what;
        bool setPageCount;
        const char16_t *pageNum, *pageBegin, *width, *height, *dpi;
        int pages, begin;
        double pageWidth, pageHeight;
        // A text that is no number leaves the old 96, but a number out of range is replaced: 0
        // gives 600 and 50000 gives 10000.
        int expectDpi;
    } cases[] = {
        {"the defaults", true, u"8", u"1", u"25.8", u"36.4", u"600", 8, 1, 25.8, 36.4, 600},
        {"no pages", true, u"0", u"2", u"25.8", u"36.4", u"600", 0, 2, 25.8, 36.4, 600},
        {"a negative count", true, u"-5", u"2", u"25.8", u"36.4", u"600", 0, 2, 25.8, 36.4, 600},
        {"too many pages", true, u"100000", u"1", u"25.8", u"36.4", u"600", 9999, 1, 25.8, 36.4, 600},
        {"a count that is no number", true, u"x", u"5", u"25.8", u"36.4", u"600", 3, 7, 25.8, 36.4, 600},
        {"a first page that is no number", true, u"4", u"y", u"25.8", u"36.4", u"600", 4, 7, 25.8, 36.4, 600},
        {"the property command", false, u"1", u"5", u"25.8", u"36.4", u"600", 3, 5, 25.8, 36.4, 600},
        {"a width that is no number", true, u"3", u"7", u"w", u"10", u"300", 3, 7, 1.0, 2.0, 96},
        {"a height that is no number", true, u"3", u"7", u"20", u"h", u"300", 3, 7, 20, 2.0, 96},
        {"a dpi that is no number", true, u"3", u"7", u"20", u"30", u"d", 3, 7, 20, 30, 96},
        {"a dpi below 1", true, u"3", u"7", u"20", u"30", u"0", 3, 7, 20, 30, 600},
        {"a dpi too high", true, u"3", u"7", u"2", u"3", u"50000", 3, 7, 2, 3, 10000},
    };
    for (const Case& c : cases) {
        CDidudProjectView p;
        // These starting values differ from the texts in the failing groups, so 3, 7, 1.0, 2.0 or
        // 96 in the expected columns shows that a setting was left alone.
        p.SetPageNum(3);
        p.pageBegin = 7;
        p.pageWidth = 1.0;
        p.pageHeight = 2.0;
        p.dpi = 96;
        TNewProjectChoice choice;
        choice.pageNum = c.pageNum;
        choice.pageBegin = c.pageBegin;
        choice.width = c.width;
        choice.height = c.height;
        choice.dpi = c.dpi;
        // Centimetres matter for the row with the highest dpi: 2 x 3 cm at 10000 dpi is about 7874
        // x 11811 pixels, and that size comes through unchanged.
        choice.unitX = kProjectUnitCm;
        choice.unitY = kProjectUnitCm;
        choice.pageDir = 1;
        choice.nombre = true;
        choice.type = 1;
        choice.layerType = 3;
        // With setPageCount false the count text is ignored: "1" leaves the 3 pages as they are,
        // while the first page still becomes 5.
        NewProjectSetSetting(choice, c.setPageCount, p);
        EXPECT_EQ(p.PageNum(), c.pages) << c.what;
        EXPECT_EQ(p.pageBegin, c.begin) << c.what;
        EXPECT_DOUBLE_EQ(p.pageWidth, c.pageWidth) << c.what;
        EXPECT_DOUBLE_EQ(p.pageHeight, c.pageHeight) << c.what;
        EXPECT_EQ(p.dpi, c.expectDpi) << c.what;
        // The groups after a failure run all the same.
        EXPECT_EQ(p.pageDir, 1) << c.what;
        EXPECT_TRUE(p.nombre) << c.what;
        EXPECT_EQ(p.unitX, kProjectUnitCm) << c.what;
        EXPECT_EQ(p.type, 1) << c.what;
        EXPECT_EQ(p.layerType, 3) << c.what;
    }
    // A size that stands for more pixels than a document may have is brought back to the largest.
    CDidudProjectView p;
    TNewProjectChoice big;
    big.width = u"99999";
    big.height = u"0.001";
    // In pixel units the two sides are held separately, the width coming down to the largest side
    // and the height going up from 0.001 to one whole pixel.
    big.unitX = big.unitY = kProjectUnitPixel;
    NewProjectSetSetting(big, false, p);
    EXPECT_EQ(p.PixelWidth(), kProjectMaxPixelSide);
    EXPECT_EQ(p.PixelHeight(), 1);
}

// Ask turns the modal result into its answer, so each handler has to be registered before the Ask
// it serves. One dialog object serves both calls, which also checks that the second takes its
// values from the project and keeps nothing of the first.
TEST(NewProjectDialog, PresetsStatusAndTheSettingsOfAProject) {
    TFormNewProject dialog(nullptr);
    driver::Session session;
    TNewProjectChoice choice;
    session.ExpectModal(u"FormNewProject", [](TForm& f) {
        auto& d = static_cast<TFormNewProject&>(f);
        EXPECT_EQ(d.Caption(), u"New");
        EXPECT_TRUE(d.ComboBoxPageNum->Enabled());
        EXPECT_EQ(d.EditWidth->Text(), u"25.8");
        EXPECT_EQ(d.EditHeight->Text(), u"36.4");
        // Index 1 is centimetres and index 0 pixels, as the property command below shows.
        EXPECT_EQ(d.ComboBoxX->ItemIndex(), 1);
        // 25.8 cm / 2.54 * 600 is 6094.5 and 36.4 cm / 2.54 * 600 is 8598.4.
        EXPECT_EQ(d.StatusBar->SimpleText(), u"6094 * 8598 pixel");
        driver::Select(*d.ComboBoxType, 1);
        EXPECT_EQ(d.EditWidth->Text(), u"21.0");
        EXPECT_EQ(d.EditHeight->Text(), u"29.8");
        d.ComboBoxDpi->SetText(u"350");
        driver::Select(*d.ComboBoxDpi, 3);
        EXPECT_EQ(d.ComboBoxType->ItemIndex(), -1) << "a new resolution is no preset any more";
        EXPECT_EQ(d.EditWidth->Text(), u"21") << "the physical size stays";
        // 21 / 2.54 * 350 is 2893.7, shown as 2894, so the pixels are rounded to the nearest and
        // not cut off.
        EXPECT_EQ(d.StatusBar->SimpleText(), u"2894 * 4106 pixel");
        d.SetModalResult(mrOk);
    });
    // The request gives the caption, whether the page count may be edited, and the project to read
    // from; with a null project the dialog shows its defaults.
    ASSERT_TRUE(dialog.Ask({u"New", true, nullptr}, &choice));
    EXPECT_EQ(choice.type, -1);
    EXPECT_EQ(choice.pageNum, u"8");
    CDidudProjectView project;
    NewProjectSetSetting(choice, true, project);
    EXPECT_EQ(project.type, -1);
    EXPECT_EQ(project.dpi, 350);
    EXPECT_EQ(project.PageNum(), 8);

    // The property command: the project's own values, the page count greyed; Cancel answers nothing.
    project.unitX = kProjectUnitPixel;
    project.unitY = kProjectUnitPixel;
    project.pageWidth = 2480;
    project.pageHeight = 3508;
    project.dpi = 300;
    session.ExpectModal(u"FormNewProject", [](TForm& f) {
        auto& d = static_cast<TFormNewProject&>(f);
        EXPECT_FALSE(d.ComboBoxPageNum->Enabled());
        EXPECT_EQ(d.EditWidth->Text(), u"2480");
        EXPECT_EQ(d.ComboBoxX->ItemIndex(), 0);
        EXPECT_EQ(d.ComboBoxDpi->Text(), u"300");
        // In pixel units the size is already the pixel count, so the 300 dpi has no part in this
        // text.
        EXPECT_EQ(d.StatusBar->SimpleText(), u"2480 * 3508 pixel");
        d.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(dialog.Ask({u"Settings", false, &project}, &choice));
}

// Gives each test an empty folder of its own, as a byte path for the file system calls and as
// UTF-16 for the dialog code. Both end in a slash, so file names are appended directly.
class PageAddTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "pimola-pageadd-XXXXXX").string();
        // mkdtemp writes the real name over the X characters in place, so pattern is the folder's
        // path only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern + "/";
        folder = utf8_to_unicode(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string dir;
    std::u16string folder;
};

TEST_F(PageAddTest, TheNameRuleAndTheLists) {
    std::ofstream(dir + "0001.pmp") << "x";
    std::ofstream(dir + "Other.PMP") << "x";
    std::ofstream(dir + "notes.txt") << "x";
    fs::create_directories(dir + "sub.pmp");
    // A new page needs a valid, free name. A template page needs a chosen template as well, and
    // stays off with no message until it has one. A file page ignores the name and needs the
    // thumbnail: "0001" is taken, yet it passes. Names come without the extension, so "0001"
    // collides with 0001.pmp.
    struct Case {
        TPageAddKind kind;
        const char16_t* name;
        bool templateChosen, thumb;
        bool ok;
        const char16_t* status;
    } cases[] = {
        {TPageAddKind::New, u"0002", false, false, true, u""},
        {TPageAddKind::New, u"0001", false, false, false, kPageAddTaken},
        {TPageAddKind::New, u"", false, false, false, kPageAddInvalid},
        {TPageAddKind::New, u"a/b", false, false, false, kPageAddInvalid},
        {TPageAddKind::New, u"a:b", false, false, false, kPageAddInvalid},
        {TPageAddKind::New, u"..", false, false, false, kPageAddInvalid},
        {TPageAddKind::Template, u"0002", false, false, false, u""},
        {TPageAddKind::Template, u"0002", true, false, true, u""},
        {TPageAddKind::Template, u"0001", true, false, false, kPageAddTaken},
        {TPageAddKind::File, u"", false, false, false, kPageAddFolderOnly},
        {TPageAddKind::File, u"0001", false, true, true, kPageAddFolderOnly},
    };
    for (const Case& c : cases) {
        const TPageAddState s = PageAddState(c.kind, folder, c.name, c.templateChosen, c.thumb);
        EXPECT_EQ(s.ok, c.ok) << driver::Utf8(c.name) << " kind " << static_cast<int>(c.kind);
        EXPECT_EQ(s.status, c.status) << driver::Utf8(c.name);
        EXPECT_EQ(s.nameEnabled, c.kind != TPageAddKind::File);
    }
    std::vector<std::u16string> names = PageAddList(folder);
    // Sorted first, so that the check does not depend on the order in which the folder is listed.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::u16string>{u"0001.pmp", u"Other.PMP"})) << "files only, any case of .pmp";
    EXPECT_TRUE(PageAddList(folder + u"missing/").empty());

    TPageAddChoice choice;
    // The first pair is spelled out because the braced ones after it take their type from it.
    for (const auto& [dpi, expect] : {std::pair{u"300", 300}, {u"x", 600}, {u"0", 600}, {u"99999", 10000}}) {
        choice.dpi = dpi;
        EXPECT_EQ(PageAddDpi(choice), expect) << driver::Utf8(dpi);
    }
    EXPECT_EQ(PageAddLayerType(3), kLayerVector);
    EXPECT_EQ(PageAddLayerType(9), kLayer1);
}

// The dialog on the project's paper: its own size only while "Use Project Settings" is off, a resolution
// from the list keeps the pixels, and ticking the box again brings the project's size back.
TEST_F(PageAddTest, TheProjectsPaperAndItsOwn) {
    // This file makes the proposed name 0003 a taken one, so the dialog opens with OK off until
    // the name is edited.
    std::ofstream(dir + "0003.pmp") << "x";
    CDidudProjectView project;
    project.unitX = project.unitY = kProjectUnitCm;
    project.pageWidth = 21.0;
    project.pageHeight = 29.8;
    project.dpi = 300;
    TFormPageAdd dialog(nullptr);
    TPageAddRequest request{folder, u"", &project, u"0003"};
    driver::Session session;
    TPageAddChoice choice;
    session.ExpectModal(u"FormPageAdd", [](TForm& f) {
        auto& d = static_cast<TFormPageAdd&>(f);
        EXPECT_EQ(d.StatusBar->SimpleText(), kPageAddTaken) << "the proposed name is taken";
        EXPECT_FALSE(d.BitBtnOk->Enabled());
        EXPECT_FALSE(d.EditWidth->Enabled());
        d.EditFilename->SetText(u"0004");
        EXPECT_TRUE(d.BitBtnOk->Enabled());
        // The box starts ticked, so this click clears it and frees the size fields, which still
        // hold the project's values.
        driver::Click(*d.CheckBoxProject);
        EXPECT_TRUE(d.EditWidth->Enabled());
        EXPECT_EQ(d.EditWidth->Text(), u"21");
        // 21 cm at 300 dpi is 2480.3 pixels, and the same pixels at 600 dpi are 10.5 cm. The
        // new-project dialog does the opposite: it keeps the centimetres and changes the pixels.
        d.ComboBoxDpi->SetText(u"600");
        driver::Select(*d.ComboBoxDpi, 2);
        EXPECT_EQ(d.EditWidth->Text(), u"10.5") << "the pixels stay, the cm halve";
        EXPECT_EQ(d.ComboBoxType->ItemIndex(), -1);
        driver::Click(*d.CheckBoxProject);
        EXPECT_EQ(d.EditWidth->Text(), u"21") << "the project's size again";
        EXPECT_EQ(d.ComboBoxDpi->Text(), u"300");
        d.SetModalResult(mrOk);
    });
    ASSERT_TRUE(dialog.Ask(request, &choice));
    EXPECT_EQ(choice.kind, TPageAddKind::New);
    EXPECT_EQ(choice.fileName, u"0004");
    // 21 / 2.54 * 300 is 2480.31; the choice carries the fraction, hence the tolerance.
    EXPECT_NEAR(choice.pixelWidth, 2480.3, 0.1);
    EXPECT_EQ(PageAddDpi(choice), 300);
}

TEST(ProjectRemoveDialog, TargetsAndListFromTheCurrentPage) {
    // The expected texts below are the English ones, so the language is set before any text is
    // built.
    SetSLocale(kLanguageEnglish);
    CDidudProjectView p;
    p.SetPageNum(3);
    p.pages[2].fileName = u"c.pmp";
    p.pages[1].fileName = u"b.pmp";
    // An index from 0: page 1 is the one shown as p.2.
    p.currentPage = 1;
    TProjectDeleteTexts one = ProjectRemoveText(p, 1);
    EXPECT_EQ(one.target, u"Delete Page (Only p.2)");
    EXPECT_EQ(one.pages, (std::vector<std::u16string>{u"b.pmp"}));
    p.pages[2].fileName.clear();
    // The range is counted from the current page, 2 + 4 - 1 = 5, although the project has three
    // pages. The list stops at the last real page and so has two entries, the one without a file
    // shown as "Uncreated".
    TProjectDeleteTexts many = ProjectRemoveText(p, 4);
    EXPECT_EQ(many.target, u"Delete Pages (From p.2 to p.5)");
    EXPECT_EQ(many.pages, (std::vector<std::u16string>{u"b.pmp", u"Uncreated"}));
    // The language outlives the test, so Japanese is set again for those that follow. The checks
    // above are EXPECTs, which do not leave the test early, so a failed one still reaches this
    // line.
    SetSLocale(kLanguageJapanese);
}

}  // namespace
}  // namespace vuvo
