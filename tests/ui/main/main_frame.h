// The main window as start-up makes it for the tests of document windows, and the document windows closed
// before it goes.
#pragma once

#include <memory>

#include "toolkit/application.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"

namespace vuvo::main_test {

// The application's main form, an MDI frame with the client area given; it takes the place of the one `form`
// held.
inline TMainForm& MakeMainFrame(std::unique_ptr<TMainForm>& form, int clientWidth = 1000, int clientHeight = 800) {
    TMainForm* raw = nullptr;
    Application->CreateForm(raw);
    form.reset(raw);
    form->SetClientWidth(clientWidth);
    form->SetClientHeight(clientHeight);
    return *form;
}

inline void CloseDocumentWindows(TMainForm* form) {
    while (form && form->MDIChildCount() > 0) delete form->MDIChildren(0);
}

}  // namespace vuvo::main_test
