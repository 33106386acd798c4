/*
 * Turns clicks on a strip of mode icons into the snap mode held in SnapRulers, and draws the strip
 * to match. A click goes through SnapStripMode to SetBrush or SetShape, then through ModeChosen to
 * UpdateControl, which redraws the active document, asks SnapControlState for the set-up flag and
 * button state, and repaints. SnapPage decides whether the strip shows brush or shape modes, and
 * UpdateSnapView changes it with the current tool. Other code reaches the same rulers by reference
 * through SnapWindowRulers.
 */
#include "ui/toolwindows/snap_form.h"

#include "engine/text/engine_strings.h"
#include "engine/tool/didud_tool.h"
#include "input/event.h"
#include "input/snap/ruler_setup.h"
#include "toolkit/paintbox.h"
#include "toolkit/speedbutton.h"
#include "toolkit/image.h"
#include "ui/languages/message_tables.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"
#include "view/view.h"

namespace vuvo {

TFormAlign* FormAlign = nullptr;

namespace {

// No translator: the set-up button's hint is the same in every language.
constexpr TToolWindowStyle kSnapWindowStyle{TToolWindowKind::Align, u"FormAlign", "AlignWindow", bsSizeToolWin,
                                            /*keepsSize=*/false, /*forwardsKeys=*/true, /*forwardsWheel=*/false,
                                            /*closeClearsVisible=*/false, nullptr};
// Cell i of the strip stands for mode i + 1, because mode 0 has a paint box of its own to the
// left.
constexpr int kSnapStripCells = 7;
// The order is fixed by UpdateView: entries 0 to 7 are brush modes 0 to 7, and entry 8 + i is
// shape mode i.
constexpr const char16_t* kSnapIconNames[kSnapIconCount] = {
    u"ImageAlignBrushOff",  u"ImageAlignBrushPara",  u"ImageAlignBrushXY",   u"ImageAlignBrushFour",
    u"ImageAlignBrushConcent", u"ImageAlignBrushCircle", u"ImageAlignBrushCurve", u"ImageAlignBrush3D",
    u"ImageAlignShapeOff",  u"ImageAlignShapeGrid",  u"ImageAlignShapeCm",   u"ImageAlignShapeMm"};
constexpr const char16_t* kSnapCurveIconNames[kSnapCurveIconCount] = {u"ImageCurveClose", u"ImageCurveRotate",
                                                                       u"ImageCurveUpdown", u"ImageCurveMirror"};
// The engine texts of the brush modes 1 .. 7 and the shape modes 1 .. 3.
constexpr TDidudString kSnapBrushNames[8] = {0, 83, 84, 89, 86, 87, 88, 85};
// Entry 0 of both tables is only a filler, since SnapModeName answers mode 0 before it looks here.
constexpr TDidudString kSnapShapeNames[4] = {0, 90, 91, 92};

// Only the cell of the current mode keeps its full strength.
void SnapDim(CImage32& image, int x) {
    // Works on a cell that has just been copied from its icon. Without that fresh copy the two
    // fills would pile up, and the cell would change further with each redraw.
    image.Fill(x, 0, kSnapIconSide, kSnapIconSide, Bpp32(0xFFFFFFFFu), 64);
    image.Fill(x, 0, kSnapIconSide, kSnapIconSide, Bpp32(0xFF000000u), 64);
}

void SnapShow(TPaintBox* box, const CImageViewWin32& image) {
    box->Surface().Blt(0, 0, &image, 0, 0, image.width, image.height);
    box->Invalidate();
}

}  // namespace

// Mode 2 is the gap in the range: like mode 0 it has nothing to place, so UpdateControl clears the
// editing flag for it.
bool SnapBrushNeedsSetup(int brushMode) {
    return brushMode == 1 || (brushMode >= 3 && brushMode <= 7);
}

// Negative x is refused before the division, which rounds toward zero and would turn -5 into cell
// 0. On page 0, x = 40 gives cell 2 and so mode 3; on page 1, x = 60 gives cell 3, past the three
// shape cells, and so -1.
int SnapStripMode(int page, int x) {
    if (x < 0) return -1;
    const int cell = x / kSnapIconSide;
    const int cells = page == 0 ? kSnapStripCells : 3;
    return cell < cells ? cell + 1 : -1;
}

std::u16string SnapModeName(int page, int mode) {
    if (mode == 0) return u"off";
    if (page == 0 && mode > 0 && mode < 8) return S(kSnapBrushNames[mode]);
    if (page == 1 && mode > 0 && mode < 4) return S(kSnapShapeNames[mode]);
    return {};
}

// Reads the rulers without changing them; UpdateControl writes the setup result back into editing.
// Without an active document the button stays disabled, whatever the mode.
TSnapControlState SnapControlState(const CDidudAlign& align, bool documentActive) {
    TSnapControlState state{align.editing, false};
    const int mode = align.Brush();
    const bool needs = SnapBrushNeedsSetup(mode);
    if (!needs) state.setup = false;
    if (documentActive) state.buttonEnabled = needs && !state.setup;
    // An incomplete ruler is always being set up.
    if ((mode == kAlignBrushCurve && align.curve.size() < 2) || (mode == kAlignBrushVanish && align.vanishState[0] < 4)) {
        // This overrides the result above. A curve ruler with one point and editing false still
        // comes out as being set up, with the button off.
        state.setup = true;
        state.buttonEnabled = false;
    }
    return state;
}

TFormAlign::TFormAlign(TComponent* owner) : TToolWindow(owner, kSnapWindowStyle) {
    SetClientWidth(184);
    SetClientHeight(29);
    PaintBoxBrushOff = new TPaintBox(this);
    PaintBoxBrushOff->SetName(u"PaintBoxBrushOff");
    PaintBoxBrushOff->SetParent(this);
    PaintBoxBrushOff->SetBounds(4, 6, kSnapIconSide, kSnapIconSide);
    PaintBoxBrush = new TPaintBox(this);
    PaintBoxBrush->SetName(u"PaintBoxBrush");
    PaintBoxBrush->SetParent(this);
    PaintBoxBrush->SetBounds(26, 6, kSnapIconSide * kSnapStripCells, kSnapIconSide);
    SpeedButtonBrush = new TSpeedButton(this);
    SpeedButtonBrush->SetName(u"SpeedButtonBrush");
    SpeedButtonBrush->SetParent(this);
    SpeedButtonBrush->SetBounds(158, 4, 23, 22);
    SpeedButtonBrush->SetCaption(u"+");
    SpeedButtonBrush->SetHint(u"スナップの中心・角度を設定します");
    PaintBoxBrushOff->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { PaintBoxBrushOffMouseDown(); };
    PaintBoxBrush->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int) { PaintBoxBrushMouseDown(x); };
    SpeedButtonBrush->OnClick = [this](TObject*) { BeginSetting(); };

    SetImeMode(imDisable);
    SnapPage = 0;
    FormCreate();
    UpdateControl();
    for (int i = 0; i < kSnapIconCount; ++i) {
        CImageViewWin32& icon = SnapIcons[static_cast<size_t>(i)];
        icon.Resize(kSnapIconSide, kSnapIconSide);
        // The white ground stays visible when the picture can't be read, so a failed icon shows as
        // a blank cell.
        icon.Fill(Bpp32(0xFFFFFFFFu));
        CImage32 picture;
        if (ReadPicture(UnicodeString(u"FormAlign.") + kSnapIconNames[i], &picture)) icon.Blt(0, 0, &picture);
    }
    OffView.Resize(kSnapIconSide, kSnapIconSide);
    StripView.Resize(kSnapIconSide * kSnapStripCells, kSnapIconSide);
    for (int i = 0; i < kSnapCurveIconCount; ++i) {
        ReadPicture(UnicodeString(u"FormAlign.") + kSnapCurveIconNames[i], &CurveIcons[static_cast<size_t>(i)]);
    }
    // UpdateControl above already drew once, before the icons were loaded, so the strip is drawn
    // again here.
    UpdateView();
}

// The editing flag is dropped before the document redraws, so a mode without set-up is not shown
// as still being placed. The flag from SnapControlState is stored only after that redraw.
void TFormAlign::UpdateControl() {
    TMDIChild* child = ActiveDocument();
    if (!SnapBrushNeedsSetup(SnapRulers.Brush())) SnapRulers.editing = false;
    // The document shows the rulers as they stand now.
    if (child) child->UpdateView();
    const TSnapControlState state = SnapControlState(SnapRulers, child != nullptr);
    SnapRulers.editing = state.setup;
    SpeedButtonBrush->SetEnabled(state.buttonEnabled);
    const int mode = SnapPage == 0 ? static_cast<int>(SnapRulers.Brush()) : static_cast<int>(SnapRulers.Shape());
    SetCaption(AlignStr(0) + u" " + SnapModeName(SnapPage, mode));
    UpdateView();
}

void TFormAlign::UpdateView() {
    if (SnapPage == 0) {
        OffView.Blt(0, 0, &SnapIcons[0]);
        for (int i = 1; i <= kSnapStripCells; ++i) StripView.Blt((i - 1) * kSnapIconSide, 0, &SnapIcons[static_cast<size_t>(i)]);
        const int mode = SnapRulers.Brush();
        if (mode != 0) SnapDim(OffView, 0);
        for (int i = 1; i <= kSnapStripCells; ++i) {
            if (mode != i) SnapDim(StripView, (i - 1) * kSnapIconSide);
        }
    } else {
        // The three shape cells cover 54 of the strip's 126 pixels. The fill removes the brush
        // icons that would otherwise remain in the rest.
        StripView.Fill(MainForm ? MainForm->system.BGColor() : Bpp32(0xFFF0F0F0u));
        OffView.Blt(0, 0, &SnapIcons[8]);
        for (int i = 1; i <= 3; ++i) StripView.Blt((i - 1) * kSnapIconSide, 0, &SnapIcons[static_cast<size_t>(8 + i)]);
        const int mode = SnapRulers.Shape();
        if (mode != 0) SnapDim(OffView, 0);
        for (int i = 1; i <= 3; ++i) {
            if (mode != i) SnapDim(StripView, (i - 1) * kSnapIconSide);
        }
    }
    SnapShow(PaintBoxBrushOff, OffView);
    SnapShow(PaintBoxBrush, StripView);
}

// A tool that snaps neither way leaves the page as it was. The shape test comes first, so it wins
// if both hold.
void TFormAlign::UpdateSnapView() {
    const CDidudTool& tool = DidudTool();
    int page = SnapPage;
    if (tool.ShapeSnappable()) {
        page = 1;
    } else if (tool.BrushSnappable()) {
        page = 0;
    }
    if (page != SnapPage) {
        SpeedButtonBrush->SetVisible(page == 0);
        SnapPage = page;
        UpdateView();
    }
    UpdateControl();
}

// The parallel ruler starts its direction from the view's centre. The modes from kAlignBrushVanish
// to kAlignBrush3D lose their earlier points and begin again with editing on. Other modes only
// hand the focus back to the main window, and without a document nothing happens at all.
void TFormAlign::BeginSetting() {
    TMDIChild* child = ActiveDocument();
    if (!child) return;
    const int mode = SnapRulers.Brush();
    if (mode == kAlignBrushParallel) {
        double x = 0, y = 0;
        child->View.GetViewCenter(&x, &y);
        child->Event.rulerSetup.StartDirection(SnapRulers, static_cast<int>(x), static_cast<int>(y));
        UpdateControl();
    } else if (mode >= kAlignBrushVanish && mode <= kAlignBrush3D) {
        SnapRulers.editing = true;
        child->Event.curveRuler.Release();
        SnapRulers.InitVanish();
        SnapRulers.curve.clear();
        UpdateControl();
    }
    if (MainForm) MainForm->SetFocus();
}

void TFormAlign::PaintBoxBrushOffMouseDown() {
    if (SnapPage == 0) {
        SnapRulers.SetBrush(kAlignBrushOff);
    } else {
        SnapRulers.SetShape(kAlignShapeOff);
    }
    ModeChosen();
}

// A click beside the last cell leaves the mode alone but still runs ModeChosen, so it ends a
// set-up in progress.
void TFormAlign::PaintBoxBrushMouseDown(int x) {
    const int mode = SnapStripMode(SnapPage, x);
    if (mode > 0) {
        if (SnapPage == 0) {
            SnapRulers.SetBrush(static_cast<TDidudAlignBrush>(mode));
        } else {
            SnapRulers.SetShape(static_cast<TDidudAlignShape>(mode));
        }
    }
    ModeChosen();
}

// UpdateControl can switch editing straight back on when the chosen ruler is still incomplete.
void TFormAlign::ModeChosen() {
    SnapRulers.editing = false;
    UpdateControl();
}

CDidudAlign& SnapWindowRulers() {
    static CDidudAlign standIn;
    return FormAlign ? FormAlign->SnapRulers : standIn;
}

TCurveRulerOptions& SnapWindowCurveOptions() {
    static TCurveRulerOptions standIn;
    return FormAlign ? FormAlign->CurveOptions : standIn;
}

}  // namespace vuvo
