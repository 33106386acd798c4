/*
 * Checks the application settings, the small interface helpers, the timing slots and the code that
 * links long operations to a progress window. Scoped fakes replace the clipboard, the keyboard and
 * the window services, and a fake tick source lets a test move time by hand. An operation is
 * bracketed by BeforeProgress and AfterProgress; between them the callback decides from the ticks
 * whether to report and whether to show the window, and its result says whether to go on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/files/config_file.h"
#include "engine/document/engine.h"
#include "engine/services/window_services.h"
#include "engine/settings/bench.h"
#include "engine/settings/progress_glue.h"
#include "engine/settings/system.h"
#include "engine/settings/ui_helpers.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/scripted_ui_services.h"

namespace vuvo {
namespace {

TEST(SystemSettingsTest, ZoomTables) {
    CDidudSystem system;
    ASSERT_EQ(system.zoomTable.size(), 25u);
    EXPECT_EQ(system.zoomTable.front(), 0.015625);
    // Entry 12 is the middle of 25, so 1.0 has as many steps below it, down to 1/64, as above it,
    // up to 64.
    EXPECT_EQ(system.zoomTable[12], 1.0);
    EXPECT_EQ(system.zoomTable.back(), 64.0);

    system.SetZoomConstant2();
    const auto& z = system.zoomTable;
    ASSERT_EQ(z.size(), 73u);
    EXPECT_DOUBLE_EQ(z[0], 0.015625);
    // The second and third entries are 1.066 and 1.165 times the first; at the top, 48, 51.2 and
    // 56 are 1.5, 1.6 and 1.75 times 32.
    EXPECT_DOUBLE_EQ(z[1], 0.01665625);
    EXPECT_DOUBLE_EQ(z[2], 0.018203125);
    EXPECT_DOUBLE_EQ(z[69], 48.0);
    EXPECT_DOUBLE_EQ(z[70], 51.2);
    EXPECT_DOUBLE_EQ(z[71], 56.0);
    EXPECT_DOUBLE_EQ(z[72], 64.0);
    // Strict growth rules out a repeated zoom level, including where one doubling meets the next.
    for (size_t i = 1; i < z.size(); ++i) EXPECT_LT(z[i - 1], z[i]) << i;
    system.SetZoomConstant();
    EXPECT_EQ(system.zoomTable.size(), 25u);
}

TEST(SystemSettingsTest, CopyPositionBelongsToItsDocument) {
    CDidudSystem system;
    int a = 0, b = 0, x = -1, y = -1;
    system.copyX = 40;
    system.copyY = 50;
    system.copySource = &a;
    // The owner is compared by address. For another document the outputs are still written, with 0
    // in place of the -1 they held, so no position leaks from one document into the next.
    system.GetCopyPos(&x, &y, &b);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    system.GetCopyPos(&x, &y, &a);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 50);
    system.SetCopyDpi(0);
    EXPECT_EQ(system.copyDpi, 600);
    system.SetCopyDpi(350);
    EXPECT_EQ(system.copyDpi, 350);
}

TEST(SystemSettingsTest, ConfigRoundTripAndBadValuesKeepDefaults) {
    CDidudSystem saved;
    saved.quickMaskColor = Bpp32(0xFF123456);
    saved.selectView = 3;
    saved.grid.spacingX = 33;
    saved.grid.spacingCmY = 2.5;
    saved.viewRotDeg = 15;
    saved.rightSpoit = true;
    CConfigFile file;
    saved.SaveConfig(file);
    CConfigFile reread;
    // Loading the printed text into a second file object makes the values pass through their
    // written form, not just through memory.
    ASSERT_TRUE(reread.Load(file.Print()));
    CDidudSystem loaded;
    loaded.LoadConfig(reread);
    EXPECT_EQ(loaded.quickMaskColor, Bpp32(0xFF123456));
    EXPECT_EQ(loaded.selectView, 3);
    EXPECT_EQ(loaded.grid.spacingX, 33);
    EXPECT_EQ(loaded.grid.spacingCmY, 2.5);
    EXPECT_EQ(loaded.viewRotDeg, 15);
    EXPECT_TRUE(loaded.rightSpoit);

    // Colours come back opaque whatever alpha the file holds, alphas keep their low byte; values of the
    // wrong kind or that do not parse leave the defaults; grid spacings are kept in range.
    CConfigFile bad;
    bad.Load(R"(<Config><MainWindow>
        <QuickMaskColor type="num" value="65280" />
        <QuickMaskAlpha type="num" value="1000" />
        <GridPixelX type="num" value="banana" />
        <GridShow type="num" value="0" />
        <GridCmX type="real" value="-3" />
        <SelectAnts type="bool" value="false" />
        <SelectColor type="bool" value="false" />
    </MainWindow></Config>)");
    CDidudSystem fallback;
    fallback.LoadConfig(bad);
    // 65280 is 0x00FF00, and the forced alpha makes it 0xFF00FF00. For the alpha setting, 1000 &
    // 0xFF leaves 232.
    EXPECT_EQ(fallback.quickMaskColor, Bpp32(0xFF00FF00));
    EXPECT_EQ(fallback.quickMaskAlpha, 1000 & 0xFF);
    // "banana" does not parse, so the default of 100 stays, whereas -3 does parse and is raised to
    // the smallest spacing, 0.1.
    EXPECT_EQ(fallback.grid.spacingX, 100);
    EXPECT_FALSE(fallback.grid.shown);
    EXPECT_EQ(fallback.grid.spacingCmX, 0.1);
    EXPECT_EQ(fallback.grid.unit, 1);
    EXPECT_EQ(fallback.selectView, 1) << "hiding the selection both ways is not a setting";
}

TEST(UiHelpersTest, SizesAspectsAndMagnification) {
    int w = 0, h = 40000;
    ForceResolution(w, h);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 32760);

    struct Case {
        double w, h, ew, eh;
    };
    // The side with the larger magnitude sets both, and each keeps its own sign: 3, -5 becomes 5,
    // -5. A zero side counts as negative, so 4, 0 becomes 4, -4, while 0, 0 stays put.
    for (const Case& c : {Case{3, -5, 5, -5}, Case{-7, 2, -7, 7}, Case{4, 0, 4, -4}, Case{0, 6, -6, 6},
                          Case{-2, -2, -2, -2}, Case{0, 0, 0, 0}}) {
        double w2 = c.w, h2 = c.h;
        FixAspect(w2, h2);
        EXPECT_EQ(w2, c.ew) << c.w << "," << c.h;
        EXPECT_EQ(h2, c.eh) << c.w << "," << c.h;
    }

    SetUIMag(5);
    EXPECT_EQ(UIMag(), 3.0);
    SetUIMag(0);
    EXPECT_EQ(UIMag(), 0.1);
    // The magnification is held to 0.1 to 3.0 and is shared by the whole process, so it goes back
    // to 1.0 for the tests that follow.
    SetUIMag(1.0);
}

TEST(UiHelpersTest, ShiftSnapLocksToOneAxis) {
    ScriptedUiServices ui;
    ScopedUiServices scope(&ui);
    int x = 15, y = 40;
    // From 10, 10 the point moved 5 across and 30 down. The larger move wins, so x returns to 10
    // and y keeps its 40.
    NoShiftSnap(10, 10, x, y);
    EXPECT_EQ(x, 10) << "Shift up: NoShiftSnap snaps";
    ui.SetKeyDown(16, true);
    x = 15, y = 40;
    ShiftSnap(10, 10, x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 40);
    x = 40, y = 15;
    ShiftSnap(10, 10, x, y);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 10);
    x = 40, y = 15;
    NoShiftSnap(10, 10, x, y);
    EXPECT_EQ(y, 15) << "Shift held: NoShiftSnap leaves the point";
}

TEST(UiHelpersTest, ClipboardXmlTest) {
    InProcessClipboard clipboard;
    ScopedClipboard scope(&clipboard);
    struct Case {
        const char* name;
        std::u16string text;
        bool xml;
    };
    // Outside text nested 100 000 deep must be refused, not recursed into.
    std::u16string deep;
    for (int i = 0; i < 100000; ++i) deep += u"<a>";
    for (int i = 0; i < 100000; ++i) deep += u"</a>";
    std::u16string nested64, nested65;
    for (int i = 0; i < 64; ++i) nested64 += u"<a>";
    for (int i = 0; i < 64; ++i) nested64 += u"</a>";
    // One more element around the 64 gives 65 levels, the first depth to be refused.
    nested65 = u"<b>" + nested64 + u"</b>";
    const Case cases[] = {
        {"vector data", u"<Vector><Line x=\"1\"/></Vector>", true},
        {"plain words", u"plain words", false},
        {"badly nested", u"<open><unclosed></open>", false},
        {"empty", u"", false},
        {"100 000 deep", deep, false},
        {"64 deep", nested64, true},
        {"65 deep", nested65, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The session lives in its own block because ClipboardIsXML must find the clipboard
            // closed. Emptying it first drops the text of the previous case, which matters for the
            // case that sets none.
            ClipboardSession session;
            ASSERT_TRUE(session.IsOpen());
            session->Empty();
            if (!c.text.empty()) session->SetText(c.text);
        }
        EXPECT_EQ(ClipboardIsXML(), c.xml);
        EXPECT_FALSE(clipboard.IsOpen()) << "the clipboard is closed again";
    }
}

TEST(BenchTest, SlotsAndGroups) {
    CDidudBench bench;
    bench.End(24);
    bench.Begin(-1);
    EXPECT_EQ(bench.Ms(-1), 0);
    bench.total[13] = 7;
    bench.total[17] = 7;
    bench.total[12] = 5;
    // Slots 13 and 17 belong to the group that is cleared, and slot 12 next to it must keep its
    // value.
    bench.ClearWCE();
    EXPECT_EQ(bench.Ms(13), 0);
    EXPECT_EQ(bench.Ms(17), 0);
    EXPECT_EQ(bench.Ms(12), 5);
    bench.total[3] = (int64_t{1} << 32) + 9;
    EXPECT_EQ(bench.Ms(3), 9) << "the low 32 bits";
}

// A progress window that records what the glue asked of it.
class RecordingWindow : public WindowServices {
public:
    void BeginProgress() override { ++begins; }
    bool ReportProgress(const CProgressCallbackInfo&) override {
        ++reports;
        // A false result is how the window tells the running operation to stop.
        return !cancelled;
    }
    void EndProgress() override {
        ++ends;
        visible = false;
    }
    void SetCancelEnabled(bool enabled) override { cancelEnabled = enabled; }
    void ShowProgress() override {
        ++shows;
        visible = true;
    }
    bool ProgressVisible() const override { return visible; }
    int begins = 0, reports = 0, ends = 0, shows = 0;
    bool cancelEnabled = false, visible = false, cancelled = false;
};

// The tick source is a plain function pointer, which cannot carry state, so the time is kept in a
// global that each test sets before it starts.
uint64_t gFakeTick = 0;
uint64_t FakeTick() { return gFakeTick; }

class ProgressGlueTest : public ::testing::Test {
protected:
    ProgressGlueTest() { SetTickSourceForTesting(&FakeTick); }
    // The tick source is process-wide; without this reset, later tests would go on reading the
    // fake time.
    ~ProgressGlueTest() override { SetTickSourceForTesting(nullptr); }
    RecordingWindow window;
    // Declared after the window it points to, so the services are uninstalled before that window
    // is destroyed.
    ScopedWindowServices windowScope{&window};
    ScriptedUiServices ui;
    ScopedUiServices uiScope{&ui};
};

TEST_F(ProgressGlueTest, CancellableOperationShowsItsWindowAfterASecond) {
    gFakeTick = 100000;
    BeforeProgress(true);
    EXPECT_TRUE(window.cancelEnabled);
    EXPECT_EQ(window.shows, 0);
    TProgressCallback cb = DidudCallback();
    gFakeTick += 500;
    EXPECT_TRUE(CallbackPercent(cb, 10.0));
    EXPECT_EQ(window.shows, 0);
    EXPECT_EQ(window.reports, 1);
    // Only 50 ms have passed since the last report, so this one is dropped, yet the callback still
    // answers true and the operation goes on.
    gFakeTick += 50;
    EXPECT_TRUE(CallbackPercent(cb, 11.0));
    EXPECT_EQ(window.reports, 1) << "reports come at most every 100 ms";
    // Now 1050 ms have passed since the start and 500 since the last report, so the window is
    // shown and asked, and its cancel comes back as false.
    gFakeTick += 500;
    window.cancelled = true;
    EXPECT_FALSE(CallbackPercent(cb, 50.0));
    EXPECT_EQ(window.shows, 1);
    DisableCancelProgress();
    EXPECT_FALSE(window.cancelEnabled);
    EXPECT_EQ(ui.PumpCount(), 1);
    AfterProgress();
    EXPECT_EQ(window.ends, 1);
}

TEST_F(ProgressGlueTest, HeldKeysKeepTheWindowHiddenAndTheCursorComesBack) {
    // The handle is a made-up address that serves only to be compared, so it needs no real cursor
    // behind it.
    static TCursorHandle* const kArrow = reinterpret_cast<TCursorHandle*>(0x1234);
    ui.SetCurrentCursor(kArrow);
    gFakeTick = 200000;
    BeforeProgress(false);
    EXPECT_EQ(window.shows, 1) << "a non-cancellable operation shows its window at once";
    EXPECT_FALSE(window.cancelEnabled);
    EXPECT_FALSE(KeyDownOnProgress());
    AfterProgress();
    EXPECT_EQ(ui.RestoredCursor(), kArrow);

    ui.SetKeyDown(17, true);
    BeforeProgress(false);
    EXPECT_TRUE(KeyDownOnProgress());
    gFakeTick += 5000;
    CallbackPercent(DidudCallback(), 90.0);
    // The count of 1 comes from the first bracket; neither the start of this one nor the report
    // after 5 seconds adds to it.
    EXPECT_EQ(window.shows, 1) << "Ctrl held: never shown";
    DisableCancelProgress();
    EXPECT_EQ(ui.PumpCount(), 0) << "a hidden window is not pumped";
    AfterProgress();
}

// The bracket, its callback and its cancel switch reach the window of the document worked on: its own
// window's, the process-wide one for a document without a window and for the form without a document;
// outside a bracket the callback reports to the process-wide one again.
TEST_F(ProgressGlueTest, AnOperationReportsToTheWindowOfItsDocument) {
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine withWindow{&align, &system}, without{&align, &system};
    RecordingWindow own;
    withWindow.SetWindows(&own);
    const struct {
        const char* what;
        std::function<void()> begin;
        RecordingWindow* reached;
        RecordingWindow* spared;
    } cases[] = {
        {"a document with a window", [&] { BeforeProgress(withWindow, true); }, &own, &window},
        {"a document without one", [&] { BeforeProgress(without, true); }, &window, &own},
        {"no document", [&] { BeforeProgress(true); }, &window, &own},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Assigning a fresh value clears the counters but keeps the address, so the pointers held
        // by the document, the scope and the case table stay valid.
        own = RecordingWindow{};
        window = RecordingWindow{};
        gFakeTick = 300000;
        c.begin();
        gFakeTick += 1500;
        EXPECT_TRUE(CallbackPercent(DidudCallback(), 50.0));
        DisableCancelProgress();
        AfterProgress();
        EXPECT_EQ(c.reached->begins, 1);
        EXPECT_EQ(c.reached->reports, 1);
        EXPECT_EQ(c.reached->shows, 1) << "shown after a second";
        EXPECT_FALSE(c.reached->cancelEnabled);
        EXPECT_EQ(c.reached->ends, 1);
        EXPECT_EQ(c.spared->begins + c.spared->reports + c.spared->shows + c.spared->ends, 0);
        gFakeTick += 1000;
        EXPECT_TRUE(CallbackPercent(DidudCallback(), 10.0));
        // If the process-wide window also served the bracket, this is its second report; otherwise
        // it is its first.
        EXPECT_EQ(window.reports, c.reached == &window ? 2 : 1) << "outside a bracket: the process-wide window";
    }
}

}  // namespace
}  // namespace vuvo
