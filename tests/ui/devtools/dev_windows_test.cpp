// The developer windows through the form driver: the bench's start-up lines and its buttons (each clears
// the memo and prints its group), the test window's patterns read off its surface, its stroke and its
// capped leaks, and both opened from Help > Developer in the real main window.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "core/image/image32.h"
#include "engine/tool/didud_tool.h"
#include "fileformats/png_codec.h"
#include "platform/memory_status.h"
#include "platform/threads.h"
#include "tests/ui/devtools/scripted_heap.h"
#include "tests/ui/main/main_window_fixture.h"
#include "toolkit/action.h"
#include "toolkit/button.h"
#include "toolkit/install.h"
#include "toolkit/memo.h"
#include "toolkit/menu.h"
#include "toolkit/screen.h"
#include "toolkit/string_list.h"
#include "toolkit/testing/driver.h"
#include "ui/devtools/dev_bench_form.h"
#include "ui/devtools/dev_test_form.h"
#include "ui/main/window_table.h"

namespace vuvo {
namespace {

// A memory status with figures set by the test. When readable is false, Read reports failure and
// leaves the caller's struct untouched.
class DevWindowsMemoryStatus : public MemoryStatusService {
public:
    bool Read(TMemoryStatus* status) override {
        if (!readable) return false;
        *status = figures;
        return true;
    }
    bool readable = true;
    TMemoryStatus figures;
};

std::vector<std::string> DevWindowsMemo(TMemo& memo) {
    std::vector<std::string> lines;
    for (int i = 0; i < memo.Lines()->Count(); ++i) lines.push_back(driver::Utf8(memo.Lines()->Strings(i)));
    return lines;
}

// The memo's lines with each result's milliseconds cut off; a line not in the format stays whole.
std::vector<std::string> DevWindowsLabels(TMemo& memo) {
    static const std::regex result("^(.*: )-?[0-9]+ ms$");
    std::vector<std::string> labels;
    std::smatch m;
    for (const std::string& line : DevWindowsMemo(memo))
        labels.push_back(std::regex_match(line, m, result) ? m[1].str() : line);
    return labels;
}

TEST(DevBenchWindow, StartUpLinesNameTheProcessorsThePpiAndTheMemoryWhenItCanBeRead) {
    DevWindowsMemoryStatus status;
    // The odd 12345 bytes above 5 MiB must vanish: the figures print as whole MiB, so 5 MB is
    // expected.
    status.figures = {uint64_t{8} << 30, uint64_t{3} << 30, uint64_t{10} << 30, (uint64_t{5} << 20) + 12345};
    const MemoryStatusSlot::Scoped scoped(&status);
    const std::string processors = std::to_string(NProcessorNum()) + " Processor(s)";
    const std::string ppi = std::to_string(Screen->PixelsPerInch()) + " ppi";
    for (const bool readable : {true, false}) {
        // Set before the form is built, because the start-up lines are already in the memo when
        // the constructor returns. Each pass therefore needs a form of its own.
        status.readable = readable;
        TFormDevBench bench(nullptr);
        std::vector<std::string> expected = {processors, ppi, ""};
        if (readable) {
            for (const char* line : {"TotalPhys: 8192 MB", "AvailPhys: 3072 MB", "TotalVirtual: 10240 MB",
                                     "AvailVirtual: 5 MB"})
                expected.push_back(line);
        }
        EXPECT_EQ(DevWindowsMemo(*bench.Memo), expected) << (readable ? "readable" : "unreadable");
        EXPECT_EQ(bench.Caption(), u"Dev Bench");
        EXPECT_EQ(bench.ClientWidth(), 428);
        EXPECT_EQ(bench.ClientHeight(), 331);
    }
}

TEST(DevBenchWindow, EveryButtonClearsTheMemoAndPrintsItsGroup) {
    TFormDevBench bench(nullptr);
    bench.size = TDevBenchSize::Quick();
    ScriptedHeap heap;
    bench.heap = &heap;
    // 20 MiB lets the 1 MB and 10 MB blocks fill up to the cap exactly, while a single block of
    // 100 MB or more is already past it and gives 0 MB.
    bench.memoryCap = uint64_t{20} << 20;
    // The stroke group draws with the application's tool: the brush, as at start-up.
    DidudTool() = CDidudTool{};
    const struct {
        TButton* button;
        std::vector<std::string> labels;
    } cases[] = {
        {bench.ButtonFillTest1, {"Fill Once: ", "Fill Pixels: "}},
        {bench.ButtonFillTest8, {"Fill Once: ", "Fill Pixels: "}},
        {bench.ButtonMipmap, {"Mipmap 32: ", "Mipmap 32 (Bst): ", "Mipmap 8: ", "Mipmap 32 (Part): ", "Mipmap 8 (Part): "}},
        {bench.ButtonRot, {"Rot (NA): ", "Rot: ", "Rot MT: "}},
        {bench.ButtonAlloc, {"Alloc T: ", "Alloc T (NC): ", "Alloc P (Pixel): ", "Alloc P (Fill): "}},
        {bench.ButtonLine, {"Line T: ", "Line P: ", "Line T (A): ", "Line P (A): "}},
        {bench.ButtonUV, {"No Active Child"}},
        {bench.ButtonUV2, {"No Active Child"}},
    };
    for (const auto& c : cases) {
        // The second click shows that the memo is cleared first; otherwise the labels would appear
        // twice.
        for (int click = 0; click < 2; ++click) {
            driver::Click(*c.button);
            EXPECT_EQ(DevWindowsLabels(*bench.Memo), c.labels) << driver::Utf8(c.button->Caption()) << " click " << click;
        }
        EXPECT_EQ(bench.ResultLine(), DevWindowsMemo(*bench.Memo).back());
    }
    driver::Click(*bench.ButtonCircle);
    const std::vector<std::string> circle = DevWindowsLabels(*bench.Memo);
    // Six 32-bit lines, a blank, eight 8-bit lines, a blank and three 1-bit lines make 19, which
    // puts the blanks at 6 and 15. The assertion keeps those indices valid.
    ASSERT_EQ(circle.size(), 19u);
    EXPECT_EQ(circle.front(), "Circle 32 (AA): ");
    EXPECT_EQ(circle[6], "");
    EXPECT_EQ(circle[15], "");
    EXPECT_EQ(circle.back(), "Circle 1 (MT): ");

    // The heap group at the cap: every size stops there, and says so.
    driver::Click(*bench.ButtonMemory);
    const std::vector<std::string> memory = DevWindowsMemo(*bench.Memo);
    ASSERT_EQ(memory.size(), 6u);
    EXPECT_EQ(memory[0].rfind("20 [MB] (malloc/1MB) ", 0), 0u) << memory[0];
    EXPECT_EQ(memory[2].rfind("0 [MB] (malloc/100MB) ", 0), 0u) << memory[2];
    for (const std::string& line : memory) EXPECT_TRUE(line.ends_with(" [ms] (limit)")) << line;
    EXPECT_TRUE(heap.live.empty());

    // A click while the stroke group lets messages run between its lines starts nothing.
    int pressed = 0;
    // Only the first drawn step clicks, from inside the running group. If that click were taken,
    // the memo would be cleared and Fill lines would mix in, so the line count and labels below
    // would no longer hold.
    bench.drawn = [&](const std::string&, uint64_t) {
        if (pressed++ == 0) driver::Click(*bench.ButtonFillTest1);
    };
    driver::Click(*bench.ButtonStroke);
    // The callback refers to the local counter, which goes out of scope before the window does, so
    // it is taken off again.
    bench.drawn = nullptr;
    EXPECT_GT(pressed, 0);
    const std::vector<std::string> stroke = DevWindowsLabels(*bench.Memo);
    ASSERT_EQ(stroke.size(), 14u);
    EXPECT_EQ(stroke[0], "Stroke (Pen): ");
    EXPECT_EQ(stroke[4], "UI Stroke (R 500): ");
    EXPECT_EQ(stroke[6], "UI Stroke (R 100): ");
    EXPECT_TRUE(std::regex_match(DevWindowsMemo(*bench.Memo)[5], std::regex("^[0-9]+,[0-9]+,[0-9]+$")))
        << DevWindowsMemo(*bench.Memo)[5];
    EXPECT_EQ(stroke.back(), "UI Stroke (1bpp / 33% / S): ");
}

// ---- The test window ----------------------------------------------------------------------------------

// The grey of the window's checkerboard at a point, with ink of coverage v over it (one composition).
uint32_t DevWindowsInked(const CImage32& checker, int x, int y, int v) {
    // Both checkerboard colours are greys with equal channels, so the low byte stands for all
    // three.
    const int grey = static_cast<int>(checker.PixelGet(x, y).c & 0xFF);
    // Black ink over grey leaves grey * (255 - v) / 255, and the added 127 rounds to nearest: 248
    // under 128 gives (31496 + 127) / 255 = 124.
    const int g = (grey * (255 - v) + 127) / 255;
    return 0xFF000000u | static_cast<uint32_t>(g * 0x010101);
}

// The channels agree within one step (the blend's rounding).
bool DevWindowsNear(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d < -1 || d > 1) return false;
    }
    return true;
}

// Opens a test window for each test and keeps a checkerboard of the same size beside it.
// ExpectCoverage inks that board with the expected coverage and compares it with the window's
// surface, so tests state coverages and not colours.
class DevTestWindow : public testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<TFormDevTest>(nullptr);
        checker.Resize(window->ClientWidth(), window->ClientHeight());
        // Colours and the 16-pixel cell must match what the window paints, or the expected values
        // are computed over the wrong grey.
        checker.FillChecker(TBpp32{0xFFF8F8F8u}, TBpp32{0xFFF0F0F0u}, 16);
    }
    struct Point {
        int x, y, coverage;
        const char* why;
    };
    void ExpectCoverage(const std::vector<Point>& points) {
        for (const Point& p : points) {
            const uint32_t shown = driver::SurfacePixel(*window, p.x, p.y);
            EXPECT_TRUE(DevWindowsNear(shown, DevWindowsInked(checker, p.x, p.y, p.coverage)))
                << p.why << ": (" << p.x << ", " << p.y << ") shows " << std::hex << shown;
        }
    }
    // Display reaches the window's surface.
    const ScopedSurfacePresenter presenter{&QtSurfacePresenter()};
    // Declared after the presenter, so it is destroyed first and has a presenter for its whole
    // life.
    std::unique_ptr<TFormDevTest> window;
    CImage32 checker;
};

TEST_F(DevTestWindow, SpansMixBlockByBlockAndAreClippedToTheWindow) {
    // The points below use 499 and 392 as the last column and row, which holds only for this size.
    ASSERT_EQ(window->ClientWidth(), 500);
    ASSERT_EQ(window->ClientHeight(), 393);
    driver::Click(*window->ButtonLine);
    // At (160, 120) the coverage drops from 143 to 30, so a later span can lower what is there,
    // unlike the discs with their larger-value rule.
    ExpectCoverage({
        {60, 10, 128, "the first block only"},
        {160, 120, 30, "128, then 143 after the second block, then 30 after the third"},
        {120, 220, 32, "the second block only"},
        {150, 100, 55, "the full span, then the third block"},
        {499, 300, 255, "the long span, cut at the right edge"},
        {350, 300, 255, "the long span past the blocks"},
        {350, 301, 0, "below the long span"},
        {20, 392, 0, "nothing; the span at y 1100 lies below the window"},
    });
}

TEST_F(DevTestWindow, DiscsKeepTheLargerValueWhereTheyOverlap) {
    driver::Click(*window->ButtonCircle);
    // At (130, 130) the two discs meet: 128 stays, where adding them would give 192.
    ExpectCoverage({
        {100, 100, 128, "the first disc's centre"},
        {130, 130, 128, "inside both: the larger value stays"},
        {160, 160, 64, "the second disc only"},
        {40, 40, 0, "outside both"},
        {300, 300, 0, "outside both"},
    });
}

TEST_F(DevTestWindow, ShortLinesAreBlackAndTheRepeatedLineComposedTwice) {
    driver::Click(*window->ButtonLine2);
    std::vector<int> inkedPerRow(4);
    const int rows[] = {101, 151, 201, 251};
    for (int y = 0; y < window->ClientHeight(); ++y) {
        for (int x = 0; x < window->ClientWidth(); ++x) {
            const uint32_t c = driver::SurfacePixel(*window, x, y);
            // This button draws on plain white, not on the checkerboard, so anything else counts
            // as ink.
            if (c == 0xFFFFFFFFu) continue;
            // A row that is not in the list makes find return the end, which gives 4. The
            // assertion stops there, before 4 could index the counters.
            const int row = static_cast<int>(std::find(std::begin(rows), std::end(rows), y) - std::begin(rows));
            ASSERT_LT(row, 4) << "ink at (" << x << ", " << y << ")";
            EXPECT_TRUE(x >= 10 && x <= 13) << "ink at (" << x << ", " << y << ")";
            ++inkedPerRow[row];
            if (row < 3) {
                EXPECT_EQ(c, 0xFF000000u) << "(" << x << ", " << y << ")";
            } else {
                // White at half strength twice: 255, 127, 63; one composition would leave 127.
                const int grey = static_cast<int>(c & 0xFF);
                EXPECT_NEAR(grey, 63, 2) << "(" << x << ", " << y << ")";
            }
        }
    }
    // The loop above skips white pixels, so a window with no ink at all would pass it without this
    // count.
    for (int row = 0; row < 4; ++row) EXPECT_GT(inkedPerRow[row], 0) << "line " << row + 1 << " drew nothing";
}

TEST_F(DevTestWindow, StrokeDragsWithTheApplicationsToolAndCaptionsItsTime) {
    const struct {
        const char* tool;
        void (*choose)(CDidudTool&);
        bool paints;
    } cases[] = {
        {"brush", [](CDidudTool& t) { t = CDidudTool{}; }, true},
        // A rectangle selection from the first point to the last: nothing reaches the paper.
        {"rectangle selection", [](CDidudTool& t) { t.SetSelectRect(); }, false},
    };
    for (const auto& c : cases) {
        c.choose(DidudTool());
        // Reset for each tool, so the time left by the previous stroke cannot satisfy the pattern.
        window->SetCaption(u"Dev Test");
        driver::Click(*window->ButtonStroke);
        EXPECT_TRUE(std::regex_match(driver::Utf8(window->Caption()), std::regex("^-?[0-9]+ ms$")))
            << c.tool << ": " << driver::Utf8(window->Caption());
        // At a quarter of full size the canvas's centre (1500, 1500) shows at (375, 375) and the stroke's
        // top point (1500, 300) at (375, 75); the circle's centre lies 300 pixels from the path, past the
        // brush.
        EXPECT_EQ((driver::SurfacePixel(*window, 375, 75) & 0xFFFFFF) == 0, c.paints) << c.tool;
        // White here shows that the paper itself is on display, so the missing ink of the
        // selection case is not just an empty window.
        EXPECT_EQ(driver::SurfacePixel(*window, 375, 375), 0xFFFFFFFFu) << c.tool;
    }
    DidudTool() = CDidudTool{};
}

TEST_F(DevTestWindow, LeaksStopAtTheCapKeepTheirBlocksAndGiveThemBackWithTheWindow) {
    // Large blocks are 10,000,000 bytes: two fit under 25,500,000. The possible variant then goes
    // on in steps of 1,000,000, and five more fit, giving 25 MB in 7 blocks. With a heap that
    // fails after one block it ends at 10 MB.
    const struct {
        bool possible;
        int failAt;
        const char* caption;
        size_t blocks;
    } cases[] = {
        // A heap that fails only far beyond the cap, as under overcommit: the cap stops the test.
        {false, 1000, "20 MB", 2},
        {true, 1000, "25 MB", 7},
        {true, 1, "10 MB", 1},
    };
    for (const auto& c : cases) {
        // Outlives the window declared in the inner block, because closing that window hands its
        // blocks back to this heap; only afterwards can the heap be checked as empty.
        ScriptedHeap heap(c.failAt);
        {
            TFormDevTest test(nullptr);
            test.heap = &heap;
            test.leakCap = 25500000;
            driver::Click(c.possible ? *test.ButtonLeakPossible : *test.ButtonLeakRough);
            EXPECT_EQ(driver::Utf8(test.Caption()), c.caption);
            EXPECT_EQ(test.LeakedBlocks(), c.blocks);
            EXPECT_EQ(heap.live.size(), c.blocks);
        }
        EXPECT_TRUE(heap.live.empty());
    }
}

// ---- From the main window ------------------------------------------------------------------------------

// Where the x11 checks keep their grabs: test-output in the build tree that holds this binary.
std::filesystem::path DevWindowsGrabFolder() {
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    // Climbs from the binary's folder to the first one holding CMakeCache.txt, and stops short of
    // the root; a binary outside a build tree falls back to the temporary folder.
    for (std::filesystem::path p = self.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
        if (std::filesystem::exists(p / "CMakeCache.txt")) return p / "test-output" / "ui_dev_windows";
    }
    return std::filesystem::temp_directory_path() / "ui_dev_windows";
}

class DevWindowsFromHelp : public main_test::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Both developer windows are created and bound before Open; FormDevBench and FormDevTest
        // then name them.
        bench = BindWindow(new TFormDevBench(Application));
        test = BindWindow(new TFormDevTest(Application));
        Open();
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        delete test;
        delete bench;
    }
    const ScopedSurfacePresenter presenter{&QtSurfacePresenter()};
    TFormDevBench* bench = nullptr;
    TFormDevTest* test = nullptr;
};

TEST_F(DevWindowsFromHelp, BenchOpensModallyAndTheTestWindowOnlyPastItsRule) {
    EXPECT_EQ(FormDevBench, bench);
    EXPECT_EQ(FormDevTest, test);
    bench->size = TDevBenchSize::Quick();
    std::vector<std::string> labels;
    {
        driver::Session session;
        // The handler is registered before the action runs, because a modal window holds Execute
        // until it is closed. The handler must therefore close it, and it copies the labels while
        // the memo is at hand.
        session.ExpectModal(u"FormDevBench", [&](TForm& f) {
            auto& shown = static_cast<TFormDevBench&>(f);
            driver::Click(*shown.ButtonFillTest1);
            labels = DevWindowsLabels(*shown.Memo);
            shown.Close();
        });
        EXPECT_TRUE(form->Action(u"ActionHelpDevBench")->Execute());
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Fill Once: ", "Fill Pixels: "}));

    // The menu keeps Test... disabled, and the action with it; the command itself still opens the window.
    form->HelpItemClick();
    EXPECT_FALSE(form->MenuItem(u"HelpDevTestItem")->Enabled());
    EXPECT_TRUE(form->MenuItem(u"HelpDevBenchItem")->Enabled());
    TAction* action = form->Action(u"ActionHelpDevTest");
    // Filled in by the handler below and compared once the window has closed.
    uint32_t centre = 0, second = 0, outside = 0;
    {
        driver::Session session;
        // Tried before a modal window is expected: the disabled action must return false and open
        // nothing.
        EXPECT_FALSE(action->Execute());
        session.ExpectModal(u"FormDevTest", [&](TForm& f) {
            auto& shown = static_cast<TFormDevTest&>(f);
            driver::Click(*shown.ButtonCircle);
            centre = driver::SurfacePixel(shown, 100, 100);
            second = driver::SurfacePixel(shown, 160, 160);
            outside = driver::SurfacePixel(shown, 300, 300);
            const std::filesystem::path folder = DevWindowsGrabFolder();
            std::filesystem::create_directories(folder);
            EXPECT_TRUE(SavePng32((folder / "test_circle.png").u16string(), shown.Picture(), nullptr));
            shown.Close();
        });
        // Calling the handler directly bypasses the enabled check in Execute. The assertion comes
        // first so that an unset handler is not called.
        ASSERT_TRUE(action->OnExecute);
        action->OnExecute(action);
    }
    // Black at 128 and at 64 over the light greys, and the bare checkerboard.
    CImage32 checker(test->ClientWidth(), test->ClientHeight());
    checker.FillChecker(TBpp32{0xFFF8F8F8u}, TBpp32{0xFFF0F0F0u}, 16);
    EXPECT_TRUE(DevWindowsNear(centre, DevWindowsInked(checker, 100, 100, 128))) << std::hex << centre;
    EXPECT_TRUE(DevWindowsNear(second, DevWindowsInked(checker, 160, 160, 64))) << std::hex << second;
    // No ink reaches this point, so no rounding is involved and the colour must match exactly.
    EXPECT_EQ(outside, checker.PixelGet(300, 300).c);
}

}  // namespace
}  // namespace vuvo
