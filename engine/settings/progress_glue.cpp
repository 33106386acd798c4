/*
 * Keeps one shared record of the running operation: BeforeProgress fills it and AfterProgress
 * closes it. In between, the operation calls SimProgress through the pointer from DidudCallback,
 * and the returned bool tells it whether to go on. Brackets must not nest, because an inner one
 * would overwrite the saved cursor and window.
 */
#include "engine/settings/progress_glue.h"

#include "engine/document/engine.h"
#include "engine/services/window_services.h"
#include "platform/clock.h"
#include "platform/ui_services.h"

namespace vuvo {

namespace {

constexpr uint16_t kKeyShift = 16;
constexpr uint16_t kKeyControl = 17;

struct TProgressState {
    HCURSOR cursor = nullptr;
    bool keyDown = false;
    bool shown = false;
    uint64_t startTick = 0;
    // The window of the bracket that runs; null outside one.
    WindowServices* window = nullptr;
};

TProgressState gProgress;

WindowServices& ProgressGlueWindow() {
    return gProgress.window != nullptr ? *gProgress.window : CurrentWindowServices();
}

bool SimProgress(CProgressCallbackInfo info) {
    WindowServices& window = ProgressGlueWindow();
    // With a start at tick 5000, reports before tick 6000 leave the window hidden; the first one
    // from then on shows it, and shown keeps later reports from showing it again.
    if (!gProgress.shown && !gProgress.keyDown && TickElapsed(gProgress.startTick, NTick()) >= kProgressShowDelayMs) {
        window.ShowProgress();
        gProgress.shown = true;
    }
    return window.ReportProgress(info);
}

}  // namespace

void BeforeProgress(const CDidudEngine& doc, bool cancellable) { BeforeProgress(doc.Windows(), cancellable); }

void BeforeProgress(bool cancellable) { BeforeProgress(CurrentWindowServices(), cancellable); }

void BeforeProgress(WindowServices& window, bool cancellable) {
    UiServices& ui = CurrentUiServices();
    gProgress.cursor = ui.ShowWaitCursor();
    gProgress.keyDown = ui.IsKeyDown(kKeyShift) || ui.IsKeyDown(kKeyControl);
    gProgress.startTick = NTick();
    gProgress.shown = false;
    // Remembered so that reports and AfterProgress reach this same window even if another one is
    // installed meanwhile.
    gProgress.window = &window;
    window.BeginProgress();
    window.SetCancelEnabled(cancellable);
    if (!cancellable && !gProgress.keyDown) {
        window.ShowProgress();
        gProgress.shown = true;
    }
}

bool KeyDownOnProgress() { return gProgress.keyDown; }

TProgressCallback DidudCallback() { return &SimProgress; }

void DisableCancelProgress() {
    WindowServices& window = ProgressGlueWindow();
    if (!window.ProgressVisible()) return;
    window.SetCancelEnabled(false);
    CurrentUiServices().ProcessMessages();
}

void AfterProgress() {
    // Must come before the record is cleared, or ProgressGlueWindow would fall back to the
    // process-wide window. keyDown is not reset, so KeyDownOnProgress still answers for this
    // operation afterwards.
    ProgressGlueWindow().EndProgress();
    CurrentUiServices().RestoreCursor(gProgress.cursor);
    gProgress.cursor = nullptr;
    gProgress.shown = false;
    gProgress.window = nullptr;
}

}  // namespace vuvo
