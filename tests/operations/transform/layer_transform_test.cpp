/*
 * These tests lift pixels into the view's floating object, set an offset, zoom, warp or mesh,
 * commit with EventLayerTransform and then read the alpha of the layer. The lift takes the pixels
 * out of the layer, so a layer must be painted, and a selection made, before the transform begins.
 * A commit either stamps the moved pixels and adds one undo record, or puts the original pixels
 * back; in both cases transform mode must end. The last tests check the level, grid and vertex
 * calculations on their own.
 */
#include "operations/transform/layer_transform.h"

#include "engine/geometry/layer_geometry.h"
#include "engine/undo/undo.h"
#include "tests/operations/operation_fixture.h"
#include "view/floating/floating.h"
#include "view/view.h"

namespace vuvo {
namespace {

// Fully opaque, so a painted pixel reads as alpha 255 and the checks need to look at nothing but
// alpha.
constexpr TBpp32 kRed = Bpp32(0xFFFF0000);

class LayerTransformTest : public OperationTest {
public:
    void SetUp() override { view.Initialize(&doc); }
    CDidudViewFloating& F() { return *view.floating; }
    // Takes canvas coordinates and subtracts the layer's offset. With ofsx at -128, canvas x = -38
    // is read from image column 90.
    int AlphaAt(const CDidudLayer* l, int x, int y) { return l->image32.PixelGet(x - l->ofsx, y - l->ofsy).A(); }
    void Paint(CDidudLayer* l, int x, int y, int w, int h) {
        CFillInfo<TBpp32> info;
        info.color = kRed;
        l->image32.Fill(&info, x - l->ofsx, y - l->ofsy, w, h);
        l->OnUpdate();
    }
    // The 20 x 20 block at (x, y) and nothing around it.
    void ExpectBlock(const CDidudLayer* l, int x, int y) {
        EXPECT_EQ(AlphaAt(l, x, y), 255);
        EXPECT_EQ(AlphaAt(l, x + 19, y + 19), 255);
        EXPECT_EQ(AlphaAt(l, x - 1, y + 5), 0);
        EXPECT_EQ(AlphaAt(l, x + 20, y + 5), 0);
        EXPECT_EQ(AlphaAt(l, x + 5, y - 1), 0);
        EXPECT_EQ(AlphaAt(l, x + 5, y + 20), 0);
    }
    // One layer holding a 20 x 20 block at (100, 50), lifted for a transform.
    CDidudLayer* LiftBlock() {
        Start(300, 200);
        CDidudLayer* l = doc.ActiveLayer();
        Paint(l, 100, 50, 20, 20);
        F().BeginTransform();
        return l;
    }
    CDidudView view;
};

// With no offset set, the commit answers 0 and fills the hole again from the lifted pixels.
TEST_F(LayerTransformTest, ATransformThatChangesNothingRestoresWithoutARecord) {
    CDidudLayer* l = LiftBlock();
    EXPECT_EQ(AlphaAt(l, 105, 55), 0);  // the lift left a hole
    EXPECT_EQ(EventLayerTransform(context, &F(), 1), 0);
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_FALSE(F().TransformMode());
    ExpectBlock(l, 100, 50);
}

TEST_F(LayerTransformTest, OffsetsRoundAndStampWithOneRecord) {
    struct Case {
        double x, y;
        int dx, dy;
    };
    // Offsets go to the nearest whole pixel: 0.4 and -0.4 become 0, and -0.6 becomes -1. The first
    // case ends where it began but still counts as a change, with a record and the answer 0x123,
    // so it is the offset before rounding that decides.
    for (const Case& c : {Case{0.4, -0.4, 0, 0}, Case{10.0, 5.0, 10, 5}, Case{-0.6, 0.0, -1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        CDidudLayer* l = LiftBlock();
        F().SetTransformOfs(c.x, c.y);
        EXPECT_EQ(EventLayerTransform(context, &F(), 0), 0x123);
        EXPECT_EQ(LastLabel(), "Layer Transform");
        EXPECT_EQ(undo.Count(), 1);
        EXPECT_FALSE(F().TransformMode());
        ExpectBlock(l, 100 + c.dx, 50 + c.dy);
    }
}

// The source of 42 pixels at zoom 0.3 is about 12.6 wide, reaching some 6.3 from the centre, so 5
// is inside and 9 outside. The half-size level drawn at 0.3 would reach about 3 and miss the inner
// points; the full image drawn at 0.6 would reach about 12.6 and cover the outer ones.
TEST_F(LayerTransformTest, ShrinkingReadsTheReducedLevelAtTheMatchingScale) {
    Start(300, 200);
    CDidudLayer* l = doc.ActiveLayer();
    Paint(l, 100, 50, 40, 40);  // lifted as 42 x 42 around (120, 70)
    F().BeginTransform();
    F().SetTransformZoom(0.3, 0.3);
    EXPECT_EQ(EventLayerTransform(context, &F(), 0), 0x123);
    // About 12.6 pixels wide: the half-size level drawn at twice the zoom.
    for (int d : {-5, 0, 5}) {
        EXPECT_GT(AlphaAt(l, 120 + d, 70), 0) << d;
        EXPECT_GT(AlphaAt(l, 120, 70 + d), 0) << d;
    }
    for (int d : {-9, 9}) {
        EXPECT_EQ(AlphaAt(l, 120 + d, 70), 0) << d;
        EXPECT_EQ(AlphaAt(l, 120, 70 + d), 0) << d;
    }
}

TEST_F(LayerTransformTest, EveryKindMapsIntoTheLayerAlsoWhenItsImageIsOffset) {
    // Perspective and grid share the type kTransformFree, so the flag tells them apart.
    struct Case {
        const char* name;
        int type;
        bool perspective;
    };
    for (const Case& c : {Case{"rotate and zoom", kTransformRotZoom, false}, Case{"perspective", kTransformFree, true},
                          Case{"grid", kTransformFree, false}, Case{"mesh", kTransformMesh, false}}) {
        // shift -150 puts the block left of the canvas, so that the layer's image starts at x = -128.
        for (int shift : {0, -150}) {
            SCOPED_TRACE(testing::Message() << c.name << " shift " << shift);
            Start(300, 200);
            CDidudLayer* l = doc.ActiveLayer();
            Paint(l, 100, 50, 20, 20);
            if (shift != 0) {
                LayerMove(l, shift, 0);
                // Makes sure the second round really has an image that does not start at the
                // canvas origin; otherwise it would repeat the first.
                ASSERT_EQ(l->ofsx, -128);
            }
            // Left edge of the block in canvas coordinates: 100, or -50 after the shift.
            const int x = 100 + shift;
            if (c.type == kTransformFree) {
                F().BeginTransformFree();
                F().SetPerspective(c.perspective);
                // Moving the four corners by the same amount makes the warp a plain shift by 10,
                // so every kind can share the checks below.
                for (int i = 0; i < 4; ++i) F().FreeV(i).x += 10.0;
            } else if (c.type == kTransformMesh) {
                F().BeginTransformMesh();
                F().MeshMove(10.0, 0.0);
            } else {
                F().BeginTransform();
                F().SetTransformOfs(10.0, 0.0);
            }
            EXPECT_EQ(EventLayerTransform(context, &F(), 0), 0x123);
            EXPECT_EQ(LastLabel(), "Layer Transform");
            // The block now covers x + 10 to x + 29. The points at 12 and 27 lie two pixels inside
            // its edges, 5 lies in the place it left, and 33 lies beyond its right edge.
            EXPECT_EQ(AlphaAt(l, x + 12, 55), 255);
            EXPECT_EQ(AlphaAt(l, x + 27, 66), 255);
            EXPECT_EQ(AlphaAt(l, x + 5, 55), 0);
            EXPECT_EQ(AlphaAt(l, x + 33, 55), 0);
        }
    }
}

TEST_F(LayerTransformTest, SelectedPixelsAloneLeaveTheirPlace) {
    Start(300, 200);
    CDidudLayer* l = doc.ActiveLayer();
    Paint(l, 100, 50, 20, 20);
    SelectBox(100, 50, 10, 20);  // the left half
    F().BeginTransform();
    // The selected half, x from 100 to 109, moves from rows 50 to 69 down to rows 90 to 109.
    F().SetTransformOfs(0.0, 40.0);
    EXPECT_EQ(EventLayerTransform(context, &F(), 0), 0x123);
    EXPECT_EQ(AlphaAt(l, 105, 60), 0);    // moved away
    EXPECT_EQ(AlphaAt(l, 115, 60), 255);  // not selected: kept
    EXPECT_EQ(AlphaAt(l, 105, 100), 255);
    EXPECT_EQ(AlphaAt(l, 115, 100), 0);
}

TEST_F(LayerTransformTest, ALayerHiddenOrLockedMeanwhileGetsItsPixelsBack) {
    for (bool hide : {true, false}) {
        SCOPED_TRACE(hide ? "hidden" : "locked");
        CDidudLayer* l = LiftBlock();
        F().SetTransformOfs(10.0, 0.0);
        // The state changes after the lift, when the pixels are already out of the layer. The
        // commit must drop the offset and still refill the hole.
        if (hide) l->visible = false; else l->locked = true;
        EventLayerTransform(context, &F(), 1);
        EXPECT_FALSE(undo.CanUndo());
        EXPECT_FALSE(F().TransformMode());
        ExpectBlock(l, 100, 50);
    }
}

// The answer is 0x123 as for a stamped transform, so a caller cannot take that value as proof of
// an undo record.
TEST_F(LayerTransformTest, AVectorLayerEndsTheTransformWithoutARecord) {
    Start(300, 200, kLayerVector);
    F().BeginTransform();
    F().SetTransformOfs(3.0, 0.0);
    EXPECT_EQ(EventLayerTransform(context, &F(), 1), 0x123);
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_FALSE(F().TransformMode());
}

class FolderTransformTest : public LayerTransformTest {
public:
    // A folder over two 32-bit layers, each with a block; the folder active and lifted.
    void LiftFolder() {
        Start(300, 200);
        int index = 0;
        folder = doc.AddLayerFolder(&index, true);
        a = doc.AddLayer32(&index, true);
        b = doc.AddLayer32(&index, true);
        Paint(a, 100, 50, 20, 20);
        Paint(b, 100, 50, 20, 20);
        // Adding the children moved the active layer away from the folder, and the lift works on
        // the active layer.
        doc.SetActive(doc.FindIndexByID(folder->id));
        F().BeginTransform();
        F().SetTransformOfs(10.0, 0.0);
    }
    CDidudLayer* folder = nullptr;
    CDidudLayer* a = nullptr;
    CDidudLayer* b = nullptr;
};

// b is lifted with a and then hidden, so it gets its pixels back at the old place while a moves by
// 10. One range record stands for the commit.
TEST_F(FolderTransformTest, EveryEditableChildIsMappedAndAHiddenOneStays) {
    LiftFolder();
    b->visible = false;
    EXPECT_EQ(EventLayerTransform(context, &F(), 0), 0x123);
    EXPECT_EQ(LastLabel(), "Layer Transform");
    EXPECT_EQ(undo.NextUndo()->type, kUndoRange);
    ExpectBlock(a, 110, 50);
    ExpectBlock(b, 100, 50);
}

TEST_F(FolderTransformTest, ALayerAddedToTheFolderSinceTheLiftAbortsTheCommit) {
    LiftFolder();
    doc.SetActive(doc.FindIndexByID(a->id));
    // With a active, the new layer joins the same folder. It was not there at the lift, so no
    // lifted pixels belong to it.
    int index = 0;
    CDidudLayer* added = doc.AddLayer32(&index, true);
    ASSERT_EQ(added->parentId, folder->id);
    // The commit has to find the same folder active as at the lift, so that the added layer is the
    // one difference.
    doc.SetActive(doc.FindIndexByID(folder->id));
    EventLayerTransform(context, &F(), 0);
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_FALSE(F().TransformMode());
    ExpectBlock(a, 100, 50);
    ExpectBlock(b, 100, 50);
    EXPECT_EQ(AlphaAt(added, 105, 55), 0);
}

TEST(TransformLevels, MeanZoomChoosesTheReducedLevel) {
    struct Case {
        double zoom;
        int level;
    };
    for (const Case& c : {Case{0.3, 1}, Case{0.5, 1}, Case{0.6, 0}, Case{1.0, 0}, Case{0.2, 2}, Case{0.01, 6},
                          Case{0.005, 0}, Case{0.0, 0}}) {
        EXPECT_EQ(TransformLevel(c.zoom), c.level) << c.zoom;
    }
}

// The three results fit the longer side divided by 64 and rounded down, with at least 10: 2000
// gives 31, 1000 gives 15, and 300 would give 4 but gets 10.
TEST(TransformLevels, FreeWarpGridGrowsWithTheSource) {
    EXPECT_EQ(FreeGridCount(2000, 900), 31);
    EXPECT_EQ(FreeGridCount(300, 200), 10);
    EXPECT_EQ(FreeGridCount(100, 1000), 15);
}

TEST_F(LayerTransformTest, MeshAndFreeVerticesSpanTheSource) {
    CDidudLayer* l = LiftBlock();
    (void)l;
    // Three columns by four rows. Mesh takes column then row, while the grid filled below is
    // indexed by row and then column.
    F().MeshResize(3, 4);
    F().Mesh(1, 2) = {40.0, 70.0};
    std::vector<std::vector<TTexMapVertex>> grid;
    // The positions come from the mesh, but u and v are spread evenly over the size passed in.
    // Column 1 of 0 to 2 gives u = 100 / 2 = 50, and row 2 of 0 to 3 gives v = 90 * 2 / 3 = 60.
    EventGetMeshVertex(grid, &F(), 100, 90);
    ASSERT_EQ(grid.size(), 4u);
    for (const auto& row : grid) ASSERT_EQ(row.size(), 3u);
    EXPECT_DOUBLE_EQ(grid[2][1].x, 40.0);
    EXPECT_DOUBLE_EQ(grid[2][1].y, 70.0);
    EXPECT_DOUBLE_EQ(grid[2][1].u, 50.0);
    EXPECT_DOUBLE_EQ(grid[2][1].v, 60.0);
    EXPECT_DOUBLE_EQ(grid[3][2].u, 100.0);
    EXPECT_DOUBLE_EQ(grid[3][2].v, 90.0);

    for (int i = 0; i < 4; ++i) F().FreeV(i) = {10.0 * i, 20.0 * i};
    CTexMapVertex corners;
    EventGetFreeVertex(corners, &F(), 64, 32);
    ASSERT_EQ(corners.count, 4);
    // Corner order around the source: left top, right top, right bottom, left bottom.
    const double u[4] = {0, 64, 64, 0}, v[4] = {0, 0, 32, 32};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(corners.vertex[i].x, 10.0 * i);
        EXPECT_DOUBLE_EQ(corners.vertex[i].u, u[i]);
        EXPECT_DOUBLE_EQ(corners.vertex[i].v, v[i]);
    }
}

}  // namespace
}  // namespace vuvo
