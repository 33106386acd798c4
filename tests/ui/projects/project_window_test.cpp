// The project window inside the real main window: its menu rules, every command of its menus through the
// dialogs they ask, the page documents made, opened and attached by a double click, and its settings.
#include <filesystem>
#include <fstream>

#include "core/files/config_file.h"
#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/layer/layer_types.h"
#include "engine/snap/align.h"
#include "fileformats/pmp/pmp_document.h"
#include "tests/ui/main/actions_fixture.h"
#include "toolkit/button.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/listbox.h"
#include "toolkit/menu.h"
#include "toolkit/pagecontrol.h"
#include "toolkit/scrollbar.h"
#include "toolkit/statusbar.h"
#include "toolkit/string_list.h"
#include "toolkit/testing/driver.h"
#include "toolkit/updown.h"
#include "ui/languages/language.h"
#include "ui/languages/message_tables.h"
#include "ui/main/files/open_project.h"
#include "engine/composite/merged.h"
#include "platform/folder_picker.h"
#include "toolkit/printer.h"
#include "ui/main/print/print_form.h"
#include "toolkit/checkbox.h"
#include "ui/dialogs/export_dialogs.h"
#include "ui/projects/project_web_form.h"
#include "ui/projects/new_project_form.h"
#include "ui/projects/nombre_dialogs.h"
#include "ui/projects/page_add_form.h"
#include "ui/projects/project_count_dialogs.h"
#include "ui/projects/project_form.h"
#include "vector/object/vector_object.h"
#include "vector/service/vector_object_services.h"

namespace vuvo::main_test {
namespace {

namespace fs = std::filesystem;

// Padding goes up to four digits and no further: 7 becomes 0007, while 12345 keeps its five
// digits. A negative number is not padded at all, so -3 stays as it is.
TEST(ProjectWindowRules, PageStringsAndThumbnailSizes) {
    struct Case {
        int64_t n;
        const char16_t* text;
    };
    for (const Case& c : {Case{7, u"0007"}, Case{123, u"0123"}, Case{0, u"0000"}, Case{999, u"0999"},
                          Case{1000, u"1000"}, Case{12345, u"12345"}, Case{-3, u"-3"}}) {
        EXPECT_EQ(PageString(c.n), c.text) << c.n;
    }
    // The rule is membership in a fixed set, not a range: 100 lies between two accepted sizes and
    // is still refused, and 69 and 257 miss the smallest and the largest by one.
    for (int size : {70, 110, 150, 200, 256}) EXPECT_TRUE(IsProjectThumbSize(size)) << size;
    for (int size : {0, 69, 100, 257}) EXPECT_FALSE(IsProjectThumbSize(size)) << size;
}

// The Page menu's rules for the current page, the spread partner and the page-number marks.
TEST(ProjectWindowRules, PageMenuFollowsTheCurrentPage) {
    CDidudProjectView p;
    p.SetPageNum(4);  // begin 1, binding right: pages 0 | 1 2 | 3
    // A new project has no current page until one is set, so this check has to come before the
    // loop assigns currentPage.
    EXPECT_FALSE(ProjectPageMenu(p).any) << "no current page: nothing changes";
    p.pages[1].spread = true;
    // The document is made up in memory: the name and the template flag are set by hand and no
    // file is read. That is enough, because the menu rules look only at the project's fields.
    p.pages[3].fileName = u"0004.pmp";
    p.pages[3].hasComicTemplate = true;
    p.pages[3].nombrePos = kNombreHidden;
    p.nombreStyle.position = kNombreOutside;
    struct Case {
        int current;
        bool create, clear, spread, spreadChecked, remove, adjust, disable, pageAdjust;
    } cases[] = {
        {0, true, false, false, false, true, false, false, true},  // alone in its row: no spread
        {1, true, false, true, true, true, false, false, true},    // carries the spread
        {2, false, false, false, false, true, false, false, true}, // its partner: no create, no spread
        {3, false, true, false, false, true, true, true, false},   // a document with one template, hidden number
    };
    // ProjectPageMenu works the whole menu state out of the project passed to it, so each row
    // needs nothing but a new currentPage and a fresh call.
    for (const Case& c : cases) {
        p.currentPage = c.current;
        const TProjectPageMenu m = ProjectPageMenu(p);
        EXPECT_EQ(m.create, c.create) << c.current;
        EXPECT_EQ(m.clear, c.clear) << c.current;
        EXPECT_EQ(m.spread, c.spread) << c.current;
        EXPECT_EQ(m.spreadChecked, c.spreadChecked) << c.current;
        EXPECT_EQ(m.remove, c.remove) << c.current;
        EXPECT_EQ(m.nombreAdjust, c.adjust) << c.current;
        EXPECT_EQ(m.nombreDisable, c.disable) << c.current;
        EXPECT_EQ(m.nombrePageAdjust, c.pageAdjust) << c.current;
    }
    // Page 3 has a place of its own (hidden) that differs from the project's (outside). The hidden
    // item is therefore checked, and the default item is enabled as the way back to the project's
    // place.
    p.currentPage = 3;
    TProjectPageMenu m = ProjectPageMenu(p);
    EXPECT_TRUE(m.nombrePlaceChecked[kNombreHidden]);
    EXPECT_FALSE(m.nombrePlace[kNombreOutside]) << "the project's own place is the default";
    EXPECT_TRUE(m.nombreDefault);
    // With the project's place taken over, the default item turns from enabled to checked and
    // greyed, since choosing it again would change nothing.
    p.pages[3].nombrePos = kNombreProject;
    m = ProjectPageMenu(p);
    EXPECT_TRUE(m.nombreDefaultChecked);
    EXPECT_FALSE(m.nombreDefault);
    // Page 3 still has its document and its template; switching numbers off for the whole project
    // is enough to grey both commands.
    p.nombre = false;
    EXPECT_FALSE(ProjectPageMenu(p).nombreAdjust);
    EXPECT_FALSE(ProjectPageMenu(p).nombreDisable);
    // The list shrinks from four pages to one, so currentPage has to move from 3 to 0 to stay a
    // valid index.
    p.SetPageNum(1);
    p.currentPage = 0;
    EXPECT_FALSE(ProjectPageMenu(p).remove) << "the last page stays";
}

// Saved documents carry a thumbnail of one colour, as the application's renderer gives them one.
class ProjectWindowThumbnails : public ThumbnailRenderer {
public:
    // The engine is ignored: the target is filled with one opaque colour and success is reported,
    // so a save gets its thumbnail without any page being composed.
    bool Render(CDidudEngine*, CImage32* dst) override {
        dst->Fill(TBpp32{0xFF336699u});
        return true;
    }
};

// Runs the project window and its dialogs against real files in a "book" folder and a "templates"
// folder below the base fixture's root. Tests change window->project directly, drive the window by
// pointer or menu, then compare the memory state with the file through OnDisk. A dialog or answer
// has to be scripted before the action that brings it up.
class ProjectWindow : public ActionsTest {
protected:
    void SetUp() override {
        ActionsTest::SetUp();
        // The slot gets a pointer to a member of this fixture, so TearDown has to empty it again
        // before the fixture goes.
        ThumbnailRendererSlot::Install(&thumbnails);
        // The captions compared below, such as "Project Settings", are English, so the language is
        // fixed here, before the windows are built.
        SetSLocale(kLanguageEnglish);
        OpenFrame().Show();
        book = root + "/book/";
        fs::create_directories(book);
        templates = root + "/templates/";
        fs::create_directories(templates);
        // The Template page of the page-add dialog lists this folder. Tests write their templates
        // only after SetUp, so the list has to be read when the dialog is used, not when it is
        // constructed.
        form->TemplateFolder = utf8_to_unicode(templates);
        window = BindWindow(new TFormProject(Application));
        pageAdd = BindWindow(new TFormPageAdd(Application));
        insert = BindWindow(new TFormProjectInsert(Application));
        remove = BindWindow(new TFormProjectDelete(Application));
        settings = BindWindow(new TFormNewProject(Application));
        nombreAdjust = BindWindow(new TFormNombreAdjust(Application));
        nombreSettings = BindWindow(new TFormProjectExport(Application));
    }
    void TearDown() override {
        // Open documents are closed first, while the project window and the dialogs still exist.
        // The windows then go in the reverse order of their creation, and the base fixture, which
        // has the main form, comes last.
        CloseDocumentWindows(form.get());
        delete nombreSettings;
        delete nombreAdjust;
        delete settings;
        delete remove;
        delete insert;
        delete pageAdd;
        delete window;
        ThumbnailRendererSlot::Install(nullptr);
        ActionsTest::TearDown();
    }
    std::u16string ProjectPath() const { return utf8_to_unicode(book + "book.pmps"); }
    // A shown project of n empty pages, on disk.
    void Make(int n) {
        // Save writes to projectPath, so the path comes before it. Fields a test changes after
        // Make are in memory only, until a command saves the project.
        window->project.projectPath = ProjectPath();
        window->project.SetPageNum(n);
        ASSERT_TRUE(window->project.Save());
        window->ShowProject();
        // A fixed window size makes the layout the same on every run. FormResize is called
        // directly so that the page rectangles used by Centre are up to date when Make returns.
        window->SetBounds(window->Left(), window->Top(), 260, 500);
        window->FormResize();
    }
    // The project as its file holds it now.
    std::vector<std::u16string> OnDisk() const {
        // A second project object reads the file, so the result shows what was really saved and
        // not what the window holds in memory.
        CDidudProjectView read;
        bool changed = false;
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a function that returns a vector.
        EXPECT_TRUE(read.Open(ProjectPath(), &changed));
        std::vector<std::u16string> names;
        for (const CDidudPage& p : read.pages) names.push_back(p.fileName);
        return names;
    }
    // Saves a real document with one raster layer and, on request, a vector layer carrying a comic
    // template. A failed assertion in here leaves only this helper; the test that called it goes
    // on.
    void WritePage(const std::string& path, int w, int h, uint32_t colour, bool comicTemplate = false) {
        CDidudEngine doc(&align, &system);
        doc.Initialize(w, h);
        // At 600 dpi the 6000 pixel wide page of the page-number test is ten inches wide; the
        // small pages of the other tests are only fractions of an inch.
        doc.SetDpi(600);
        int index = 0;
        doc.AddLayer32(&index, false);
        if (comicTemplate) {
            // A layer from the bare list is wired up by hand: its link back to the document, its
            // type, its size and its id.
            CDidudLayer* vec = doc.layers.add();
            vec->engine = &doc;
            vec->type = kLayerVector;
            vec->Initialize(w, h);
            vec->id = 77;
            // The cast gives null when the new object is of another class, and the assertion below
            // then stops before SetComic is called through it.
            auto* v = dynamic_cast<CDidudVector*>(vec->vectors.add()->object.get());
            ASSERT_NE(v, nullptr);
            v->SetComic(u"page");
        }
        // info keeps only a pointer to this image, so the image has to live until the save below
        // has returned.
        CImage32 thumb(32, 40);
        thumb.Fill(TBpp32{colour});
        CPMISaveInfo info;
        info.stamp = false;
        info.thumbnail = &thumb;
        ASSERT_TRUE(SavePMPProject(&doc, utf8_to_unicode(path), info)) << path;
    }
    TPoint Centre(int i) const {
        // viewRect is filled by the window's layout, so the point is right only after a FormResize
        // that follows the last change to the pages. A rectangle at x 10 with width 60 gives x 40.
        const NRECT& r = window->project.pages[static_cast<size_t>(i)].viewRect;
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    void DoubleClick(int i) {
        // Tests change names and spreads directly in the project, so the layout is redone before
        // the page's centre is taken.
        window->FormResize();
        const TPoint at = Centre(i);
        // The whole sequence a user produces is sent: move, press, release, then the double click.
        // The button is up again before the double click, so no drag is under way when a dialog
        // opens.
        driver::MouseMove(*window, TShiftState(), at.x, at.y);
        driver::MouseDown(*window, mbLeft, TShiftState() << ssLeft, at.x, at.y);
        driver::MouseUp(*window, mbLeft, TShiftState(), at.x, at.y);
        driver::DblClick(*window, at.x, at.y);
    }
    int Documents() const { return form->MDIChildCount(); }
    // A menu item chosen as by the user; its command runs once the menu has closed.
    static bool Choose(TMenuItem& item) {
        // The result says only whether the item could be chosen. The command itself runs in
        // ProcessMessages, including any modal dialog it opens, so its effects can be checked as
        // soon as Choose returns.
        const bool chosen = driver::ChooseMenu(item);
        driver::ProcessMessages();
        return chosen;
    }

    std::string book;
    std::string templates;
    ProjectWindowThumbnails thumbnails;
    ScopedVectorServices vectorServices{&TheVectorObjectServices()};
    CDidudAlign align;
    CDidudSystem system;
    // These stay null until SetUp creates the windows; TearDown deletes them by hand.
    TFormProject* window = nullptr;
    TFormPageAdd* pageAdd = nullptr;
    TFormProjectInsert* insert = nullptr;
    TFormProjectDelete* remove = nullptr;
    TFormNewProject* settings = nullptr;
    TFormNombreAdjust* nombreAdjust = nullptr;
    TFormProjectExport* nombreSettings = nullptr;
};

// A double click on a page without a document asks the page-add dialog with the page's four-digit name;
// OK on the New page makes the document in the project folder, links the page and saves the project.
TEST_F(ProjectWindow, DoubleClickCreatesThePageDocumentUnderItsNumber) {
    Make(6);
    // The paper is set after Make and so differs from what is on disk; the 400 pixels and 300 dpi
    // found in the new document below come from these values in memory.
    window->project.dpi = 300;
    window->project.pageWidth = 400;
    window->project.pageHeight = 500;
    driver::Session session;
    driver::ExpectModal(u"FormPageAdd", [](TForm& f) {
        auto& d = static_cast<TFormPageAdd&>(f);
        // The name is made from the page number, not the index: index 4 in a project that begins
        // at 1 is page 5, padded to 0005.
        EXPECT_EQ(d.EditFilename->Text(), u"0005");
        EXPECT_TRUE(d.BitBtnOk->Enabled());
        EXPECT_FALSE(d.EditWidth->Enabled()) << "the project's paper";
        EXPECT_EQ(d.EditWidth->Text(), u"400");
        d.SetModalResult(mrOk);
    });
    DoubleClick(4);
    EXPECT_EQ(window->project.currentPage, 4);
    // Fatal, because the checks that follow rely on the file having been written.
    ASSERT_TRUE(fs::exists(book + "0005.pmp"));
    EXPECT_EQ(window->project.pages[4].fileName, u"0005.pmp");
    EXPECT_EQ(window->project.pages[4].docWidth, 400) << "its summary was read back";
    EXPECT_EQ(OnDisk()[4], u"0005.pmp");
    ASSERT_EQ(Documents(), 1);
    TMDIChild* child = ActiveChild();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->Engine()->name, utf8_to_unicode(book + "0005.pmp"));
    EXPECT_EQ(child->Engine()->width, 400);
    EXPECT_EQ(child->Engine()->Dpi(), 300);

    // Created now: a second double click focuses the open window and opens nothing.
    DoubleClick(4);
    // No further dialog is announced to the session, so a second page-add dialog would fail the
    // test as well as a second window.
    EXPECT_EQ(Documents(), 1);
    // Its Create item is greyed, Clear is there.
    window->PageItemClick();
    EXPECT_FALSE(window->PageCreateItem->Enabled());
    EXPECT_TRUE(window->PageClearItem->Enabled());
}

// A closed page document opens again by a double click; the partner of a spread opens nothing at all.
TEST_F(ProjectWindow, DoubleClickOpensADocumentAndPassesOverASpreadPartner) {
    WritePage(book + "a.pmp", 120, 80, 0xFF00FF00u);
    Make(3);
    // The link is made in memory only; the double click works on the window's project and does not
    // need it saved first.
    window->project.pages[0].fileName = u"a.pmp";
    window->project.pages[1].spread = true;  // pages 1 and 2 are one spread
    driver::Session session;  // any dialog fails the test
    DoubleClick(2);
    EXPECT_EQ(Documents(), 0);
    // PageItemClick is what refreshes the item states for the current page, as opening the Page
    // menu does. The double click opened nothing, yet it made the partner the current page.
    window->PageItemClick();
    EXPECT_FALSE(window->PageCreateItem->Enabled());
    DoubleClick(0);
    ASSERT_EQ(Documents(), 1);
    // 120 is the width written into a.pmp above, which shows that the existing file was read.
    EXPECT_EQ(ActiveChild()->Engine()->width, 120);
    EXPECT_TRUE(form->recentFiles.Count() == 0) << "a page is no recent file of its own";
}

// The File page attaches a document of the folder once its thumbnail was read; the Template page copies a
// template under the new name, and a template that cannot be read leaves the page without a document.
TEST_F(ProjectWindow, AttachAndCopyFromATemplate) {
    // The documents differ in size, so the width found later tells which one was opened: 200 can
    // only come from panel.pmp.
    WritePage(book + "drawn.pmp", 64, 64, 0xFFFF0000u);
    WritePage(templates + "panel.pmp", 200, 300, 0xFF0000FFu);
    std::ofstream(templates + "broken.pmp") << "not a document";
    Make(3);
    driver::Session session;
    driver::ExpectModal(u"FormPageAdd", [](TForm& f) {
        auto& d = static_cast<TFormPageAdd&>(f);
        // Tabs count from 0: New, Template, File. Index 2 is therefore the File page, and the
        // template handler below uses index 1.
        driver::ClickTab(*d.PageControl, 2);
        EXPECT_FALSE(d.BitBtnOk->Enabled()) << "nothing chosen yet";
        EXPECT_EQ(d.StatusBar->SimpleText(), kPageAddFolderOnly);
        // The folder also holds book.pmps, saved by Make; a count of one shows that the project
        // file is not offered as a page.
        ASSERT_EQ(d.ListBox->Items()->Count(), 1);
        driver::Select(*d.ListBox, 0);
        EXPECT_TRUE(d.fileThumbValid);
        EXPECT_TRUE(d.BitBtnOk->Enabled());
        d.SetModalResult(mrOk);
    });
    DoubleClick(0);
    EXPECT_EQ(window->project.pages[0].fileName, u"drawn.pmp");
    EXPECT_EQ(Documents(), 0) << "attached, not opened";

    // Builds the dialog handler for one template. The handler runs later, inside DoubleClick, when
    // this call is long over, so it takes the name by value; the pointer stays good because it
    // points to a string literal.
    const auto templatePage = [](const char16_t* name) {
        return [name](TForm& f) {
            auto& d = static_cast<TFormPageAdd&>(f);
            driver::ClickTab(*d.PageControl, 1);
            EXPECT_FALSE(d.BitBtnOk->Enabled()) << "no template chosen";
            // The entry is looked up by its text, so the order of the list does not matter. If the
            // name is missing nothing is selected, OK stays greyed and the check after the loop
            // fails.
            for (int i = 0; i < d.ListBoxTemplate->Items()->Count(); ++i) {
                if (d.ListBoxTemplate->Items()->Strings(i) == name) driver::Select(*d.ListBoxTemplate, i);
            }
            EXPECT_TRUE(d.BitBtnOk->Enabled());
            d.SetModalResult(mrOk);
        };
    };
    // The dialog accepts the broken template, since OK is enabled by the choice alone. The failure
    // shows only when the document is made, and the page, the folder and the saved list must all
    // stay as they were.
    driver::ExpectModal(u"FormPageAdd", templatePage(u"broken.pmp"));
    DoubleClick(1);
    EXPECT_FALSE(window->project.pages[1].Exists()) << "the page keeps no name of a file never written";
    EXPECT_FALSE(fs::exists(book + "0002.pmp"));
    EXPECT_EQ(OnDisk()[1], u"");

    // The same page is tried again and gets the same name, 0002, so the failed attempt has used up
    // neither the page nor its number.
    driver::ExpectModal(u"FormPageAdd", templatePage(u"panel.pmp"));
    DoubleClick(1);
    EXPECT_EQ(window->project.pages[1].fileName, u"0002.pmp");
    ASSERT_TRUE(fs::exists(book + "0002.pmp"));
    // Unlike the attached file, a copied template is opened straight away, under its new name and
    // not the template's.
    EXPECT_EQ(ActiveChild()->Engine()->name, utf8_to_unicode(book + "0002.pmp"));
    EXPECT_EQ(ActiveChild()->Engine()->width, 200);
    EXPECT_TRUE(fs::exists(templates + "panel.pmp")) << "the template stays";
    EXPECT_EQ(OnDisk()[1], u"0002.pmp");
}

// Insert, Remove, Clear and 2-Page Spread through their menu items and dialogs: each change is on disk at once.
TEST_F(ProjectWindow, PageCommandsChangeTheListAndSaveIt) {
    Make(3);
    // No x.pmp is ever written: the delete dialog lists the names linked in the project, whether
    // or not a file is there.
    window->project.pages[2].fileName = u"x.pmp";
    window->project.currentPage = 2;
    driver::Session session;

    driver::ExpectModal(u"FormProjectDelete", [](TForm& f) {
        auto& d = static_cast<TFormProjectDelete&>(f);
        // The count may run past the end. Starting at page 3, five pages reach 3 + 5 - 1 = 7, and
        // the caption says so, although the project ends at page 3. Only the one page that exists
        // is removed, which leaves two.
        d.EditNum->SetText(u"5");
        d.UpdateCaption();
        EXPECT_EQ(d.LabelTarget->Caption(), u"Delete Pages (From p.3 to p.7)");
        ASSERT_EQ(d.ListBox->Items()->Count(), 1);
        EXPECT_EQ(d.ListBox->Items()->Strings(0), u"x.pmp");
        d.SetModalResult(mrOk);
    });
    ASSERT_TRUE(Choose(*window->PageRemoveItem));
    EXPECT_EQ(window->project.PageNum(), 2);
    EXPECT_EQ(OnDisk().size(), 2u);

    // Index 2 went with the removed page, so a page that still exists is made current before the
    // next command.
    window->project.currentPage = 0;
    driver::ExpectModal(u"FormProjectInsert", [](TForm& f) {
        auto& d = static_cast<TFormProjectInsert&>(f);
        EXPECT_EQ(d.EditNum->Text(), u"1");
        // Two steps take the count from 1 to 3, and 2 + 3 gives the five pages expected below.
        driver::Step(*d.UpDown, 1);
        driver::Step(*d.UpDown, 1);
        d.SetModalResult(mrOk);
    });
    ASSERT_TRUE(Choose(*window->PageInsertItem));
    EXPECT_EQ(window->project.PageNum(), 5);
    EXPECT_EQ(OnDisk().size(), 5u);
    driver::ExpectModal(u"FormProjectInsert", [](TForm& f) { f.SetModalResult(mrCancel); });
    ASSERT_TRUE(Choose(*window->PageInsertItem));
    EXPECT_EQ(window->project.PageNum(), 5);

    window->project.currentPage = 1;
    ASSERT_TRUE(Choose(*window->PageSpreadItem));
    EXPECT_TRUE(window->project.pages[1].spread);
    // OnDisk returns only file names, so the spread mark is checked by reading the project file
    // again.
    CDidudProjectView read;
    bool changed = false;
    ASSERT_TRUE(read.Open(ProjectPath(), &changed));
    EXPECT_TRUE(read.pages[1].spread);

    // Clear asks first; Cancel keeps the link, OK drops it and leaves the file on disk.
    WritePage(book + "keep.pmp", 10, 10, 0xFF000000u);
    window->project.currentPage = 4;
    window->project.pages[4].fileName = u"keep.pmp";
    // The answer is queued before the command, because the question is asked and answered while
    // Choose is still running.
    dialogs.ScriptAnswer(MessageResult::Cancel);
    ASSERT_TRUE(Choose(*window->PageClearItem));
    EXPECT_TRUE(window->project.pages[4].Exists());
    // back() on an empty list is undefined, so the test stops here if no question was shown.
    ASSERT_FALSE(dialogs.Shown().empty());
    EXPECT_NE(dialogs.Shown().back().text.find(u"keep.pmp"), std::u16string::npos);
    dialogs.ScriptAnswer(MessageResult::Ok);
    ASSERT_TRUE(Choose(*window->PageClearItem));
    EXPECT_FALSE(window->project.pages[4].Exists());
    EXPECT_TRUE(fs::exists(book + "keep.pmp"));
    EXPECT_EQ(OnDisk()[4], u"");
}

// Property shows the project's settings with the page count greyed; OK copies the paper, never the pages.
TEST_F(ProjectWindow, PropertyChangesTheSettingsButNotThePages) {
    Make(4);
    // With pixels as the unit, the dialog shows the stored 2480 without conversion.
    window->project.unitX = kProjectUnitPixel;
    window->project.pageWidth = 2480;
    window->project.pageBegin = 3;
    driver::Session session;
    driver::ExpectModal(u"FormNewProject", [](TForm& f) {
        auto& d = static_cast<TFormNewProject&>(f);
        EXPECT_EQ(d.Caption(), u"Project Settings");
        EXPECT_FALSE(d.ComboBoxPageNum->Enabled());
        EXPECT_EQ(d.ComboBoxPageNum->Text(), u"4");
        EXPECT_EQ(d.ComboBoxPageBegin->Text(), u"3");
        EXPECT_EQ(d.EditWidth->Text(), u"2480");
        EXPECT_EQ(d.ComboBoxX->ItemIndex(), 0);
        // Code can still put text into the greyed box. The 1 written here would cut the project
        // down to one page if OK took it over; the count of 4 below shows that it does not.
        d.ComboBoxPageNum->SetText(u"1");
        d.ComboBoxPageBegin->SetText(u"5");
        d.EditHeight->SetText(u"3000");
        d.SetModalResult(mrOk);
    });
    ASSERT_TRUE(Choose(*window->ManagePropertyItem));
    EXPECT_EQ(window->project.PageNum(), 4);
    EXPECT_EQ(window->project.pageBegin, 5);
    EXPECT_EQ(window->project.pageHeight, 3000);
    // The new first page number is read from the file too, so OK has both applied the settings and
    // saved them.
    CDidudProjectView read;
    bool changed = false;
    ASSERT_TRUE(read.Open(ProjectPath(), &changed));
    EXPECT_EQ(read.pageBegin, 5);
}

// The thumbnail sizes with their marks, the empty-page mark, and Close: saved, closed and hidden.
TEST_F(ProjectWindow, ViewSizesMarksAndClose) {
    Make(2);
    ASSERT_TRUE(Choose(*window->ManageViewItems[1]));
    EXPECT_EQ(window->project.thumbSize, 200);
    // The marks are refreshed when the Manage menu opens, so its handler runs before they are
    // read. Exactly one of the five may be checked.
    window->ManageItemClick();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(window->ManageViewItems[i]->Checked(), i == 1) << i;
    ASSERT_TRUE(Choose(*window->ManageExportEmptyItem));
    EXPECT_TRUE(window->ManageExportEmptyItem->Checked());
    // The linked file does not exist; closing must still work and must still save both pages.
    window->project.pages[0].fileName = u"gone.pmp";
    ASSERT_TRUE(Choose(*window->ManageCloseItem));
    EXPECT_TRUE(window->project.IsClosed());
    EXPECT_FALSE(window->Visible());
    EXPECT_FALSE(window->ProjectOpen());
    EXPECT_EQ(OnDisk().size(), 2u) << "closing saves the list, it does not empty it";
}

// The "ProjectWindow" section: without "Left" nothing else is read; sizes other than the five are ignored.
TEST_F(ProjectWindow, SettingsReadOnlyWithAPlaceAndOnlyTheFiveSizes) {
    // Where the stored values must not be used, the expected ones are the defaults: size 70 and
    // the empty-page mark off. In the second row only the size is at fault, and it falls back on
    // its own.
    struct Case {
        const char* what;
        bool left;
        int size;
        bool empty;
        int expectSize;
        bool expectEmpty;
    } cases[] = {
        {"no Left", false, 150, true, 70, false},
        {"a size of its own", true, 100, false, 70, false},
        {"a size of the list", true, 150, true, 150, true},
    };
    for (const Case& c : cases) {
        // A reference to the main window's own configuration, which is emptied for each row so
        // that no value of the row before is read.
        CConfigFile& config = form->mainConfig.config;
        config = CConfigFile();
        if (c.left) {
            ConfigSetNum(config, "ProjectWindow", "Left", 33);
            ConfigSetNum(config, "ProjectWindow", "Top", 44);
        }
        ConfigSetNum(config, "ProjectWindow", "ProjectThumbSize", c.size);
        ConfigSetBool(config, "ProjectWindow", "ProjectEmpty", c.empty);
        // The settings are read in the constructor, so every row builds a new window after the
        // configuration is filled. The fixture's window is a different one and keeps its state.
        auto* w = new TFormProject(Application);
        EXPECT_EQ(w->project.thumbSize, c.expectSize) << c.what;
        EXPECT_EQ(w->ManageExportEmptyItem->Checked(), c.expectEmpty) << c.what;
        EXPECT_FALSE(w->Visible()) << c.what << ": hidden until a project opens";
        if (c.left) {
            EXPECT_EQ(w->Left(), 33) << c.what;
        }
        delete w;
    }
    // 110 differs from the 150 left in the configuration by the last row, so finding 110 below
    // proves that SaveSettings wrote it.
    window->project.SetH(110);
    window->ManageExportEmptyItem->SetChecked(true);
    window->SaveSettings();
    int size = 0, left = -1;
    bool empty = false;
    ASSERT_TRUE(ConfigGetNum(form->mainConfig.config, "ProjectWindow", "ProjectThumbSize", size));
    EXPECT_EQ(size, 110);
    ASSERT_TRUE(ConfigGetBool(form->mainConfig.config, "ProjectWindow", "ProjectEmpty", empty));
    EXPECT_TRUE(empty);
    // Only the presence of "Left" matters here: without it the next start would ignore the size
    // and the mark that were just saved.
    EXPECT_TRUE(ConfigGetNum(form->mainConfig.config, "ProjectWindow", "Left", left));
}

// A page dragged onto another moves there and the order is saved; the wheel on a short list stays at 0.
TEST_F(ProjectWindow, DragMovesAPageAndTheWheelKeepsAShortList) {
    WritePage(book + "first.pmp", 50, 50, 0xFFFFFFFFu);
    Make(4);
    // Only the first page gets a name, so the page can be followed to its new index by that name.
    window->project.pages[0].fileName = u"first.pmp";
    window->FormResize();
    // The pointer comes to the page before it presses it, as a user's does.
    driver::MouseMove(*window, TShiftState(), Centre(0).x, Centre(0).y);
    driver::Drag(*window, Centre(0), Centre(3));
    EXPECT_EQ(window->project.pages[3].fileName, u"first.pmp");
    EXPECT_EQ(OnDisk()[3], u"first.pmp");
    // Four pages fit into the window, so there is nothing to scroll and the position must not
    // leave 0.
    driver::Wheel(*window, -1, TShiftState(), 20, 20);
    EXPECT_EQ(window->ScrollBarY->Position(), 0);
}

// The numbers on an open page document: set when the page opens, moved by the place items, gone when the
// page's number is disabled; the page adjustment and the project's settings show live and Cancel restores.
TEST_F(ProjectWindow, PageNumbersFollowTheCommandsOnTheOpenPage) {
    WritePage(book + "p1.pmp", 6000, 8000, 0xFFFFFFFFu, true);
    Make(2);
    window->project.pages[0].fileName = u"p1.pmp";
    // Reads the file's summary into the page. The template flag is set from the document here, and
    // without a template the page-number commands stay greyed.
    window->project.UpdateThumbnail(0, nullptr);
    ASSERT_TRUE(window->project.pages[0].hasComicTemplate);
    window->project.nombreStyle.position = kNombreCentre;
    DoubleClick(0);
    ASSERT_EQ(Documents(), 1);
    // The pointer belongs to the engine of the open document and is used until the end of the
    // test, so that window has to stay open throughout.
    CDidudEngineOverlay* overlays = ActiveChild()->Engine()->Overlays();
    ASSERT_EQ(overlays->OverlayNum(), 1);
    // Positions are compared with one another and never with fixed pixels, so the test does not
    // depend on the size of the digits.
    const int centreX = overlays->Overlay(0)->x;

    window->PageItemClick();
    EXPECT_FALSE(window->PageNombrePlaceItems[kNombreCentre]->Enabled()) << "the project's own place";
    ASSERT_TRUE(Choose(*window->PageNombrePlaceItems[kNombreOutside]));
    EXPECT_EQ(window->project.pages[0].nombrePos, kNombreOutside);
    // Still one overlay: the command replaces or moves the number and does not add a second one.
    ASSERT_EQ(overlays->OverlayNum(), 1);
    const int outsideX = overlays->Overlay(0)->x;
    EXPECT_LT(outsideX, centreX) << "page 1 is a left-hand page: outside is left";
    CDidudProjectView read;
    bool changed = false;
    ASSERT_TRUE(read.Open(ProjectPath(), &changed));
    EXPECT_EQ(read.pages[0].nombrePos, kNombreOutside) << "saved at once";

    driver::Session session;
    // Capturing by reference is sound because the dialog opens and closes inside the Choose below,
    // while these locals still exist. The checks before SetModalResult see the change while the
    // dialog is open, before OK or Cancel.
    driver::ExpectModal(u"FormNombreAdjust", [&](TForm& f) {
        auto& d = static_cast<TFormNombreAdjust&>(f);
        driver::Step(*d.UpDownInside, 1);
        EXPECT_EQ(window->project.pages[0].nombreAdjustX, 1);
        EXPECT_GT(overlays->Overlay(0)->x, outsideX) << "live: one mm towards the binding";
        d.SetModalResult(mrCancel);
    });
    ASSERT_TRUE(Choose(*window->PageNombrePageAdjustItem));
    EXPECT_EQ(window->project.pages[0].nombreAdjustX, 0) << "Cancel restores the page";
    EXPECT_EQ(overlays->Overlay(0)->x, outsideX);

    driver::ExpectModal(u"FormProjectExport", [&](TForm& f) {
        auto& d = static_cast<TFormProjectExport&>(f);
        d.CheckBoxEdge->SetChecked(true);
        // The place constant serves as the index in the list, so the order of the box has to match
        // the constants.
        driver::Select(*d.ComboBoxAlign, kNombreInside);
        EXPECT_EQ(window->project.nombreStyle.position, kNombreInside) << "live";
        d.SetModalResult(mrCancel);
    });
    ASSERT_TRUE(Choose(*window->ManageNombreItem));
    EXPECT_EQ(window->project.nombreStyle.position, kNombreCentre) << "Cancel restores the style";
    EXPECT_FALSE(window->project.nombreStyle.edgeEnabled);

    // Disabling takes the overlay off the open document at once, without the page being opened
    // again.
    ASSERT_TRUE(Choose(*window->PageNombreDisableItem));
    EXPECT_TRUE(window->project.pages[0].nombreDisabled);
    EXPECT_EQ(overlays->OverlayNum(), 0);
}

// Manage > Export: the folder, the overwrite question over every page, each options dialog prepared for a
// project (always combined, grey, the page range; the web box held to 5000 and square), the files.
TEST_F(ProjectWindow, ExportMenusAskTheFolderTheQuestionAndTheOptions) {
    // These two dialogs are not part of the fixture, so this test creates them and deletes them at
    // its end.
    auto* psd = BindWindow(new TFormPSDOption(Application));
    auto* web = BindWindow(new TFormProjectWeb(Application));
    WritePage(book + "p1.pmp", 300, 400, 0xFFFFFFFFu);
    WritePage(book + "p2.pmp", 300, 400, 0xFFFFFFFFu);
    Make(3);
    window->project.pages[0].fileName = u"p1.pmp";
    window->project.pages[1].fileName = u"p2.pmp";
    // Three pages starting at 5 are numbered 5, 6 and 7. The last is 5 + 3 - 1 = 7, and it counts
    // for the range although it has no document.
    window->project.pageBegin = 5;
    const std::string out = root + "/out/";
    fs::create_directories(out);
    // The picker keeps a reference to the local out, so it has to be taken out again before this
    // test returns.
    SetFolderPicker([&out](void*, const std::string&) { return out; });
    driver::Session session;
    driver::ExpectModal(u"FormPSDOption", [](TForm& f) {
        auto& d = static_cast<TFormPSDOption&>(f);
        EXPECT_TRUE(d.CheckBoxCombine->Checked());
        EXPECT_FALSE(d.CheckBoxCombine->Enabled());
        EXPECT_EQ(d.ComboBoxBpp->ItemIndex(), 1);
        EXPECT_TRUE(d.ComboBoxBpp->Enabled());
        EXPECT_TRUE(d.CheckBoxColor->Checked());
        EXPECT_EQ(d.UpDownBegin->Position(), 5);
        EXPECT_EQ(d.UpDownTo->Position(), 7);
        EXPECT_EQ(d.UpDownTo->Max(), 7);
        // Narrows the range to 5 to 5, so that page 6, which does have a document, shows whether
        // the range is respected.
        d.UpDownTo->SetPosition(5);
        d.SetModalResult(mrOk);
    });
    ASSERT_TRUE(Choose(*window->ManageExportPSDItem));
    EXPECT_TRUE(fs::exists(out + "0005.psd"));
    EXPECT_FALSE(fs::exists(out + "0006.psd")) << "outside the range";

    // A file of any page, in the range or not, asks first; Cancel writes nothing.
    std::ofstream(out + "0007.psd") << "x";
    // With 0005.psd gone, the only file left to overwrite is that of page 7, which has no
    // document. The question must come all the same.
    fs::remove(out + "0005.psd");
    // No options dialog is announced for this run, so the question has to come before the options,
    // and Cancel has to end the command there.
    dialogs.ScriptAnswer(MessageResult::Cancel);
    ASSERT_TRUE(Choose(*window->ManageExportPSDItem));
    ASSERT_FALSE(dialogs.Shown().empty());
    EXPECT_EQ(dialogs.Shown().back().text, ProjectStr(0));
    EXPECT_FALSE(fs::exists(out + "0005.psd"));

    driver::ExpectModal(u"FormProjectWeb", [](TForm& f) {
        auto& d = static_cast<TFormProjectWeb&>(f);
        EXPECT_EQ(d.ComboBoxBpp->ItemIndex(), 1);
        EXPECT_TRUE(d.CheckBoxNombre->Enabled()) << "the project prints numbers";
        d.ComboBoxWidth->SetText(u"");
        // The text is typed key by key, so the box's change handling runs as it does for a user:
        // 7000 is cut to 5000 and the height is set with it.
        driver::TypeText(*d.ComboBoxWidth, u"7000");
        EXPECT_EQ(d.ComboBoxWidth->Text(), u"5000");
        EXPECT_EQ(d.ComboBoxHeight->Text(), u"5000") << "square: the height follows";
        driver::Select(*d.ComboBoxFormat, 1);
        EXPECT_EQ(d.ComboBoxBpp->ItemIndex(), 0);
        EXPECT_FALSE(d.ComboBoxBpp->Enabled()) << "JPEG is colour only";
        driver::Select(*d.ComboBoxFormat, 0);
        EXPECT_TRUE(d.ComboBoxBpp->Enabled());
        // A small box for the export itself; the range is left as the dialog offers it, so both
        // pages with a document are written.
        d.ComboBoxWidth->SetText(u"100");
        d.ComboBoxHeight->SetText(u"100");
        d.SetModalResult(mrOk);
    });
    fs::remove(out + "0007.psd");
    ASSERT_TRUE(Choose(*window->ManageExportWebItem));
    EXPECT_TRUE(fs::exists(out + "0005.png"));
    EXPECT_TRUE(fs::exists(out + "0006.png"));
    // Ends the use of the reference to out while that string still exists.
    SetFolderPicker(nullptr);
    delete web;
    delete psd;
}

// The number of pages of a PDF file, by pdfinfo; -1 when it cannot tell.
int PdfPageCount(const std::string& path) {
    // The quotes keep a path with blanks together as one argument, and error messages are dropped
    // so that they do not mix with the test's output.
    const std::string command = "pdfinfo '" + path + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char line[512];
    int pages = -1;
    while (fgets(line, sizeof line, pipe)) {
        // "Pages:" has six characters, so line + 6 starts right after the colon, and atoi skips
        // the blanks before the number. Without such a line the result stays -1.
        if (std::string(line).rfind("Pages:", 0) == 0) pages = std::atoi(line + 6);
    }
    pclose(pipe);
    return pages;
}

// Manage > Export > Print: the rasterize options at 8 bits, one copy, then one sheet per exported page in
// one job (a page without a document is left out); a project without pages prints nothing.
TEST_F(ProjectWindow, PrintSendsOneSheetPerExportedPage) {
    if (std::system("command -v pdfinfo > /dev/null 2>&1") != 0) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    auto* raster = BindWindow(new TFormRasterizeOption(Application));
    auto* print = BindWindow(new TFormPrintOut(Application));
    WritePage(book + "p1.pmp", 300, 400, 0xFFFFFFFFu);
    WritePage(book + "p2.pmp", 300, 400, 0xFFFFFFFFu);
    Make(3);
    // The first and the last page have documents and the middle one has none, so two sheets are
    // expected from three pages.
    window->project.pages[0].fileName = u"p1.pmp";
    window->project.pages[2].fileName = u"p2.pmp";
    const std::string pdf = root + "/pages.pdf";
    TPrinter* printer = Printer();
    // Printer() hands out a shared printer, so the output name set here has to be cleared again
    // after each print.
    printer->SetOutputFileName(utf8_to_unicode(pdf));
    printer->SetResolution(100);
    printer->SetPage(101.6, 76.2, 6.35, 12.7);
    driver::Session session;
    driver::ExpectModal(u"FormRasterizeOption", [](TForm& f) {
        auto& d = static_cast<TFormRasterizeOption&>(f);
        EXPECT_EQ(d.ComboBoxBpp->ItemIndex(), 1);
        EXPECT_FALSE(d.ComboBoxBpp->Enabled()) << "always printed at 8 bits";
        d.SetModalResult(mrOk);
    });
    // Both dialogs are announced in the order in which the command opens them: first the rasterize
    // options, then the print dialog.
    driver::ExpectModal(u"FormPrintOut", [](TForm& f) {
        auto& d = static_cast<TFormPrintOut&>(f);
        EXPECT_FALSE(d.UpDownNum->Enabled()) << "one copy of the job";
        d.SetModalResult(mrOk);
    });
    ASSERT_TRUE(Choose(*window->ManageExportPrintItem));
    // Cleared before the fatal check below, so that a failed print does not leave the shared
    // printer pointing at this file.
    printer->SetOutputFileName(u"");
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(PdfPageCount(pdf), 2);
    // Removed so that a file found at the end could only come from the second, empty run.
    fs::remove(pdf);

    // No pages: nothing is asked and nothing printed.
    window->project.Close();
    printer->SetOutputFileName(utf8_to_unicode(pdf));
    // The handler is called directly instead of through the menu. No dialog is announced to the
    // session, so one opening here would fail the test even if no file were written.
    window->ExportPrintClick();
    printer->SetOutputFileName(u"");
    EXPECT_FALSE(fs::exists(pdf));
    delete print;
    delete raster;
}

}  // namespace
}  // namespace vuvo::main_test
