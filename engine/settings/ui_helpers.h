// Small shared helpers of the windows and tools: the interface magnification, size limits, square shapes
// while Shift is held, and dragging along one axis.
#pragma once

namespace vuvo {

// The interface magnification, 1.0 at start; stored clamped into 0.1 .. 3.0.
double UIMag();
void SetUIMag(double m);

// Each side into 1 .. 32760.
void ForceResolution(int& w, int& h);

// Raises the smaller magnitude of w and h to the larger, keeping its own sign; 0 counts as negative.
void FixAspect(double& w, double& h);

// With shiftHeld: the dragged point (x, y) keeps to the vertical line through the anchor when it moved at
// least as far vertically, else to the horizontal one. ShiftSnap reads Shift from the platform; the
// Held forms take it from the caller.
void ShiftSnapHeld(bool shiftHeld, int ax, int ay, int& x, int& y);
void ShiftSnap(int ax, int ay, int& x, int& y);
// The same while Shift is not held.
void NoShiftSnap(int ax, int ay, int& x, int& y);

// Whether the clipboard holds text that parses as XML (copied vector objects travel so).
bool ClipboardIsXML();

}  // namespace vuvo
