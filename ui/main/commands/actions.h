// The main window's command actions, bound family by family. Each binder sets the OnExecute of its actions
// and enables them; TMainForm::BuildActions calls the binders in turn. An action whose command needs a
// window that is not built yet stays disabled, so neither its menu item nor its key offers it.
#pragma once

#include <functional>
#include <initializer_list>

namespace vuvo {

class TMainForm;

// True when the program builds the window (start-up has its factory) or a window of that name exists now.
bool WindowLanded(const char16_t* formName);

// Sets the action's command and enables it when every window it needs has landed.
void BindAction(TMainForm& form, const char16_t* action, std::function<void()> run,
                std::initializer_list<const char16_t*> windows = {});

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
