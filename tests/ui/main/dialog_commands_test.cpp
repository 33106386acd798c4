// The document commands with the dialogs the program builds from their rows: each command run from its
// action (or its window's call) shows the real dialog modally, and what the user does there reaches the
// document or the settings.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/settings/system.h"
#include "engine/snap/align.h"
#include "engine/undo/undo.h"
#include "tests/ui/dialogs/retype.h"
#include "tests/ui/main/document_fixture.h"
#include "toolkit/action.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/pagecontrol.h"
#include "toolkit/paintbox.h"
#include "toolkit/testing/driver.h"
#include "toolkit/updown.h"
#include "ui/dialogs/bg_color_form.h"
#include "ui/dialogs/canvas_dialogs.h"
#include "ui/dialogs/grid_form.h"
#include "ui/dialogs/rot_form.h"
#include "ui/dialogs/select_dialogs.h"
#include "ui/dialogs/small_input_dialogs.h"
#include "ui/main/commands/command_facts.h"
#include "ui/main/commands/command_routines.h"
#include "ui/main/commands/command_rules.h"
#include "ui/main/commands/selection_commands.h"
#include "ui/main/commands/snap_presets.h"
#include "ui/main/document/document_rotate.h"
#include "ui/main/window_table.h"

namespace vuvo::main_test {
namespace {

using dialogs_test::Retype;

class DialogCommands : public DocumentCommandTest {
protected:
    void SetUp() override {
        DocumentCommandTest::SetUp();
        OpenFrame();
    }
    void TearDown() override {
        DocumentCommandTest::TearDown();
        built.clear();
    }
    // The window of the row, as start-up builds it.
    template <class Form>
    Form& Real(std::u16string_view formName) {
        for (const WindowRow& row : kWindowRows) {
            if (row.formName == formName && row.make) built.emplace_back(row.make(Application));
        }
        EXPECT_FALSE(built.empty());
        auto* form = dynamic_cast<Form*>(built.back().get());
        EXPECT_NE(form, nullptr);
        return *form;
    }
    bool Run(const char16_t* action) { return form->Action(action)->Execute(); }

    std::vector<std::unique_ptr<TForm>> built;
};

// The commands that waited for these dialogs are enabled in the program, with a document.
TEST_F(DialogCommands, ProgramWindowsEnableTheirCommands) {
    for (const char16_t* name : {u"FormCanvasReso", u"FormCanvasSize", u"FormGridSet", u"FormSelectExtend",
                                 u"FormSelectBorder", u"FormBgColor", u"FormSelectMode", u"FormTab", u"FormName",
                                 u"FormRot"}) {
        Real<TForm>(name);
    }
    NewDocument(50, 50);
    SelectRect(10, 10, 10, 10);
    const TDidudAlignBrush snap = SharedAlign().Brush();
    SharedAlign().SetBrush(kAlignBrushRadial);  // a snap that can be kept
    const TCommandFacts facts = GatherCommandFacts(*form);
    for (const char16_t* name : {u"ActionEditResample", u"ActionEditResize", u"ActionSelectExpand",
                                 u"ActionSelectContract", u"ActionSelectGauss", u"ActionSelectBorder",
                                 u"ActionViewGridSettings", u"ActionViewBGColor", u"ActionSelectSettings",
                                 u"ActionWindowTabSettings", u"ActionSnapSave"}) {
        EXPECT_TRUE(CommandEnabled(name, facts)) << driver::Utf8(name);
    }
    SharedAlign().SetBrush(snap);
}

// Edit > Canvas Size: a typed width and the bottom-right anchor keep the old content at the bottom right.
TEST_F(DialogCommands, CanvasSizeFromTheDialogKeepsTheContentAtTheAnchor) {
    Real<TFormCanvasSize>(u"FormCanvasSize");
    NewDocument(100, 80);
    Paint32(0, 0, 100, 80, 0xFF336699u);
    driver::Session session;
    driver::ExpectModal(u"FormCanvasSize", [](TForm& shown) {
        auto& f = static_cast<TFormCanvasSize&>(shown);
        EXPECT_EQ(f.EditWidth->Text(), u"100");
        Retype(*f.EditWidth, u"150");
        driver::MouseDown(*f.PaintBox, mbLeft, TShiftState(), 55, 55);
        driver::MouseUp(*f.PaintBox, mbLeft, TShiftState(), 55, 55);
        driver::Click(*f.BitBtnOk);
    });
    dialogs.ScriptAnswer(MessageResult::Ok);  // the canvas grows: asked first
    ASSERT_TRUE(Run(u"ActionEditResize"));
    EXPECT_EQ(Doc().width, 150);
    EXPECT_EQ(Doc().height, 80);
    EXPECT_EQ(LastLabel(), "Resize");
    const CDidudLayer& layer = *Doc().ActiveLayer();
    const auto at = [&layer](int x, int y) { return layer.image32.PixelGet(x - layer.ofsx, y - layer.ofsy).c; };
    EXPECT_EQ(at(149, 79), 0xFF336699u) << "the old content at the bottom right";
    EXPECT_EQ(at(50, 0), 0xFF336699u);
    EXPECT_NE(at(10, 40), 0xFF336699u) << "the new columns on the left";
    // Cancel changes nothing.
    driver::ExpectModal(u"FormCanvasSize", [](TForm& shown) { driver::Click(*static_cast<TFormCanvasSize&>(shown).BitBtnCancel); });
    Run(u"ActionEditResize");
    EXPECT_EQ(Doc().width, 150);
    EXPECT_EQ(History().Count(), 1);
}

// Edit > Image Size: the typed size and resolution reach the document; a resolution that is no number is
// refused with the message and changes nothing.
TEST_F(DialogCommands, ImageSizeFromTheDialog) {
    Real<TFormCanvasReso>(u"FormCanvasReso");
    struct Case {
        const char* name;
        const char16_t* width;
        const char16_t* dpi;
        int outW, outH, outDpi;
        size_t boxes;  // message boxes shown
    };
    const Case cases[] = {
        {"smaller, aspect kept", u"50", u"300", 50, 25, 300, 0},
        {"only the resolution", u"100", u"150", 100, 50, 150, 0},
        {"resolution no number", u"60", u"abc", 100, 50, 300, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewDocument(100, 50);
        const size_t shownBefore = dialogs.Shown().size();
        driver::Session session;
        driver::ExpectModal(u"FormCanvasReso", [&c](TForm& shown) {
            auto& f = static_cast<TFormCanvasReso&>(shown);
            EXPECT_EQ(f.EditDpi->Text(), u"300");
            EXPECT_TRUE(f.EditDpi->Enabled());
            if (!f.CheckBoxAspect->Checked()) driver::Click(*f.CheckBoxAspect);
            Retype(*f.EditWidth, c.width);
            Retype(*f.EditDpi, c.dpi);
            driver::Click(*f.BitBtnOk);
        });
        Run(u"ActionEditResample");
        EXPECT_EQ(Doc().width, c.outW);
        EXPECT_EQ(Doc().height, c.outH);
        EXPECT_EQ(Doc().Dpi(), c.outDpi);
        EXPECT_EQ(dialogs.Shown().size(), shownBefore + c.boxes);
        CloseDocumentWindows(form.get());
    }
}

// The layer window's free rotation: the typed degrees with "Clockwise" turn the layer; 0 records nothing.
TEST_F(DialogCommands, FreeRotationFromTheDialog) {
    Real<TFormRot>(u"FormRot");
    NewDocument(200, 100);
    Paint32(0, 0, 20, 10, 0xFF000000u);  // a block in the top-left corner
    driver::Session session;
    driver::ExpectModal(u"FormRot", [](TForm& shown) {
        auto& f = static_cast<TFormRot&>(shown);
        EXPECT_EQ(f.EditDeg->Text(), u"0");
        driver::Click(*f.BitBtnOk);
    });
    RotateLayerRad();
    EXPECT_EQ(History().Count(), 0) << "OK at 0 degrees records nothing";
    driver::ExpectModal(u"FormRot", [](TForm& shown) {
        auto& f = static_cast<TFormRot&>(shown);
        EXPECT_TRUE(f.CheckBoxClock->Checked());
        Retype(*f.EditDeg, u"180");
        EXPECT_NEAR(f.Angle(), -std::numbers::pi, 1e-9);
        driver::Click(*f.BitBtnOk);
    });
    RotateLayerRad();
    ASSERT_EQ(History().Count(), 1);
    EXPECT_EQ(LastLabel(), "Layer (Rotate)");
    const CDidudLayer& layer = *Doc().ActiveLayer();
    const auto at = [&layer](int x, int y) { return layer.image32.PixelGet(x - layer.ofsx, y - layer.ofsy); };
    EXPECT_EQ(at(190, 95).c >> 24, 0xFFu) << "the block turned half round to the bottom right";
    EXPECT_EQ(at(5, 5).c >> 24, 0u) << "and left its corner";
}

// View > Grid Settings: the page of the grid's kind, the clamps, text that is no number, and a third kind
// that opens with no page and stores only the emphasis unit.
TEST_F(DialogCommands, GridSettingsFromTheDialog) {
    Real<TFormGridSet>(u"FormGridSet");
    CDidudSystem& system = form->system;
    struct Case {
        const char* name;
        int unit;              // the grid's kind before
        const char16_t* width;  // typed into the shown page's width; null: none shown
        int zoomStep;          // up-down steps
        int outUnit, outPx;
        double outCm;
        int outZoom;
    };
    const Case cases[] = {
        {"pixels, held to 1000", 0, u"5000", 1, 0, 1000, 1.0, 9},
        {"centimetres, held to 0.1", 1, u"0.01", -1, 1, 100, 0.1, 7},
        {"no number keeps the grid", 0, u"x", 2, 0, 100, 1.0, 10},
        {"a third kind: only the emphasis unit", 2, nullptr, 1, 2, 100, 1.0, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        system.grid = CDidudGrid{c.unit, true, 100, 100, 1.0, 1.0};
        system.gridZoom = 8;
        driver::Session session;
        driver::ExpectModal(u"FormGridSet", [&c](TForm& shown) {
            auto& f = static_cast<TFormGridSet&>(shown);
            EXPECT_EQ(f.PageControl->Visible(), c.unit <= 1) << "no page for a third kind";
            if (c.unit <= 1) {
                EXPECT_EQ(f.PageControl->ActivePage(), c.unit == 0 ? f.TabSheetPixel : f.TabSheetCm);
            }
            if (c.width) Retype(c.unit == 0 ? *f.EditWidthPixel : *f.EditWidthCm, c.width);
            for (int i = 0; i < std::abs(c.zoomStep); ++i) driver::Step(*f.UpDownZoom, c.zoomStep > 0 ? 1 : -1);
            driver::Click(*f.BitBtnOk);
        });
        Run(u"ActionViewGridSettings");
        EXPECT_EQ(system.grid.unit, c.outUnit);
        EXPECT_EQ(system.grid.spacingX, c.outPx);
        EXPECT_DOUBLE_EQ(system.grid.spacingCmX, c.outCm);
        EXPECT_EQ(system.gridZoom, c.outZoom);
    }
}

// Select > Expand and Select > Draw Outline: the typed amount reaches the selection; a typed width beyond
// the border dialog's up-down is held to 100 (it used to pass as typed).
TEST_F(DialogCommands, SelectionAmountsFromTheDialogs) {
    Real<TFormSelectExtend>(u"FormSelectExtend");
    Real<TFormSelectBorder>(u"FormSelectBorder");
    NewDocument(400, 400);
    SelectRect(50, 50, 300, 300);
    driver::Session session;
    driver::ExpectModal(u"FormSelectExtend", [](TForm& shown) {
        auto& f = static_cast<TFormSelectExtend&>(shown);
        EXPECT_TRUE(f.CheckBoxRound->Enabled()) << "grow offers round corners";
        Retype(*f.Edit, u"7");
        driver::Click(*f.BitBtnOk);
    });
    ASSERT_TRUE(Run(u"ActionSelectExpand"));
    EXPECT_EQ(Doc().ActiveSelect()->mask.AllocatedRectDetail(), NRECT(43, 43, 314, 314));
    driver::ExpectModal(u"FormSelectExtend", [](TForm& shown) {
        auto& f = static_cast<TFormSelectExtend&>(shown);
        EXPECT_FALSE(f.CheckBoxRound->Enabled()) << "the blur has no corners";
        driver::Click(*f.BitBtnCancel);
    });
    const int steps = History().Count();
    Run(u"ActionSelectGauss");
    EXPECT_EQ(History().Count(), steps) << "Cancel";
    // An outline inside the selection, 500 typed: 100 pixels wide at most.
    driver::ExpectModal(u"FormSelectBorder", [](TForm& shown) {
        auto& f = static_cast<TFormSelectBorder&>(shown);
        Retype(*f.Edit, u"500");
        driver::Select(*f.ComboBox, 0);
        driver::Click(*f.BitBtnOk);
    });
    ASSERT_TRUE(Run(u"ActionSelectBorder"));
    const CDidudLayer& layer = *Doc().ActiveLayer();
    const auto ink = [&layer](int x, int y) { return layer.image32.PixelGet(x - layer.ofsx, y - layer.ofsy).c >> 24; };
    EXPECT_GT(ink(45, 200), 0u) << "the outline along the selection's left edge";
    EXPECT_GT(ink(200, 140), 0u) << "100 pixels in from the top";
    EXPECT_EQ(ink(200, 200), 0u) << "the middle, over 100 pixels from every edge, stays empty";
}

// View > Paper Colour: the choice shows at once in the document and its window; OK leaves one step that
// brings the old colour back; Cancel restores it exactly, without a step.
TEST_F(DialogCommands, PaperColourLiveOkAndCancel) {
    Real<TFormBgColor>(u"FormBgColor");
    TMDIChild& child = NewDocument(64, 64);
    const TBpp32 before{0xFFFFFFFFu};
    TBpp32 live{0};
    uint32_t initialPaper = 0, shownPaper = 0, redrawnPaper = 1;
    double cx = 0, cy = 0;
    const auto pick = [&](bool ok) {
        driver::ExpectModal(u"FormBgColor", [&, ok](TForm& shown) {
            auto& f = static_cast<TFormBgColor&>(shown);
            child.View.ImageToClient(32, 32, &cx, &cy);
            ASSERT_NE(child.View.Window(), nullptr);
            const auto shownNow = [&] {
                return child.View.Window()->PixelGet(static_cast<int>(cx), static_cast<int>(cy)).c;
            };
            child.UpdateView();
            initialPaper = shownNow();
            driver::MouseDown(*f.PaintBoxGrad, mbLeft, TShiftState(), 60, 100);
            driver::MouseUp(*f.PaintBoxGrad, mbLeft, TShiftState(), 60, 100);
            live = Doc().bgColor;
            shownPaper = shownNow();
            // What a whole redraw of the document with that paper shows there.
            child.View.AddDirty();
            child.View.UpdateView(child.Handle());
            redrawnPaper = shownNow();
            driver::Click(ok ? *f.BitBtnOk : *f.BitBtnCancel);
        });
        Run(u"ActionViewBGColor");
    };
    driver::Session session;
    pick(false);
    EXPECT_NE(live, before) << "the document showed the choice";
    EXPECT_NE(shownPaper, initialPaper) << "and its window showed it at once";
    EXPECT_EQ(shownPaper, redrawnPaper) << "as a whole redraw shows it";
    EXPECT_EQ(Doc().bgColor, before) << "Cancel restores the colour exactly";
    EXPECT_EQ(History().Count(), 0);
    pick(true);
    EXPECT_EQ(Doc().bgColor, live);
    ASSERT_EQ(History().Count(), 1);
    EXPECT_EQ(LastLabel(), "BG Color");
    UndoRedo(*form, kUndoStep);
    EXPECT_EQ(Doc().bgColor, before) << "the step brings the old colour back";
}

// Window > Tab settings and the snap's Save: the small dialogs answer their callers.
TEST_F(DialogCommands, SmallDialogsAnswerTheirCommands) {
    Real<TFormTab>(u"FormTab");
    Real<TFormName>(u"FormName");
    NewDocument(40, 40);
    std::array<bool, 12> hideBefore{};
    for (size_t i = 0; i < 12; ++i) hideBefore[i] = form->mainConfig.tabFlags[i];
    driver::Session session;
    driver::ExpectModal(u"FormTab", [&hideBefore](TForm& shown) {
        auto& f = static_cast<TFormTab&>(shown);
        for (int i = 0; i < 12; ++i) EXPECT_EQ(f.boxes[static_cast<size_t>(i)]->Checked(), hideBefore[static_cast<size_t>(i)]);
        driver::Click(*f.boxes[3]);
        driver::Click(*f.BitBtnOk);
    });
    ASSERT_TRUE(Run(u"ActionWindowTabSettings"));
    EXPECT_NE(form->mainConfig.tabFlags[3], hideBefore[3]) << "the brush window's box";
    for (int i : {0, 2, 11}) EXPECT_EQ(form->mainConfig.tabFlags[static_cast<size_t>(i)], hideBefore[static_cast<size_t>(i)]);
    const TDidudAlignBrush snap = SharedAlign().Brush();
    SharedAlign().SetBrush(kAlignBrushRadial);
    const size_t presets = Doc().snaps.size();
    driver::ExpectModal(u"FormName", [](TForm& shown) {
        auto& f = static_cast<TFormName&>(shown);
        Retype(*f.EditName, u"my ruler");
        driver::Click(*f.BitBtnOk);
    });
    ASSERT_TRUE(Run(u"ActionSnapSave"));
    ASSERT_EQ(Doc().snaps.size(), presets + 1);
    bool found = false;
    for (const auto& preset : Doc().snaps) found = found || preset.name == u"my ruler";
    EXPECT_TRUE(found);
    SharedAlign().SetBrush(snap);
}

}  // namespace
}  // namespace vuvo::main_test
