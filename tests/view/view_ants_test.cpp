/*
 * Checks how the outline of a selection is painted as moving dashes. The outline comes from
 * select->ants, OnAnts draws it for one phase into view.ants->scratch, and a counting presenter
 * receives the finished image; the tests read scratch and count the copies. The window image and
 * view cache are grey beforehand, so an ant is a pixel that is not grey. What OnAnts returns does
 * not tell whether it painted: it can give true with no copy made.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/document/engine.h"
#include "engine/selection/select.h"
#include "engine/settings/system.h"
#include "platform/surface_presenter.h"
#include "view/ants/view_ants.h"
#include "view/view.h"

namespace vuvo {
namespace {

class CountingPresenter : public SurfacePresenter {
public:
    bool PresentOnWindow(HWND, int, int, const TPresentedPixels&) override {
        ++calls;
        return true;
    }
    bool PresentOnCanvas(HDC, int, int, const TPresentedPixels&) override { return false; }
    int calls = 0;
};

// The handle names no window. It works because the presenter ignores it, so it must not reach a
// real window call.
HWND FakeWindow() { return reinterpret_cast<HWND>(0x1234); }
constexpr TBpp32 kAntsGrey = Bpp32(0xFF808080u);
constexpr TBpp32 kW = Bpp32(0xFFFFFFFFu);
constexpr TBpp32 kB = Bpp32(0xFF000000u);

// A 100 x 60 document in a 200 x 100 window at 100 %, rulers off, the window image grey.
class ViewAntsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(doc.Initialize(100, 60, kLayer32));
        view.Initialize(&doc);
        view.ResizeView(200, 100);
        system.rulerShow = false;
        view.Window()->Fill(kAntsGrey);
        view.ViewCache()->Fill(kAntsGrey);
        select = doc.ActiveSelect();
        ASSERT_NE(select, nullptr);
        view.ImageToClient(0, 0, &ox, &oy);
    }
    void SelectRect(int x, int y, int w, int h) { select->ants.GetRegionRect(&select->mask, x, y, w, h); }
    TBpp32 At(int ix, int iy) const {
        return view.ants->scratch.PixelGet(static_cast<int>(ox) + ix, static_cast<int>(oy) + iy);
    }
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc{&align, &system};
    CDidudView view;
    CDidudSelect* select = nullptr;
    CountingPresenter presenter;
    // Declared after presenter, so it is destroyed first and does not outlive the object it points
    // to.
    ScopedSurfacePresenter scope{&presenter};
    double ox = 0.0, oy = 0.0;
};

TEST_F(ViewAntsTest, NothingToPaintGivesFalseOrTrueWithoutPainting) {
    EXPECT_FALSE(view.ants->OnAnts(FakeWindow(), 0, 0, 0, false, false));  // empty outline
    SelectRect(10, 10, 20, 20);
    system.antsShown = false;
    EXPECT_FALSE(view.ants->OnAnts(FakeWindow(), 0, 0, 0, false, false));
    system.antsShown = true;
    system.selectPen = true;  // quick mask
    EXPECT_FALSE(view.ants->OnAnts(FakeWindow(), 0, 0, 0, false, false));
    system.selectPen = false;
    // This setting returns true without a copy; the same call with the fifth argument true does
    // make one.
    system.selectView = 2;  // colour only
    EXPECT_TRUE(view.ants->OnAnts(FakeWindow(), 0, 0, 0, false, false));
    EXPECT_EQ(presenter.calls, 0);
    EXPECT_TRUE(view.ants->OnAnts(FakeWindow(), 0, 0, 0, true, false));
    EXPECT_EQ(presenter.calls, 1);
}

// Short and long outlines alike go through one image shown in one copy; only the long one leaves the
// view cache holding the ants.
TEST_F(ViewAntsTest, EveryOutlineGoesThroughTheImageInOneCopy) {
    for (int count : {4, 19999, 20000}) {
        SCOPED_TRACE(count);
        select->ants.segments.assign(count, TAntsData{});
        // The segments pile up on 50 places of row 5, so the count grows while the picture stays
        // small.
        for (int i = 0; i < count; ++i) select->ants.segments[i] = {i % 50, 5, false};
        select->ants.width = 100;
        select->ants.height = 60;
        // A long outline leaves ants in the view cache, so it is made grey again for each count.
        view.ViewCache()->Fill(kAntsGrey);
        presenter.calls = 0;
        ASSERT_TRUE(view.ants->OnAnts(FakeWindow(), 0, 0, 0, false, false));
        EXPECT_EQ(presenter.calls, 1);
        EXPECT_EQ(view.ants->antsByImage, 1);
        const TBpp32 cache = view.ViewCache()->PixelGet(static_cast<int>(ox) + 1, static_cast<int>(oy) + 5);
        EXPECT_EQ(cache == kAntsGrey, count <= kAntsLongOutline);
    }
}

TEST_F(ViewAntsTest, DashOfFourShiftsOnePixelPerPhaseAndRepeatsAfterEight) {
    SelectRect(10, 10, 40, 20);
    ASSERT_TRUE(view.ants->OnAnts(FakeWindow(), 0, 0, 0, false, false));
    std::vector<TBpp32> top0;
    for (int x = 10; x < 50; ++x) top0.push_back(At(x, 10));
    for (TBpp32 c : top0) EXPECT_TRUE(c == kW || c == kB);
    int runs = 1;
    for (size_t i = 1; i < top0.size(); ++i) runs += top0[i] != top0[i - 1];
    EXPECT_GE(runs, 9);  // 40 pixels in runs of four
    ASSERT_TRUE(view.ants->OnAnts(FakeWindow(), 1, 0, 0, false, false));
    // Phase 1 shows at x what phase 0 showed at x + 1. The loop ends at 48 because the kept row
    // has no pixel after 49.
    for (int x = 10; x < 49; ++x) EXPECT_EQ(At(x, 10), top0[x - 10 + 1]) << x;
    // Eight phases are one white and one black run of four, so the pattern is the same again.
    ASSERT_TRUE(view.ants->OnAnts(FakeWindow(), 8, 0, 0, false, false));
    for (int x = 10; x < 50; ++x) EXPECT_EQ(At(x, 10), top0[x - 10]) << x;
}

TEST_F(ViewAntsTest, RightAndBottomBordersArePaintedOnTheLastPixelInside) {
    SelectRect(0, 0, 100, 60);
    ASSERT_TRUE(view.ants->OnAnts(FakeWindow(), 0, 0, 0, false, false));
    // The right border would fall on column 100 and the bottom one on row 60, both outside the
    // canvas, so they move in by one pixel.
    EXPECT_NE(At(99, 30), kAntsGrey);
    EXPECT_EQ(At(100, 30), kAntsGrey);
    EXPECT_NE(At(50, 59), kAntsGrey);
    EXPECT_EQ(At(50, 60), kAntsGrey);
    // Inside the mask, the right edge of a smaller selection stays on its own column.
    SelectRect(10, 10, 20, 20);
    ASSERT_TRUE(view.ants->OnAnts(FakeWindow(), 0, 0, 0, false, false));
    EXPECT_NE(At(30, 15), kAntsGrey);
    EXPECT_EQ(At(29, 15), kAntsGrey);
}

TEST_F(ViewAntsTest, NothingIsPaintedUnderTheRulers) {
    system.rulerShow = true;
    view.info->zoom = 4.0;
    view.SetViewAt(0, 0, 10, 10);
    SelectRect(2, 2, 20, 10);  // window (18, 18) to (98, 58): across the rulers' inner edges
    ASSERT_TRUE(view.ants->OnAnts(FakeWindow(), 0, 0, 0, false, false));
    // Counts the ants, since the ruler check would also pass if nothing were painted at all.
    int painted = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            const bool ant = view.ants->scratch.PixelGet(x, y) != kAntsGrey;
            painted += ant;
            if (x < kRulerSize || y < kRulerSize) {
                EXPECT_FALSE(ant) << x << "," << y;
            }
        }
    EXPECT_GT(painted, 0);
}

}  // namespace
}  // namespace vuvo
