// Where each floating tool window stands after a first start or Window > Init: one function of the main
// window's bounds, the desktop's height and the bounds of the windows it hangs from. Each window hangs only
// from the main window or from windows created before it, so the chain always ends at the main window. An
// anchor that is not built counts at its own default place, with its designed size.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "core/geometry/rect.h"

namespace vuvo {

class TMainForm;

// In the order start-up creates them.
enum class TToolWindowKind { Navi, Layer, Object, Color, Palette, Toolbar, Align, Control, Brush, BrushControl, Undo, Project };
inline constexpr int kToolWindowKindCount = 12;

// The form name of the kind's window ("FormNavi", ...).
std::u16string_view ToolWindowFormName(TToolWindowKind kind);

struct TToolWindowScreen {
    NRECT main;               // the main window's outer bounds
    int statusBarHeight = 0;  // the main window's status bar
    // The lowest top the main window allows a tool window (its top plus caption, menu and border, plus 8).
    int topLimit = 0;
    int virtualScreenHeight = 0;
};

// The bounds of the kind's window as it stands now; nullopt while it is not built.
using TToolWindowBounds = std::function<std::optional<NRECT>(TToolWindowKind)>;

// The kind's default bounds. width and height are the window's own size, kept where its place keeps the
// size it has (tool, snap, tool options, brush control, undo); the others get their fixed size.
NRECT ToolWindowDefaultPlace(TToolWindowKind kind, int width, int height, const TToolWindowScreen& screen,
                             const TToolWindowBounds& anchors);

// The running program's screen: the main window, its status bar, the system metrics.
TToolWindowScreen ToolWindowScreen(const TMainForm& main);
// The running program's anchors: the bounds of the windows of the directory.
TToolWindowBounds ToolWindowAnchors();

}  // namespace vuvo
