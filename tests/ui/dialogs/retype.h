// Replacing an edit's text as a user would: cleared, then typed key by key (each key fires its release).
#pragma once

#include "toolkit/edit.h"
#include "toolkit/testing/driver.h"

namespace vuvo::dialogs_test {

inline void Retype(TEdit& edit, const std::u16string& text) {
    edit.SetText(u"");
    driver::TypeText(edit, text);
}

}  // namespace vuvo::dialogs_test
