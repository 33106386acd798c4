// The progress window under a scripted clock: its time lines, when the bracket shows it, and a cancel
// that reaches the running operation.
#include <gtest/gtest.h>

#include "algorithms/mask/mask_grow.h"
#include "core/dialog/progress.h"
#include "engine/services/window_services.h"
#include "engine/settings/progress_glue.h"
#include "engine/text/engine_strings.h"
#include "platform/clock.h"
#include "platform/scripted_ui_services.h"
#include "toolkit/application.h"
#include "toolkit/button.h"
#include "toolkit/progressbar.h"
#include "toolkit/statusbar.h"
#include "toolkit/testing/driver.h"
#include "ui/languages/translators.h"
#include "ui/main/progress_form.h"
#include "tests/ui/main/stepping_clock.h"
#include "ui/main/window_table.h"

namespace vuvo {
namespace {


// The pump of the shown window: the user presses Cancel on the nth pump.
class ProgressTestUi : public ScriptedUiServices {
public:
    TFormProgress* form = nullptr;
    int cancelOnPump = -1;
    void ProcessMessages() override {
        ScriptedUiServices::ProcessMessages();
        if (form && PumpCount() == cancelOnPump) driver::Click(*form->BitBtnCancel);
    }
};

class ProgressForm : public testing::Test {
protected:
    void SetUp() override {
        TSteppingClock::now = 500000;
        TSteppingClock::stepMs = 0;
        SetTickSourceForTesting(&TSteppingClock::Read);
        // Reports are throttled by one process-wide tick: start from a report long ago.
        uint64_t now = 0;
        ShouldCallback(&now);
        form.reset(BindWindow(new TFormProgress(Application)));
        form->DoCreate();
        ui.form = form.get();
        services.emplace(form.get());
    }
    void TearDown() override {
        services.reset();
        form.reset();
        SetTickSourceForTesting(nullptr);
        SetSLocale(kLanguageJapanese);
    }
    void Advance(uint64_t ms) { TSteppingClock::now += ms; }
    // One report through the callback the bracket hands out, past the 100 ms throttle.
    bool Report(CProgressCallbackInfo info) {
        Advance(100);
        return DidudCallback()(info);
    }

    ProgressTestUi ui;
    ScopedUiServices scopedUi{&ui};
    std::unique_ptr<TFormProgress> form;
    std::optional<ScopedWindowServices> services;
};

CProgressCallbackInfo ProgressTestPercent(double percent) {
    CProgressCallbackInfo info;
    info.kind = kProgressPercent;
    info.percent = percent;
    return info;
}

CProgressCallbackInfo ProgressTestStep(int step, int total, int kind = kProgressStep) {
    CProgressCallbackInfo info;
    info.kind = kind;
    info.step = step;
    info.total = total;
    return info;
}

// The translator finds the window and its button by their names.
TEST_F(ProgressForm, TranslatedCaptions) {
    struct Case {
        int language;
        std::u16string caption, cancel;
    };
    const Case cases[] = {
        {kLanguageEnglish, u"Processing...", u"Cancel"},
        {kLanguageChinese, u"正在处理...", u"中断"},
    };
    for (const Case& c : cases) {
        SetSLocale(c.language);
        TranslateProgress();
        EXPECT_EQ(form->Caption(), UnicodeString(c.caption));
        EXPECT_EQ(form->BitBtnCancel->Caption(), UnicodeString(c.cancel));
    }
}

TEST_F(ProgressForm, TimeLinesAndBarByKind) {
    struct Case {
        int language;
        CProgressCallbackInfo info;
        uint64_t elapsed;
        int bar;
        std::u16string text;
    };
    const Case cases[] = {
        {kLanguageEnglish, ProgressTestPercent(50), 10000, 50, u"50.00 % (Remaining 10 seconds )"},
        {kLanguageEnglish, ProgressTestStep(3, 10), 7000, 30, u"3/10 : 7 seconds elapsed"},
        {kLanguageJapanese, ProgressTestPercent(25), 3999, 25, u"25.00 % (残り 11 秒 )"},
        {kLanguageEnglish, ProgressTestPercent(33.339), 1000, 33, u"33.34 % (Remaining 1 seconds )"},
        {kLanguageEnglish, ProgressTestPercent(0), 5000, 0, u""},
        // A total of 0 counts as 1.
        {kLanguageEnglish, ProgressTestStep(1, 0), 2500, 100, u"1/0 : 2 seconds elapsed"},
        {kLanguageChinese, ProgressTestStep(250, 0, kProgressCount), 61000, 50, u"经过 61 秒"},
        {kLanguageEnglish, ProgressTestStep(1, 2, 7), 1000, -1, u""},
    };
    for (const Case& c : cases) {
        SetSLocale(c.language);
        const TProgressLine line = ProgressLineFor(c.info, c.elapsed);
        EXPECT_EQ(line.bar, c.bar) << c.info.kind << " " << c.elapsed;
        EXPECT_EQ(line.text, c.text) << c.info.kind << " " << c.elapsed;
    }
}

// When the bracket shows the window: a cancellable operation only after more than its delay, a
// non-cancellable one at once with its button disabled, neither while Shift or Ctrl was held at the start.
TEST_F(ProgressForm, BracketShowsTheWindowByTheDelayAndTheKeys) {
    struct Case {
        bool cancellable;
        uint16_t key;
        uint64_t runMs;
        bool shownAtStart;
        bool shownAtEnd;
    };
    const Case cases[] = {
        {true, 0, 900, false, false},   {true, 0, 1100, false, true},   {false, 0, 200, true, true},
        {true, 16, 5000, false, false}, {false, 17, 5000, false, false},
    };
    for (const Case& c : cases) {
        if (c.key) ui.SetKeyDown(c.key, true);
        BeforeProgress(c.cancellable);
        if (c.key) ui.SetKeyDown(c.key, false);
        EXPECT_EQ(form->Visible(), c.shownAtStart) << c.cancellable << " " << c.key;
        EXPECT_EQ(form->BitBtnCancel->Enabled(), c.cancellable);
        for (uint64_t t = 0; t + 100 <= c.runMs; t += 100) EXPECT_TRUE(Report(ProgressTestStep(1, 2)));
        EXPECT_EQ(form->Visible(), c.shownAtEnd) << c.cancellable << " " << c.key << " " << c.runMs;
        AfterProgress();
        EXPECT_FALSE(form->Visible());
    }
}

TEST_F(ProgressForm, ShownWindowWritesItsLineAndPumps) {
    SetSLocale(kLanguageEnglish);
    BeforeProgress(false);
    Advance(6900);
    EXPECT_TRUE(Report(ProgressTestStep(3, 10)));
    EXPECT_EQ(form->StatusBar->SimpleText(), u"3/10 : 7 seconds elapsed");
    EXPECT_EQ(form->ProgressBar->Position(), 30);
    EXPECT_EQ(ui.PumpCount(), 1);
    AfterProgress();
}

// Cancel pressed while the window is shown stops the operation at that report, and every later report
// answers false, also once hidden, until the next operation starts.
TEST_F(ProgressForm, CancelStopsTheRunningOperation) {
    // Each reading of the clock moves it on, so the operation's own reports pass the throttle.
    TSteppingClock::stepMs = 60;
    CImageTile8 mask, grown;
    ASSERT_TRUE(mask.Resize(256, 128 * 64));
    ui.cancelOnPump = 3;
    {
        CProgressBracket bracket(true);
        EXPECT_FALSE(ExtendX(&mask, &grown, 3, DidudCallback()));
        EXPECT_TRUE(form->Canceled);
        EXPECT_EQ(ui.PumpCount(), 3);
    }
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(form->ReportProgress(ProgressTestPercent(10)));
    TSteppingClock::stepMs = 0;
    BeforeProgress(true);
    EXPECT_FALSE(form->Canceled);
    EXPECT_TRUE(Report(ProgressTestPercent(10)));
    AfterProgress();
}

}  // namespace
}  // namespace vuvo
