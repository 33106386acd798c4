/*
 * Attaches callables to the main form's named actions, and gives the numbered Snap and
 * MDIChildItem menu items handlers that pass on their number.
 */
#include "toolkit/action.h"
#include "toolkit/menu.h"
#include "ui/main/commands/actions.h"
#include "ui/main/commands/command_routines.h"
#include "ui/main/commands/snap_presets.h"
#include "ui/main/main_form.h"
#include "ui/main/window_table.h"
#include "ui/main/windows.h"

namespace vuvo {

// A name the form doesn't find is skipped silently; binding the same action again replaces its
// handler.
void BindAction(TMainForm& form, const char16_t* action, std::function<void()> run) {
    if (TAction* a = form.Action(action)) a->OnExecute = [run = std::move(run)](TObject*) { run(); };
}

void BindRoutineItems(TMainForm& form) {
    for (int i = 0; i < 10; ++i) {
        // The digit is one character, so 3 gives Snap3Item and indexes must stay below ten.
        const std::u16string name = u"Snap" + std::u16string(1, static_cast<char16_t>(u'0' + i)) + u"Item";
        if (TMenuItem* item = form.MenuItem(name)) item->OnClick = [&form, i](TObject*) { LoadSnap(form, i); };
    }
    for (int i = 0; i < 5; ++i) {
        const std::u16string name = u"MDIChildItem" + std::u16string(1, static_cast<char16_t>(u'0' + i));
        if (TMenuItem* item = form.MenuItem(name)) item->OnClick = [&form, i](TObject*) { MDIChildItemClick(form, i); };
    }
}

}  // namespace vuvo
