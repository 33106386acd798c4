// The main window's services and menus, through the form driver.
#include "ui/main/main_form.h"

#include <gtest/gtest.h>

#include "ui/main/commands/command_facts.h"
#include "ui/main/commands/command_rules.h"

#include <memory>
#include <string>
#include <vector>

#include "tests/ui/main/main_window_fixture.h"
#include "toolkit/action.h"
#include "toolkit/application.h"
#include "toolkit/menu.h"
#include "toolkit/statusbar.h"
#include "toolkit/testing/driver.h"
#include "toolkit/timer.h"
#include "ui/dialogs/canvas_dialogs.h"
#include "ui/dialogs/export_dialogs.h"
#include "ui/dialogs/new_form.h"
#include "ui/main/about_box.h"
#include "ui/main/form_last.h"
#include "ui/languages/own_texts.h"
#include "ui/languages/interface_font.h"
#include "ui/languages/message_tables.h"
#include "ui/main/files/file_types.h"
#include "ui/main/main_menu_data.h"
#include "ui/main/window_table.h"
#include "ui/shortcuts/shortcut_data.h"

namespace vuvo::main_test {
namespace {

// A tool window stand-in that writes each refresh it is asked for into a shared log.
class RecordingWindow : public TForm, public IRefreshTarget, public ISettingsWriter {
public:
    // The log is held by reference and shared by several windows, so it must outlive them; the
    // tests declare the log before the vector of windows for that reason.
    RecordingWindow(const char16_t* name, std::vector<std::string>& log) : TForm(Application), log_(log) {
        SetName(name);
        name_ = driver::Utf8(name);
    }
    // None of these overrides passes the call on or does any work, so the log holds the bare
    // requests in the order they arrive.
    void UpdateView() override { Note("UpdateView"); }
    void UpdateControl() override { Note("UpdateControl"); }
    void FormResize() override { Note("FormResize"); }
    void ShowActiveTop() override { Note("ShowActiveTop"); }
    void SetActiveTool() override { Note("SetActiveTool"); }
    void ChangeMode() override { Note("ChangeMode"); }
    void OnSpoit() override { Note("OnSpoit"); }
    void TakeBrushSize() override { Note("TakeBrushSize"); }
    void SaveSettings() override { Note("SaveSettings"); }

private:
    // An entry is the window's name, a dot and the method, such as "FormLayer.UpdateView"; the
    // expected lists below are written in that form.
    void Note(const char* what) { log_.push_back(name_ + "." + what); }
    std::vector<std::string>& log_;
    std::string name_;
};

using MainWindowRefreshTest = MainWindowTest;

TEST_F(MainWindowRefreshTest, FormUpdateRefreshesInItsFixedOrderAndPassesOverMissingWindows) {
    TMainForm& f = Open();
    std::vector<std::string> log;
    std::vector<std::unique_ptr<RecordingWindow>> windows;
    // This creation order differs from the refresh order expected below, where FormBrush comes
    // first, so an order taken from creation would fail the last case.
    for (const char16_t* name : {u"FormLayer", u"FormObject", u"FormBrushControl", u"FormColor", u"FormNavi",
                                 u"FormAlign", u"FormBrush", u"FormToolbar", u"FormControl"}) {
        windows.push_back(std::make_unique<RecordingWindow>(name, log));
    }
    // A set of refresh bits and the full list of calls it must cause, in order; an empty list
    // means that no window may be asked for anything.
    struct Case {
        uint32_t flags;
        std::vector<std::string> calls;
    };
    // 0x21 is 0x1 plus 0x20: the first bit gives the two FormLayer calls, as its own case shows,
    // so 0x20 adds FormNavi.FormResize. 0x8080 sets two bits yet resizes FormObject once. With all
    // bits set, FormLayer.UpdateControl and FormControl.UpdateView both appear twice, so a
    // repeated call from a separate step is kept and not merged.
    const Case cases[] = {
        {0, {}},
        {0x100, {}},  // a document's bits without a document
        {0x100100, {}},
        {0x1, {"FormLayer.UpdateView", "FormLayer.UpdateControl"}},
        {0x8080, {"FormObject.FormResize"}},
        {0x21, {"FormLayer.UpdateView", "FormLayer.UpdateControl", "FormNavi.FormResize"}},
        {0xAA0, {"FormLayer.FormResize", "FormLayer.UpdateControl", "FormObject.FormResize", "FormNavi.FormResize"}},
        {0xFFFFFFFF,
         {"FormBrush.FormResize", "FormBrush.UpdateView", "FormBrushControl.TakeBrushSize", "FormColor.UpdateView",
          "FormColor.OnSpoit", "FormLayer.UpdateView", "FormLayer.UpdateControl", "FormLayer.FormResize",
          "FormLayer.UpdateControl", "FormObject.UpdateView", "FormObject.FormResize", "FormNavi.UpdateView",
          "FormNavi.FormResize", "FormAlign.UpdateControl", "FormControl.UpdateView", "FormToolbar.UpdateView",
          "FormControl.UpdateView", "FormToolbar.SetActiveTool", "FormBrush.ChangeMode"}},
    };
    for (const Case& c : cases) {
        // Entries of the previous case would otherwise stand in front of this one's and break the
        // comparison.
        log.clear();
        f.FormUpdate(c.flags);
        EXPECT_EQ(log, c.calls) << std::hex << c.flags;
    }
    // Without the windows nothing is asked and nothing fails.
    windows.clear();
    f.FormUpdate(0xFFFFFFFF);
    f.RefreshAll();
    // The log was not cleared after the last case and still holds its 19 entries; an equal size
    // means that neither call added one.
    EXPECT_TRUE(log.size() == cases[7].calls.size());
}

// Shut-down: the option panel's timer stops before the current settings go, the tool windows write their
// sections in their order before the main window's files are written, and they are hidden.
TEST_F(MainWindowRefreshTest, ClosingStopsTheOptionTimerAndLetsTheWindowsSave) {
    TMainForm& f = Open();
    std::vector<std::string> log;
    std::vector<std::unique_ptr<RecordingWindow>> windows;
    // The order of saving expected below is FormNavi, FormBrush, FormControl, the reverse of this
    // creation order.
    for (const char16_t* name : {u"FormControl", u"FormBrush", u"FormNavi"}) {
        windows.push_back(std::make_unique<RecordingWindow>(name, log));
        // The windows have to be visible first, or the check that closing hides them would prove
        // nothing.
        windows.back()->Show();
    }
    auto* timer = new TTimer(windows[0].get());
    timer->SetInterval(250);
    timer->SetEnabled(true);
    f.Show();
    // Close does not end the object's life here: the fixture's `form` holds it until TearDown,
    // which is why `f` may be read below.
    f.Close();
    EXPECT_FALSE(timer->Enabled());
    EXPECT_EQ(log, (std::vector<std::string>{"FormNavi.SaveSettings", "FormBrush.SaveSettings",
                                             "FormControl.SaveSettings"}));
    for (const auto& w : windows) EXPECT_FALSE(w->Visible()) << driver::Utf8(w->Name());
    EXPECT_EQ(f.DidudControl, nullptr);
}

using MainWindowMenuTest = MainWindowTest;

// Every action exists with its designed caption; those whose commands have not landed are disabled; the
// default bindings reach the actions.
TEST_F(MainWindowMenuTest, ActionsCarryTheirCaptionsAndDefaultKeys) {
    TMainForm& f = Open();
    for (const MainActionRow& row : kMainActionRows) {
        TAction* action = f.Action(UnicodeString(row.name));
        // The fatal check ends the test on a missing action, before the next lines would use a
        // null pointer.
        ASSERT_NE(action, nullptr) << Utf8Of(std::u16string(row.name));
        EXPECT_EQ(action->Caption(), row.caption);
        EXPECT_EQ(action->ActionList()->Name(), row.list);
    }
    // An action, the text of its default key and whether its command counts as landed in a window
    // without a document.
    struct Case {
        const char16_t* action;
        const char16_t* key;
        bool enabled;
    };
    for (const Case& c : {Case{u"ActionFileNew", u"Ctrl+N", true}, Case{u"ActionFileClipboard", u"Ctrl+Shift+N", false},
                          Case{u"ActionEditResample", u"Ctrl+Alt+I", true}, Case{u"ActionEditFillPat", u"Shift+Ins", true},
                          Case{u"ActionViewZoomOut", u"Ctrl+-", true}, Case{u"ActionFileProject", u"", true},
                          Case{u"ActionWindowTab", u"Tab", true}, Case{u"ActionFileQuit", u"", true},
                          Case{u"ActionHelpFolder", u"", true}}) {
        TAction* action = f.Action(c.action);
        // Both sides are compared as shortcut values, so the key's spelling in the table above
        // need not match any text the program shows.
        EXPECT_EQ(action->ShortCut(), TextToShortCut(c.key)) << Utf8Of(c.action);
        // The last column is held against CommandLanded with facts gathered from this window, not
        // against the action's own enabled state.
        EXPECT_EQ(CommandLanded(*action, GatherCommandFacts(f)), c.enabled) << Utf8Of(c.action);
    }
    int bound = 0;
    // The comparison adds 1 for a binding whose action ends up with a shortcut and 0 for one
    // without, so `bound` counts rows of the binding table.
    for (const ShortcutBinding& b : kShortcutBindings) bound += f.Action(b.action)->ShortCut() != 0;
    EXPECT_EQ(bound, kShortcutDefaultCount);
    // The menu shows the action's caption; the layer gestures follow a tab in the two Select captions.
    EXPECT_EQ(f.MenuItem(u"FileNewItem")->Caption(), u"新規作成(&N)...");
    EXPECT_EQ(f.MenuItem(u"SelectConvertItem")->Caption(),
              f.Action(u"ActionSelectConvert")->Caption() + u"\t" + MainStr(37));
    EXPECT_EQ(f.MenuItem(u"SelectConvertAddItem")->Caption(),
              f.Action(u"ActionSelectConvertAdd")->Caption() + u"\t" + MainStr(38));
}

// Each top menu's rules, as far as they hold without a document window; an item whose command has not
// landed stays disabled.
TEST_F(MainWindowMenuTest, TopMenusBringTheirItemsUpToDate) {
    TMainForm& f = Open();
    // The newest file goes to the front, so after ten additions /p/9.pmp is entry 0 and /p/0.pmp
    // is entry 9.
    for (int i = 0; i < 10; ++i) f.recentFiles.Add(utf8_to_unicode("/p/" + std::to_string(i) + ".pmp"));
    // This value and the three below are what the menu rules read: mode 1 ticks
    // FileTabletMode1Item, language index 2 ticks HelpLangEnglishItem and view mode 2 ticks
    // HelpDevView2. Setting the index here does not change the language of the run.
    f.mainConfig.TabletMode = 1;
    f.mainConfig.LangIndex = 2;
    f.ToolWindowsShown = false;
    f.DevViewMode = 2;
    driver::Session session;
    for (const char16_t* top : {u"FileItem", u"EditItem", u"SelectItem", u"FilterItem", u"ViewItem", u"SnapItem",
                                u"ColorItem", u"ToolItem", u"WindowItem", u"HelpItem"}) {
        // The handler of a top item is what updates the items under it, so it is called directly,
        // with the item as its sender, before any state is read.
        f.MenuItem(top)->OnClick(f.MenuItem(top));
    }
    // The state expected of one item after the handlers have run. The three flags are independent:
    // a hidden item such as ReOpenItem10 can still be enabled.
    struct State {
        const char16_t* item;
        bool enabled;
        bool checked;
        bool visible;
    };
    // Ten recent files fill ReOpenItem0 to ReOpenItem9, so ReOpenItem10 is the first one hidden.
    // Items that need a document, such as FileSaveItem and EditUndoItem, are disabled but stay
    // visible.
    for (const State& s : {
             State{u"FileNewProjectItem", true, false, true},  // no project window shows
             State{u"FileSaveItem", false, false, true},       State{u"FileCloseItem", false, false, true},
             State{u"FileRasterItem", true, false, true},      State{u"FileTabletMode0Item", true, false, true},
             State{u"FileTabletMode1Item", true, true, true},  State{u"FileTabletHighItem", false, false, true},
             State{u"FileRecentFileItem", true, false, true},  State{u"FileRecentFolderItem", false, false, true},
             State{u"ReOpenItem9", true, false, true},         State{u"ReOpenItem10", true, false, false},
             State{u"EditUndoItem", false, false, true},       State{u"EditRotateItem", false, false, true},
             State{u"SelectAllItem", false, false, true},      State{u"FilterColorItem", true, false, true},
             State{u"FilterRetryItem", false, false, true},    State{u"FilterDrawSandItem", false, false, true},
             State{u"ViewZoomInItem", false, false, true},     State{u"ViewRulerItem", true, true, true},
             State{u"SnapShapeItem", false, false, true},      State{u"Snap0Item", true, false, false},
             State{u"ColorForeBgItem", true, true, true},      State{u"ColorTransItem", true, false, true},
             State{u"ToolShapeGroupItem", true, false, true},  State{u"WindowTabSettingItem", false, false, true},
             State{u"WindowInitItem", false, false, true},     State{u"WindowLayerItem", true, false, true},
             State{u"MDIChildSepalate", true, false, false},   State{u"WindowCanvasFixItem", false, false, true},
             State{u"HelpDevTestItem", false, false, true},    State{u"HelpLangItem", true, false, true},
             State{u"HelpLangEnglishItem", true, true, true},  State{u"HelpLangAutoItem", true, false, true},
             State{u"HelpDevView2", true, true, true},         State{u"HelpDevView0", true, false, true},
         }) {
        TMenuItem* item = f.MenuItem(s.item);
        ASSERT_NE(item, nullptr) << Utf8Of(s.item);
        EXPECT_EQ(item->Enabled(), s.enabled) << Utf8Of(s.item) << " enabled";
        EXPECT_EQ(item->Checked(), s.checked) << Utf8Of(s.item) << " checked";
        EXPECT_EQ(item->Visible(), s.visible) << Utf8Of(s.item) << " visible";
    }
    // The access key is the item's place counted from 1, with the tenth written as 0: ReOpenItem0
    // gets &1 and ReOpenItem9 gets &0.
    EXPECT_EQ(f.MenuItem(u"ReOpenItem9")->Caption(), u"&0  /p/0.pmp");
    EXPECT_EQ(f.MenuItem(u"ReOpenItem0")->Caption(), u"&1  /p/9.pmp");
    // These captions are set by the handlers from the message table, so they are compared with
    // table entries and not with the captions the menu was designed with.
    EXPECT_EQ(f.MenuItem(u"WindowTabItem")->Caption(), MainStr(5));
    EXPECT_EQ(f.MenuItem(u"SelectTransformItem")->Caption(), MainStr(26));
    EXPECT_EQ(f.MenuItem(u"SelectMeshItem")->Caption(), MainStr(48));
}

// Help > Language: the current item does nothing; another is stored, says why the program ends and closes.
TEST_F(MainWindowMenuTest, LanguageItems) {
    TMainForm& f = Open();
    f.Show();
    // Index 1 is Japanese, which makes the item clicked next the current one; no message may
    // appear and the window must stay open.
    f.mainConfig.LangIndex = 1;
    f.MenuItem(u"HelpLangJapaneseItem")->Click();
    EXPECT_TRUE(dialogs.Shown().empty());
    EXPECT_TRUE(f.Visible());
    // The answer has to be in the script before the click, because the message box is answered
    // while the click is still being handled.
    dialogs.ScriptAnswer(MessageResult::Ok);
    f.MenuItem(u"HelpLangChineseItem")->Click();
    // One message in total also confirms that the first click showed none, and the fatal check
    // guards the index on the next line.
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].text, MainStr(47));  // in the language of the run, Japanese here
    EXPECT_FALSE(f.Visible());
    // Open builds the new window before it assigns to `form`, so without this the old and new
    // windows would live side by side. From here on `f` must not be used.
    form.reset();
    // The new window reads the same configuration folder, so index 3 can be found here only if the
    // closing window stored it.
    TMainForm& again = Open();
    EXPECT_EQ(again.mainConfig.LangIndex, 3);
    EXPECT_EQ(SLocale(), kLanguageChinese);
}

// The first activation translates the menu when the language is not Japanese, once.
TEST_F(MainWindowMenuTest, FirstActivationTranslatesTheMenuOnce) {
    // The file must exist before Open, since the language is taken from it while the window is
    // created.
    WriteFile("config.xml", R"(<Config><MainWindow><LangIndex type="num" value="2" /></MainWindow></Config>)");
    TMainForm& f = Open();
    EXPECT_EQ(SLocale(), kLanguageEnglish);
    // The language is already English, yet the menu keeps its designed Japanese caption until the
    // window is first activated.
    EXPECT_EQ(f.MenuItem(u"FileItem")->Caption(), u"ファイル(&F)");
    f.Show();
    driver::Activate(f);
    driver::ProcessMessages();
    EXPECT_EQ(f.MenuItem(u"FileItem")->Caption(), u"&File");
    EXPECT_EQ(f.MenuItem(u"HelpLangItem")->Caption(), u"Language");
    // No translation would produce this caption, so it acts as a marker: a second pass over the
    // menu would replace it with &File.
    f.MenuItem(u"FileItem")->SetCaption(u"x");
    driver::Activate(f);
    driver::ProcessMessages();
    EXPECT_EQ(f.MenuItem(u"FileItem")->Caption(), u"x");
}

// Paths reach the opener whole and in order, dropped or chosen from the recent files; a recent file of a
// type the program cannot open is refused with its message. The opener names each missing file.
TEST_F(MainWindowMenuTest, DroppedAndRecentFilesReachTheOpener) {
    TMainForm& f = Open();
    // The index of the first message not yet looked at; the helper below moves it on with each
    // call.
    size_t from = 0;
    // Returns the file names from the missing-file messages shown since the last call. Such a
    // message is the path, a blank line and text 32, so cutting that tail off leaves the path.
    // Messages of another kind are passed over, but they count as seen all the same.
    const auto missingNames = [this, &from]() {
        std::vector<std::u16string> names;
        const std::u16string tail = u"\n\n" + MainStr(32);
        for (size_t i = from; i < dialogs.Shown().size(); ++i) {
            const std::u16string& text = dialogs.Shown()[i].text;
            if (text.ends_with(tail)) names.push_back(text.substr(0, text.size() - tail.size()));
        }
        from = dialogs.Shown().size();
        return names;
    };
    f.Show();
    driver::ProcessMessages();
    // The test creates none of these files, so the opener reports each as missing. The space and
    // the Japanese letters would expose a path that was split or badly converted on the way.
    driver::DropFiles(f, {u"/tmp/a b.png", u"/tmp/ページ.pmp", u"/tmp/c.psd"}, 100, 100);
    EXPECT_EQ(missingNames(), (std::vector<std::u16string>{u"/tmp/a b.png", u"/tmp/ページ.pmp", u"/tmp/c.psd"}));
    f.recentFiles.Add(u"/tmp/notes.txt");
    // Added last, so it becomes ReOpenItem0 and notes.txt moves to ReOpenItem1. The capital
    // extension must still count as a type the program can open.
    f.recentFiles.Add(u"/tmp/Page.PMP");
    // Brings the recent file items into line with the two entries just added before they are
    // clicked.
    f.FileItemClick();
    f.MenuItem(u"ReOpenItem0")->Click();
    EXPECT_EQ(missingNames(), (std::vector<std::u16string>{u"/tmp/Page.PMP"}));
    f.MenuItem(u"ReOpenItem1")->Click();
    // The helper left `from` at the end of the list, so this asks for exactly one new message,
    // which is then the one at index `from`.
    ASSERT_EQ(dialogs.Shown().size(), from + 1);
    EXPECT_EQ(dialogs.Shown()[from].text, MainStr(20));
    // The list has entries 0 and 1, so index 2 lies just past its end and must be turned down.
    EXPECT_FALSE(f.OpenMRUFile(2));
    EXPECT_EQ(f.recentFiles.Count(), 2) << "a missing recent file stays listed";
}

// The interface's face follows the language, for the windows made after the main one.
TEST_F(MainWindowMenuTest, TheFaceFollowsTheLanguage) {
    const QFont before = QApplication::font();
    for (int langIndex : {3, 1}) {
        WriteFile("config.xml", "<Config><MainWindow><LangIndex type=\"num\" value=\"" + std::to_string(langIndex) +
                                    "\" /></MainWindow></Config>");
        // Both rounds start from Japanese, so the language left by the Chinese round cannot carry
        // over into the next one.
        SetSLocale(kLanguageJapanese);
        Open();
        const InterfaceFont face = InterfaceFontOf(SLocale());
        ASSERT_FALSE(face.family.empty());
        EXPECT_EQ(QApplication::font().family().toStdString(), face.family) << langIndex;
        // Only the family may change with the language; the point size stays as it was before the
        // first window was made.
        EXPECT_EQ(QApplication::font().pointSizeF(), before.pointSizeF());
        form.reset();
    }
    // If the two families were equal, the loop would pass even with a face that never changed.
    EXPECT_NE(InterfaceFontOf(kLanguageChinese).family, InterfaceFontOf(kLanguageJapanese).family);
}

TEST_F(MainWindowMenuTest, StatusBarAndTabletMessage) {
    TMainForm& f = Open();
    ASSERT_EQ(f.StatusBar()->PanelCount(), 2);
    EXPECT_EQ(f.StatusBar()->Panels(0)->Width(), 250);
    EXPECT_EQ(f.StatusBar()->Panels(1)->Width(), 200);
    // No pen service in the tests: the designed text with what this platform looks for in place of the
    // Windows library.
    EXPECT_EQ(f.StatusBar()->Panels(0)->Text(), OwnStr(kOwnTabletMissing));
    EXPECT_FALSE(f.MenuItem(u"FileTabletItem")->Enabled());
    // Panel 0 already shows this text, so setting it again must not ask for another repaint.
    const int repaints = f.StatusBar()->RepaintRequests();
    f.SetInfoStatus(OwnStr(kOwnTabletMissing));
    EXPECT_EQ(f.StatusBar()->RepaintRequests(), repaints);
    f.SetHintStatus(u"hint");
    EXPECT_EQ(f.StatusBar()->Panels(1)->Text(), u"hint");
    EXPECT_EQ(f.FormStyle(), fsMDIForm);
}

// A filter is a chain of label and pattern pairs divided by bars, with several patterns in one
// pair divided by semicolons.
TEST_F(MainWindowMenuTest, DialogFiltersInEachLanguage) {
    struct Case {
        int language;
        const char16_t* open;
    };
    // The patterns are the same in both languages and only labels differ. The first pair is not a
    // plain sum of the others: it takes in *.rvl, which has no pair of its own, and leaves out
    // *.pmps, which has one.
    const Case cases[] = {
        {kLanguageEnglish,
         u"Image File|*.bmp;*.png;*.jpeg;*.jpg;*.tif;*.tiff;*.pmp;*.pmi;*.pmibin;*.rvl;*.psd|pimola+ (*.pmp)|*.pmp"
         u"|pimola+ (*.pmi+.pmibin)|*.pmi;*.pmibin|pimola+Project (*.pmps)|*.pmps|PSD (*.psd)|*.psd"
         u"|PNG (*.png)|*.png|BMP (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg;*.jpeg|TIFF (*.tif)|*.tif;*.tiff"},
        {kLanguageJapanese,
         u"画像ファイル|*.bmp;*.png;*.jpeg;*.jpg;*.tif;*.tiff;*.pmp;*.pmi;*.pmibin;*.rvl;*.psd|pimola+ (*.pmp)|*.pmp"
         u"|pimola+ (*.pmi+.pmibin)|*.pmi;*.pmibin|pimola+プロジェクト (*.pmps)|*.pmps|PSD (*.psd)|*.psd"
         u"|PNG (*.png)|*.png|BMP (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg;*.jpeg|TIFF (*.tif)|*.tif;*.tiff"},
    };
    for (const Case& c : cases) {
        // The filter is put together for the language in force at the call, so the language is set
        // first; the fixture's TearDown puts Japanese back.
        SetSLocale(c.language);
        EXPECT_EQ(OpenImageFilter(), c.open) << c.language;
    }
    // Importing offers plain image formats alone, without PSD or the program's own types.
    SetSLocale(kLanguageChinese);
    EXPECT_EQ(ImportImageFilter(), u"图像文件|*.bmp;*.png;*.jpeg;*.jpg;*.tif;*.tiff|PNG (*.png)|*.png|BMP (*.bmp)|*.bmp"
                                   u"|JPEG (*.jpg)|*.jpg;*.jpeg|TIFF (*.tif)|*.tif;*.tiff");
}

TEST(WindowTable, EveryWindowInCreationOrder) {
    EXPECT_EQ(kWindowRows[0].className, u"TMainForm");
    EXPECT_EQ(kWindowRows[kWindowCount - 1].formName, u"FormLast");
    EXPECT_NE(kWindowRows[kWindowCount - 1].make, nullptr);
    // Dropping the leading T of the class name must give the form name, as TFormLast gives
    // FormLast.
    for (const WindowRow& row : kWindowRows) EXPECT_EQ(row.className.substr(1), row.formName);
}

// Finds a row by form name. An unknown name records a failure that does not stop the test, as a
// fatal check cannot be used in a function that returns a value; the first row is returned so that
// the reference stays valid.
const WindowRow& WindowTableRow(std::u16string_view formName) {
    for (const WindowRow& row : kWindowRows) {
        if (row.formName == formName) return row;
    }
    ADD_FAILURE() << "no row";
    return kWindowRows[0];
}

// The table, not the window, points the global at the first window of a row and lets go as it is deleted;
// a second window of the row leaves the global alone.
TEST(WindowTable, BuiltWindowsHoldTheirGlobalWhileTheyLive) {
    // The global is read through a function because its value changes during the test, and a
    // stored copy would go stale. The functions also bring globals of different window types to
    // one TForm pointer.
    struct Case {
        std::u16string_view formName;
        TForm* (*global)();
    };
    const Case cases[] = {
        {u"FormNew", []() -> TForm* { return FormNew; }},
        {u"FormExport", []() -> TForm* { return FormExport; }},
        {u"FormDither", []() -> TForm* { return FormDither; }},
        {u"AboutBox2", []() -> TForm* { return AboutBox2; }},
        {u"FormLast", []() -> TForm* { return FormLast; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(&c - cases));
        const WindowRow& row = WindowTableRow(c.formName);
        ASSERT_EQ(c.global(), nullptr);
        // With no owner given, the unique_ptr alone decides when the window is deleted.
        std::unique_ptr<TForm> first(MakeWindow(row, nullptr));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(c.global(), first.get());
        std::unique_ptr<TForm> second(MakeWindow(row, nullptr));
        EXPECT_EQ(c.global(), first.get());
        // The second window is still alive here, but it does not take over the global, which must
        // become null.
        first.reset();
        EXPECT_EQ(c.global(), nullptr);
        // This window never held the global, so its deletion must leave the null value as it is.
        second.reset();
        EXPECT_EQ(c.global(), nullptr);
    }
}

// A dialog built on its own, outside start-up, is bound the same way; a handler the dialog
// set for its deletion still runs.
TEST(WindowTable, ADialogBuiltOnItsOwnIsBoundThroughItsRow) {
    // Declared outside the block because the handler writes to it while the dialog is being
    // destroyed at the closing brace.
    bool heard = false;
    {
        TFormCanvasSize dialog(nullptr);
        // Set before the dialog is bound, so the binding must keep a handler that it finds already
        // in place.
        dialog.OnDestroy = [&heard](TObject*) { heard = true; };
        // Construction alone does not set the global; that happens in BindWindow, which hands back
        // the dialog it was given.
        EXPECT_EQ(FormCanvasSize, nullptr);
        EXPECT_EQ(BindWindow(&dialog), &dialog);
        EXPECT_EQ(FormCanvasSize, &dialog);
    }
    EXPECT_TRUE(heard);
    EXPECT_EQ(FormCanvasSize, nullptr);
    EXPECT_EQ(MakeWindow(WindowTableRow(u"MainForm"), nullptr), nullptr) << "a row the table does not build";
}

}  // namespace
}  // namespace vuvo::main_test
