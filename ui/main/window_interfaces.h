// What the main window's commands ask of the tool windows and dialogs around it. Each window implements the
// interfaces its row of the window table names; a command finds it through the directory (windows.h) and
// passes it over while it is not built. The refresh calls (UpdateView, UpdateControl, FormResize, OnSpoit)
// stay in IRefreshTarget.
#pragma once

#include <array>
#include <string>

#include "core/pixel/pixel.h"

namespace vuvo {

class CColorPalette;
class CDidudTool;
class CDidudEngine;
class CDidudVector;

// Every tool window: the visibility it remembers in its own settings section and its default place.
class IToolWindowPlace {
public:
    virtual ~IToolWindowPlace() = default;
    virtual bool RememberedVisible() const = 0;
    virtual void SetRememberedVisible(bool visible) = 0;
    virtual void InitWindowPos() = 0;
};

// The tool window: cell 0 .. 25 becomes the current tool; unless temporary it is the user's own choice.
class IToolbarCommands {
public:
    virtual ~IToolbarCommands() = default;
    virtual void SetActiveTool(int index, bool temporary) = 0;
    // The cell of the current tool again, not as the user's choice (the pen's eraser end).
    virtual void SetActiveToolAuto() {}
    // The tool the user chose last, which the pen's eraser end gives back; null where none is kept.
    virtual CDidudTool* ChosenTool() { return nullptr; }
};

// The layer window's commands on the active document; with fromBox false the toggles flip their box first.
class ILayerWindowCommands {
public:
    virtual ~ILayerWindowCommands() = default;
    virtual void AddLayer1() = 0;
    virtual void AddLayer8() = 0;
    virtual void AddLayer32() = 0;
    virtual void AddLayerVector() = 0;
    virtual void AddLayerFolder() = 0;
    virtual void OnProtectAlpha(bool fromBox) = 0;
    virtual void OnClipping(bool fromBox) = 0;
    virtual void OnLock(bool fromBox) = 0;
    virtual void OnDuplicate() = 0;
    virtual void OnRasterize() = 0;
    virtual void OnMask() = 0;
    virtual void OnMaskInv() = 0;
    virtual void OnProp() = 0;
    virtual void OnDelete() = 0;
    virtual void OnMergeDown() = 0;
    virtual void OnMergeFolder() = 0;
    virtual void OnFore2Layer() = 0;
    virtual void OnLayer2Fore() = 0;
    // The undo memory figures.
    virtual void UpdateStatus() = 0;
    // A file dropped on a document window that the layer window imports (a native document's layers).
    virtual void AddLayerFile(const std::u16string& path) { (void)path; }
    // The hovered layer's preview on the document ends (a zoom redraws the document).
    virtual void ClearLayerPreview() {}
    virtual bool LayerPreviewShowing() const { return false; }
    // The duplicate and merges, and the property dialog, are built: their commands may run.
    virtual bool EditsBuilt() const { return true; }
    virtual bool PropertyBuilt() const { return true; }
    // Rasterize is built.
    virtual bool RasterizeBuilt() const { return true; }
    // The property dialog of the layer at the engine index (a double click on a text layer).
    virtual void PopupProp(int index) { (void)index; }
    // The halftone dialog of the layer at the engine index (a double click on an 8-bit layer's panel).
    virtual void PopupHalftone(int index) { (void)index; }
};

class IBrushWindowCommands {
public:
    virtual ~IBrushWindowCommands() = default;
    virtual void OnPrevBrush() = 0;
    virtual void OnNextBrush() = 0;
    virtual void OnLargeSize() = 0;
    virtual void OnSmallSize() = 0;
    // The selected brush becomes the one the tools draw with (the end of start-up).
    virtual void SetCurrentBrush() {}
    // Pattern fill of the selection with the current pattern (its own dialog).
    virtual void PropPopupTexture() = 0;
    // The selected pattern of the pattern list, -1 for none.
    virtual int SelectedPattern() const = 0;
};

// The colour window: its picker type (0 hue bar, 1 hue wheel) and its pair of colour slots.
class IColorWindowCommands {
public:
    virtual ~IColorWindowCommands() = default;
    virtual int PickerType() const = 0;
    virtual void SetPickerType(int type) = 0;
    virtual void ReflectType() = 0;
    virtual CColorPalette* Palette() = 0;
};

class IPaletteWindowCommands {
public:
    virtual ~IPaletteWindowCommands() = default;
    virtual bool Locked() const = 0;
    virtual void SetLocked(bool locked) = 0;
    // The set list takes the set names of the settings.
    virtual void UpdateCombo() {}
    // Marks the first swatch of the colour (after forgetting the hover and the marks when asked).
    virtual void MarkColor(TBpp32 colour, bool clearMarks) {
        (void)colour;
        (void)clearMarks;
    }
};

// The object window's own clipboard of vector objects and its delete command.
class IObjectWindowCommands {
public:
    virtual ~IObjectWindowCommands() = default;
    virtual void SetClipboardCut() = 0;
    virtual void SetClipboardCopy() = 0;
    virtual void PasteClipboard() = 0;
    virtual void ChangeCutState() = 0;
    virtual void ObjectDeleteItemClick() = 0;
    // The clipboard holds the program's own vector objects.
    virtual bool ClipboardIsVector() const = 0;
    // The property dialog of the active layer's object at index (for other layers, of the information
    // panel under the pointer); one undo step on OK.
    virtual void PopupProp(int index) { (void)index; }
    // A new text object whose rectangle starts at the canvas point, asked for in the text dialog; false
    // when nothing was added.
    virtual bool AddText(int x, int y) = 0;
};

// The 3D scene editor of one object. Edit loads the object's scene and keeps a copy of it, shows itself
// and answers true on OK, leaving the object as it was; the caller records it and then writes the editor's
// scene into it with Apply. After Cancel, Restore puts the kept copy back into the object.
class IObject3DEditor {
public:
    virtual ~IObject3DEditor() = default;
    virtual bool Edit(CDidudVector& object) = 0;
    virtual void Apply(CDidudVector& object) = 0;
    virtual void Restore(CDidudVector& object) = 0;
};

// The project window: only an open project is hidden and shown with the tool windows.
class IProjectWindowState {
public:
    virtual ~IProjectWindowState() = default;
    virtual bool ProjectOpen() const = 0;
};

// The selection display dialog: two opacities (track bar positions) and two colours, changed in place.
struct TSelectModeValues {
    double emphasisAlpha = 0;
    TBpp32 emphasisColor{0};
    double quickMaskAlpha = 0;
    TBpp32 quickMaskColor{0};
};
class ISelectModeDialog {
public:
    virtual ~ISelectModeDialog() = default;
    // True on OK.
    virtual bool Run(TSelectModeValues& values) = 0;
};

// The hidden-windows dialog: the twelve boxes in the order of the hide settings.
class ITabDialog {
public:
    virtual ~ITabDialog() = default;
    virtual bool Run(std::array<bool, 12>& hide) = 0;
};

// The name dialog with one text field.
class INameDialog {
public:
    virtual ~INameDialog() = default;
    virtual bool Run(std::u16string& text) = 0;
};

// The paper-colour dialog, which writes the colour it shows into the document while it is open.
class IBgColorDialog {
public:
    virtual ~IBgColorDialog() = default;
    virtual void InitColor(CDidudEngine* doc, TBpp32 colour) = 0;
    virtual bool Run() = 0;
    virtual void RevertColor() = 0;
};

// The shortcut editor: edits the shortcut table in place; Apply binds every action from it.
class IShortcutEditor {
public:
    virtual ~IShortcutEditor() = default;
    virtual bool Run() = 0;
    virtual void Apply() = 0;
};

// A filter dialog: previews, asks and applies by itself; nothing without a document.
class IFilterDialog {
public:
    virtual ~IFilterDialog() = default;
    virtual void Execute(int argument) = 0;
};

}  // namespace vuvo
