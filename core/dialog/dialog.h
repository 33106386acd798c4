// Message boxes: every message to the user goes through ShowDialog, with a default caption set once at
// start-up. The box itself is shown by the installed user-interface services (platform/ui_services.h):
// Qt in the application, a scripted responder in tests.
#pragma once

#include <string>

#include "platform/window_handle.h"

namespace vuvo {

// The icon of a box; any other value shows none.
using TDialogType = int;
inline constexpr TDialogType kDialogInformation = 1;
inline constexpr TDialogType kDialogWarning = 2;
inline constexpr TDialogType kDialogQuestion = 3;

// The buttons of a box; any other value (0 in use) gives OK alone.
using TDialogButton = int;
inline constexpr TDialogButton kDialogOk = 0;
inline constexpr TDialogButton kDialogOkCancel = 1;
inline constexpr TDialogButton kDialogYesNo = 2;
inline constexpr TDialogButton kDialogYesNoCancel = 3;
inline constexpr TDialogButton kDialogRetryCancel = 4;

// The answers of ShowDialog: the button pressed, or 0 for anything else.
inline constexpr int kAnswerNone = 0;
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerCancel = 2;
inline constexpr int kAnswerYes = 3;
inline constexpr int kAnswerNo = 4;
inline constexpr int kAnswerRetry = 5;

// The caption of boxes shown without one of their own; empty until set.
void SetDialogTitle(const std::u16string& caption);

// A modal message box. An empty caption takes the default one. Closing the box without a button (close
// button, Escape) answers Cancel on a box that has Cancel, OK on a box with OK alone and 0 otherwise; a
// button the box does not have also answers 0.
int ShowDialog(HWND owner, const std::u16string& caption, const std::u16string& text, TDialogType type,
               TDialogButton buttons);
// The same with the default caption.
int ShowDialog(HWND owner, const std::u16string& text, TDialogType type, TDialogButton buttons);

}  // namespace vuvo
