// The shortcut table's fixed data: the 139 command ids in list order, the 74 default bindings in the order
// they are applied, and the action of the main window each command drives, in the order they are applied.
#pragma once

namespace vuvo {

struct ShortcutDefault {
    const char16_t* id;
    const char16_t* key;
    bool ctrl;
    bool shift;
    bool alt;
};

struct ShortcutBinding {
    const char16_t* id;
    const char16_t* action;
};

inline constexpr int kShortcutCommandCount = 139;
inline constexpr int kShortcutDefaultCount = 74;
extern const char16_t* const kShortcutCommandIds[kShortcutCommandCount];
extern const ShortcutDefault kShortcutDefaults[kShortcutDefaultCount];
extern const ShortcutBinding kShortcutBindings[kShortcutCommandCount];

}  // namespace vuvo
