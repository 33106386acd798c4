// TFormAlign: the snap window. It owns the one set of snap rulers every document engine is built with, and
// the curve ruler's options each document's strokes take. A strip of mode icons chooses the brush snap (on
// the brush page) or the shape snap (on the shape page) with one click; the page follows the current tool.
// The set-up button starts placing the current brush ruler's points on the canvas. The caption names the
// current mode.
#pragma once

#include <array>
#include <string>

#include "core/image/image_view.h"
#include "engine/snap/align.h"
#include "input/snap/brush_ruler.h"
#include "ui/toolwindows/tool_window.h"

namespace vuvo {

class TPaintBox;
class TSpeedButton;

inline constexpr int kSnapIconSide = 18;
inline constexpr int kSnapIconCount = 12;
inline constexpr int kSnapCurveIconCount = 4;

// Whether the brush snap needs its points placed on the canvas (or, for the parallel ruler, its direction).
bool SnapBrushNeedsSetup(int brushMode);
// The mode a click at x of the strip chooses on the page; -1 for none.
int SnapStripMode(int page, int x);
// The caption's mode name for the page ("off" for mode 0).
std::u16string SnapModeName(int page, int mode);
// The window's state after a refresh: the set-up flag of the rulers and whether the button is enabled.
struct TSnapControlState {
    bool setup = false;
    bool buttonEnabled = false;
};
TSnapControlState SnapControlState(const CDidudAlign& align, bool documentActive);

class TFormAlign : public TToolWindow {
public:
    explicit TFormAlign(TComponent* owner);

    // IRefreshTarget.
    void UpdateControl() override;
    void UpdateView() override;
    // The page from the current tool, then UpdateControl.
    void UpdateSnapView();
    // A tool change: the page follows the new tool.
    void ChangeMode() override { UpdateSnapView(); }
    // Starts the set-up of the current brush ruler on the active document.
    void BeginSetting();
    // The mode cells.
    void PaintBoxBrushOffMouseDown();
    void PaintBoxBrushMouseDown(int x);

    int SnapPage = 0;
    std::array<CImageViewWin32, kSnapIconCount> SnapIcons;
    std::array<CImage32, kSnapCurveIconCount> CurveIcons;
    CImageViewWin32 OffView;
    CImageViewWin32 StripView;
    CDidudAlign SnapRulers;
    TCurveRulerOptions CurveOptions;

    TPaintBox* PaintBoxBrushOff = nullptr;
    TPaintBox* PaintBoxBrush = nullptr;
    TSpeedButton* SpeedButtonBrush = nullptr;

private:
    void ModeChosen();
};

extern TFormAlign* FormAlign;

// The snap window's rulers, or while it is not built the program's stand-in.
CDidudAlign& SnapWindowRulers();
TCurveRulerOptions& SnapWindowCurveOptions();

}  // namespace vuvo
