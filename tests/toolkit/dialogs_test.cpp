// The open and save dialogs: the filter text as the dialog gets it, the 1-based index both ways, the
// options, the answers of a scripted service and of Qt's dialog.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "tests/toolkit/qt_input.h"
#include "toolkit/dialogs.h"
#include "toolkit/form.h"
#include "toolkit/install.h"
#include "toolkit/qt/control_impl.h"
#include "toolkit/qt/qt_dialog_service.h"
#include "toolkit/testing/driver.h"

namespace vuvo {
namespace {


// The filter text alternates descriptions and pattern lists between bars, and a semicolon
// separates the patterns of one list. Brackets and pattern-like text inside a description are kept
// as they are.
TEST(FileFilter, TextsBecomeEntriesWithTheirDescriptionsUnchanged) {
    struct Row {
        const char16_t* filter;
        std::vector<TFileFilter> entries;
    };
    // The third row shows that empty patterns are dropped: *.tif;;*.tiff; gives two. A description
    // with no pattern at all gets *, and an empty text gives a single entry for all files.
    const Row rows[] = {
        {u"画像ファイル|*.bmp;*.png|pimola+ (*.pmi+.pmibin)|*.pmi;*.pmibin",
         {{u"画像ファイル", {u"*.bmp", u"*.png"}}, {u"pimola+ (*.pmi+.pmibin)", {u"*.pmi", u"*.pmibin"}}}},
        {u"图像文件|*.psd|pimola+项目 (*.pmps)|*.pmps",
         {{u"图像文件", {u"*.psd"}}, {u"pimola+项目 (*.pmps)", {u"*.pmps"}}}},
        {u"𠮷野家 (*.tif)|*.tif;;*.tiff;", {{u"𠮷野家 (*.tif)", {u"*.tif", u"*.tiff"}}}},
        {u"Empty patterns|", {{u"Empty patterns", {u"*"}}}},
        {u"", {{u"All files (*)", {u"*"}}}},
    };
    for (const Row& row : rows) EXPECT_EQ(ParseFileFilter(row.filter), row.entries) << driver::Utf8(row.filter);
}

// Three parts leave the last description without patterns, so its entry becomes the one for all
// files while the complete PNG pair before it stays. In a debug build the block must end the
// process with a message containing pairs; in a build with NDEBUG it runs normally and its inner
// checks count.
TEST(FileFilter, AnUnpairedDescriptionOffersAllFiles) {
    // Debug builds stop at the caller's mistake; the program the user runs offers every file.
    EXPECT_DEBUG_DEATH(
        {
            const std::vector<TFileFilter> entries = ParseFileFilter(u"PNG (*.png)|*.png|Left over");
            ASSERT_EQ(entries.size(), 2u);
            EXPECT_EQ(entries[0], (TFileFilter{u"PNG (*.png)", {u"*.png"}}));
            EXPECT_EQ(entries[1], (TFileFilter{u"All files (*)", {u"*"}}));
            EXPECT_EQ(ParseFileFilter(u"Only a description"), (std::vector<TFileFilter>{{u"All files (*)", {u"*"}}}));
        },
        "pairs");
}

// Each letter becomes a set of its lower and upper case. Digits, wildcards and sets already in
// brackets stay as written, so a?[xy].* changes in its first letter alone.
TEST(FileFilter, PatternsMatchIgnoringCase) {
    struct Row {
        const char16_t* pattern;
        const char16_t* blind;
    };
    const Row rows[] = {
        {u"*.png", u"*.[pP][nN][gG]"},
        {u"*.PMP", u"*.[pP][mM][pP]"},
        {u"*", u"*"},
        {u"*.7z", u"*.7[zZ]"},
        {u"a?[xy].*", u"[aA]?[xy].*"},
    };
    for (const Row& row : rows) EXPECT_EQ(CaseBlindPattern(row.pattern), row.blind) << driver::Utf8(row.pattern);
    // What Qt's dialog gets: the description as written, then the blind patterns.
    EXPECT_EQ(QtNameFilters(ParseFileFilter(u"漫画 (*.pmi+.pmibin)|*.pmi;*.pmibin")),
              QStringList{QString::fromUtf16(u"漫画 (*.pmi+.pmibin) (*.[pP][mM][iI] *.[pP][mM][iI][bB][iI][nN])")});
}

// Four entries, counted from 1 in the tests below: 2 is the .pmi project, 3 is PSD and 4 is PNG.
constexpr const char16_t* kSaveFilter =
    u"pimola+ (*.pmp)|*.pmp|pimola+ (*.pmi+.pmibin)|*.pmi|PSD (*.psd)|*.psd|PNG (*.png)|*.png";

// Each Execute is given its answer by an Expect made before it. The test then reads both sides:
// what the dialog was asked, in Requests, and what it left in the dialog object.
TEST(FileDialogs, ScriptedAnswersAndTheIndexRoundTrip) {
    driver::FileDialogs dialogs;
    TForm owner(nullptr);
    TSaveDialog save(&owner);
    save.SetFilter(kSaveFilter);
    save.SetFilterIndex(3);
    save.SetDefaultExt(u".pmp");
    // ofAllowMultiSelect is set on purpose, to show that a save dialog does not pass it on.
    save.SetOptions(save.Options() | ofOverwritePrompt | ofAllowMultiSelect);
    save.SetFileName(u"Untitled");
    save.SetInitialDir(u"/tmp/comics/");
    dialogs.Expect([](const TFileDialogRequest&) { return driver::Chosen({u"/tmp/comics/page.png"}, 4); });
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName(), u"/tmp/comics/page.png");
    EXPECT_EQ(save.FilterIndex(), 4);
    // Refers to the latest request. Its checks come before the next Execute, which adds another
    // one.
    const TFileDialogRequest& asked = dialogs.Requests().back();
    EXPECT_EQ(asked.kind, TFileDialogRequest::Save);
    EXPECT_EQ(asked.owner, &owner);
    EXPECT_EQ(asked.filters.size(), 4u);
    EXPECT_EQ(asked.filterIndex, 3);
    EXPECT_EQ(asked.defaultExt, u"pmp") << "the dot goes";
    EXPECT_TRUE(asked.overwritePrompt);
    EXPECT_FALSE(asked.multiSelect) << "a save chooses one file";
    EXPECT_EQ(asked.fileName, u"Untitled");
    EXPECT_EQ(asked.initialDir, u"/tmp/comics/");

    // Out of range: the first entry is asked for; an answer out of range keeps what was asked.
    struct Row {
        int set;
        int answered;
        int asked;
        int readBack;
    };
    // With four entries, 9 is past the end, so 1 is asked for and the answer 2 is kept. Setting 2
    // and getting 0 back keeps 2, and setting 4 and getting 7 back keeps 4.
    const Row rows[] = {{0, 0, 1, 1}, {9, 2, 1, 2}, {2, 0, 2, 2}, {4, 7, 4, 4}, {-1, 4, 1, 4}};
    for (const Row& row : rows) {
        save.SetFilterIndex(row.set);
        dialogs.Expect([&](const TFileDialogRequest&) { return driver::Chosen({u"/tmp/x.pmp"}, row.answered); });
        ASSERT_TRUE(save.Execute());
        EXPECT_EQ(dialogs.Requests().back().filterIndex, row.asked) << row.set;
        EXPECT_EQ(save.FilterIndex(), row.readBack) << row.set;
    }

    // Cancelling changes nothing.
    save.SetFilterIndex(2);
    // An answer left at its defaults counts as a cancel. The file name checked below is still the
    // one from the last round of the loop.
    dialogs.Expect([](const TFileDialogRequest&) { return TFileDialogAnswer{}; });
    EXPECT_FALSE(save.Execute());
    EXPECT_EQ(save.FileName(), u"/tmp/x.pmp");
    EXPECT_EQ(save.FilterIndex(), 2);

    // An open dialog with several files keeps their order; without the option only the first counts.
    TOpenDialog open(&owner);
    open.SetOptions(open.Options() | ofAllowMultiSelect);
    dialogs.Expect([](const TFileDialogRequest& r) {
        EXPECT_TRUE(r.multiSelect);
        EXPECT_FALSE(r.overwritePrompt);
        // The names are deliberately out of alphabetical order, so that sorting them anywhere on
        // the way would fail the check.
        return driver::Chosen({u"/a/2.png", u"/a/1.psd", u"/a/3.pmp"});
    });
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(open.Files(), (std::vector<UnicodeString>{u"/a/2.png", u"/a/1.psd", u"/a/3.pmp"}));
    EXPECT_EQ(open.FileName(), u"/a/2.png");
    // Clears every option, multiple selection included. The scripted answer still holds two files,
    // and Execute must cut the list to the first.
    open.SetOptions(0);
    dialogs.Expect([](const TFileDialogRequest&) { return driver::Chosen({u"/a/2.png", u"/a/1.psd"}); });
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(open.Files(), std::vector<UnicodeString>{u"/a/2.png"});
}

// No service is set up in this test, so Execute has nothing to ask and returns false, even with a
// null owner.
TEST(FileDialogs, WithoutAServiceEveryDialogIsCancelled) {
    TOpenDialog open(nullptr);
    EXPECT_FALSE(open.Execute());
    EXPECT_TRUE(open.Files().empty());
}

// Qt's dialog itself: what it is given, and what the user leaves chosen.
class QtFileDialog : public testing::Test {
protected:
    // Makes four empty files. Two share an extension in different case, and the other two must
    // stay out of a *.pmp match. A failed assertion here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        for (const char* name : {"a.PMP", "b.pmp", "c.png", "d.txt"}) {
            QFile file(dir_.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }

    QTemporaryDir dir_;
    // Holds Qt's dialog service for as long as the fixture lives, so Execute in these tests opens
    // a real QFileDialog.
    ScopedDialogService service_{&QtDialogService()};
    TForm owner_{nullptr};
};

TEST_F(QtFileDialog, SaveShowsTheFilterChosenAndGivesBackTheUsersEntry) {
    TSaveDialog save(&owner_);
    save.SetFilter(kSaveFilter);
    save.SetFilterIndex(2);
    save.SetDefaultExt(u"pmp");
    save.SetOptions(save.Options() | ofOverwritePrompt);
    save.SetInitialDir(FromQString(dir_.path()));
    QStringList shown;
    QString selected;
    bool confirms = false;
    QString suffix;
    // Must be set up before Execute, which does not return until the dialog is closed. The
    // callback runs while the dialog is open, copies what it shows into the locals above and then
    // closes it.
    testing_qt::OnNextModal<QFileDialog>([&](QFileDialog* dialog) {
        shown = dialog->nameFilters();
        selected = dialog->selectedNameFilter();
        // Qt's option is the negative one, so it is inverted to say whether overwriting is
        // confirmed.
        confirms = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        suffix = dialog->defaultSuffix();
        // The combo shows the descriptions as written.
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        EXPECT_EQ(types ? types->itemText(1) : QString(), "pimola+ (*.pmi+.pmibin)");
        // shown counts from 0 and FilterIndex from 1, so picking shown[3] must read back as 4.
        dialog->selectNameFilter(shown[3]);
        // The name has no extension. The default one is added, giving new.pmp even though the PNG
        // entry is chosen.
        dialog->selectFile(dir_.filePath("new"));
        // QFileDialog declares accept as protected, so it is called through QDialog, where it is
        // public.
        static_cast<QDialog*>(dialog)->accept();
    });
    ASSERT_TRUE(save.Execute());
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[0], "pimola+ (*.pmp) (*.[pP][mM][pP])");
    EXPECT_EQ(selected, "pimola+ (*.pmi+.pmibin)") << "the entry asked for, as shown";
    EXPECT_TRUE(confirms);
    EXPECT_EQ(suffix, "pmp");
    EXPECT_EQ(save.FilterIndex(), 4);
    EXPECT_EQ(save.FileName(), FromQString(dir_.filePath("new.pmp"))) << "the default extension is added";
}

TEST_F(QtFileDialog, OpenMatchesAnyCaseAndTakesSeveralFilesInOrder) {
    // The patterns the dialog filters with, as Qt matches names.
    const QString pmp = QtNameFilters(ParseFileFilter(u"x|*.pmp")).front().section('(', -1).chopped(1);
    EXPECT_EQ(QDir(dir_.path()).entryList({pmp}, QDir::Files, QDir::Name), (QStringList{"a.PMP", "b.pmp"}));
    TOpenDialog open(&owner_);
    open.SetFilter(u"漫画ファイル (*.pmp)|*.pmp|PNG (*.png)|*.png");
    open.SetOptions(open.Options() | ofAllowMultiSelect);
    open.SetInitialDir(FromQString(dir_.path()));
    // Starts at a value other than the expected one, so the check also fails if the callback did
    // not run.
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    QString firstShown;
    testing_qt::OnNextModal<QFileDialog>([&](QFileDialog* dialog) {
        mode = dialog->fileMode();
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        firstShown = types ? types->itemText(0) : QString();
        // Several files are given as one text with each name in quotes, the form the dialog's name
        // field uses.
        dialog->selectFile("\"a.PMP\" \"b.pmp\"");
        static_cast<QDialog*>(dialog)->accept();
    });
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(mode, QFileDialog::ExistingFiles);
    EXPECT_EQ(firstShown, QString::fromUtf16(u"漫画ファイル (*.pmp)"));
    EXPECT_EQ(open.Files(), (std::vector<UnicodeString>{FromQString(dir_.filePath("a.PMP")),
                                                        FromQString(dir_.filePath("b.pmp"))}));
    // No index was set and the callback chose no other entry, so the first one is read back.
    EXPECT_EQ(open.FilterIndex(), 1);
    // Closing the dialog with reject is the user's cancel, which Execute reports as false.
    testing_qt::OnNextModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_FALSE(open.Execute());
}

}  // namespace
}  // namespace vuvo
