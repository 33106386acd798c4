// The main window's roads into the project window: File > New Project (its settings, the project file, a
// folder that already holds a project) and the opening of a ".pmps" (missing pages answered both ways, a
// file that does not read, the recent lists and the lock), and a page document's save reaching the window.
#include <filesystem>
#include <fstream>

#include "core/files/file_system.h"
#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/snap/align.h"
#include "fileformats/pmp/pmp_document.h"
#include "tests/ui/main/actions_fixture.h"
#include "toolkit/action.h"
#include "toolkit/combobox.h"
#include "toolkit/testing/driver.h"
#include "ui/languages/language.h"
#include "ui/languages/message_tables.h"
#include "ui/main/files/open_project.h"
#include "ui/main/files/save_project.h"
#include "ui/projects/new_project_form.h"
#include "ui/projects/project_form.h"

namespace vuvo::main_test {
namespace {

namespace fs = std::filesystem;

// Drives the main window's project commands from end to end, with scripted answers in place of a
// user. Each test starts with an empty book folder and hidden project and settings windows, writes
// the pages or project files it needs, and then runs the menu action or OpenProject. Answers are
// queued before the call, because the dialogs open and close inside it. The results are read from
// the project window, the files on disk, the recent lists and the messages collected in dialogs.
class ProjectRoads : public ActionsTest {
protected:
    void SetUp() override {
        ActionsTest::SetUp();
        // The captions are compared as English text, so the language is fixed before the windows
        // are made.
        SetSLocale(kLanguageEnglish);
        OpenFrame().Show();
        book = root + "/book/";
        fs::create_directories(book);
        window = BindWindow(new TFormProject(Application));
        settings = BindWindow(new TFormNewProject(Application));
    }
    void TearDown() override {
        // Document windows close while the project window still exists, since a page document
        // works together with it. The two windows made in SetUp are deleted next, and the base
        // fixture goes last.
        CloseDocumentWindows(form.get());
        delete settings;
        delete window;
        ActionsTest::TearDown();
    }
    // book ends in a slash, so a name can simply be appended; Folder() leaves the slash out
    // because the recent folders are compared without it.
    std::u16string Path(const std::string& name) const { return utf8_to_unicode(book + name); }
    std::u16string Folder() const { return utf8_to_unicode(root + "/book"); }
    void WritePage(const std::string& name) {
        CDidudEngine doc(&align, &system);
        doc.Initialize(30, 20);
        int index = 0;
        doc.AddLayer32(&index, false);
        CImage32 thumb(30, 20);
        // This grey marks a page as it was first written, so a thumbnail replaced later can be
        // told apart.
        thumb.Fill(TBpp32{0xFF808080u});
        CPMISaveInfo info;
        info.stamp = false;
        info.thumbnail = &thumb;
        ASSERT_TRUE(SavePMPProject(&doc, Path(name), info));
    }
    // A project file of the named pages.
    void WriteProject(const std::string& name, std::initializer_list<const char16_t*> pages) {
        CDidudProjectView p;
        p.projectPath = Path(name);
        p.SetPageNum(static_cast<int>(pages.size()));
        int i = 0;
        // The names go in unchecked, so a test can list a page that has no file, or an empty one.
        for (const char16_t* page : pages) p.pages[static_cast<size_t>(i++)].fileName = page;
        ASSERT_TRUE(p.Save());
    }
    // Returns the texts of the messages shown so far in the test, in order. They add up over
    // several calls, so comparing the whole list also proves that no other message appeared.
    std::vector<std::u16string> Texts() const {
        std::vector<std::u16string> texts;
        for (const auto& shown : dialogs.Shown()) texts.push_back(shown.text);
        return texts;
    }
    void NewProject() { form->Action(u"ActionFileProject")->Execute(); }

    std::string book;
    CDidudAlign align;
    CDidudSystem system;
    TFormProject* window = nullptr;
    TFormNewProject* settings = nullptr;
};

TEST_F(ProjectRoads, NewProjectMakesItsFileAndShowsTheWindow) {
    driver::Session session;
    driver::FileDialogs files;
    // The settings form comes first and the file dialog second; both are prepared here because
    // Execute returns after the whole exchange.
    driver::ExpectModal(u"FormNewProject", [](TForm& f) {
        auto& d = static_cast<TFormNewProject&>(f);
        EXPECT_EQ(d.Caption(), u"New Project");
        EXPECT_TRUE(d.ComboBoxPageNum->Enabled());
        d.ComboBoxPageNum->SetText(u"4");
        d.SetModalResult(mrOk);
    });
    files.Expect([this](const TFileDialogRequest& r) {
        EXPECT_EQ(r.kind, TFileDialogRequest::Save);
        EXPECT_EQ(r.defaultExt, u"pmps");
        EXPECT_TRUE(r.overwritePrompt);
        return driver::Chosen({Path("comic.pmps")});
    });
    // Stands for a style left over from an earlier project in the same window; the new project
    // must not inherit it.
    window->project.nombreStyle.size = 40;
    NewProject();
    ASSERT_TRUE(fs::exists(book + "comic.pmps"));
    EXPECT_EQ(window->project.PageNum(), 4);
    EXPECT_EQ(window->project.nombreStyle.size, CDidudNombreInfo().size) << "a new project's numbers start afresh";
    EXPECT_TRUE(window->Visible());
    EXPECT_TRUE(window->ProjectOpen());
    EXPECT_TRUE(form->recentFiles.Exists(Path("comic.pmps")));
    EXPECT_TRUE(form->recentFolders.Exists(Folder())) << "the folder without its delimiter";
    // A second view reads the file back, so these checks cover what was written to disk and not
    // just what the window holds.
    CDidudProjectView read;
    bool changed = false;
    ASSERT_TRUE(read.Open(Path("comic.pmps"), &changed));
    EXPECT_EQ(read.PageNum(), 4);
    EXPECT_DOUBLE_EQ(read.pageWidth, 25.8) << "the first comic preset, in cm";
    EXPECT_EQ(read.unitX, kProjectUnitCm);
}

TEST_F(ProjectRoads, NewProjectCancelledOrInAFolderOfAnotherProjectMakesNothing) {
    driver::Session session;
    {
        driver::FileDialogs files;  // no file dialog after Cancel
        driver::ExpectModal(u"FormNewProject", [](TForm& f) { f.SetModalResult(mrCancel); });
        NewProject();
    }
    {
        driver::FileDialogs files;
        driver::ExpectModal(u"FormNewProject", [](TForm& f) { f.SetModalResult(mrOk); });
        // An empty answer is a file dialog that was cancelled after the settings had been
        // accepted.
        files.Expect([](const TFileDialogRequest&) { return TFileDialogAnswer{}; });
        NewProject();
    }
    EXPECT_TRUE(fs::is_empty(book));
    // The name is in capitals and the content is no project, so the folder is refused for the
    // extension alone, whatever its case and without the file having to read.
    std::ofstream(book + "older.PMPS") << "x";
    {
        driver::FileDialogs files;
        driver::ExpectModal(u"FormNewProject", [](TForm& f) { f.SetModalResult(mrOk); });
        files.Expect([this](const TFileDialogRequest&) { return driver::Chosen({Path("comic.pmps")}); });
        NewProject();
    }
    EXPECT_FALSE(fs::exists(book + "comic.pmps"));
    // A single message for three attempts: the two cancelled ones end silently.
    EXPECT_EQ(Texts(), std::vector<std::u16string>{MainStr(36)});
    EXPECT_FALSE(window->Visible());
    EXPECT_FALSE(form->recentFiles.Exists(Path("comic.pmps")));
}

// Missing pages ask first: Cancel leaves no project and no window, OK drops their links and shows it.
TEST_F(ProjectRoads, OpeningAProjectWithMissingPagesAsksFirst) {
    WritePage("a.pmp");
    // One page exists, one is missing, and one has an empty name, which stands for a blank page.
    WriteProject("comic.pmps", {u"a.pmp", u"gone.pmp", u""});
    const std::u16string path = Path("comic.pmps");
    // Locking has to be on before the open, or the checks for the lock file would say nothing.
    form->files->FileLock = true;
    dialogs.ScriptAnswer(MessageResult::Cancel);
    EXPECT_FALSE(form->files->OpenProject(path, true, false));
    EXPECT_EQ(Texts(), std::vector<std::u16string>{MainStr(12) + u"\n\n" + MainStr(13)});
    EXPECT_FALSE(window->Visible());
    EXPECT_TRUE(window->project.IsClosed());
    // Cancel must not leave a lock behind, or the project would look as if it were in use.
    EXPECT_FALSE(IsFileExists(path + u".lock"));

    dialogs.ScriptAnswer(MessageResult::Ok);
    ASSERT_TRUE(form->files->OpenProject(path, true, false));
    EXPECT_TRUE(window->Visible());
    // Dropping a link empties the page but keeps its place: there are still three, so the
    // numbering and the spreads do not shift.
    ASSERT_EQ(window->project.PageNum(), 3);
    EXPECT_EQ(window->project.pages[0].fileName, u"a.pmp");
    EXPECT_FALSE(window->project.pages[1].Exists());
    EXPECT_TRUE(form->recentFiles.Exists(path));
    EXPECT_TRUE(form->recentFolders.Exists(Folder()));
    EXPECT_TRUE(IsFileExists(path + u".lock")) << "locked like a document";
    EXPECT_EQ(form->MDIChildCount(), 0) << "no document window";
}

// A file that is no project: the message, no window, the project as it was; the recent lists take it anyway.
TEST_F(ProjectRoads, AProjectThatDoesNotReadShowsNoWindow) {
    WritePage("a.pmp");
    WriteProject("good.pmps", {u"a.pmp"});
    // The text stops in the middle of an attribute, so the file exists and starts like a project
    // but cannot be parsed.
    std::ofstream(book + "broken.pmps") << "<?xml version=\"1.0\"?><Project><Page filename=";
    EXPECT_FALSE(form->files->OpenProject(Path("broken.pmps"), true, false));
    EXPECT_FALSE(window->Visible());
    EXPECT_TRUE(window->project.IsClosed());
    ASSERT_FALSE(Texts().empty());
    EXPECT_EQ(Texts().back(), MainStr(34) + u"\n\n" + Path("broken.pmps"));
    EXPECT_TRUE(form->recentFiles.Exists(Path("broken.pmps")));

    // The second argument decides whether the path enters the recent lists: true for the broken
    // file above, false here.
    ASSERT_TRUE(form->files->OpenProject(Path("good.pmps"), false, false));
    EXPECT_FALSE(form->recentFiles.Exists(Path("good.pmps"))) << "not asked for";
    // The same broken file again, now with a project open: a failed read must not replace or close
    // what the window shows.
    EXPECT_FALSE(form->files->OpenProject(Path("broken.pmps"), false, false));
    EXPECT_EQ(window->project.projectPath, Path("good.pmps")) << "the open project stays";
    EXPECT_EQ(window->project.PageNum(), 1);
    EXPECT_TRUE(window->Visible());
}

// A page's document saved from its window: the page's thumbnail follows, and a page is no recent file.
TEST_F(ProjectRoads, SavingAPageDocumentUpdatesItsThumbnail) {
    WritePage("a.pmp");
    WriteProject("comic.pmps", {u"a.pmp", u""});
    // The project is opened before its page, so that the document window is recognised as
    // belonging to it.
    ASSERT_TRUE(form->files->OpenProject(Path("comic.pmps"), false, false));
    ASSERT_TRUE(form->files->OpenProject(Path("a.pmp"), false, false));
    TMDIChild* child = ActiveChild();
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(TChildSave(*child).ProjectManaged());
    // The grey from WritePage is the starting point; without it the blue below would not prove a
    // change.
    ASSERT_EQ(window->project.pages[0].sourceThumb.PixelGet(0, 0).c, 0xFF808080u);
    // The application's renderer draws the saved thumbnail.
    struct Blue : ThumbnailRenderer {
        bool Render(CDidudEngine*, CImage32* dst) override {
            dst->Fill(TBpp32{0xFF0000FFu});
            return true;
        }
    } blue;
    ThumbnailRendererSlot::Install(&blue);
    bool cancelled = false;
    const bool saved = TChildSave(*child).SaveProject(Path("a.pmp"), false, &cancelled);
    // The renderer is a local object, so it is taken out before the assertion, which returns from
    // the test on failure and would leave the slot pointing at a dead object.
    ThumbnailRendererSlot::Install(nullptr);
    ASSERT_TRUE(saved);
    // Nothing here calls UpdateThumbnail, so the blue picture reached the page through the save
    // itself.
    EXPECT_EQ(window->project.pages[0].sourceThumb.PixelGet(0, 0).c, 0xFF0000FFu);
    EXPECT_FALSE(form->recentFiles.Exists(Path("a.pmp")));
}

}  // namespace
}  // namespace vuvo::main_test
