/*
 * Builds the tool option window: a header with the tool's name, and one panel of controls for each
 * group of tools. The constructor creates the controls first, then fills their lists, binds the
 * key hooks, sets the starting values and places the panels, and this order matters because each
 * step uses what the earlier ones made. The panels lie on top of each other under the header, so
 * they start hidden and disabled. The fill width is handled by FillWidthUnits, which is given the
 * resolution of the active document at each change.
 */
#include "ui/toolwindows/tool_option_form.h"

#include <cmath>
#include <string>

#include "core/files/config_file.h"
#include "engine/document/engine.h"
#include "engine/tool/didud_control.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/paintbox.h"
#include "toolkit/panel.h"
#include "toolkit/radiobutton.h"
#include "toolkit/string_list.h"
#include "toolkit/timer.h"
#include "toolkit/updown.h"
#include "ui/languages/message_tables.h"
#include "ui/languages/translators.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"
#include "ui/toolwindows/tool_form.h"
#include "ui/ui_helpers.h"

namespace vuvo {

// The tool window tests this for null before it refreshes the options, so the two windows can be
// built in either order.
TFormControl* FormControl = nullptr;

namespace {

constexpr TToolWindowStyle kControlWindowStyle{
    TToolWindowKind::Control, u"FormControl", "ControlWindow", bsSizeToolWin,
    /*keepsSize=*/false, /*forwardsKeys=*/true, /*forwardsWheel=*/false, /*closeClearsVisible=*/true,
    &TranslateControl};
// Stands in for a document's resolution, so that width units can be converted while nothing is
// open.
constexpr int kToolOptionNoDocumentDpi = 600;

// Returns the control with its own type, so a caller can store it or, for a fixed label, set the
// caption in the same statement.
template <class Control>
Control* ToolOptionMake(TComponent* owner, TWinControl* parent, const char16_t* name, int x, int y, int w, int h) {
    auto* c = new Control(owner);
    c->SetName(name);
    c->SetBounds(x, y, w, h);
    c->SetParent(parent);
    return c;
}

}  // namespace

// Rounds to the nearest step, with halves going up: 100 gives 255, 50 gives 127.5 and so 128, and
// 1 gives 2.55 and so 3. The result is not limited, so the caller has to keep percent within 0 to
// 100.
int FillOpacityFromPercent(double percent) { return static_cast<int>(std::lround(percent * 255.0 / 100.0)); }

// The builders must run before anything else touches a control, because the later steps use the
// member pointers without testing them.
TFormControl::TFormControl(TComponent* owner) : TToolWindow(owner, kControlWindowStyle) {
    SetCaption(u"ツールオプション");
    SetImeMode(imDisable);
    TimerUpdate = new TTimer(this);
    TimerUpdate->SetName(u"TimerUpdate");
    // The timer is created stopped, so its handler can't run while the controls it may need are
    // still being built.
    TimerUpdate->SetEnabled(false);
    TimerUpdate->SetInterval(250);
    TimerUpdate->OnTimer = [this](TObject*) { UpdateTimer(); };
    BuildHeader();
    BuildBrushPanels();
    BuildShapePanels();
    BuildSelectPanels();
    BuildOtherPanels();

    // The lists need their entries before SetCreationDefaults can select one by index.
    FillItemLists();
    BindHooks();
    ComboBoxBrushBuffer->SetImeMode(imDisable);
    ComboBoxStampMode->SetImeMode(imDisable);
    ComboBoxStampType->SetImeMode(imDisable);
    SetCreationDefaults();
    FillWidthUnits.Init(EditFillWidth, ComboBoxFillWidth, nullptr, nullptr);
    // The 15 agrees with the text EditFillWidth was created with, and no document is assumed at
    // this point.
    FillWidthUnits.Set(0, 0, 15, 1, kToolOptionNoDocumentDpi);
    // The bar takes its size from the paint box, so resizing the box in BuildShapePanels is enough
    // to resize the bar with it.
    FillAlphaBar.InitPos(0, 0, PaintBoxFillAlpha->Width(), PaintBoxFillAlpha->Height());
    FillAlphaBar.InitRange(0, 100, 100);
    // Starts the bar at the same 100 as the edit and the arrows beside it.
    FillAlphaBar.AddPos(100);
    // A starting size only, taken from the brush panel before UpdatePanel is called for the
    // current tool.
    SetClientWidth(PanelBrush->Width());
    SetClientHeight(PanelBrush->Height());
    OnPaint = [this](TObject*) {
        UpdateView();
        UpdateToolView();
    };
    FormCreate();
    // Both previews take the size of the first stamp box, so the two stamp boxes have to stay
    // equally large; each is 50 by 50.
    StampPreview.Resize(PaintBoxStamp->Width(), PaintBoxStamp->Height());
    StampPreview2.Resize(PaintBoxStamp->Width(), PaintBoxStamp->Height());
    PlacePanels();
    UpdatePanel();
    UpdateToolView();
    // CheckBoxEnvDiv was ticked before it had a click handler, so the enabled state of the gap
    // controls has to be applied once by hand.
    EnableDivGaps();
}

// The timer's handler calls into this object, so it is stopped before the members go away.
TFormControl::~TFormControl() { TimerUpdate->SetEnabled(false); }

// Null while there is no main window, and the same holds for System, so callers have to test both
// results.
CDidudControl* TFormControl::Control() const { return MainForm ? MainForm->DidudControl.get() : nullptr; }
CDidudSystem* TFormControl::System() const { return MainForm ? &MainForm->system : nullptr; }

std::u16string TFormControl::Str(int index) const { return ControlStr(index); }

// The tool box has the same 24 by 22 size as the icon the tool window prepares in
// ControlToolImage. It starts hidden and disabled, while the label is visible from the start.
void TFormControl::BuildHeader() {
    PaintBoxTool = ToolOptionMake<TPaintBox>(this, this, u"PaintBoxTool", 4, 4, 24, 22);
    PaintBoxTool->SetVisible(false);
    PaintBoxTool->SetEnabled(false);
    LabelTool = ToolOptionMake<TLabel>(this, this, u"LabelTool", 36, 8, 140, 14);
}

void TFormControl::BuildBrushPanels() {
    // Every panel made here gets the same position, so without being hidden they would cover one
    // another. PlacePanels later moves the brush panels further down.
    const auto panel = [this](const char16_t* name, int height) {
        auto* p = ToolOptionMake<TPanel>(this, this, name, 0, kToolOptionHeaderHeight, kToolOptionPanelWidth, height);
        p->SetVisible(false);
        p->SetEnabled(false);
        return p;
    };
    PanelBrushType = panel(u"PanelBrushType", 28);
    ComboBoxBrushType = ToolOptionMake<TComboBox>(this, PanelBrushType, u"ComboBoxBrushType", 8, 2, 133, 21);
    ComboBoxBrushType->SetStyle(csDropDownList);
    ComboBoxBrushType->OnSelect = [this](TObject*) { ComboBoxBrushTypeSelect(); };

    PanelBrush = panel(u"PanelBrush", 82);
    LabelLatency = ToolOptionMake<TLabel>(this, PanelBrush, u"LabelLatency", 8, 9, 70, 14);
    LabelLatency->SetCaption(u"手ぶれ補正");
    ComboBoxBrushBuffer = ToolOptionMake<TComboBox>(this, PanelBrush, u"ComboBoxBrushBuffer", 80, 6, 61, 21);
    ComboBoxBrushBuffer->SetStyle(csDropDownList);
    // Makes room for all the entries, 0 to 40, without scrolling.
    ComboBoxBrushBuffer->SetDropDownCount(41);
    CheckBoxBrushBezier = ToolOptionMake<TCheckBox>(this, PanelBrush, u"CheckBoxBrushBezier", 8, 33, 86, 17);
    CheckBoxBrushBezier->SetCaption(u"曲線補間");
    CheckBoxBrushPress = ToolOptionMake<TCheckBox>(this, PanelBrush, u"CheckBoxBrushPress", 96, 34, 86, 17);
    CheckBoxBrushPress->SetCaption(u"筆圧");
    CheckBoxBrushPress->SetChecked(true);
    CheckBoxBrushAA = ToolOptionMake<TCheckBox>(this, PanelBrush, u"CheckBoxBrushAA", 8, 56, 112, 17);
    CheckBoxBrushAA->SetCaption(u"アンチエイリアス");
    CheckBoxBrushAA->SetChecked(true);
    CheckBoxBrushDither = ToolOptionMake<TCheckBox>(this, PanelBrush, u"CheckBoxBrushDither", 124, 56, 58, 17);
    CheckBoxBrushDither->SetCaption(u"ディザ");

    PanelErase = panel(u"PanelErase", 88);
    CheckBoxErasePressureSize = ToolOptionMake<TCheckBox>(this, PanelErase, u"CheckBoxErasePressureSize", 8, 4, 170, 17);
    CheckBoxErasePressureSize->SetCaption(u"筆圧でサイズ");
    CheckBoxErasePressureSize->SetChecked(true);
    CheckBoxErasePressureTrans = ToolOptionMake<TCheckBox>(this, PanelErase, u"CheckBoxErasePressureTrans", 8, 24, 170, 17);
    CheckBoxErasePressureTrans->SetCaption(u"筆圧で透明度");
    CheckBoxEraseFade = ToolOptionMake<TCheckBox>(this, PanelErase, u"CheckBoxEraseFade", 8, 44, 170, 17);
    CheckBoxEraseFade->SetCaption(u"ソフトエッジ");
    CheckBoxEraseDither = ToolOptionMake<TCheckBox>(this, PanelErase, u"CheckBoxEraseDither", 8, 64, 170, 17);
    CheckBoxEraseDither->SetCaption(u"ディザ");

    PanelDot = panel(u"PanelDot", 37);
    EditDot = ToolOptionMake<TEdit>(this, PanelDot, u"EditDot", 8, 8, 33, 21);
    EditDot->SetText(u"1");
    UpDownDot = ToolOptionMake<TUpDown>(this, PanelDot, u"UpDownDot", 41, 8, 17, 21);
    // The arrows are tied to the edit, so the two show one value, and the limits keep the arrows
    // within 1 to 3 pixels.
    UpDownDot->SetMin(1);
    UpDownDot->SetMax(3);
    UpDownDot->SetAssociate(EditDot);
    UpDownDot->SetPosition(1);
    ToolOptionMake<TLabel>(this, PanelDot, u"LabelDotPixel", 64, 12, 40, 14)->SetCaption(u"pixel");

    PanelStamp = panel(u"PanelStamp", 117);
    LabelStampMode = ToolOptionMake<TLabel>(this, PanelStamp, u"LabelStampMode", 8, 8, 38, 14);
    LabelStampMode->SetCaption(u"モード");
    // The mode list has a select handler and the type list below has none. Both are filled in
    // FillItemLists and start on their second entry.
    ComboBoxStampMode = ToolOptionMake<TComboBox>(this, PanelStamp, u"ComboBoxStampMode", 48, 6, 113, 21);
    ComboBoxStampMode->SetStyle(csDropDownList);
    ComboBoxStampMode->OnSelect = [this](TObject*) { ComboBoxStampModeSelect(); };
    LabelStampType = ToolOptionMake<TLabel>(this, PanelStamp, u"LabelStampType", 8, 32, 38, 14);
    LabelStampType->SetCaption(u"タイプ");
    ComboBoxStampType = ToolOptionMake<TComboBox>(this, PanelStamp, u"ComboBoxStampType", 48, 30, 113, 21);
    ComboBoxStampType->SetStyle(csDropDownList);
    PaintBoxStamp = ToolOptionMake<TPaintBox>(this, PanelStamp, u"PaintBoxStamp", 48, 58, 50, 50);
    PaintBoxStamp2 = ToolOptionMake<TPaintBox>(this, PanelStamp, u"PaintBoxStamp2", 104, 58, 50, 50);
}

void TFormControl::BuildShapePanels() {
    // Same rule as for the brush panels: created hidden and disabled, because the panels share one
    // place.
    const auto panel = [this](const char16_t* name, int height) {
        auto* p = ToolOptionMake<TPanel>(this, this, name, 0, kToolOptionHeaderHeight, kToolOptionPanelWidth, height);
        p->SetVisible(false);
        p->SetEnabled(false);
        return p;
    };
    PanelFill = panel(u"PanelFill", 129);
    LabelFillOpacity = ToolOptionMake<TLabel>(this, PanelFill, u"LabelFillOpacity", 8, 10, 45, 14);
    LabelFillOpacity->SetCaption(u"濃度");
    PaintBoxFillAlpha = ToolOptionMake<TPaintBox>(this, PanelFill, u"PaintBoxFillAlpha", 55, 8, 62, 18);
    // Press, move and release are all passed on with their position, so the opacity can be dragged
    // along the bar as well as clicked.
    PaintBoxFillAlpha->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
        PaintBoxFillAlphaMouseDown(x, y);
    };
    PaintBoxFillAlpha->OnMouseMove = [this](TObject*, TShiftState, int x, int y) { PaintBoxFillAlphaMouseMove(x, y); };
    PaintBoxFillAlpha->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
        PaintBoxFillAlphaMouseUp(x, y);
    };
    EditFillAlpha = ToolOptionMake<TEdit>(this, PanelFill, u"EditFillAlpha", 124, 7, 29, 21);
    EditFillAlpha->SetText(u"100");
    // Uses key up because the edit already holds the new text by then; at key down it would still
    // hold the old one.
    EditFillAlpha->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { EditFillAlphaKeyUp(); };
    UpDownFillAlpha = ToolOptionMake<TUpDown>(this, PanelFill, u"UpDownFillAlpha", 153, 7, 15, 21);
    // The arrows stop at 1, although the bar's range begins at 0.
    UpDownFillAlpha->SetMin(1);
    UpDownFillAlpha->SetMax(100);
    UpDownFillAlpha->SetAssociate(EditFillAlpha);
    UpDownFillAlpha->SetPosition(100);
    UpDownFillAlpha->OnClick = [this](TObject*, TUDBtnType) { UpDownFillAlphaClick(); };
    ToolOptionMake<TLabel>(this, PanelFill, u"LabelFillAlphaPercent", 170, 12, 12, 14)->SetCaption(u"%");
    CheckBoxFillAA = ToolOptionMake<TCheckBox>(this, PanelFill, u"CheckBoxFillAA", 8, 32, 112, 17);
    CheckBoxFillAA->SetCaption(u"アンチエイリアス");
    CheckBoxFillAA->SetChecked(true);
    CheckBoxFillCenter = ToolOptionMake<TCheckBox>(this, PanelFill, u"CheckBoxFillCenter", 128, 32, 56, 17);
    CheckBoxFillCenter->SetCaption(u"中心");
    CheckBoxFillOddEven = ToolOptionMake<TCheckBox>(this, PanelFill, u"CheckBoxFillOddEven", 8, 54, 86, 17);
    CheckBoxFillOddEven->SetCaption(u"奇遇規則");
    CheckBoxFillAspect = ToolOptionMake<TCheckBox>(this, PanelFill, u"CheckBoxFillAspect", 96, 54, 86, 17);
    CheckBoxFillAspect->SetCaption(u"正方形");
    CheckBoxFillRound = ToolOptionMake<TCheckBox>(this, PanelFill, u"CheckBoxFillRound", 8, 76, 62, 17);
    CheckBoxFillRound->SetCaption(u"角丸");
    // This handler is set while the box is still unticked, and nothing in the building code ticks
    // it afterwards.
    CheckBoxFillRound->OnClick = [this](TObject*) { CheckBoxFillRoundClick(); };
    LabelFillRoundRate = ToolOptionMake<TLabel>(this, PanelFill, u"LabelFillRoundRate", 72, 78, 32, 14);
    LabelFillRoundRate->SetCaption(u"比率");
    // Not given the csDropDownList style that the fixed choices have, so a rate can be typed as
    // well as picked. The arrows need this too, since they step by 5 and reach values such as 95
    // that are not in the list.
    ComboBoxFillRound = ToolOptionMake<TComboBox>(this, PanelFill, u"ComboBoxFillRound", 106, 75, 45, 21);
    ComboBoxFillRound->OnSelect = [this](TObject*) { ComboBoxFillRoundSelect(); };
    UpDownFillRound = ToolOptionMake<TUpDown>(this, PanelFill, u"UpDownFillRound", 151, 75, 17, 21);
    UpDownFillRound->SetMin(0);
    UpDownFillRound->SetMax(100);
    UpDownFillRound->SetIncrement(5);
    UpDownFillRound->SetAssociate(ComboBoxFillRound);
    UpDownFillRound->SetPosition(100);
    // The rate only matters with rounded corners, so pressing the arrows ticks the box first.
    // EnableDisable then brings the other controls in line with it.
    UpDownFillRound->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
        CheckBoxFillRound->SetChecked(true);
        EnableDisable();
    };
    LabelFillRoundRatePercent = ToolOptionMake<TLabel>(this, PanelFill, u"LabelFillRoundRatePercent", 170, 78, 12, 14);
    LabelFillRoundRatePercent->SetCaption(u"%");
    LabelFillWidth = ToolOptionMake<TLabel>(this, PanelFill, u"LabelFillWidth", 8, 104, 34, 14);
    LabelFillWidth->SetCaption(u"線幅");
    EditFillWidth = ToolOptionMake<TEdit>(this, PanelFill, u"EditFillWidth", 44, 100, 46, 21);
    EditFillWidth->SetText(u"15");
    EditFillWidth->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { EditFillWidthKeyUp(); };
    UpDownFillWidth = ToolOptionMake<TUpDown>(this, PanelFill, u"UpDownFillWidth", 91, 100, 17, 21);
    // These arrows are not tied to the edit. UpDownFillWidthClick does the counting itself, and
    // the position only sits halfway between 0 and 10000 so that there is room to click in both
    // directions.
    UpDownFillWidth->SetMin(0);
    UpDownFillWidth->SetMax(10000);
    UpDownFillWidth->SetPosition(5000);
    // btNext is the upper arrow, so the handler receives true for a step up and false for a step
    // down.
    UpDownFillWidth->OnClick = [this](TObject*, TUDBtnType b) { UpDownFillWidthClick(b == btNext); };
    ComboBoxFillWidth = ToolOptionMake<TComboBox>(this, PanelFill, u"ComboBoxFillWidth", 116, 100, 61, 21);
    ComboBoxFillWidth->SetStyle(csDropDownList);
    ComboBoxFillWidth->OnSelect = [this](TObject*) { ComboBoxFillWidthSelect(); };

    PanelBucket = panel(u"PanelBucket", 110);
    LabelRefBucket = ToolOptionMake<TLabel>(this, PanelBucket, u"LabelRefBucket", 8, 12, 38, 14);
    LabelRefBucket->SetCaption(u"参照");
    ComboBoxBucketType = ToolOptionMake<TComboBox>(this, PanelBucket, u"ComboBoxBucketType", 48, 8, 125, 21);
    ComboBoxBucketType->SetStyle(csDropDownList);
    LabelBucketExpand = ToolOptionMake<TLabel>(this, PanelBucket, u"LabelBucketExpand", 8, 39, 38, 14);
    LabelBucketExpand->SetCaption(u"拡張");
    EditBucketExtend = ToolOptionMake<TEdit>(this, PanelBucket, u"EditBucketExtend", 48, 35, 37, 21);
    EditBucketExtend->SetText(u"0");
    UpDownBucketExtend = ToolOptionMake<TUpDown>(this, PanelBucket, u"UpDownBucketExtend", 85, 35, 17, 21);
    // The extension runs from 0, which adds nothing, to 32 pixels. The wand panel uses the same
    // range.
    UpDownBucketExtend->SetMin(0);
    UpDownBucketExtend->SetMax(32);
    UpDownBucketExtend->SetAssociate(EditBucketExtend);
    UpDownBucketExtend->SetPosition(0);
    ToolOptionMake<TLabel>(this, PanelBucket, u"LabelBucketPx", 106, 38, 20, 14)->SetCaption(u"px");
    CheckBoxBucketAA = ToolOptionMake<TCheckBox>(this, PanelBucket, u"CheckBoxBucketAA", 8, 62, 170, 17);
    CheckBoxBucketAA->SetCaption(u"アンチエイリアス");
    CheckBoxBucketProtect = ToolOptionMake<TCheckBox>(this, PanelBucket, u"CheckBoxBucketProtect", 8, 85, 170, 17);
    CheckBoxBucketProtect->SetCaption(u"線画保護");
    CheckBoxBucketProtect->SetChecked(true);

    PanelGrad = panel(u"PanelGrad", 85);
    // Makes one row of label and list, and stores both through the pointers it is given. The
    // select handler captures only the window, because l and c are gone once the call returns.
    const auto gradRow = [this](const char16_t* label, const char16_t* caption, const char16_t* combo, int y,
                                TLabel** l, TComboBox** c) {
        *l = ToolOptionMake<TLabel>(this, PanelGrad, label, 8, y + 4, 45, 14);
        (*l)->SetCaption(caption);
        *c = ToolOptionMake<TComboBox>(this, PanelGrad, combo, 55, y, 122, 21);
        (*c)->SetStyle(csDropDownList);
        (*c)->OnSelect = [this](TObject*) { UpdateView(); };
    };
    // The rows are 24 pixels apart, so the last list ends at 56 + 21 = 77, inside the panel's
    // height of 85. A change to one y has to keep these gaps.
    gradRow(u"LabelGradType", u"形状", u"ComboBoxGradType", 8, &LabelGradType, &ComboBoxGradType);
    gradRow(u"LabelGradWrap", u"繰り返し", u"ComboBoxGradWrap", 32, &LabelGradWrap, &ComboBoxGradWrap);
    gradRow(u"LabelGradFill", u"塗り", u"ComboBoxGradFill", 56, &LabelGradFill, &ComboBoxGradFill);
}

void TFormControl::BuildSelectPanels() {
    const auto panel = [this](const char16_t* name, int height) {
        auto* p = ToolOptionMake<TPanel>(this, this, name, 0, kToolOptionHeaderHeight, kToolOptionPanelWidth, height);
        p->SetVisible(false);
        p->SetEnabled(false);
        return p;
    };
    // Offers the same shape choices as the fill panel, but with separate controls, so the settings
    // for filling and for selecting are kept apart.
    PanelSelect = panel(u"PanelSelect", 81);
    CheckBoxSelectAA = ToolOptionMake<TCheckBox>(this, PanelSelect, u"CheckBoxSelectAA", 8, 8, 112, 17);
    CheckBoxSelectAA->SetCaption(u"アンチエイリアス");
    CheckBoxSelectAA->SetChecked(true);
    CheckBoxSelectCenter = ToolOptionMake<TCheckBox>(this, PanelSelect, u"CheckBoxSelectCenter", 128, 8, 56, 17);
    CheckBoxSelectCenter->SetCaption(u"中心");
    CheckBoxSelectOddEven = ToolOptionMake<TCheckBox>(this, PanelSelect, u"CheckBoxSelectOddEven", 8, 30, 86, 17);
    CheckBoxSelectOddEven->SetCaption(u"奇遇規則");
    CheckBoxSelectAspect = ToolOptionMake<TCheckBox>(this, PanelSelect, u"CheckBoxSelectAspect", 96, 30, 86, 17);
    CheckBoxSelectAspect->SetCaption(u"正方形");
    CheckBoxSelectRound = ToolOptionMake<TCheckBox>(this, PanelSelect, u"CheckBoxSelectRound", 8, 53, 62, 17);
    CheckBoxSelectRound->SetCaption(u"角丸");
    CheckBoxSelectRound->OnClick = [this](TObject*) { CheckBoxSelectRoundClick(); };
    LabelSelectRoundRatio = ToolOptionMake<TLabel>(this, PanelSelect, u"LabelSelectRoundRatio", 72, 55, 32, 14);
    LabelSelectRoundRatio->SetCaption(u"比率");
    ComboBoxSelectRound = ToolOptionMake<TComboBox>(this, PanelSelect, u"ComboBoxSelectRound", 106, 52, 45, 21);
    ComboBoxSelectRound->OnSelect = [this](TObject*) { ComboBoxSelectRoundSelect(); };
    UpDownSelectRound = ToolOptionMake<TUpDown>(this, PanelSelect, u"UpDownSelectRound", 151, 52, 17, 21);
    UpDownSelectRound->SetMin(0);
    UpDownSelectRound->SetMax(100);
    UpDownSelectRound->SetIncrement(5);
    UpDownSelectRound->SetAssociate(ComboBoxSelectRound);
    UpDownSelectRound->SetPosition(100);
    // Works like the arrows of the fill rate, but on the selection's own check box.
    UpDownSelectRound->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
        CheckBoxSelectRound->SetChecked(true);
        EnableDisable();
    };
    ToolOptionMake<TLabel>(this, PanelSelect, u"LabelSelectRoundPercent", 170, 55, 12, 14)->SetCaption(u"%");

    PanelWand = panel(u"PanelWand", 111);
    LabelRefWand = ToolOptionMake<TLabel>(this, PanelWand, u"LabelRefWand", 8, 12, 38, 14);
    LabelRefWand->SetCaption(u"参照");
    ComboBoxWandType = ToolOptionMake<TComboBox>(this, PanelWand, u"ComboBoxWandType", 48, 8, 125, 21);
    ComboBoxWandType->SetStyle(csDropDownList);
    ComboBoxWandType->OnSelect = [this](TObject*) { ComboBoxWandTypeSelect(); };
    LabelWandExpand = ToolOptionMake<TLabel>(this, PanelWand, u"LabelWandExpand", 8, 38, 38, 14);
    LabelWandExpand->SetCaption(u"拡張");
    EditWandExtend = ToolOptionMake<TEdit>(this, PanelWand, u"EditWandExtend", 48, 35, 37, 21);
    EditWandExtend->SetText(u"0");
    UpDownWandExtend = ToolOptionMake<TUpDown>(this, PanelWand, u"UpDownWandExtend", 85, 35, 17, 21);
    UpDownWandExtend->SetMin(0);
    UpDownWandExtend->SetMax(32);
    UpDownWandExtend->SetAssociate(EditWandExtend);
    UpDownWandExtend->SetPosition(0);
    ToolOptionMake<TLabel>(this, PanelWand, u"LabelWandPx", 106, 37, 20, 14)->SetCaption(u"px");
    CheckBoxWandAA = ToolOptionMake<TCheckBox>(this, PanelWand, u"CheckBoxWandAA", 8, 62, 170, 17);
    CheckBoxWandAA->SetCaption(u"アンチエイリアス");
    CheckBoxWandRef = ToolOptionMake<TCheckBox>(this, PanelWand, u"CheckBoxWandRef", 8, 85, 170, 17);
    CheckBoxWandRef->SetCaption(u"選択範囲も参照");
    CheckBoxWandRef->SetChecked(true);

    PanelSelectPen = panel(u"PanelSelectPen", 79);
    RadioButtonSelectPen = ToolOptionMake<TRadioButton>(this, PanelSelectPen, u"RadioButtonSelectPen", 8, 8, 170, 17);
    RadioButtonSelectPen->SetCaption(u"ペン");
    // Ticked before the click handlers are attached below, so building the window does not call
    // RadioButtonSelectPenClick.
    RadioButtonSelectPen->SetChecked(true);
    RadioButtonSelectErase = ToolOptionMake<TRadioButton>(this, PanelSelectPen, u"RadioButtonSelectErase", 8, 28, 170, 17);
    RadioButtonSelectErase->SetCaption(u"消しゴム");
    // The number tells the shared handler which button was clicked: 0 for the pen and 1 for the
    // eraser.
    RadioButtonSelectPen->OnClick = [this](TObject*) { RadioButtonSelectPenClick(0); };
    RadioButtonSelectErase->OnClick = [this](TObject*) { RadioButtonSelectPenClick(1); };
    CheckBoxSelectPenAA = ToolOptionMake<TCheckBox>(this, PanelSelectPen, u"CheckBoxSelectPenAA", 8, 52, 170, 17);
    CheckBoxSelectPenAA->SetCaption(u"アンチエイリアス");
    CheckBoxSelectPenAA->SetChecked(true);
}

void TFormControl::BuildOtherPanels() {
    const auto panel = [this](const char16_t* name, int height) {
        auto* p = ToolOptionMake<TPanel>(this, this, name, 0, kToolOptionHeaderHeight, kToolOptionPanelWidth, height);
        p->SetVisible(false);
        p->SetEnabled(false);
        return p;
    };
    PanelPath = panel(u"PanelPath", 94);
    // Creates the button without a handler; the loop below attaches the handlers once all four
    // buttons exist.
    const auto vertex = [this](const char16_t* name, const char16_t* caption, int y) {
        auto* r = ToolOptionMake<TRadioButton>(this, PanelPath, name, 8, y, 170, 17);
        r->SetCaption(caption);
        return r;
    };
    RadioButtonVertex = vertex(u"RadioButtonVertex", u"選択・操作", 8);
    RadioButtonVertexAdd = vertex(u"RadioButtonVertexAdd", u"(+)頂点追加", 28);
    RadioButtonVertexDelete = vertex(u"RadioButtonVertexDelete", u"(-)頂点削除", 48);
    RadioButtonVertexPick = vertex(u"RadioButtonVertexPick", u"線の変形", 68);
    // Checked before the handlers are set: checking fires the click, which sets the tool's mode.
    RadioButtonVertex->SetChecked(true);
    // Each handler captures mode by value and so keeps its own number: 0 to select, 1 to add a
    // vertex, 2 to delete one and 3 to bend a line. The order of the buttons in the loop therefore
    // decides what they do.
    int mode = 0;
    for (TRadioButton* r : {RadioButtonVertex, RadioButtonVertexAdd, RadioButtonVertexDelete, RadioButtonVertexPick}) {
        r->OnClick = [this, mode](TObject*) { RadioButtonVertexClick(mode); };
        ++mode;
    }

    PanelSpoit = panel(u"PanelSpoit", 59);
    CheckBoxSpoitIgnore = ToolOptionMake<TCheckBox>(this, PanelSpoit, u"CheckBoxSpoitIgnore", 8, 10, 170, 17);
    CheckBoxSpoitIgnore->SetCaption(u"レイヤーカラーを無視");
    CheckBoxSpoitDraft = ToolOptionMake<TCheckBox>(this, PanelSpoit, u"CheckBoxSpoitDraft", 8, 33, 170, 17);
    CheckBoxSpoitDraft->SetCaption(u"下書きレイヤーを無視");
    CheckBoxSpoitDraft->SetChecked(true);

    PanelMove = panel(u"PanelMove", 36);
    CheckBoxMoveActive = ToolOptionMake<TCheckBox>(this, PanelMove, u"CheckBoxMoveActive", 8, 8, 170, 17);
    CheckBoxMoveActive->SetCaption(u"クリックしたレイヤーを選択");

    PanelDiv = panel(u"PanelDiv", 94);
    CheckBoxEnvDiv = ToolOptionMake<TCheckBox>(this, PanelDiv, u"CheckBoxEnvDiv", 8, 8, 170, 17);
    CheckBoxEnvDiv->SetCaption(u"環境設定を使用");
    // Ticked before the handler is set. A click at this point would reach EnableDivGaps, which
    // uses the gap controls that are created only further down.
    CheckBoxEnvDiv->SetChecked(true);
    CheckBoxEnvDiv->OnClick = [this](TObject*) { CheckBoxEnvDivClick(); };
    // Makes one row for a gap: label, edit, arrows and unit list. The unit entries are added here
    // and not in FillItemLists, so index 0 is px and 1 is mm in both rows, and each gap can have
    // its own unit.
    const auto gap = [this](const char16_t* label, const char16_t* caption, const char16_t* edit,
                            const char16_t* upDown, const char16_t* unit, int y, TLabel** l, TEdit** e, TUpDown** u,
                            TComboBox** c) {
        *l = ToolOptionMake<TLabel>(this, PanelDiv, label, 8, y + 4, 66, 14);
        (*l)->SetCaption(caption);
        *e = ToolOptionMake<TEdit>(this, PanelDiv, edit, 76, y, 37, 21);
        (*e)->SetText(u"4");
        *u = ToolOptionMake<TUpDown>(this, PanelDiv, upDown, 113, y, 17, 21);
        (*u)->SetMin(1);
        (*u)->SetMax(1000);
        (*u)->SetAssociate(*e);
        (*u)->SetPosition(4);
        *c = ToolOptionMake<TComboBox>(this, PanelDiv, unit, 132, y, 45, 21);
        (*c)->SetStyle(csDropDownList);
        (*c)->Items()->Add(u"px");
        (*c)->Items()->Add(u"mm");
    };
    // The two rows differ only in their names, captions and y, so a change to the limits or the
    // starting value of 4 in the helper applies to both gaps.
    gap(u"LabelDivWidth", u"左右の間隔", u"EditDivWidth", u"UpDownDivWidth", u"ComboBoxDivWidthUnit", 34,
        &LabelDivWidth, &EditDivWidth, &UpDownDivWidth, &ComboBoxDivWidthUnit);
    gap(u"LabelDivHeight", u"上下の間隔", u"EditDivHeight", u"UpDownDivHeight", u"ComboBoxDivHeightUnit", 61,
        &LabelDivHeight, &EditDivHeight, &UpDownDivHeight, &ComboBoxDivHeightUnit);

    PanelText = panel(u"PanelText", 36);
    CheckBoxTextAA = ToolOptionMake<TCheckBox>(this, PanelText, u"CheckBoxTextAA", 8, 8, 170, 17);
    CheckBoxTextAA->SetCaption(u"アンチエイリアス");

    // Holds just a text saying that there are no settings, so a tool without options does not
    // leave the window empty.
    PanelNone = panel(u"PanelNone", 33);
    LabelNoToolOption = ToolOptionMake<TLabel>(this, PanelNone, u"LabelNoToolOption", 12, 10, 160, 14);
    LabelNoToolOption->SetCaption(u"ツール設定はありません");
}

// The numbers are entries of the window's text table, looked up through Str. Code that reads a
// list's item index depends on the order given here, so a new entry belongs at the end.
void TFormControl::FillItemLists() {
    const auto fill = [this](TComboBox* box, std::initializer_list<int> entries) {
        box->Items()->Clear();
        for (int entry : entries) box->Items()->Add(Str(entry));
    };
    fill(ComboBoxBrushType, {20, 21, 22, 23, 24, 25, 26});
    ComboBoxBrushType->SetItemIndex(0);
    ComboBoxBrushBuffer->Items()->Clear();
    // Each entry's index equals the number it shows, so the item index can serve directly as the
    // value.
    for (int i = 0; i <= 40; ++i) ComboBoxBrushBuffer->Items()->Add(UiNumber(i));
    fill(ComboBoxStampMode, {0, 1});
    fill(ComboBoxStampType, {2, 3, 4});
    // The bucket and the wand offer the same two choices of reference, and so share their texts.
    fill(ComboBoxBucketType, {5, 6});
    fill(ComboBoxWandType, {5, 6});
    fill(ComboBoxGradType, {7, 8, 9});
    fill(ComboBoxGradWrap, {10, 11, 12});
    fill(ComboBoxGradFill, {13, 14});
    // These lists, and the unit list below, are added to without being cleared first, so the
    // method is to run once only. The text is set separately because the rate shown need not be
    // one of the entries.
    for (TComboBox* round : {ComboBoxFillRound, ComboBoxSelectRound}) {
        for (const char16_t* item : {u"100", u"80", u"60", u"40", u"20"}) round->Items()->Add(item);
        round->SetText(u"100");
    }
    // Pixel has to stay first: ComboBoxFillWidthSelect and UpDownFillWidthClick recognise it by
    // index 0.
    for (const char16_t* item : {u"pixel", u"cm", u"inch"}) ComboBoxFillWidth->Items()->Add(item);
}

// Gives each listed control a key hook tied to this window. The builders must have run, since the
// array copies the pointers as they are now.
void TFormControl::BindHooks() {
    TWinControl* const hooked[] = {
        ComboBoxBrushType,       CheckBoxBrushPress,     CheckBoxBrushAA,         CheckBoxBrushDither,
        CheckBoxBrushBezier,     CheckBoxErasePressureSize, CheckBoxErasePressureTrans, CheckBoxEraseFade,
        CheckBoxEraseDither,     CheckBoxSelectAA,       CheckBoxSelectOddEven,   CheckBoxSelectCenter,
        CheckBoxSelectAspect,    CheckBoxSelectRound,    CheckBoxWandRef,         CheckBoxWandAA,
        CheckBoxFillAA,          CheckBoxFillOddEven,    CheckBoxFillCenter,      CheckBoxFillAspect,
        CheckBoxFillRound,       CheckBoxBucketAA,       CheckBoxBucketProtect,   CheckBoxSpoitIgnore,
        CheckBoxSpoitDraft,      RadioButtonVertex,      RadioButtonVertexAdd,    RadioButtonVertexDelete,
        RadioButtonVertexPick,   CheckBoxMoveActive,     RadioButtonSelectPen,    RadioButtonSelectErase,
        CheckBoxSelectPenAA,     CheckBoxEnvDiv,         EditDivWidth,            EditDivHeight,
        ComboBoxDivWidthUnit,    ComboBoxDivHeightUnit,  CheckBoxTextAA};
    // Stops the build when a control is added or removed, as a reminder that KeyHooks needs a slot
    // for each entry: the loop writes by index without a check.
    static_assert(std::size(hooked) == 39);
    for (size_t i = 0; i < std::size(hooked); ++i) KeyHooks[i].Set(this, hooked[i], 7);
}

// Runs after FillItemLists, because an index can only be selected in a list that has entries.
// ComboBoxFillWidth is not set here, since it is handed to FillWidthUnits in the constructor.
void TFormControl::SetCreationDefaults() {
    CheckBoxBrushBezier->SetChecked(true);
    for (TComboBox* box : {ComboBoxGradType, ComboBoxGradWrap, ComboBoxWandType, ComboBoxBucketType, ComboBoxGradFill,
                           ComboBoxBrushBuffer, ComboBoxDivWidthUnit, ComboBoxDivHeightUnit}) {
        box->SetItemIndex(0);
    }
    // Index 1 is the second entry: text 1 for the mode and text 3 for the type.
    ComboBoxStampMode->SetItemIndex(1);
    ComboBoxStampType->SetItemIndex(1);
}

// The four brush panels go below the brush type list, which stays in view above them, and the
// others directly under the header. The offset is read from the type panel's height, 28 as built,
// so a change to that panel moves the brush panels with it.
void TFormControl::PlacePanels() {
    PanelBrushType->SetBounds(0, kToolOptionHeaderHeight, PanelBrushType->Width(), PanelBrushType->Height());
    const int below = kToolOptionHeaderHeight + PanelBrushType->Height();
    for (TPanel* p : {PanelBrush, PanelErase, PanelDot, PanelStamp}) p->SetBounds(0, below, p->Width(), p->Height());
    for (TPanel* p : {PanelFill, PanelGrad, PanelSelect, PanelWand, PanelBucket, PanelNone, PanelPath, PanelSpoit,
                      PanelSelectPen, PanelMove, PanelDiv, PanelText}) {
        p->SetBounds(0, kToolOptionHeaderHeight, p->Width(), p->Height());
    }
}

// The gap fields are usable only while the box for the environment settings is not ticked. The
// labels are switched along with them, so a whole row looks disabled.
void TFormControl::EnableDivGaps() {
    const bool own = !CheckBoxEnvDiv->Checked();
    for (TControl* c : std::initializer_list<TControl*>{LabelDivWidth, EditDivWidth, UpDownDivWidth,
                                                         ComboBoxDivWidthUnit, LabelDivHeight, EditDivHeight,
                                                         UpDownDivHeight, ComboBoxDivHeightUnit}) {
        c->SetEnabled(own);
    }
}

void TFormControl::CheckBoxEnvDivClick() { EnableDivGaps(); }

// Asked anew for each change, because the active document can differ from one call to the next. A
// document without an engine counts as no document and gives 600.
int TFormControl::ActiveDpi() {
    const TMDIChild* child = ActiveDocument();
    return child && child->Engine() ? child->Engine()->Dpi() : kToolOptionNoDocumentDpi;
}

void TFormControl::EditFillWidthKeyUp() { FillWidthUnits.OnWidthKeyUp(ActiveDpi()); }

// The arrows count in whole numbers, which suits pixels but not cm or inch, so they are disabled
// for the other units. The unit is converted first, with the document's resolution.
void TFormControl::ComboBoxFillWidthSelect() {
    FillWidthUnits.OnSelectUnitX(ActiveDpi());
    UpDownFillWidth->SetEnabled(ComboBoxFillWidth->ItemIndex() == 0);
}

// Steps the width by one, in pixels only. From 15 a step up gives 16; from 1 a step down would
// give 0 and is held at 1. An empty text or one that is not a whole number is left as it is, and
// no step is made.
void TFormControl::UpDownFillWidthClick(bool up) {
    if (ComboBoxFillWidth->ItemIndex() != 0) return;
    const std::string text = UiTrimmed(EditFillWidth->Text());
    if (text.empty()) return;
    size_t used = 0;
    long long value = 0;
    // std::stoll throws both for text without a leading number and for a number that does not fit,
    // and either way the click is dropped.
    try {
        value = std::stoll(text, &used);
    } catch (...) {
        return;
    }
    // std::stoll stops at the first character it can't use, so 12.5 would be read as 12. There
    // used is 2 while the text has 4 characters, and the click is ignored instead of cutting off
    // the fraction.
    if (used != text.size()) return;
    value += up ? 1 : -1;
    if (value <= 0) value = 1;
    EditFillWidth->SetText(UiNumber(value));
    // The text was set by code, so no key event follows, and FillWidthUnits has to be told of the
    // new width here.
    FillWidthUnits.OnWidthKeyUp(ActiveDpi());
}

// Takes the same path as a typed key, so a width put in by code is treated like one the user
// entered, at the active document's resolution.
void TFormControl::SetFillWidth() { FillWidthUnits.OnWidthKeyUp(ActiveDpi()); }

}  // namespace vuvo
