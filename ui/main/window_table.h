// The program's windows in the order start-up creates them (the main window first, FormLast last), and the
// interface through which the main window refreshes them. A window whose row has no factory is not built
// yet: start-up passes it over, the refresh and shut-down skip it and the menus read it as hidden.
#pragma once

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
    // Layer window: scroll the active layer into view.
    virtual void ShowActiveTop() {}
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

struct WindowRow {
    std::u16string_view className;  // "TFormLayer"
    std::u16string_view formName;   // the global pointer's and the component's name, "FormLayer"
    // Builds the window owned by owner; null while the window is not built yet.
    TForm* (*make)(TComponent* owner);
};

inline constexpr int kWindowCount = 84;
extern const WindowRow kWindowRows[kWindowCount];

}  // namespace vuvo
