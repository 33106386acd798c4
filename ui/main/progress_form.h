// TFormProgress: the window of long operations. It is the engine's window service: the progress bracket
// (engine/settings/progress_glue.h) starts it, shows it after its delay and hands it every report; the
// window moves its bar, writes the remaining or elapsed time, lets the other windows work while it is
// shown and answers false once its cancel button was pressed, until the next operation starts.
#pragma once

#include <cstdint>
#include <string>

#include "engine/services/window_services.h"
#include "toolkit/form.h"

namespace vuvo {

class TBitBtn;
class TProgressBar;
class TStatusBar;

// A running count without a total (its count travels in the step field).
inline constexpr int kProgressCount = 2;

// What a report shows after elapsedMs: the bar position (unchanged, -1, for an unknown kind) and the
// time line.
struct TProgressLine {
    int bar = -1;
    std::u16string text;
};
TProgressLine ProgressLineFor(const CProgressCallbackInfo& info, uint64_t elapsedMs);

class TFormProgress : public TForm, public WindowServices {
public:
    explicit TFormProgress(TComponent* owner);
    ~TFormProgress() override;

    void BeginProgress() override { Initialize(); }
    bool ReportProgress(const CProgressCallbackInfo& info) override;
    void EndProgress() override { Hide(); }
    void SetCancelEnabled(bool enabled) override;
    void ShowProgress() override { Show(); }
    bool ProgressVisible() const override { return Visible(); }

    uint64_t StartTick = 0;
    bool Canceled = false;

    TProgressBar* ProgressBar = nullptr;
    TStatusBar* StatusBar = nullptr;
    TBitBtn* BitBtnCancel = nullptr;

private:
    void FormCreate();
    // A new operation: the clock starts, the cancel is forgotten.
    void Initialize();
    void BitBtnCancelClick();
};

extern TFormProgress* FormProgress;

}  // namespace vuvo
