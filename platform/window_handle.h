// Opaque handles of windows, cursors and drawing surfaces. The toolkit defines what they point at; the
// engine only stores, passes on and compares them. Null means "no window" (a message box without an
// owner), "no cursor" or "no surface".
#pragma once

namespace vuvo {

struct TWindowHandle;
using HWND = TWindowHandle*;

struct TCursorHandle;
using HCURSOR = TCursorHandle*;

// The drawing surface of a control (a paint box's canvas, a form's client area): what pictures are
// presented on and captured from.
struct TDeviceContext;
using HDC = TDeviceContext*;

}  // namespace vuvo
