/*
 * Finds the program's windows by name among the components of Application and tests which
 * interfaces they implement. Form is the single lookup; Visible and Provided go through it, as do
 * the header's templates, so a window that does not exist reads as null everywhere. A separate
 * table, built at compile time, pairs each interface's bit with a cast to it.
 */
#include "ui/main/windows.h"

#include <array>

#include "toolkit/application.h"
#include "toolkit/form.h"
#include "ui/main/child_form.h"

namespace vuvo {

namespace {

template <class Interface>
bool WindowsCast(TForm* form) {
    return dynamic_cast<Interface*>(form) != nullptr;
}

struct WindowsCastRow {
    uint32_t bit;
    bool (*cast)(TForm*);
};

template <class... Interfaces>
constexpr std::array<WindowsCastRow, sizeof...(Interfaces)> WindowsCastRows() {
    // Each bit is read from kProvides of the same type it casts to, so the order of the list below
    // does not matter.
    return {WindowsCastRow{kProvides<Interfaces>, &WindowsCast<Interfaces>}...};
}

constexpr auto kWindowsCasts =
    WindowsCastRows<IRefreshTarget, ISettingsWriter, IToolWindowPlace, IToolbarCommands, ILayerWindowCommands,
                    IBrushWindowCommands, IColorWindowCommands, IPaletteWindowCommands, IObjectWindowCommands,
                    IProjectWindowState, ISelectModeDialog, ITabDialog, INameDialog, IBgColorDialog, IShortcutEditor,
                    IFilterDialog, IRasterizeOptionDialog, ICanvasResoDialog, ICanvasSizeDialog, IRotateDialog,
                    IGridDialog, ISelectExtendDialog, ISelectBorderDialog, IDitherUpdate,
                    IObject3DEditor>();
static_assert(kWindowsCasts.size() == kWindowProvidesCount, "every bit has its interface");

}  // namespace

// A null form gives false, and so does a mask of two bits, since rows are compared for equality.
bool FormImplements(TForm* form, uint32_t bit) {
    for (const WindowsCastRow& row : kWindowsCasts) {
        if (row.bit == bit) return row.cast(form);
    }
    return false;
}

TForm* TWindows::Form(std::u16string_view formName) const {
    if (!Application || formName.empty()) return nullptr;
    return dynamic_cast<TForm*>(Application->FindComponent(UnicodeString(formName)));
}

bool TWindows::Visible(std::u16string_view formName) const {
    const TForm* form = Form(formName);
    return form && form->Visible();
}

uint32_t TWindows::Provided() const {
    uint32_t bits = 0;
    for (const WindowRow& row : kWindowRows) {
        // A factory counts before its window exists; a row without one counts only while such a
        // window is found.
        if (row.make || Form(row.formName)) bits |= row.provides;
    }
    return bits;
}

TWindows& Windows() {
    static TWindows directory;
    return directory;
}

TMDIChild* ActiveDocument() {
    TMDIChild* child = ActiveChild();
    // A child window without an engine counts as no document.
    return child && child->Engine() ? child : nullptr;
}

}  // namespace vuvo
