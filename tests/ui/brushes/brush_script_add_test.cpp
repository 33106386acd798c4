// Script brushes from outside: the trial run (sound, failing, unreadable, bytecode, endless), the error
// message, the menu against a drop, the extension's case, and a ".bs" handed over through the taker.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "brush/script/script_host.h"
#include "core/files/file_name.h"
#include "core/text/text_encoding.h"
#include "fileformats/png_codec.h"
#include "tests/ui/brushes/brush_fixture.h"
#include "toolkit/dialogs.h"
#include "toolkit/edit.h"
#include "toolkit/menu.h"
#include "toolkit/testing/driver.h"
#include "ui/brushes/brush_design_form.h"
#include "ui/brushes/brush_script_add.h"
#include "ui/languages/message_tables.h"
#include "ui/languages/own_texts.h"
#include "ui/main/child_form.h"
#include "ui/main/files/import_images.h"
#include "ui/main/main_form.h"

namespace vuvo::main_test {
namespace {

namespace fs = std::filesystem;

// The smallest script that fills every value the tests read back. A successful trial run turns
// default_size into size 24 and minR 0.25, and the last number of param1, 40, into prop.value[0]
// with prop.count 1.
constexpr const char* kSound =
    "function default_size() return 24, 0.25 end\n"
    "function param1() return 'Spread', 0, 100, 40 end\n"
    "function main(x, y, p) return 1 end\n";

// The user's files live in root/mine, apart from the script folder the program copies into, so a
// test can tell the copy from the source. The design form is made on request by MakeDesign,
// because the trial run needs no window.
class BrushScriptAdd : public BrushWindowTest {
protected:
    void SetUp() override {
        BrushWindowTest::SetUp();
        outside = fs::path(root) / "mine";
        fs::create_directories(outside);
    }
    void MakeDesign() {
        MakeAll();
        design = BindWindow(new TFormBrushDesign(Application));
    }
    void TearDown() override {
        // The design form goes before the base teardown. In a test that skipped MakeDesign the
        // pointer is still null, and deleting null does nothing.
        delete design;
        BrushWindowTest::TearDown();
    }
    // Binary mode keeps the bytes of the bytecode case as they are. The stream is a temporary, so
    // the file is closed before its path is returned, and writing the same name again replaces the
    // old text.
    std::u16string Script(const std::string& name, const std::string& text) {
        std::ofstream(outside / name, std::ios::binary) << text;
        return utf8_to_unicode((outside / name).string());
    }
    // Has to be queued before the action that opens the design dialog, since the dialog runs
    // modally inside that action. The script sets the modal result itself instead of pressing a
    // button.
    static void Confirm() {
        driver::ExpectModal(u"FormBrushDesign", [](TForm& f) { f.SetModalResult(mrOk); });
    }
    fs::path outside;
    TFormBrushDesign* design = nullptr;
};

TEST_F(BrushScriptAdd, TheTrialRunTakesOnlyScriptsThatRun) {
    struct Case {
        const char* what;
        std::string text;
        bool ok;
        std::string error;  // a part of the engine's text
    };
    // "no main" is valid Lua that fails when main is called, hence the nil value message. The
    // bytecode string is built with an explicit length of 6 because its last byte is zero and
    // would otherwise end it. "endless" has to be stopped by the trial run itself.
    const Case cases[] = {
        {"sound", kSound, true, ""},
        {"no default size", "function main(x, y, p) return 1 end", true, ""},
        {"failing main", "function main(x, y, p) error('broken on purpose') end", false, "broken on purpose"},
        {"no main", "x = 1", false, "call a nil value"},
        {"bytecode", std::string("\x1bLua\x54\x00", 6) + "junk", false, ""},
        {"endless", "function main(x, y, p) while true do end end", false, ""},
    };
    for (const Case& c : cases) {
        CBrushInfo b;
        b.SetProgram();
        b.size = 15;
        b.minR = 0.5;
        std::string error;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(TryBrushScript(Script("t.bs", c.text), &b, &error), c.ok) << c.what;
        // The time limit matters for the endless script: returning false is not enough, the run
        // must also give up within two seconds.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.what;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.what;
            // An empty expected text is found in any string, so for "bytecode" and "endless" the
            // check above, that there is some message, is the one that counts.
            EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        }
    }
    CBrushInfo b;
    b.SetProgram();
    std::string error;
    ASSERT_TRUE(TryBrushScript(Script("s.bs", kSound), &b, &error));
    EXPECT_EQ(b.size, 24);
    EXPECT_EQ(b.storedSize, 24);
    EXPECT_DOUBLE_EQ(b.minR, 0.25);
    EXPECT_EQ(b.prop.count, 1);
    EXPECT_EQ(b.prop.value[0], 40);
    // The values 15 and 0.5 differ both from the 24 and 0.25 of the run before and from the
    // defaults 10 and 0, so the defaults checked below can only have been written by this run.
    b.size = 15;
    b.minR = 0.5;
    ASSERT_TRUE(TryBrushScript(Script("d.bs", "function main(x, y, p) return 1 end"), &b, &error));
    EXPECT_EQ(b.size, 10) << "without default_size: 10 and 0";
    EXPECT_EQ(b.minR, 0.0);
    // A file that cannot be read is an empty script: main is missing.
    EXPECT_FALSE(TryBrushScript(utf8_to_unicode((outside / "none.bs").string()), &b, &error));
    EXPECT_NE(error.find("call a nil value"), std::string::npos) << error;
    EXPECT_TRUE(IsBrushScriptName(u"/a/X.BS"));
    EXPECT_TRUE(IsBrushScriptName(u"x.Bs"));
    // The whole extension is compared, not its beginning, and a name without a dot has no
    // extension at all.
    EXPECT_FALSE(IsBrushScriptName(u"x.bsx"));
    EXPECT_FALSE(IsBrushScriptName(u"bs"));
}

TEST_F(BrushScriptAdd, TheMenuAddsACopiedScriptBrush) {
    MakeDesign();
    brush->BrushItemClick();
    EXPECT_TRUE(brush->BrushAddScriptItem->Enabled());
    const std::u16string path = Script("marker.bs", kSound);
    const size_t before = brush->Brushes.size();
    driver::Session session;
    driver::FileDialogs files;
    files.Expect([&](const TFileDialogRequest& r) {
        EXPECT_EQ(r.filters.size(), ParseFileFilter(BrushStr(15)).size());
        EXPECT_EQ(r.filters[0].patterns, ParseFileFilter(BrushStr(15))[0].patterns);
        return driver::Chosen({path});
    });
    // The file choice and the confirmation are both queued before the click, because the click
    // returns only after both dialogs have closed.
    Confirm();
    brush->BrushAddScriptItem->Click();
    ASSERT_EQ(brush->Brushes.size(), before + 1);
    const CBrushInfo& added = brush->Brushes.back();
    EXPECT_EQ(added.type, btProgram);
    EXPECT_EQ(added.name, u"marker");
    EXPECT_EQ(added.size, 24);
    // rfind with position 0 is a test for the beginning. The copy's name starts with the script's
    // name and an underscore, so it is not simply the name of the user's file.
    EXPECT_EQ(added.scriptFile.rfind(u"marker_", 0), 0u) << "a bare name in the script folder";
    EXPECT_TRUE(fs::exists(unicode_to_utf8(CBrushScript::GetRoot() + added.scriptFile)));
    EXPECT_TRUE(fs::exists(outside / "marker.bs")) << "the user's file stays";
    // Deleting the brush removes the copy, never the user's file.
    dialogs.ScriptAnswer(MessageResult::Ok);
    brush->BrushDeleteItemClick();
    EXPECT_FALSE(fs::exists(unicode_to_utf8(CBrushScript::GetRoot() + added.scriptFile)));
    EXPECT_TRUE(fs::exists(outside / "marker.bs"));
}

// Both roads end in the same message box but name the file differently: the menu gives the full
// path, the drop the bare file name. No answer for the design dialog is queued, because the failed
// trial run has to end the import before it.
TEST_F(BrushScriptAdd, AFailingScriptShowsItsErrorAndAddsNothing) {
    MakeDesign();
    const std::u16string path = Script("bad.bs", "function main(x, y, p) error('broken on purpose') end");
    const size_t before = brush->Brushes.size();
    struct Case {
        const char* what;
        bool dropped;
        std::u16string named;
    };
    for (const Case& c : {Case{"menu", false, path}, Case{"drop", true, u"bad.bs"}}) {
        driver::FileDialogs files;
        if (!c.dropped) files.Expect([&](const TFileDialogRequest&) { return driver::Chosen({path}); });
        const size_t from = dialogs.Shown().size();
        if (c.dropped) {
            driver::DropFiles(*brush, {path}, 40, 100);
        } else {
            brush->AddBrushScript();
        }
        ASSERT_EQ(dialogs.Shown().size(), from + 1) << c.what;
        const std::u16string text = dialogs.Shown()[from].text;
        const std::u16string head = BrushStr(12) + u"\n\n" + c.named + u"\n\n";
        EXPECT_EQ(text.rfind(head, 0), 0u) << c.what << ": " << unicode_to_utf8(text);
        // The search starts behind the heading, so the engine's text has to follow the file name.
        EXPECT_NE(text.find(u"broken on purpose", head.size()), std::u16string::npos) << c.what;
        EXPECT_EQ(brush->Brushes.size(), before) << c.what;
    }
}

TEST_F(BrushScriptAdd, ACopyThatFailsEndsTheImportWithTheMessage) {
    MakeDesign();
    CImage32 tip(6, 6);
    tip.Fill(Bpp32(0xFF000000u));
    const std::u16string image = utf8_to_unicode((outside / "tip.png").string());
    ASSERT_TRUE(SavePng32(image, tip, nullptr));
    struct Case {
        const char* what;
        std::u16string path, folder;
        bool dialog;  // the script is copied only once the design dialog is confirmed
    };
    const Case cases[] = {
        {"bitmap", image, brush->BitmapBrushFolder(), false},
        {"script", Script("marker.bs", kSound), CBrushScript::GetRoot(), true},
    };
    const size_t before = brush->Brushes.size();
    for (const Case& c : cases) {
        // The folder is a plain file: nothing can be copied into it.
        const fs::path folder = fs::path(unicode_to_utf8(c.folder)).parent_path();
        fs::remove_all(folder);
        std::ofstream(folder) << "in the way";
        driver::Session session;
        // The bitmap is copied without a dialog, so a confirmation is queued for the script alone.
        if (c.dialog) Confirm();
        const size_t from = dialogs.Shown().size();
        driver::DropFiles(*brush, {c.path}, 40, 100);
        ASSERT_EQ(dialogs.Shown().size(), from + 1) << c.what;
        EXPECT_EQ(dialogs.Shown()[from].text, OwnStr(kOwnBrushCopyFailed) + u"\n\n" + c.path) << c.what;
        EXPECT_EQ(brush->Brushes.size(), before) << c.what << ": no brush names a missing file";
        EXPECT_TRUE(fs::is_regular_file(folder)) << c.what;
    }
}

TEST_F(BrushScriptAdd, DropsAndHandOversGoThroughTheDesignDialog) {
    MakeDesign();
    ASSERT_TRUE(BrushScriptTaker()) << "installed by the brush window";
    const std::u16string upper = Script("LOUD.BS", kSound);
    const size_t before = brush->Brushes.size();
    driver::Session session;
    Confirm();
    // The second file is a sound script too, so a count of one more shows that it was passed over
    // and not refused for its content.
    driver::DropFiles(*brush, {upper, Script("second.bs", kSound)}, 40, 100);
    ASSERT_EQ(brush->Brushes.size(), before + 1) << "the first file only";
    EXPECT_EQ(brush->Brushes.back().name, u"LOUD");
    // The roads by which a ".bs" reaches the main window: the question first, then the taker.
    TMDIChild& child = NewDocument(40, 40);
    struct Road {
        const char* what;
        std::function<void(const std::u16string&)> hand;
    };
    const Road roads[] = {
        {"dropped on a document window", [&](const std::u16string& p) { driver::DropFiles(child, {p}, 10, 10); }},
        {"handed over by a second start", [&](const std::u16string& p) { form->OpenHandedPath(p); }},
        {"opened", [&](const std::u16string& p) { OfferBrushScript(*form, p); }},
    };
    size_t count = brush->Brushes.size();
    for (const Road& road : roads) {
        // The index comes from the address of the element, which works because the loop takes the
        // roads by reference. The names road0.bs to road2.bs differ, so the name check below
        // cannot be met by the brush of an earlier road.
        const std::u16string path = Script(std::string("road") + std::to_string(&road - roads) + ".bs", kSound);
        size_t from = dialogs.Shown().size();
        dialogs.ScriptAnswer(MessageResult::No);
        road.hand(path);
        ASSERT_EQ(dialogs.Shown().size(), from + 1) << road.what << ": the question only";
        const MessageBoxRequest& question = dialogs.Shown()[from];
        EXPECT_EQ(question.buttons, MessageButtons::YesNo) << road.what;
        const std::u16string named = u"\n\n" + path;
        // A test for the ending. The min keeps the start position from running below zero when the
        // text is shorter than the expected ending.
        EXPECT_EQ(question.text.substr(question.text.size() - std::min(question.text.size(), named.size())), named)
            << road.what;
        EXPECT_EQ(brush->Brushes.size(), count) << road.what << ": declined";
        from = dialogs.Shown().size();
        dialogs.ScriptAnswer(MessageResult::Yes);
        Confirm();
        // The same path goes down the same road a second time, now with Yes, so the answer alone
        // makes the difference between no brush and one more.
        road.hand(path);
        EXPECT_EQ(dialogs.Shown().size(), from + 1) << road.what << ": no sandbox message after the taker";
        // The increment moves the baseline on for the next road, whose declined pass compares with
        // it.
        ASSERT_EQ(brush->Brushes.size(), ++count) << road.what;
        EXPECT_EQ(brush->Brushes.back().name, ChangeFileExt(GetFileName(path), u"")) << road.what;
        EXPECT_EQ(brush->Brushes.back().type, btProgram) << road.what;
    }
    delete brush;
    // The pointer belongs to the fixture and would otherwise still point to the deleted window at
    // teardown.
    brush = nullptr;
    EXPECT_FALSE(BrushScriptTaker()) << "cleared when the window goes";
}

}  // namespace
}  // namespace vuvo::main_test
