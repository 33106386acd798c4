/*
 * Checks filling and clearing of the selected area, and filling of a band along the selection's
 * border, on layers of different depths. A typical test starts a document, puts ink and a
 * selection in place, runs the operation, then compares its return value, the undo history and
 * single pixels. With nothing selected, fill and clear act on the whole layer. Selections use
 * canvas positions while pixels and undo rectangles use layer positions, so the layer's offset has
 * to be subtracted between them.
 */
#include "operations/fill/select_fill.h"

#include "engine/services/view_services.h"
#include "engine/update_flags.h"
#include "operation_fixture.h"
#include "operations/selection/select_commands.h"

namespace vuvo {
namespace {

// In these tests fill and clear return this value when they are accepted, even on a vector layer
// where nothing changes; a refusal returns 0.
constexpr int kFlags = 0x221;
constexpr TBpp32 kSelectRed = Bpp32(0xFFFF0000);
// The top byte is alpha, here 0x80, so the protect alpha cases can tell a kept alpha from a newly
// written 0xFF.
constexpr TBpp32 kHalfBlue = Bpp32(0x800000FF);

class SelectFillTest : public OperationTest {
public:
    CDidudLayer* Layer() { return doc.ActiveLayer(); }
    // Ink of a layer pixel: 32-bit as the whole pixel, 8-bit density, the 1-bit bit.
    uint32_t Ink(int x, int y) {
        const CDidudLayer* l = doc.ActiveLayer();
        switch (l->type) {
            case kLayer32: return l->image32.PixelGet(x, y).c;
            case kLayer8: return l->image8.PixelGet(x, y).c;
            // Reached for each type not named above; the tests here use it for kLayer1.
            default: return l->image1.PixelGet(x, y).c;
        }
    }
    // Writes to the 32-bit image whatever the type of the layer, so Ink sees the result only on a
    // kLayer32 layer.
    void Paint32(int x, int y, int w, int h, TBpp32 c) {
        CFillInfo<TBpp32> info;
        info.color = c;
        Layer()->image32.Fill(&info, x, y, w, h);
    }
};

struct FillCase {
    const char* name;
    int32_t type;
    bool protectAlpha;
    bool selection;  // a 10 x 10 box at (20, 20); otherwise nothing selected
    bool clear;
    const char* label;
    // Pixels (x, y, expected ink) after the operation.
    std::vector<std::array<uint32_t, 3>> pixels;
};

TEST_F(SelectFillTest, FillAndClearByDepthSelectionAndProtectAlpha) {
    // The ink covers 0 to 24 and the selection 20 to 29, so (22, 22) is painted and selected, (27,
    // 27) only selected and (5, 5) only painted. With protect alpha the fill replaces the colour
    // and keeps alpha: 0x800000FF becomes 0x80FF0000, and an empty pixel becomes 0x00FF0000, still
    // with alpha 0. On 8-bit layers red is stored as density 255 - 76 = 179.
    const FillCase cases[] = {
        {"32 fill selected", kLayer32, false, true, false, "Fill (Selected)",
         {{20, 20, 0xFFFF0000}, {29, 29, 0xFFFF0000}, {30, 20, 0}, {5, 5, 0x800000FF}}},
        {"32 fill selected, protect alpha", kLayer32, true, true, false, "Fill (Selected)",
         {{27, 27, 0x00FF0000}, {22, 22, 0x80FF0000}, {5, 5, 0x800000FF}}},
        {"32 fill whole", kLayer32, false, false, false, "Fill (Selected)",
         {{0, 0, 0xFFFF0000}, {5, 5, 0xFFFF0000}, {199, 99, 0xFFFF0000}}},
        {"32 fill whole, protect alpha", kLayer32, true, false, false, "Fill (Selected)",
         {{0, 50, 0x00FF0000}, {5, 5, 0x80FF0000}}},
        {"32 clear selected", kLayer32, false, true, true, "Clear (Selected)", {{2, 2, 0x800000FF}, {22, 22, 0}}},
        {"32 clear whole", kLayer32, false, false, true, "Clear (Selected)", {{2, 2, 0}, {25, 25, 0}}},
        {"8 fill selected", kLayer8, false, true, false, "Fill (Selected)", {{20, 20, 255 - 76}, {30, 30, 0}}},
        {"8 fill whole", kLayer8, false, false, false, "Fill (Selected)", {{0, 0, 255 - 76}, {150, 90, 255 - 76}}},
        {"8 clear selected", kLayer8, false, true, true, "Clear (Selected)", {{22, 22, 0}, {2, 2, 90}}},
        {"1 fill selected", kLayer1, false, true, false, "Fill (Selected)", {{20, 20, 1}, {30, 30, 0}}},
        {"1 fill whole", kLayer1, false, false, false, "Fill (Selected)", {{0, 0, 1}, {199, 99, 1}}},
        {"1 clear whole", kLayer1, false, false, true, "Clear (Selected)", {{0, 0, 0}}},
        {"1 clear selected", kLayer1, false, true, true, "Clear (Selected)", {{22, 22, 0}, {2, 2, 1}}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start(200, 100, c.type);
        Layer()->protectAlpha = c.protectAlpha;
        // Each depth gets the same 25 x 25 square in its own pixel type. It is drawn straight into
        // the image, so it adds no undo step to the count checked below.
        if (c.type == kLayer32) Paint32(0, 0, 25, 25, kHalfBlue);
        if (c.type == kLayer8) {
            CFillInfo<TBpp8> info;
            info.color = TBpp8{90};
            Layer()->image8.Fill(&info, 0, 0, 25, 25);
        }
        if (c.type == kLayer1) {
            CFillInfo<TBpp1> info;
            info.color = TBpp1{1};
            Layer()->image1.Fill(&info, 0, 0, 25, 25);
        }
        if (c.selection) SelectBox(20, 20, 10, 10);
        const int flags = c.clear ? EventClearSelect(context) : EventFillSelect(context, kSelectRed);
        EXPECT_EQ(flags, kFlags);
        EXPECT_EQ(undo.Count(), 1);
        EXPECT_EQ(LastLabel(), c.label);
        for (const auto& p : c.pixels) EXPECT_EQ(Ink(p[0], p[1]), p[2]) << p[0] << "," << p[1];
    }
}

TEST_F(SelectFillTest, WhiteFillStillSetsBitsOnOneBitLayers) {
    Start(200, 100, kLayer1);
    SelectBox(5, 5, 3, 3);
    // The colour plays no part on a 1-bit layer: a fill sets the bit, even for white.
    EXPECT_EQ(EventFillSelect(context, Bpp32(0xFFFFFFFF)), kFlags);
    EXPECT_EQ(Ink(6, 6), 1u);
}

TEST_F(SelectFillTest, SelectAllTakesTheUniformPath) {
    Start(300, 300, kLayer32);
    EventSelectAll(context);
    // Selecting all is an undo step of its own; dropping it lets the count below cover the fills
    // alone.
    undo.Clear();
    EXPECT_EQ(EventFillSelect(context, kSelectRed), kFlags);
    // The whole cell has one colour and is held without a tile; reading a pixel from such a cell
    // must still give red.
    EXPECT_EQ(Layer()->image32.Tile(1, 1), nullptr);
    EXPECT_EQ(Ink(299, 299), 0xFFFF0000u);
    // The border needs a selection with tiles.
    EXPECT_EQ(EventFillSelectBorder(context, kSelectRed, kBorderInside, 2, false, nullptr), 0);
    EXPECT_EQ(undo.Count(), 1);
}

TEST_F(SelectFillTest, RefusalsPushNothingAndChangeNothing) {
    struct Refusal {
        const char* name;
        void (*set)(SelectFillTest&);
    };
    // The lambdas capture nothing, so they convert to plain function pointers and receive the
    // fixture as their argument.
    const Refusal refusals[] = {
        {"hidden", [](SelectFillTest& t) { t.Layer()->visible = false; }},
        {"locked", [](SelectFillTest& t) { t.Layer()->locked = true; }},
        {"dragging", [](SelectFillTest& t) { t.context.dragging = true; }},
        {"edit lock", [](SelectFillTest&) { SetEventLocked(true); }},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        Start(200, 100, kLayer32);
        // Reset by hand, because the context is shared by all passes and an earlier case may have
        // set the flag.
        context.dragging = false;
        SelectBox(20, 20, 10, 10);
        r.set(*this);
        EXPECT_EQ(EventFillSelect(context, kSelectRed), 0);
        EXPECT_EQ(EventClearSelect(context), 0);
        // Border fill during a drag is left unchecked, so this test promises nothing about it.
        // Going through std::string compares the text and not the pointers.
        if (std::string(r.name) != "dragging") {
            EXPECT_EQ(EventFillSelectBorder(context, kSelectRed, kBorderInside, 2, false, nullptr), 0);
        }
        // Releases the lock for whatever runs next. The checks above are nonfatal, so this line is
        // reached even when one of them fails.
        SetEventLocked(false);
        EXPECT_EQ(undo.Count(), 0);
        EXPECT_EQ(Ink(25, 25), 0u);
    }
}

TEST_F(SelectFillTest, VectorLayersAreLeftAlone) {
    Start(200, 100, kLayerVector);
    SelectBox(20, 20, 10, 10);
    EXPECT_EQ(EventFillSelect(context, kSelectRed), kFlags);
    EXPECT_EQ(EventClearSelect(context), kFlags);
    // Unlike fill and clear, the border fill answers 0 here, so a caller can't expect the same
    // flags from all three.
    EXPECT_EQ(EventFillSelectBorder(context, kSelectRed, kBorderInside, 2, false, nullptr), 0);
    EXPECT_EQ(undo.Count(), 0);
}

// A text layer gets no record and no pixels from a border fill, but the band's area is still redrawn.
TEST_F(SelectFillTest, BorderFillOnATextLayerOnlyRedraws) {
    class DirtyView : public ViewServices {
    public:
        void AddDirty() override { whole = true; }
        void AddDirty(int x, int y, int w, int h) override { rects.push_back(NRECT(x, y, w, h)); }
        void UpdateCanvas(int) override {}
        bool whole = false;
        std::vector<NRECT> rects;
    } view;
    context.view = &view;
    Start(300, 300, kLayer32);
    // Switched only after Start has made a 32-bit layer, so image32 can be read below to show that
    // it stayed empty.
    Layer()->type = kLayerText;
    Layer()->ofsx = 10;
    SelectBox(140, 140, 8, 8);
    EXPECT_EQ(EventFillSelectBorder(context, kSelectRed, kBorderOutside, 2, false, nullptr), kFlags);
    EXPECT_EQ(undo.Count(), 0);
    // With the offset of 10, layer column 128 is canvas column 138, the first of the two band
    // columns left of the box at 140.
    EXPECT_EQ(Layer()->image32.PixelGet(128, 140).c, 0u);
    ASSERT_EQ(view.rects.size(), 1u);
    EXPECT_EQ(view.rects[0].x, 128) << "the band's cells in canvas positions";
    EXPECT_GT(view.rects[0].w, 0);
}

TEST_F(SelectFillTest, OffsetLayerIsFilledUnderTheSelection) {
    Start(300, 300, kLayer32);
    Layer()->ofsx = 10;
    Layer()->ofsy = -5;
    SelectBox(140, 140, 4, 4);
    EXPECT_EQ(EventFillSelect(context, kSelectRed), kFlags);
    // Canvas (140, 140) lies at layer (140 - 10, 140 + 5) = (130, 145), while layer (140, 140) is
    // canvas (150, 135), outside the box.
    EXPECT_EQ(Ink(130, 145), 0xFFFF0000u);
    EXPECT_EQ(Ink(140, 140), 0u);
    ASSERT_NE(undo.NextUndo(), nullptr);
    // The record starts at the cell border and not at the box: canvas 128 is layer 118 across and
    // 133 down.
    EXPECT_EQ(undo.NextUndo()->rect.x, 128 - 10);
    EXPECT_EQ(undo.NextUndo()->rect.y, 128 + 5);
}

TEST_F(SelectFillTest, ClearOfTheWholeLayerIsUndone) {
    Start(300, 300, kLayer32);
    Paint32(130, 130, 20, 20, kHalfBlue);
    // Nothing is selected, so the clear takes the whole layer, and its undo record has to bring
    // back the ink at 130 to 149.
    EXPECT_EQ(EventClearSelect(context), kFlags);
    EXPECT_EQ(Ink(135, 135), 0u);
    ASSERT_TRUE(undo.PopUndo(doc));
    EXPECT_EQ(Ink(135, 135), 0x800000FFu);
}

struct BorderCase {
    const char* name;
    int position;
    int width;
    bool rounded;
    // Columns along row 150 of a box from x = 100 to 149 that the band covers / leaves alone.
    std::vector<int> set, unset;
};

TEST_F(SelectFillTest, BorderBands) {
    // Row 150 crosses the straight left side of the box, far from its corners, so rounding changes
    // nothing there. The box starts at column 100: a band of 3 covers 100 to 102 inside or 97 to
    // 99 outside. A line of 5 puts its odd pixel outside, giving 97 to 99 and 100 to 101.
    const BorderCase cases[] = {
        {"inside", kBorderInside, 3, false, {100, 102}, {99, 103, 125}},
        {"outside", kBorderOutside, 3, false, {97, 99}, {96, 100}},
        {"line of 5: out 3, in 2", kBorderLine, 5, false, {97, 99, 100, 101}, {96, 102}},
        {"inside rounded", kBorderInside, 3, true, {100, 102}, {103}},
        {"unknown position", 7, 3, false, {}, {97, 100, 120}},
    };
    for (const BorderCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start(300, 300, kLayer8);
        SelectBox(100, 100, 50, 100);
        EXPECT_EQ(EventFillSelectBorder(context, kSelectRed, c.position, c.width, c.rounded, nullptr), kFlags);
        // An unknown position paints nothing but still returns kFlags. This bound accepts it with
        // or without a record, and the label is checked only where pixels are expected.
        EXPECT_LE(undo.Count(), 1);
        if (!c.set.empty()) {
            EXPECT_EQ(LastLabel(), "Fill (Border)");
        }
        for (int x : c.set) EXPECT_EQ(Ink(x, 150), 255u - 76u) << x;
        for (int x : c.unset) EXPECT_EQ(Ink(x, 150), 0u) << x;
        EXPECT_FALSE(EventLocked());
    }
}

}  // namespace
}  // namespace vuvo
