// TFormNavi: the navigator. A thumbnail of the active document with the visible part framed on it; a left
// drag scrolls the document there, a right or middle drag (or a left one with Ctrl and Space held) zooms.
// Its tool bar zooms, turns and mirrors the view; its status bar names the next undo and redo steps and,
// during a drag, the drawing time. The watch timer's CheckDirty keeps the thumbnail up to date.
#pragma once

#include <array>
#include <string>

#include "ui/panels/navi_view.h"
#include "ui/toolwindows/tool_window.h"

namespace vuvo {

class TImageList;
class TStatusBar;
class TToolBar;
class TToolButton;

// The drawing-time text for an average of ms milliseconds per frame; empty for 0.
std::u16string NaviFpsText(int averageMs);

class TFormNavi : public TToolWindow {
public:
    explicit TFormNavi(TComponent* owner);

    // IRefreshTarget.
    void UpdateView() override;
    void UpdateControl() override;
    void FormResize() override;

    // Redraws the thumbnail when the active document changed since the last time.
    void CheckDirty();
    // The tool bar only while a document is active, then UpdateControl.
    void UpdateToolbar();
    void UpdateCursor();
    // The time one frame of a view drag took; the status bar shows the average of the last eight.
    void FpsCaption(int ms);
    void ClearCaption();
    // The developer timing lines into the debug log while it shows.
    void AddHandLog();
    bool AlwaysHQ() const;

    // The mouse on the thumbnail (the form's handlers).
    void FormMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void FormMouseMove(TShiftState shift, int x, int y);
    void FormMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void FormDblClick();

    CDidudNaviView NaviView;
    int PressButton = 0;
    std::array<int, 8> FrameTimes{};
    int FrameIndex = 0;

    TToolBar* ToolBar = nullptr;
    TToolButton* ToolButtonZoomIn = nullptr;
    TToolButton* ToolButtonZoomOut = nullptr;
    TToolButton* ToolButtonZoomDefault = nullptr;
    TToolButton* ToolButton1 = nullptr;
    TToolButton* ToolButtonLeft = nullptr;
    TToolButton* ToolButtonRight = nullptr;
    TToolButton* ToolButtonFlip = nullptr;
    TToolButton* ToolButtonDefault = nullptr;
    TStatusBar* StatusBar = nullptr;
    TImageList* ImageList = nullptr;

private:
    void RotateView(bool right);
    void ToolButtonPress(TToolButton* button, int action);
    int ViewHeight() const;
};

extern TFormNavi* FormNavi;

}  // namespace vuvo
