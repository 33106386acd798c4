// TFormToolbar: the tool window, a grid of the 26 tools, two columns by thirteen rows of 24-pixel cells.
// Every tool change ends here, in SetActiveTool: the grid, the tool menu's commands and the start-up call
// it with a cell; code that sets the global tool by itself calls SetActiveTool() (or SetActiveToolAuto()
// for a switch that is not the user's own, the pen's eraser end) to re-apply the cell of the current tool.
// It keeps the tool the user chose last (LastTool), which the eraser end gives back, and the small icon of
// the current tool that the tool option panel shows beside the tool's name.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "core/image/image_view.h"
#include "engine/tool/didud_tool.h"
#include "ui/toolwindows/tool_window.h"

namespace vuvo {

class TStatusBar;

inline constexpr int kToolCellCount = 26;
inline constexpr int kToolCellSide = 24;

// The cell of a tool state: the last cell of 1 .. 25 whose test holds, 0 when none does (the view tool's
// zoom modes and the extension tools show as the brush).
int ToolCellOf(const CDidudTool& tool);
// Applies the cell's tool to the state (cell 0 .. 25; others change nothing).
void SetToolCell(CDidudTool& tool, int cell);
// The index of the tool's name in the tool window's texts; -1 for a state without a name.
int ToolNameIndex(const CDidudTool& tool);
// The icon names of the cells in the hidden resource window ("ImageBrushBrush", ...).
std::u16string_view ToolCellIcon(int cell);

class TFormToolbar : public TToolWindow, public IToolbarCommands {
public:
    explicit TFormToolbar(TComponent* owner);
    ~TFormToolbar() override;

    // 0xAARRGGBB becomes 0xRRGGGGGG: the red channel is the alpha, the green channel the grey.
    static void MakeAlphaImage(CImage32& image);
    // Red, green and blue of every pixel from the low bytes of r, g, b; each pixel keeps its alpha.
    static void SetRGB(CImage32& image, int r, int g, int b);

    // IToolbarCommands: the cell becomes the current tool; automatic leaves LastTool as it was.
    void SetActiveTool(int cell, bool automatic) override;
    // IRefreshTarget: the cell of the current tool again, as the user's choice.
    void SetActiveTool() override { SetActiveTool(ToolIndex(), false); }
    void SetActiveToolAuto() override { SetActiveTool(ToolIndex(), true); }
    CDidudTool* ChosenTool() override { return &LastTool; }
    void UpdateView() override;

    int ToolIndex() const { return ToolCellOf(DidudTool()); }
    // The cell under a client point; -1 outside the grid.
    int OnIndex(int x, int y) const;
    // The tool's name into the option panel's label.
    void UpdateCaption();
    // The cell's icon framed on white, for the option panel, which then shows it.
    void UpdateControlToolImage(int cell);

    std::u16string Str(int index) const;
    UnicodeString NStr(int index) const { return Str(index); }

    TStatusBar* StatusBar = nullptr;
    int HoverIndex = -1;
    int ToolCount = 0;
    int Columns = 2;
    CDidudTool LastTool;
    std::unique_ptr<CImageViewWin32> ToolView;
    CImageViewWin32 ControlToolImage{24, 22};
    std::array<CImageViewWin32, kToolCellCount> ToolImages;

protected:
    NRECT HoverRect() const override { return {0, 0, ClientWidth(), ClientHeight()}; }
    void ClearHover() override;

private:
    void LoadIcons();
    void FormMouseDown(TMouseButton button, int x, int y);
    void FormMouseMove(int x, int y);
    void DrawFocusFrame(int x, int y);
    // Leaving the selection pen drops its uniform tiles and rebuilds the outline.
    void SelectPenChanged(bool left);
};

extern TFormToolbar* FormToolbar;

}  // namespace vuvo
