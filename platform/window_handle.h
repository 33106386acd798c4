// Opaque handles of windows and cursors. The toolkit defines what they point at; the engine only stores,
// passes on and compares them. Null means "no window" (a message box without an owner) or "no cursor".
#pragma once

namespace vuvo {

struct TWindowHandle;
using HWND = TWindowHandle*;

struct TCursorHandle;
using HCURSOR = TCursorHandle*;

}  // namespace vuvo
