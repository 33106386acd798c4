/*
 * Copies each command's current shortcut into its action. Cleared commands are written too, which
 * removes the action's old shortcut; a component that is no TAction is skipped.
 */
#include "ui/shortcuts/shortcut_binding.h"

#include "toolkit/action.h"
#include "toolkit/keys.h"
#include "ui/shortcuts/shortcut_data.h"
#include "ui/shortcuts/shortcut_table.h"

namespace vuvo {

void ApplyShortcuts(const CPimolaShortcut& table, TComponent& form) {
    for (const ShortcutBinding& b : kShortcutBindings) {
        auto* action = dynamic_cast<TAction*>(form.FindComponent(UnicodeString(b.action)));
        if (action) action->SetShortCut(TextToShortCut(UnicodeString(table.GetShortcut(b.id))));
    }
}

}  // namespace vuvo
