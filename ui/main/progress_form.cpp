/*
 * Turns the progress reports of a running operation into a bar position and a line of text, and
 * carries the user's cancel back as the return value. Initialize stamps the start tick and clears
 * the cancel flag; each ReportProgress then measures the time since that tick, has ProgressLineFor
 * compute what to show, and pumps messages while the window is visible. The cancel button only
 * sets the flag, so the operation stops when it acts on a false answer.
 */
#include "ui/main/progress_form.h"

#include <cstdio>

#include "core/text/text_encoding.h"
#include "engine/text/engine_strings.h"
#include "platform/clock.h"
#include "platform/ui_services.h"
#include "toolkit/button.h"
#include "toolkit/control_rows.h"
#include "toolkit/progressbar.h"
#include "toolkit/statusbar.h"

namespace vuvo {

TFormProgress* FormProgress = nullptr;

namespace {

std::u16string ProgressFormNumber(uint64_t n) { return utf8_to_unicode(std::to_string(n)); }

// The parameter has to be set before S is called, as the string takes the seconds from slot 0.
std::u16string ProgressFormText(TDidudString key, uint64_t seconds) {
    SParam(0, ProgressFormNumber(seconds));
    return S(key);
}

}  // namespace

TProgressLine ProgressLineFor(const CProgressCallbackInfo& info, uint64_t elapsedMs) {
    TProgressLine line;
    switch (info.kind) {
        case kProgressPercent: {
            line.bar = static_cast<int>(info.percent);
            // At 0 percent there is nothing to extrapolate from and the division would fail, so
            // the text stays empty.
            if (info.percent != 0.0) {
                // Assumes a steady pace: 25 percent after 10000 ms gives a total of 40000 ms, so
                // 30 seconds remain.
                const auto total = static_cast<uint64_t>(static_cast<double>(elapsedMs) * (100.0 / info.percent));
                // A percentage that went backwards gives a total below the elapsed time: nothing remains.
                const uint64_t remaining = total > elapsedMs ? (total - elapsedMs) / 1000 : 0;
                char percent[32];
                std::snprintf(percent, sizeof percent, "%.2f", info.percent);
                line.text = utf8_to_unicode(percent) + u" % (" + ProgressFormText(kStrRemaining, remaining) + u" )";
            }
            break;
        }
        case kProgressStep: {
            // Only the divisor is replaced when the total is 0; the text still shows the reported
            // total. Step 1 of 4 puts the bar at 25.
            const int total = info.total == 0 ? 1 : info.total;
            line.bar = static_cast<int>(static_cast<double>(info.step) / total * 100.0);
            line.text = utf8_to_unicode(std::to_string(info.step)) + u"/" + utf8_to_unicode(std::to_string(info.total)) +
                        u" : " + ProgressFormText(kStrElapsed, elapsedMs / 1000);
            break;
        }
        case kProgressCount:
            // Without a total the bar runs round: step 250 shows 50, and a negative step such as
            // -30 shows 70 because 100 is added before the second remainder.
            line.bar = ((info.step % 100) + 100) % 100;
            line.text = ProgressFormText(kStrElapsed, elapsedMs / 1000);
            break;
        default:
            break;
    }
    return line;
}

TFormProgress::TFormProgress(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormProgress", u"処理中です...", 319, 56, bsDialog, poScreenCenter});
    SetFormStyle(fsStayOnTop);
    BuildControls(*this, {
        {TControlKind::ProgressBar, u"ProgressBar", {}, {8, 12, 209, 17}, {}, Into(ProgressBar),
         {.flags = rfSmooth, .min = 0, .max = 100}},
        {TControlKind::StatusBar, u"StatusBar", {}, {0, 37, 319, 19}, {}, Into(StatusBar), {.flags = rfSimplePanel}},
        {TControlKind::BitBtn, u"BitBtnCancel", {}, {228, 8, 85, 25}, u"中断", Into(BitBtnCancel), {.style = bkCancel}},
    });
    // The window is never closed while an operation runs: the button only marks the cancel.
    BitBtnCancel->SetModalResult(mrNone);
    BitBtnCancel->OnClick = [this](TObject*) { BitBtnCancelClick(); };
    OnCreate = [this](TObject*) { FormCreate(); };
    // Closing is refused in every case; EndProgress takes the window away by hiding it.
    OnCloseQuery = [](TObject*, bool& canClose) { canClose = false; };
}

TFormProgress::~TFormProgress() {
    // Uninstalls the service only while this window is the installed one, so that no dangling
    // pointer stays behind and a service installed later is left in place.
    if (&WindowServicesSlot::Get() == this) InstallWindowServices(nullptr);
}

void TFormProgress::FormCreate() { Canceled = false; }

void TFormProgress::Initialize() {
    StartTick = NTick();
    Canceled = false;
}

void TFormProgress::BitBtnCancelClick() { Canceled = true; }

void TFormProgress::SetCancelEnabled(bool enabled) { BitBtnCancel->SetEnabled(enabled); }

bool TFormProgress::ReportProgress(const CProgressCallbackInfo& info) {
    // Once cancelled, every further report answers false without touching the window, until
    // Initialize clears the flag.
    if (Canceled) return false;
    const TProgressLine line = ProgressLineFor(info, TickElapsed(StartTick, NTick()));
    if (line.bar >= 0) ProgressBar->SetPosition(line.bar);
    if (Visible()) {
        // The seconds in the text change far less often than reports may arrive, so an unchanged
        // line is not set again.
        if (StatusBar->SimpleText() != line.text) StatusBar->SetSimpleText(line.text);
        Repaint();
        CurrentUiServices().ProcessMessages();
    }
    // A click handled by the pump above stops the operation at this report already.
    return !Canceled;
}

}  // namespace vuvo
