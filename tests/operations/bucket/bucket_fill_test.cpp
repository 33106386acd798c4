/*
 * Exercises EventFillBucket: which pixels a click fills, when it refuses, and what it leaves in
 * the undo history. StartBox draws a closed outline and connects the control to the context; tests
 * then adjust the control before Click passes position, colour, spread and progress on. Results
 * are read from the active layer and the undo count, where a successful fill adds one record.
 * Refused and cancelled clicks must add none, and the event lock must end as it was before the
 * click.
 */
#include "operations/bucket/bucket_fill.h"

#include "tests/operations/bucket/ops_probe.h"
#include "engine/tool/didud_control.h"
#include "tests/operations/operation_fixture.h"

namespace vuvo {
namespace {

constexpr TBpp32 kBlack = Bpp32(0xFF000000);
constexpr TBpp32 kRed = Bpp32(0xFFFF0000);

// A 64 x 64 canvas whose layer carries a one-pixel black square outline from (10, 10) to (30, 30).
class BucketTest : public OperationTest {
public:
    void StartBox(int32_t type = kLayer32) {
        Start(64, 64, type);
        // These are only starting values. A test that needs another protection or reference sets
        // it after StartBox, or the change is overwritten.
        control.bucketProtect = true;
        control.bucketRef = kBucketMerged;
        context.control = &control;
        // Each side is 21 long, so it runs from 10 through 30 and the corners overlap. The outline
        // is closed and its interior is 11 to 29.
        Line(10, 10, 21, 1);
        Line(10, 30, 21, 1);
        Line(10, 10, 1, 21);
        Line(30, 10, 1, 21);
    }
    void Line(int x, int y, int w, int h) {
        CDidudLayer* l = doc.ActiveLayer();
        // Each layer type keeps its pixels in a different image, so the line is drawn with that
        // type's full value.
        switch (l->type) {
            case kLayer32: {
                CFillInfo<TBpp32> info;
                info.color = kBlack;
                l->image32.Fill(&info, x, y, w, h);
                break;
            }
            case kLayer8: {
                CFillInfo<TBpp8> info;
                info.color = TBpp8{255};
                l->image8.Fill(&info, x, y, w, h);
                break;
            }
            default: {
                CFillInfo<TBpp1> info;
                info.color = TBpp1{1};
                l->image1.Fill(&info, x, y, w, h);
                break;
            }
        }
    }
    // Reads the 32-bit image only; tests on other layer types go through Filled.
    uint32_t Pixel(int x, int y) { return doc.ActiveLayer()->image32.PixelGet(x, y).c; }
    // Whether the layer pixel carries the fill (red, some density or a set bit).
    bool Filled(int x, int y) {
        // On a 32-bit layer a drawn line is black and does not count as filled. On the 8-bit and
        // 1-bit layers the line itself reads as filled, so tests there must probe beside it, not
        // on it.
        const CDidudLayer* l = doc.ActiveLayer();
        switch (l->type) {
            case kLayer32: return l->image32.PixelGet(x, y).c == kRed.c;
            case kLayer8: return l->image8.PixelGet(x, y).c != 0;
            default: return l->image1.PixelGet(x, y).c == 1;
        }
    }
    void Click(int x, int y, int spread = 0, TProgressCallback progress = nullptr, TBpp32 colour = kRed) {
        EventFillBucket(context, x, y, colour, 255, spread, progress);
    }

    CDidudControl control;
};

TEST_F(BucketTest, ProtectionRefusesBlackUnlessCtrlAndReadsTransparencyAsWhite) {
    StartBox();
    // With protection on and Ctrl up, a click on black is refused and leaves no record.
    Click(20, 10);  // on the black outline
    EXPECT_EQ(undo.Count(), 0);
    EXPECT_EQ(Pixel(20, 10), kBlack.c);

    Click(20, 20);  // transparent inside: composited on white, so no line art
    EXPECT_EQ(undo.Count(), 1);
    EXPECT_EQ(LastLabel(), "Fill (Bucket)");
    EXPECT_EQ(Pixel(11, 11), kRed.c);
    EXPECT_EQ(Pixel(29, 29), kRed.c);
    EXPECT_EQ(Pixel(5, 5), 0u);
    EXPECT_EQ(Pixel(10, 20), kBlack.c);

    {
        test::CtrlHeld ctrl;
        // keys is declared after ctrl and so is destroyed first, before the object it points to.
        // The block keeps Ctrl from reaching the clicks below.
        const ScopedUiServices keys(&ctrl);
        Click(20, 10);
    }
    EXPECT_EQ(undo.Count(), 2);
    EXPECT_EQ(Pixel(20, 10), kRed.c);
    EXPECT_EQ(Pixel(10, 30), kRed.c);  // the whole outline: one 4-connected run of black

    control.bucketProtect = false;
    // Outline and interior are the same red by now, so the click clears them as one region, out to
    // the far corner at (30, 30).
    Click(20, 10, 0, nullptr, Bpp32(0));  // the transparent colour erases
    EXPECT_EQ(undo.Count(), 3);
    EXPECT_EQ(Pixel(30, 30), 0u);
}

TEST_F(BucketTest, SpreadGrowsTheRegionByASquareAndZeroKeepsIt) {
    StartBox();
    Click(20, 20, 0);
    EXPECT_EQ(Pixel(11, 20), kRed.c);
    EXPECT_EQ(Pixel(10, 20), kBlack.c);
    // The second click has to start from the bare outline, or it would meet red instead of
    // transparent pixels.
    ASSERT_TRUE(undo.PopUndo(doc));

    Click(20, 20, 3);
    // Interior 11..29 grown by 3 along x and y: 8..32, corners included.
    for (const auto& [x, y] : {std::pair{8, 8}, {32, 32}, {8, 32}, {20, 8}, {10, 20}}) EXPECT_EQ(Pixel(x, y), kRed.c);
    // These points lie one pixel past the grown square, at 7 and 33, so a spread of 4 would fail
    // here.
    for (const auto& [x, y] : {std::pair{7, 20}, {33, 20}, {20, 7}, {7, 7}}) EXPECT_EQ(Pixel(x, y), 0u);
}

TEST_F(BucketTest, CancelledSpreadChangesNothing) {
    StartBox();
    const test::CancelProbe probe(1);
    Click(20, 20, 3, &test::CancelProbe::Callback);
    // Shows that the spread really consulted the callback, so the empty result below comes from
    // the cancel.
    EXPECT_GT(probe.Calls(), 0);
    EXPECT_EQ(undo.Count(), 0);
    // Even the clicked pixel stays clear: no part of the fill is applied before the spread is
    // complete.
    EXPECT_EQ(Pixel(20, 20), 0u);
    EXPECT_FALSE(EventLocked());
}

TEST_F(BucketTest, SelectionBoundsTheFillAndAClickOutsideDoesNothing) {
    StartBox();
    // The selection covers x 0 to 14, which takes in only the left strip of the interior, x 11 to
    // 14.
    SelectBox(0, 0, 15, 64);
    // The region would overlap the selection, but the clicked point itself lies outside it, and
    // that alone refuses the fill.
    Click(20, 20);  // inside the box but outside the selection
    Click(40, 40);  // neither
    EXPECT_EQ(undo.Count(), 0);

    Click(12, 20);
    EXPECT_EQ(undo.Count(), 1);
    EXPECT_EQ(Pixel(14, 20), kRed.c);
    EXPECT_EQ(Pixel(15, 20), 0u);  // the region goes on, the selection does not
    EXPECT_EQ(Pixel(5, 5), 0u);    // selected, but outside the region
}

TEST_F(BucketTest, ActiveLayerReferenceOnAnOffsetLayerFillsAtTheCanvasPosition) {
    for (const int32_t type : {kLayer32, kLayer8, kLayer1}) {
        SCOPED_TRACE(type);
        Start(256, 64, type);
        control.bucketProtect = false;
        control.bucketRef = kBucketActiveLayer;
        context.control = &control;
        CDidudLayer* layer = doc.ActiveLayer();
        // The layer's left edge sits at canvas x 128, so clicks and layer pixels differ by that
        // amount.
        layer->ofsx = 128;
        Line(10, 0, 1, 64);  // layer x 10 is canvas x 138
        // Canvas x 130 is layer x 2, to the left of the line. The line spans all 64 rows, so the
        // fill is expected in layer columns 0 to 9 and cannot go round it.
        Click(130, 5);
        EXPECT_EQ(undo.Count(), 1);
        EXPECT_TRUE(Filled(0, 5));
        EXPECT_TRUE(Filled(9, 63));
        EXPECT_FALSE(Filled(11, 5));
        EXPECT_FALSE(Filled(120, 5));
        ASSERT_TRUE(undo.PopUndo(doc));
        EXPECT_FALSE(Filled(0, 5));
    }
}

TEST_F(BucketTest, RefusalsLeaveLayerHistoryAndLockAlone) {
    struct Refusal {
        const char* name;
        void (*set)(BucketTest&);
    };
    const Refusal refusals[] = {
        {"hidden", [](BucketTest& t) { t.doc.ActiveLayer()->visible = false; }},
        {"locked", [](BucketTest& t) { t.doc.ActiveLayer()->locked = true; }},
        {"other reference", [](BucketTest& t) { t.control.bucketRef = 2; }},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        StartBox();
        // Runs after StartBox, which would otherwise set bucketRef back to kBucketMerged.
        r.set(*this);
        Click(20, 20);
        EXPECT_EQ(undo.Count(), 0);
        EXPECT_EQ(Pixel(20, 20), 0u);
        EXPECT_FALSE(EventLocked());
    }
    StartBox();
    SetEventLocked(true);
    Click(20, 20);
    // The lock was held before the click, so the refused click must not release it.
    EXPECT_TRUE(EventLocked());
    EXPECT_EQ(undo.Count(), 0);
    SetEventLocked(false);

    // A document without layers: nothing to sample or fill.
    ASSERT_TRUE(doc.Initialize(64, 64));
    ASSERT_EQ(doc.ActiveLayer(), nullptr);
    Click(20, 20, 2);
    EXPECT_EQ(undo.Count(), 0);
    EXPECT_FALSE(EventLocked());
}

TEST_F(BucketTest, GapClosingStopsAtABrokenOutline) {
    StartBox();
    // Open the outline by a two-pixel gap; the plain fill leaks out, the gap-closing one does not.
    CFillInfo<TBpp32> clear;
    clear.color = Bpp32(0);
    clear.operation = 0;
    // Opens the right side at (30, 19) and (30, 20), level with the point clicked next.
    doc.ActiveLayer()->image32.Fill(&clear, 30, 19, 1, 2);
    Click(20, 20);
    EXPECT_EQ(Pixel(40, 40), kRed.c);
    // Undo takes back the leaked fill only; the gap was cut straight into the image before that
    // click and stays.
    ASSERT_TRUE(undo.PopUndo(doc));

    // The setting matches the width of the gap, two pixels, so the same click now stays inside.
    control.bucketGap = 2;
    Click(20, 20);
    EXPECT_EQ(undo.Count(), 1);
    EXPECT_EQ(Pixel(20, 20), kRed.c);
    EXPECT_EQ(Pixel(40, 40), 0u);
}

}  // namespace
}  // namespace vuvo
