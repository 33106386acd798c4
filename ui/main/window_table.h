// The program's windows in the order start-up creates them (the main window first, FormLast last), what each
// provides to the rest of the program, and the interface through which the main window refreshes them. A
// window whose row has no factory is not built yet: start-up passes it over, the directory (windows.h) finds
// nothing there, and a command needing what only such rows provide stays disabled.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "toolkit/types.h"

namespace vuvo {

class TForm;
class TComponent;

// What the main window asks of a tool window (and of a document window) when it refreshes it. Each window
// does what its own parts say; the defaults do nothing.
class IRefreshTarget {
public:
    virtual ~IRefreshTarget() = default;
    virtual void UpdateView() {}
    virtual void UpdateControl() {}
    virtual void FormResize() {}
    // Layer window: scroll the active layer into view; scroll the list while a row is dragged past it.
    virtual void ShowActiveTop() {}
    virtual void AutoScroll() {}
    // Tool window: select the current tool again; brush window: follow the tool's mode.
    virtual void SetActiveTool() {}
    virtual void ChangeMode() {}
    // Colour window: take over a colour picked from the canvas.
    virtual void OnSpoit() {}
    // Brush control window: take the current stroke's brush size.
    virtual void TakeBrushSize() {}
    // Document window: its view's scroll bars, and the hovered layer's preview.
    virtual void ResizeScrollBars() {}
    virtual void DisplayLayerPreview() {}
};

// A tool window that keeps its own section of the settings store writes it here at shut-down.
class ISettingsWriter {
public:
    virtual ~ISettingsWriter() = default;
    virtual void SaveSettings() = 0;
};

// The interfaces a row may provide, one bit each (windows.h ties each bit to its interface).
enum WindowProvides : uint32_t {
    kProvidesRefresh = 1u << 0,        // IRefreshTarget
    kProvidesSettings = 1u << 1,       // ISettingsWriter
    kProvidesPlace = 1u << 2,          // IToolWindowPlace
    kProvidesToolbar = 1u << 3,        // IToolbarCommands
    kProvidesLayer = 1u << 4,          // ILayerWindowCommands
    kProvidesBrush = 1u << 5,          // IBrushWindowCommands
    kProvidesColor = 1u << 6,          // IColorWindowCommands
    kProvidesPalette = 1u << 7,        // IPaletteWindowCommands
    kProvidesObject = 1u << 8,         // IObjectWindowCommands
    kProvidesProject = 1u << 9,        // IProjectWindowState
    kProvidesSelectMode = 1u << 10,    // ISelectModeDialog
    kProvidesTab = 1u << 11,           // ITabDialog
    kProvidesName = 1u << 12,          // INameDialog
    kProvidesBgColor = 1u << 13,       // IBgColorDialog
    kProvidesShortcut = 1u << 14,      // IShortcutEditor
    kProvidesFilter = 1u << 15,        // IFilterDialog
    kProvidesRasterize = 1u << 16,     // IRasterizeOptionDialog
    kProvidesCanvasReso = 1u << 17,    // ICanvasResoDialog
    kProvidesCanvasSize = 1u << 18,    // ICanvasSizeDialog
    kProvidesRotate = 1u << 19,        // IRotateDialog
    kProvidesGrid = 1u << 20,          // IGridDialog
    kProvidesSelectExtend = 1u << 21,  // ISelectExtendDialog
    kProvidesSelectBorder = 1u << 22,  // ISelectBorderDialog
    kProvidesDither = 1u << 23,        // IDitherUpdate
    kProvidesObject3D = 1u << 24,      // IObject3DEditor
};
inline constexpr int kWindowProvidesCount = 25;

struct WindowRow {
    std::u16string_view className;  // "TFormLayer"
    std::u16string_view formName;   // the global pointer's and the component's name, "FormLayer"
    // Builds the window owned by owner; null while the window is not built yet.
    TForm* (*make)(TComponent* owner);
    uint32_t provides = 0;  // WindowProvides bits
    // Points the row's global (FormNew, ...) at a window of the row while it lives; null for a row without one.
    void (*bind)(TForm* form) = nullptr;
};

inline constexpr int kWindowCount = 84;
extern const WindowRow kWindowRows[kWindowCount];

// Builds the row's window, owned by owner, and points the row's global at it; null for a row not built yet.
TForm* MakeWindow(const WindowRow& row, TComponent* owner);

// Points the global of the row named as the form at it, as MakeWindow does, for a window built on its own.
// The first such window keeps the global; it lets go when that window is deleted.
void BindWindowGlobal(TForm* form);
template <class Form>
Form* BindWindow(Form* form) {
    BindWindowGlobal(form);
    return form;
}

}  // namespace vuvo
