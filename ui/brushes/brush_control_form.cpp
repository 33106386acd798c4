/*
 * Keeps three sliders and a status line in step with the brush record the current tool draws with.
 * InitBrush binds that record to the stroke and copies its values into the bars, so it has to run
 * after a tool or brush change. Mouse input goes to ControlView, after which the view, the caption
 * and, on release, the brush list are refreshed. The button code and the caption index are
 * remembered between events, since later moves need them.
 */
#include "ui/brushes/brush_control_form.h"

#include <algorithm>
#include <cmath>

#include "core/dialog/message_pump.h"
#include "engine/document/engine.h"
#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "platform/clock.h"
#include "toolkit/screen.h"
#include "toolkit/statusbar.h"
#include "ui/brushes/brush_form.h"
#include "ui/brushes/brush_size_forms.h"
#include "ui/brushes/brush_sizes.h"
#include "ui/languages/message_tables.h"
#include "ui/languages/translators.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"

namespace vuvo {

TFormBrushControl* FormBrushControl = nullptr;

namespace {

constexpr TToolWindowStyle kBrushControlStyle{TToolWindowKind::BrushControl, u"FormBrushControl", "BrushControlWindow",
                                              bsToolWindow, false, true, true, true, &TranslateBrushControl};
// Side of the square at the client's top left corner that resets the size and opens the picker.
constexpr int kSizeBox = 64;
// How long the reset message stays before a move over the size box may replace it.
constexpr uint64_t kResetShownMs = 501;

// The row icons: a grey disc in a framed white square; the minimum width adds a dark centre, the opacity
// shades the disc from light at the top to dark at the bottom.
void MakeRowIcon(CImageViewWin32& icon, int kind) {
    icon.Resize(15, 15);
    icon.Fill(TBpp32{0xFFFFFFFFu});
    for (int i = 0; i < 15; ++i) {
        for (const auto& [x, y] : {std::pair{i, 0}, {i, 14}, {0, i}, {14, i}}) icon.PixelSet(x, y, TBpp32{0xFF808080u});
    }
    if (kind != 2) {
        icon.FillCircle(7.5, 7.5, 5.0, TBpp32{0xFFA0A0A0u}, 255, true);
        if (kind == 1) icon.FillCircle(7.5, 7.5, 1.6, TBpp32{0xFF303030u}, 255, true);
        return;
    }
    for (int y = 2; y < 13; ++y) {
        // From 208 at y = 2 down to 108 at y = 12, ten levels a row.
        const uint32_t shade = 0xD0u - static_cast<uint32_t>(y - 2) * 10u;
        for (int x = 2; x < 13; ++x) {
            // Measured from the pixel's centre to the icon's, so that the disc is symmetrical; 25
            // is the radius 5 squared.
            const double dx = x + 0.5 - 7.5, dy = y + 0.5 - 7.5;
            if (dx * dx + dy * dy <= 25.0) icon.PixelSet(x, y, TBpp32{0xFF000000u | shade << 16 | shade << 8 | shade});
        }
    }
}

void MakeBoxIcon(CImageViewWin32& icon, bool checked) {
    icon.Resize(22, 15);
    icon.Fill(TBpp32{0x00FFFFFFu});
    for (int y = 1; y < 14; ++y) {
        for (int x = 4; x < 17; ++x) {
            const bool frame = x == 4 || x == 16 || y == 1 || y == 13;
            icon.PixelSet(x, y, frame ? TBpp32{0xFF808080u} : TBpp32{0xFFFFFFFFu});
        }
    }
    if (!checked) return;
    // The tick: a short stroke down from (7, 7) to (9, 9), then a longer one up from (10, 8) to
    // (14, 4), each doubled one pixel lower to look thicker.
    for (int i = 0; i < 3; ++i) {
        icon.PixelSet(7 + i, 7 + i, TBpp32{0xFF202020u});
        icon.PixelSet(7 + i, 8 + i, TBpp32{0xFF202020u});
    }
    for (int i = 0; i < 5; ++i) {
        icon.PixelSet(10 + i, 8 - i, TBpp32{0xFF202020u});
        icon.PixelSet(10 + i, 9 - i, TBpp32{0xFF202020u});
    }
}

}  // namespace

CBrushInfo* BindToolBrush(CDidudControl& control, const CDidudTool& tool) {
    CBrushInfo* brush = control.BrushNormal();
    // The stamp is tested last, so it wins if a tool answers yes to both. The result is the record
    // itself, not a copy, so what a caller writes through it reaches the settings.
    if (tool.IsBrushErase()) brush = &control.eraserBrush;
    if (tool.IsBrushStamp()) brush = &control.patternBrush;
    control.stroke.SetInfo(brush);
    return brush;
}

std::u16string BrushControlCaption(int index, const CBrushInfo& brush, int dpi) {
    if (index == 0) {
        // Cut, not rounded, to a tenth: 12.38 shows as 12.3. From 100 on the decimals go: 150.7
        // shows as 151. At 300 dpi, 300 px add 25.4 mm.
        const double d = std::trunc(brush.size * 10.0) / 10.0;
        std::u16string text = BrushControlStr(2) + u": " + (d < 100 ? BrushFixedText(d, 1) : BrushFixedText(std::round(d), 0)) + u" [px]";
        if (dpi > 0) text += u"  " + BrushFixedText(d * 25.4 / dpi, 2) + u" [mm]";
        return text;
    }
    if (index == 1) return BrushControlStr(3) + u": " + BrushFixedText(std::round(brush.minR * 100.0), 0) + u" [%]";
    if (index == 2) return BrushControlStr(4) + u": " + BrushFixedText(std::round(brush.alpha * 100.0), 0) + u" [%]";
    return {};
}

int BrushControlClientHeight(int parameters, int statusHeight) {
    // Two parameters above a status bar of 20 give 65 + 32 + 20 = 117.
    return parameters <= 0 ? 64 + statusHeight : 65 + 16 * parameters + statusHeight;
}

TPoint BrushSizePickerPlace(int left, int top, int outerHeight, int pickerOuterWidth) {
    // The place to the left needs the picker's width and a gap of 10: with left 300 and width 200
    // it opens at 90, while with left 200 the result is -10 and it opens below.
    const int c = left - pickerOuterWidth - 10;
    if (c > 0) return {c, top};
    return {left, top + outerHeight + 10};
}

TFormBrushControl::TFormBrushControl(TComponent* owner) : TToolWindow(owner, kBrushControlStyle) {
    SetClientWidth(206);
    SetClientHeight(112);
    StatusBar = new TStatusBar(this);
    StatusBar->SetName(u"StatusBar");
    StatusBar->SetSimplePanel(true);
    StatusBar->SetParent(this);
    MakeRowIcon(IconSize, 0);
    MakeRowIcon(IconRate, 1);
    MakeRowIcon(IconTrans, 2);
    MakeBoxIcon(IconUnchecked, false);
    MakeBoxIcon(IconChecked, true);
    if (CDidudControl* control = Control()) BindToolBrush(*control, DidudTool());
    // The view gets pointers to the icons, which are members declared before it and so outlive it.
    ControlView.Initialize(&IconSize, &IconRate, &IconTrans, &IconUnchecked, &IconChecked, Control());

    OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int x, int y) { FormMouseDown(b, x, y); };
    OnMouseMove = [this](TObject*, TShiftState, int x, int y) { FormMouseMove(x, y); };
    OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int x, int y) { FormMouseUp(x, y); };
    OnResize = [this](TObject*) { FormResize(); };

    SetCaption(u"ブラシコントロール");
    // The panel's sliders reach x 203: the client keeps its designed width whatever the frame. The height
    // comes first, so that the default place puts the bottom edge on the brush window's top.
    SetClientWidth(206);
    ApplyHeight();
    FormCreate();
}

TFormBrushControl::~TFormBrushControl() {
    // The panel goes before the form's controls: no repaint may reach it then.
    OnResize = nullptr;
    OnPaint = nullptr;
}

CDidudControl* TFormBrushControl::Control() const { return MainForm ? MainForm->DidudControl.get() : nullptr; }

CBrushInfo* TFormBrushControl::Brush() const { return ControlView.Brush(); }

void TFormBrushControl::SaveOwnSettings(CConfigFile& config) {
    ConfigSetNum(config, "BrushControlWindow", "ClientWidth", ClientWidth());
    ConfigSetNum(config, "BrushControlWindow", "ClientHeight", ClientHeight());
}

void TFormBrushControl::ApplyHeight() {
    const CBrushInfo* brush = Brush();
    const int h = BrushControlClientHeight(brush ? CDidudBrushControlView::OptionCount(brush) : 0, StatusBar->Height());
    // Set only on a change, so that a brush with the same number of parameters causes no resize.
    if (ClientHeight() != h) SetClientHeight(h);
}

void TFormBrushControl::InitBrush() {
    CDidudControl* control = Control();
    if (!control) return;
    CBrushInfo* brush = BindToolBrush(*control, DidudTool());
    // The lower limits go in before the values, so that each value is placed in its own range. The
    // other two bars hold ratios here, 0.5 for 50 %, while the design dialog's bars hold percent.
    ControlView.sizeBar.SetMinValue(CBrushInfo::MinR());
    ControlView.sizeBar.SetValue(brush->size);
    ControlView.minWidthBar.SetMinOp(CBrushInfo::MinRMin());
    ControlView.minWidthBar.SetPos(0, brush->minR);
    ControlView.opacityBar.SetPos(0, brush->alpha);
    ApplyHeight();
}

void TFormBrushControl::ChangeMode() {
    InitBrush();
    UpdateView();
    UpdateCaption();
}

void TFormBrushControl::TakeBrushSize() {
    if (const CBrushInfo* brush = Brush()) ControlView.sizeBar.SetValue(brush->size);
    FormResize();
    UpdateCaption(0);
}

void TFormBrushControl::UpdateCaption(int index) {
    const CBrushInfo* brush = Brush();
    if (!brush) return;
    int dpi = 0;
    if (TMDIChild* child = ActiveDocument(); child && child->Engine()) dpi = child->Engine()->Dpi();
    const std::u16string text = BrushControlCaption(index, *brush, dpi);
    // Compared first, so that moves over the window do not set the same text again and again. The
    // index is remembered below so that this slider's text can return after the size box's
    // messages.
    if (!text.empty() && text != StatusBar->SimpleText()) StatusBar->SetSimpleText(text);
    CaptionIndex = index;
}

void TFormBrushControl::UpdateView() {
    if (ControlView.sizeBar.dragging) UpdateCaption(0);
    if (ControlView.minWidthBar.dragging) UpdateCaption(1);
    if (ControlView.opacityBar.dragging) UpdateCaption(2);
    TMDIChild* child = ActiveDocument();
    ControlView.UpdateView(Handle(), child && child->View.info ? child->View.info->zoom : 1.0);
}

void TFormBrushControl::FormResize() {
    ControlView.OnResize(std::max(1, ClientWidth()), std::max(1, ClientHeight() - StatusBar->Height()));
    UpdateView();
}

void TFormBrushControl::FormMouseDown(TMouseButton button, int x, int y) {
    // Kept because the moves and the release are passed on with this code: 1 left, 2 right, 4
    // middle.
    MouseButton = button == mbRight ? 2 : button == mbMiddle ? 4 : 1;
    ControlView.OnMouseDown(x, y, MouseButton);
    const bool inBox = x < kSizeBox && y < kSizeBox;
    CBrushInfo* brush = Brush();
    // Only a working size that was changed is reset: a brush stored at 10 and stepped to 20 goes
    // back to 10. ResetTick then protects the message from the next moves.
    if (inBox && brush && brush->size != brush->storedSize) {
        const HCURSOR cursor = BeginWaitCursor();
        brush->size = brush->storedSize;
        ControlView.sizeBar.SetValue(brush->size);
        StatusBar->SetSimpleText(BrushControlStr(0));
        ResetTick = NTick();
        if (FormBrush) FormBrush->FormResize();
        EndWaitCursor(cursor);
    }
    UpdateView();
    if (inBox && FormBrushSize) {
        // Laid out before it is placed, since the place depends on its width. The button is still
        // down here; FormMouseUp takes the candidate under the pointer and hides the picker.
        FormBrushSize->DoResize();
        const TPoint at = BrushSizePickerPlace(Left(), Top(), Height(), FormBrushSize->Width());
        FormBrushSize->SetBounds(at.x, at.y, FormBrushSize->Width(), FormBrushSize->Height());
        FormBrushSize->Show();
        FormBrushSize->UpdateView();
    }
}

void TFormBrushControl::FormMouseMove(int x, int y) {
    ControlView.OnMouseMove(x, y, MouseButton);
    UpdateView();
    TMDIChild* child = ActiveDocument();
    if (ControlView.sizeBar.dragging && child) {
        // Only the displayed size is limited to 2000; the slider keeps its value.
        child->View.DisplayBrushSize(child->Handle(), std::min(2000.0, ControlView.sizeBar.GetValue()));
    }
    if (x < kSizeBox && y < kSizeBox) {
        if (TickElapsed(ResetTick, NTick()) < kResetShownMs) return;
        const CBrushInfo* current = FormBrush ? FormBrush->CurrentBrush() : nullptr;
        if (!current) return;
        const std::u16string text = BrushControlStr(current->size != current->storedSize ? 1 : 5);
        if (text != StatusBar->SimpleText()) StatusBar->SetSimpleText(text);
    } else {
        UpdateCaption(CaptionIndex);
    }
}

void TFormBrushControl::FormMouseUp(int x, int y) {
    TMDIChild* child = ActiveDocument();
    // Asked before OnMouseUp, which ends the drag: afterwards nothing would tell that the size
    // display has to give way to the document's normal view.
    if (ControlView.sizeBar.dragging && child) child->View.DisplayView(child->Handle());
    ControlView.OnMouseUp(x, y, MouseButton);
    UpdateView();
    if (FormBrush) {
        const HCURSOR cursor = BeginWaitCursor();
        FormBrush->FormResize();
        EndWaitCursor(cursor);
    }
    if (FormBrushSize) {
        const int pick = FormBrushSize->HoverIndex;
        const std::vector<double>& sizes = FormBrushSize->Sizes();
        // The picked size goes to the brush whose sliders are shown, as the size box's reset does.
        CBrushInfo* brush = Brush();
        // An index outside the list means that no candidate was picked; the picker is hidden all
        // the same.
        if (pick >= 0 && pick < static_cast<int>(sizes.size()) && brush) {
            brush->size = sizes[static_cast<size_t>(pick)];
            ControlView.sizeBar.SetValue(brush->size);
            if (FormBrush) FormBrush->UpdateView();
            UpdateView();
        }
        if (FormBrushSize->Visible()) FormBrushSize->Hide();
    }
}

NRECT TFormBrushControl::HoverRect() const { return {0, 0, ControlView.view.width, ControlView.view.height}; }

void TFormBrushControl::ClearHover() {
    // A point outside the view, so that nothing stays highlighted; the last slider's text then
    // returns.
    ControlView.OnMouseMove(-1, -1, 1);
    UpdateView();
    UpdateCaption(CaptionIndex);
}

}  // namespace vuvo
