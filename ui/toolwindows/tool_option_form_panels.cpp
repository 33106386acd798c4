// The option panel's behaviour: which panel shows for the current tool, which controls apply to its mode,
// the copy of every control into the current settings, and the controls that act at once.
#include <string>

#include "engine/settings/system.h"
#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/panel.h"
#include "toolkit/radiobutton.h"
#include "toolkit/updown.h"
#include "ui/brushes/brush_form.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"
#include "ui/toolwindows/tool_option_form.h"
#include "ui/ui_helpers.h"

namespace vuvo {

// Works in three steps: hide whatever was showing, choose one panel from the current tool, then
// size the window to that panel and show it. PanelNone is the starting choice, so a tool that
// matches no branch still gets a valid panel and a valid size. The choice is kept in shown_.
void TFormControl::UpdatePanel() {
    for (TPanel* p : {PanelBrushType, PanelBrush, PanelFill, PanelGrad, PanelSelect, PanelWand, PanelBucket, PanelStamp,
                      PanelNone, PanelDot, PanelPath, PanelErase, PanelSpoit, PanelSelectPen, PanelMove, PanelDiv,
                      PanelText}) {
        // Both flags are switched together in this method, so Enabled stands for "showing" here. A
        // panel made visible elsewhere without being enabled would be skipped and stay on screen.
        if (!p->Enabled()) continue;
        p->SetEnabled(false);
        p->SetVisible(false);
    }
    const CDidudTool& tool = DidudTool();
    TPanel* chosen = PanelNone;
    if (tool.IsBrush()) {
        // The order decides: stamp is tested first, then erase, then dot, and any other brush tool
        // gets PanelBrush.
        chosen = tool.IsBrushStamp() ? PanelStamp : tool.IsBrushErase() ? PanelErase : tool.IsBrushDot() ? PanelDot : PanelBrush;
    } else if (tool.IsFill()) {
        chosen = tool.IsFillBucket() ? PanelBucket : PanelFill;
    } else if (tool.IsGrad()) {
        chosen = PanelGrad;
    } else if (tool.IsSelect()) {
        chosen = tool.IsSelectWand() ? PanelWand : tool.IsSelectPen() ? PanelSelectPen : PanelSelect;
    } else if (tool.IsPath()) {
        chosen = PanelPath;
    } else if (tool.IsViewSpoit()) {
        chosen = PanelSpoit;
    } else if (tool.IsMove()) {
        chosen = PanelMove;
    } else if (tool.IsDiv()) {
        chosen = PanelDiv;
    } else if (tool.IsText()) {
        chosen = PanelText;
    }
    int height = kToolOptionHeaderHeight + chosen->Height();
    // Brush tools show two panels at once, so the window needs room for both. With a chosen panel
    // 120 high and a type panel 30 high, a brush tool gets the header plus 150, where another tool
    // would get the header plus 120. The width comes from the chosen panel alone.
    if (tool.IsBrush()) {
        PanelBrushType->SetEnabled(true);
        PanelBrushType->SetVisible(true);
        height += PanelBrushType->Height();
    }
    SetClientWidth(chosen->Width());
    SetClientHeight(height);
    chosen->SetEnabled(true);
    chosen->SetVisible(true);
    shown_ = chosen;
}

// Copies the controls into the settings first, because the rounding tests below read the settings
// and would otherwise see the state before the click. Only the current tool's group is then
// updated; the other groups keep their last state until their tool is current and this runs again.
void TFormControl::EnableDisable() {
    UpdateTimer();
    const CDidudTool& tool = DidudTool();
    if (tool.IsBrushBrush()) {
        const CDidudControl* control = Control();
        const CBrushInfo* brush = control ? control->BrushNormal() : nullptr;
        // With no brush to ask, the two controls fall opposite ways: dither is greyed out, while
        // the buffer list stays usable. A brush whose correction is anything but -1 locks the
        // list.
        CheckBoxBrushDither->SetEnabled(brush && brush->DitherEnabled());
        ComboBoxBrushBuffer->SetEnabled(!brush || brush->correction == -1);
    }
    if (tool.IsFill()) {
        const int m = tool.fillMode;
        const bool width = m == fmLine || m == fmFrame || m == fmFrameRect;
        // The list type is spelled out because the pointers have different control types, from
        // which a bare braced list could not deduce a common one.
        for (TControl* c : std::initializer_list<TControl*>{EditFillWidth, LabelFillWidth, ComboBoxFillWidth}) c->SetEnabled(width);
        const bool round = m == fmPolygon || m == fmRect;
        for (TControl* c : std::initializer_list<TControl*>{CheckBoxFillRound, ComboBoxFillRound, UpDownFillRound,
                                                             LabelFillRoundRate, LabelFillRoundRatePercent}) {
            c->SetEnabled(round);
        }
        const bool aspect = m == fmRect || m == fmEllipse || m == fmFrameRect;
        CheckBoxFillAspect->SetEnabled(aspect);
        CheckBoxFillCenter->SetEnabled(aspect);
        const CDidudControl* control = Control();
        // UpdateTimer has just copied the checkbox here, so both sources agree; the checkbox
        // itself serves only when there are no settings.
        const bool rounded = control ? control->fillRound : CheckBoxFillRound->Checked();
        // Only a rectangle with square corners loses the choice. For fmRect with rounding off both
        // tests are false and the box greys out; turning rounding on enables it again, and for
        // fmEllipse the first test is already true.
        CheckBoxFillAA->SetEnabled(m != fmRect || rounded);
        CheckBoxFillOddEven->SetEnabled(m == fmPolygon);
    }
    if (tool.IsSelect()) {
        const int m = tool.selectMode;
        CheckBoxSelectOddEven->SetEnabled(m == smPolygon || m == smRope);
        const bool aspect = m == smRect || m == smEllipse;
        CheckBoxSelectAspect->SetEnabled(aspect);
        CheckBoxSelectCenter->SetEnabled(aspect);
        const bool round = m == smPolygon || m == smRect;
        CheckBoxSelectRound->SetEnabled(round);
        ComboBoxSelectRound->SetEnabled(round);
        UpDownSelectRound->SetEnabled(round);
        const CDidudControl* control = Control();
        const bool rounded = control ? control->selectRound : CheckBoxSelectRound->Checked();
        // Same rule as for fills: smRect without rounding is the one case that greys the box out.
        CheckBoxSelectAA->SetEnabled(m != smRect || rounded);
        CheckBoxWandRef->SetEnabled(ComboBoxWandType->ItemIndex() == 0);
    }
}

// The fields of the current settings have their own names; each copy below names the control's field in
// the order the panel copies them (BrushBezier -> bezier, BrushDot -> dotSize, BrushBuffer -> correction,
// BrushStampMode -> stampMode, BrushStamp -> stampType, StampPattern* -> stampImage*, SpoitIgnoreColor ->
// spoitIgnoreLayerColor, FillShapeAA -> fillAA, FillBucketType -> bucketRef, FillBucketExtend ->
// bucketExtend, FillBucketAA -> bucketAA, SelectWandType -> wandRef, SelectWandExtend -> wandExtend,
// SelectWandRef -> wandRefSelection, SelectWandAA -> wandAA, DivideUseEnv -> divUseSettings, DivideValueX/Y
// -> divWidth/divHeight, DivideUnitX/Y -> divWidthUnit/divHeightUnit, FillOpacity -> fillAlpha,
// BrushShape -> lineMode).
void TFormControl::UpdateTimer() {
    // The main window lets the settings go as it closes, while this window still stands.
    CDidudControl* c = Control();
    if (!c) return;
    // Values are copied whether or not EnableDisable has greyed the control out, so a setting can
    // be on while its control is disabled.
    c->brushAA = CheckBoxBrushAA->Checked();
    c->brushPressure = CheckBoxBrushPress->Checked();
    c->brushDither = CheckBoxBrushDither->Checked();
    c->eraseDither = CheckBoxEraseDither->Checked();
    c->bezier = CheckBoxBrushBezier->Checked() ? 1 : 0;
    c->dotSize = UpDownDot->Position();
    c->correction = ComboBoxBrushBuffer->ItemIndex();
    c->stampMode = ComboBoxStampMode->ItemIndex();
    c->stampType = ComboBoxStampType->ItemIndex();
    // Tests the stampMode assigned just above, so a new choice in the list takes effect in this
    // same call.
    if (DidudTool().IsBrushStamp() && c->stampMode == 1) {
        // The current pattern comes from the brush window's pattern store, loaded only when the selection
        // names another file. The preview follows every tick.
        if (auto* brushes = dynamic_cast<TFormBrush*>(Windows().Form(u"FormBrush"))) {
            // Must come before the three reads, so that they all belong to the pattern selected
            // now. Without a brush window the settings keep the images they already hold.
            brushes->UpdateCurrentTexture();
            c->stampImage32 = brushes->PatternStore.Image32();
            c->stampImage8 = brushes->PatternStore.Image8();
            c->stampImage1 = brushes->PatternStore.Image1();
        }
        UpdateView();
    }
    c->spoitIgnoreLayerColor = CheckBoxSpoitIgnore->Checked();
    c->spoitIgnoreDraft = CheckBoxSpoitDraft->Checked();
    c->eraserBrush.pressWidth = CheckBoxErasePressureSize->Checked();
    c->eraserBrush.pressTrans = CheckBoxErasePressureTrans->Checked();
    c->eraserBrush.softEdge = CheckBoxEraseFade->Checked();
    // The edge follows the stamp type: item 0 is hard, any other index is soft.
    c->patternBrush.softEdge = ComboBoxStampType->ItemIndex() != 0;
    c->fillAA = CheckBoxFillAA->Checked();
    c->bucketRef = ComboBoxBucketType->ItemIndex();
    c->bucketExtend = UpDownBucketExtend->Position();
    c->bucketAA = CheckBoxBucketAA->Checked();
    c->bucketProtect = CheckBoxBucketProtect->Checked();
    c->fillRound = CheckBoxFillRound->Checked();
    // Whole percent to a fraction: 25 becomes 0.25. The divisor has to be floating point, as
    // integer division would turn everything below 100 into 0.
    c->fillRoundRate = UpDownFillRound->Position() / 100.0;
    c->fillWidth = FillWidthUnits.PixelWidth();
    c->fillOddEven = CheckBoxFillOddEven->Checked();
    c->fillAspect = CheckBoxFillAspect->Checked();
    c->fillCenter = CheckBoxFillCenter->Checked();
    c->gradType = ComboBoxGradType->ItemIndex();
    c->gradWrap = ComboBoxGradWrap->ItemIndex();
    c->gradFill = ComboBoxGradFill->ItemIndex();
    c->selectAA = CheckBoxSelectAA->Checked();
    c->wandRef = ComboBoxWandType->ItemIndex();
    c->wandExtend = UpDownWandExtend->Position();
    c->wandRefSelection = CheckBoxWandRef->Checked();
    c->wandAA = CheckBoxWandAA->Checked();
    c->selectPenAA = CheckBoxSelectPenAA->Checked();
    c->selectOddEven = CheckBoxSelectOddEven->Checked();
    c->selectAspect = CheckBoxSelectAspect->Checked();
    c->selectCenter = CheckBoxSelectCenter->Checked();
    c->selectRound = CheckBoxSelectRound->Checked();
    c->selectRoundRate = UpDownSelectRound->Position() / 100.0;
    c->divUseSettings = CheckBoxEnvDiv->Checked();
    c->divWidth = UpDownDivWidth->Position();
    c->divHeight = UpDownDivHeight->Position();
    c->divWidthUnit = ComboBoxDivWidthUnit->ItemIndex();
    c->divHeightUnit = ComboBoxDivHeightUnit->ItemIndex();
    c->moveActive = CheckBoxMoveActive->Checked();
}

// The opacity lives in three places: the up-down, the bar and the settings. UpdateTimer does not
// copy it, so each handler that changes it has to bring the other two into line itself.
void TFormControl::UpDownFillAlphaClick() {
    const int p = UpDownFillAlpha->Position();
    FillAlphaBar.SetPos(0, p);
    if (CDidudControl* c = Control()) c->fillAlpha = FillOpacityFromPercent(p);
    DrawFillAlpha();
}

// Runs on each key release, so half-typed text is normal: anything that is not a complete number
// returns early and changes nothing.
void TFormControl::EditFillAlphaKeyUp() {
    const std::string text = UiTrimmed(EditFillAlpha->Text());
    size_t used = 0;
    long long value = 0;
    try {
        // Empty text, text without a leading number and numbers too large for long long all throw,
        // so a huge number is ignored, not clamped.
        value = std::stoll(text, &used);
    } catch (...) {
        return;
    }
    // stoll stops at the first character it cannot use: "50x" yields 50 with used at 2 against a
    // length of 3, and is rejected here.
    if (used != text.size()) return;
    // The comparison is done in long long, so the cast to int only sees values inside the range.
    // With limits of 0 and 100, 250 becomes 100.
    const int clamped = value < UpDownFillAlpha->Min() ? UpDownFillAlpha->Min()
                        : value > UpDownFillAlpha->Max() ? UpDownFillAlpha->Max()
                                                         : static_cast<int>(value);
    UpDownFillAlpha->SetPosition(clamped);
    // Read back from the up-down so that the bar and the settings follow the position it really
    // holds.
    const int p = UpDownFillAlpha->Position();
    FillAlphaBar.SetPos(0, p);
    if (CDidudControl* c = Control()) c->fillAlpha = FillOpacityFromPercent(p);
    DrawFillAlpha();
}

// Pressing and dragging move only the bar; the up-down and the settings follow on release.
void TFormControl::PaintBoxFillAlphaMouseDown(int x, int y) {
    FillAlphaBar.OnMouseDown(x, y);
    DrawFillAlpha();
}

void TFormControl::PaintBoxFillAlphaMouseMove(int x, int y) {
    FillAlphaBar.OnMouseMove(x, y);
    if (FillAlphaBar.dragging) DrawFillAlpha();
}

void TFormControl::PaintBoxFillAlphaMouseUp(int x, int y) {
    FillAlphaBar.OnMouseUp(x, y);
    DrawFillAlpha();
    const double p = FillAlphaBar.Pos(0);
    // The up-down takes whole percents, so 49.7 shows as 49, while the conversion below is given
    // the untruncated position.
    UpDownFillAlpha->SetPosition(static_cast<int>(p));
    if (CDidudControl* c = Control()) c->fillAlpha = FillOpacityFromPercent(p);
}

// Picking a rate implies rounding. The box has to be checked before EnableDisable, which copies it
// into the settings and bases the antialias box on it.
void TFormControl::ComboBoxFillRoundSelect() {
    CheckBoxFillRound->SetChecked(true);
    EnableDisable();
}

void TFormControl::ComboBoxSelectRoundSelect() {
    CheckBoxSelectRound->SetChecked(true);
    EnableDisable();
}

void TFormControl::ComboBoxStampModeSelect() {
    UpdateView();
    if (ComboBoxStampMode->ItemIndex() != 1) return;
    TForm* brushes = Windows().Form(u"FormBrush");
    // A brush window that is already open is left alone, and so is its remembered visibility.
    if (!brushes || brushes->Visible()) return;
    brushes->Show();
    // Showing a window does not change the visibility it remembers, so that is set separately;
    // otherwise it would be stored as hidden.
    if (auto* place = Windows().Get<IToolWindowPlace>(u"FormBrush")) place->SetRememberedVisible(true);
}

void TFormControl::ComboBoxBrushTypeSelect() {
    const int index = ComboBoxBrushType->ItemIndex();
    // The list index is stored directly as the mode, so only 0 to 6 may pass; -1 or 7 leaves the
    // old mode in place.
    if (index < 0 || index > 6) return;
    if (CDidudControl* c = Control()) c->lineMode = index;
}

void TFormControl::RadioButtonVertexClick(int mode) {
    // The mode changes even when no document is open; only the caption update needs one.
    DidudTool().SetMode(mode);
    if (TMDIChild* child = ActiveDocument()) {
        child->Event.SetCaptionDefault();
        child->UpdateCaption();
    }
}

void TFormControl::RadioButtonSelectPenClick(int erase) {
    if (CDidudSystem* system = System()) system->selectPenErase = erase;
}

}  // namespace vuvo
