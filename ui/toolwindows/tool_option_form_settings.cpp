// The option panel's section "ControlWindow": the stored controls, each applied only when stored with its
// kind and held to what its control can show; the eraser's size and opacity kept with them.
#include <cmath>

#include "core/files/config_file.h"
#include "engine/tool/didud_control.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/string_list.h"
#include "toolkit/updown.h"
#include "ui/toolwindows/tool_option_form.h"
#include "ui/ui_helpers.h"

namespace vuvo {

namespace {

// Loading and saving both go through this name, so changing it cuts off the values already stored.
constexpr const char* kToolOptionSettings = "ControlWindow";

// An item index stored for a list: kept only when it names an item.
void ToolOptionIndex(const CConfigFile& config, const char* key, TComboBox* box) {
    int value = 0;
    // An index outside the list is dropped, not clamped, because a neighbouring item would be an
    // unrelated choice. With three items, 0 to 2 are applied, while -1 or 3 leaves the current
    // selection.
    if (ConfigGetNum(config, kToolOptionSettings, key, value) && value >= 0 && value < box->Items()->Count()) {
        box->SetItemIndex(value);
    }
}

// A stored up-down position, held to the up-down's range.
void ToolOptionPosition(const CConfigFile& config, const char* key, TUpDown* upDown) {
    int value = 0;
    if (!ConfigGetNum(config, kToolOptionSettings, key, value)) return;
    // Positions are clamped, unlike list indexes, since the nearest limit is still close to what
    // was stored: in a range of 0 to 50, a stored 80 becomes 50.
    upDown->SetPosition(value < upDown->Min() ? upDown->Min() : value > upDown->Max() ? upDown->Max() : value);
}

// A missing key leaves the box as it stands, so its state before loading acts as the default.
void ToolOptionCheck(const CConfigFile& config, const char* key, TCheckBox* box) {
    bool value = false;
    if (ConfigGetBool(config, kToolOptionSettings, key, value)) box->SetChecked(value);
}

// Turns away NaN and infinity as well as missing values, and writes out only on success, so the
// caller's variable is never half set.
bool ToolOptionFinite(const CConfigFile& config, const char* key, double& out) {
    double value = 0;
    if (!ConfigGetReal(config, kToolOptionSettings, key, value) || !std::isfinite(value)) return false;
    out = value;
    return true;
}

}  // namespace

// Each key is looked up on its own, so an incomplete section restores what it can. Apart from the
// eraser values, this sets controls and not the current settings; UpdateTimer carries over those
// it copies.
void TFormControl::LoadOwnSettings(const CConfigFile& config) {
    ToolOptionCheck(config, "FillAA", CheckBoxFillAA);
    ToolOptionPosition(config, "FillBucketExtend", UpDownBucketExtend);
    ToolOptionIndex(config, "FillBucketType", ComboBoxBucketType);
    ToolOptionCheck(config, "FillBucketAA", CheckBoxBucketAA);
    ToolOptionCheck(config, "FillBucketProtect", CheckBoxBucketProtect);
    int width = 0;
    if (ConfigGetNum(config, kToolOptionSettings, "FillWidth", width)) {
        // Held to the width's up-down range: a stored width of millions would make every line enormous.
        width = width < 1 ? 1 : width > UpDownFillWidth->Max() ? UpDownFillWidth->Max() : width;
        // The text is set first and then handled like a typed width, so that FillWidthUnits takes
        // it in. UpdateTimer and SaveOwnSettings read the width from that object and not from the
        // edit box.
        EditFillWidth->SetText(UiNumber(width));
        FillWidthUnits.OnWidthKeyUp(ActiveDpi());
    }
    ToolOptionCheck(config, "FillOddEven", CheckBoxFillOddEven);
    ToolOptionCheck(config, "SelectAA", CheckBoxSelectAA);
    ToolOptionCheck(config, "SelectOddEven", CheckBoxSelectOddEven);
    ToolOptionIndex(config, "SelectWandType", ComboBoxWandType);
    ToolOptionPosition(config, "SelectWandExtend", UpDownWandExtend);
    ToolOptionCheck(config, "SelectWandRef", CheckBoxWandRef);
    ToolOptionCheck(config, "SelectWandAA", CheckBoxWandAA);
    ToolOptionCheck(config, "SelectPenAA", CheckBoxSelectPenAA);
    ToolOptionIndex(config, "GradType", ComboBoxGradType);
    ToolOptionIndex(config, "GradWrap", ComboBoxGradWrap);
    ToolOptionIndex(config, "GradFill", ComboBoxGradFill);
    ToolOptionCheck(config, "BrushAA", CheckBoxBrushAA);
    ToolOptionCheck(config, "BrushBezier", CheckBoxBrushBezier);
    ToolOptionPosition(config, "BrushDot", UpDownDot);
    ToolOptionIndex(config, "BrushStamp", ComboBoxStampType);
    ToolOptionIndex(config, "BrushStampMode", ComboBoxStampMode);
    ToolOptionIndex(config, "BrushBuffer", ComboBoxBrushBuffer);
    ToolOptionCheck(config, "ErasePressureSize", CheckBoxErasePressureSize);
    ToolOptionCheck(config, "ErasePressureTrans", CheckBoxErasePressureTrans);
    ToolOptionCheck(config, "EraseSoftEdge", CheckBoxEraseFade);
    ToolOptionCheck(config, "MoveActive2", CheckBoxMoveActive);
    // These three values are loaded straight into the eraser brush, without passing through a
    // control, so they are skipped when there are no settings to hold them.
    if (CDidudControl* control = Control()) {
        CBrushInfo& eraser = control->eraserBrush;
        double value = 0;
        if (ToolOptionFinite(config, "EraserR", value)) {
            // Both sizes receive the loaded value before ForceR is called, so it never runs on a
            // mix of old and new.
            eraser.size = value;
            eraser.storedSize = value;
            eraser.ForceR();
        }
        // Tested apart from the size, so a missing or unusable size does not stop the minimum or
        // the opacity from loading.
        if (ToolOptionFinite(config, "EraserMinR", value)) eraser.SetRMin(value);
        // Held to 0 through 1: 1.5 becomes 1 and -0.2 becomes 0. NaN would fail both comparisons
        // and slip through, which is why ToolOptionFinite has to reject it first.
        if (ToolOptionFinite(config, "EraserAlpha", value)) eraser.alpha = value < 0 ? 0 : value > 1 ? 1 : value;
    }
    ToolOptionCheck(config, "SpoitIgnoreColor", CheckBoxSpoitIgnore);
    ToolOptionCheck(config, "SpoitIgnoreDraft", CheckBoxSpoitDraft);
    // Value and unit are restored independently: a stored unit that is not in the list keeps the
    // current unit, even though the number beside it is applied.
    ToolOptionPosition(config, "DivideValueX", UpDownDivWidth);
    ToolOptionPosition(config, "DivideValueY", UpDownDivHeight);
    ToolOptionIndex(config, "DivideUnitX", ComboBoxDivWidthUnit);
    ToolOptionIndex(config, "DivideUnitY", ComboBoxDivHeightUnit);
    ToolOptionCheck(config, "TextAA", CheckBoxTextAA);
}

// Every key and its kind must match LoadOwnSettings, or the value is not picked up on the next
// load. The order of the calls does not matter, since values are found by key.
void TFormControl::SaveOwnSettings(CConfigFile& config) {
    const auto check = [&](const char* key, const TCheckBox* box) { ConfigSetBool(config, kToolOptionSettings, key, box->Checked()); };
    const auto num = [&](const char* key, int value) { ConfigSetNum(config, kToolOptionSettings, key, value); };
    check("BrushAA", CheckBoxBrushAA);
    check("BrushBezier", CheckBoxBrushBezier);
    num("BrushDot", UpDownDot->Position());
    // Two similar keys: "BrushStamp" holds the stamp's type and "BrushStampMode" its mode.
    // Swapping them would still load whenever the index fits the other list.
    num("BrushStamp", ComboBoxStampType->ItemIndex());
    num("BrushStampMode", ComboBoxStampMode->ItemIndex());
    num("BrushBuffer", ComboBoxBrushBuffer->ItemIndex());
    check("ErasePressureSize", CheckBoxErasePressureSize);
    check("ErasePressureTrans", CheckBoxErasePressureTrans);
    check("EraseSoftEdge", CheckBoxEraseFade);
    check("MoveActive2", CheckBoxMoveActive);
    // The controls can be saved without the settings, but the eraser values cannot. When the
    // settings are already gone, this call leaves the three eraser keys unwritten.
    if (const CDidudControl* control = Control()) {
        ConfigSetReal(config, kToolOptionSettings, "EraserR", control->eraserBrush.size);
        ConfigSetReal(config, kToolOptionSettings, "EraserMinR", control->eraserBrush.minR);
        ConfigSetReal(config, kToolOptionSettings, "EraserAlpha", control->eraserBrush.alpha);
    }
    check("FillAA", CheckBoxFillAA);
    // Stored as whole pixels with the fraction cut off: 2.7 is saved as 2. A width of 0.6 is saved
    // as 0, which loading raises to 1.
    num("FillWidth", static_cast<int>(FillWidthUnits.PixelWidth()));
    check("FillOddEven", CheckBoxFillOddEven);
    num("FillBucketExtend", UpDownBucketExtend->Position());
    num("FillBucketType", ComboBoxBucketType->ItemIndex());
    check("FillBucketAA", CheckBoxBucketAA);
    check("FillBucketProtect", CheckBoxBucketProtect);
    check("SelectAA", CheckBoxSelectAA);
    check("SelectOddEven", CheckBoxSelectOddEven);
    num("SelectWandExtend", UpDownWandExtend->Position());
    num("SelectWandType", ComboBoxWandType->ItemIndex());
    check("SelectPenAA", CheckBoxSelectPenAA);
    check("SelectWandRef", CheckBoxWandRef);
    check("SelectWandAA", CheckBoxWandAA);
    num("GradType", ComboBoxGradType->ItemIndex());
    num("GradWrap", ComboBoxGradWrap->ItemIndex());
    num("GradFill", ComboBoxGradFill->ItemIndex());
    check("SpoitIgnoreColor", CheckBoxSpoitIgnore);
    check("SpoitIgnoreDraft", CheckBoxSpoitDraft);
    num("DivideValueX", UpDownDivWidth->Position());
    num("DivideValueY", UpDownDivHeight->Position());
    num("DivideUnitX", ComboBoxDivWidthUnit->ItemIndex());
    num("DivideUnitY", ComboBoxDivHeightUnit->ItemIndex());
    check("TextAA", CheckBoxTextAA);
}

}  // namespace vuvo
