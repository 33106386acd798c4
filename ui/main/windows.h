// The directory of windows: how one window finds another. A window is found through its row of the window
// table, by what the row says it provides and, where several rows provide the same interface (the refresh
// of the tool windows), by the row's name. A row whose window is not built, or not built yet, yields null,
// so every caller passes over what is missing. ActiveDocument is the document window a command works on.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/main/document/document_dialogs.h"
#include "ui/main/window_interfaces.h"
#include "ui/main/window_table.h"

namespace vuvo {

class TForm;
class TMDIChild;

// The bit of each interface a row may provide.
template <class Interface>
inline constexpr uint32_t kProvides = 0;
template <> inline constexpr uint32_t kProvides<IRefreshTarget> = kProvidesRefresh;
template <> inline constexpr uint32_t kProvides<ISettingsWriter> = kProvidesSettings;
template <> inline constexpr uint32_t kProvides<IToolWindowPlace> = kProvidesPlace;
template <> inline constexpr uint32_t kProvides<IToolbarCommands> = kProvidesToolbar;
template <> inline constexpr uint32_t kProvides<ILayerWindowCommands> = kProvidesLayer;
template <> inline constexpr uint32_t kProvides<IBrushWindowCommands> = kProvidesBrush;
template <> inline constexpr uint32_t kProvides<IColorWindowCommands> = kProvidesColor;
template <> inline constexpr uint32_t kProvides<IPaletteWindowCommands> = kProvidesPalette;
template <> inline constexpr uint32_t kProvides<IObjectWindowCommands> = kProvidesObject;
template <> inline constexpr uint32_t kProvides<IProjectWindowState> = kProvidesProject;
template <> inline constexpr uint32_t kProvides<ISelectModeDialog> = kProvidesSelectMode;
template <> inline constexpr uint32_t kProvides<ITabDialog> = kProvidesTab;
template <> inline constexpr uint32_t kProvides<INameDialog> = kProvidesName;
template <> inline constexpr uint32_t kProvides<IBgColorDialog> = kProvidesBgColor;
template <> inline constexpr uint32_t kProvides<IShortcutEditor> = kProvidesShortcut;
template <> inline constexpr uint32_t kProvides<IFilterDialog> = kProvidesFilter;
template <> inline constexpr uint32_t kProvides<IRasterizeOptionDialog> = kProvidesRasterize;
template <> inline constexpr uint32_t kProvides<ICanvasResoDialog> = kProvidesCanvasReso;
template <> inline constexpr uint32_t kProvides<ICanvasSizeDialog> = kProvidesCanvasSize;
template <> inline constexpr uint32_t kProvides<IRotateDialog> = kProvidesRotate;
template <> inline constexpr uint32_t kProvides<IGridDialog> = kProvidesGrid;
template <> inline constexpr uint32_t kProvides<ISelectExtendDialog> = kProvidesSelectExtend;
template <> inline constexpr uint32_t kProvides<ISelectBorderDialog> = kProvidesSelectBorder;
template <> inline constexpr uint32_t kProvides<IDitherUpdate> = kProvidesDither;
template <> inline constexpr uint32_t kProvides<IObject3DEditor> = kProvidesObject3D;

// Whether the form implements the interface of the bit (one bit); the contract test holds rows to it.
bool FormImplements(TForm* form, uint32_t bit);

class TWindows {
public:
    // The window of the row of that name, when it exists now; null otherwise.
    TForm* Form(std::u16string_view formName) const;
    bool Visible(std::u16string_view formName) const;

    // The first existing window whose row provides the interface, or the one of that name.
    template <class Interface>
    Interface* Get(std::u16string_view formName = {}) const {
        static_assert(kProvides<Interface> != 0, "the window table has no bit for this interface");
        for (const WindowRow& row : kWindowRows) {
            if (!(row.provides & kProvides<Interface>)) continue;
            if (!formName.empty() && row.formName != formName) continue;
            if (auto* found = dynamic_cast<Interface*>(Form(row.formName))) return found;
        }
        return nullptr;
    }

    // The bits some row provides with a window that start-up builds or that exists now: a command needing
    // another bit is disabled.
    uint32_t Provided() const;
    template <class Interface>
    bool Provides() const {
        return (Provided() & kProvides<Interface>) != 0;
    }

    // Calls each existing window that provides the interface, in the table's order.
    template <class Interface, class Visit>
    void ForEach(Visit&& visit) const {
        for (const WindowRow& row : kWindowRows) {
            if (!(row.provides & kProvides<Interface>)) continue;
            if (auto* found = dynamic_cast<Interface*>(Form(row.formName))) visit(*found);
        }
    }
};

TWindows& Windows();

// The document window in front with its document; null while none is open.
TMDIChild* ActiveDocument();

}  // namespace vuvo
