// Auto-save in the main window under a scripted clock: the guards that hold a due pass back, the ticks of
// about 100 ms, the finished copy with its path record and backup, the five-copy backup rule, cleaning,
// and recovery at the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/services/window_services.h"
#include "engine/snap/align.h"
#include "fileformats/pmp/pmp_document.h"
#include "platform/clock.h"
#include "tests/support/small_doc.h"
#include "tests/ui/main/main_window_fixture.h"
#include "tests/ui/main/stepping_clock.h"
#include "toolkit/memo.h"
#include "toolkit/statusbar.h"
#include "toolkit/string_list.h"
#include "toolkit/action.h"
#include "toolkit/testing/driver.h"
#include "ui/devtools/debug_log.h"
#include "ui/languages/own_texts.h"
#include "ui/main/files/auto_save.h"
#include "ui/main/child_form.h"
#include "ui/main/files/file_locks.h"
#include "view/draw/view_filter.h"
#include "ui/main/window_table.h"

namespace vuvo::main_test {
namespace {

namespace fs = std::filesystem;


class AutoSaveShownProgress : public HeadlessWindowServices {
public:
    bool ProgressVisible() const override { return true; }
};

class AutoSaveWindow : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        TSteppingClock::now = 1000000;
        TSteppingClock::stepMs = 0;
        SetTickSourceForTesting(&TSteppingClock::Read);
        TMainForm* raw = nullptr;
        Application->CreateForm(raw);
        form.reset(raw);
        log.reset(BindWindow(new TFormDebugLog(nullptr)));
    }
    void TearDown() override {
        while (form && form->MDIChildCount() > 0) delete form->MDIChildren(0);
        log.reset();
        SetTickSourceForTesting(nullptr);
        MainWindowTest::TearDown();
    }
    // A document of layers layers, edited long enough ago that a pass is due.
    TMDIChild& DueDocument(int layers) {
        TMDIChild* child = CreateDocument(256, 256, 300, 2, false, TBpp32{0xFFFFFFFFu}, -1);
        EXPECT_NE(child, nullptr);
        CDidudEngine& doc = *child->Engine();
        for (int i = 1; i < layers; ++i) {
            int index = 0;
            doc.AddLayer32(&index, false);
        }
        Edit(*child);
        EXPECT_FALSE(child->fileState.AutoSaveState.NeedProcess(&doc, &child->Undo));  // the minute starts
        TSteppingClock::now += 60000;
        return *child;
    }
    void Edit(TMDIChild& child) {
        child.Undo.PushUndoLayerMove(0, 1, 1, "move");
        child.Engine()->edited = true;
    }
    fs::path Folder(const TMDIChild& child) const {
        return fs::path(Utf8Of(form->autoSave->AutoSaveFolder)) / child.fileState.AutoSaveId;
    }
    fs::path BackupFolder() const { return fs::path(Utf8Of(form->autoSave->AutoSaveBackupFolder)); }
    // Ticks until the pass finishes (at most limit ticks), then the tick that packs the copy; the number of
    // ticks until the pass finished.
    int RunPass(int limit = 100) {
        for (int i = 1; i <= limit; ++i) {
            form->autoSave->AutoSave();
            if (form->StatusBar()->Panels(0)->Text() == UnicodeString(form->Str(51))) {
                form->autoSave->AutoSave();
                return i;
            }
        }
        return -1;
    }
    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        for (int i = 0; i < log->Memo->Lines()->Count(); ++i) lines.push_back(Utf8Of(log->Memo->Lines()->Strings(i)));
        return lines;
    }
    static void Touch(const fs::path& path, const std::string& text = "x") {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    std::unique_ptr<TFormDebugLog> log;
};

// Every guard keeps a due pass from starting; without one, the first tick begins the pass.
TEST_F(AutoSaveWindow, GuardsHoldADuePassBack) {
    struct Case {
        const char* name;
        std::function<void(TMDIChild&)> set;
        std::function<void(TMDIChild&)> reset;
    };
    AutoSaveShownProgress progress;
    std::optional<ScopedWindowServices> shown;
    const Case cases[] = {
        {"key off", [this](TMDIChild&) { form->mainConfig.AutoSave = false; },
         [this](TMDIChild&) { form->mainConfig.AutoSave = true; }},
        {"button down", [](TMDIChild& c) { c.Event.mouse.pressed = true; },
         [](TMDIChild& c) { c.Event.mouse.pressed = false; }},
        {"shift", [this](TMDIChild&) { dialogs.SetKeyDown(0x10, true); },
         [this](TMDIChild&) { dialogs.SetKeyDown(0x10, false); }},
        {"ctrl", [this](TMDIChild&) { dialogs.SetKeyDown(0x11, true); },
         [this](TMDIChild&) { dialogs.SetKeyDown(0x11, false); }},
        {"alt", [this](TMDIChild&) { dialogs.SetKeyDown(0x12, true); },
         [this](TMDIChild&) { dialogs.SetKeyDown(0x12, false); }},
        {"space", [this](TMDIChild&) { dialogs.SetKeyDown(0x20, true); },
         [this](TMDIChild&) { dialogs.SetKeyDown(0x20, false); }},
        {"filter preview", [](TMDIChild& c) { c.View.filter->previewing = true; },
         [](TMDIChild& c) { c.View.filter->previewing = false; }},
        {"busy", [](TMDIChild& c) { c.Engine()->busy = true; }, [](TMDIChild& c) { c.Engine()->busy = false; }},
        {"progress shown", [&](TMDIChild&) { shown.emplace(&progress); }, [&](TMDIChild&) { shown.reset(); }},
    };
    TMDIChild& child = DueDocument(2);
    ASSERT_TRUE(child.View.filter);
    for (const Case& c : cases) {
        c.set(child);
        for (int i = 0; i < 3; ++i) form->autoSave->AutoSave();
        EXPECT_FALSE(fs::exists(Folder(child))) << c.name;
        EXPECT_FALSE(child.fileState.AutoSaveState.PassActive()) << c.name;
        c.reset(child);
    }
    form->autoSave->AutoSave();
    EXPECT_TRUE(child.fileState.AutoSaveState.PassActive());
    EXPECT_TRUE(fs::is_directory(Folder(child)));
}

// The ant timer's tick runs layer steps until they have taken 100 ms together; the finished pass leaves
// the packed copy, the path record and a backup, and says so in the status bar.
TEST_F(AutoSaveWindow, TicksStopAfterAHundredMillisecondsAndFinishWithTheCopy) {
    TMDIChild& child = DueDocument(9);
    child.Engine()->name = u"/tmp/page.pmp";
    log->Show();
    // Every reading of the clock moves it on by 15 ms.
    TSteppingClock::stepMs = 15;
    const int ticks = RunPass();
    ASSERT_GT(ticks, 2);
    const std::vector<std::string> lines = LogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "[AutoSave] Begin...");
    int stepLines = 0;
    int layersWritten = 0;
    std::string last;
    for (const std::string& line : lines) {
        if (line.find(" [ms], ") == std::string::npos) continue;
        ++stepLines;
        last = line;
        // "index : ms [ms], " per step: all but the last of a tick summed below 100 ms.
        std::vector<uint64_t> ms;
        for (size_t at = line.find(" : "); at != std::string::npos; at = line.find(" : ", at + 1))
            ms.push_back(std::stoull(line.substr(at + 3)));
        uint64_t before = 0;
        for (size_t i = 0; i + 1 < ms.size(); ++i) before += ms[i];
        EXPECT_LT(before, 100u) << line;
        // A tick ends on its budget, or with the last layer: the description takes a tick of its own.
        const size_t lastStep = line.rfind(", ", line.size() - 3);
        const int lastIndex = std::stoi(lastStep == std::string::npos ? line : line.substr(lastStep + 2));
        EXPECT_TRUE(before + ms.back() >= 100 || lastIndex == 8 || lastIndex == 9) << line;
        if (lastIndex == 9) {
            EXPECT_EQ(ms.size(), 1u) << line;
        }
        layersWritten += static_cast<int>(ms.size());
    }
    EXPECT_EQ(last.rfind("9 : ", 0), 0u) << last;
    EXPECT_EQ(stepLines, ticks - 1);
    // Nine layer steps and the description's.
    EXPECT_EQ(layersWritten, 10);
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.rfind("[AutoSave] Done - ", 0) == 0; }),
              lines.end());
    const fs::path folder = Folder(child);
    ASSERT_TRUE(fs::exists(folder / "auto_save.pmp"));
    EXPECT_EQ(CDidudAutoSave().Fullpath(utf8_to_unicode((folder / "auto_save_path.xml").string())), u"/tmp/page.pmp");
    EXPECT_TRUE(fs::exists(BackupFolder() / (child.fileState.AutoSaveId + ".pmp")));
    // The copy is the document.
    CDidudAlign align;
    CDidudEngine back(&align, &form->system);
    CPMIOpenInfo info;
    ASSERT_TRUE(OpenPMPProject(&back, utf8_to_unicode((folder / "auto_save.pmp").string()), nullptr, &info, nullptr))
        << info.message;
    EXPECT_EQ(back.layers.count, child.Engine()->layers.count);
    // Nothing more to do until the next change.
    form->StatusBar()->Panels(0)->SetText(u"");
    form->autoSave->AutoSave();
    EXPECT_EQ(form->StatusBar()->Panels(0)->Text(), UnicodeString(u""));
}

// A change during a pass starts it again; the copy of the last finished pass stays until the new one is
// done. A release on the canvas postpones the next step by five seconds.
TEST_F(AutoSaveWindow, ChangeRestartsThePassAndAReleasePostpones) {
    TMDIChild& child = DueDocument(3);
    ASSERT_GT(RunPass(), 0);
    const fs::path pmp = Folder(child) / "auto_save.pmp";
    const auto firstCopy = fs::last_write_time(pmp);
    const uint64_t firstSize = fs::file_size(pmp);
    // Each step now takes longer than a tick's budget: one step per tick.
    TSteppingClock::stepMs = 40;
    Edit(child);
    form->autoSave->AutoSave();  // notices the change
    TSteppingClock::now += 60000;
    form->autoSave->AutoSave();  // begins
    form->autoSave->AutoSave();  // one layer
    Edit(child);
    child.FormMouseUp(mbLeft, {}, 10, 10);
    form->autoSave->AutoSave();
    EXPECT_EQ(fs::file_size(pmp), firstSize);
    EXPECT_EQ(fs::last_write_time(pmp), firstCopy);
    EXPECT_EQ(child.fileState.AutoSaveState.nextLayer, 1);  // held back by the release
    TSteppingClock::now += 5000;
    form->autoSave->AutoSave();
    EXPECT_EQ(child.fileState.AutoSaveState.nextLayer, 0);  // begun again
    // The finishing tick leaves the new pair as the copy; the next one packs it and backs it up.
    for (int i = 0; i < 20 && form->StatusBar()->Panels(0)->Text() != UnicodeString(form->Str(51)); ++i) form->autoSave->AutoSave();
    ASSERT_EQ(form->StatusBar()->Panels(0)->Text(), UnicodeString(form->Str(51)));
    EXPECT_FALSE(fs::exists(pmp));
    EXPECT_TRUE(fs::exists(Folder(child) / "auto_save.pmi"));
    const fs::path backup = BackupFolder() / (child.fileState.AutoSaveId + ".pmp");
    fs::remove(backup);
    form->autoSave->AutoSave();
    EXPECT_TRUE(fs::exists(pmp));
    EXPECT_TRUE(fs::exists(backup));
    EXPECT_NE(fs::file_size(pmp), 0u);
}

// A pass that cannot write warns once and stops auto-save for that window; drawing goes on.
TEST_F(AutoSaveWindow, FailedPassWarnsOnceAndStops) {
    TMDIChild& child = DueDocument(2);
    Touch(Folder(child));  // a file where the window's folder would go
    for (int i = 0; i < 3; ++i) {
        form->autoSave->AutoSave();
        Edit(child);
        TSteppingClock::now += 70000;
    }
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].text, form->Str(52));
    EXPECT_EQ(dialogs.Shown()[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(child.fileState.AutoSaveState.Stopped());
    EXPECT_TRUE(fs::is_regular_file(Folder(child)));
}

TEST_F(AutoSaveWindow, BackupToDeleteKeepsFiveAndChoosesTheSmallestNumber) {
    struct Case {
        std::vector<std::u16string> names;
        int expected;
    };
    const Case cases[] = {
        {{u"5.pmp", u"3.pmp", u"9.pmp", u"4.pmp", u"8.pmp"}, -1},
        {{u"5.pmp", u"3.pmp", u"9.pmp", u"4.pmp", u"8.pmp", u"7.pmp"}, 1},
        {{u"1734000000.pmp", u"999999999.pmp", u"1734000001.pmp", u"x.pmp", u"1800000000.pmp", u"1734000002.PMP"}, 1},
        // Names that are no number take no part; equals: the first listed.
        {{u"a.pmp", u"b.pmp", u"12.pmp", u"c.pmp", u"012.pmp", u"d.pmp"}, 2},
        {{u"a.pmp", u"b.pmp", u"c.pmp", u"d.pmp", u"e.pmp", u"f.pmp"}, -1},
        {{u"-3.pmp", u"2.pmp", u"1e3.pmp", u"4.pmp", u"99999999999999999999.pmp", u"5.pmp", u"6.pmp"}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(AutoSaveBackupToDelete(c.names), c.expected) << Utf8Of(c.names[0]);
}

TEST_F(AutoSaveWindow, BackupDeletesOneCopyPerPassAndOverwritesItsOwn) {
    const fs::path backups = BackupFolder();
    for (const char* n : {"100", "200", "300", "400", "500", "600"}) Touch(backups / (std::string(n) + ".pmp"));
    Touch(backups / "notes.txt");
    Touch(fs::path(Utf8Of(form->autoSave->AutoSaveFolder)) / "700" / "auto_save.pmp", "copy one");
    form->autoSave->AutoSaveBackup("700");
    EXPECT_FALSE(fs::exists(backups / "100.pmp"));
    EXPECT_TRUE(fs::exists(backups / "200.pmp"));  // one per call: six are left
    EXPECT_TRUE(fs::exists(backups / "notes.txt"));
    form->autoSave->AutoSaveBackup("700");
    EXPECT_FALSE(fs::exists(backups / "200.pmp"));
    EXPECT_TRUE(fs::exists(backups / "300.pmp"));
    Touch(fs::path(Utf8Of(form->autoSave->AutoSaveFolder)) / "700" / "auto_save.pmp", "copy two");
    form->autoSave->AutoSaveBackup("700");
    EXPECT_TRUE(fs::exists(backups / "300.pmp"));  // five left: nothing deleted
    std::ifstream in(backups / "700.pmp");
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "copy two");
}

// Passes that overwrite one window's backup, and backups of a copy that did not change in between, leave
// the copies and nothing beside them: four other windows' copies and this one's stay five, none deleted.
TEST_F(AutoSaveWindow, RepeatedBackupsLeaveOnlyTheCopies) {
    const fs::path backups = BackupFolder();
    const std::set<std::string> others = {"100.pmp", "200.pmp", "300.pmp", "400.pmp"};
    for (const std::string& name : others) Touch(backups / name);
    TMDIChild& child = DueDocument(2);
    for (int pass = 0; pass < 10; ++pass) {
        form->StatusBar()->Panels(0)->SetText(u"");
        ASSERT_GT(RunPass(), 1) << pass;
        form->autoSave->AutoSaveBackup(child.fileState.AutoSaveId);  // the same finished copy again
        Edit(child);
        form->autoSave->AutoSave();  // notices the change
        TSteppingClock::now += 60000;
    }
    std::set<std::string> expected = others;
    expected.insert(child.fileState.AutoSaveId + ".pmp");
    std::set<std::string> listed;
    for (const auto& entry : fs::directory_iterator(backups)) listed.insert(entry.path().filename().string());
    EXPECT_EQ(listed, expected);
    const auto bytes = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(bytes(backups / (child.fileState.AutoSaveId + ".pmp")), bytes(Folder(child) / "auto_save.pmp"))
        << "the backup is the last copy";
}

TEST_F(AutoSaveWindow, CleanRemovesThePiecesThenTheCopyAndItsFolder) {
    const fs::path folder = fs::path(Utf8Of(form->autoSave->AutoSaveFolder)) / "42";
    for (const char* n : {"auto_save.pmi", "auto_save.pmibin", "auto_save.pmibin.~00112233445566778899aabbccddeeff",
                          "auto_save_path.xml", "auto_save.pmp"})
        Touch(folder / n);
    form->autoSave->AutoSaveClean("42", false);
    EXPECT_FALSE(fs::exists(folder / "auto_save.pmi"));
    EXPECT_FALSE(fs::exists(folder / "auto_save.pmibin"));
    EXPECT_FALSE(fs::exists(folder / "auto_save.pmibin.~00112233445566778899aabbccddeeff"));
    EXPECT_TRUE(fs::exists(folder / "auto_save.pmp"));
    EXPECT_TRUE(fs::exists(folder / "auto_save_path.xml"));
    form->autoSave->AutoSaveClean("42", true);
    EXPECT_FALSE(fs::exists(folder));
    // Another file keeps the folder; identifiers that name no folder of its own touch nothing.
    Touch(folder / "auto_save.pmp");
    Touch(folder / "mine.txt");
    Touch(fs::path(Utf8Of(form->autoSave->AutoSaveFolder)) / "auto_save.pmp");
    form->autoSave->AutoSaveClean("42", true);
    form->autoSave->AutoSaveClean("", true);
    form->autoSave->AutoSaveClean("..", true);
    EXPECT_TRUE(fs::exists(folder / "mine.txt"));
    EXPECT_FALSE(fs::exists(folder / "auto_save.pmp"));
    EXPECT_TRUE(fs::exists(fs::path(Utf8Of(form->autoSave->AutoSaveFolder)) / "auto_save.pmp"));
}

// A copy cleaned away between the finished pass and its packing (the document was saved) leaves no folder.
TEST_F(AutoSaveWindow, CleanBeforePackingLeavesNoFolder) {
    TMDIChild& child = DueDocument(2);
    for (int i = 0; i < 20 && form->StatusBar()->Panels(0)->Text() != UnicodeString(form->Str(51)); ++i) form->autoSave->AutoSave();
    ASSERT_TRUE(child.fileState.AutoSaveMergePending);
    form->autoSave->AutoSaveClean(child.fileState.AutoSaveId, true);
    form->autoSave->AutoSave();
    EXPECT_FALSE(fs::exists(Folder(child)));
    EXPECT_FALSE(fs::exists(BackupFolder() / (child.fileState.AutoSaveId + ".pmp")));
}

TEST_F(AutoSaveWindow, ClosingTheWindowDeletesItsCopyButNotTheBackup) {
    TMDIChild& child = DueDocument(2);
    ASSERT_GT(RunPass(), 0);
    const fs::path folder = Folder(child);
    const std::string id = child.fileState.AutoSaveId;
    dialogs.ScriptAnswer(MessageResult::No);  // discard the changes
    child.Close();
    QApplication::processEvents();
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(fs::exists(BackupFolder() / (id + ".pmp")));
}

// The copies of a document are no more open than the document: the folders are the user's alone, and each
// file of a finished pass and its backup keeps at most the document's owner bits.
TEST_F(AutoSaveWindow, CopiesAndTheirFoldersAreNoMoreOpenThanTheDocument) {
    const CAutoSaveRoad& road = *form->autoSave;
    for (const std::u16string& f : {form->ConfigFolder, road.AutoSaveFolder, road.AutoSaveBackupFolder}) {
        EXPECT_EQ(fs::status(Utf8Of(f)).permissions() & fs::perms::all, fs::perms::owner_all) << Utf8Of(f);
    }
    struct Case {
        const char* name;
        int documentMode;  // -1: never saved
        fs::perms copies;
    };
    const Case cases[] = {
        {"never saved", -1, fs::perms::owner_read | fs::perms::owner_write},
        {"0600", 0600, fs::perms::owner_read | fs::perms::owner_write},
        {"0644", 0644, fs::perms::owner_read | fs::perms::owner_write},
        {"0400", 0400, fs::perms::owner_read},
    };
    for (const Case& c : cases) {
        TMDIChild& child = DueDocument(2);
        child.fileState.AutoSaveId = std::to_string(5000 + (&c - cases));
        if (c.documentMode >= 0) {
            const std::string doc = root + "/doc-" + child.fileState.AutoSaveId + ".pmp";
            Touch(doc);
            fs::permissions(doc, static_cast<fs::perms>(c.documentMode));
            child.Engine()->name = utf8_to_unicode(doc);
        }
        form->StatusBar()->Panels(0)->SetText(u"");
        ASSERT_GT(RunPass(), 0) << c.name;
        const fs::path folder = Folder(child);
        for (const fs::path& file : {folder / "auto_save.pmp", folder / "auto_save_path.xml",
                                     BackupFolder() / (child.fileState.AutoSaveId + ".pmp")}) {
            ASSERT_TRUE(fs::exists(file)) << c.name << ": " << file;
            EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, c.copies) << c.name << ": " << file;
        }
        for (const auto& entry : fs::directory_iterator(folder)) {
            EXPECT_EQ(fs::status(entry.path()).permissions() & (fs::perms::group_all | fs::perms::others_all),
                      fs::perms::none)
                << c.name << ": " << entry.path();
        }
    }
}

// A settings folder that others could write to is made the user's alone, and said so once.
TEST_F(MainWindowTest, AnOpenSettingsFolderIsMadePrivateAndWarnedAboutOnce) {
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::all);
    for (const bool warned : {true, false}) {
        const size_t before = dialogs.Shown().size();
        Open();
        size_t warnings = 0;
        for (size_t i = before; i < dialogs.Shown().size(); ++i)
            warnings += dialogs.Shown()[i].text.rfind(OwnStr(kOwnConfigFolderOpened), 0) == 0;
        EXPECT_EQ(warnings, warned ? 1u : 0u);
        EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
        CloseAndForget();
    }
}

// Recovery at the next start, through the real opener: what is offered, what opens, what is deleted.
class AutoSaveRecovery : public AutoSaveWindow {
protected:
    // A folder as an earlier run left it: the packed copy 64 pixels wide, the pair 48, so the window that
    // opens tells which was read; damaged writes bytes that are no document.
    fs::path Left(const std::string& id, bool xml, bool pmp, bool pmi, const std::u16string& recorded = u"/tmp/a.pmp",
                  bool damaged = false) {
        const fs::path folder = fs::path(Utf8Of(form->autoSave->AutoSaveFolder)) / id;
        fs::create_directories(folder);
        if (pmi) {
            fixture::CSmallDoc pair(48, 20);
            pair.Add(kLayer32);
            CPMISaveInfo info;
            EXPECT_TRUE(SavePMIProject(&pair.doc, utf8_to_unicode((folder / "auto_save.pmi").string()), info));
        }
        if (pmp && damaged) {
            Touch(folder / "auto_save.pmp", "not a document");
        } else if (pmp) {
            fixture::CSmallDoc packed(64, 20);
            packed.Add(kLayer32);
            CPMISaveInfo info;
            EXPECT_TRUE(SavePMPProject(&packed.doc, utf8_to_unicode((folder / "auto_save.pmp").string()), info));
        }
        if (xml) CDidudAutoSave().ProcessDone(utf8_to_unicode((folder / "auto_save_path.xml").string()), recorded);
        return folder;
    }
    bool Asked(size_t from, const std::u16string& text) const {
        for (size_t i = from; i < dialogs.Shown().size(); ++i)
            if (dialogs.Shown()[i].text == text) return true;
        return false;
    }
};

TEST_F(AutoSaveRecovery, FoldersAreOfferedOpenedOrDeleted) {
    struct Case {
        const char* name;
        bool xml, pmp, pmi, damaged;
        MessageResult answer;
        bool asked;
        int opensWidth;  // 0: no window
        bool folderStays;
    };
    const Case cases[] = {
        {"never finished", false, false, true, false, MessageResult::Yes, false, 0, false},
        {"declined", true, true, true, false, MessageResult::No, true, 0, false},
        {"packed first", true, true, true, false, MessageResult::Yes, true, 64, true},
        {"pair only", true, false, true, false, MessageResult::Yes, true, 48, true},
        {"failed open", true, true, true, true, MessageResult::Yes, true, 0, false},
    };
    for (const Case& c : cases) {
        const fs::path folder = Left("1000", c.xml, c.pmp, c.pmi, u"/tmp/a.pmp", c.damaged);
        const size_t shownBefore = dialogs.Shown().size();
        if (c.asked) dialogs.ScriptAnswer(c.answer);
        const int windows = form->MDIChildCount();
        form->autoSave->AutoSaveRecover();
        EXPECT_EQ(Asked(shownBefore, form->Str(53) + u"\n\n/tmp/a.pmp"), c.asked) << c.name;
        if (!c.asked) {
            EXPECT_EQ(dialogs.Shown().size(), shownBefore) << c.name;
        }
        EXPECT_EQ(fs::exists(folder), c.folderStays) << c.name;
        if (c.opensWidth == 0) {
            EXPECT_EQ(form->MDIChildCount(), windows) << c.name;
        } else {
            ASSERT_EQ(form->MDIChildCount(), windows + 1) << c.name;
            auto* child = ActiveChild();
            EXPECT_EQ(child->Engine()->width, c.opensWidth) << c.name;
            EXPECT_EQ(child->fileState.AutoSaveId, "1000");
            EXPECT_EQ(child->Engine()->name, u"/tmp/a.pmp");
            EXPECT_TRUE(child->fileState.Recovered);
            delete child;
        }
        fs::remove_all(folder);
    }
}

// The recorded path comes from a file: only an absolute path of a saved kind becomes the document's path,
// and its lock, held by another user, is asked about before the copy opens.
TEST_F(AutoSaveRecovery, RecordedPathIsCheckedAndItsLockTaken) {
    const std::string docFolder = root + "/docs";
    fs::create_directories(docFolder);
    const std::u16string doc = utf8_to_unicode(docFolder + "/page.pmp");
    struct Case {
        std::u16string recorded;
        std::u16string path;
    };
    const Case cases[] = {
        {u"relative/page.pmp", u"Untitled"},
        {u"/tmp/page.exe", u"Untitled"},
        {u"Untitled", u"Untitled"},
        {doc, doc},
    };
    for (const Case& c : cases) {
        Left("2000", true, true, false, c.recorded);
        dialogs.ScriptAnswer(MessageResult::Yes);
        form->autoSave->AutoSaveRecover();
        ASSERT_NE(ActiveChild(), nullptr);
        EXPECT_EQ(ActiveChild()->Engine()->name, c.path) << Utf8Of(c.recorded);
        delete ActiveChild();
        fs::remove_all(fs::path(Utf8Of(form->autoSave->AutoSaveFolder)) / "2000");
    }
    form->files->FileLock = true;
    form->files->FileLockUser = u"me";
    CLockInfo other(true, u"them");
    other.LockAdd(utf8_to_unicode(root + "/other/"), doc);
    // Cancel: nothing opens and the copy stays for the next start.
    const fs::path folder = Left("3000", true, true, false, doc);
    dialogs.ScriptAnswer(MessageResult::Yes);
    dialogs.ScriptAnswer(MessageResult::Cancel);
    const int windows = form->MDIChildCount();
    form->autoSave->AutoSaveRecover();
    EXPECT_EQ(dialogs.Shown().back().text, form->Str(6) + u"\n\nthem");
    EXPECT_EQ(form->MDIChildCount(), windows);
    EXPECT_TRUE(fs::exists(folder / "auto_save.pmp"));
    // OK: the copy opens and the lock becomes this user's; the copy's own file holds none.
    dialogs.ScriptAnswer(MessageResult::Yes);
    dialogs.ScriptAnswer(MessageResult::Ok);
    form->autoSave->AutoSaveRecover();
    ASSERT_EQ(form->MDIChildCount(), windows + 1);
    std::u16string holder;
    ASSERT_TRUE(CLockInfo::ReadLockHolder(CLockInfo::LockFileOf(doc), &holder));
    EXPECT_EQ(holder, u"me");
    EXPECT_FALSE(fs::exists(folder / "auto_save.pmp.lock"));
}


// The first activation after a crash: the file of the command line opens first, then each copy is offered
// once and opens once, and each window's save writes its own document.
TEST_F(AutoSaveRecovery, FirstActivationOffersEachCopyOnceAfterTheCommandLineFile) {
    const auto packed = [](int width, const fs::path& path) {
        fixture::CSmallDoc doc(width, 20);
        doc.Add(kLayer32);
        CPMISaveInfo info;
        EXPECT_TRUE(SavePMPProject(&doc.doc, utf8_to_unicode(path.string()), info));
    };
    const fs::path docs = fs::path(root) / "docs";
    fs::create_directories(docs);
    const fs::path start = docs / "start.pmp";
    packed(32, start);
    const std::pair<const char*, int> copies[] = {{"1000", 64}, {"1001", 80}};
    for (const auto& [id, width] : copies) {
        const fs::path folder = fs::path(Utf8Of(form->autoSave->AutoSaveFolder)) / id;
        fs::create_directories(folder);
        packed(width, folder / "auto_save.pmp");
        CDidudAutoSave().ProcessDone(utf8_to_unicode((folder / "auto_save_path.xml").string()),
                                     utf8_to_unicode((docs / (std::string(id) + ".pmp")).string()));
    }
    form->files->CommandLinePath = utf8_to_unicode(start.string());
    dialogs.ScriptAnswer(MessageResult::Yes);
    dialogs.ScriptAnswer(MessageResult::Yes);
    form->Show();
    driver::Activate(*form);
    driver::ProcessMessages();
    driver::Activate(*form);
    driver::ProcessMessages();
    int questions = 0;
    for (const auto& shown : dialogs.Shown()) questions += shown.text.rfind(form->Str(53), 0) == 0;
    EXPECT_EQ(questions, 2);
    ASSERT_EQ(form->MDIChildCount(), 3);
    std::map<std::string, int> shows;
    for (int i = 0; i < form->MDIChildCount(); ++i) {
        auto* child = dynamic_cast<TMDIChild*>(form->MDIChildren(i));
        ASSERT_NE(child, nullptr);
        const std::string path = Utf8Of(child->Engine()->name);
        EXPECT_EQ(shows.count(path), 0u) << path << " is open twice";
        shows[path] = child->Engine()->width;
        driver::Activate(*child);
        driver::ProcessMessages();
        ASSERT_EQ(ActiveChild(), child);
        form->Action(u"ActionFileSave")->Execute();
    }
    EXPECT_EQ(shows.size(), 3u);
    EXPECT_EQ(shows.count(start.string()), 1u);
    for (const auto& [path, width] : shows) {
        fixture::CSmallDoc back;
        CPMIOpenInfo info;
        ASSERT_TRUE(OpenPMPProject(&back.doc, utf8_to_unicode(path), nullptr, &info, nullptr)) << path;
        EXPECT_EQ(back.doc.width, width) << path;
    }
    EXPECT_FALSE(fs::exists(fs::path(Utf8Of(form->autoSave->AutoSaveFolder)) / "1000"));
    EXPECT_FALSE(fs::exists(fs::path(Utf8Of(form->autoSave->AutoSaveFolder)) / "1001"));
}

}  // namespace
}  // namespace vuvo::main_test
