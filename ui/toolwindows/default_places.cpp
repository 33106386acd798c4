/*
 * Works out where a tool window goes when it has no place of its own yet, by hanging the windows
 * on one another in chains that start at the main window. Each link uses the neighbour's real
 * bounds if the callback supplies them, and otherwise computes the neighbour's default place by
 * recursion. The recursion ends because Navi, Layer and Project depend on the main window alone
 * and no chain leads back to itself; a new case must keep it so. ToolWindowScreen and
 * ToolWindowAnchors gather the live input, while the calculation itself reads only its arguments.
 */
#include "ui/toolwindows/default_places.h"

#include <algorithm>
#include <climits>

#include "toolkit/form.h"
#include "toolkit/screen.h"
#include "toolkit/statusbar.h"
#include "ui/main/commands/command_routines.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"

namespace vuvo {

namespace {

struct ToolWindowPlaceRow {
    std::u16string_view formName;
    // The size a window that keeps its own size is counted with while it is not built.
    int designedWidth;
    int designedHeight;
};

// Indexed by the numeric value of TToolWindowKind, so the rows must follow the order of that enum.
constexpr ToolWindowPlaceRow kToolWindowPlaceRows[kToolWindowKindCount] = {
    {u"FormNavi", 230, 200},   {u"FormLayer", 230, 390},   {u"FormObject", 212, 225},
    {u"FormColor", 212, 196},  {u"FormPalette", 212, 100}, {u"FormToolbar", 199, 230},
    {u"FormAlign", 190, 55},   {u"FormControl", 200, 320}, {u"FormBrush", 212, 220},
    {u"FormBrushControl", 212, 112}, {u"FormUndo", 96, 24}, {u"FormProject", 230, 360},
};

int ToolWindowMaxTop(const TToolWindowScreen& s, int top) { return std::max(top, s.topLimit); }

// With nothing built, a request for Undo runs through Control and Align to Navi, each counted with
// its size from the table.
NRECT ToolWindowAnchor(TToolWindowKind kind, const TToolWindowScreen& screen, const TToolWindowBounds& anchors) {
    if (anchors) {
        if (const std::optional<NRECT> now = anchors(kind)) return *now;
    }
    const ToolWindowPlaceRow& row = kToolWindowPlaceRows[static_cast<int>(kind)];
    return ToolWindowDefaultPlace(kind, row.designedWidth, row.designedHeight, screen, anchors);
}

}  // namespace

std::u16string_view ToolWindowFormName(TToolWindowKind kind) {
    return kToolWindowPlaceRows[static_cast<int>(kind)].formName;
}

// The width and height passed in count only for Toolbar, Align, Control, BrushControl and Undo;
// the other kinds return fixed sizes.
NRECT ToolWindowDefaultPlace(TToolWindowKind kind, int width, int height, const TToolWindowScreen& s,
                             const TToolWindowBounds& anchors) {
    using K = TToolWindowKind;
    const NRECT& m = s.main;
    const auto anchor = [&](K k) { return ToolWindowAnchor(k, s, anchors); };
    // Bottom-aligned with the main window's client area, above its status bar.
    const auto bottomTop = [&](int h) { return ToolWindowMaxTop(s, m.y + m.h - 4 - h - s.statusBarHeight); };
    switch (kind) {
        case K::Navi:
            return {m.x + m.w - 2 - 230, ToolWindowMaxTop(s, m.y), 230, 200};
        case K::Layer:
            // With the main window at y 0, 1000 high, and a status bar of 20, the top is 1000 - 4
            // - 390 - 20 = 586, unless topLimit is larger.
            return {m.x + m.w - 2 - 230, bottomTop(390), 230, 390};
        case K::Object: {
            const NRECT layer = anchor(K::Layer);
            return {layer.x - 212, bottomTop(225), 212, 225};
        }
        case K::Color: {
            const NRECT navi = anchor(K::Navi);
            return {navi.x - 212, navi.y, 212, 196};
        }
        case K::Palette: {
            const NRECT color = anchor(K::Color);
            // On a low screen the palette goes to the bottom, left of the colour window's column;
            // otherwise it sits directly under the colour window.
            if (s.virtualScreenHeight < 1000) return {color.x - 212, bottomTop(100), 212, 100};
            return {color.x, color.y + color.h, 212, 100};
        }
        case K::Toolbar: {
            const NRECT color = anchor(K::Color);
            return {color.x - 2 - width, color.y, width, height};
        }
        case K::Align: {
            const NRECT navi = anchor(K::Navi);
            return {navi.x, navi.y + navi.h, width, height};
        }
        case K::Control: {
            const NRECT align = anchor(K::Align);
            return {align.x, align.y + align.h, width, height};
        }
        case K::Brush: {
            const NRECT object = anchor(K::Object);
            return {object.x, object.y - 220, 212, 220};
        }
        case K::BrushControl: {
            const NRECT brush = anchor(K::Brush);
            return {brush.x, brush.y - height, width, height};
        }
        case K::Undo: {
            const NRECT options = anchor(K::Control);
            // Centred below the options: with x 1000, width 200 and an own width of 96, the left
            // edge is 1000 + 100 - 48 = 1052.
            return {options.x + options.w / 2 - width / 2, options.y + options.h + 20, width, height};
        }
        case K::Project:
            return {0, ToolWindowMaxTop(s, m.y), 230, 360};
    }
    return {};
}

TToolWindowScreen ToolWindowScreen(const TMainForm& main) {
    TToolWindowScreen s;
    s.main = {main.Left(), main.Top(), main.Width(), main.Height()};
    if (const TStatusBar* bar = main.StatusBar(); bar && bar->Visible()) s.statusBarHeight = bar->Height();
    s.topLimit = MaxTop(main, INT_MIN);
    // This is the height of the area spanning all monitors, so two stacked 768-line screens pass
    // the palette's limit of 1000.
    s.virtualScreenHeight = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    return s;
}

TToolWindowBounds ToolWindowAnchors() {
    // Looks the form up at each call, so a window the user has moved is followed. Visibility is
    // not tested: a hidden form still serves as an anchor.
    return [](TToolWindowKind kind) -> std::optional<NRECT> {
        const TForm* form = Windows().Form(ToolWindowFormName(kind));
        if (!form) return std::nullopt;
        return NRECT{form->Left(), form->Top(), form->Width(), form->Height()};
    };
}

}  // namespace vuvo
