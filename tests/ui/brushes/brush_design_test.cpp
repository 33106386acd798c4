// The brush design dialog: families and their items, the defaults of a new brush, type changes, the size
// steps and typed sizes, the sliders, the pressure curve, the write-back and the script copy; and the
// brush window adding and editing brushes through it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/text/text_encoding.h"
#include "platform/scripted_ui_services.h"
#include "tests/ui/brushes/brush_fixture.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/menu.h"
#include "toolkit/paintbox.h"
#include "toolkit/statusbar.h"
#include "toolkit/testing/driver.h"
#include "toolkit/updown.h"
#include "ui/brushes/brush_design_form.h"
#include "ui/languages/message_tables.h"
#include "ui/languages/own_texts.h"
#include "vector/text/text_render.h"

namespace vuvo {
namespace {

namespace fs = std::filesystem;

// Tests the brush design dialog on three levels: the free functions behind its rules, the dialog
// by itself on a temporary folder, and the dialog opened from the brush window. In the middle part
// Run queues a script and calls Ask; the script works the controls while the dialog is open and
// then sets the result. The edits go to a working copy, and the caller's brush is written only
// when Ask returns true. GetBrushInfo loads a brush without opening the dialog, for tests that
// only look at what is shown.
TEST(BrushDesignRules, SizeStepsFollowTheBands) {
    struct Case {
        double from;
        int step;
        double to;
    };
    // Below 10 a step is a half (9.5 to 10, 9 to 8.5), but 10 itself goes down by a whole one to
    // 9. Up and down are not mirror images in the upper bands: 31 goes up to 32, while 33 goes
    // down to 30. The ends hold: 2000 stays 2000, and 1.2 goes down to 1, not 0.7.
    const Case cases[] = {
        {9.5, 1, 10}, {10, 1, 11}, {10, -1, 9}, {9, -1, 8.5}, {31, 1, 32}, {33, -1, 30}, {150, 1, 155},
        {205, -1, 190}, {2000, 1, 2000}, {1, -1, 1}, {1.2, -1, 1}, {99, 1, 100}, {199, 1, 200},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(BrushDesignStep(c.from, c.step), c.to) << c.from << " step " << c.step;
    // Text that is no number yields nullopt, so a caller can tell it from a size; real numbers are
    // clamped to 1 through 2000.
    EXPECT_EQ(BrushDesignSize(u"abc"), std::nullopt);
    EXPECT_EQ(BrushDesignSize(u"0.2"), 1.0);
    EXPECT_EQ(BrushDesignSize(u"5000"), 2000.0);
    EXPECT_EQ(BrushDesignSize(u"12.5"), 12.5);
}

TEST(BrushDesignRules, FamiliesItemsDefaultsAndTheCurve) {
    struct Case {
        TBrushType type;
        int family, item;
        bool pressTrans;
        double size;
        int min;
    };
    // Family and item together identify a type, and the loop checks the mapping both ways: btAir
    // gives 0 and 3, and 0 and 3 give btAir. The last column is a percentage, whereas a brush's
    // minR is a fraction, so 70 here is 0.7 there.
    const Case cases[] = {
        {btPen, 0, 0, false, 10, 0},        {btErase, 0, 1, false, 10, 0},    {btWC, 0, 2, true, 50, 70},
        {btAir, 0, 3, true, 50, 70},        {btEdge, 0, 4, false, 50, 0},     {btBlur, 0, 5, false, 50, 50},
        {btFinger, 0, 6, true, 50, 0},      {btProgram, 1, 0, false, 50, 0},  {btBitmap, 2, 0, false, 50, 50},
        {btBitmapWC, 2, 1, true, 50, 50},   {btScatter, 2, 2, true, 50, 50},  {btScatterWC, 2, 3, true, 50, 50},
        {btPattern, 2, 4, false, 50, 50},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetBrushGroup(c.type), c.family) << c.type;
        EXPECT_EQ(BrushDesignItem(c.type), c.item) << c.type;
        EXPECT_EQ(BrushDesignItemType(c.family, c.item), c.type) << c.type;
        EXPECT_EQ(BrushDefaultPressTrans(c.type), c.pressTrans) << c.type;
        // A script brush has no type defaults to check here: a new one keeps the size and minimum
        // it came with.
        if (c.type != btProgram) {
            EXPECT_EQ(BrushDefaultSize(c.type), c.size) << c.type;
            EXPECT_EQ(BrushDefaultMinPercent(c.type), c.min) << c.type;
        }
    }
    EXPECT_EQ(BrushTypeIndex(btFinger), 6);
    EXPECT_EQ(BrushTypeIndex(btBitmap), 0);
    // The position runs from 0 to 79 with the linear exponent 1 at 40. The left half is x / 40, so
    // 20 gives 0.5, and 0 is held at 0.01 instead of a zero exponent. The right half is (x - 40) /
    // 40 * 3 + 1, so 79 gives 3.925.
    EXPECT_DOUBLE_EQ(BrushPressExponent(0), 0.01);
    EXPECT_DOUBLE_EQ(BrushPressExponent(20), 0.5);
    EXPECT_DOUBLE_EQ(BrushPressExponent(40), 1.0);
    EXPECT_DOUBLE_EQ(BrushPressExponent(79), 39.0 / 40 * 3 + 1);
}

class BrushDesign : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        folder = fs::temp_directory_path() / ("brush_design_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a folder left by an aborted run is removed before the
        // new one is made.
        fs::remove_all(folder);
        fs::create_directories(folder / "scripts");
        fs::create_directories(folder / "bitmaps");
        dialog.ScriptFolder = utf8_to_unicode((folder / "scripts").string() + "/");
        dialog.BitmapFolder = utf8_to_unicode((folder / "bitmaps").string() + "/");
    }
    void TearDown() override { fs::remove_all(folder); }
    // Creates the file, or overwrites it, with a minimal script. The stream is a temporary, so the
    // file is closed and complete when the statement ends.
    void Touch(const fs::path& path) { std::ofstream(path) << "function main() end\n"; }
    // Asks the dialog for a brush, runs the script in the dialog, answers the result (OK unless cancel).
    bool Run(const CBrushInfo& source, bool fresh, CBrushInfo* out, std::function<void(TFormBrushDesign&)> script,
             TModalResult close = mrOk) {
        // The script runs while Ask has the dialog open, so it has to be queued first. The result
        // is set after the script, so the controls are used before the dialog is told to close.
        driver::ExpectModal(u"FormBrushDesign", [script, close](TForm& form) {
            auto& d = static_cast<TFormBrushDesign&>(form);
            script(d);
            d.SetModalResult(close);
        });
        return dialog.Ask(source, fresh, out);
    }

    fs::path folder;
    // The order of the members matters: they are destroyed from the last to the first, so the
    // dialog goes while the driver session and the message services still exist, and the scope
    // ends before the object it points to.
    ScriptedUiServices messages;
    ScopedUiServices scopedMessages{&messages};
    driver::Session session;
    TFormBrushDesign dialog{nullptr};
};

// The name is filled in because the dialog disables OK for an empty one.
CBrushInfo Brush(TBrushType type) {
    CBrushInfo b;
    b.SetType(type);
    b.name = u"B";
    return b;
}

TEST_F(BrushDesign, LoadingShowsTheFamilyItsBoxesAndMissingFiles) {
    Touch(folder / "scripts" / "here.bs");
    struct Case {
        const char* what;
        CBrushInfo brush;
        int items, item;
        bool pressTrans, irinuki, soft;
        std::u16string status;
    };
    CBrushInfo script = Brush(btProgram), lost = Brush(btProgram), bitmap = Brush(btScatterWC), pattern = Brush(btPattern);
    script.scriptFile = u"here.bs";
    lost.scriptFile = u"gone.bs";
    bitmap.bitmapFile = u"tip.png";
    // Only here.bs exists on disk, so gone.bs and tip.png bring up the missing-file text with the
    // name in brackets. The item counts are those of the three families: 7, 1 and 5.
    const Case cases[] = {
        {"pen", Brush(btPen), 7, 0, true, true, false, u""},
        {"smudge", Brush(btFinger), 7, 6, true, false, false, u""},
        {"eraser", Brush(btErase), 7, 1, true, false, true, u""},
        {"script found", script, 1, 0, false, false, false, u"here.bs"},
        {"script missing", lost, 1, 0, false, false, false, BrushDesignStr(11) + u" [gone.bs]"},
        {"bitmap missing", bitmap, 5, 3, true, false, false, BrushDesignStr(11) + u" [tip.png]"},
        {"pattern", pattern, 5, 4, true, false, true, u""},
    };
    for (const Case& c : cases) {
        // One dialog is loaded again for each case, so leftovers would show: the pattern brush
        // follows a missing bitmap and must clear its status text.
        dialog.GetBrushInfo(&c.brush);
        EXPECT_EQ(dialog.ComboBoxType->Items()->Count(), c.items) << c.what;
        EXPECT_EQ(dialog.ComboBoxType->ItemIndex(), c.item) << c.what;
        EXPECT_EQ(dialog.CheckBoxPressTrans->Enabled(), c.pressTrans) << c.what;
        EXPECT_EQ(dialog.CheckBoxIrinuki->Enabled(), c.irinuki) << c.what;
        EXPECT_EQ(dialog.CheckBoxSoft->Enabled(), c.soft) << c.what;
        EXPECT_EQ(dialog.StatusBar->SimpleText(), c.status) << c.what;
    }
    // A missing file is forgotten by the working copy: the edited brush keeps its own name.
    CBrushInfo edited = lost;
    // The target starts as a copy of the source, and that is why gone.bs survives: the dialog does
    // not write its emptied file name over it.
    ASSERT_TRUE(Run(lost, false, &edited, [](TFormBrushDesign&) {}));
    EXPECT_EQ(edited.scriptFile, u"gone.bs");
    EXPECT_EQ(edited.type, btProgram);
}

TEST_F(BrushDesign, NewBrushesStartFromTheirTypesDefaults) {
    struct Case {
        TBrushType type;
        double size;
        double min;
        bool pressTrans;
        int stabi;
    };
    const Case cases[] = {{btAir, 50, 0.7, true, 0}, {btPen, 10, 0.0, false, 0}, {btBlur, 50, 0.5, false, 0}};
    for (const Case& c : cases) {
        // The source gets values that match none of the defaults, so each check passes only if the
        // dialog really reset the field. For btAir, minR goes from 0.2 to the default 70 percent,
        // 0.7, and the correction from 7 to -1.
        CBrushInfo source = Brush(c.type);
        source.size = source.storedSize = 333;
        source.minR = 0.2;
        source.correction = 7;
        CBrushInfo made;
        ASSERT_TRUE(Run(source, true, &made, [](TFormBrushDesign&) {}));
        EXPECT_EQ(made.type, c.type);
        EXPECT_EQ(made.size, c.size) << c.type;
        EXPECT_EQ(made.storedSize, c.size) << c.type;
        EXPECT_DOUBLE_EQ(made.minR, c.min) << c.type;
        EXPECT_EQ(made.pressTrans, c.pressTrans) << c.type;
        EXPECT_EQ(made.correction, -1) << c.type;
    }
    // A script brush keeps what it came with but for the pressure-to-opacity switch.
    CBrushInfo script = Brush(btProgram);
    script.size = script.storedSize = 333;
    script.minR = 0.2;
    script.pressTrans = true;
    script.correction = 7;
    CBrushInfo made;
    // Run as a new brush like the cases above, yet 333, 0.2 and 7 survive; only pressTrans is
    // switched off.
    ASSERT_TRUE(Run(script, true, &made, [](TFormBrushDesign&) {}));
    EXPECT_EQ(made.size, 333);
    EXPECT_DOUBLE_EQ(made.minR, 0.2);
    EXPECT_FALSE(made.pressTrans);
    EXPECT_EQ(made.correction, 7);
}

TEST_F(BrushDesign, ChoosingATypeResetsToItsDefaults) {
    CBrushInfo pen = Brush(btPen);
    pen.size = pen.storedSize = 80;
    pen.minR = 0.4;
    CBrushInfo edited = pen;
    ASSERT_TRUE(Run(pen, false, &edited, [](TFormBrushDesign& d) {
        EXPECT_FALSE(d.CheckBoxSoft->Enabled());
        // Item 1 of the first family is btErase. Choosing it drops the pen's 80 and 0.4 for the
        // eraser's defaults, 10 and 0.
        driver::Select(*d.ComboBoxType, 1);
        // An eraser that is loaded has this box disabled; a change of type within the open dialog
        // leaves it as the pen had it.
        EXPECT_TRUE(d.CheckBoxIrinuki->Enabled()) << "stays as loaded";
        EXPECT_TRUE(d.CheckBoxSoft->Enabled());
        EXPECT_EQ(d.ComboBoxWidth->Text(), u"10");
        // The soft edge box is disabled for a pen, so the click can only come after the type has
        // changed.
        driver::Click(*d.CheckBoxSoft);
    }));
    EXPECT_EQ(edited.type, btErase);
    EXPECT_EQ(edited.size, 10);
    EXPECT_DOUBLE_EQ(edited.minR, 0.0);
    EXPECT_TRUE(edited.softEdge);
}

TEST_F(BrushDesign, SizesStepAndTypeAndABadTextKeepsThem) {
    CBrushInfo pen = Brush(btPen);
    pen.size = pen.storedSize = 9.5;
    CBrushInfo edited = pen;
    ASSERT_TRUE(Run(pen, false, &edited, [](TFormBrushDesign& d) {
        driver::Step(*d.UpDownSize, 1);
        EXPECT_EQ(d.ComboBoxWidth->Text(), u"10");
        driver::Step(*d.UpDownSize, 1);
        EXPECT_EQ(d.ComboBoxWidth->Text(), u"11");
        EXPECT_EQ(d.Work().size, 11);
        // Emptied first so that the typed characters make up the whole text.
        d.ComboBoxWidth->SetText(u"");
        driver::TypeText(*d.ComboBoxWidth, u"3500");
        EXPECT_EQ(d.Work().size, 2000) << "typed sizes are clamped";
    }));
    EXPECT_EQ(edited.size, 2000);
    EXPECT_EQ(edited.storedSize, 2000);
    pen.size = pen.storedSize = 42;
    edited = pen;
    ASSERT_TRUE(Run(pen, false, &edited, [](TFormBrushDesign& d) {
        d.ComboBoxWidth->SetText(u"");
        driver::TypeText(*d.ComboBoxWidth, u"abc");
        // The text abc gives no number to step from, so the step leaves it as it stands, and OK
        // keeps the 42 the brush came with in both sizes.
        driver::Step(*d.UpDownSize, 1);
        EXPECT_EQ(d.ComboBoxWidth->Text(), u"abc");
    }));
    EXPECT_EQ(edited.size, 42);
    EXPECT_EQ(edited.storedSize, 42);
}

TEST_F(BrushDesign, SlidersCurveAndCorrectionReachTheBrush) {
    CBrushInfo pen = Brush(btPen);
    pen.correction = 55;
    pen.alpha = 0.25;
    CBrushInfo edited = pen;
    ASSERT_TRUE(Run(pen, false, &edited, [](TFormBrushDesign& d) {
        // Item 0 stands for a correction of -1, so a value sits at its number plus one. 55 lies
        // beyond the list and shows as the last item, 41, which is written back as 40 when the
        // dialog is confirmed.
        EXPECT_EQ(d.ComboBoxStabi->ItemIndex(), 41);
        EXPECT_EQ(d.LabelAlphaValue->Caption(), u"25 %");
        driver::MouseDown(*d.PaintBoxMin, mbLeft, TShiftState() << ssLeft, 30, 8);
        driver::MouseMove(*d.PaintBoxMin, TShiftState() << ssLeft, 40, 8);
        EXPECT_DOUBLE_EQ(d.Work().minR, 0.0) << "the working copy changes on release";
        driver::MouseUp(*d.PaintBoxMin, mbLeft, TShiftState(), 40, 8);
        // The tolerance is about one hundredth of the range, since the slider works in whole
        // pixels.
        EXPECT_NEAR(d.Work().minR, 0.4, 0.011);
        // The curve: a left press and a drag set the exponent, a right press makes it linear.
        driver::MouseDown(*d.PaintBoxPress, mbLeft, TShiftState() << ssLeft, 20, 70);
        // Only x counts: 20 / 40 gives 0.5 although the press is low in the box at y 70. The drag
        // to x 60 gives (60 - 40) / 40 * 3 + 1 = 2.5.
        EXPECT_DOUBLE_EQ(d.Work().control, 0.5);
        driver::MouseMove(*d.PaintBoxPress, TShiftState() << ssLeft, 60, 10);
        EXPECT_DOUBLE_EQ(d.Work().control, 2.5);
        // The box is 80 wide, so 95 lies outside. The move is ignored, not clamped to the edge,
        // which would give nearly 4.
        driver::MouseMove(*d.PaintBoxPress, TShiftState() << ssLeft, 95, 10);
        EXPECT_DOUBLE_EQ(d.Work().control, 2.5) << "beyond the curve nothing follows";
        driver::MouseUp(*d.PaintBoxPress, mbLeft, TShiftState(), 60, 10);
        // The left button is still reported as down in this move, so the dialog has to remember
        // its own press and release and cannot go by the shift state.
        driver::MouseMove(*d.PaintBoxPress, TShiftState() << ssLeft, 10, 10);
        EXPECT_DOUBLE_EQ(d.Work().control, 2.5) << "no drag after the release";
        // The same place with the left button gives 3.25, as the next press shows; the right
        // button ignores the position and sets 1.
        driver::MouseDown(*d.PaintBoxPress, mbRight, TShiftState() << ssRight, 70, 10);
        driver::MouseUp(*d.PaintBoxPress, mbRight, TShiftState(), 70, 10);
        EXPECT_DOUBLE_EQ(d.Work().control, 1.0);
        driver::MouseDown(*d.PaintBoxPress, mbLeft, TShiftState() << ssLeft, 70, 10);
        driver::MouseUp(*d.PaintBoxPress, mbLeft, TShiftState(), 70, 10);
        driver::Select(*d.ComboBoxStabi, 0);
    }));
    EXPECT_NEAR(edited.minR, 0.4, 0.011);
    EXPECT_DOUBLE_EQ(edited.alpha, 0.25);
    EXPECT_DOUBLE_EQ(edited.control, 30.0 / 40 * 3 + 1);
    EXPECT_EQ(edited.correction, -1);
    // Stored back as the last item; a cancel changes nothing.
    edited = pen;
    ASSERT_TRUE(Run(pen, false, &edited, [](TFormBrushDesign&) {}));
    EXPECT_EQ(edited.correction, 40);
    CBrushInfo untouched = pen;
    // Cancel makes Ask return false and leaves the target alone, although the name was changed in
    // the dialog.
    EXPECT_FALSE(Run(pen, false, &untouched, [](TFormBrushDesign& d) { d.EditName->SetText(u"X"); }, mrCancel));
    EXPECT_EQ(untouched.name, u"B");
}

TEST_F(BrushDesign, TheCurveShowsItsExponent) {
    struct Case {
        int x;
        std::u16string text;  // at most two decimals, no trailing zeros
    };
    const Case cases[] = {{20, u"0.5"}, {40, u"1"}, {50, u"1.75"}, {60, u"2.5"}};
    // The corner the exponent is written in: above the curve and left of the centre line for these values.
    const NRECT corner{3, 3, 33, 15};
    CBrushInfo pen = Brush(btPen);
    dialog.GetBrushInfo(&pen);
    for (const Case& c : cases) {
        driver::MouseDown(*dialog.PaintBoxPress, mbLeft, TShiftState() << ssLeft, c.x, 40);
        driver::MouseUp(*dialog.PaintBoxPress, mbLeft, TShiftState(), c.x, 40);
        CImage32 expected(80, 80);
        // The expected picture is drawn with the program's own text renderer on the same white 80
        // by 80 ground, so the comparison does not depend on which font is installed.
        expected.Fill(TBpp32{0xFFFFFFFFu});
        CTextRender render;
        CTextDC dc(&expected);
        NRECT covered;
        render.DrawString(&dc, c.text, 3, 3, &covered, true);
        int inked = 0, differ = 0;
        for (int y = corner.y; y < corner.y + corner.h; ++y) {
            for (int x = corner.x; x < corner.x + corner.w; ++x) {
                inked += expected.PixelGet(x, y).c != 0xFFFFFFFFu;
                differ += dialog.Press().PixelGet(x, y).c != expected.PixelGet(x, y).c;
            }
        }
        // Without this check a missing font would leave both pictures blank, and the comparison
        // would pass without having seen any text.
        ASSERT_GT(inked, 0) << "a font draws";
        EXPECT_EQ(differ, 0) << unicode_to_utf8(c.text);
    }
}

TEST_F(BrushDesign, AnEmptyNameDisablesOk) {
    CBrushInfo edited = Brush(btPen);
    // Source and target are one record here, so the result is written over the very brush that was
    // read.
    Run(edited, false, &edited, [](TFormBrushDesign& d) {
        EXPECT_TRUE(d.BitBtnOk->Enabled());
        d.EditName->SetText(u"");
        uint16_t key = 0;
        // Setting the text is not a key press, so the handler that updates the OK button is called
        // by hand. TypeText below needs no such help.
        d.EditName->OnKeyUp(d.EditName, key, TShiftState());
        EXPECT_FALSE(d.BitBtnOk->Enabled());
        driver::TypeText(*d.EditName, u"n");
        EXPECT_TRUE(d.BitBtnOk->Enabled());
    });
    EXPECT_EQ(edited.name, u"n");
}

TEST_F(BrushDesign, AnOutsideScriptIsCopiedUnderAFreshName) {
    // The script lies beside the scripts folder, not in it, and the brush names it by its full
    // path; that makes it an outside script.
    Touch(folder / "marker.bs");
    CBrushInfo script = Brush(btProgram);
    script.scriptFile = utf8_to_unicode((folder / "marker.bs").string());
    CBrushInfo first, second;
    ASSERT_TRUE(Run(script, true, &first, [](TFormBrushDesign&) {}));
    ASSERT_TRUE(Run(script, true, &second, [](TFormBrushDesign&) {}));
    // A search backwards that may only start at 0 tests for a prefix: the copy is the old base
    // name, an underscore and a number.
    EXPECT_EQ(first.scriptFile.rfind(u"marker_", 0), 0u) << unicode_to_utf8(first.scriptFile);
    EXPECT_EQ(first.scriptFile.substr(first.scriptFile.size() - 3), u".bs");
    EXPECT_NE(first.scriptFile, second.scriptFile) << "two copies within a second never share a file";
    EXPECT_TRUE(fs::exists(folder / "scripts" / unicode_to_utf8(first.scriptFile)));
    EXPECT_TRUE(fs::exists(folder / "scripts" / unicode_to_utf8(second.scriptFile)));
    // A copy that cannot be made ends the dialog with the message and writes nothing: neither a new brush
    // nor an edited one names a missing file.
    dialog.ScriptFolder = utf8_to_unicode((folder / "no" / "such").string() + "/");
    // The folder's parent does not exist, so the copy fails in both passes. Ask must return false
    // although the script set OK, and show one message; messages are counted from the size before
    // each pass.
    for (const bool fresh : {true, false}) {
        CBrushInfo target = Brush(btProgram);
        target.name = u"untouched";
        target.scriptFile = script.scriptFile;
        const size_t from = messages.Shown().size();
        EXPECT_FALSE(Run(script, fresh, &target, [](TFormBrushDesign& d) { d.EditName->SetText(u"typed"); })) << fresh;
        ASSERT_EQ(messages.Shown().size(), from + 1) << fresh;
        EXPECT_EQ(messages.Shown()[from].text, OwnStr(kOwnBrushCopyFailed) + u"\n\n" + script.scriptFile);
        EXPECT_EQ(target.name, u"untouched") << fresh;
        EXPECT_EQ(target.scriptFile, script.scriptFile) << fresh;
    }
    EXPECT_FALSE(fs::exists(folder / "no")) << "nothing made on the way";
    // Choosing the type again copies nothing before the dialog is confirmed.
    dialog.ScriptFolder = utf8_to_unicode((folder / "scripts").string() + "/");
    const auto count = [&] { return std::distance(fs::directory_iterator(folder / "scripts"), fs::directory_iterator()); };
    const auto copies = count();
    // Choosing the only script item again and cancelling must leave the number of files as it was,
    // because the copy belongs to the confirmation.
    ASSERT_FALSE(Run(script, true, &first, [](TFormBrushDesign& d) { driver::Select(*d.ComboBoxType, 0); }, mrCancel));
    EXPECT_EQ(count(), copies);
    // The name helper counts on while a name is taken.
    Touch(folder / "scripts" / "m_7.bs");
    Touch(folder / "scripts" / "m_7_2.bs");
    // The first choice, m_7.bs, carries no counter and the next ones start at 2. With m_7.bs and
    // m_7_2.bs taken, the result is m_7_3.bs. The source path only supplies the base name and need
    // not exist.
    EXPECT_EQ(BrushScriptCopyName(utf8_to_unicode((folder / "scripts").string() + "/"), u"/x/m.bs", 7), u"m_7_3.bs");
}

TEST_F(BrushDesign, TheSampleStrokeIsDrawnAtMostAtSize100) {
    auto draw = [this](double size) {
        CBrushInfo b = Brush(btPen);
        b.size = b.storedSize = size;
        dialog.GetBrushInfo(&b);
        dialog.UpdatePreview();
        CImage32 copy;
        // The dialog draws each sample into the same preview, so the pixels are copied out before
        // the next call replaces them.
        copy.Resize(dialog.Preview().width, dialog.Preview().height);
        copy.Copy(dialog.Preview());
        return copy;
    };
    const CImage32 at100 = draw(100), at500 = draw(500), at20 = draw(20);
    // Walks the size of the first picture, so the second must not be smaller; all three come from
    // the same preview.
    auto same = [](const CImage32& a, const CImage32& b) {
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (a.PixelGet(x, y).c != b.PixelGet(x, y).c) return false;
        return true;
    };
    EXPECT_TRUE(same(at100, at500));
    // A stroke of 20 has to look different, otherwise two blank previews would satisfy the check
    // above.
    EXPECT_FALSE(same(at100, at20));
    // The lowest byte is a single colour channel: 0 at half alpha over 255 comes to about 127,
    // with 2 allowed for rounding.
    const uint32_t corner = at20.PixelGet(0, 0).c & 0xFFu;
    EXPECT_NEAR(static_cast<int>(corner), 127, 2) << "the frame at half alpha over white";
}

}  // namespace

namespace main_test {
namespace {

class BrushDesignWindow : public BrushWindowTest {
protected:
    // The brush window enables Add and Properties only when a design dialog is bound, so it is
    // made here on top of MakeAll. With MakeAll alone both items stay disabled.
    void MakeDesign() {
        MakeAll();
        design = BindWindow(new TFormBrushDesign(Application));
    }
    void TearDown() override {
        // The dialog goes before the base class takes down the windows. The pointer starts as
        // null, so a test that never made one deletes nothing.
        delete design;
        BrushWindowTest::TearDown();
    }
    TFormBrushDesign* design = nullptr;
};

TEST_F(BrushDesignWindow, AddAndPropertiesGoThroughTheDialog) {
    MakeDesign();
    brush->BrushView.SetActiveIndex(0);
    brush->BrushItemClick();
    EXPECT_TRUE(brush->BrushAddItem->Enabled());
    EXPECT_TRUE(brush->BrushPropertyItem->Enabled());
    const size_t before = brush->Brushes.size();
    driver::Session session;
    driver::ExpectModal(u"FormBrushDesign", [](TForm& f) {
        auto& d = static_cast<TFormBrushDesign&>(f);
        d.EditName->SetText(u"Fresh");
        // Item 3 of the first family, the airbrush type btAir.
        driver::Select(*d.ComboBoxType, 3);
        f.SetModalResult(mrOk);
    });
    brush->BrushAddItem->Click();
    ASSERT_EQ(brush->Brushes.size(), before + 1);
    EXPECT_EQ(brush->Brushes.back().name, u"Fresh");
    EXPECT_EQ(brush->Brushes.back().type, btAir);
    // The new brush is appended and selected, so its index equals the old count.
    EXPECT_EQ(brush->BrushView.activeIndex, static_cast<int>(before));
    EXPECT_EQ(Names(OnDisk()).back(), u"Fresh") << "written at once";
    EXPECT_EQ(control->BrushNormal(), brush->CurrentBrush());

    driver::ExpectModal(u"FormBrushDesign", [](TForm& f) {
        static_cast<TFormBrushDesign&>(f).EditName->SetText(u"Renamed");
        f.SetModalResult(mrOk);
    });
    // Properties edits the selected brush, which is the one just added: its name changes in place
    // and the count stays.
    brush->BrushPropertyItem->Click();
    EXPECT_EQ(brush->Brushes.back().name, u"Renamed");
    EXPECT_EQ(brush->Brushes.size(), before + 1);
    driver::ExpectModal(u"FormBrushDesign", [](TForm& f) {
        static_cast<TFormBrushDesign&>(f).EditName->SetText(u"Dropped");
        f.SetModalResult(mrCancel);
    });
    // A cancelled Add must not leave a half-made record behind: the count and the last name stay
    // as they were.
    brush->BrushAddItem->Click();
    EXPECT_EQ(brush->Brushes.size(), before + 1);
    EXPECT_EQ(brush->Brushes.back().name, u"Renamed");
}

}  // namespace
}  // namespace main_test
}  // namespace vuvo
