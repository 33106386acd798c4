// Where the test driver (toolkit/testing/driver.h) takes over what would wait for a user: the loop of a
// modal form and the choice in a pop-up menu. Empty in the program.
#pragma once

#include <functional>
#include <optional>

#include "toolkit/form.h"

class QWidget;

namespace vuvo {

class TPopupMenu;
class TMenuItem;

struct ToolkitTestHooks {
    // Runs when a modal form has shown (after OnShow and OnActivate), before its loop waits.
    std::function<void(TForm&)> modalStarted;
    // Answers a Popup instead of the user: true when it did, with the chosen item (null for none).
    std::function<bool(TPopupMenu&, TMenuItem*& chosen)> popup;
    // Where Mouse->CursorPos puts the pointer, when set.
    std::optional<TPoint> cursorPos;
};

ToolkitTestHooks& TestHooks();

struct FormAccess {
    // The widget that is the form's window: its own, the frame that adds its menu bar, or the MDI child's
    // sub-window.
    static QWidget* Frame(const TForm& form);
    // Ends a modal loop with the result, asking nobody (a test whose script left the form open).
    static void AbortModal(TForm& form, TModalResult result);
    // Counts the form's ShowModal calls, telling one modal run from the next.
    static int ModalRun(const TForm& form) { return form.modalRuns_; }
    static void DeliverDrop(TForm& form, const std::vector<UnicodeString>& paths);
    static void StopFollowing(TForm& form);
    // Gives the activation to the main form, when it shows and is not the form leaving (null: none).
    static void ActivateMainForm(const TForm* leaving);
};

}  // namespace vuvo
