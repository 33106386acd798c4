/*
 * Checks growing, shrinking and evening out the ink of 1-bit and 8-bit layers, with and without a
 * selection. Each test paints a small shape, runs one operation, reads pixels on both sides of the
 * expected edge and mostly undoes the step to see the old pixels return. The fixture's doc, undo
 * and context are shared by the helpers, which act on whatever layer is active.
 */
#include "operations/layer_grow/layer_grow.h"

#include "tests/operations/operation_fixture.h"

namespace vuvo {
namespace {

class LayerGrowTest : public OperationTest {
public:
    CDidudLayer* Layer() { return doc.ActiveLayer(); }
    void Paint8(int x, int y, int w, int h, uint8_t v) {
        CFillInfo<TBpp8> info;
        info.color = TBpp8{v};
        Layer()->image8.Fill(&info, x, y, w, h);
    }
    // A fill of one pixel, used as the seed whose growth shows the shape of the brush.
    void Set1(int x, int y) {
        CFillInfo<TBpp1> info;
        info.color = TBpp1{1};
        Layer()->image1.Fill(&info, x, y, 1, 1);
    }
    int Bit(int x, int y) { return Layer()->image1.PixelGet(x, y).c; }
    int Ink(int x, int y) { return Layer()->image8.PixelGet(x, y).c; }
};

TEST_F(LayerGrowTest, OneBitDotGrowsToADiscOrASquare) {
    struct Case {
        bool rounded;
        // (dx, dy) from the dot and whether that pixel is set after growing by 3.
        std::vector<std::array<int, 3>> pixels;
    };
    // The square takes in each offset up to 3 on both axes. The disc needs dx² + dy² to stay
    // within 3² = 9: (2, 2) gives 8 and is set, (-3, 2) gives 13 and is not.
    const Case cases[] = {
        {false, {{3, 3, 1}, {-3, -3, 1}, {3, 0, 1}, {4, 0, 0}, {0, -4, 0}}},
        {true, {{3, 0, 1}, {0, -3, 1}, {2, 2, 1}, {3, 3, 0}, {-3, 2, 0}, {4, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rounded ? "rounded" : "square");
        Start(200, 200, kLayer1);
        Set1(100, 100);
        EventLayerExtend(context, 3, c.rounded, nullptr);
        EXPECT_EQ(undo.Count(), 1);
        EXPECT_EQ(LastLabel(), "Layer (Extend)");
        for (const auto& p : c.pixels) EXPECT_EQ(Bit(100 + p[0], 100 + p[1]), p[2]) << p[0] << "," << p[1];
        ASSERT_TRUE(undo.PopUndo(doc));
        EXPECT_EQ(Bit(103, 100), 0);
        EXPECT_EQ(Bit(100, 100), 1);
    }
}

TEST_F(LayerGrowTest, ShrinkErodesAndUndoRestores) {
    Start(200, 200, kLayer8);
    Paint8(20, 20, 20, 20, 180);
    // The box covers 20 to 39; taking 3 off each side leaves 23 to 36, so 22 and 37 are the first
    // empty pixels.
    EventLayerShrink(context, 3, false, nullptr);
    EXPECT_EQ(LastLabel(), "Layer (Shrink)");
    EXPECT_EQ(Ink(23, 23), 180);
    EXPECT_EQ(Ink(22, 30), 0);
    EXPECT_EQ(Ink(36, 36), 180);
    EXPECT_EQ(Ink(37, 30), 0);
    ASSERT_TRUE(undo.PopUndo(doc));
    EXPECT_EQ(Ink(20, 20), 180);
}

TEST_F(LayerGrowTest, SelectionLimitsTheGrowthAndBlendsPartialMaskValues) {
    Start(256, 128, kLayer8);
    // Rows 60 to 63 are inked, so growing by 2 reaches row 58 and leaves row 57 empty.
    Paint8(0, 60, 256, 4, 200);   // a stroke across the middle of the canvas
    SelectBox(0, 0, 100, 128);     // fully selected
    SelectBox(100, 0, 28, 128, 128);  // half selected up to the middle
    EventLayerExtend(context, 2, false, nullptr);
    EXPECT_EQ(undo.Count(), 1);
    EXPECT_EQ(Ink(50, 58), 200);
    EXPECT_EQ(Ink(50, 57), 0);
    // Half selected, the new ink is blended between 0 and 200: 200 * 128 / 255 is about 100.
    EXPECT_NEAR(Ink(110, 58), 100, 2);
    EXPECT_EQ(Ink(200, 58), 0);  // outside the selection
    EXPECT_EQ(Ink(200, 61), 200);
    ASSERT_TRUE(undo.PopUndo(doc));
    EXPECT_EQ(Ink(50, 58), 0);
    EXPECT_EQ(Ink(110, 58), 0);
}

TEST_F(LayerGrowTest, HomogeniseGivesPaintedPixelsOneDensityWithinTheSelection) {
    Start(256, 128, kLayer8);
    Paint8(10, 10, 10, 10, 30);
    Paint8(150, 10, 10, 10, 250);
    // Densities 30 and 250 both become 128, while empty pixels stay empty.
    EventLayerHomogen(context, 128, nullptr);
    EXPECT_EQ(LastLabel(), "Layer (Homogenize)");
    EXPECT_EQ(Ink(15, 15), 128);
    EXPECT_EQ(Ink(155, 15), 128);
    EXPECT_EQ(Ink(50, 50), 0);
    ASSERT_TRUE(undo.PopUndo(doc));

    // The selection ends at column 99, so the second box at 150 keeps its 250.
    SelectBox(0, 0, 100, 128);
    EventLayerHomogen(context, 90, nullptr);
    EXPECT_EQ(Ink(15, 15), 90);
    EXPECT_EQ(Ink(155, 15), 250);
    ASSERT_TRUE(undo.PopUndo(doc));
    EXPECT_EQ(Ink(15, 15), 30);
}

TEST_F(LayerGrowTest, LockedLayersOtherKindsAndTheEditLockChangeNothing) {
    struct Case {
        const char* name;
        int32_t type;
        // A plain function pointer is enough, as the lambdas capture nothing and get the test as
        // an argument.
        void (*set)(LayerGrowTest&);
        bool changes;
    };
    const Case cases[] = {
        {"locked", kLayer8, [](LayerGrowTest& t) { t.Layer()->locked = true; }, false},
        {"edit lock", kLayer8, [](LayerGrowTest&) { SetEventLocked(true); }, false},
        {"hidden still changes", kLayer8, [](LayerGrowTest& t) { t.Layer()->visible = false; }, true},
        {"32-bit", kLayer32, [](LayerGrowTest&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(128, 128, c.type);
        if (c.type == kLayer8) Paint8(50, 50, 4, 4, 100);
        // Runs after Start, because it changes the layer that Start has just made.
        c.set(*this);
        EventLayerExtend(context, 2, true, nullptr);
        EventLayerShrink(context, 1, false, nullptr);
        EventLayerHomogen(context, 7, nullptr);
        // The edit lock is global, so it is released before the next case paints and runs.
        SetEventLocked(false);
        // A layer that may change gets one record per operation, three in all, and ends at 7, the
        // density set last.
        EXPECT_EQ(undo.Count(), c.changes ? 3 : 0);
        if (c.type == kLayer8) {
            EXPECT_EQ(Ink(50, 50), c.changes ? 7 : 100);
        }
    }
}

}  // namespace
}  // namespace vuvo
