// The tool option panel inside the real main window: the panel and height per tool, the controls enabled
// per mode, the copy of every control into the current settings, the controls that act at once (opacity,
// round corners, brush shape, path and selection-pen modes, stamp mode), the line width across units and
// resolutions, the stored settings with bad values, the stamp previews, the hooked controls, and the copy
// after the main window let the settings go.
#include <cmath>
#include <limits>

#include "core/image/image1.h"
#include "core/image/image8.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/settings/system.h"
#include "engine/tool/didud_control.h"
#include "tests/ui/main/actions_fixture.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/keys.h"
#include "toolkit/label.h"
#include "toolkit/panel.h"
#include "toolkit/radiobutton.h"
#include "toolkit/testing/driver.h"
#include "toolkit/timer.h"
#include "toolkit/updown.h"
#include "ui/toolwindows/tool_form.h"
#include "ui/toolwindows/tool_option_form.h"

namespace vuvo::main_test {
namespace {

// The percentage is scaled by 255 / 100 and rounded to the nearest whole number. 50 gives exactly
// 127.5 and so shows that halves go up to 128; 37.5 gives 95.625 and becomes 96, while 37 gives
// 94.35 and becomes 94.
TEST(FillOpacity, PercentToByteRoundsHalvesAway) {
    struct Case {
        double percent;
        int byte;
    };
    for (const Case& c : {Case{100, 255}, Case{50, 128}, Case{1, 3}, Case{37.5, 96}, Case{0, 0}, Case{37, 94}}) {
        EXPECT_EQ(FillOpacityFromPercent(c.percent), c.byte) << c.percent;
    }
}

// Runs the option panel with the tool window that drives it, and with the main window's current
// settings, into which the panel copies its controls. The main window owns those settings; control
// is a borrowed pointer that must not be used once the form has been closed.
class OptionPanel : public ActionsTest {
protected:
    void SetUp() override {
        ActionsTest::SetUp();
        OpenFrame().Show();
        DidudTool() = CDidudTool{};
        tools = BindWindow(new TFormToolbar(Application));
        options = BindWindow(new TFormControl(Application));
        // Taken after the frame is open. The pointer stays the test's way to see what the panel
        // has copied, without going through the panel itself.
        control = form->DidudControl.get();
    }
    // The windows are deleted before the base class ends the main window, and the shared tool is
    // put back to its default for the next test.
    void TearDown() override {
        delete options;
        delete tools;
        DidudTool() = CDidudTool{};
        ActionsTest::TearDown();
    }
    TFormToolbar* tools = nullptr;
    TFormControl* options = nullptr;
    CDidudControl* control = nullptr;
};

TEST_F(OptionPanel, EachToolShowsItsPanelAndHeight) {
    // One expected panel and height. When set is given, the cell is not used and holds -1.
    struct Case {
        int cell;
        void (CDidudTool::*set)();  // for states without a cell
        const char16_t* panel;
        int height;
    };
    const Case cases[] = {
        {3, nullptr, u"PanelStamp", 177},       {1, nullptr, u"PanelErase", 148},  {2, nullptr, u"PanelDot", 97},
        {0, nullptr, u"PanelBrush", 142},       {12, nullptr, u"PanelBucket", 142}, {4, nullptr, u"PanelFill", 161},
        {9, nullptr, u"PanelFill", 161},        {13, nullptr, u"PanelGrad", 117},  {20, nullptr, u"PanelWand", 143},
        {21, nullptr, u"PanelSelectPen", 111},  {19, nullptr, u"PanelSelect", 113}, {10, nullptr, u"PanelPath", 126},
        {22, nullptr, u"PanelSpoit", 91},       {15, nullptr, u"PanelMove", 68},   {11, nullptr, u"PanelDiv", 126},
        {14, nullptr, u"PanelText", 68},        {24, nullptr, u"PanelNone", 65},   {23, nullptr, u"PanelNone", 65},
        {-1, &CDidudTool::SetViewZoomOut, u"PanelNone", 65}, {-1, &CDidudTool::SetRot, u"PanelMove", 68},
    };
    for (const Case& c : cases) {
        // A state set directly on the tool passes the tool window by, so the panel must be told
        // with UpdatePanel. SetActiveTool does that itself.
        if (c.set) {
            (DidudTool().*c.set)();
            options->UpdatePanel();
        } else {
            tools->SetActiveTool(c.cell, false);
        }
        SCOPED_TRACE(driver::Utf8(c.panel));
        // Fatal, because the next line reads the name through this pointer.
        ASSERT_NE(options->ShownPanel(), nullptr);
        EXPECT_EQ(options->ShownPanel()->Name(), c.panel);
        // Just the height follows the tool; the width stays 185, so a change of tool moves the
        // panel's lower edge and not its sides.
        EXPECT_EQ(options->ClientHeight(), c.height);
        EXPECT_EQ(options->ClientWidth(), 185);
        // The brush type has a panel of its own, shown along with the tool's panel while a brush
        // tool is active.
        EXPECT_EQ(options->PanelBrushType->Visible(), DidudTool().IsBrush());
        // Only the shown panels are enabled.
        int enabled = 0;
        // Goes through the components the window owns and counts the enabled panels. A brush tool
        // gives two, its own panel and the brush type's, other tools one. A panel left enabled
        // after a switch would raise the count.
        for (int i = 0; i < options->ComponentCount(); ++i) {
            if (auto* p = dynamic_cast<TPanel*>(options->Components(i)); p && p->Enabled()) ++enabled;
        }
        EXPECT_EQ(enabled, DidudTool().IsBrush() ? 2 : 1);
    }
}

// Goes through the tools in one long sequence and checks two things: which controls are enabled in
// a mode, and which changes reach the settings without waiting for UpdateTimer. The steps share
// one panel, so later ones start from what earlier ones left.
TEST_F(OptionPanel, ControlsFollowTheModeAndActAtOnce) {
    // Rectangle fill: anti-aliasing only with round corners; ticking Round enables it at once.
    tools->SetActiveTool(4, false);
    EXPECT_FALSE(options->CheckBoxFillAA->Enabled());
    EXPECT_FALSE(options->EditFillWidth->Enabled());
    EXPECT_TRUE(options->CheckBoxFillRound->Enabled() && options->CheckBoxFillAspect->Enabled());
    EXPECT_FALSE(options->CheckBoxFillOddEven->Enabled());
    driver::Click(*options->CheckBoxFillRound);
    EXPECT_TRUE(options->CheckBoxFillAA->Enabled());
    EXPECT_TRUE(control->fillRound) << "copied at once";
    // One row per fill mode; the flags say which groups of controls are enabled. The centre box is
    // checked with the aspect flag, since the two go together.
    struct Mode {
        int cell;
        bool width, round, aspect, aa, oddEven;
    };
    // Round must be unticked again before the loop. Its last row expects the rectangle fill
    // without anti-aliasing, which a Round box still ticked from the click above would enable.
    options->CheckBoxFillRound->SetChecked(false);
    // Only the three outline modes, 7 to 9, use the width. The rectangle fill comes last, after
    // modes that enable other controls, so it also shows that these are disabled again.
    for (const Mode& m : {Mode{5, false, false, true, true, false}, Mode{6, false, true, false, true, true},
                          Mode{7, true, false, false, true, false}, Mode{8, true, false, false, true, false},
                          Mode{9, true, false, true, true, false}, Mode{4, false, true, true, false, false}}) {
        tools->SetActiveTool(m.cell, false);
        SCOPED_TRACE(m.cell);
        EXPECT_EQ(options->EditFillWidth->Enabled(), m.width);
        EXPECT_EQ(options->ComboBoxFillWidth->Enabled(), m.width);
        EXPECT_EQ(options->ComboBoxFillRound->Enabled(), m.round);
        EXPECT_EQ(options->CheckBoxFillCenter->Enabled(), m.aspect);
        EXPECT_EQ(options->CheckBoxFillAA->Enabled(), m.aa);
        EXPECT_EQ(options->CheckBoxFillOddEven->Enabled(), m.oddEven);
    }
    // Choosing 60 in the round combo ticks Round; the ratio follows with the copy.
    driver::Select(*options->ComboBoxFillRound, 2);
    EXPECT_TRUE(options->CheckBoxFillRound->Checked());
    // The tick reaches the settings at once, but the ratio is one of the values that wait for the
    // periodic copy, so the copy is run by hand before it is read.
    options->UpdateTimer();
    EXPECT_DOUBLE_EQ(control->fillRoundRate, 0.6);
    // Selection modes.
    struct Select {
        int cell;
        bool oddEven, aspect, round, aa;
    };
    // The rectangle, cell 16, is the one mode here without anti-aliasing, because its edges are
    // straight while Round is unticked. Polygon and lasso have the odd-even rule but no aspect.
    for (const Select& s : {Select{16, false, true, true, false}, Select{17, false, true, false, true},
                            Select{18, true, false, true, true}, Select{19, true, false, false, true}}) {
        tools->SetActiveTool(s.cell, false);
        SCOPED_TRACE(s.cell);
        EXPECT_EQ(options->CheckBoxSelectOddEven->Enabled(), s.oddEven);
        EXPECT_EQ(options->CheckBoxSelectAspect->Enabled(), s.aspect);
        EXPECT_EQ(options->UpDownSelectRound->Enabled(), s.round);
        EXPECT_EQ(options->CheckBoxSelectAA->Enabled(), s.aa);
    }
    tools->SetActiveTool(16, false);
    // As with the fill, choosing a ratio ticks Round for the user, and round corners in turn
    // enable anti-aliasing for the rectangle.
    driver::Select(*options->ComboBoxSelectRound, 0);
    EXPECT_TRUE(options->CheckBoxSelectRound->Checked() && options->CheckBoxSelectAA->Enabled());
    // Wand: "Refer to Selection too" only for the merged image.
    tools->SetActiveTool(20, false);
    EXPECT_TRUE(options->CheckBoxWandRef->Enabled());
    driver::Select(*options->ComboBoxWandType, 1);
    EXPECT_FALSE(options->CheckBoxWandRef->Enabled());
    // No copy is run in between: choosing from the list as a user does brings the value into the
    // settings directly.
    EXPECT_EQ(control->wandRef, 1);
    // A brush with its own correction disables the stabilisation list; its value is still copied.
    options->ComboBoxBrushBuffer->SetItemIndex(7);
    // A correction of the brush's own takes precedence over the panel's list, so the list is
    // disabled; -1, set further down, means the brush has none.
    control->BrushNormal()->correction = 3;
    tools->SetActiveTool(0, false);
    EXPECT_FALSE(options->ComboBoxBrushBuffer->Enabled());
    // The panel's value 7 is copied, not the brush's 3. The two are kept apart, so the user's
    // setting is still there when a brush without its own correction is chosen.
    EXPECT_EQ(control->correction, 7);
    control->BrushNormal()->correction = -1;
    control->BrushNormal()->SetBlur();
    // The brush was changed directly, which does not refresh the panel, so the enabled states are
    // worked out again by hand.
    options->EnableDisable();
    EXPECT_TRUE(options->ComboBoxBrushBuffer->Enabled());
    EXPECT_FALSE(options->CheckBoxBrushDither->Enabled()) << "a blur brush does not dither";
    // Back to a pen, so that the blur brush does not affect the checks that follow.
    control->BrushNormal()->SetPen();
    // The brush shape, the path modes and the selection pen act at once.
    driver::Select(*options->ComboBoxBrushType, 4);
    EXPECT_EQ(control->lineMode, lmRectangle);
    tools->SetActiveTool(10, false);
    driver::Click(*options->RadioButtonVertexDelete);
    EXPECT_TRUE(DidudTool().IsPathDelete());
    driver::Click(*options->RadioButtonVertex);
    EXPECT_TRUE(DidudTool().IsPathVertex());
    tools->SetActiveTool(21, false);
    driver::Click(*options->RadioButtonSelectErase);
    // The pen's erase mode is kept in the main window's system settings and not in the tool
    // settings that the panel copies.
    EXPECT_EQ(form->system.selectPenErase, 1);
    driver::Click(*options->RadioButtonSelectPen);
    EXPECT_EQ(form->system.selectPenErase, 0);
    // The frame gaps are the panel's own only without the environment's.
    EXPECT_FALSE(options->EditDivWidth->Enabled());
    tools->SetActiveTool(11, false);
    // The box is ticked by default, so this click unticks it, and the gap fields of the panel take
    // over from the environment's.
    driver::Click(*options->CheckBoxEnvDiv);
    EXPECT_TRUE(options->EditDivWidth->Enabled() && options->ComboBoxDivHeightUnit->Enabled());
}

// The fill opacity is shown by three controls, an edit, an up-down and a slider, and stored as a
// byte. Whichever of them changes, the others and the settings must follow at once.
TEST_F(OptionPanel, FillOpacityControlsAgree) {
    tools->SetActiveTool(4, false);
    struct Typed {
        const char16_t* text;
        int position;
        int opacity;
    };
    // Numbers are held to 1 to 100, so 250 becomes 100 and 0 becomes 1, which is byte 3. Text that
    // is no number keeps the last good value, so \"5x\" and the empty text expect the 50 of the
    // row before them; the order of the rows matters.
    for (const Typed& t : {Typed{u"250", 100, 255}, Typed{u"1", 1, 3}, Typed{u"50", 50, 128}, Typed{u"5x", 50, 128},
                           Typed{u"", 50, 128}, Typed{u"0", 1, 3}}) {
        options->EditFillAlpha->SetText(t.text);
        // Setting the text sends no key, so the handler that reads the edit is called directly.
        options->EditFillAlphaKeyUp();
        EXPECT_EQ(options->UpDownFillAlpha->Position(), t.position) << driver::Utf8(t.text);
        EXPECT_DOUBLE_EQ(options->FillAlphaBar.Pos(0), t.position) << driver::Utf8(t.text);
        EXPECT_EQ(control->fillAlpha, t.opacity) << driver::Utf8(t.text);
    }
    // Releasing the slider at 37.5 %: the up-down shows 37, the opacity rounds 95.625.
    const NRECT& bar = options->FillAlphaBar.rect;
    double x = 0;
    // Converts the value into the slider's own coordinates, to get a mouse position that matches
    // 37.5 %.
    options->FillAlphaBar.ValueToView(37.5, &x);
    options->PaintBoxFillAlphaMouseDown(int(x), bar.h / 2);
    // The press was made at int(x), which drops the fraction and may land beside 37.5. The exact
    // value is put back before the release, and again after it, before the byte is worked out.
    options->FillAlphaBar.SetPos(0, 37.5);
    options->PaintBoxFillAlphaMouseUp(int(x), bar.h / 2);
    options->FillAlphaBar.SetPos(0, 37.5);
    EXPECT_EQ(FillOpacityFromPercent(options->FillAlphaBar.Pos(0)), 96);
    // The up-down's own click.
    options->UpDownFillAlpha->SetPosition(80);
    options->UpDownFillAlphaClick();
    // 80 % of 255 is exactly 204, so no rounding is involved here.
    EXPECT_EQ(control->fillAlpha, 204);
    EXPECT_DOUBLE_EQ(options->FillAlphaBar.Pos(0), 80);
    // Not copied by the timer.
    control->fillAlpha = 17;
    // The opacity is left out of the periodic copy. If it were added there, this value set from
    // elsewhere would be overwritten by the panel's.
    options->UpdateTimer();
    EXPECT_EQ(control->fillAlpha, 17);
}

// One row per setting: change the control, see that the settings have not followed yet, run the
// copy, see that they have. A control added to the panel needs a row here, or a forgotten copy
// goes unnoticed.
TEST_F(OptionPanel, EveryControlIsCopied) {
    // change sets the control from code, and copied reads the matching setting back.
    struct Case {
        const char* field;
        std::function<void(TFormControl&)> change;
        std::function<bool(const CDidudControl&)> copied;
    };
    // A row must change its control to a value that differs from the one already in the settings,
    // or the check before the copy fails. The rows share one panel and their changes add up; the
    // stamp type, for example, goes to 0 in one row and on to 2 in the next.
    const Case cases[] = {
        {"brushAA", [](TFormControl& o) { o.CheckBoxBrushAA->SetChecked(false); }, [](const CDidudControl& c) { return !c.brushAA; }},
        {"brushPressure", [](TFormControl& o) { o.CheckBoxBrushPress->SetChecked(false); }, [](const CDidudControl& c) { return !c.brushPressure; }},
        {"brushDither", [](TFormControl& o) { o.CheckBoxBrushDither->SetChecked(true); }, [](const CDidudControl& c) { return c.brushDither; }},
        {"eraseDither", [](TFormControl& o) { o.CheckBoxEraseDither->SetChecked(true); }, [](const CDidudControl& c) { return c.eraseDither; }},
        {"bezier", [](TFormControl& o) { o.CheckBoxBrushBezier->SetChecked(false); }, [](const CDidudControl& c) { return c.bezier == 0; }},
        {"dotSize", [](TFormControl& o) { o.UpDownDot->SetPosition(3); }, [](const CDidudControl& c) { return c.dotSize == 3; }},
        {"correction", [](TFormControl& o) { o.ComboBoxBrushBuffer->SetItemIndex(40); }, [](const CDidudControl& c) { return c.correction == 40; }},
        {"stampMode", [](TFormControl& o) { o.ComboBoxStampMode->SetItemIndex(0); }, [](const CDidudControl& c) { return c.stampMode == 0; }},
        {"stampType", [](TFormControl& o) { o.ComboBoxStampType->SetItemIndex(0); },
         [](const CDidudControl& c) { return c.stampType == 0 && !c.patternBrush.softEdge; }},
        {"stampType dither", [](TFormControl& o) { o.ComboBoxStampType->SetItemIndex(2); },
         [](const CDidudControl& c) { return c.stampType == 2 && c.patternBrush.softEdge; }},
        {"spoitIgnoreLayerColor", [](TFormControl& o) { o.CheckBoxSpoitIgnore->SetChecked(true); }, [](const CDidudControl& c) { return c.spoitIgnoreLayerColor; }},
        {"spoitIgnoreDraft", [](TFormControl& o) { o.CheckBoxSpoitDraft->SetChecked(false); }, [](const CDidudControl& c) { return !c.spoitIgnoreDraft; }},
        {"eraser pressWidth", [](TFormControl& o) { o.CheckBoxErasePressureSize->SetChecked(false); }, [](const CDidudControl& c) { return !c.eraserBrush.pressWidth; }},
        {"eraser pressTrans", [](TFormControl& o) { o.CheckBoxErasePressureTrans->SetChecked(true); }, [](const CDidudControl& c) { return c.eraserBrush.pressTrans; }},
        {"eraser softEdge", [](TFormControl& o) { o.CheckBoxEraseFade->SetChecked(true); }, [](const CDidudControl& c) { return c.eraserBrush.softEdge; }},
        {"fillAA", [](TFormControl& o) { o.CheckBoxFillAA->SetChecked(false); }, [](const CDidudControl& c) { return !c.fillAA; }},
        {"bucketRef", [](TFormControl& o) { o.ComboBoxBucketType->SetItemIndex(1); }, [](const CDidudControl& c) { return c.bucketRef == 1; }},
        {"bucketExtend", [](TFormControl& o) { o.UpDownBucketExtend->SetPosition(32); }, [](const CDidudControl& c) { return c.bucketExtend == 32; }},
        {"bucketAA", [](TFormControl& o) { o.CheckBoxBucketAA->SetChecked(true); }, [](const CDidudControl& c) { return c.bucketAA; }},
        {"bucketProtect", [](TFormControl& o) { o.CheckBoxBucketProtect->SetChecked(false); }, [](const CDidudControl& c) { return !c.bucketProtect; }},
        {"fillRound", [](TFormControl& o) { o.CheckBoxFillRound->SetChecked(true); }, [](const CDidudControl& c) { return c.fillRound; }},
        {"fillRoundRate", [](TFormControl& o) { o.UpDownFillRound->SetPosition(40); }, [](const CDidudControl& c) { return c.fillRoundRate == 0.4; }},
        {"fillWidth", [](TFormControl& o) { o.FillWidthUnits.SetX(0, 33.0, 600); }, [](const CDidudControl& c) { return c.fillWidth == 33.0; }},
        {"fillOddEven", [](TFormControl& o) { o.CheckBoxFillOddEven->SetChecked(true); }, [](const CDidudControl& c) { return c.fillOddEven; }},
        {"fillAspect", [](TFormControl& o) { o.CheckBoxFillAspect->SetChecked(true); }, [](const CDidudControl& c) { return c.fillAspect; }},
        {"fillCenter", [](TFormControl& o) { o.CheckBoxFillCenter->SetChecked(true); }, [](const CDidudControl& c) { return c.fillCenter; }},
        {"gradType", [](TFormControl& o) { o.ComboBoxGradType->SetItemIndex(2); }, [](const CDidudControl& c) { return c.gradType == 2; }},
        {"gradWrap", [](TFormControl& o) { o.ComboBoxGradWrap->SetItemIndex(2); }, [](const CDidudControl& c) { return c.gradWrap == 2; }},
        {"gradFill", [](TFormControl& o) { o.ComboBoxGradFill->SetItemIndex(1); }, [](const CDidudControl& c) { return c.gradFill == 1; }},
        {"selectAA", [](TFormControl& o) { o.CheckBoxSelectAA->SetChecked(false); }, [](const CDidudControl& c) { return !c.selectAA; }},
        {"wandRef", [](TFormControl& o) { o.ComboBoxWandType->SetItemIndex(1); }, [](const CDidudControl& c) { return c.wandRef == 1; }},
        {"wandExtend", [](TFormControl& o) { o.UpDownWandExtend->SetPosition(9); }, [](const CDidudControl& c) { return c.wandExtend == 9; }},
        {"wandRefSelection", [](TFormControl& o) { o.CheckBoxWandRef->SetChecked(false); }, [](const CDidudControl& c) { return !c.wandRefSelection; }},
        {"wandAA", [](TFormControl& o) { o.CheckBoxWandAA->SetChecked(true); }, [](const CDidudControl& c) { return c.wandAA; }},
        {"selectPenAA", [](TFormControl& o) { o.CheckBoxSelectPenAA->SetChecked(false); }, [](const CDidudControl& c) { return !c.selectPenAA; }},
        {"selectOddEven", [](TFormControl& o) { o.CheckBoxSelectOddEven->SetChecked(true); }, [](const CDidudControl& c) { return c.selectOddEven; }},
        {"selectAspect", [](TFormControl& o) { o.CheckBoxSelectAspect->SetChecked(true); }, [](const CDidudControl& c) { return c.selectAspect; }},
        {"selectCenter", [](TFormControl& o) { o.CheckBoxSelectCenter->SetChecked(true); }, [](const CDidudControl& c) { return c.selectCenter; }},
        {"selectRound", [](TFormControl& o) { o.CheckBoxSelectRound->SetChecked(true); }, [](const CDidudControl& c) { return c.selectRound; }},
        {"selectRoundRate", [](TFormControl& o) { o.UpDownSelectRound->SetPosition(25); }, [](const CDidudControl& c) { return c.selectRoundRate == 0.25; }},
        {"divUseSettings", [](TFormControl& o) { o.CheckBoxEnvDiv->SetChecked(false); }, [](const CDidudControl& c) { return !c.divUseSettings; }},
        {"divWidth", [](TFormControl& o) { o.UpDownDivWidth->SetPosition(999); }, [](const CDidudControl& c) { return c.divWidth == 999; }},
        {"divHeight", [](TFormControl& o) { o.UpDownDivHeight->SetPosition(12); }, [](const CDidudControl& c) { return c.divHeight == 12; }},
        {"divWidthUnit", [](TFormControl& o) { o.ComboBoxDivWidthUnit->SetItemIndex(1); }, [](const CDidudControl& c) { return c.divWidthUnit == 1; }},
        {"divHeightUnit", [](TFormControl& o) { o.ComboBoxDivHeightUnit->SetItemIndex(1); }, [](const CDidudControl& c) { return c.divHeightUnit == 1; }},
        {"moveActive", [](TFormControl& o) { o.CheckBoxMoveActive->SetChecked(true); }, [](const CDidudControl& c) { return c.moveActive; }},
    };
    // Whatever the tool, every control is copied.
    tools->SetActiveTool(24, false);
    // With the hand tool current, the panels these controls sit on are not the shown one, so the
    // loop also proves that the copy does not depend on what is visible or enabled.
    for (const Case& c : cases) {
        c.change(*options);
        // The round boxes' clicks copy at once; every other control waits for the copy.
        const std::string field = c.field;
        // Ticking Round runs its click handler, which copies immediately, so for these two rows
        // the setting is already right before the copy and the negative check has to be left out.
        if (field != "fillRound" && field != "selectRound") {
            EXPECT_FALSE(c.copied(*control)) << c.field << ": only the copy writes it";
        }
        options->UpdateTimer();
        EXPECT_TRUE(c.copied(*control)) << c.field;
    }
    // The timer belongs to the window, so the main window's shut-down finds and stops it; after the main
    // window let the settings go, a copy does nothing.
    EXPECT_EQ(options->TimerUpdate->Owner(), options);
    // Switched on first, so that closing the form has a running timer to stop.
    options->TimerUpdate->SetEnabled(true);
    form->Close();
    EXPECT_FALSE(options->TimerUpdate->Enabled());
    // From here on control points to settings that are gone, so the test goes on without it. The
    // check is fatal because the calls below are meant for the null case.
    ASSERT_EQ(form->DidudControl.get(), nullptr);
    // These three calls have no expectations of their own: the test passes if they return without
    // touching the missing settings.
    options->UpdateTimer();
    options->EnableDisable();
    options->UpDownFillAlphaClick();
}

// FillWidthUnits holds the line width in the chosen unit together with its value in pixels. The
// pixel value is the one copied into the settings, so it must be worked out again when the unit or
// the resolution changes, while the number in the edit stays as typed.
TEST_F(OptionPanel, LineWidthAcrossUnitsAndResolutions) {
    tools->SetActiveTool(7, false);
    EXPECT_EQ(options->EditFillWidth->Text(), u"15");
    // Entry 0 of the unit list is pixels, entry 1 centimetres.
    EXPECT_EQ(options->ComboBoxFillWidth->ItemIndex(), 0);
    options->UpdateTimer();
    EXPECT_DOUBLE_EQ(control->fillWidth, 15.0);
    // The up-down steps whole pixels and never below 1.
    options->EditFillWidth->SetText(u"1");
    options->EditFillWidthKeyUp();
    // false steps down and true steps up. At 1 the step down has no effect, so the width cannot
    // reach zero.
    options->UpDownFillWidthClick(false);
    EXPECT_EQ(options->EditFillWidth->Text(), u"1");
    options->UpDownFillWidthClick(true);
    EXPECT_EQ(options->EditFillWidth->Text(), u"2");
    EXPECT_DOUBLE_EQ(options->FillWidthUnits.PixelWidth(), 2.0);
    options->EditFillWidth->SetText(u"2.5");
    // A step is taken only from a whole number, so 2.5 is neither rounded nor raised to 3.5.
    options->UpDownFillWidthClick(true);
    EXPECT_EQ(options->EditFillWidth->Text(), u"2.5") << "not a whole number: unchanged";
    // One centimetre without a document is taken at 600 dpi; a 350-dpi document makes it fewer pixels.
    driver::Select(*options->ComboBoxFillWidth, 1);
    EXPECT_FALSE(options->UpDownFillWidth->Enabled());
    options->EditFillWidth->SetText(u"1");
    options->EditFillWidthKeyUp();
    // One centimetre at 600 dpi is 600 / 2.54, about 236.2 pixels. The fraction is kept, hence the
    // comparison with a tolerance.
    EXPECT_NEAR(options->FillWidthUnits.PixelWidth(), 600 / 2.54, 1e-6);
    options->UpDownFillWidthClick(true);
    EXPECT_EQ(options->EditFillWidth->Text(), u"1") << "the up-down does nothing outside pixels";
    TMDIChild& child = NewDocument(50, 50);
    child.Engine()->SetDpi(350);
    // The resolution was changed on the engine directly, so the panel is asked to work out its
    // width again: 350 / 2.54 is about 137.8 pixels for the same centimetre.
    options->SetFillWidth();
    EXPECT_NEAR(options->FillWidthUnits.PixelWidth(), 350 / 2.54, 1e-6);
    options->UpdateTimer();
    // The settings receive pixels, whatever unit the panel shows.
    EXPECT_NEAR(control->fillWidth, 350 / 2.54, 1e-6);
    driver::Select(*options->ComboBoxFillWidth, 0);
    EXPECT_TRUE(options->UpDownFillWidth->Enabled());
}

// Covers three ways of reading the settings: none stored, stored values that cannot be used, and
// values the panel saved itself. The controls restore into the window, but the eraser's values go
// into the main window's shared settings.
TEST_F(OptionPanel, SettingsRestoreDefaultsAndHoldBadValues) {
    const TToolWindowScreen screen = ToolWindowScreen(*form);
    {
        // First start: the creation defaults.
        TFormControl fresh(nullptr);
        fresh.RestoreSettings(CConfigFile(), screen, nullptr);
        EXPECT_TRUE(fresh.RememberedVisible() && fresh.Visible());
        // The panel's default place hangs on another window's: it sits directly under the place of
        // the align window, with the same left edge.
        const NRECT snap = ToolWindowDefaultPlace(TToolWindowKind::Align, 190, 55, screen, nullptr);
        EXPECT_EQ(fresh.Left(), snap.x);
        EXPECT_EQ(fresh.Top(), snap.y + snap.h);
        EXPECT_EQ(fresh.ComboBoxBrushBuffer->ItemIndex(), 0);
        EXPECT_TRUE(fresh.CheckBoxBrushBezier->Checked() && fresh.CheckBoxBrushAA->Checked());
        EXPECT_EQ(fresh.ComboBoxStampMode->ItemIndex(), 1);
        EXPECT_EQ(fresh.ComboBoxStampType->ItemIndex(), 1);
        EXPECT_EQ(fresh.EditFillWidth->Text(), u"15");
        EXPECT_EQ(fresh.UpDownBucketExtend->Position(), 0);
        EXPECT_EQ(fresh.UpDownDivWidth->Position(), 4);
        EXPECT_TRUE(fresh.CheckBoxEnvDiv->Checked());
        // Disabled because the box for the environment's gaps is ticked by default; the restore
        // must end by bringing the enabled states in line with the boxes.
        EXPECT_FALSE(fresh.EditDivWidth->Enabled());
        EXPECT_EQ(fresh.ComboBoxBrushType->Items()->Count(), 7);
    }
    // One stored value the panel cannot take as it is, and a test of what it holds instead. held
    // gets the settings as well as the window, since the eraser's values are found only there.
    struct Bad {
        const char* key;
        std::function<void(CConfigFile&)> write;
        std::function<bool(const TFormControl&, const CDidudControl&)> held;
    };
    // A copy and not a reference: the cases below write into the shared eraser, and this keeps its
    // values from before.
    const CBrushInfo eraser = control->eraserBrush;
    // The kinds of value are held differently. An index outside its list falls back to the default
    // entry, so 41 gives 0 and a stamp mode of -1 gives 1. A number outside its range goes to the
    // nearest limit, so a dot of 9 gives 3 and an extension of 1000 gives 32. A value that is not
    // finite or has the wrong kind leaves what was there.
    const Bad cases[] = {
        {"BrushBuffer", [](CConfigFile& c) { ConfigSetNum(c, "ControlWindow", "BrushBuffer", 41); },
         [](const TFormControl& o, const CDidudControl&) { return o.ComboBoxBrushBuffer->ItemIndex() == 0; }},
        {"BrushStampMode", [](CConfigFile& c) { ConfigSetNum(c, "ControlWindow", "BrushStampMode", -1); },
         [](const TFormControl& o, const CDidudControl&) { return o.ComboBoxStampMode->ItemIndex() == 1; }},
        {"GradType", [](CConfigFile& c) { ConfigSetNum(c, "ControlWindow", "GradType", 3); },
         [](const TFormControl& o, const CDidudControl&) { return o.ComboBoxGradType->ItemIndex() == 0; }},
        {"BrushDot", [](CConfigFile& c) { ConfigSetNum(c, "ControlWindow", "BrushDot", 9); },
         [](const TFormControl& o, const CDidudControl&) { return o.UpDownDot->Position() == 3; }},
        {"DivideValueX", [](CConfigFile& c) { ConfigSetNum(c, "ControlWindow", "DivideValueX", -5); },
         [](const TFormControl& o, const CDidudControl&) { return o.UpDownDivWidth->Position() == 1; }},
        {"SelectWandExtend", [](CConfigFile& c) { ConfigSetNum(c, "ControlWindow", "SelectWandExtend", 1000); },
         [](const TFormControl& o, const CDidudControl&) { return o.UpDownWandExtend->Position() == 32; }},
        {"EraserAlpha", [](CConfigFile& c) { ConfigSetReal(c, "ControlWindow", "EraserAlpha", 4.0); },
         [](const TFormControl&, const CDidudControl& d) { return d.eraserBrush.alpha == 1.0; }},
        {"EraserR", [](CConfigFile& c) { ConfigSetReal(c, "ControlWindow", "EraserR", 99999.0); },
         [](const TFormControl&, const CDidudControl& d) {
             // The size is held in two fields, and the limit must reach both; otherwise they would
             // disagree after a restore.
             return d.eraserBrush.size == CBrushInfo::kMaxSize && d.eraserBrush.storedSize == CBrushInfo::kMaxSize;
         }},
        {"EraserR not finite",
         [](CConfigFile& c) { ConfigSetReal(c, "ControlWindow", "EraserR", std::numeric_limits<double>::quiet_NaN()); },
         [&eraser](const TFormControl&, const CDidudControl& d) { return d.eraserBrush.size == eraser.size; }},
        {"EraserMinR", [](CConfigFile& c) { ConfigSetReal(c, "ControlWindow", "EraserMinR", -3.0); },
         [](const TFormControl&, const CDidudControl& d) { return d.eraserBrush.minR == 0.0; }},
        {"FillWidth", [](CConfigFile& c) { ConfigSetNum(c, "ControlWindow", "FillWidth", 30); },
         [](const TFormControl& o, const CDidudControl&) {
             // A good value among the bad ones: both the text and the pixel width behind it must
             // follow, as either could be restored without the other.
             return o.EditFillWidth->Text() == u"30" && o.FillWidthUnits.PixelWidth() == 30.0;
         }},
        {"FillWidth too large", [](CConfigFile& c) { ConfigSetNum(c, "ControlWindow", "FillWidth", 2000000000); },
         [](const TFormControl& o, const CDidudControl&) { return o.FillWidthUnits.PixelWidth() == 10000.0; }},
        {"FillWidth below 1", [](CConfigFile& c) { ConfigSetNum(c, "ControlWindow", "FillWidth", -8); },
         [](const TFormControl& o, const CDidudControl&) { return o.FillWidthUnits.PixelWidth() == 1.0; }},
        {"FillAA of the wrong kind", [](CConfigFile& c) { ConfigSetNum(c, "ControlWindow", "FillAA", 0); },
         [](const TFormControl& o, const CDidudControl&) { return o.CheckBoxFillAA->Checked(); }},
    };
    for (const Bad& b : cases) {
        // Undoes what the case before wrote into the shared eraser. The NaN case needs this above
        // all, since it expects the size to be unchanged.
        control->eraserBrush = eraser;
        CConfigFile config;
        b.write(config);
        // A new window per case starts from the creation defaults, which the cases with a fallback
        // rely on.
        TFormControl window(nullptr);
        window.RestoreSettings(config, screen, nullptr);
        EXPECT_TRUE(b.held(window, *control)) << b.key;
    }
    // A round trip keeps every stored control and the hidden window.
    options->ComboBoxBrushBuffer->SetItemIndex(12);
    options->UpDownDivHeight->SetPosition(77);
    options->CheckBoxMoveActive->SetChecked(true);
    options->CheckBoxTextAA->SetChecked(true);
    options->ComboBoxDivHeightUnit->SetItemIndex(1);
    // Hides the panel in the stored settings, to be seen again on the restored window.
    options->SetRememberedVisible(false);
    CConfigFile saved;
    options->SaveConfig(saved);
    int n = 0;
    // The size is not stored, because the tool's panel decides the height and the width is fixed.
    EXPECT_FALSE(ConfigGetNum(saved, "ControlWindow", "Width", n));
    TFormControl again(nullptr);
    again.RestoreSettings(saved, screen, nullptr);
    EXPECT_FALSE(again.Visible());
    EXPECT_EQ(again.ComboBoxBrushBuffer->ItemIndex(), 12);
    EXPECT_EQ(again.UpDownDivHeight->Position(), 77);
    EXPECT_TRUE(again.CheckBoxMoveActive->Checked() && again.CheckBoxTextAA->Checked());
    EXPECT_EQ(again.ComboBoxDivHeightUnit->ItemIndex(), 1);
}

// The stamp tool has two preview boxes. In pattern mode the first shows the pattern image; in copy
// mode it shows the surroundings of the picked source, and the second follows the pointer once
// copying has begun. Whatever has nothing to show is left as a checkerboard.
TEST_F(OptionPanel, StampPreviews) {
    tools->SetActiveTool(3, false);
    // The expected empty background: squares of 4 by 4 pixels, white where the column and row of
    // the square add up to an even number and light grey otherwise. Pixel (25, 25) lies in square
    // (6, 6), so it is white.
    const auto checker = [](const CImage32& p, int x, int y) {
        return p.PixelGet(x, y).c == ((((x / 4) + (y / 4)) % 2 == 0) ? 0xFFFFFFFFu : 0xFFD0D0D0u);
    };
    const auto framed = [](const CImage32& p) {
        // Black at half opacity over the checkerboard's white.
        const TBpp32 c = p.PixelGet(11, 0);
        // Half of 255 is 127.5, so the range allows for either rounding and for a small error in
        // the blend, but asks for a neutral grey.
        return c.A() == 255 && c.R() >= 0x7E && c.R() <= 0x81 && c.R() == c.G() && c.G() == c.B();
    };
    // Pattern mode per depth, tiled from the top-left corner; the second box stays plain.
    CImage1 bits(2, 1);
    // Two pixels, one set and one clear. Tiled from x = 0, even columns show the set pixel, so x =
    // 4 is black and x = 5 white.
    bits.PixelSet(0, 0, TBpp1{1});
    bits.PixelSet(1, 0, TBpp1{0});
    CImage8 grey(1, 1);
    // 8-bit patterns hold the amount of ink and not brightness, so 55 is drawn as grey 255 - 55 =
    // 200, or 0xC8.
    grey.PixelSet(0, 0, TBpp8{55});
    CImage32 colour(2, 2);
    colour.Fill(TBpp32{0xFF123456u});
    // One transparent pixel in a 2 by 2 tile. Preview pixel (7, 7) falls on it, as 7 % 2 is 1 on
    // both axes, while (6, 6) falls on the opaque corner.
    colour.PixelSet(1, 1, TBpp32{0x00FF0000u});
    control->stampMode = 1;
    // The settings hold plain pointers to the test's own images. Each is cleared before the next
    // depth is tried, so one depth is set at a time and none is left pointing at a local image
    // when the test ends.
    control->stampImage1 = &bits;
    options->UpdateView();
    EXPECT_EQ(options->StampPreview.PixelGet(4, 5).c, 0xFF000000u);
    EXPECT_EQ(options->StampPreview.PixelGet(5, 5).c, 0xFFFFFFFFu);
    EXPECT_TRUE(checker(options->StampPreview2, 7, 5));
    EXPECT_TRUE(framed(options->StampPreview) && framed(options->StampPreview2));
    control->stampImage1 = nullptr;
    control->stampImage8 = &grey;
    options->UpdateView();
    EXPECT_EQ(options->StampPreview.PixelGet(7, 9).c, 0xFFC8C8C8u) << "255 - 55";
    control->stampImage8 = nullptr;
    control->stampImage32 = &colour;
    options->UpdateView();
    EXPECT_EQ(options->StampPreview.PixelGet(6, 6).c, 0xFF123456u);
    EXPECT_TRUE(checker(options->StampPreview, 7, 7)) << "transparent parts show the checkerboard";
    control->stampImage32 = nullptr;
    // Copy mode.
    control->stampMode = 0;
    options->UpdateView();
    EXPECT_TRUE(checker(options->StampPreview, 25, 25)) << "no document";
    // A layer kind and whether copy mode can show its pixels; a vector layer has none to show.
    struct Layer {
        int32_t type;
        bool shows;
    };
    for (const Layer& l : {Layer{kLayer32, true}, Layer{kLayer8, true}, Layer{kLayer1, true}, Layer{kLayerVector, false}}) {
        SCOPED_TRACE(l.type);
        TMDIChild& child = NewDocument(100, 100, l.type);
        CDidudLayer* layer = child.Engine()->ActiveLayer();
        ASSERT_NE(layer, nullptr);
        if (l.type == kLayer32) {
            CFillInfo<TBpp32> ink;
            ink.color = TBpp32{0xFF00FF00u};
            // The fill works in the layer's own coordinates, so the layer's offset is subtracted
            // to mark canvas pixel (40, 30). The other two depths do the same.
            layer->image32.Fill(&ink, 40 - layer->ofsx, 30 - layer->ofsy, 1, 1);
        }
        if (l.type == kLayer8) {
            CFillInfo<TBpp8> ink;
            ink.color = TBpp8{255};
            layer->image8.Fill(&ink, 40 - layer->ofsx, 30 - layer->ofsy, 1, 1);
        }
        if (l.type == kLayer1) {
            CFillInfo<TBpp1> ink;
            ink.color = TBpp1{1};
            layer->image1.Fill(&ink, 40 - layer->ofsx, 30 - layer->ofsy, 1, 1);
        }
        // The stamp's source and anchor are part of the document's mouse state. The test writes
        // them directly instead of going through a pick on the canvas.
        CDidudEventMouse& m = child.Event.Mouse();
        m.stampPicked = false;
        options->UpdateView();
        EXPECT_TRUE(checker(options->StampPreview, 25, 25)) << "no source picked";
        m.stampPicked = true;
        // Pending means that a source is picked but copying has not begun. There is no anchor yet,
        // so the second box has no offset to follow.
        m.stampPending = true;
        m.stampSrcX = 40;
        m.stampSrcY = 30;
        options->UpdateView();
        // The source (40, 30), where the single inked pixel lies, must come out in the middle of
        // the box at (25, 25).
        const uint32_t centre = options->StampPreview.PixelGet(25, 25).c;
        if (l.shows) {
            // A 32-bit layer shows its own colour. Full ink on the 8-bit and 1-bit layers is drawn
            // black.
            EXPECT_EQ(centre, l.type == kLayer32 ? 0xFF00FF00u : 0xFF000000u);
        } else {
            EXPECT_TRUE(checker(options->StampPreview, 25, 25));
        }
        EXPECT_TRUE(checker(options->StampPreview2, 25, 25)) << "the pick is still pending";
        // Beyond the canvas: white on a 32-bit layer, the checkerboard on the others.
        m.stampSrcX = 2;
        // With the source at (2, 2) in the middle, box pixel (5, 5) stands for canvas position 2 +
        // 5 - 25 = -18 on both axes, outside the canvas.
        m.stampSrcY = 2;
        options->UpdateView();
        if (l.type == kLayer32) {
            EXPECT_EQ(options->StampPreview.PixelGet(5, 5).c, 0xFFFFFFFFu);
        } else {
            EXPECT_TRUE(checker(options->StampPreview, 5, 5));
        }
        // After the first press the second box follows the pointer's move from the anchor.
        m.stampSrcX = 40;
        m.stampSrcY = 30;
        m.stampPending = false;
        // The pointer has moved from the anchor by 10.7 and -4.8, cut towards zero to 10 and -4,
        // so the second box is centred on (50, 26). The inked pixel (40, 30) then lies 10 to the
        // left of the middle and 4 below it. Cutting the pointer's position before subtracting
        // would give -5 and miss the row.
        m.stampAnchorX = 60;
        m.stampAnchorY = 60;
        m.lastImageX = 70.7;
        m.lastImageY = 55.2;
        options->UpdateView();
        if (l.shows) {
            EXPECT_EQ(options->StampPreview2.PixelGet(25 - 10, 25 + 4).c, l.type == kLayer32 ? 0xFF00FF00u : 0xFF000000u);
        }
        // A document without an active layer shows the checkerboard.
        const int current = child.Engine()->layers.current;
        // -1 means that no layer is active. The old index is kept so that the document is whole
        // again when it is deleted.
        child.Engine()->layers.current = -1;
        options->UpdateView();
        EXPECT_TRUE(checker(options->StampPreview, 25, 25));
        child.Engine()->layers.current = current;
        // The document goes at the end of the round, so the next layer kind does not start with
        // this one still open.
        delete &child;
    }
}

// A hooked control gives its keys to the canvas, so the shortcuts go on working after a click in
// the panel. The edits are not hooked, since the user has to type in them.
TEST_F(OptionPanel, HookedControlsPassKeysToTheCanvasAndKeepTheirState) {
    TMDIChild& child = NewDocument(60, 60);
    // The ellipse fill is used because its anti-aliasing box is enabled without further steps, and
    // a disabled box could not take the focus.
    tools->SetActiveTool(5, false);
    options->Show();
    // The panel has to be shown and active before one of its controls can hold the focus.
    driver::Activate(*options);
    options->CheckBoxFillAA->SetFocus();
    ASSERT_TRUE(options->CheckBoxFillAA->Focused());
    const bool before = options->CheckBoxFillAA->Checked();
    // A focused check box would normally take the space as a click. Here it must switch the canvas
    // to the hand instead and leave the box as it was.
    driver::KeyDown(*options, vk::Space);
    EXPECT_EQ(child.Event.keyMode, KeyHand) << "the space reached the canvas";
    // The release has to take the same way as the press, or the canvas would stay in the hand
    // mode.
    driver::KeyUp(*options, vk::Space);
    EXPECT_EQ(child.Event.keyMode, KeyNone);
    EXPECT_EQ(options->CheckBoxFillAA->Checked(), before);
    // Tool keys keep working with a hooked control in focus.
    driver::PressKey(*options, 'E');
    EXPECT_EQ(options->CheckBoxFillAA->Checked(), before);
    EXPECT_TRUE(DidudTool().IsBrushErase()) << "E chose the eraser";
    // E switched the panel to the eraser, so the ellipse fill is chosen again to bring back the
    // panel that holds the opacity edit.
    tools->SetActiveTool(5, false);
    // An unhooked edit handles its own keys.
    options->EditFillAlpha->SetFocus();
    options->EditFillAlpha->SetText(u"");
    driver::PressKey(*options, '4');
    EXPECT_EQ(options->EditFillAlpha->Text(), u"4");
}

TEST_F(OptionPanel, PatternModeOpensTheHiddenBrushWindow) {
    auto* brushes = Add<FakeBrushWindow>(u"FormBrush");
    brushes->Hide();
    tools->SetActiveTool(3, false);
    // Pattern mode is the default, so the list is moved to copy mode first; that makes the next
    // choice a real change, and shows that copy mode leaves the window hidden.
    driver::Select(*options->ComboBoxStampMode, 0);
    EXPECT_FALSE(brushes->Visible());
    driver::Select(*options->ComboBoxStampMode, 1);
    EXPECT_TRUE(brushes->Visible());
    // The remembered state changes along with the visible one, so the window counts as open when
    // the settings are saved.
    EXPECT_TRUE(brushes->RememberedVisible());
}

}  // namespace
}  // namespace vuvo::main_test
