// Opening a folder, a file or a web page with the desktop's own handler. The value becomes a URL: an
// absolute local path (or a file URL of this machine) a file URL, an address an http or https URL. Nothing else is opened, and no command line is
// ever built from the value.
#pragma once

#include "toolkit/types.h"

namespace vuvo {

// True when the value was handed to the desktop; false for anything that is not a local path or an
// http(s) address, or when the desktop refused it.
bool ShellOpen(const UnicodeString& value);

}  // namespace vuvo
