// Opening documents through the main window: which reader each file reaches and what window it makes, the
// guards before a read (locks, a document already open), the messages of every failure, and the roads into
// the opener (the dialog, the command line at the first activation).
#include <gtest/gtest.h>

#include "core/files/file_system.h"
#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/layer/layer_types.h"
#include "fileformats/pmp/pmp_pair.h"
#include "tests/ui/main/main_frame.h"
#include "tests/ui/main/main_window_fixture.h"
#include "tests/ui/main/open_files.h"
#include "toolkit/action.h"
#include "toolkit/dialogs.h"
#include "toolkit/testing/driver.h"
#include "ui/languages/message_tables.h"
#include "ui/main/child_form.h"
#include "ui/main/files/file_locks.h"
#include "ui/main/files/file_types.h"
#include "ui/main/files/save_project.h"
#include "view/commands/view_event.h"

namespace vuvo::main_test {
namespace {

class OpenProjectTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        files = std::make_unique<open_test::COpenFiles>(root + "/docs");
    }
    void TearDown() override {
        CloseDocumentWindows(form.get());
        files.reset();
        MainWindowTest::TearDown();
    }
    TMainForm& OpenFrame() { return MakeMainFrame(form); }
    TMDIChild* Active() const { return dynamic_cast<TMDIChild*>(form->AC()); }
    std::vector<std::u16string> Texts(size_t from = 0) const {
        std::vector<std::u16string> texts;
        for (size_t i = from; i < dialogs.Shown().size(); ++i) texts.push_back(dialogs.Shown()[i].text);
        return texts;
    }
    std::unique_ptr<open_test::COpenFiles> files;
};

// Each kind of file reaches its reader and becomes one window of the layer kind and resolution its file
// gives, named by the path the document is known by, and listed in the recent files with its folder.
TEST_F(OpenProjectTest, EachFileTypeOpensAsItsDocument) {
    struct Case {
        std::string what;
        std::u16string path;
        std::u16string documentPath;  // empty: the path itself
        int32_t layerType;  // -1: not checked
        int layers;
        int dpi;
        int width;
    } cases[] = {
        {"native", files->Native("page.pmp"), {}, kLayer32, 2, 350, 40},
        {"two-file form", files->Native("pair.pmi"), {}, kLayer32, 2, 350, 40},
        {"its block file", (files->Native("other.pmi"), files->Path("other.pmibin")), files->Path("other.pmi"), kLayer32, 2,
         350, 40},
        {"grey png", files->Png("grey.png", true), {}, kLayer8, 1, 600, 20},
        {"colour png", files->Png("colour.png", false), {}, kLayer32, 1, 600, 20},
        {"24-bit bmp", files->Bmp("c.bmp", 24), {}, kLayer32, 1, 200, 20},
        {"grey bmp", files->Bmp("g.bmp", 8), {}, kLayer8, 1, 200, 20},
        {"1-bit bmp", files->Bmp("m.bmp", 1), {}, kLayer1, 1, 200, 20},
        {"1-bit tiff", files->Tiff1("m.tif"), {}, kLayer1, 1, 150, 24},
        {"jpeg through the fallback", files->Jpeg("p.jpeg"), {}, kLayer32, 1, 600, 16},
        {"vector layer", files->Vector("v.rvl", 123, 77), {}, kLayerVector, 1, 300, 123},
        {"psd (an empty layer comes back reduced)", files->Psd("p.psd"), {}, -1, -1, -1, 32},
    };
    TMainForm& f = OpenFrame();
    for (const Case& c : cases) {
        ASSERT_FALSE(c.path.empty()) << c.what;
        const int before = f.MDIChildCount();
        EXPECT_TRUE(f.files->OpenProject(c.path, true, false)) << c.what << ": " << Utf8Of(Texts().empty() ? u"" : Texts().back());
        ASSERT_EQ(f.MDIChildCount(), before + 1) << c.what;
        TMDIChild* child = Active();
        ASSERT_TRUE(child && child->Engine()) << c.what;
        const CDidudEngine& doc = *child->Engine();
        const std::u16string name = c.documentPath.empty() ? c.path : c.documentPath;
        EXPECT_EQ(doc.name, name) << c.what;
        EXPECT_EQ(doc.width, c.width) << c.what;
        if (c.dpi > 0) {
            EXPECT_EQ(doc.Dpi(), c.dpi) << c.what;
        }
        if (c.layers > 0) {
            EXPECT_EQ(doc.layers.count, c.layers) << c.what;
        }
        if (c.layerType >= 0) {
            EXPECT_EQ(doc.ActiveLayer()->type, c.layerType) << c.what;
        }
        EXPECT_TRUE(child->ViewReady) << c.what;
        EXPECT_EQ(f.recentFiles.Entry(0), name) << c.what;
        EXPECT_EQ(f.recentFolders.Entry(0), utf8_to_unicode(root + "/docs")) << c.what;
        EXPECT_EQ(f.mainConfig.LastOpenFile, c.path) << c.what;
    }
    EXPECT_TRUE(dialogs.Shown().empty());
}

// Every hostile file ends with the read failure naming the path, no window, no recent entry and no lock.
TEST_F(OpenProjectTest, HostileFilesEndWithTheMessageAndNoWindow) {
    const std::u16string pmp = files->Native("good.pmp");
    const std::u16string pmi = files->Native("good.pmi");
    const std::u16string png = files->Png("good.png", false);
    const std::u16string bmp = files->Bmp("good.bmp", 24);
    const std::u16string tif = files->Tiff1("good.tif");
    const std::u16string jpg = files->Jpeg("good.jpg");
    const std::u16string psd = files->Psd("good.psd");
    const std::u16string rvl = files->Vector("good.rvl", 50, 50);
    struct Case {
        std::string what;
        std::u16string path;
    } cases[] = {
        {"cut pmp", files->Truncated(pmp, "cut.pmp", 0.6)},
        {"noise pmp", files->Bytes("noise.pmp", open_test::OpenTestNoise(5000, 1))},
        {"cut png", files->Truncated(png, "cut.png", 0.5)},
        {"noise png", files->Bytes("noise.png", "\x89PNG\r\n\x1a\n" + open_test::OpenTestNoise(300, 2))},
        {"cut bmp", files->Truncated(bmp, "cut.bmp", 0.5)},
        {"noise bmp", files->Bytes("noise.bmp", "BM" + open_test::OpenTestNoise(900, 3))},
        {"cut tif", files->Truncated(tif, "cut.tif", 0.4)},
        {"noise tif", files->Bytes("noise.tiff", "II*\0" + open_test::OpenTestNoise(900, 4))},
        {"cut jpeg", files->Truncated(jpg, "cut.jpg", 0.3)},
        {"noise jpeg", files->Bytes("noise.jpg", "\xFF\xD8\xFF" + open_test::OpenTestNoise(900, 5))},
        {"cut psd", files->Truncated(psd, "cut.psd", 0.5)},
        {"noise psd", files->Bytes("noise.psd", "8BPS" + open_test::OpenTestNoise(900, 6))},
        {"cut rvl", files->Truncated(rvl, "cut.rvl", 0.5)},
        {"not a vector layer", files->Bytes("other.rvl", "<?xml version=\"1.0\"?><Project/>")},
        {"deep rvl", files->Bytes("deep.rvl", std::string(200000, '<'))},
        {"noise pmi", files->Bytes("noise.pmi", open_test::OpenTestNoise(700, 7))},
        {"unknown type", files->Bytes("notes.xyz", "hello")},
        {"comic project", files->Bytes("book.pmps", "<?xml version=\"1.0\"?><Project/>")},
        {"empty png", files->Bytes("empty.png", "")},
    };
    // A description whose block file is noise.
    files->Bytes("noise.pmibin", open_test::OpenTestNoise(700, 8));
    const std::u16string cutPair = files->Path("cutpair.pmi");
    std::filesystem::copy_file(unicode_to_utf8(pmi), unicode_to_utf8(cutPair));
    files->Truncated(files->Path("good.pmibin"), "cutpair.pmibin", 0.5);

    TMainForm& f = OpenFrame();
    f.files->FileLock = true;
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.push_back({"pair with cut blocks", cutPair});
    for (const Case& c : all) {
        const size_t from = dialogs.Shown().size();
        EXPECT_FALSE(f.files->OpenProject(c.path, true, false)) << c.what;
        EXPECT_EQ(f.MDIChildCount(), 0) << c.what;
        EXPECT_EQ(Texts(from), std::vector<std::u16string>{MainStr(34) + u"\n\n" + c.path}) << c.what;
        EXPECT_FALSE(f.recentFiles.Exists(c.path)) << c.what;
        EXPECT_FALSE(IsFileExists(CLockInfo::LockFileOf(c.path))) << c.what;
    }
    EXPECT_EQ(f.recentFiles.Count(), 0);
}

TEST_F(OpenProjectTest, MissingFilesAndPiecesOfThePairSayWhatIsMissing) {
    TMainForm& f = OpenFrame();
    const std::u16string lonelyPmi = files->Native("lonely.pmi");
    std::filesystem::remove(unicode_to_utf8(files->Path("lonely.pmibin")));
    const std::u16string lonelyBin = files->Bytes("orphan.pmibin", "x");
    struct Case {
        std::string what;
        std::u16string path;
        std::u16string text;
    } cases[] = {
        {"nothing there", files->Path("gone.pmp"), files->Path("gone.pmp") + u"\n\n" + MainStr(32)},
        {"description without blocks", lonelyPmi, MainStr(43) + u"\n\n" + files->Path("lonely.pmibin")},
        {"blocks without description", lonelyBin, MainStr(42) + u"\n\n" + files->Path("orphan.pmi")},
    };
    for (const Case& c : cases) {
        const size_t from = dialogs.Shown().size();
        EXPECT_FALSE(f.files->OpenProject(c.path, true, false)) << c.what;
        EXPECT_EQ(Texts(from), std::vector<std::u16string>{c.text}) << c.what;
        EXPECT_EQ(f.MDIChildCount(), 0) << c.what;
    }
}

// A save cut short after its description was switched leaves the block file under its fresh name: the
// opener puts the pair back together before it reads, instead of reporting the blocks missing.
TEST_F(OpenProjectTest, AnInterruptedSaveOfThePairIsRecoveredBeforeTheRead) {
    TMainForm& f = OpenFrame();
    const std::u16string pmi = files->Native("cut.pmi");
    const std::u16string pmibin = files->Path("cut.pmibin");
    std::string hex;
    uint64_t length = 0;
    ASSERT_TRUE(ReadPMIPairId(pmi, &hex, &length));
    std::array<uint8_t, 16> id{};
    for (size_t i = 0; i < id.size(); ++i) id[i] = static_cast<uint8_t>(std::stoi(hex.substr(i * 2, 2), nullptr, 16));
    const std::u16string piece = PMIPairPiece(pmibin, id);
    std::filesystem::rename(unicode_to_utf8(pmibin), unicode_to_utf8(piece));
    ASSERT_TRUE(f.files->OpenProject(pmi, true, false)) << (dialogs.Shown().empty() ? "" : Utf8Of(dialogs.Shown().back().text));
    EXPECT_TRUE(IsFileExists(pmibin));
    EXPECT_FALSE(IsFileExists(piece));
    EXPECT_EQ(Active()->Engine()->layers.count, 2);
}

// A second open of a document by the user's roads brings its window to the front: no second window edits
// the same file. Recovery and templates (no recent entry) still ask, as before.
TEST_F(OpenProjectTest, ADocumentOpenAlreadyComesToTheFront) {
    TMainForm& f = OpenFrame();
    const std::u16string a = files->Native("a.pmi");
    const std::u16string b = files->Png("b.png", false);
    ASSERT_TRUE(f.files->OpenProject(a, true, false));
    TMDIChild* first = Active();
    ASSERT_TRUE(f.files->OpenProject(b, true, false));
    for (const std::u16string& again : {a, files->Path("a.pmibin")}) {
        ASSERT_NE(Active(), first);
        EXPECT_TRUE(f.files->OpenProject(again, true, false));
        EXPECT_EQ(f.MDIChildCount(), 2);
        EXPECT_EQ(Active(), first);
        EXPECT_EQ(f.recentFiles.Entry(0), a);
        ASSERT_TRUE(f.files->OpenProject(b, true, false));
    }
    EXPECT_TRUE(dialogs.Shown().empty());
    // Without the recent list (templates, recovery) the question of the design stays; Cancel opens nothing.
    dialogs.ScriptAnswer(MessageResult::Cancel);
    EXPECT_FALSE(f.files->OpenProject(a, false, false));
    EXPECT_EQ(f.MDIChildCount(), 2);
    EXPECT_EQ(Texts(), std::vector<std::u16string>{a + u"\n\n" + MainStr(33)});
}

// A lock file beside the document asks with the holder's name; Cancel opens nothing and takes no lock, OK
// opens and takes the lock over; closing the window gives it up.
TEST_F(OpenProjectTest, ALockedDocumentAsksAndIsTakenOverOnOk) {
    TMainForm& f = OpenFrame();
    f.files->FileLock = true;
    f.files->FileLockUser = u"me";
    const std::u16string doc = files->Native("shared.pmp");
    const std::u16string lock = doc + u".lock";
    files->Bytes("shared.pmp.lock", std::string("y\0u\0k\0i\0", 8));
    dialogs.ScriptAnswer(MessageResult::Cancel);
    EXPECT_FALSE(f.files->OpenProject(doc, true, false));
    EXPECT_EQ(Texts(), std::vector<std::u16string>{MainStr(6) + u"\n\nyuki"});
    EXPECT_EQ(f.MDIChildCount(), 0);
    EXPECT_EQ(open_test::COpenFiles::Read(lock), std::string("y\0u\0k\0i\0", 8));
    EXPECT_FALSE(f.recentFiles.Exists(doc));
    dialogs.ScriptAnswer(MessageResult::Ok);
    ASSERT_TRUE(f.files->OpenProject(doc, true, false));
    EXPECT_EQ(open_test::COpenFiles::Read(lock), std::string("m\0e\0", 4));
    // The pair's lock is the description's, whichever file was chosen.
    ASSERT_FALSE(files->Native("two.pmi").empty());
    ASSERT_TRUE(f.files->OpenProject(files->Path("two.pmibin"), true, false));
    EXPECT_TRUE(IsFileExists(files->Path("two.pmi.lock")));
    EXPECT_FALSE(IsFileExists(files->Path("two.pmibin.lock")));
    for (int i = f.MDIChildCount() - 1; i >= 0; --i) f.MDIChildren(i)->Close();
    driver::ProcessMessages();
    EXPECT_FALSE(IsFileExists(lock));
    EXPECT_FALSE(IsFileExists(files->Path("two.pmi.lock")));
}

// The open dialog opens every chosen file in order; the filter index is kept only when the last one opened.
class OpenDialogScript : public DialogService {
public:
    TFileDialogAnswer RunFileDialog(const TFileDialogRequest& request) override {
        requests.push_back(request);
        return answer;
    }
    TFileDialogAnswer answer;
    std::vector<TFileDialogRequest> requests;
};

TEST_F(OpenProjectTest, TheOpenDialogOpensEachChosenFile) {
    TMainForm& f = OpenFrame();
    OpenDialogScript script;
    ScopedDialogService scoped(&script);
    const std::u16string good1 = files->Png("1.png", false), good2 = files->Bmp("2.bmp", 24);
    const std::u16string bad = files->Bytes("3.png", "no");
    f.mainConfig.LastOpenIndex = 2;
    script.answer = {true, {good1, good2, bad}, 6};
    f.Action(u"ActionFileOpen")->Execute();
    ASSERT_EQ(script.requests.size(), 1u);
    EXPECT_TRUE(script.requests[0].preview);
    EXPECT_TRUE(script.requests[0].multiSelect);
    EXPECT_EQ(script.requests[0].filterIndex, 2);
    EXPECT_EQ(script.requests[0].filters.size(), 9u);
    EXPECT_EQ(f.MDIChildCount(), 2);
    EXPECT_EQ(f.mainConfig.LastOpenIndex, 2);
    script.answer = {true, {files->Jpeg("4.jpg")}, 8};
    EXPECT_TRUE(f.files->OpenProjectDialog(utf8_to_unicode(root)));
    EXPECT_EQ(script.requests.back().initialDir, utf8_to_unicode(root));
    EXPECT_EQ(f.mainConfig.LastOpenIndex, 8);
    f.recentFolders.Add(utf8_to_unicode(root + "/docs"));
    script.answer = {};
    EXPECT_FALSE(f.files->OpenMRUFolder(0));
    EXPECT_EQ(script.requests.back().initialDir, utf8_to_unicode(root + "/docs"));
}

// The file of the command line opens at the first activation, and only then.
TEST_F(OpenProjectTest, TheCommandLineFileOpensAtTheFirstActivation) {
    TMainForm& f = OpenFrame();
    const std::u16string start = files->Png("start.png", true);
    f.files->CommandLinePath = start;
    f.Show();
    driver::Activate(f);
    driver::ProcessMessages();
    ASSERT_EQ(f.MDIChildCount(), 1);
    EXPECT_EQ(Active()->Engine()->name, start);
    driver::Activate(f);
    driver::ProcessMessages();
    EXPECT_EQ(f.MDIChildCount(), 1);
    f.OpenHandedPath(files->Bmp("later.bmp", 8));
    EXPECT_EQ(f.MDIChildCount(), 2);
}

// An end request taken before the window was ever activated opens the file first; the activation that may
// still follow opens no second window on it.
TEST_F(OpenProjectTest, TheCommandLineFileOpensOnceBeforeAnEndRequest) {
    TMainForm& f = OpenFrame();
    const std::u16string start = files->Png("start.png", true);
    f.files->CommandLinePath = start;
    f.Show();
    f.OpenCommandLineFile();
    ASSERT_EQ(f.MDIChildCount(), 1);
    EXPECT_EQ(Active()->Engine()->name, start);
    f.OpenCommandLineFile();
    driver::Activate(f);
    driver::ProcessMessages();
    EXPECT_EQ(f.MDIChildCount(), 1);
}


// A burst of hand-overs naming files that are gone gives one message listing them (the first twenty and
// the count), after the ones that exist are open.
TEST_F(OpenProjectTest, HandedPathsThatNameNoFileAreListedInOneMessage) {
    TMainForm& f = OpenFrame();
    std::vector<std::u16string> paths;
    for (int i = 0; i < 200; ++i) paths.push_back(utf8_to_unicode(root + "/gone-" + std::to_string(i) + ".pmp"));
    paths.insert(paths.begin() + 100, files->Png("here.png", false));
    const size_t before = dialogs.Shown().size();
    f.OpenHandedPaths(paths);
    EXPECT_EQ(f.MDIChildCount(), 1);
    ASSERT_EQ(dialogs.Shown().size(), before + 1);
    const std::u16string& text = dialogs.Shown().back().text;
    EXPECT_EQ(text.rfind(f.Str(32), 0), 0u);
    EXPECT_NE(text.find(paths[0]), std::u16string::npos);
    EXPECT_NE(text.find(paths[19]), std::u16string::npos);
    EXPECT_EQ(text.find(paths[21]), std::u16string::npos);
    EXPECT_NE(text.find(u"(200)"), std::u16string::npos);
    f.OpenHandedPaths({utf8_to_unicode(root + "/gone.pmp")});
    EXPECT_EQ(dialogs.Shown().back().text, utf8_to_unicode(root + "/gone.pmp") + u"\n\n" + f.Str(32))
        << "one alone is named as the opener names it";
}


// "Adjust Magnification Value at Open" fits by the window the document opens in, also when that window
// has not been laid out yet (a start's first activation, before the window is shown, leaves the view at
// its initial size of one pixel): the whole document shows, zoomed out no further than a step below.
TEST_F(OpenProjectTest, AnOpenedDocumentIsFittedToItsWindowBeforeItsFirstLayout) {
    TMainForm& f = OpenFrame();
    struct Case {
        int width, height;
    };
    for (const Case& c : {Case{3000, 2000}, Case{800, 1600}, Case{200, 100}}) {
        TMDIChild* child = CreateDocument(c.width, c.height, 300, 2, true, TBpp32{0xFFFFFFFFu}, -1);
        ASSERT_NE(child, nullptr);
        child->View.info->SetZoom(1.0);
        child->View.event->OnResize(1, 1);  // no layout yet
        f.files->SetChildViewSetting(child);
        const double zoom = child->View.info->zoom;
        const int w = child->View.ClientWidth(), h = child->View.ClientHeight();
        ASSERT_GT(w, 100) << c.width;
        const double fit = std::min(1.0, std::min(static_cast<double>(w) / c.width, static_cast<double>(h) / c.height));
        EXPECT_LE(zoom, fit + 1e-9) << c.width << " x " << c.height;
        EXPECT_GE(zoom, fit / 2.5) << c.width << " x " << c.height;
        delete child;
    }
}

}  // namespace
}  // namespace vuvo::main_test
