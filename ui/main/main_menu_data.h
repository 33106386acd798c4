// The main window's design as data: every action of its ten action lists with its designed Japanese
// caption, and the menu tree in menu order (depth 1 for the top menus). An item bound to an action shows
// the action's caption; the others carry their own; "-" is a separator.
#pragma once

#include <cstdint>
#include <string_view>

namespace vuvo {

struct MainActionRow {
    std::u16string_view list;
    std::u16string_view name;
    std::u16string_view caption;
};

struct MainMenuRow {
    int depth;
    std::u16string_view name;    // empty for an unnamed separator
    std::u16string_view action;  // empty when the item has its own caption or handler
    std::u16string_view caption;
    uint16_t shortCut;           // the item's own key (the shape snaps' F1 to F3); 0 none
};

inline constexpr int kMainActionCount = 199;
inline constexpr int kMainMenuRowCount = 303;
extern const MainActionRow kMainActionRows[kMainActionCount];
extern const MainMenuRow kMainMenuRows[kMainMenuRowCount];

}  // namespace vuvo
