// The bracket around long operations: the wait cursor, the progress window and the callback they report
// through. One operation at a time, on the user-interface thread:
//   BeforeProgress(doc, cancellable); operation(..., DidudCallback()); AfterProgress();
// The progress window is the window services of the document worked on (those of its window, or the
// process-wide ones for a document without a window); the forms without a document use the process-wide
// ones. The cursor and key state come from the platform.
#pragma once

#include "core/dialog/progress.h"

namespace vuvo {

class CDidudEngine;
class WindowServices;

// A cancellable operation shows its window only once it has run this long.
inline constexpr uint64_t kProgressShowDelayMs = 1000;

// Shows the wait cursor, records whether Shift or Ctrl is held, starts the window with its cancel button
// enabled only when cancellable. A non-cancellable operation shows the window at once unless one of the
// keys is held (which keeps it hidden for the whole operation).
void BeforeProgress(const CDidudEngine& doc, bool cancellable);
void BeforeProgress(WindowServices& window, bool cancellable);
// The process-wide window.
void BeforeProgress(bool cancellable);
bool KeyDownOnProgress();
// The callback to pass to long operations (reports reach it at most every 100 ms); false once cancelled.
// It reports to the window of the bracket that runs (the process-wide one outside a bracket).
TProgressCallback DidudCallback();
// Past the point where cancelling is safe: a visible window disables its cancel button and is redrawn.
void DisableCancelProgress();
// Hides the window and puts the cursor back.
void AfterProgress();

// The progress window for the life of a scope: every way out of an operation closes it.
struct CProgressBracket {
    CProgressBracket(const CDidudEngine& doc, bool cancellable) { BeforeProgress(doc, cancellable); }
    explicit CProgressBracket(bool cancellable) { BeforeProgress(cancellable); }
    ~CProgressBracket() { AfterProgress(); }
    CProgressBracket(const CProgressBracket&) = delete;
    CProgressBracket& operator=(const CProgressBracket&) = delete;
};

}  // namespace vuvo
