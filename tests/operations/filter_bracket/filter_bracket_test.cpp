/*
 * Drives an 8-bit filter between EventFilterBefore and EventFilterAfter and checks the undo
 * record, the refreshed area and the resulting pixels. RunFilter holds the order: the first call
 * may refuse the layer, FilterArea then gives the area to work on, the filter changes the pixels,
 * and the last call closes the bracket. Layer and selection use different coordinates, so the
 * layer offset has to go along with the mask.
 */
#include "operations/filter_bracket/filter_bracket.h"

#include "algorithms/filter_frame.h"
#include "algorithms/tone/tone_table.h"
#include "tests/operations/bucket/ops_probe.h"
#include "tests/operations/operation_fixture.h"

namespace vuvo {
namespace {

class FilterBracketTest : public OperationTest {
public:
    CDidudLayer* Layer() { return doc.ActiveLayer(); }
    void Paint8(int x, int y, int w, int h, uint8_t v) {
        CFillInfo<TBpp8> info;
        info.color = TBpp8{v};
        Layer()->image8.Fill(&info, x, y, w, h);
    }
    // The bracketed filter: every non-zero density becomes 200 over the area, through the selection.
    void RunFilter(const char* label) {
        NRECT area;
        if (!EventFilterBefore(context, label)) return;
        ASSERT_TRUE(FilterArea(context, &area));
        CFilterInfo info;
        info.area = area;
        if (SelectionPresentHere()) {
            // The mask lies in canvas coordinates and the area in layer coordinates; the layer's
            // offset links the two.
            info.mask = &Mask();
            info.maskOffsetX = Layer()->ofsx;
            info.maskOffsetY = Layer()->ofsy;
        }
        FilterHomogen(&info, &Layer()->image8, 200);
        EventFilterAfter(context);
    }
    // Looks for at least one mask tile. Without one, RunFilter sets no mask and the filter covers
    // the whole area.
    bool SelectionPresentHere() {
        for (int r = 0; r < Mask().TilesY(); ++r)
            for (int c = 0; c < Mask().TilesX(); ++c)
                if (Mask().Tile(c, r) != nullptr) return true;
        return false;
    }
};

TEST_F(FilterBracketTest, WholeLayerRecordRestoresUniformCellsAndFlattensUniformResults) {
    Start(300, 200, kLayer8);
    Layer()->image8.Fill(TBpp8{40});  // every cell a uniform fill, no tile
    Paint8(130, 10, 20, 20, 90);      // one cell with a tile
    RunFilter("Filter (Test)");
    ASSERT_EQ(undo.Count(), 1);
    EXPECT_EQ(LastLabel(), "Filter (Test)");
    EXPECT_EQ(undo.NextUndo()->rect, NRECT(0, 0, 300, 200));
    EXPECT_EQ(Layer()->image8.PixelGet(5, 5).c, 200);
    // x = 130 to 149 falls in the second column of 128-pixel cells, hence Tile(1, 0) below.
    EXPECT_EQ(Layer()->image8.PixelGet(135, 15).c, 200);
    // The tile came out uniform: a fill again.
    EXPECT_EQ(Layer()->image8.Tile(1, 0), nullptr);
    EXPECT_TRUE(Layer()->IsEdited());

    ASSERT_TRUE(undo.PopUndo(doc));
    EXPECT_EQ(Layer()->image8.PixelGet(5, 5).c, 40);
    EXPECT_EQ(Layer()->image8.PixelGet(299, 199).c, 40);
    EXPECT_EQ(Layer()->image8.PixelGet(135, 15).c, 90);
    // Same cell as the painted box but one pixel left of it, so the undo must bring back the
    // tile's contents and not one value for the cell.
    EXPECT_EQ(Layer()->image8.PixelGet(129, 15).c, 40);
}

TEST_F(FilterBracketTest, SelectionOnAnOffsetLayerRecordsAndRefreshesItsCellsInLayerCoordinates) {
    Start(512, 512, kLayer8);
    test::DirtyRecorder view;
    context.view = &view;
    Layer()->ofsx = 128;
    Layer()->ofsy = 256;
    Paint8(0, 0, 300, 250, 30);
    // On the layer this is x 72 to 81 and y 44 to 53, all within the first cell. The record is
    // therefore that cell, and the view is told of it at the layer offset, (128, 256).
    SelectBox(200, 300, 10, 10);
    RunFilter("Filter (Gauss)");
    ASSERT_EQ(undo.Count(), 1);
    EXPECT_EQ(undo.NextUndo()->rect, NRECT(0, 0, 128, 128));
    ASSERT_FALSE(view.rects.empty());
    EXPECT_EQ(view.rects.back(), NRECT(128, 256, 128, 128));
    // Canvas (205, 305) is layer (77, 49): selected and filtered; the rest stays.
    EXPECT_EQ(Layer()->image8.PixelGet(77, 49).c, 200);
    // This pixel is in the recorded cell but outside the selection.
    EXPECT_EQ(Layer()->image8.PixelGet(60, 49).c, 30);
    ASSERT_TRUE(undo.PopUndo(doc));
    EXPECT_EQ(Layer()->image8.PixelGet(77, 49).c, 30);
}

TEST_F(FilterBracketTest, LockedAndNonBitmapLayersRefuseTheFilter) {
    for (const int32_t type : {kLayerVector, kLayerText, kLayer8}) {
        SCOPED_TRACE(type);
        Start(200, 200, type);
        if (type == kLayer8) {
            Paint8(0, 0, 50, 50, 30);
            Layer()->locked = true;
        }
        EXPECT_FALSE(EventFilterBefore(context, "Filter (Gauss)"));
        // Called even though the bracket was refused, to show that it then records nothing and
        // leaves the layer unedited.
        EventFilterAfter(context);
        EXPECT_EQ(undo.Count(), 0);
        EXPECT_FALSE(Layer()->IsEdited());
        if (type == kLayer8) {
            EXPECT_EQ(Layer()->image8.PixelGet(5, 5).c, 30);
        }
    }
}

}  // namespace
}  // namespace vuvo
