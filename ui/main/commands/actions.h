// The main window's command actions, bound family by family. Each binder sets the OnExecute of its actions;
// TMainForm::BuildActions calls the binders in turn, and the rules (command_rules.h) decide when each is
// enabled, a command needing a window that is not built among them.
#pragma once

#include <functional>

namespace vuvo {

class TMainForm;

// Sets the action's command.
void BindAction(TMainForm& form, const char16_t* action, std::function<void()> run);

void BindFileActions(TMainForm& form);
void BindEditActions(TMainForm& form);
void BindSelectActions(TMainForm& form);
void BindFilterActions(TMainForm& form);
void BindViewActions(TMainForm& form);
void BindSnapActions(TMainForm& form);
void BindColorActions(TMainForm& form);
void BindToolActions(TMainForm& form);
void BindWindowActions(TMainForm& form);
void BindHelpActions(TMainForm& form);
// The layer and brush commands, which have keys and no menu items.
void BindLayerActions(TMainForm& form);
// The menu items with handlers of their own that the commands' routines serve: the snap presets and the
// Window menu's document list. Runs once the menu exists.
void BindRoutineItems(TMainForm& form);

}  // namespace vuvo
