// TFormBrushControl: the brush control window. It shows and edits the size, minimum width, opacity and
// parameters of the brush the current tool draws with (the list's brush, the eraser's or the pattern
// brush's), keeps a status line for the slider in use, resets the working size from its size box and
// pops up the size picker from the same box, so that a candidate is chosen by dragging onto it.
#pragma once

#include <cstdint>
#include <string>

#include "core/image/image_view.h"
#include "ui/panels/brush_control_view.h"
#include "ui/toolwindows/tool_window.h"

namespace vuvo {

class CBrushInfo;
class CDidudControl;
class CDidudTool;
class TStatusBar;

// Binds the settings' stroke to the brush the tool draws with and answers it: the eraser's record for the
// eraser, the pattern brush's for the stamp, the normal brush otherwise.
CBrushInfo* BindToolBrush(CDidudControl& control, const CDidudTool& tool);

// The status text of slider index (0 diameter, 1 minimum width, 2 opacity); dpi > 0 adds the millimetres
// of the diameter. Empty for any other index.
std::u16string BrushControlCaption(int index, const CBrushInfo& brush, int dpi);
// The client height for a brush with that many parameters above a status bar of that height.
int BrushControlClientHeight(int parameters, int statusHeight);
// Where the picker opens: left of the window, tops aligned, when it fits; else 10 pixels below it.
TPoint BrushSizePickerPlace(int left, int top, int outerHeight, int pickerOuterWidth);

class TFormBrushControl : public TToolWindow {
public:
    explicit TFormBrushControl(TComponent* owner);
    ~TFormBrushControl() override;

    void UpdateView() override;
    void FormResize() override;
    void TakeBrushSize() override;
    // Another tool: its brush bound and shown.
    void ChangeMode() override;
    void InitBrush();
    void UpdateCaption(int index);
    void UpdateCaption() { UpdateCaption(CaptionIndex); }
    // The brush the sliders show; null without settings.
    CBrushInfo* Brush() const;

    void FormMouseDown(TMouseButton button, int x, int y);
    void FormMouseMove(int x, int y);
    void FormMouseUp(int x, int y);

    CImageViewWin32 IconSize;
    CImageViewWin32 IconRate;
    CImageViewWin32 IconTrans;
    CImageViewWin32 IconUnchecked;
    CImageViewWin32 IconChecked;
    CDidudBrushControlView ControlView;
    int MouseButton = 1;
    int CaptionIndex = 0;
    uint64_t ResetTick = 0;
    TStatusBar* StatusBar = nullptr;

protected:
    void SaveOwnSettings(CConfigFile& config) override;
    NRECT HoverRect() const override;
    void ClearHover() override;
    bool HoverSuspended() const override { return ControlView.pressed; }

private:
    CDidudControl* Control() const;
    void ApplyHeight();
};

extern TFormBrushControl* FormBrushControl;

}  // namespace vuvo
