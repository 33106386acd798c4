// Pushes the shortcut table's bindings into the main window's actions: each of the 139 commands drives one
// action, whose shortcut becomes the command's binding (none when unbound). Other actions keep theirs.
#pragma once

namespace vuvo {

class CPimolaShortcut;
class TComponent;

// form owns the actions, found by name; a command whose action the form lacks is passed over.
void ApplyShortcuts(const CPimolaShortcut& table, TComponent& form);

}  // namespace vuvo
